#include <gmock/gmock.h>

#include <QApplication>

#include "platform/ui/desktop_look.h"
#include "tests/support/ui/when_modal.h"

namespace {

QtMessageHandler standardHandler = nullptr;

/// The off-screen platform says of every window that it cannot do what only a screen does.
void DropPlatformLimits(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (!text.startsWith("This plugin does not support")) standardHandler(type, context, text);
}

}  // namespace

// Windows open off screen unless the one who runs the tests asks for a display.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  standardHandler = qInstallMessageHandler(DropPlatformLimits);
  QApplication application(argc, argv);
  orvek::ui::ApplyDesktopLook(application);
  orvek::test::WatchModalDialogs();
  return RUN_ALL_TESTS();
}
