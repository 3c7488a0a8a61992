/*
 * Runs the ladder editor's main window: it wires menus, tool bars, dropped files and requests from
 * other programs to the document, the editor and the view. A typical command changes the block
 * through document_ or editor_, has view_ redraw, and calls UpdateState, which works out the
 * actions, bars and status texts that fit the new state. CheckSingleInstance wins the lock that
 * HoldInstance then keeps until the window closes, and Launch loads the first block and sets the
 * first state. Compile messages arrive through a callback in the results pane, where a click
 * frames the cell that a message names.
 */
#include "ladder/editor/tuk_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include "ladder/editing/cursor_context.h"
#include "ladder/editor/comment_dialogs.h"
#include "ladder/editor/ladder_view.h"
#include "ladder/editor/search_instruction_dialog.h"
#include "ladder/editor/simulator_panel.h"
#include "ladder/editor/tool_pictures.h"
#include "platform/ui/command_icons.h"
#include "platform/ui/help_window.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

// A string_view need not end in a null character, so its length is passed along.
QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

/// The messages that the results pane shows when it opens.
constexpr int kResultsPaneLines = 5;

/// The longest description that a block keeps.
constexpr int kDescriptionLength = 50;

/// A small list dialog for choosing a library block, as Open, Save As and Delete need.
std::optional<BlockName> ChooseBlock(QWidget* parent, os::Prompts& prompts, const Path& library,
                                     const QString& title, const QString& ok, bool typed,
                                     BlockName proposal) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  // The object name comes from the title without its spaces: "Save Block As" gives
  // "SaveBlockAsDialog". A change of title therefore changes the name by which the dialog can be
  // found.
  dialog.setObjectName(QString(title).remove(' ') + "Dialog");
  auto* layout = new QVBoxLayout(&dialog);
  const std::vector<std::string> names = LadderBlockLibrary(library).BlockNames();
  layout->addWidget(new QLabel("Block List"));
  auto* list = new QListWidget;
  list->setObjectName("blockList");
  for (const std::string& name : names) list->addItem(Qs(name));
  layout->addWidget(list);
  // The count belongs to the list above it; the name and its description come below.
  layout->addWidget(new QLabel(QString("Total Blocks : %1").arg(names.size())));
  // Stays null when the block may only be picked from the list; the handlers below use it as the
  // sign of which kind of dialog this is.
  QLineEdit* name = nullptr;
  auto* nameRow = new QHBoxLayout;
  if (typed) {
    layout->addSpacing(6);
    layout->addWidget(new QLabel("Block Name"));
    name = new QLineEdit(Qs(proposal.name));
    name->setObjectName("blockName");
    name->setMaxLength(20);
    nameRow->addWidget(name, 1);
    layout->addLayout(nameRow);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(ok);
  // The text of the OK button also selects the behaviour: only "Save" gets the description button
  // and the early focus on the name. A caller that words it otherwise loses both.
  if (typed && ok == "Save") {
    auto* description = new QPushButton("Block Description");
    nameRow->addWidget(description);
    // The handlers capture locals by reference. They run only while RunModalDialog below has not
    // returned, so those locals are still alive.
    QObject::connect(description, &QPushButton::clicked, &dialog, [&] {
      QDialog edit(&dialog);
      edit.setWindowTitle("Block Description");
      edit.setObjectName("BlockDescriptionDialog");
      auto* editLayout = new QVBoxLayout(&edit);
      auto* text = new QLineEdit(Qs(proposal.description));
      text->setObjectName("blockDescription");
      text->setMaxLength(kDescriptionLength);
      // A description of the longest length stays in sight.
      text->setMinimumWidth(text->fontMetrics().averageCharWidth() * (kDescriptionLength + 2) + 12);
      editLayout->addWidget(text);
      auto* close = new QDialogButtonBox(QDialogButtonBox::Ok);
      QObject::connect(close, &QDialogButtonBox::accepted, &edit, &QDialog::accept);
      editLayout->addWidget(close);
      // The new description goes into the proposal only when this inner dialog is accepted, and
      // reaches the caller only if the outer one is accepted as well.
      if (ui::RunModalDialog(edit) == QDialog::Accepted) {
        proposal.description = text->text().toStdString();
      }
    });
  }
  layout->addWidget(buttons);
  // Choosing a listed block takes its description too, so that storing over it keeps that.
  const auto blocks = LadderBlockLibrary(library).Read();
  // Runs when the current entry changes, not when a name is typed, so a typed name keeps the
  // description that was there before. If the library could not be read or has no such entry, the
  // description becomes "BlockComment".
  QObject::connect(list, &QListWidget::currentTextChanged, &dialog, [&](const QString& text) {
    if (!name) return;
    name->setText(text);
    const LadderLibraryEntry* entry = blocks ? blocks->Find(text.toStdString()) : nullptr;
    proposal.description = entry ? entry->description : "BlockComment";
  });
  // The list would otherwise come first in the focus order, and an item view that gains the focus
  // can make its first entry current, which would overwrite the proposed name.
  if (name && ok == "Save") name->setFocus();
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, [&] { dialog.accept(); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // With no name the dialog stays open. Where a name can be typed the user is told so; where one
  // can only be picked, OK simply does nothing until an entry is current.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    const QString chosen =
        name ? name->text() : (list->currentItem() ? list->currentItem()->text() : "");
    if (chosen.isEmpty()) {
      if (name) prompts.Notify({"Please enter name for block", "Tuk"});
      return;
    }
    dialog.accept();
  });
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  // Without a name field, both ways of accepting need a list entry, the OK handler by its test and
  // the double click by its item, so currentItem() is not null here.
  proposal.name = name ? name->text().toStdString() : list->currentItem()->text().toStdString();
  return proposal;
}

}  // namespace

