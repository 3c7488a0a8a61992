#include "plugins/serialtalk/block_link.h"

#include <algorithm>
#include <cstring>

#include "ladder/block/editor_exchange.h"
#include "ladder/block/library.h"
#include "platform/os/instance.h"
#include "platform/os/process.h"

namespace orvek::serialtalk {

std::vector<std::string> LoadBlockList(const AsciiPortRecord& record) {
  std::vector<std::string> chosen;
  const int count = std::clamp(record.rxBlockCount, 0, kBlockSlots);
  for (int i = 0; i < count; ++i) {
    const BlockSlot& slot = record.rxBlockName[static_cast<std::size_t>(i)];
    const std::string name(slot.data(), strnlen(slot.data(), slot.size()));
    if (!name.empty()) chosen.push_back(name);
  }
  return chosen;
}

std::optional<std::string_view> AddBlock(std::vector<std::string>& chosen,
                                         const std::string& name) {
  if (std::find(chosen.begin(), chosen.end(), name) != chosen.end()) return kBlockAlreadyPresent;
  if (chosen.size() >= static_cast<std::size_t>(kBlockSlots)) return kTooManyBlocks;
  chosen.push_back(name);
  return std::nullopt;
}

void StoreBlockList(AsciiPortRecord& record, const std::vector<std::string>& chosen) {
  const std::size_t count = std::min(chosen.size(), static_cast<std::size_t>(kBlockSlots));
  for (std::size_t i = 0; i < count; ++i) {
    BlockSlot& slot = record.rxBlockName[i];
    const std::size_t length = std::min(chosen[i].size(), slot.size() - 1);
    std::memcpy(slot.data(), chosen[i].data(), length);
    slot[length] = '\0';
  }
  record.rxBlockCount = static_cast<std::int32_t>(count);
}

std::vector<std::string> LibraryBlockNames(const os::Installation& home) {
  return ladder::LadderBlockLibrary(home.Resolve(ladder::kLibraryFileName)).BlockNames();
}

Status LaunchLadderEditor(const os::Installation& home, int position) {
  const std::vector<std::string> names = LibraryBlockNames(home);
  if (position < 0 || position >= static_cast<int>(names.size())) {
    return Failure(kNoBlockSelected);
  }
  // The editor takes the request when it starts, so the one that is open goes first, and has
  // gone (or stayed, asked about its changes) before the request is written.
  ladder::CloseLadderEditorWindow(home);
  ladder::EditorLaunchRecord request;
  request.blockName = names[static_cast<std::size_t>(position)];
  ORVEK_TRY(ladder::WriteEditorLaunchRecord(home.Resolve(ladder::kLaunchRecordName), request));
  return os::StartProgram({os::ProgramPath("Tuk"), {}, home.WorkingFolder()});
}

}  // namespace orvek::serialtalk
