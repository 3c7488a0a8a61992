/*
 * Shows one or more task lists side by side with a menu of tasks, and edits the model's lists
 * directly through the pointers in its slots. A menu pick is checked, given its parameters by a
 * callback, checked again as a finished task and then added by a TaskListEditor, after which the
 * list box is rebuilt from the model. Changes are therefore in place before the dialog closes, and
 * closing has nothing left to save. The Run functions at the end choose the lists, owners and
 * limits for the application, interrupts, a screen or a touch object, and the lists must outlive
 * the dialog.
 */
#include "studio/tags/task_list_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/os/text.h"
#include "platform/ui/command_icons.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/model/task_table.h"
#include "studio/resources/control_hints.h"
#include "studio/resources/help_topics.h"
#include "studio/tags/delete_key_list.h"
#include "studio/tags/screen_preview.h"
#include "studio/tags/tag_operation_dialog.h"
#include "studio/tags/task_parameter_dialogs.h"

namespace orvek::tags {

namespace {

using editing::TaskListLimit;
using editing::TaskOwner;
using model::Task;
using model::TaskCode;

}  // namespace

// These choices are complete without a dialog; next and previous share one task code and differ
// only in the value, 1 or 2. EditSelectedTask also uses the result as a test, since a task made
// here has no parameters to change.
std::optional<Task> ParameterlessTask(int choice) {
  switch (choice) {
    case editing::choice::kGotoNext:
      return Task::Of(TaskCode::GoToScreen, 1);
    case editing::choice::kGotoPrevious:
      return Task::Of(TaskCode::GoToScreen, 2);
    case editing::choice::kPrintData:
      return Task::Of(TaskCode::Print, 0);
    default:
      return std::nullopt;
  }
}

// The vectors lists_, radios_ and boxes_ share one index, the slot, which the handlers capture by
// value. Every slot needs a non-null list already, because Refill reads it during construction.
TaskListDialog::TaskListDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                               const QString& name, const QString& title,
                               std::vector<TaskListSlot> lists, bool keyTasks,
                               TaskParameters parameters)
    : QDialog(parent),
      app_(app),
      prompts_(prompts),
      lists_(std::move(lists)),
      parameters_(std::move(parameters)) {
  setObjectName(name);
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  top_ = new QVBoxLayout;
  layout->addLayout(top_);
  menu_ = new QComboBox;
  menu_->setObjectName("taskMenu");
  FillTaskMenu(keyTasks);
  auto* menuLabel = new QLabel("&Select a Task to add");
  menuLabel->setBuddy(menu_);
  layout->addWidget(menuLabel);
  layout->addWidget(menu_);
  // activated is emitted for a pick by the user and not for setCurrentIndex, so resetting the menu
  // to blank does not start another task.
  connect(menu_, &QComboBox::activated, this, [this](int position) { Choose(position); });

  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  for (std::size_t slot = 0; slot < lists_.size(); ++slot) {
    // Each slot takes two grid rows, the radio button above the box with its buttons: slot 0 uses
    // rows 0 and 1, slot 1 uses rows 2 and 3.
    const int row = static_cast<int>(slot) * 2;
    // The slot number ends the object names, as in "up0" or "delete1". SetEditable recognises the
    // buttons by the part before it, so renaming one here must be matched there.
    const QString n = QString::number(slot);
    auto* radio = new QRadioButton(lists_[slot].title);
    radio->setObjectName("list" + n);
    radios_.push_back(radio);
    grid->addWidget(radio, row, 0, 1, 4);
    connect(radio, &QRadioButton::clicked, this, [this, slot] { current_ = slot; });
    auto* box = new DeleteKeyList;
    box->setObjectName("tasks" + n);
    box->setMinimumSize(420, 90);
    box->onDelete = [this, slot] { DeleteSelectedTask(slot); };
    boxes_.push_back(box);
    grid->addWidget(box, row + 1, 0);
    connect(box, &QListWidget::itemDoubleClicked, this, [this, slot] { EditSelectedTask(slot); });
    auto* buttons = new QVBoxLayout;
    const auto button = [&](const char* picture, const QString& text, const QString& object,
                            int hint, auto action) {
      auto* made = new QPushButton(ui::CommandIcon(picture), QString());
      made->setAccessibleName(text);
      made->setObjectName(object + n);
      resources::ShowControlHint(*made, hint);
      // Push buttons in a QDialog are auto-default, so without this Enter could press Up, Down or
      // Delete.
      made->setAutoDefault(false);
      buttons->addWidget(made);
      connect(made, &QPushButton::clicked, this, action);
    };
    // The hints of the buttons go by list: 501 and 502 move in the first, 507 deletes there.
    const int list = static_cast<int>(slot);
    // The hint numbers have room for three lists: the moves take 501 to 506 and the deletes 507 to
    // 509. A fourth list would get 507 for its Up button, which is already Delete of the first.
    button("stepUp", "Up", "up", 501 + 2 * list, [this, slot] { MoveSelectedTask(slot, true); });
    button("stepDown", "Down", "down", 502 + 2 * list,
           [this, slot] { MoveSelectedTask(slot, false); });
    button("remove", "Delete", "delete", 507 + list, [this, slot] { DeleteSelectedTask(slot); });
    grid->addLayout(buttons, row + 1, 1);
    Refill(slot);
  }
  // setChecked emits no clicked signal, so this only marks the first list and does not run the
  // handler that sets current_.
  if (!radios_.empty()) radios_.front()->setChecked(true);
  auto* close = new QPushButton("&Close");
  close->setObjectName("close");
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  help_ = new QPushButton("&Help");
  help_->setObjectName("help");
  help_->setAutoDefault(false);
  help_->hide();
  // helpTopic_ is read at the click, so a topic set after construction is the one shown. The
  // button stays hidden until SetHelpTopic gets a topic other than 0.
  connect(help_, &QPushButton::clicked, this, [this] { resources::ShowHelpTopic(helpTopic_); });
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(help_);
  bottom->addWidget(close);
  layout->addLayout(bottom);
}