// Returns the held lock, or null when this program should not go on. Each round tries the lock,
// then asks the holder to come forward, then waits; 30 rounds of 100 ms give a closing editor
// about three seconds. Null covers both a running editor that answered and one that neither
// answered nor let go in time.
std::unique_ptr<os::InstanceLock> CheckSingleInstance(const os::Installation& installation) {
  // An editor that is just closing, as the configuration program closes it before it starts the
  // next, lets go of the home within moments; a running one answers at once.
  for (int attempt = 0; attempt < 30; ++attempt) {
    // A new lock object is made in each round, so every round is a fresh attempt; one that was not
    // won is destroyed before the next.
    auto lock = std::make_unique<os::InstanceLock>(installation, kEditorProgram);
    if (lock->IsHeld()) return lock;
    // An answer means that a running editor has taken over the request, so there is nothing left
    // to wait for.
    if (os::RequestActivation(installation, kEditorProgram)) return nullptr;
    QThread::msleep(100);
  }
  return nullptr;
}

// Builds every widget but loads no block and does not call UpdateState; Launch does both. The
// document works on the same editor_ as the view, which is how a change made through one is seen
// by the other.
TukWindow::TukWindow(const os::Installation& installation, os::Prompts& prompts)
    : installation_(installation),
      prompts_(prompts),
      rangeProfile_(installation.Resolve(kRangeProfileName)),
      editor_(ReadLadderRangeProfile(installation.Resolve(kRangeProfileName))),
      document_(editor_,
                {installation.Resolve(kLibraryFileName), installation.Resolve(kTitleRecordName),
                 installation.Resolve("Ladder.c")},
                prompts, {}),
      recentFiles_(installation.Resolve(kEditorSettingsName)) {
  // The callbacks below capture this path by value, because they run long after the constructor
  // has returned.
  const Path library = installation.Resolve(kLibraryFileName);
  document_.SetDialogs(
      {.saveAs =
           [this, library](const BlockName& proposal) {
             return ChooseBlock(this, prompts_, library, "Save Block As", "Save", true, proposal);
           },
       .open = [this, library]() -> std::optional<std::string> {
         // Open lets a name be typed as well as picked, and uses only the name from the result;
         // the description is dropped.
         auto chosen = ChooseBlock(this, prompts_, library, "Open Block", "Open", true, {});
         return chosen ? std::optional(chosen->name) : std::nullopt;
       },
       .remove = [this, library]() -> std::optional<std::string> {
         // Delete offers no name field, so only a block that the list shows can be chosen.
         auto chosen = ChooseBlock(this, prompts_, library, "Delete Block", "Delete", false, {});
         return chosen ? std::optional(chosen->name) : std::nullopt;
       }});
  // The close listener is bound to the title, so a new title needs a new listener; one left under
  // the old title would miss requests made under the new.
  document_.titleChanged = [this] {
    setWindowTitle(Qs(document_.Title()));
    // A close request is taken as the close box is: a changed block is asked about first.
    closeListener_ =
        std::make_unique<os::CloseListener>(installation_, document_.Title(), [this] { close(); });
  };
  document_.reported = [this](const CompileReport& report, std::string_view failure) {
    ShowReport(report, failure);
  };

  // The view must exist before BuildMenus, which sets its menuRequested callback. The scroll area
  // takes ownership of it, and the window takes ownership of the scroll area.
  view_ = new LadderView(editor_, prompts_);
  view_->toolCursor = ToolCursor;
  view_->compileRequested = [this] { Compile(); };
  view_->edited = [this] { UpdateState(); };
  scroll_ = new QScrollArea;
  scroll_->setWidget(view_);
  // The rungs are a white sheet in the middle of the window's dark background, which is all
  // that shows while no block is open.
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setCentralWidget(scroll_);

  BuildMenus();
  BuildBars();
  BuildResultsPane();
  rangeText_ = new QLabel;
  rangeText_->setMinimumWidth(280);
  statusBar()->addPermanentWidget(rangeText_);
  statusBar()->showMessage("EDIT LOGIC BLOCK");
  // The parent makes the window destroy the help with itself; the Window flag still gives the help
  // a frame of its own, since a child widget would be drawn inside this one.
  help_ = new ui::HelpWindow(os::HelpFolder() / "tuk", this);
  help_->setWindowFlag(Qt::Window);
  resize(1000, 760);
  setAcceptDrops(true);
}

TukWindow::~TukWindow() = default;

// Makes a menu action whose shortcut works anywhere in this window. The action is returned so that
// the caller can put it in one of the groups that UpdateState enables and disables.
QAction* TukWindow::Add(QMenu* menu, const QString& text, const QKeySequence& keys,
                        std::function<void()> run) {
  QAction* action = menu->addAction(text);
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  return action;
}

