/*
 * Builds two small binary files and puts them in the installation's working folder.
 * LadderBlockInfo walks the task lists for tasks that run a ladder block and writes their names
 * with counts; PanelTagInfo gathers tag addresses and leaves the layout to formats::WriteTagInfo.
 * Both build the bytes in memory, and the Write functions hand them to os::ReplaceFile and return
 * its status.
 */
#include "studio/appfile/monitor_files.h"

#include "formats/tag_info_file.h"
#include "platform/os/files.h"
#include "studio/model/tag_references.h"

namespace orvek::appfile {

namespace {

/// A length byte and the text; a longer text is cut at 255 bytes, its length byte with it.
void CountedText(ByteWriter& out, std::string_view text) {
  text = text.substr(0, 255);
  out.U8(static_cast<std::uint8_t>(text.size()));
  out.Text(text);
}

// The pointers lead into the tasks, so the application must stay unchanged while they are used. A
// block run by two tasks is listed twice.
std::vector<const std::string*> BlocksRunBy(const model::TaskList& tasks) {
  std::vector<const std::string*> names;
  for (const model::Task& task : tasks) {
    if (task.Is(formats::TaskCode::RunLadderBlock, 0)) names.push_back(&task.text);
  }
  return names;
}

}  // namespace

Bytes LadderBlockInfo(const model::Application& app) {
  std::vector<const std::string*> global = BlocksRunBy(app.List(model::ApplicationList::PowerOn));
  for (const std::string* name : BlocksRunBy(app.List(model::ApplicationList::Global))) {
    global.push_back(name);
  }
  ByteWriter out;
  out.U16(static_cast<std::uint16_t>(global.size()));
  for (const std::string* name : global) CountedText(out, *name);
  // Kept apart because the total over all screens is written before the first screen's entry.
  ByteWriter screens;
  std::size_t total = 0;
  for (const model::Screen& screen : app.screens) {
    std::vector<const std::string*> names;
    for (const model::TaskList& tasks : screen.taskLists) {
      for (const std::string* name : BlocksRunBy(tasks)) names.push_back(name);
    }
    // A screen that runs no block gets no entry. One that runs A and BC gets its number, 2, then
    // 1, A, 2, BC.
    if (names.empty()) continue;
    total += names.size();
    screens.U16(screen.number);
    screens.U16(static_cast<std::uint16_t>(names.size()));
    for (const std::string* name : names) CountedText(screens, *name);
  }
  out.U16(static_cast<std::uint16_t>(total));
  out.Put(screens.Data());
  return out.Finish();
}

Status WriteLadderBlockInfoFile(const model::Application& app,
                                const os::Installation& installation) {
  return os::ReplaceFile(installation.WorkingFolder() / kLadderBlockInfoFile, LadderBlockInfo(app));
}

Bytes PanelTagInfo(const model::Application& app) {
  std::vector<std::string_view> addresses;
  for (const model::Tag& tag : app.tags) {
    const model::NetworkNode* node = app.GetTagNode(tag);
    if (node != nullptr && node->IsOwn() && model::IsTagReferenced(app, tag.id)) {
      addresses.push_back(tag.address);
    }
  }
  Bytes file(formats::TagInfoSize(addresses));
  formats::WriteTagInfo(file, addresses);
  return file;
}

Status WritePanelTagInfoFile(const model::Application& app, const os::Installation& installation) {
  return os::ReplaceFile(installation.WorkingFolder() / formats::kTagInfoFileName,
                         PanelTagInfo(app));
}

}  // namespace orvek::appfile
