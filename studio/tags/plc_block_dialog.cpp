/*
 * Offers the blocks of the ladder library, starts the editor on them and makes a task of the block
 * taken with OK. The list is read afresh from the library file at the start, when the window
 * becomes active and when the library's folder changes, and currentBlock_ carries the choice from
 * one filling to the next. OK adopts the block first and touches the application's removal option
 * and closes the editor only once that has succeeded. Cancel leaves both the option and the
 * adopted task as they were.
 */
#include "studio/tags/plc_block_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ladder/block/editor_exchange.h"
#include "ladder/block/library.h"
#include "platform/ui/modal.h"
#include "studio/build/ladder_adoption.h"
#include "studio/build/ladder_editor_launch.h"
#include "studio/resources/help_topics.h"

namespace orvek::tags {
namespace {

constexpr const char* kNotSelected = "PLC logic block is not selected";
constexpr const char* kRemoveNote =
    "\"Note: You have selected the option to remove PLC library after this application is "
    "closed. It is advisable that you take a backup of library before selecting this option. "
    "Click on Help button for more information.\"";
constexpr const char* kHelpPage = "plcblockdialog.htm";

// Names pass to the list and back as Latin-1, one byte to a character, so a name read from a row
// equals the library's own bytes and can be compared and looked up with them.
QString Qs(const std::string& text) { return QString::fromLatin1(text.data(), text.size()); }
std::string Latin1(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace

// A pending task of another kind leaves pendingBlock_ empty. currentBlock_ copies it, which works
// because members are initialised in the order of their declaration and pendingBlock_ is declared
// first.
PlcBlockDialog::PlcBlockDialog(QWidget* parent, model::Application& app,
                               const os::Installation& installation, os::Prompts& prompts,
                               const model::Task& pending, Path editor)
    : QDialog(parent),
      app_(app),
      installation_(installation),
      prompts_(prompts),
      editor_(std::move(editor)),
      pendingBlock_(pending.Is(formats::TaskCode::RunLadderBlock, 0) ? pending.text : ""),
      currentBlock_(pendingBlock_) {
  setObjectName("PLC_BLOCK");
  setWindowTitle("PLC Block");

  blocks_ = new QTreeWidget;
  blocks_->setObjectName("blocks");
  blocks_->setHeaderLabels({"Block Name", "Block Description"});
  blocks_->setRootIsDecorated(false);
  blocks_->setAllColumnsShowFocus(true);
  blocks_->setMinimumSize(460, 220);
  blocks_->header()->resizeSection(0, 160);
  connect(blocks_, &QTreeWidget::itemDoubleClicked, this, [this] { EditBlock(); });

  edit_ = new QPushButton("&Edit Block");
  edit_->setObjectName("editBlock");
  connect(edit_, &QPushButton::clicked, this, [this] { EditBlock(); });
  new_ = new QPushButton("&New Block");
  new_->setObjectName("newBlock");
  connect(new_, &QPushButton::clicked, this, [this] { NewBlock(); });
  auto* side = new QVBoxLayout;
  side->addWidget(edit_);
  side->addWidget(new_);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(blocks_, 1);
  top->addLayout(side);

  removeLibrary_ = new QCheckBox("&Remove PLC library when application is closed");
  removeLibrary_->setObjectName("removeLibrary");
  removeLibrary_->setChecked(app_.removeLibraryOnClose);
  note_ = new QLabel(kRemoveNote);
  note_->setObjectName("note");
  note_->setWordWrap(true);
  // The dialog keeps its size whether the note shows or not.
  QSizePolicy keep = note_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  note_->setSizePolicy(keep);
  // The box got its state before the connection below exists, so the note has to be brought in
  // line here once.
  note_->setVisible(app_.removeLibraryOnClose);
  connect(removeLibrary_, &QCheckBox::toggled, note_, &QLabel::setVisible);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                       QDialogButtonBox::Help);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  buttons->button(QDialogButtonBox::Help)->setObjectName("help");
  connect(buttons, &QDialogButtonBox::accepted, this, &PlcBlockDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PlcBlockDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { ShowHelp(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(removeLibrary_);
  layout->addWidget(note_);
  layout->addWidget(buttons);
  setTabOrder(blocks_, edit_);
  setTabOrder(edit_, new_);
  setTabOrder(new_, removeLibrary_);
  // Needs blocks_ to exist, and selects the pending task's block where BlockToOffer agrees to it.
  Refill();
  blocks_->setFocus();

  // The editor replaces the library file whole when it stores a block: its folder tells.
  watcher_ = new QFileSystemWatcher(this);
  const Path folder = installation_.Resolve(ladder::kLibraryFileName).parent_path();
  // Qt stops watching a file once it is removed or replaced, so a watch on the library file itself
  // would end with the first block stored.
  watcher_->addPath(QString::fromStdString(folder.string()));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { LibraryChanged(); });
}

void PlcBlockDialog::Refill() { FillLibraryBlockList(currentBlock_, false); }

// A change to some other file of the folder leads here too, hence the comparison before the list
// is rebuilt. The row selected now is asked for again; currentBlock_ serves only when there is
// none.
void PlcBlockDialog::LibraryChanged() {
  const QTreeWidgetItem* item = blocks_->currentItem();
  FillLibraryBlockList(item != nullptr ? Latin1(item->text(0)) : currentBlock_, true);
}

void PlcBlockDialog::FillLibraryBlockList(const std::string& selected, bool onlyIfChanged) {
  // A library that can't be read counts as one without blocks: the list becomes empty and no
  // message appears here.
  const auto library =
      ladder::LadderBlockLibrary(installation_.Resolve(ladder::kLibraryFileName)).Read();
  std::vector<QStringList> rows;
  if (library) {
    for (const ladder::LadderLibraryEntry& entry : *library) {
      rows.push_back({Qs(entry.name), Qs(entry.description)});
    }
  }
  if (onlyIfChanged) {
    // The counts are compared first, so the loop runs only when rows and items match in number and
    // rows[i] is in range. With equal rows the function returns and the user's selection and
    // scroll position stay untouched.
    bool same = static_cast<int>(rows.size()) == blocks_->topLevelItemCount();
    for (int i = 0; same && i < blocks_->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = blocks_->topLevelItem(i);
      same = rows[i] == QStringList{item->text(0), item->text(1)};
    }
    if (same) return;
  }
  blocks_->clear();
  std::vector<std::string> names;
  for (const QStringList& row : rows) names.push_back(Latin1(row[0]));
  const std::optional<std::string> offered = build::BlockToOffer(app_, names, selected);
  QTreeWidgetItem* chosen = nullptr;
  for (const QStringList& row : rows) {
    auto* item = new QTreeWidgetItem(blocks_, row);
    // Where two rows have the same name, the first one is chosen.
    if (chosen == nullptr && offered && Latin1(row[0]) == *offered) chosen = item;
  }
  // Without a row for the offered name the first block is taken. In an empty list topLevelItem
  // gives null, nothing becomes current, and Selected then tells the user so.
  if (chosen == nullptr) chosen = blocks_->topLevelItem(0);
  blocks_->setCurrentItem(chosen);
}

std::optional<std::string> PlcBlockDialog::Selected() {
  const QTreeWidgetItem* item = blocks_->currentItem();
  if (item == nullptr) {
    prompts_.Notify({kNotSelected, "Error"});
    return std::nullopt;
  }
  // Edit and OK both pass through here, so the next Refill comes back to the block they were used
  // on.
  currentBlock_ = Latin1(item->text(0));
  return currentBlock_;
}

void PlcBlockDialog::EditBlock() {
  if (const auto name = Selected()) StartEditor(*name);
}

// No name stands for a new block; currentBlock_ is left alone.
void PlcBlockDialog::NewBlock() { StartEditor(std::nullopt); }

void PlcBlockDialog::StartEditor(const std::optional<std::string>& block) {
  // Both buttons are off while the editor is being started, and come on again whether or not it
  // succeeded, since the answer of Report is not used.
  edit_->setEnabled(false);
  new_->setEnabled(false);
  prompts_.Report(build::StartLadderEditor(installation_, app_.productId, block, editor_));
  edit_->setEnabled(true);
  new_->setEnabled(true);
}

void PlcBlockDialog::accept() {
  const auto name = Selected();
  if (!name) return;
  const ladder::LadderBlockLibrary library(installation_.Resolve(ladder::kLibraryFileName));
  Result<model::Task> task = build::AdoptLadderBlock(app_, library, *name, pendingBlock_);
  // A refused block keeps the dialog open, with the editor window left as it is, so that the user
  // can pick another.
  if (!prompts_.Report(task)) return;
  adopted_ = std::move(*task);
  // Written on OK alone: ticking the box and then cancelling changes nothing in the application.
  app_.removeLibraryOnClose = removeLibrary_->isChecked();
  ladder::CloseLadderEditorWindow(installation_);
  QDialog::accept();
}

// Escape ends here as well. adopted_ is still empty at this point, because accept closes the
// dialog as soon as it has filled it.
void PlcBlockDialog::reject() {
  ladder::CloseLadderEditorWindow(installation_);
  QDialog::reject();
}

bool PlcBlockDialog::event(QEvent* event) {
  // The first showing activates the window too, so the list is filled again right after the
  // constructor did it. The event still goes on to QDialog, which has its own work to do with it.
  if (event->type() == QEvent::WindowActivate) Refill();
  return QDialog::event(event);
}

void PlcBlockDialog::ShowHelp() { resources::ShowHelpPage(kHelpPage, "tuk"); }

std::optional<model::Task> RunPlcBlockDialog(QWidget* parent, model::Application& app,
                                             const os::Installation& installation,
                                             os::Prompts& prompts, const model::Task& pending,
                                             const Path& editor) {
  PlcBlockDialog dialog(parent, app, installation, prompts, pending, editor);
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  // The task is copied into the result before the dialog that holds it is destroyed.
  return dialog.Adopted();
}

}  // namespace orvek::tags