// Sorts the actions into groups by what they need: blockActions_ an open block, editingActions_ an
// open block in edit mode, browseActions_ a view without comment rows. An action left out of all
// groups, such as Exit or Edit mode, stays enabled unless it is handled by itself.
void TukWindow::BuildMenus() {
  QMenu* block = menuBar()->addMenu("&Block");
  blockMenu_ = block;
  browseActions_.push_back(Add(block, "&New", QKeySequence::New, [this] {
    if (document_.New()) view_->Refresh();
    UpdateState();
  }));
  browseActions_.push_back(Add(block, "&Open", {}, [this] {
    if (document_.Open()) view_->Refresh();
    UpdateState();
  }));
  browseActions_.push_back(
      Add(block, "Open &File...", QKeySequence::Open, [this] { OpenBlockFile(); }));
  blockActions_.push_back(Add(block, "&Save", QKeySequence::Save, [this] {
    document_.Save();
    UpdateState();
  }));
  blockActions_.push_back(Add(block, "Save &As", {}, [this] {
    document_.SaveAs();
    UpdateState();
  }));
  // Kept outside the groups because it needs two conditions at once: an open block and no comment
  // view.
  closeAction_ = Add(block, "&Close", {}, [this] {
    document_.Close();
    view_->Refresh();
    UpdateState();
  });
  block->addSeparator();
  browseActions_.push_back(Add(block, "&Delete", {}, [this] { document_.Delete(); }));
  block->addSeparator();
  blockActions_.push_back(Add(block, "&Print Block", QKeySequence::Print, [this] { Print(); }));
  blockActions_.push_back(Add(block, "Print Pre&view", {}, [this] { PrintPreview(); }));
  // The recent files are inserted before this separator, so it and blockMenu_ must be set before
  // RebuildRecentFilesMenu runs.
  recentEnd_ = block->addSeparator();
  Add(block, "E&xit", {}, [this] { close(); });
  RebuildRecentFilesMenu();

  QMenu* edit = menuBar()->addMenu("&Edit");
  // The new mode is worked out from the editor and not from the tick; UpdateState then sets the
  // tick to match the editor.
  editMode_ = Add(edit, "Edit &mode", {}, [this] {
    editor_.SetEditMode(!editor_.EditMode());
    UpdateState();
    view_->Refresh();
  });
  editMode_->setCheckable(true);
  edit->addSeparator();
  // The actions below capture this helper by copy, since it is a local that ends with BuildMenus.
  const auto reportAndRefresh = [this](Status status) {
    prompts_.Report(status);
    view_->Refresh();
    UpdateState();
  };
  editingActions_.push_back(
      Add(edit, "Cu&t", QKeySequence::Cut, [=, this] { reportAndRefresh(editor_.EditCut()); }));
  editingActions_.push_back(
      Add(edit, "&Copy", QKeySequence::Copy, [=, this] { editor_.EditCopy(); }));
  editingActions_.push_back(Add(edit, "&Paste", QKeySequence::Paste, [=, this] {
    const Status pasted = editor_.EditPaste();
    // After a refused paste the code remembered in the buffer becomes the armed tool, so the user
    // can still put the element down with a click.
    if (!pasted) view_->ArmTool(editor_.Buffer().remembered);
    reportAndRefresh(pasted);
  }));
  edit->addSeparator();
  editingActions_.push_back(Add(edit, "&Insert Rung", QKeySequence("Ctrl+I"), [=, this] {
    reportAndRefresh(editor_.InsertRungAtCursor(view_->CommentViewFlag()));
  }));
  editingActions_.push_back(Add(edit, "&Delete Rung", QKeySequence("Ctrl+D"), [=, this] {
    reportAndRefresh(editor_.DeleteRungAtCursor(view_->CommentViewFlag()));
  }));
  edit->addSeparator();
  editingActions_.push_back(Add(edit, "Compi&le", QKeySequence("Ctrl+F5"), [this] { Compile(); }));
  // back() is the Compile action only because it was added just above; an action added in between
  // would get the tip instead.
  editingActions_.back()->setStatusTip("Compile ladder Program");
  rungCommentAction_ =
      Add(edit, "Rung Comment", QKeySequence("Ctrl+R"), [this] { EditRungComment(); });
  editingActions_.push_back(rungCommentAction_);
  // The Edit menu doubles as the view's context menu, so its entries follow the same enabling
  // there.
  view_->menuRequested = [edit](QPoint at) { edit->exec(at); };

  QMenu* comments = menuBar()->addMenu("&Comments");
  QMenu* viewMenu = comments->addMenu("&View");
  // Qt flips the tick before it emits triggered, so isChecked() is already the new state.
  // UpdateState follows because the comment view disables the browse actions; the tag view affects
  // no action and does without it.
  commentViewAction_ = Add(viewMenu, "&Rung", {}, [this] {
    view_->SetCommentView(commentViewAction_->isChecked());
    UpdateState();
  });
  tagViewAction_ =
      Add(viewMenu, "&Tag", {}, [this] { view_->SetTagView(tagViewAction_->isChecked()); });
  commentViewAction_->setCheckable(true);
  tagViewAction_->setCheckable(true);
  QMenu* editComments = comments->addMenu("&Edit");
  editingActions_.push_back(Add(editComments, "&Rung", {}, [this] { EditRungComments(); }));
  editingActions_.push_back(Add(editComments, "&Tag", {}, [this] { EditTagComments(); }));
  editingActions_.push_back(Add(editComments, "Tag &Synonym / Comments", {}, [this] {
    // The dialog works on the block itself, behind the editor's back, so the editor has to be told
    // of a change. The other comment dialogs follow the same pattern.
    if (TagSynonymDialog(this, editor_.Block())) {
      editor_.MarkChanged();
      view_->Refresh();
    }
  }));

  QMenu* search = menuBar()->addMenu("&Search");
  editingActions_.push_back(Add(search, "&Find...", {}, [this] {
    // The window is made at first use and then kept, with its text and its place in the search. It
    // holds a reference to the editor's block store, so that store must remain the same object for
    // as long as the window lives.
    if (!find_) {
      find_ = new FindDialog(editor_.Block(), prompts_, this);
      find_->found = [this](CellPosition at) { view_->FrameCell(at); };
    }
    find_->show();
    // The window may already be open behind others, where show() alone would change nothing.
    find_->raise();
    find_->activateWindow();
  }));
  editingActions_.push_back(Add(search, "Search &Instruction...", QKeySequence::Find, [this] {
    if (!search_) {
      search_ = new SearchInstructionDialog(editor_.Block(), this);
      search_->positionChosen = [this](CellPosition at) { view_->FrameCell(at); };
    }
    search_->show();
    search_->raise();
  }));

  QMenu* tools = menuBar()->addMenu("&Tools");
  Add(tools, "&Simulator Panel...", {}, [this] {
    SimulatorPanelDialog panel(prompts_, this);
    ui::RunModalDialog(panel);
  });
  blockActions_.push_back(Add(tools, "&Hardware Unit...", {}, [this] {
    // The dialog writes through this reference, so the document has the new unit as soon as a
    // radio button is clicked.
    HardwareUnitDialog unit(document_.ChosenHardwareUnit(), prompts_, this);
    ui::RunModalDialog(unit);
  }));

  QMenu* help = menuBar()->addMenu("&Help");
  Add(help, "&Contents", {}, [this] { help_->ShowPage(kIndexHelpPage); });
  Add(help, "&Index", {}, [this] { help_->ShowPage(kIndexHelpPage); });
}

