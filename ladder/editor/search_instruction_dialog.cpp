/*
 * Two dialogs that look through a block and hand each place found to a callback, leaving it to the
 * caller to move there. SearchInstructionDialog lists the positions of one instruction, picked
 * from tabs of checkable names; FindDialog steps through operands and comments that match a text.
 * Closing either only hides it, so its state is still there when it is shown again. In the first,
 * list rows serve as indexes into kTabs and `listed_`, so lists and data must keep the same order.
 */
#include "ladder/editor/search_instruction_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

struct SearchTab {
  const char* title;
  std::vector<Code> codes;
};

// The order of the codes is the order of the rows, and a checked row is turned back into its code
// by index. Every tab needs at least one code, since the first row is checked as soon as the tab
// opens.
const std::vector<SearchTab> kTabs = {
    {"Basic",
     {NormallyOpen, NormallyClosed, HorizontalLink, VerticalLink, LeadingEdge, TrailingEdge,
      Output}},
    {"Timer/Counter", {RetentiveOnTimer, RetentiveOffTimer, SingleShotTimer}},
    {"Compare", {EqualWord, GreaterWord, LessWord, GreaterOrEqualWord, LessOrEqualWord}},
    {"Maths", {AddWord, SubtractWord, MultiplyWord, DivideWord}},
    {"Move", {MoveWord}},
};

