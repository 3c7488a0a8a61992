// Orvek32 on an X server with no window manager, where nothing but the program places and sizes
// its window.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include "platform/os/installation.h"
#include "tests/support/folders.h"

namespace orvek::test {
namespace {

constexpr int kScreenWidth = 1100;
constexpr int kScreenHeight = 800;

/// An X server of the test's own, without a window manager.
class BareDisplay {
 public:
  BareDisplay() {
    server_.start("Xvfb",
                  {"-displayfd", "1", "-screen", "0",
                   QString("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight), "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) return;
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(10000)) {
      number += server_.readAllStandardOutput();
    }
    name_ = ":" + QString::fromLatin1(number.trimmed());
  }
  ~BareDisplay() {
    server_.terminate();
    server_.waitForFinished(10000);
  }
  bool Running() const { return name_.size() > 1; }

  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", name_);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    return environment;
  }
  /// The output of an X tool run on it.
  QString Run(const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.start("xdotool", arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
  }

 private:
  QProcess server_;
  QString name_;
};

/// The program, ended however the test ends.
struct Program {
  QProcess process;
  ~Program() {
    process.kill();
    process.waitForFinished(10000);
  }
};

TEST(BareDisplay, TheMainWindowStartsFillingTheScreen) {
  const TemporaryHome home;
  const BareDisplay display;
  ASSERT_TRUE(display.Running()) << "Xvfb did not start";
  Program orvek32;
  orvek32.process.setProcessEnvironment(display.Environment());
  orvek32.process.start(QString::fromStdString(os::ProgramPath("Orvek32").string()), {});
  ASSERT_TRUE(orvek32.process.waitForStarted(10000));

  const QString screen = QString("%1 %2").arg(kScreenWidth).arg(kScreenHeight);
  QString size;
  for (int tries = 0; tries < 100 && size != screen; ++tries) {
    QTest::qWait(100);
    const QString window =
        display.Run({"search", "--onlyvisible", "--name", "^ORVEK$"}).section('\n', 0, 0);
    if (window.isEmpty()) continue;
    const QString shell = display.Run({"getwindowgeometry", "--shell", window});
    size = shell.section("WIDTH=", 1).section('\n', 0, 0) + " " +
           shell.section("HEIGHT=", 1).section('\n', 0, 0);
  }
  EXPECT_EQ(size, screen) << "maximised as it starts, also where no window manager maximises it";
}

}  // namespace
}  // namespace orvek::test