// Creates the bars in their order on screen: File and Main, then a row for the first TOOLBOX, then
// a row for the second with the hidden family bar. UpdateState and ShowBar decide later which of
// them are visible.
void TukWindow::BuildBars() {
  fileBar_ = addToolBar("File");
  fileBar_->setObjectName("FileBar");
  mainBar_ = addToolBar("Main");
  mainBar_->setObjectName("mainBar");
  for (QToolBar* bar : {fileBar_, mainBar_}) bar->setIconSize({24, 24});
  // Both bars show the package's own pictures, the name beside none and the tip on each.
  const auto add = [this](QToolBar* bar, const QString& text, const char* icon, const QString& tip,
                          auto run) {
    QAction* action = bar->addAction(ui::CommandIcon(icon), text, this, run);
    action->setToolTip(tip);
  };
  const auto newBlock = [this] {
    if (document_.New()) view_->Refresh();
    UpdateState();
  };
  const auto openBlock = [this] {
    if (document_.Open()) view_->Refresh();
    UpdateState();
  };
  add(fileBar_, "New", "new", "New block", newBlock);
  add(fileBar_, "Open", "open", "Open block", openBlock);
  const auto command = [this, add](const QString& text, const char* icon, const QString& tip,
                                   auto run) { add(mainBar_, text, icon, tip, run); };
  command("New", "new", "New block", newBlock);
  command("Open", "open", "Open block", openBlock);
  command("Save", "save", "Save block", [this] { document_.Save(); });
  command("Cut", "cut", "Cut the selection and put it on the Clipboard", [this] {
    if (editor_.OnToolbarCut()) view_->Refresh();
  });
  command("Copy", "copy", "Copy the selection and put it on the Clipboard",
          [this] { editor_.OnToolbarCopy(); });
  command("Paste", "paste", "Insert Clipboard contents", [this] {
    if (editor_.OnToolbarPaste()) view_->Refresh();
  });
  command("Compile", "compile", "Compile", [this] {
    // A refused operand has been shown; the compile reports it again in its place.
    prompts_.Report(editor_.ValidateCursorOperand());
    Compile();
  });
  mainBar_->actions().back()->setStatusTip("Compile program");
  command("Comments", "comments", "Show/Hide comments", [this] {
    if (CommentWindowDialog(this, editor_.Block())) {
      editor_.MarkChanged();
      view_->Refresh();
    }
  });
  command("Help", "help", "Help", [this] { ShowHelp(); });

  addToolBarBreak();
  const auto toolbox = [this](int number) {
    QToolBar* bar = addToolBar("TOOLBOX");
    bar->setObjectName(QString("toolbox%1").arg(number));
    bar->setIconSize({48, 32});
    for (const ToolboxButton& button : ToolboxButtons(number)) {
      // The action keeps a reference to the button record, so ToolboxButtons has to return a table
      // that lives as long as the window.
      QAction* action =
          bar->addAction(Qs(button.tip), this, [this, &button] { SelectTool(button); });
      action->setToolTip(Qs(button.tip));
      // The family is tested first, since a family button opens a bar and its code is not used. Of
      // the others, the code Empty marks the selection tool, which places nothing and so has an
      // arrow as its picture.
      if (button.family != InstructionBarState::Main) {
        action->setIcon(BoxIcon(FamilyLabel(button.family), bar->iconSize(), true));
      } else if (button.code == Empty) {
        action->setIcon(SelectIcon(bar->iconSize()));
      } else {
        action->setIcon(InstructionIcon(button.code));
      }
    }
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
  };
  toolbox1_ = toolbox(1);
  addToolBarBreak();
  toolbox2_ = toolbox(2);
  familyBar_ = addToolBar("FUNCTION BOX");
  familyBar_->setObjectName("familyBar");
  familyBar_->setIconSize({64, 32});
  familyBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  familyBar_->hide();
}

