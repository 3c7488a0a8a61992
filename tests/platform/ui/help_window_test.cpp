/*
 * Checks ui::HelpWindow on pages written to a temporary folder: finding a page and following its
 * links whatever the case of the names, then where the window opens beside its owner and how
 * Escape closes it.
 */
#include "platform/ui/help_window.h"

#include <gmock/gmock.h>

#include <QScreen>
#include <QTest>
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
  // A page that is not found is reported by the result and must not bring up an empty window.
  EXPECT_FALSE(help.ShowPage("missing.htm"));
  EXPECT_FALSE(help.isVisible());

  ASSERT_TRUE(help.ShowPage("frontpage.htm"));
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.windowTitle(), "Orvek32 Help");
  auto& browser = Child<QTextBrowser>(help, "page");
  // Stands in for a click on the link. The name differs in case from the file, and CurrentPage
  // gives the name as the file has it, while the part after # is kept as the fragment.
  emit browser.anchorClicked(QUrl("download.htm#serial"));
  EXPECT_EQ(help.CurrentPage(), "Download.HTM");
  EXPECT_EQ(browser.source().fragment(), "serial");

  browser.backward();
  EXPECT_EQ(help.CurrentPage(), "FrontPage.htm");
}

TEST(HelpWindow, OpensOnTheScreenBesideItsOwnerAndEscapeClosesIt) {
  const TemporaryFolder pages;
  Must(os::ReplaceFile(pages / "index.htm", "<p>Help</p>"));
  QWidget owner;
  const QRect room = owner.screen()->availableGeometry();
  struct Case {
    QRect owner;
    const char* where;
  };
  // With a width of 200, a left edge at right() - 199 puts the owner's last column on the screen's
  // last one, so only its left side has room. The third owner fills the screen and leaves none on
  // either side.
  for (const Case& test : {Case{{room.left(), room.top(), 200, 150}, "right of it"},
                           Case{{room.right() - 199, room.top() + 40, 200, 150}, "left of it"},
                           Case{room, "on the screen, over it"}}) {
    owner.setGeometry(test.owner);
    owner.show();
    ui::HelpWindow help(pages.Get(), &owner);
    ASSERT_TRUE(help.ShowPage("index.htm"));
    const QRect shown = help.frameGeometry();
    EXPECT_TRUE(room.contains(shown)) << test.where;
    if (test.owner == room) {
      // Two pixels allow for rounding when the window is centred.
      EXPECT_LE((shown.center() - room.center()).manhattanLength(), 2) << test.where;
    } else {
      EXPECT_FALSE(shown.intersects(owner.frameGeometry())) << test.where;
    }

    // The key goes to the page, not to the window, so Escape has to work while the text has the
    // focus.
    QTest::keyClick(&Child<QTextBrowser>(help, "page"), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible()) << test.where;
  }
}

}  // namespace
}  // namespace orvek::test
