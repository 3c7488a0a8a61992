// The dialogs that edit task lists share one panel: the task menu, the lists with their move and
// delete buttons, and the list editor of each.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>

#include "platform/os/prompts.h"
#include "studio/editing/task_list_editor.h"
#include "studio/editing/task_menu.h"
#include "studio/model/application.h"

class QComboBox;
class QListWidget;
class QPixmap;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace orvek::tags {

/// Fills in the parameters of a chosen task, as its dialog does over `parent`; none when the user
/// cancels or the choice has no dialog here.
using TaskParameters = std::function<std::optional<model::Task>(
    QWidget* parent, int choice, const model::Task&, editing::TaskListKind kind)>;

/// The task of a choice that takes no parameters; none for one that does.
std::optional<model::Task> ParameterlessTask(int choice);

/// One list of a task-list dialog.
struct TaskListSlot {
  QString title;
  model::TaskList* list;
  editing::TaskListKind kind;
  editing::TaskListLimit limit;
};

class TaskListDialog : public QDialog {
 public:
  TaskListDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                 const QString& name, const QString& title, std::vector<TaskListSlot> lists,
                 bool keyTasks, TaskParameters parameters = {});

  /// The checked list, whose list box the menu adds to.
  std::size_t Current() const { return current_; }

  /// Points the lists at others, such as those of another key, and shows them; disabled lists
  /// are shown for reading only.
  void SetLists(const std::vector<model::TaskList*>& lists, bool enabled = true);
  /// Lets the lists be added to and changed, or only read.
  void SetEditable(bool editable);

  /// Shows the screen whose lists these are above the task menu.
  void ShowScreenPreview(const QPixmap& screen);

  /// Shows a Help button that opens the guide at that topic.
  void SetHelpTopic(int topic);

  /// Called before the menu adds a task, and after each change of a list.
  std::function<void()> beforeAdd = [] {};
  std::function<void()> onChanged = [] {};

 protected:
  /// Where a dialog puts what it shows above the task menu.
  QVBoxLayout& Top() { return *top_; }
  QListWidget& Box(std::size_t slot) { return *boxes_[slot]; }

 private:
  /// The task menu, with the key functions for the lists of keys and touch objects.
  void FillTaskMenu(bool keyTasks);
  void Choose(int position);
  void AddChoice(int position);
  void EditSelectedTask(std::size_t slot);
  void MoveSelectedTask(std::size_t slot, bool up);
  void DeleteSelectedTask(std::size_t slot);
  void Refill(std::size_t slot, int select = -1);

  model::Application& app_;
  os::Prompts& prompts_;
  std::vector<TaskListSlot> lists_;
  std::vector<QListWidget*> boxes_;
  std::vector<QRadioButton*> radios_;
  TaskParameters parameters_;
  QComboBox* menu_;
  QVBoxLayout* top_;
  QPushButton* help_;
  int helpTopic_ = 0;
  std::size_t current_ = 0;
};

/// The parameter dialogs of the tasks that have them. `outside` asks for the tasks whose dialogs
/// other parts of the program have: go to a screen or a popup, and run a ladder block.
TaskParameters ParameterDialogs(model::Application& app, os::Prompts& prompts,
                                TaskParameters outside = {});

/// The application's power-on and global lists.
void RunApplicationTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                               const TaskParameters& outside = {});
/// The two hardware interrupt lists and the timer interrupt list. No command of the main window
/// opens it: the project file keeps no interrupt lists, so what it edits would be lost at the
/// next save.
void RunInterruptTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                             const TaskParameters& outside = {});
/// A touch object's press, pressed and release lists; a multi-state button's of `state`. An
/// object without lists shows them empty and greyed.
void RunTouchTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                         model::ScreenObject& object, int state = -1,
                         const TaskParameters& outside = {});
/// A screen's lists before showing, while showing and after hiding.
void RunScreenTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                          model::Screen& screen, const TaskParameters& outside = {});

}  // namespace orvek::tags
