// "Global Keys' Task-lists" and "Task-lists of Keys for Screen": the press, pressed and release
// lists of each key of the keypad, or of two keys pressed together, picked on the keypad itself.
#pragma once

#include "studio/editing/task_keys.h"
#include "studio/tags/keypad_picker.h"
#include "studio/tags/task_list_dialog.h"

class QPushButton;
class QRadioButton;

namespace orvek::tags {

/// The lists that the dialog shows until a key is chosen: its own, so that nothing typed into
/// them reaches another dialog. A base, since the lists are handed to the task-list dialog as it
/// is made.
struct NoKeyLists {
  model::KeyTaskListSet noKey;
};

/// Shows over the dialog the screens whose own keys have tasks for the key of that code.
using ScreensOfKey = std::function<void(QWidget* over, std::uint16_t keyCode)>;

class KeyTasksDialog : private NoKeyLists, public TaskListDialog {
 public:
  /// The screen's keys, or the application's global keys when `screen` is null. `selection` is
  /// the key chosen last, which the dialog keeps up to date.
  KeyTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                 model::Screen* screen, editing::KeySelection& selection,
                 const TaskParameters& outside = {}, const ScreensOfKey& screensOfKey = {});

  /// Closing leaves no key behind that has no tasks.
  void done(int result) override;

  /// Chooses a key as a click on its button does.
  void ClickKey(int key);

 private:
  model::KeyList& Keys();
  /// Shows the chosen key's lists; on a screen, a key without tasks of its own shows its global
  /// lists for reading.
  void ShowKeyLists();
  void AfterChange();
  /// The password and legend button, for a key of the older models that has tasks.
  void ShowLegendButton();

  model::Application& app_;
  model::Screen* screen_;
  editing::KeySelection& selection_;
  KeypadPicker* picker_ = nullptr;
  QRadioButton* single_ = nullptr;
  QRadioButton* two_ = nullptr;
  QPushButton* legend_ = nullptr;
  bool showingGlobal_ = false;
};

/// "pw_legend": the password and the legend of a global key of the older models.
bool RunKeyLegendDialog(QWidget* parent, os::Prompts& prompts, model::KeyTaskLists& key);

/// The global keys of the application's keypad, at the key chosen last in either dialog;
/// `screensOfKey`, where given, lists the screens that give the chosen key tasks of their own.
void RunGlobalKeyTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                             editing::KeySelection& selection, const TaskParameters& outside = {},
                             const ScreensOfKey& screensOfKey = {});
/// The keys of one screen, the same way.
void RunScreenKeyTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                             model::Screen& screen, editing::KeySelection& selection,
                             const TaskParameters& outside = {});

}  // namespace orvek::tags
