#include <filesystem>

#include <QApplication>
#include <QScreen>

#include "platform/ui/desktop_look.h"
#include "platform/ui/message_box_prompts.h"
#include "tools/glyphsmith/font_editor_window.h"

// Edits the font files of the folder that Orvek32 starts it in, its working folder.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Where the program's standard settings are kept.
  QApplication::setOrganizationName("Local AppWizard-Generated Applications");
  orvek::ui::ApplyDesktopLook(application);
  orvek::ui::MessageBoxPrompts prompts;
  orvek::glyphsmith::FontEditorWindow window(std::filesystem::current_path(), prompts);
  prompts.SetOwner(&window);
  // The whole screen, also where no window manager maximises it.
  if (const QScreen* screen = window.screen()) window.resize(screen->availableGeometry().size());
  window.showMaximized();
  return application.exec();
}
