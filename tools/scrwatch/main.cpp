#include <filesystem>

#include <QApplication>

#include "platform/os/installation.h"
#include "platform/os/instance.h"
#include "platform/ui/desktop_look.h"
#include "platform/ui/message_box_prompts.h"
#include "tools/scrwatch/monitor_window.h"

// Runs in the working folder that Orvek32 starts it in, where "STagInfo.bin" lies.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Where the program's standard settings are kept.
  QApplication::setOrganizationName("Local AppWizard-Generated Applications");
  orvek::ui::ApplyDesktopLook(application);
  orvek::ui::MessageBoxPrompts prompts;

  const auto installation = orvek::os::Installation::Open();
  if (!installation) {
    prompts.Report(installation);
    return 1;
  }
  const orvek::os::InstanceLock instance(*installation, "Scrwatch");
  if (!instance.IsHeld()) return 0;

  orvek::scrwatch::MonitorWindow window(
      std::filesystem::current_path(),
      orvek::scrwatch::SerialLineOpener([&](int port) { return installation->PortDevice(port); }),
      prompts);
  prompts.SetOwner(&window);
  window.show();
  return application.exec();
}
