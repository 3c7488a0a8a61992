#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>

#include "platform/ui/desktop_look.h"
#include "tests/support/ui/when_modal.h"

namespace {

QtMessageHandler standardHandler = nullptr;

/// The off-screen platform says of every window that it cannot do what only a screen does.
void DropPlatformLimits(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (!text.startsWith("This plugin does not support")) standardHandler(type, context, text);
}

}  // namespace

// Windows open off screen unless the one who runs the tests asks for a display. The screen off
// screen is a desktop as engineers have, wider than the 800 pixels below which the screen editor
// shows the large displays 1:1.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryFile desktop(QDir::tempPath() + "/orvek-desktop-XXXXXX.json");
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && desktop.open()) {
    desktop.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1280,
                   "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    desktop.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + desktop.fileName().toLocal8Bit());
  }
  standardHandler = qInstallMessageHandler(DropPlatformLimits);
  QApplication application(argc, argv);
  orvek::ui::ApplyDesktopLook(application);
  orvek::test::WatchModalDialogs();
  return RUN_ALL_TESTS();
}
