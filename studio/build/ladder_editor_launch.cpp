#include "studio/build/ladder_editor_launch.h"

#include "ladder/block/editor_exchange.h"
#include "studio/build/range_profile.h"

namespace orvek::build {

Status StartLadderEditor(const os::Installation& installation, model::ProductId product,
                         const std::optional<std::string>& blockName, const Path& editor) {
  ORVEK_TRY(ladder::WriteEditorLaunchRecord(installation.Resolve(ladder::kLaunchRecordName),
                                            {.blockName = blockName}));
  ladder::CloseLadderEditorWindow(installation);
  // An editor without a fresh profile still starts, with the one it had; the failure is told.
  const Status profile = WriteLadderRangeProfile(installation, product);
  ORVEK_TRY(os::StartProgram({.program = editor, .workingFolder = installation.WorkingFolder()}));
  return profile;
}

}  // namespace orvek::build
