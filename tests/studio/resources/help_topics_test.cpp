/*
 * Checks the help and hint tables against what they have to serve: help ids must lead to pages
 * that exist in the installed guide, and control ids to the tip and status text shown for them.
 */
#include "studio/resources/help_topics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/installation.h"

namespace orvek::resources {
namespace {

// Tries every id from 0 to 9999; an empty page name means that the id has no topic.
TEST(HelpTopics, EveryHelpIdOpensAPageOfTheGuide) {
  int topics = 0;
  for (int id = 0; id < 10'000; ++id) {
    const std::string_view page = HelpPageOf(id);
    if (page.empty()) continue;
    ++topics;
    EXPECT_TRUE(std::filesystem::exists(os::HelpFolder() / std::string(page))) << id << " " << page;
  }
  // Without this an empty table would pass, as the loop would skip every id.
  EXPECT_GT(topics, 20);
}

}  // namespace
}  // namespace orvek::resources

#include <QPushButton>

#include "studio/resources/control_hints.h"

namespace orvek::resources {
namespace {

TEST(ControlHints, OneTableGivesEachControlItsTipAndStatusText) {
  const auto undo = FindControlHint(337);
  ASSERT_TRUE(undo);
  EXPECT_EQ(undo->tip, "Undo ");
  EXPECT_EQ(undo->status, "Undo the previous action.");
  EXPECT_FALSE(FindControlHint(338)) << "the greyed twin of Undo has no hint";
  EXPECT_EQ(FindControlHint(458)->tip, FindControlHint(188)->tip) << "one row, two controls";
  // A row may have a tip and no status text, which is not the same as a blank one.
  EXPECT_FALSE(FindControlHint(505)->status) << "leaves the status bar alone";
  EXPECT_EQ(FindControlHint(195)->tip, "Middle Vertical Alignment") << "as command 195 aligns";

  QPushButton ok("OK");
  ShowControlHint(ok, 213);
  // The blank is a single space and not an empty string.
  EXPECT_EQ(ok.statusTip(), " ") << "a control without a row blanks the status text";
  EXPECT_TRUE(ok.toolTip().isEmpty());
  ShowControlHint(ok, 461);
  EXPECT_EQ(ok.toolTip(), "Help ");
}

}  // namespace
}  // namespace orvek::resources
