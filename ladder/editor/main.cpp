/*
 * Opens the installation, makes sure that no other editor runs in it, reads the launch record and
 * only then builds and shows the window.
 */
#include <QApplication>

#include "ladder/block/editor_exchange.h"
#include "ladder/editor/tuk_window.h"
#include "platform/os/installation.h"
#include "platform/ui/desktop_look.h"
#include "platform/ui/message_box_prompts.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  orvek::ui::ApplyDesktopLook(application);
  orvek::ui::MessageBoxPrompts prompts;

  const auto installation = orvek::os::Installation::Open();
  if (!installation) {
    prompts.Report(installation);
    return 1;
  }
  // One editor works in a home: a later start brings the running one forward and ends.
  auto instance = orvek::ladder::CheckSingleInstance(*installation);
  // A second start is no failure, so it ends with 0 and before the launch record is read.
  if (!instance) return 0;
  const auto launch = orvek::ladder::ReadEditorLaunchRecord(
      installation->Resolve(orvek::ladder::kLaunchRecordName));
  if (!launch) {
    prompts.Notify({"Unable to load \"Ladder\".\nPlease run it through \"application\"", "Tuk"});
    return 1;
  }

  orvek::ladder::TukWindow window(*installation, prompts);
  // The prompts exist before the window so that early failures can be reported; from here on they
  // have it as owner.
  prompts.SetOwner(&window);
  window.HoldInstance(std::move(instance));
  window.Launch(*launch);
  window.showMaximized();
  return application.exec();
}
