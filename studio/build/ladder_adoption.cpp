#include "studio/build/ladder_adoption.h"

#include <algorithm>

#include "studio/build/ladder_operand_tags.h"
#include "studio/build/project_sources.h"

namespace orvek::build {
namespace {

/// The places of the project that run the block: its tasks, counters, ports and timer.
std::size_t PlacesRunning(const model::Application& app, std::string_view name) {
  LadderSourceSettings settings = LadderSettingsFor(app, WriteKind::SavedProject);
  std::size_t places = std::count(settings.taskBlocks.begin(), settings.taskBlocks.end(), name);
  settings.taskBlocks.clear();
  const std::vector<std::string> others = LadderBlockNames(settings);
  return places + std::count(others.begin(), others.end(), name);
}

}  // namespace

Result<model::Task> AdoptLadderBlock(model::Application& app,
                                     const ladder::LadderBlockLibrary& library,
                                     std::string_view name, std::string_view previous) {
  const auto blocks = library.Read();
  ORVEK_TRY(blocks);
  const ladder::LadderLibraryEntry* entry = blocks->Find(name);
  if (entry == nullptr) return Failure("PLC logic block is not selected");
  // The whole length of the code counts, not its low 16 bits.
  if (!entry->IsCompiled()) {
    return Failure("This logic block is not compiled, hence can not be added.");
  }
  // Nothing is marked until the block's tags are known to have a place in the project.
  ORVEK_TRY(CheckLadderTagNode(app));
  ORVEK_TRY(WriteLadderOperandList(library, name));
  // The task being changed may still be in its list; any other place keeps the block in use, so
  // that the ladder editor does not let it be deleted.
  if (!previous.empty() && previous != name && PlacesRunning(app, previous) <= 1) {
    ORVEK_TRY(library.SetLibraryBlockUsedFlag(previous, false));
  }
  ORVEK_TRY(library.SetLibraryBlockUsedFlag(name, true));
  ORVEK_TRY(AddLadderOperandTags(app, library.File().parent_path()));
  model::Task task;
  task.code = formats::TaskCode::RunLadderBlock;
  task.subCode = 0;
  task.text = std::string(name);
  return task;
}

Status MarkBlocksRun(const model::Application& app, const ladder::LadderBlockLibrary& library,
                     const std::vector<std::string>& before,
                     const std::vector<std::string>& after) {
  for (const std::string& name : before) {
    if (std::find(after.begin(), after.end(), name) == after.end() &&
        PlacesRunning(app, name) == 0) {
      ORVEK_TRY(library.SetLibraryBlockUsedFlag(name, false));
    }
  }
  for (const std::string& name : after) ORVEK_TRY(library.SetLibraryBlockUsedFlag(name, true));
  return {};
}

std::optional<std::string> BlockToOffer(const model::Application& app,
                                        const std::vector<std::string>& library,
                                        std::string_view pending) {
  const auto listed = [&](std::string_view name) {
    return std::find(library.begin(), library.end(), name) != library.end();
  };
  if (!pending.empty() && listed(pending)) return std::string(pending);
  for (const std::string& name :
       LadderBlockNames(LadderSettingsFor(app, WriteKind::SavedProject))) {
    if (listed(name)) return name;
  }
  return std::nullopt;
}

}  // namespace orvek::build
