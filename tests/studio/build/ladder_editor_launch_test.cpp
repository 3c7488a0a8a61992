/*
 * Starts the ladder editor from a temporary home folder and checks what the start leaves behind.
 * One test reads the launch record and looks for the range profile; the other blocks the profile
 * and checks that the editor still runs. The program true and a small shell script take the
 * editor's place.
 */
#include "studio/build/ladder_editor_launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "ladder/block/editor_exchange.h"
#include "ladder/block/range_profile.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

TEST(LadderEditorLaunch, LeavesTheRequestAndTheProfileForTheEditor) {
  const test::TemporaryHome home;
  ASSERT_OK(StartLadderEditor(home, 523, "A1", "true"));
  // The literal is split because \x02A1 would be read as one hexadecimal escape. Without a name
  // the record is the single byte 1.
  EXPECT_EQ(home.Read(ladder::kLaunchRecordName), std::string("\x02\x02"
                                                              "A1",
                                                              4));
  EXPECT_TRUE(home.Has(ladder::kRangeProfileName));
  ASSERT_OK(StartLadderEditor(home, 523, std::nullopt, "true"));
  EXPECT_EQ(home.Read(ladder::kLaunchRecordName), std::string("\x01", 1));
  EXPECT_FALSE(StartLadderEditor(home, 523, std::nullopt, home.Home() / "no-such-editor"));
}

TEST(LadderEditorLaunch, StartsTheEditorAllTheSameWhenTheProfileCanNotBeWritten) {
  const test::TemporaryHome home;
  const Path profile = home.Resolve(ladder::kRangeProfileName);
  home.Remove(ladder::kRangeProfileName);
  std::filesystem::create_directory(profile);  // Nothing can replace it.
  const Path editor = home.Home() / "editor";
  ASSERT_OK(os::ReplaceFile(editor, "#!/bin/sh\ntouch \"$0.started\"\n"));
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  EXPECT_EQ(test::RefusalText(StartLadderEditor(home, 523, "A1", editor)),
            "Error in opening file 'Ladder_Range.inf'");
  const Path started = home.Home() / "editor.started";
  // The script runs in its own process and may not have made its marker when the call returns, so
  // the wait lasts up to 1000 times 10 ms, about 10 s.
  for (int tries = 0; tries < 1000 && !os::FileExists(started); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(os::FileExists(started));
}

}  // namespace
}  // namespace orvek::build
