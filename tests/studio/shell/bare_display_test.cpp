// Orvek32 on an X server with no window manager, where nothing but the program places and sizes
// its window.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include "platform/os/installation.h"
#include "tests/support/folders.h"
#include "tests/support/ui/x_display.h"

namespace orvek::test {
namespace {

// The size of the virtual screen, and the size that the window must reach with no window manager
// to help it.
constexpr int kScreenWidth = 1100;
constexpr int kScreenHeight = 800;

/// The program, ended however the test ends.
struct Program {
  QProcess process;
  // Runs also when an ASSERT leaves the test early, so no program is left behind. The wait lets
  // the process end before its QProcess is destroyed.
  ~Program() {
    process.kill();
    process.waitForFinished(10000);
  }
};

TEST(BareDisplay, TheMainWindowStartsFillingTheScreen) {
  const TemporaryHome home;
  const XDisplay display({kScreenWidth, kScreenHeight});
  ASSERT_TRUE(display.Running()) << "Xvfb did not start";
  // Declared after the display and so destroyed before it: the program ends while its X server is
  // still there.
  Program orvek32;
  orvek32.process.setProcessEnvironment(display.Environment());
  orvek32.process.start(QString::fromStdString(os::ProgramPath("Orvek32").string()), {});
  ASSERT_TRUE(orvek32.process.waitForStarted(10000));

  const QString screen = QString("%1 %2").arg(kScreenWidth).arg(kScreenHeight);
  QString size;
  // The window may appear before it has its final size, so the loop asks again, up to 100 times
  // with 100 ms between, until the size fits.
  for (int tries = 0; tries < 100 && size != screen; ++tries) {
    QTest::qWait(100);
    const QString window =
        display.Find({"search", "--onlyvisible", "--name", "^ORVEK$"}).section('\n', 0, 0);
    if (window.isEmpty()) continue;
    const QString shell = display.Find({"getwindowgeometry", "--shell", window});
    // Cuts the number out of each line: from "WIDTH=1100" and "HEIGHT=800" comes "1100 800", the
    // form that screen has.
    size = shell.section("WIDTH=", 1).section('\n', 0, 0) + " " +
           shell.section("HEIGHT=", 1).section('\n', 0, 0);
  }
  EXPECT_EQ(size, screen) << "maximised as it starts, also where no window manager maximises it";
}

}  // namespace
}  // namespace orvek::test
