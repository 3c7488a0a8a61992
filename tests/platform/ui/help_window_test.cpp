#include "platform/ui/help_window.h"

#include <gmock/gmock.h>

#include <QTextBrowser>

#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/ui/dialog_driver.h"

namespace orvek::test {
namespace {

TEST(HelpWindow, OpensPagesAndFollowsLinksWhateverTheirCase) {
  const TemporaryFolder pages;
  Must(os::ReplaceFile(pages / "FrontPage.htm",
                       "<html><head><title>Orvek32 Help</title></head><body>"
                       "<a href=\"download.htm#serial\">Download</a></body></html>"));
  Must(os::ReplaceFile(pages / "Download.HTM", "<p>Download</p><p><a name=\"serial\">Serial</a>"));

  ui::HelpWindow help(pages.Get());
  EXPECT_FALSE(help.ShowPage("missing.htm"));
  EXPECT_FALSE(help.isVisible());

  ASSERT_TRUE(help.ShowPage("frontpage.htm"));
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.windowTitle(), "Orvek32 Help");
  auto& browser = Child<QTextBrowser>(help, "page");
  emit browser.anchorClicked(QUrl("download.htm#serial"));
  EXPECT_EQ(help.CurrentPage(), "Download.HTM");
  EXPECT_EQ(browser.source().fragment(), "serial");

  browser.backward();
  EXPECT_EQ(help.CurrentPage(), "FrontPage.htm");
}

}  // namespace
}  // namespace orvek::test
