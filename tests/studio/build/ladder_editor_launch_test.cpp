#include "studio/build/ladder_editor_launch.h"

#include <gtest/gtest.h>

#include "ladder/block/editor_exchange.h"
#include "ladder/block/range_profile.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

TEST(LadderEditorLaunch, LeavesTheRequestAndTheProfileForTheEditor) {
  const test::TemporaryHome home;
  ASSERT_OK(StartLadderEditor(home, 523, "A1", "true"));
  EXPECT_EQ(home.Read(ladder::kLaunchRecordName), std::string("\x02\x02"
                                                              "A1",
                                                              4));
  EXPECT_TRUE(home.Has(ladder::kRangeProfileName));
  ASSERT_OK(StartLadderEditor(home, 523, std::nullopt, "true"));
  EXPECT_EQ(home.Read(ladder::kLaunchRecordName), std::string("\x01", 1));
  EXPECT_FALSE(StartLadderEditor(home, 523, std::nullopt, home.Home() / "no-such-editor"));
}

}  // namespace
}  // namespace orvek::build
