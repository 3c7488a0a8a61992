// The screen session: the editor that Screens opens in the main window, and that goes and comes
// back with the window's minimising.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include "studio/editing/screen_rules.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_editor.h"
#include "studio/shell/main_window.h"

namespace orvek::studio {

void MainWindow::OpenScreens() {
  model::Application& app = *session_.App();
  if (editor_ != nullptr) return;
  if (!model::ModelHasScreens(app.productId)) return;
  // The editor opens on the first screen of the engineer's own. A project with none yet (File New
  // makes only the password and keypad screens) gets screen 1, where a new project starts.
  if (!app.screens.HasBaseScreen()) {
    // It starts as New Screen would start it: its print fields fill the display.
    app.screens.InsertScreenSorted(editing::MakeScreen(app, 1, {.number = "1", .name = "Screen1"}));
  }
  editor_ = new editor::ScreenEditor(
      app, prompts_, [this](int id) { return ActionOf(id); }, this);
  editor_->Editing().KeepHistoriesIn(session_.Histories());
  editor_->onEdited = [this] { session_.MarkChanged(); };
  editor_->taskDialogs = TaskDialogsOfOtherParts();
  editor_->fileDialogFolder = &session_.BrowseFolder();
  editor_->remembered = &remembered_;
  editor_->CheckMemoryWith({installation_, objects_, prompts_});
  editor_->UsePropertyDialogs(installation_);
  editor_->UsePanelFontsOf(installation_.WorkingFolder());
  // The touch grid's cell is the project's, kept in its file.
  editor_->Editing().State().grid.touchCellWidth = session_.Grid().width;
  editor_->Editing().State().grid.touchCellHeight = session_.Grid().height;
  editor_->onTouchGridChanged = [this](int width, int height) {
    session_.Grid() = {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height)};
  };
  editor_->onStatus = [this](const QString& text) { ShowStatus(text); };
  editor_->onCursor = [this](const QString& text) { cursor_->setText(text); };
  editor_->onControlsChanged = [this] { UpdateMenusForApplication(); };
  editor_->onCloseRequested = [this] {
    QTimer::singleShot(0, this, [this] { CloseScreenSession(); });
  };
  setCentralWidget(editor_);
  // The editor's project tools stand in for the tool station.
  if (auto* station = findChild<QToolBar*>("toolstation")) station->hide();
  ShowKeyStateIndicators(true);
  if (width() < 900 || height() < 650) resize(std::max(width(), 1000), std::max(height(), 720));
  ShowStatus("No object is selected.");
  UpdateMenusForApplication();
  editor_->Canvas().setFocus();
}

void MainWindow::CloseScreenSession() {
  if (editor_ == nullptr) return;
  editor_->Canvas().FinishTyping();
  editor::ScreenEditor* closing = editor_;
  editor_ = nullptr;
  takeCentralWidget();
  // Its project may be gone already: it is neither shown nor asked anything again.
  closing->hide();
  closing->setParent(nullptr);
  closing->deleteLater();
  if (auto* station = findChild<QToolBar*>("toolstation")) station->show();
  // The editor's items read again as the next session starts them: its windows shown, the grids
  // hidden.
  for (const Command& command : CommandTable()) {
    if (command.availability == Availability::WhileEditing)
      actions_.at(command.id)
          ->setText(
              QString::fromUtf8(command.text.data(), static_cast<qsizetype>(command.text.size())));
  }
  cursor_->clear();
  ShowKeyStateIndicators(false);
  ShowStatus("");
  UpdateMenusForApplication();
}

void MainWindow::RunEditorCommand() {
  if (editor_ != nullptr) editor_->Run(runningCommand_);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const bool wasMinimised =
      static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
  if (isMinimized() && !wasMinimised) {
    minimisedWithScreen_.reset();
    // A dialog of the editor, or a build, still works on it: the editor stays.
    if (editor_ == nullptr || QApplication::activeModalWidget() != nullptr || building_) return;
    minimisedWithScreen_ = editor_->Editing().CurrentScreen().id;
    CloseScreenSession();
    return;
  }
  if (isMinimized() || !wasMinimised || !minimisedWithScreen_) return;
  const model::ScreenId screen = *std::exchange(minimisedWithScreen_, std::nullopt);
  if (!session_.IsOpen() || editor_ != nullptr) return;
  OpenScreens();
  if (editor_ != nullptr && session_.App()->screens.Find(screen) != nullptr) {
    editor_->OpenScreen(screen);
  }
}

}  // namespace orvek::studio
