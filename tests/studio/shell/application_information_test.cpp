/*
 * Checks that the title, author, upload password and description are stored together or not at
 * all.
 */
#include "studio/shell/application_information.h"

#include <gtest/gtest.h>

namespace orvek::studio {
namespace {

TEST(ApplicationInformation, IsStoredWholeOrNotAtAll) {
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  app.title = "Line 1";
  // An author without a value is refused, although the title before it is good.
  EXPECT_FALSE(StoreApplicationInformation(
      app, {.title = "Line 2", .author = std::nullopt, .uploadPassword = "", .description = ""}));
  EXPECT_EQ(app.title, "Line 1") << "a refused author keeps the title too";
  // Here the description of 501 characters is what gets the whole set refused.
  EXPECT_FALSE(StoreApplicationInformation(app, {.title = "Line 2",
                                                 .author = "",
                                                 .uploadPassword = "",
                                                 .description = std::string(501, 'x')}));
  ASSERT_TRUE(StoreApplicationInformation(
      app, {.title = "Line 2", .author = "Ann", .uploadPassword = "7", .description = "Press"}));
  // The title changes now, with all four fields accepted.
  EXPECT_EQ(app.title, "Line 2");
  EXPECT_EQ(app.uploadPassword, "7");
}

}  // namespace
}  // namespace orvek::studio
