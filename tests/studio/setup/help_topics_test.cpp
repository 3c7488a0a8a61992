/*
 * Walks the ids 0 to 9999 and checks that each one with a page leads to an existing file; the
 * count keeps an empty table from passing.
 */
#include "studio/resources/help_topics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/installation.h"

namespace orvek::setup {
namespace {

TEST(HelpTopics, EveryHelpIdOpensAPageOfTheGuide) {
  int topics = 0;
  for (int id = 0; id < 10'000; ++id) {
    const std::string_view page = resources::HelpPageOf(id);
    if (page.empty()) continue;
    ++topics;
    EXPECT_TRUE(std::filesystem::exists(os::HelpFolder() / std::string(page))) << id << " " << page;
  }
  EXPECT_GT(topics, 20);
}

}  // namespace
}  // namespace orvek::setup
