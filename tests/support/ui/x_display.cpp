/*
 * Starts one Xvfb process per object, learns its display number from the server's own output, and
 * drives the windows on it through xdotool and import, each run as a process of its own. The
 * constructor sets name_ once, and Environment() and Showing take DISPLAY from it, so Running() is
 * to be checked before the tools are used. Keys and text go to whichever window has the keyboard,
 * so Focus() comes before Keys() and Text().
 */
#include "tests/support/ui/x_display.h"

#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/shown_text.h"
#include "tests/support/folders.h"

namespace orvek::test {
namespace {

constexpr int kStartMs = 10'000;
constexpr int kToolMs = 30'000;
/// What a program is given to take the keys in before the next step.
constexpr int kSettleMs = 200;

// Keeps an unset variable apart from one set to nothing, so that Restore can unset the first again
// instead of leaving it empty.
std::optional<QByteArray> Kept(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  return qgetenv(name);
}

void Restore(const char* name, const std::optional<QByteArray>& value) {
  if (value) {
    qputenv(name, *value);
  } else {
    qunsetenv(name);
  }
}

}  // namespace

XDisplay::XDisplay(QSize screen) {
  server_.start("Xvfb",
                {"-displayfd", "1", "-screen", "0",
                 QString("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp"});
  if (!server_.waitForStarted(kStartMs)) return;
  QByteArray number;
  // The number may arrive in pieces, so the newline marks its end: "99" and a newline give ":99".
  // If nothing comes within 10 s, name_ is a bare ":" and Running() is false.
  while (!number.contains('\n') && server_.waitForReadyRead(kStartMs)) {
    number += server_.readAllStandardOutput();
  }
  name_ = ":" + number.trimmed();
}

XDisplay::~XDisplay() {
  server_.terminate();
  server_.waitForFinished(kStartMs);
}

QProcessEnvironment XDisplay::Environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", QString::fromUtf8(name_));
  environment.insert("QT_QPA_PLATFORM", "xcb");
  return environment;
}

XDisplay::Showing::Showing(const QByteArray& display)
    : display_(Kept("DISPLAY")), platform_(Kept("QT_QPA_PLATFORM")) {
  qputenv("DISPLAY", display);
  qputenv("QT_QPA_PLATFORM", "xcb");
}

XDisplay::Showing::~Showing() {
  Restore("DISPLAY", display_);
  Restore("QT_QPA_PLATFORM", platform_);
}

QString XDisplay::Run(const QString& program, const QStringList& arguments) const {
  QProcess tool;
  tool.setProcessEnvironment(Environment());
  tool.start(program, arguments);
  EXPECT_TRUE(tool.waitForFinished(kToolMs)) << program.toStdString();
  EXPECT_EQ(tool.exitCode(), 0) << program.toStdString() << " " << arguments.join(' ').toStdString()
                                << ": " << tool.readAllStandardError().toStdString();
  return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QString XDisplay::Find(const QStringList& arguments) const {
  QProcess tool;
  tool.setProcessEnvironment(Environment());
  tool.start("xdotool", arguments);
  // Nothing is expected of the exit code, because a search without a match ends with an error.
  tool.waitForFinished(kToolMs);
  return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

void XDisplay::Focus(const QString& title) const {
  // Several matching windows come as one id a line; the first is taken.
  const QString window =
      Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", title}).split('\n').first();
  Run("xdotool", {"windowfocus", "--sync", window});
}

void XDisplay::Keys(const QStringList& keys) const {
  Run("xdotool", QStringList{"key", "--delay", "50"} + keys);
  QTest::qWait(kSettleMs);
}

void XDisplay::Text(const QString& text) const {
  Run("xdotool", {"type", "--delay", "50", text});
  QTest::qWait(kSettleMs);
}

void XDisplay::Picture(std::string_view name) const {
  Run("import", {"-window", "root", ui::FromPath(PicturePath(name))});
}

}  // namespace orvek::test
