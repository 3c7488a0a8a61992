/*
 * Starts the program in steps that build on each other: the application, the installation, the
 * instance lock and the main window, and then runs the event loop. A failed step returns before
 * any window exists.
 */
#include <QApplication>
#include <QTimer>

#include "platform/os/installation.h"
#include "platform/os/instance.h"
#include "platform/ui/desktop_look.h"
#include "platform/ui/message_box_prompts.h"
#include "studio/shell/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  orvek::ui::ApplyDesktopLook(application);
  orvek::ui::MessageBoxPrompts prompts;

  const auto installation = orvek::os::Installation::Open();
  if (!installation) {
    prompts.Report(installation);
    return 1;
  }
  const orvek::os::InstanceLock instance(*installation, "Orvek32");
  // The lock is a local of main, so it is held until the event loop has ended. A second start
  // returns 0, being no failure.
  if (!instance.IsHeld()) {
    prompts.Notify({"Orvek software is running.\nCan not start another instance.", "Information"});
    return 0;
  }

  orvek::studio::MainWindow window(*installation, prompts);
  // Messages up to here have no owner window.
  prompts.SetOwner(&window);
  window.ShowMaximised();
  // After the window has its size, so that the splash stands in its middle.
  QTimer::singleShot(
      0, &window, [&window] { window.ShowSplash(orvek::studio::MainWindow::SplashForm::Startup); });
  return application.exec();
}
