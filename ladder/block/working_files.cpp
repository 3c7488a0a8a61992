/*
 * Writes and reads the small files that carry a block between programs: its cells, its captured
 * code, its operands and the list of blocks that tasks run. Saving an editor's block turns
 * "Ladder.c" into a capture, hands it with the encoded cells to the overload for stored blocks,
 * and removes the source at the end. The readers pull all fields through a `ByteReader` and return
 * a failure if it ran short.
 */
#include "ladder/block/working_files.h"

namespace orvek::ladder {
namespace {

constexpr std::size_t kLongestAddressName = 20;

/// The code length, the code and the three reserved sections.
Bytes EncodeCodeCapture(const LadderCodeCapture& capture) {
  // An empty capture still has all its lengths: 4 bytes for the code and 2 for each of three
  // sections, 10 in all.
  ByteWriter out;
  out.U32(capture.code.size());
  out.Text(capture.code);
  for (const Bytes& section : capture.sections) {
    out.U16(section.size());
    out.Put(section);
  }
  return out.Finish();
}

}  // namespace

LadderCodeCapture CaptureLadderCode(std::string_view ladderCode) {
  LadderCodeCapture capture;
  capture.code.reserve(ladderCode.size());
  for (std::size_t i = 0; i < ladderCode.size(); ++i) {
    // Only a CR directly before an LF is dropped. A lone CR stays, also at the very end, and CR CR
    // LF becomes CR LF.
    if (ladderCode[i] == '\r' && i + 1 < ladderCode.size() && ladderCode[i + 1] == '\n') continue;
    capture.code.push_back(ladderCode[i]);
  }
  return capture;
}

Status WriteBlockFiles(const Path& folder, const LadderBlockStore& block) {
  const Path code = folder / kLadderCodeName;
  LadderCodeCapture capture;
  if (os::FileExists(code)) {
    const Result<std::string> text = os::ReadTextFile(code);
    ORVEK_TRY(text);
    capture = CaptureLadderCode(*text);
  }
  // "Ladder.c" is removed only after both files are written, so a failed write leaves the code in
  // place for another try.
  ORVEK_TRY(WriteBlockFiles(folder, StoredBlock{WriteBlockFile(block), std::move(capture)}));
  return os::RemoveFile(code);
}

Status WriteBlockFiles(const Path& folder, const StoredBlock& block) {
  // An empty capture is written too, so that code from an earlier block does not stay beside the
  // new cells. If this write fails, "temp.tuk" is not touched.
  ORVEK_TRY(os::ReplaceFile(folder / kCodeCaptureName, EncodeCodeCapture(block.capture)));
  return os::ReplaceFile(folder / kBlockFileName, block.blockFile);
}

Result<StoredBlock> ReadBlockFiles(const Path& folder) {
  const Result<Bytes> cells = os::ReadFile(folder / kBlockFileName);
  ORVEK_TRY(cells);
  StoredBlock block{*cells};
  const Path capture = folder / kCodeCaptureName;
  if (!os::FileExists(capture)) return block;
  const Result<Bytes> bytes = os::ReadFile(capture);
  ORVEK_TRY(bytes);
  ByteReader in(*bytes);
  block.capture.code = in.Text(in.U32());
  for (Bytes& section : block.capture.sections) {
    const ByteView taken = in.Take(in.U16());
    section.assign(taken.begin(), taken.end());
  }
  if (!in.Ok()) return Failure("The code of the ladder block is cut short.");
  return block;
}

Status WriteLadderOperandList(const Path& file, const std::vector<Operand>& operands) {
  ByteWriter out;
  // Each operand takes four bytes after the count, so three operands make 2 + 3 * 4 = 14 bytes.
  // The number has two of them and holds at most 65535.
  out.U16(operands.size());
  for (const Operand& operand : operands) {
    out.U8(operand.letter);
    out.U16(operand.number);
    out.U8(0);
  }
  return os::ReplaceFile(file, out.Data());
}

Result<std::vector<Operand>> ReadLadderOperandList(const Path& file) {
  const Result<Bytes> bytes = os::ReadFile(file);
  if (!bytes) return Failure("Cannot open Ladder Tag file");
  ByteReader in(*bytes);
  const std::size_t count = in.U16();
  std::vector<Operand> operands;
  for (std::size_t i = 0; i < count && in.Ok(); ++i) {
    // Braces evaluate from left to right, so the letter is read before the number, as the file has
    // them.
    Operand operand{.letter = static_cast<char>(in.U8()), .number = in.U16()};
    in.Skip(1);
    if (in.Ok()) operands.push_back(operand);
  }
  if (!in.Ok()) return Failure("The ladder tag file is cut short.");
  return operands;
}

Bytes EncodeLadderAddressList(const std::vector<LadderAddressEntry>& entries) {
  ByteWriter out;
  // There is no count; the list runs to the end of the file. A name of 4 bytes makes an entry of 1
  // + 4 + 4 * 4 = 21. Names must keep to `kLongestAddressName`, or reading refuses the whole list.
  for (const LadderAddressEntry& entry : entries) {
    out.U8(entry.name.size());
    out.Text(entry.name);
    for (const std::uint32_t value : entry.values) out.U32(value);
  }
  return out.Finish();
}

Result<std::vector<LadderAddressEntry>> ReadLadderAddressList(const Path& file) {
  std::vector<LadderAddressEntry> entries;
  if (!os::FileExists(file)) return entries;
  const Result<Bytes> bytes = os::ReadFile(file);
  ORVEK_TRY(bytes);
  ByteReader in(*bytes);
  while (in.Ok() && !in.AtEnd()) {
    const std::size_t length = in.U8();
    if (length > kLongestAddressName) in.Fail();
    LadderAddressEntry entry{.name = in.Text(length)};
    for (std::uint32_t& value : entry.values) value = in.U32();
    if (in.Ok()) entries.push_back(std::move(entry));
  }
  if (!in.Ok()) return Failure("The list of the ladder blocks of the tasks is damaged.");
  return entries;
}

std::size_t CountLadderAddressEntries(const Path& file) {
  const auto entries = ReadLadderAddressList(file);
  if (!entries) return 0;
  std::size_t count = 0;
  // Entries without a name are skipped: "A", "" and "B" count as 2.
  for (const LadderAddressEntry& entry : *entries) count += entry.name.empty() ? 0 : 1;
  return count;
}

}  // namespace orvek::ladder
