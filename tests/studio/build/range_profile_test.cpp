#include "studio/build/range_profile.h"

#include <gtest/gtest.h>

#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

TEST(RangeProfile, TellsTheEditorWhichPanelTheProjectIsFor) {
  const test::TemporaryHome home;
  for (const auto& [product, name] :
       {std::pair{523U, "760"}, {646U, "Arm"}, {722U, "Arm"}, {881U, "0"}}) {
    ASSERT_OK(WriteLadderRangeProfile(home, product));
    EXPECT_EQ(ladder::ReadLadderRangeProfile(home.Resolve(ladder::kRangeProfileName)).product, name)
        << product;
  }
}

}  // namespace
}  // namespace orvek::build
