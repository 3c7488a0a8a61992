// Orvek32's main window with a project open on its first screen, and the steps by which the
// placement tests place, edit, animate, save and reopen objects there by the mouse and the keys,
// as a user does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>

#include <QAction>
#include <QDialog>
#include <QTest>

#include "studio/editing/placing_sizes.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_editor.h"
#include "studio/shell/main_window.h"
#include "tests/studio/placement/project_tags.h"
#include "tests/support/folders.h"
#include "tests/support/studio/screen_editor_user.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/file_choosing_prompts.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::test {

/// Presses the dialog's button, OK by default, and answers the message that refuses it: its text.
inline QString RefusalOf(QDialog& dialog, const char* button = "ok") {
  WhenModal refusal(ClickOn("OK"));
  Click(dialog, button);
  return refusal.Text();
}

/// Defines a range of a register text in its dialog and accepts it.
inline void DefineRange(QDialog& dialog, const char* low, const char* high, const char* text) {
  Click(dialog, "defineRange");
  Type(dialog, "rangeLow", low);
  Type(dialog, "rangeHigh", high);
  Type(dialog, "rangeText", text);
  Click(dialog, "acceptRange");
}

class Orvek32Screen : public testing::Test {
 protected:
  Orvek32Screen() { prompts.SetOwner(&window); }

  /// Opens the project in the screen editor, on its first screen.
  void Start(model::Application app) {
    window.Session().StartNew(std::move(app));
    window.HandleMainCommand(457);
    Open(window);
    canvas = &Child<editor::ScreenCanvas>(window, "SCREEN");
  }

  model::Application& App() { return *window.Session().App(); }
  model::Screen& Screen() { return window.Editor()->Editing().CurrentScreen(); }
  const editing::EditorState& State() { return window.Editor()->Editing().State(); }
  editing::CellSize Cell() { return editing::PanelCell(State(), State().style.font); }
  model::TagId TagNamed(std::string_view name) { return test::TagNamed(App(), name); }

  /// The window point of a panel point.
  QPoint At(raster::Point panel) { return user.At(panel); }
  QPoint Middle(const model::ScreenObject& object) { return user.Middle(object); }

  /// Chooses the tool by its button and clicks the screen at a window point.
  void ClickWith(int tool, QPoint at) { user.ClickWith(tool, at); }
  /// Places with the tool, dealing with its dialog as `dialog` says.
  void Place(int tool, QPoint at, std::function<void(QDialog&)> dialog) {
    user.Place(tool, at, std::move(dialog));
  }
  /// Selects the object and double-clicks it to edit it.
  void Edit(const model::ScreenObject& object, std::function<void(QDialog&)> dialog) {
    user.Edit(object, std::move(dialog));
  }
  /// Selects the object and opens its Animation Properties.
  void Animate(const model::ScreenObject& object, std::function<void(QDialog&)> dialog) {
    Click(window, "button212");
    QTest::mouseClick(canvas, Qt::LeftButton, {}, Middle(object));
    WhenModal properties(std::move(dialog));
    Press(211);
  }
  void Press(int command) {
    QAction* action = window.ActionOf(command);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }

  const model::ScreenObject& Last() { return *Screen().objects.back(); }
  template <typename Object>
  const Object& LastAs(model::ObjectTypeCode kind) {
    EXPECT_EQ(Last().Kind(), kind);
    return dynamic_cast<const Object&>(Last());
  }

  /// File > Save under the name in the Projects folder; then the project is closed and the file
  /// opened again: its first screen.
  /// Saves the project as `name`, runs `saved` (while the saved objects still stand), closes it
  /// and opens it again.
  const model::Screen& SaveAndReopen(std::string_view name,
                                     const std::function<void()>& saved = {}) {
    const Path file = home.Resolve("..\\Projects\\" + std::string(name));
    prompts.next = file;
    Press(454);
    EXPECT_EQ(window.Session().State(), studio::ProjectState::Unchanged);
    if (saved) saved();
    window.CloseScreenSession();
    EXPECT_TRUE(window.Session().Close());
    EXPECT_TRUE(window.Session().Open(file));
    return *App().screens.FindScreenByNumber(1);
  }

  TemporaryHome home;
  FileChoosingPrompts prompts;
  studio::MainWindow window{home, prompts};
  ScreenEditorUser user{window};
  editor::ScreenCanvas* canvas = nullptr;
};

}  // namespace orvek::test