void TaskListDialog::FillTaskMenu(bool keyTasks) {
  for (const std::string& entry : editing::TaskMenuEntries(app_.productId, keyTasks)) {
    menu_->addItem(QString::fromStdString(entry));
  }
  // The first entry added to an empty box becomes current; clearing that keeps the menu from
  // looking as if a task were already picked.
  menu_->setCurrentIndex(-1);
}

// Disabling the menu stops additions, and disabling the boxes stops the double click and the
// Delete key. Close and Help match none of the prefixes and stay usable, so a dialog that cannot
// be edited can still be left.
void TaskListDialog::SetEditable(bool editable) {
  menu_->setEnabled(editable);
  for (QRadioButton* radio : radios_) radio->setEnabled(editable);
  for (QListWidget* box : boxes_) box->setEnabled(editable);
  for (QPushButton* button : findChildren<QPushButton*>()) {
    const QString name = button->objectName();
    if (name.startsWith("up") || name.startsWith("down") || name.startsWith("delete")) {
      button->setEnabled(editable);
    }
  }
}

void TaskListDialog::ShowScreenPreview(const QPixmap& screen) {
  auto* label = new QLabel("Screen Preview");
  label->setStyleSheet("color: rgb(0, 0, 128)");
  top_->addWidget(label);
  auto* preview = new QLabel;
  preview->setObjectName("preview");
  // Large displays are shown at 320 by 240, the smaller ones as they are.
  preview->setPixmap(screen.width() > 320
                         ? screen.scaled(320, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                         : screen);
  preview->setStyleSheet("border: 4px solid white");
  top_->addWidget(preview, 0, Qt::AlignLeft);
}

void TaskListDialog::SetHelpTopic(int topic) {
  helpTopic_ = topic;
  help_->setVisible(topic != 0);
}

// Points the existing slots at other lists without rebuilding the dialog. The shorter of the two
// vectors sets the end: surplus lists are ignored, and slots without a new list keep the old one.
// The pointers must not be null, as Refill reads through them.
void TaskListDialog::SetLists(const std::vector<model::TaskList*>& lists, bool enabled) {
  for (std::size_t slot = 0; slot < lists_.size() && slot < lists.size(); ++slot) {
    lists_[slot].list = lists[slot];
    boxes_[slot]->setEnabled(enabled);
    Refill(slot);
    if (!enabled) boxes_[slot]->clearSelection();
  }
}

// Rebuilds the box from the model, so row numbers and list positions agree again afterwards. The
// old items are deleted and the selection goes with them, which is why callers pass the row to
// select; -1 selects none.
void TaskListDialog::Refill(std::size_t slot, int select) {
  QListWidget* box = boxes_[slot];
  box->clear();
  for (const model::Task& task : *lists_[slot].list) {
    box->addItem(QString::fromStdString(model::DescribeTask(app_, task)));
  }
  box->setCurrentRow(select);
}

// beforeAdd runs first and AddChoice looks up the current slot only afterwards, so a list put in
// place by beforeAdd is the one that gets the task. onChanged follows even when the addition was
// refused or cancelled, so its handler must not take the call as proof of a change.
void TaskListDialog::Choose(int position) {
  beforeAdd();
  AddChoice(position);
  onChanged();
}

void TaskListDialog::AddChoice(int position) {
  const TaskListSlot& slot = lists_[current_];
  // The position in the menu is not the choice number, as the entries depend on the product. The
  // same product id must fill the menu and translate the position.
  const int choice = editing::ChoiceOfMenuPosition(position, app_.productId);
  menu_->setCurrentIndex(-1);
  // Checked before the parameters are asked for, so that a refused choice does not first take the
  // user through a dialog.
  if (!prompts_.Report(editing::CheckTaskChoice(app_, choice, slot.kind, *slot.list))) return;
  std::optional<Task> task = ParameterlessTask(choice);
  if (!task && parameters_) task = parameters_(this, choice, Task{}, slot.kind);
  // No task means that the parameter dialog was cancelled or that there is none for this choice;
  // either way the list stays as it is, without a message.
  if (!task) return;
  // This second check needs the finished task, parameters included, and so cannot be merged with
  // the one on the bare choice.
  if (!prompts_.Report(editing::CheckPressedTask(app_, slot.kind, *task))) return;
  editing::TaskListEditor editor(app_, *slot.list, slot.limit);
  const Result<std::size_t> added = editor.Add(std::move(*task));
  // Add returns the position of the new task, which becomes the selected row. After a failure the
  // box is left alone, since it still matches the list.
  if (prompts_.Report(added)) Refill(current_, static_cast<int>(*added));
}

// Opens the parameters of the task in the current row and replaces it only when the new version
// passes its checks. Cancelling leaves the stored task untouched because the edited one is a
// separate object. Unlike Choose, this calls onChanged only after a successful replacement.
void TaskListDialog::EditSelectedTask(std::size_t slot) {
  const int row = boxes_[slot]->currentRow();
  model::TaskList& list = *lists_[slot].list;
  if (row < 0 || static_cast<std::size_t>(row) >= list.size() || !parameters_) return;
  const Task& task = list[row];
  const int choice = model::GetTaskTypeListIndex(task);
  // Nothing is opened for a task without a menu choice, for one that ParameterlessTask builds, or
  // for choices 19 and 20.
  if (choice < 0 || ParameterlessTask(choice) || choice == 19 || choice == 20) return;
  if (!prompts_.Report(editing::CheckTaskChoice(app_, choice, lists_[slot].kind, list, true))) {
    return;
  }
  std::optional<Task> edited = parameters_(this, choice, task, lists_[slot].kind);
  if (!edited) return;
  if (!prompts_.Report(editing::CheckPressedTask(app_, lists_[slot].kind, *edited))) return;
  editing::TaskListEditor editor(app_, list, lists_[slot].limit);
  if (!prompts_.Report(editor.Replace(static_cast<std::size_t>(row), std::move(*edited)))) return;
  Refill(slot, row);
  onChanged();
}

void TaskListDialog::MoveSelectedTask(std::size_t slot, bool up) {
  const int row = boxes_[slot]->currentRow();
  if (row < 0) return;
  editing::TaskListEditor editor(app_, *lists_[slot].list, lists_[slot].limit);
  // Selecting the row where the task ended up lets repeated clicks carry the same task further. If
  // it cannot move, the box keeps its selection, but onChanged is still called.
  if (const auto moved = editor.Move(static_cast<std::size_t>(row), up)) {
    Refill(slot, static_cast<int>(*moved));
  }
  onChanged();
}

// Serves both the Delete button and the Delete key of the box. Declining the question returns
// before the list or onChanged is touched.
void TaskListDialog::DeleteSelectedTask(std::size_t slot) {
  const int row = boxes_[slot]->currentRow();
  if (row < 0) return;
  if (!prompts_.Confirm({std::string(model::kDeleteTaskQuestion)})) return;
  editing::TaskListEditor editor(app_, *lists_[slot].list, lists_[slot].limit);
  editor.Delete(static_cast<std::size_t>(row));
  Refill(slot);
  onChanged();
}

/// The parameter dialogs that the task-list dialogs run for a choice.
TaskParameters ParameterDialogs(model::Application& app, os::Prompts& prompts,
                                TaskParameters outside) {
  namespace choice = editing::choice;
  // app and prompts are held by reference and must outlive the returned function, while outside is
  // copied. start is an empty task for an addition and the stored task for a change.
  return [&app, &prompts, outside](QWidget* parent, int chosen, const Task& start,
                                   editing::TaskListKind kind) -> std::optional<Task> {
    // Tag operations are sorted out first; their choice numbers all lead to one dialog, which
    // differs only by the operation it starts with.
    if (const auto op = TagOperationOfChoice(chosen)) {
      return RunTagOperationDialog(parent, app, prompts, *op, start);
    }
    switch (chosen) {
      case choice::kSetRtc:
        return RunClockStepDialog(parent, app, prompts, start);
      case choice::kDelay:
        return RunDelayDialog(parent, prompts, start);
      case choice::kWait:
        return RunWaitDialog(parent, app, prompts, start);
      case choice::kCopyPanelToPlc:
        // Both directions share one dialog, and the flag tells them apart: false copies from panel
        // to PLC, true from PLC to panel.
        return RunBlockCopyDialog(parent, app, prompts, false, kind, start);
      case choice::kCopyPlcToPanel:
        return RunBlockCopyDialog(parent, app, prompts, true, kind, start);
      case choice::kCopyRtcToPlc:
        return RunClockCopyDialog(parent, app, prompts, start);
      case choice::kKeyTasks:
        return RunKeyFunctionDialog(parent, app, prompts, start);
      default:
        // Choices not handled above go to the caller's own function. If that is empty, the result
        // is no task, which AddChoice and EditSelectedTask treat like a cancelled dialog.
        return outside ? outside(parent, chosen, start, kind) : std::nullopt;
    }
  };
}

// The number beside the owner identifies the list among the application's lists: 0 and 1 here, 2
// to 4 in RunInterruptTasksDialog. The two functions have to keep these numbers distinct.
void RunApplicationTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                               const TaskParameters& outside) {
  using model::ApplicationList;
  TaskListDialog dialog(parent, app, prompts, "app_task_lists",
                        "Application ( Power-on and Global ) Task-lists",
                        {{"&Power-on Tasks",
                          &app.List(ApplicationList::PowerOn),
                          {TaskOwner::Application, 0},
                          TaskListLimit::Application},
                         {"&Global Tasks",
                          &app.List(ApplicationList::Global),
                          {TaskOwner::Application, 1},
                          TaskListLimit::Application}},
                        false, ParameterDialogs(app, prompts, outside));
  dialog.SetHelpTopic(5006);
  ui::RunModalDialog(dialog);
}

void RunInterruptTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                             const TaskParameters& outside) {
  using model::ApplicationList;
  TaskListDialog dialog(parent, app, prompts, "INTR_TASKLISTS", "Inerrupt Task-lists",
                        {{"&Hardware Inerrupt1 Task",
                          &app.List(ApplicationList::Interrupt1),
                          {TaskOwner::Application, 2},
                          TaskListLimit::Application},
                         {"&Hardware Interrupt2 Task",
                          &app.List(ApplicationList::Interrupt2),
                          {TaskOwner::Application, 3},
                          TaskListLimit::Application},
                         {"&Timer Interrupt Task",
                          &app.List(ApplicationList::TimerInterrupt),
                          {TaskOwner::Application, 4},
                          TaskListLimit::Application}},
                        false, ParameterDialogs(app, prompts, outside));
  // No help topic is set for this dialog, so its Help button remains hidden.
  ui::RunModalDialog(dialog);
}

void RunScreenTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                          model::Screen& screen, const TaskParameters& outside) {
  using model::ScreenPhase;
  const QString title =
      ui::ShownText(os::Format("Orvek : Task-lists of Screen [ %u : %s ]",
                               static_cast<unsigned>(screen.number), screen.name.c_str()));
  // Only the list run before showing has a limit of its own; the other two share the Screen limit.
  TaskListDialog dialog(parent, app, prompts, "scr_task_lists", title,
                        {{"'&Before showing' Tasks",
                          &screen.List(ScreenPhase::BeforeShowing),
                          {TaskOwner::Screen, 0},
                          TaskListLimit::BeforeShowing},
                         {"'&While showing' Tasks",
                          &screen.List(ScreenPhase::WhileShowing),
                          {TaskOwner::Screen, 1},
                          TaskListLimit::Screen},
                         {"'&After hiding' Tasks",
                          &screen.List(ScreenPhase::AfterHiding),
                          {TaskOwner::Screen, 2},
                          TaskListLimit::Screen}},
                        false, ParameterDialogs(app, prompts, outside));
  dialog.SetHelpTopic(5038);
  dialog.ShowScreenPreview(DrawScreenPreview(app, screen));
  ui::RunModalDialog(dialog);
}

