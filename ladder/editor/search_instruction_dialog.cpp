#include "ladder/editor/search_instruction_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "ladder/editing/instruction_search.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

struct SearchTab {
  const char* title;
  std::vector<Code> codes;
};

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
  connect(positions_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row < static_cast<int>(listed_.size()) && positionChosen) {
      positionChosen(listed_[row]);
    }
  });
  OnInstructionTabChanged(0);
}

void SearchInstructionDialog::OnInstructionTabChanged(int tab) {
  instructions_->clear();
  for (Code code : kTabs[tab].codes) instructions_->addItem(Qs(InstructionOf(code).name));
  instructions_->setCurrentRow(0);
}

void SearchInstructionDialog::ListPositions(bool all) {
  positions_->clear();
  listed_ = FindInstruction(block_, chosen_, all);
  for (const CellPosition& at : listed_) positions_->addItem(Qs(PositionText(at)));
}

void SearchInstructionDialog::OnSearchClicked() {
  const auto& codes = kTabs[tabs_->currentIndex()].codes;
  const int row = instructions_->currentRow();
  if (row >= 0 && row < static_cast<int>(codes.size())) chosen_ = codes[row];
  ListPositions(false);
}

void SearchInstructionDialog::OnFindAllClicked() { ListPositions(true); }

void SearchInstructionDialog::OnNextClicked() {
  ++kept_;
  ListPositions(true);
  if (static_cast<int>(listed_.size()) > kept_) listed_.resize(kept_);
  while (positions_->count() > kept_) delete positions_->takeItem(positions_->count() - 1);
}

}  // namespace orvek::ladder