// A family button only opens its bar and disarms the current tool, so a click on the rungs cannot
// place an element chosen earlier. An instruction button arms its code and gives the view the
// focus, so that keys go to the rungs.
void TukWindow::SelectTool(const ToolboxButton& button) {
  if (button.family != InstructionBarState::Main) {
    // The editor records the open family, because UpdateState compares editor_.Bar() with the bar
    // on screen and would otherwise switch back to the main bars.
    editor_.ShowFamilyBar(button.family);
    view_->ArmTool(Empty);
    ShowBar(button.family);
    return;
  }
  view_->ArmTool(button.code);
  view_->setFocus();
}

// Swaps between the two toolboxes and one family bar. The family bar is emptied and filled anew
// each time, so no button of the family shown before remains.
void TukWindow::ShowBar(InstructionBarState bar) {
  familyBar_->clear();
  if (bar == InstructionBarState::Main) {
    familyBar_->hide();
    toolbox1_->show();
    toolbox2_->show();
    return;
  }
  const FamilyBar& family = FamilyBarOf(bar);
  // Only the first buttonCount entries of codes belong to the bar.
  for (int index = 0; index < family.buttonCount; ++index) {
    const Code code = family.codes[index];
    const Instruction& info = InstructionOf(code);
    // The lambda copies the code, as the reference to the instruction and the loop's variables end
    // with this call.
    QAction* action =
        familyBar_->addAction(BoxIcon(Qs(info.mnemonic), familyBar_->iconSize(), false),
                              Qs(info.mnemonic), this, [this, code] {
                                view_->ArmTool(code);
                                view_->setFocus();
                              });
    action->setToolTip(Qs(info.name));
  }
  familyBar_
      ->addAction(ui::CommandIcon("back"), "Previous Instructions", this,
                  [this] {
                    editor_.ShowMainBars();
                    view_->ArmTool(Empty);
                    ShowBar(InstructionBarState::Main);
                  })
      ->setToolTip("Previous Instructions");
  // The family bar takes the room of the two bars it stands for, so the rungs stay where they are.
  familyBar_->setFixedHeight(toolbox1_->height() + toolbox2_->height());
  toolbox1_->hide();
  toolbox2_->hide();
  familyBar_->show();
}

// Builds the pane hidden; the first report opens it. Its table has one column, and the row number
// is the link back to the message in resultLines_.
void TukWindow::BuildResultsPane() {
  compileResultsBar_ = new QDockWidget(Qs(kResultsPaneTitle), this);
  compileResultsBar_->setObjectName("results");
  compileResultsBar_->setAllowedAreas(Qt::BottomDockWidgetArea);
  compileResultsList_ = new QTableWidget(0, 1);
  compileResultsList_->setObjectName("resultsList");
  compileResultsList_->setHorizontalHeaderLabels({Qs(kResultsHeader)});
  compileResultsList_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
  compileResultsList_->horizontalHeader()->setStretchLastSection(true);
  compileResultsList_->verticalHeader()->hide();
  // One message a line, as in a list.
  compileResultsList_->verticalHeader()->setDefaultSectionSize(
      compileResultsList_->fontMetrics().height() + 6);
  compileResultsList_->setShowGrid(false);
  compileResultsList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  compileResultsList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(compileResultsList_, &QTableWidget::cellClicked, this,
          [this](int row, int) { OnCompileResultClicked(row); });
  compileResultsBar_->setWidget(compileResultsList_);
  addDockWidget(Qt::BottomDockWidgetArea, compileResultsBar_);
  compileResultsBar_->hide();
}

void TukWindow::ShowReport(const CompileReport& report, std::string_view failure) {
  // The rows are filled from this vector in the same order, and OnCompileResultClicked uses a row
  // number as an index into it, so the two must change together.
  resultLines_ = report.Lines();
  if (!failure.empty()) resultLines_.push_back({std::string(failure)});
  compileResultsList_->setRowCount(static_cast<int>(resultLines_.size()));
  // All rows share one colour: green needs both a successful outcome and no failure text, so a
  // compile that succeeded but was followed by a failure shows in red.
  const bool succeeded = report.Outcome() == CompileOutcome::Succeeded && failure.empty();
  const QColor colour = succeeded ? QColor(0, 128, 0) : Qt::red;
  for (int row = 0; row < compileResultsList_->rowCount(); ++row) {
    auto* item = new QTableWidgetItem(Qs(resultLines_[row].text));
    item->setForeground(colour);
    // The table takes ownership of the item and deletes the one that stood in the cell before.
    compileResultsList_->setItem(row, 0, item);
  }
  // The height is set only when the pane opens, so one that is already open keeps the height the
  // user gave it.
  if (compileResultsBar_->isHidden()) {
    compileResultsBar_->show();
    // The pane opens low, as a few lines of messages, and leaves the rungs most of the window.
    const int rows =
        compileResultsList_->horizontalHeader()->sizeHint().height() +
        kResultsPaneLines * compileResultsList_->verticalHeader()->defaultSectionSize();
    // The height is the header, five lines and the frame at top and bottom. With lines of 21
    // pixels, a header of 25 and a frame of 1 that makes 25 + 105 + 2 = 132.
    resizeDocks({compileResultsBar_}, {rows + 2 * compileResultsList_->frameWidth()}, Qt::Vertical);
  }
}