// Edits the press, pressed and released lists of one state of a touch object. A negative state
// means no particular one and takes the first list visited for each phase.
void RunTouchTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                         model::ScreenObject& object, int state, const TaskParameters& outside) {
  std::array<model::TaskList*, model::kKeyPhases> lists = {};
  object.VisitTaskLists([&](model::TaskList& list, model::KeyPhase phase, int listState) {
    // For an object with states 0 and 1, state 1 picks only the lists of state 1. With state -1
    // the lists of state 0 are kept if they are visited first, because their entries are then no
    // longer null.
    if (listState == state || (state < 0 && lists[static_cast<std::size_t>(phase)] == nullptr)) {
      lists[static_cast<std::size_t>(phase)] = &list;
    }
  });
  // The press list answers for all three phases, so an object that reports it for a state must
  // report the other two as well; Refill reads through each pointer.
  const bool hasLists = lists[0] != nullptr;
  // Gives the slots something to point at when the object has no matching lists. It is declared
  // before the dialog so that it outlives the pointers kept there.
  model::KeyTaskListSet none;
  const auto slot = [&](const char* title, std::size_t phase) {
    return TaskListSlot{title,
                        hasLists ? lists[phase] : &none[phase],
                        {TaskOwner::TouchObject, static_cast<std::uint8_t>(phase)},
                        TaskListLimit::TouchObject};
  };
  TaskListDialog dialog(
      parent, app, prompts, "touchscreen", "Touch-Screen Task-lists",
      {slot("'&Press' Tasks", 0), slot("'Presse&d' Tasks", 1), slot("'&Released' Tasks", 2)}, true,
      ParameterDialogs(app, prompts, outside));
  dialog.SetHelpTopic(5021);
  // Without lists of its own the object could not keep a task: it would go into none and be lost
  // on return. Editing is therefore turned off.
  if (!hasLists) dialog.SetEditable(false);
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::tags
