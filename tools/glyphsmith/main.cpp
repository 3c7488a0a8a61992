#include <filesystem>

#include <QApplication>

#include "platform/ui/desktop_look.h"
#include "platform/ui/message_box_prompts.h"
#include "tools/glyphsmith/font_editor_window.h"

// Edits the font files of the folder that Orvek32 starts it in, its working folder.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  orvek::ui::ApplyDesktopLook(application);
  orvek::ui::MessageBoxPrompts prompts;
  orvek::glyphsmith::FontEditorWindow window(std::filesystem::current_path(), prompts);
  prompts.SetOwner(&window);
  window.showMaximized();
  return application.exec();
}