void TukWindow::OnCompileResultClicked(int row) {
  if (row < 0 || row >= static_cast<int>(resultLines_.size())) return;
  const ResultLine& line = resultLines_[row];
  // Column 0 marks a message that belongs to no cell, so a click on it does nothing.
  if (line.column == 0) return;
  view_->FrameCell({line.column, line.line});
}

// Compiles in this thread, so the window does not respond until it is done. The messages do not
// come back here: the document's reported callback passes them to ShowReport.
void TukWindow::Compile() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The bar stands in the status bar while the block compiles, with its message on the left.
  auto* label = new QLabel("LADDER COMPILATION");
  auto* progress = new QProgressBar;
  // A full green bar on black across half the status bar, shown for as long as the compile runs.
  progress->setRange(0, 5000);
  // The value equals the top of the range, so the bar is full from the start; it shows that work
  // goes on, not how far it has got.
  progress->setValue(5000);
  progress->setTextVisible(false);
  progress->setMaximumWidth(statusBar()->width() / 2);
  progress->setStyleSheet(
      "QProgressBar { background: rgb(0, 0, 0); }"
      " QProgressBar::chunk { background: rgb(0, 255, 0); }");
  statusBar()->addWidget(label);
  statusBar()->addWidget(progress, 1);
  // Lets the label and bar appear before the thread is busy. User input is held back, so that no
  // click or key can change the block between here and the compile.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  document_.Compile();
  // Deleting the two widgets also takes them out of the status bar, so the next compile starts
  // without leftovers.
  delete progress;
  delete label;
  // Override cursors are a stack, so each one set needs exactly one restore.
  QApplication::restoreOverrideCursor();
  view_->Refresh();
  UpdateState();
}

// Brings actions, bars and status texts into line with the document, the editor and the view. It
// reads their state afresh and keeps none of its own, so calling it once too often does no harm,
// while a command that changes the state and skips it leaves stale buttons.
void TukWindow::UpdateState() {
  const bool open = document_.IsOpen();
  view_->setEnabled(open);
  // Without a block there are no rungs to show, only the commands that open one.
  scroll_->setVisible(open);
  const bool editing = open && editor_.EditMode();
  const bool commentView = view_->CommentViewFlag();
  for (QAction* action : blockActions_) action->setEnabled(open);
  for (QAction* action : editingActions_) action->setEnabled(editing);
  // While comments are shown in rows of their own, the block stays as it is.
  for (QAction* action : browseActions_) action->setEnabled(!commentView);
  closeAction_->setEnabled(open && !commentView);
  // Must come after the loop over editingActions_, which also holds this action and would enable
  // it on every line; here it is narrowed to lines with an output instruction.
  rungCommentAction_->setEnabled(editing &&
                                 IsOutputInstructionLine(editor_.Block(), editor_.Cursor().line));
  // Exactly one of the two bars shows: the full one while editing, otherwise the short one with
  // New and Open.
  mainBar_->setVisible(editing);
  fileBar_->setVisible(!editing);
  if (!editing) {
    toolbox1_->hide();
    toolbox2_->hide();
    familyBar_->hide();
  } else if (editor_.Bar() == InstructionBarState::Main) {
    toolbox1_->show();
    toolbox2_->show();
  }
  editMode_->setChecked(editor_.EditMode());
  if (editor_.Bar() != InstructionBarState::Main && familyBar_->isHidden()) ShowBar(editor_.Bar());
  if (editor_.Bar() == InstructionBarState::Main && !familyBar_->isHidden())
    ShowBar(InstructionBarState::Main);
  // Outside edit mode the status message, the help page and the element's name keep their last
  // values.
  if (!editor_.EditMode()) return;
  // The profile is read afresh, so that a change by the configuration program shows at once.
  editor_.SetRangeProfile(ReadLadderRangeProfile(rangeProfile_));
  const CellPosition at = editor_.Cursor();
  const CursorContext context = CursorContextOf(editor_.Block().Cell(at.column, at.line));
  // Remembered for ShowHelp, which thus opens the page for the place the cursor was at on the last
  // update.
  currentHelpPage_ = std::string(context.helpPage);
  // A cell without a range key gets the general text; otherwise the message is the range that the
  // profile gives for that key.
  statusBar()->showMessage(context.rangeKey.empty()
                               ? QString("EDIT LOGIC BLOCK")
                               : Qs(editor_.RangeProfile().ReadLadderRange(context.rangeKey)));
  const LadderCell& cell = editor_.Block().Cell(at.column, at.line);
  rangeText_->setText(cell.code == Empty ? QString() : Qs(cell.Info().name));
}

