/*
 * Writes and reads the launch record, which tells a starting ladder editor what to open, and the
 * title record, by which its window is found again. The launch record sits at the front of a file
 * that may hold more, so one helper parses it both for reading and for stepping over it.
 */
#include "ladder/block/editor_exchange.h"

#include "ladder/block/library.h"
#include "platform/os/instance.h"
#include "platform/os/profile.h"

namespace orvek::ladder {
namespace {

constexpr std::uint8_t kNewBlock = 1;
constexpr std::uint8_t kEditBlock = 2;

// An edit record is the kind, a length byte and the name: "PUMP" takes 2, 4 and four letters. An
// empty file or another kind means a new block.
EditorLaunchRecord TakeLaunchRecord(ByteReader& in) {
  if (in.AtEnd() || in.U8() != kEditBlock) return {};
  return {in.Text(in.U8())};
}

bool NameFits(const EditorLaunchRecord& record) {
  return !record.blockName || record.blockName->size() <= kLongestBlockName;
}

}  // namespace

Status WriteEditorLaunchRecord(const Path& file, const EditorLaunchRecord& record) {
  if (!NameFits(record)) return Failure("The block name is too long.");

  ByteWriter out;
  out.U8(record.blockName ? kEditBlock : kNewBlock);
  if (record.blockName) {
    out.U8(record.blockName->size());
    out.Text(*record.blockName);
  }

  // The old record is parsed merely to move past it, and the bytes behind it follow the new one. A
  // file that cannot be read counts as empty.
  const Bytes previous = os::ReadFile(file).ValueOr({});
  ByteReader in(previous);
  TakeLaunchRecord(in);
  out.Put(in.Take(in.Remaining()));
  return os::ReplaceFile(file, out.Data());
}

Result<EditorLaunchRecord> ReadEditorLaunchRecord(const Path& file) {
  if (const Result<Bytes> bytes = os::ReadFile(file)) {
    ByteReader in(*bytes);
    const EditorLaunchRecord record = TakeLaunchRecord(in);
    // A name cut short shows in the reader's state, not in the record.
    if (in.Ok() && NameFits(record)) return record;
  }
  return Failure("Unable to load \"Ladder\".\nPlease run it through \"application\"");
}

std::string EditorTitle(const std::optional<std::string>& blockName) {
  return blockName ? "EDIT LOGIC BLOCK - [" + *blockName + "]" : "EDIT LOGIC BLOCK - [Untitled]";
}

Status WriteEditorTitleRecord(const Path& file, std::string_view title) {
  const std::string text = "[Name]\r\nBlock_Name = " + std::string(title) + "\r\n";
  if (!os::ReplaceFile(file, text)) return Failure("Can not open file");
  return {};
}

std::optional<std::string> ReadEditorTitleRecord(const Path& file) {
  // An unreadable file gives an empty profile, and so no title.
  return os::Profile::Read(file).ValueOr({}).Text("Name", "Block_Name");
}

bool CloseLadderEditorWindow(const os::Installation& installation) {
  // Without a published title there is no editor to close.
  const std::optional<std::string> title =
      ReadEditorTitleRecord(installation.Resolve(kTitleRecordName));
  // An empty title also counts as no editor, so no close request goes out for it.
  return title && !title->empty() && os::RequestCloseAndWait(installation, *title);
}

}  // namespace orvek::ladder