QString Qs(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

SearchInstructionDialog::SearchInstructionDialog(const LadderBlockStore& block, QWidget* parent)
    : QDialog(parent), block_(block) {
  setWindowTitle("Search Instruction");
  setObjectName("SearchInstructionDialog");
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabBar;
  for (const SearchTab& tab : kTabs) tabs_->addTab(tab.title);
  layout->addWidget(tabs_);
  auto* lists = new QHBoxLayout;
  instructions_ = new QListWidget;
  instructions_->setObjectName("instructions");
  lists->addWidget(instructions_);
  positions_ = new QListWidget;
  positions_->setObjectName("positions");
  auto* positionColumn = new QVBoxLayout;
  positionColumn->addWidget(new QLabel("Position"));
  positionColumn->addWidget(positions_);
  lists->addLayout(positionColumn);
  layout->addLayout(lists);

  auto* buttons = new QDialogButtonBox;
  const auto button = [&](const QString& text, void (SearchInstructionDialog::*run)()) {
    QPushButton* added = buttons->addButton(text, QDialogButtonBox::ActionRole);
    // An auto-default button would take over Enter when it has the focus.
    added->setAutoDefault(false);
    connect(added, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
    return added;
  };
  // Enter searches, so that the dialog works from the keyboard alone.
  button("Search", &SearchInstructionDialog::OnSearchClicked)->setDefault(true);
  button("Next", &SearchInstructionDialog::OnNextClicked);
  button("Find All", &SearchInstructionDialog::OnFindAllClicked);
  buttons->addButton(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  layout->addWidget(buttons);

  connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { OnInstructionTabChanged(tab); });
  connect(positions_, &QListWidget::currentRowChanged, this,
          [this](int row) { OnPositionClicked(row); });
  connect(instructions_, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { OnInstructionChecked(item); });
  // A click on an instruction's name checks it too.
  connect(instructions_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Setting the check emits itemChanged, and OnInstructionChecked then clears the other rows.
    // The item is null when no row is current.
    if (QListWidgetItem* item = instructions_->item(row)) item->setCheckState(Qt::Checked);
  });
  // The tabs were added before currentChanged was connected, so the first list has to be filled by
  // hand.
  OnInstructionTabChanged(0);
}

void SearchInstructionDialog::OnInstructionTabChanged(int tab) {
  // Filling the list and setting checks would otherwise run the handlers on a half-built list. As
  // they stay silent, `checked_` is set here directly.
  const QSignalBlocker quiet(instructions_);
  instructions_->clear();
  for (Code code : kTabs[tab].codes) {
    auto* item = new QListWidgetItem(Qs(InstructionOf(code).name), instructions_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  checked_ = 0;
  instructions_->item(0)->setCheckState(Qt::Checked);
  instructions_->setCurrentRow(0);
}

// Makes the check boxes act like radio buttons. With row 0 checked, a check on row 3 sets
// `checked_` to 3 and clears row 0. A box being cleared is ignored and leaves `checked_` as it is.
void SearchInstructionDialog::OnInstructionChecked(QListWidgetItem* item) {
  if (item->checkState() != Qt::Checked) return;
  // Clearing the other boxes and moving the current row would call the handlers again from within
  // this one.
  const QSignalBlocker quiet(instructions_);
  checked_ = instructions_->row(item);
  for (int row = 0; row < instructions_->count(); ++row) {
    if (row != checked_) instructions_->item(row)->setCheckState(Qt::Unchecked);
  }
  instructions_->setCurrentRow(checked_);
}

void SearchInstructionDialog::OnPositionClicked(int row) {
  // The row is -1 when the list has no current row, as after clearing it.
  if (row >= 0 && row < static_cast<int>(listed_.size()) && positionChosen) {
    positionChosen(listed_[row]);
  }
}

void SearchInstructionDialog::ListPositions(bool all) {
  positions_->clear();
  // Row i of the list shows `listed_[i]`, which OnPositionClicked relies on, so both are always
  // rebuilt together.
  listed_ = FindInstruction(block_, chosen_, all);
  for (const CellPosition& at : listed_) positions_->addItem(Qs(PositionText(at)));
}

void SearchInstructionDialog::OnSearchClicked() {
  const auto& codes = kTabs[tabs_->currentIndex()].codes;
  // Only Search takes over the checked instruction; Next and Find All go on with the one chosen
  // here before.
  if (checked_ >= 0 && checked_ < static_cast<int>(codes.size())) chosen_ = codes[checked_];
  ListPositions(false);
}

void SearchInstructionDialog::OnFindAllClicked() { ListPositions(true); }

// Finds all positions again and shows one more of them than before. With five found and `kept_`
// now at 2, the last three are dropped from `listed_` and from the list alike. With no more found
// than `kept_`, nothing is cut. takeItem hands over ownership, hence the delete.
void SearchInstructionDialog::OnNextClicked() {
  ++kept_;
  ListPositions(true);
  if (static_cast<int>(listed_.size()) > kept_) listed_.resize(kept_);
  while (positions_->count() > kept_) delete positions_->takeItem(positions_->count() - 1);
}

FindDialog::FindDialog(const LadderBlockStore& block, os::Prompts& prompts, QWidget* parent)
    : QDialog(parent), block_(block), prompts_(prompts) {
  setWindowTitle("Find......");
  setObjectName("FindDialog");
  auto* layout = new QVBoxLayout(this);
  text_ = new QLineEdit;
  text_->setObjectName("findText");
  // An operand field holds eleven characters; a comment line seven.
  text_->setMaxLength(11);
  layout->addWidget(text_);
  auto* scope = new QHBoxLayout;
  device_ = new QCheckBox("Device");
  device_->setObjectName("device");
  device_->setChecked(true);
  comment_ = new QCheckBox("Comment");
  comment_->setObjectName("comment");
  scope->addWidget(device_);
  scope->addWidget(comment_);
  scope->addStretch();
  layout->addLayout(scope);
  auto* buttons = new QDialogButtonBox;
  QPushButton* next = buttons->addButton("Next", QDialogButtonBox::ActionRole);
  next->setObjectName("next");
  next->setDefault(true);
  connect(next, &QPushButton::clicked, this, [this] { OnNextClicked(); });
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  layout->addWidget(buttons);
  // A new text is looked for from the start of the block.
  connect(text_, &QLineEdit::textChanged, this, [this] { last_.reset(); });
}

void FindDialog::OnNextClicked() {
  // Characters outside Latin-1 become question marks here.
  const std::string text = text_->text().toLatin1().toStdString();
  if (text.empty()) return;
  // The previous hit goes in as the point to continue from, and the new one replaces it. After a
  // miss `last_` is empty, so the next press begins at the start of the block again. Changing the
  // check boxes does not reset it; only a new text does.
  last_ = FindOperandText(block_, text, last_,
                          {.device = device_->isChecked(), .comment = comment_->isChecked()});
  if (!last_) {
    prompts_.Notify({"Can not find \"" + text + "\"", "Tuk"});
    return;
  }
  if (found) found(*last_);
}

}  // namespace orvek::ladder