// Passes the chosen file through OpenRecentFile, so it joins the recent list; a cancelled dialog
// changes nothing.
void TukWindow::OpenBlockFile() {
  const std::optional<Path> file = prompts_.ChooseFile({.purpose = os::FileRequest::Purpose::Open,
                                                        .caption = "Open",
                                                        .filter = std::string(kBlockFileFilter),
                                                        .start = installation_.Resolve("..\\Tuk")});
  if (file) OpenRecentFile(*file);
}

// Common path for the file dialog, the recent entries and dropped files. A file that opens is
// added to the list, one that fails and no longer exists is removed, and one that fails but still
// exists keeps its entry.
void TukWindow::OpenRecentFile(const Path& file) {
  if (document_.OpenFile(file)) {
    prompts_.Report(recentFiles_.Add(file));
    view_->Refresh();
  } else if (!std::filesystem::exists(file)) {
    // A file that is gone is no longer offered.
    prompts_.Report(recentFiles_.Remove(file));
  }
  RebuildRecentFilesMenu();
  UpdateState();
}

// Throws away the old entries and builds new ones from the stored list. The new actions start
// enabled, so UpdateState has to run afterwards, as it does in OpenRecentFile and Launch.
void TukWindow::RebuildRecentFilesMenu() {
  for (QAction* action : recentActions_) {
    // The action is about to be deleted; a pointer left in browseActions_ would be used by the
    // next UpdateState.
    std::erase(browseActions_, action);
    blockMenu_->removeAction(action);
    // Later, since the action may be the one that runs this; meanwhile it is no longer the menu's.
    action->setParent(nullptr);
    action->deleteLater();
  }
  recentActions_.clear();
  const std::vector<Path> files = recentFiles_.Files();
  for (std::size_t entry = 0; entry < files.size(); ++entry) {
    // Entries are numbered from 1 and the number is the access key: the first file reads "&1" and
    // its path.
    auto* action = new QAction(
        QString("&%1 %2").arg(entry + 1).arg(QString::fromStdString(files[entry].string())),
        blockMenu_);
    action->setObjectName(QString("recentFile%1").arg(entry + 1));
    // The path is copied into the handler, because files is a local and running the handler
    // rebuilds this very list.
    connect(action, &QAction::triggered, this,
            [this, file = files[entry]] { OpenRecentFile(file); });
    // Each entry goes directly before the end separator and so after the ones already placed,
    // which keeps the order of the list.
    blockMenu_->insertAction(recentEnd_, action);
    recentActions_.push_back(action);
    browseActions_.push_back(action);
  }
  // The recent files stand between two separators, the second being the one before Exit.
  if (!recentActions_.empty()) {
    auto* separator = new QAction(blockMenu_);
    separator->setSeparator(true);
    blockMenu_->insertAction(recentActions_.front(), separator);
    // The separator joins recentActions_ so that the next rebuild removes it too, but not
    // browseActions_. With an empty list there is none, which avoids two separators in a row
    // before Exit.
    recentActions_.push_back(separator);
  }
}

// When the page for the cursor's place cannot be shown, the index page takes its stead.
void TukWindow::ShowHelp() {
  if (!help_->ShowPage(currentHelpPage_)) help_->ShowPage(kIndexHelpPage);
}

void TukWindow::EditRungComments() {
  if (RungCommentsGridDialog(this, editor_.Block())) {
    editor_.MarkChanged();
    view_->Refresh();
  }
}

void TukWindow::EditTagComments() {
  if (TagCommentsGridDialog(this, editor_.Block())) {
    editor_.MarkChanged();
    view_->Refresh();
  }
}

void TukWindow::EditRungComment() {
  const int line = editor_.Cursor().line;
  // The menu action is disabled for such lines, but only as of the last UpdateState, so the line
  // is tested again at the moment of use.
  if (!IsOutputInstructionLine(editor_.Block(), line)) return;
  if (RungCommentDialog(this, editor_.Block(), line)) {
    editor_.MarkChanged();
    view_->Refresh();
  }
}

// Paints the block on any printer, for both Print and the preview. It first divides the rows into
// pages, then draws each page with one common scale. The layout uses the view's comment and tag
// settings, so the paper shows the same rows as the screen.
void TukWindow::PrintBlock(QPrinter& printer) {
  QPainter painter(&printer);
  const LadderLayout layout(editor_.Block(), view_->CommentViewFlag(), view_->TagViewFlag());
  const auto end = editor_.Block().EndLine();
  // Rows after the End line are not printed; without an End line, printing goes on to the last row
  // of the layout.
  const int last = end ? layout.RowOfLine(*end) : layout.RowCount() - 1;
  // A page holds a fixed number of rows; a comment never takes the last row, so that it stays
  // with its line.
  const int rowsPerPage = view_->TagViewFlag() ? kTagRowsPerPage : kRowsPerPage;
  std::vector<std::pair<int, int>> pages;
  // Say a page holds 10 rows and rows 0 to 23 are to be printed, row 9 being a comment: the first
  // page gets rows 0 to 8, the second 9 to 18 and the third 19 to 23. The rows per page must be
  // above 1, or a comment would leave a page of no rows and the loop would not advance.
  for (int first = 0; first <= last;) {
    int rows = std::min(rowsPerPage, last - first + 1);
    if (rows == rowsPerPage && layout.IsCommentRow(first + rows - 1)) --rows;
    pages.emplace_back(first, first + rows - 1);
    first += rows;
  }
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const int header = 60;
  // The smaller ratio wins, so the picture fits both ways: 2.0 by width and 1.5 by height give
  // 1.5. The height is that of a full page, so a short last page is not enlarged. The 20 is a
  // margin of 10 on each side.
  const double scale = std::min(page.width() / double(kPictureWidth + 20),
                                page.height() / double(header + rowsPerPage * layout.LineHeight()));
  for (std::size_t number = 0; number < pages.size(); ++number) {
    if (number > 0) printer.newPage();
    // Drops the scale and shift of the page before, which would otherwise add up from page to
    // page.
    painter.resetTransform();
    painter.scale(scale, scale);
    // Sized in the scaled picture's units: a point size would grow with the printer's resolution.
    QFont heading("Liberation Serif");
    heading.setPixelSize(14);
    painter.setFont(heading);
    painter.drawText(10, 20, Qs(document_.Title()));
    painter.drawText(10, 40, QString("Page %1 of %2").arg(number + 1).arg(pages.size()));
    painter.translate(10, header);
    DrawLadder(painter, editor_.Block(), layout, pages[number].first, pages[number].second, false);
  }
}

void TukWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (ui::RunModalDialog(dialog) == QDialog::Accepted) PrintBlock(printer);
}

void TukWindow::PrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName("printPreview");
  // The pages stand at most of the editor's own size, not in the dialog's few default lines.
  if (auto* pages = preview.findChild<QPrintPreviewWidget*>())
    pages->setMinimumSize(size() * 3 / 4);
  // The preview asks for the pages whenever it needs them again, for instance after a change of
  // paper, so PrintBlock may run several times and must not change the block.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { PrintBlock(*p); });
  // The pages are put away from their own tool bar, as the block's close asks.
  if (auto* bar = preview.findChild<QToolBar*>()) {
    bar->addSeparator();
    QAction* close = bar->addAction("Close", &preview, &QDialog::reject);
    close->setObjectName("closePreview");
    close->setToolTip("Close print preview");
  }
  // The mark covers just the time that the modal preview runs; without the reset below, the
  // document would go on taking the preview as open.
  document_.SetPrintPreviewActive(true);
  ui::RunModalDialog(preview);
  document_.SetPrintPreviewActive(false);
}

// Completes what the constructor leaves undone: a record with a block name loads that block, one
// without starts a new block, and then the state of the actions and bars is set for the first
// time.
void TukWindow::Launch(const EditorLaunchRecord& record) {
  if (record.blockName) {
    document_.Load(*record.blockName);
  } else {
    document_.New();
  }
  view_->Refresh();
  UpdateState();
  view_->setFocus();
}

// Takes over the lock from CheckSingleInstance and begins to answer under the same program name
// that it asks for, so a second start brings this window forward instead of opening another.
void TukWindow::HoldInstance(std::unique_ptr<os::InstanceLock> lock) {
  instanceLock_ = std::move(lock);
  activationListener_ = std::make_unique<os::ActivationListener>(installation_, kEditorProgram,
                                                                 [this] { BringForward(); });
}

// A minimised window must be restored first, as raise() alone does not bring it back.
void TukWindow::BringForward() {
  if (isMinimized()) showNormal();
  if (isHidden()) show();
  raise();
  activateWindow();
  // The question or dialog that waits for the engineer stays on top of its window.
  QWidget* dialog = QApplication::activeModalWidget();
  // Without a modal dialog, the active window may still be a modeless one such as Find, which is
  // then kept in front as well.
  if (!dialog) dialog = QApplication::activeWindow();
  if (dialog && dialog != this) {
    dialog->raise();
    dialog->activateWindow();
  }
}

namespace {

/// The local file that a drag carries, when it carries exactly one.
std::optional<Path> DroppedFile(const QMimeData* data) {
  // Several files give nothing at all, not the first of them, so it is never unclear which one
  // would open.
  if (!data || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
  const QUrl url = data->urls().front();
  if (!url.isLocalFile()) return std::nullopt;
  return ui::ToPath(url.toLocalFile());
}

}  // namespace

void TukWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A drag that is not accepted here shows as refused, and Qt sends no drop for it.
  if (DroppedFile(event->mimeData())) event->acceptProposedAction();
}

void TukWindow::dropEvent(QDropEvent* event) {
  const std::optional<Path> file = DroppedFile(event->mimeData());
  if (!file) return;
  event->acceptProposedAction();
  // A dropped file takes the same path as one from the menu, so it is also added to the recent
  // list.
  OpenRecentFile(*file);
}

// Closing depends on document_.Close(), which returns false when the block is to stay open. Only
// after it agrees are the listeners and the lock given up, so a refused close leaves the window
// fully reachable.
void TukWindow::closeEvent(QCloseEvent* event) {
  if (document_.Close()) {
    // A closed window hears no more requests; one that waits for this close returns only now.
    closeListener_.reset();
    // The next editor may start at once, as the configuration program starts it after this close.
    activationListener_.reset();
    // The lock goes after the activation listener. The other way round, a starting editor could
    // still get an answer from this closing window, and CheckSingleInstance would then return null
    // and leave no editor running.
    instanceLock_.reset();
    event->accept();
  } else {
    // The program stays; its window asks for attention until the engineer comes back to it.
    event->ignore();
    QApplication::alert(this);
  }
}

}  // namespace orvek::ladder
