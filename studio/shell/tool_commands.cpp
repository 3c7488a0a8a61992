// The commands that start the screen monitor and the font editor, which work in the working
// folder beside Orvek32, and the one that edits the settings of the ASCII keypads to come.
#include "platform/os/process.h"
#include "plugins/common/pages/text_keypad_sheet_pages.h"
#include "studio/appfile/monitor_files.h"
#include "studio/editor/screen_editor.h"
#include "studio/placement/keypad_placement.h"
#include "studio/placement/object_placement.h"
#include "studio/shell/main_window.h"

namespace orvek::studio {

void MainWindow::StartScreenMonitor() {
  // The monitor shows the tags that the project uses on the panel's own memory.
  if (!prompts_.Report(appfile::WritePanelTagInfoFile(*session_.App(), installation_))) return;
  prompts_.Report(
      os::StartProgram({os::ProgramPath("Scrwatch"), {}, installation_.WorkingFolder()}));
}

void MainWindow::StartFontEditor() {
  if (editor_ != nullptr && editor_->Editing().State().zoom.tenths > editing::kMinZoom) {
    prompts_.Notify({"Modified font can be viewed on screen with lowest zoom level only."});
  }
  prompts_.Report(
      os::StartProgram({os::ProgramPath("glyphsmith"), {}, installation_.WorkingFolder()}));
}

void MainWindow::EditAsciiKeypadSettings() {
  placement::ObjectPlacement* placement = editor_->Placement();
  if (placement == nullptr) return;
  placement::EditTextKeypadSettings(*session_.App(), editor_->Editing().CurrentScreen(),
                                    placement->Buffer().textKeypadSettings,
                                    plugins::TextKeypadPropertySheet(prompts_, this));
}

}  // namespace orvek::studio
