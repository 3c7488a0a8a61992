// Tuk's main window: menus, instruction bars, the ladder view and the results pane.
#pragma once

#include <memory>

#include <QMainWindow>

#include "ladder/block/editor_exchange.h"
#include "ladder/editing/ladder_editor.h"
#include "ladder/editor/block_document.h"
#include "platform/os/installation.h"
#include "platform/os/instance.h"
#include "platform/ui/message_box_prompts.h"

class QAction;
class QDockWidget;
class QLabel;
class QPrinter;
class QScrollArea;
class QTableWidget;
class QToolBar;

namespace orvek::ui {
class HelpWindow;
}

namespace orvek::ladder {

class LadderView;
class SearchInstructionDialog;
class FindDialog;

/// The rows of one printed page, in the normal and in the tag view.
inline constexpr int kRowsPerPage = 16;
inline constexpr int kTagRowsPerPage = 5;

/// The name under which the editor holds its home and hears a later start of itself.
inline constexpr std::string_view kEditorProgram = "Tuk";

/// The one editor of a home holds the returned lock while it runs. Null when another editor runs
/// there: it has been asked to come forward, and this start is to end.
std::unique_ptr<os::InstanceLock> CheckSingleInstance(const os::Installation& installation);

class TukWindow : public QMainWindow {
 public:
  TukWindow(const os::Installation& installation, os::Prompts& prompts);
  ~TukWindow() override;

  /// Starts as the launch record asks: the named library block, or a new one.
  void Launch(const EditorLaunchRecord& record);
  /// Keeps the home's editor lock until the window has closed, and comes forward whenever a later
  /// start of the editor asks.
  void HoldInstance(std::unique_ptr<os::InstanceLock> lock);
  /// Shows the window, restored, on top of the others, with the dialog that it runs on top of it.
  void BringForward();

  BlockDocument& Document() { return document_; }
  LadderEditor& Editor() { return editor_; }
  LadderView& View() { return *view_; }
  /// The help page of the instruction under the cursor.
  const std::string& CurrentHelpPage() const { return currentHelpPage_; }

  /// Prints the open block, page by page, to a printer or a PDF file.
  void PrintBlock(QPrinter& printer);

 protected:
  void closeEvent(QCloseEvent* event) override;
  /// A block file dropped on the window opens as Open File opens it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus();
  void BuildBars();
  void BuildResultsPane();
  void ShowBar(InstructionBarState bar);
  void SelectTool(const ToolboxButton& button);
  void ShowReport(const CompileReport& report, std::string_view failure);
  void OnCompileResultClicked(int row);
  void UpdateState();
  void Compile();
  void ShowHelp();
  /// Asks for a block file and opens it.
  void OpenBlockFile();
  void OpenRecentFile(const Path& file);
  void RebuildRecentFilesMenu();
  void EditRungComments();
  void EditTagComments();
  void EditRungComment();
  void Print();
  void PrintPreview();
  QAction* Add(QMenu* menu, const QString& text, const QKeySequence& keys,
               std::function<void()> run);

  const os::Installation& installation_;
  os::Prompts& prompts_;
  /// Lets Orvek32 close the editor by the title it publishes.
  std::unique_ptr<os::CloseListener> closeListener_;
  std::unique_ptr<os::InstanceLock> instanceLock_;
  std::unique_ptr<os::ActivationListener> activationListener_;
  Path rangeProfile_;
  std::string currentHelpPage_ = "index.htm";
  LadderEditor editor_;
  BlockDocument document_;
  LadderView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QToolBar* mainBar_ = nullptr;
  QToolBar* toolbox1_ = nullptr;
  QToolBar* toolbox2_ = nullptr;
  QToolBar* familyBar_ = nullptr;
  QDockWidget* compileResultsBar_ = nullptr;
  QTableWidget* compileResultsList_ = nullptr;
  QLabel* rangeText_ = nullptr;
  std::vector<ResultLine> resultLines_;
  RecentFileList recentFiles_;
  QMenu* blockMenu_ = nullptr;
  /// The separator before Exit; the recent files stand above it.
  QAction* recentEnd_ = nullptr;
  std::vector<QAction*> recentActions_;
  std::vector<QAction*> blockActions_;
  std::vector<QAction*> editingActions_;
  /// New, Open and Delete: what may change which block is open.
  std::vector<QAction*> browseActions_;
  QAction* closeAction_ = nullptr;
  QAction* rungCommentAction_ = nullptr;
  QToolBar* fileBar_ = nullptr;
  QAction* editMode_ = nullptr;
  QAction* commentViewAction_ = nullptr;
  QAction* tagViewAction_ = nullptr;
  ui::HelpWindow* help_ = nullptr;
  SearchInstructionDialog* search_ = nullptr;
  FindDialog* find_ = nullptr;
};

}  // namespace orvek::ladder
