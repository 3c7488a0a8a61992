#include "studio/build/ladder_editor_launch.h"

#include "ladder/block/editor_exchange.h"
#include "platform/os/instance.h"
#include "studio/build/range_profile.h"

namespace orvek::build {

Status StartLadderEditor(const os::Installation& installation, model::ProductId product,
                         const std::optional<std::string>& blockName, const Path& editor) {
  ORVEK_TRY(ladder::WriteEditorLaunchRecord(installation.Resolve(ladder::kLaunchRecordName),
                                            {.blockName = blockName}));
  CloseLadderEditorWindow(installation);
  // An editor without a fresh profile still starts, with the one it had; the failure is told.
  const Status profile = WriteLadderRangeProfile(installation, product);
  ORVEK_TRY(os::StartProgram({.program = editor, .workingFolder = installation.WorkingFolder()}));
  return profile;
}

bool CloseLadderEditorWindow(const os::Installation& installation) {
  // Without a published title there is no editor to close.
  const std::optional<std::string> title =
      ladder::ReadEditorTitleRecord(installation.Resolve(ladder::kTitleRecordName));
  return title && os::RequestCloseAndWait(installation, *title);
}

}  // namespace orvek::build
