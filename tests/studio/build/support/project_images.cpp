/*
 * Prepares what the build tests need beforehand: a compiled block in an installation's library,
 * and an application file made by the compile and write steps of a download.
 */
#include "tests/studio/build/support/project_images.h"

#include <gtest/gtest.h>

#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "ladder/compiler/compiler.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/panel_object_records.h"
#include "tests/ladder/block/support/drawn_block.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::build::test {

void StoreCompiledBlock(const os::Installation& home, const std::string& name,
                        const std::vector<std::string>& rungs) {
  ladder::LadderBlockStore block = orvek::test::DrawnBlock(rungs);
  const ladder::CompiledBlock compiled = ladder::CompileLadderBlock(
      block, ladder::StandardRangeProfile(ladder::ProfileProduct::Family760));
  // A failed compile marks the test as failed but does not stop here, so the entry is still
  // stored.
  EXPECT_TRUE(compiled.report.CompileSucceeded()) << name;
  ladder::LadderLibraryEntry entry{.name = name};
  // The entry carries the block twice, as the rungs in a block file and as the code compiled from
  // them, so the two agree.
  entry.block.blockFile = ladder::WriteBlockFile(block);
  entry.block.capture.code = compiled.code;
  EXPECT_OK(ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
                .SaveBlockToLibrary(entry));
}

Bytes WriteDownloadImage(model::Application& app, const os::Installation& home) {
  orvek::test::ScriptedPrompts prompts;
  appfile::PanelObjectRecords objects;
  const appfile::ImageServices services{home, objects, prompts};
  // The application is compiled before it is written, and both steps get the same services and
  // output kind.
  EXPECT_OK(appfile::CompileApplication(app, appfile::OutputKind::Download, services));
  return orvek::test::Must(
      appfile::WriteApplicationImage(app, appfile::OutputKind::Download, services));
}

}  // namespace orvek::build::test
