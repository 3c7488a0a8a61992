/*
 * Lists the tag blocks of a network node and adds, changes or deletes them. The dialog is in one
 * of two states, switched by EnableBlockEditFields: choosing, with the node, the list and Add
 * usable, or editing one block in the fields below. changing_ holds the block being changed and is
 * empty for a new one, which Save passes on. A node fills the types, a type fills the address
 * fields, and each change of the address sets the largest size anew, so code that fills the fields
 * has to keep to that order.
 */
#include "studio/tags/tag_blocks_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/numeric_field.h"
#include "platform/ui/shown_text.h"
#include "studio/resources/help_topics.h"
#include "studio/tags/delete_key_list.h"

namespace orvek::tags {
namespace {

using ui::BuddyLabel;
using ui::DialogButton;

QToolButton* Arrow(Qt::ArrowType arrow, const QString& name) {
  auto* button = new QToolButton;
  button->setArrowType(arrow);
  button->setObjectName(name);
  return button;
}

/// The fields of the parts that a user types: the fixed ones are shown in the address alone.
std::vector<std::size_t> TypedPartsOf(const model::RegisterType& type) {
  // Holds indices into the type's parts, at most two, as the dialog has two fields. For a fixed
  // part followed by two typed ones the result is {1, 2}, so field 0 edits part 1.
  std::vector<std::size_t> typed;
  for (std::size_t part = 0; part < type.parts.size() && typed.size() < 2; ++part) {
    if (!type.parts[part].IsFixed()) typed.push_back(part);
  }
  return typed;
}

}  // namespace

TagBlocksDialog::TagBlocksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                                 model::AddressBook addresses, model::NodeId node)
    : QDialog(parent), app_(app), prompts_(prompts), addresses_(std::move(addresses)) {
  setObjectName("tags_blocks");
  setWindowTitle("Blocks of The Node");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  nodes_ = new QComboBox;
  nodes_->setObjectName("node");
  for (const model::NetworkNode& each : app_.nodes) {
    // Runs parallel to the rows of the box: row n is the node with the id nodeIds_[n].
    nodeIds_.push_back(each.id);
    nodes_->addItem(ui::ShownText(each.name));
    if (each.id == node) nodes_->setCurrentIndex(nodes_->count() - 1);
  }
  top->addRow("&Node", nodes_);
  layout->addLayout(top);

  auto* list = new DeleteKeyTree;
  list->onDelete = [this] { DeleteSelected(); };
  list_ = list;
  list_->setObjectName("blocks");
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({"Starting Address", "Size", "Name", "Tags"});
  list_->setMinimumHeight(140);
  layout->addWidget(list_);
  add_ = DialogButton("&Add a Block", "add");
  layout->addWidget(add_, 0, Qt::AlignLeft);

  auto* edit = new QGridLayout;
  layout->addLayout(edit);
  types_ = new QComboBox;
  types_->setObjectName("registerType");
  description_ = new QLabel;
  description_->setObjectName("description");
  edit->addWidget(BuddyLabel("&Tag Range", types_), 0, 0);
  edit->addWidget(types_, 0, 1, 1, 3);
  edit->addWidget(description_, 1, 1, 1, 3);
  edit->addWidget(new QLabel("Starting Address"), 2, 0);
  prefix_ = new QLabel;
  prefix_->setObjectName("prefix");
  auto* address = new QHBoxLayout;
  address->addWidget(prefix_);
  for (std::size_t field = 0; field < 2; ++field) {
    parts_[field] = new QLineEdit;
    parts_[field]->setObjectName(QString("part%1").arg(field + 1));
    // The arrows of a field lie side by side in partSteps_, up at field * 2 and down just after
    // it: 0 and 1 for the first field, 2 and 3 for the second.
    partSteps_[field * 2] = Arrow(Qt::UpArrow, QString("part%1Up").arg(field + 1));
    partSteps_[field * 2 + 1] = Arrow(Qt::DownArrow, QString("part%1Down").arg(field + 1));
    address->addWidget(parts_[field]);
    address->addWidget(partSteps_[field * 2]);
    address->addWidget(partSteps_[field * 2 + 1]);
    ranges_[field] = new QLabel;
    ranges_[field]->setObjectName(QString("range%1").arg(field + 1));
    connect(partSteps_[field * 2], &QToolButton::clicked, this,
            [this, field] { StepPart(field, true); });
    connect(partSteps_[field * 2 + 1], &QToolButton::clicked, this,
            [this, field] { StepPart(field, false); });
    // textEdited comes from the user's typing only, not from setText. Code that fills a part
    // therefore calls UpdateLimit itself.
    connect(parts_[field], &QLineEdit::textEdited, this, [this] { UpdateLimit(); });
  }
  edit->addLayout(address, 2, 1, 1, 3);
  edit->addWidget(ranges_[0], 3, 1);
  edit->addWidget(ranges_[1], 3, 2);
  auto* sizeRow = new QHBoxLayout;
  // The limits of 1 to 1 hold only until UpdateLimit sets those of the chosen type and address.
  size_ = new ui::NumericField(os::NumberKind::Decimal, {"1", "1"});
  size_->setObjectName("size");
  edit->addWidget(BuddyLabel("Block &Size", size_), 4, 0);
  sizeSteps_ = {Arrow(Qt::UpArrow, "sizeUp"), Arrow(Qt::DownArrow, "sizeDown")};
  limitText_ = new QLabel;
  limitText_->setObjectName("limit");
  sizeRow->addWidget(size_);
  sizeRow->addWidget(sizeSteps_[0]);
  sizeRow->addWidget(sizeSteps_[1]);
  sizeRow->addWidget(new QLabel("1 <= Size <="));
  sizeRow->addWidget(limitText_);
  sizeRow->addStretch();
  edit->addLayout(sizeRow, 4, 1, 1, 3);
  connect(sizeSteps_[0], &QToolButton::clicked, this, [this] { StepSize(true); });
  connect(sizeSteps_[1], &QToolButton::clicked, this, [this] { StepSize(false); });
  connect(size_, &QLineEdit::editingFinished, this, [this] {
    if (size_->text().isEmpty()) size_->SetNumber(limit_);
  });
  name_ = new QLineEdit("Block");
  edit->addWidget(BuddyLabel("Block Nam&e", name_), 5, 0);
  name_->setObjectName("name");
  name_->setMaxLength(10);
  edit->addWidget(name_, 5, 1, 1, 3);

  auto* buttons = new QHBoxLayout;
  ok_ = DialogButton("&Ok", "ok");
  cancel_ = DialogButton("&Cancel", "cancel");
  auto* help = DialogButton("&Help", "help");
  close_ = DialogButton("&Close", "close");
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  buttons->addWidget(help);
  buttons->addWidget(close_);
  layout->addLayout(buttons);

  connect(nodes_, &QComboBox::activated, this, [this] {
    FillBlockListControl();
    FillTypes();
  });
  // activated is sent for a choice by the user, not for setCurrentIndex, so ChooseType can set the
  // row without being called again.
  connect(types_, &QComboBox::activated, this, [this](int index) { ChooseType(index); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { StartChanging(); });
  connect(add_, &QPushButton::clicked, this, [this] { StartAdding(); });
  connect(ok_, &QPushButton::clicked, this, [this] { Save(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { EndEditing(); });
  connect(help, &QPushButton::clicked, this, [] { resources::ShowHelpTopic(5046); });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  if (nodes_->currentIndex() < 0 && nodes_->count() > 0) {
    // The panel's own node, where no node was given.
    for (std::size_t at = 0; at < nodeIds_.size(); ++at) {
      if (app_.nodes.Find(nodeIds_[at])->IsOwn()) nodes_->setCurrentIndex(static_cast<int>(at));
    }
  }
  FillBlockListControl();
  FillTypes();
  // Comes after the filling, and opens the dialog in the choosing state.
  EnableBlockEditFields(false);
  resize(560, 520);
}

// Looks the node up by its id on each call instead of keeping a pointer to it; null when the box
// has no row chosen.
model::NetworkNode* TagBlocksDialog::Node() const {
  const int at = nodes_->currentIndex();
  return at < 0 ? nullptr : app_.nodes.Find(nodeIds_[static_cast<std::size_t>(at)]);
}

const model::RegisterType* TagBlocksDialog::Type() const {
  const model::NetworkNode* node = Node();
  const int at = types_->currentIndex();
  if (node == nullptr || at < 0) return nullptr;
  // FillTypes adds the types in this same order, so a row of the box is also an index into them.
  // The bounds check covers a row that the node's types don't reach.
  const auto& types = addresses_.TypesOf(node->id);
  return static_cast<std::size_t>(at) < types.size() ? &types[static_cast<std::size_t>(at)]
                                                     : nullptr;
}

void TagBlocksDialog::FillBlockListControl() {
  list_->clear();
  const model::NetworkNode* node = Node();
  if (node == nullptr) return;
  for (const model::PlcBlock& block : node->blocks) {
    QStringList columns = ui::ShownText(editing::BlockRow(app_, block)).split('\t');
    // The first column of the row text has no header here and is dropped; the others follow the
    // order of the headers.
    columns.removeFirst();
    auto* item = new QTreeWidgetItem(columns);
    // The id travels with the row, so changing and deleting find their block without counting
    // rows.
    item->setData(0, Qt::UserRole, block.id.value);
    list_->addTopLevelItem(item);
  }
  for (int column = 0; column < 4; ++column) list_->resizeColumnToContents(column);
}

void TagBlocksDialog::FillTypes() {
  types_->clear();
  const model::NetworkNode* node = Node();
  if (node == nullptr) return;
  for (const model::RegisterType& type : addresses_.TypesOf(node->id)) {
    // A type without a name is listed by its prefix.
    types_->addItem(ui::ShownText(type.name.empty() ? type.prefix : type.name));
  }
  // With -1, for a node without types, ChooseType clears the texts and hides the part fields.
  ChooseType(types_->count() > 0 ? 0 : -1);
}

void TagBlocksDialog::ChooseType(int index) {
  // Has to come first, because Type, here and in UpdateLimit, reads the row from the box.
  types_->setCurrentIndex(index);
  const model::RegisterType* type = Type();
  description_->setText(type != nullptr ? ui::ShownText(type->description) : QString());
  prefix_->setText(type != nullptr ? ui::ShownText(type->prefix) : QString());
  const std::vector<std::size_t> typed =
      type != nullptr ? TypedPartsOf(*type) : std::vector<std::size_t>{};
  for (std::size_t field = 0; field < 2; ++field) {
    const bool shown = field < typed.size();
    parts_[field]->setVisible(shown);
    ranges_[field]->setVisible(shown);
    partSteps_[field * 2]->setVisible(shown);
    partSteps_[field * 2 + 1]->setVisible(shown);
    if (!shown) continue;
    const model::AddressPart& part = type->parts[typed[field]];
    parts_[field]->setText(ui::ShownText(part.first));
    parts_[field]->setMaxLength(part.digits);
    ranges_[field]->setText(ui::ShownText(model::RangeText(part)));
  }
  UpdateLimit();
}

model::AddressParts TagBlocksDialog::TypedParts() const {
  model::AddressParts parts;
  const model::RegisterType* type = Type();
  if (type == nullptr) return parts;
  const std::vector<std::size_t> typed = TypedPartsOf(*type);
  for (std::size_t part = 0; part < type->parts.size(); ++part) {
    // Each part starts at its first value, and the typed ones are then overwritten from the
    // fields. A fixed part so keeps its value, and so would a third typed part, which has no
    // field.
    parts.parts[part] = type->parts[part].first;
  }
  for (std::size_t field = 0; field < typed.size(); ++field) {
    parts.parts[typed[field]] = parts_[field]->text().toStdString();
  }
  return parts;
}

// Besides the limit this sets the size itself to the largest allowed, so whatever size stood in
// the field is lost with every change of the address. Without a type the limit is 1.
void TagBlocksDialog::UpdateLimit() {
  const model::RegisterType* type = Type();
  limit_ = type != nullptr ? editing::BlockSizeLimit(*type, TypedParts()) : 1;
  limitText_->setText(QString::number(limit_));
  // The limits go in before the number, so that the number is set against its own range and not
  // the previous address's.
  size_->SetLimits({"1", std::to_string(limit_)});
  size_->SetNumber(limit_);
}

void TagBlocksDialog::StepPart(std::size_t field, bool up) {
  const model::RegisterType* type = Type();
  if (type == nullptr) return;
  const std::vector<std::size_t> typed = TypedPartsOf(*type);
  // A type with a single typed part has nothing for the second field to step.
  if (field >= typed.size()) return;
  parts_[field]->setText(ui::ShownText(
      model::StepAddressPart(*type, typed[field], parts_[field]->text().toStdString(), up)));
  // setText doesn't send textEdited, so the limit has to be brought up to date here.
  UpdateLimit();
}

void TagBlocksDialog::StepSize(bool up) {
  const int size = static_cast<int>(size_->Number().value_or(1));
  // Stays within 1 and limit_: with a limit of 100, up from 100 gives 100, and down from 1 gives
  // 1. A field without a number counts as 1, so up gives 2 if the limit allows it.
  size_->SetNumber(up ? std::min(limit_, size + 1) : std::max(1, size - 1));
}

void TagBlocksDialog::EnableBlockEditFields(bool on) {
  for (QWidget* field :
       std::initializer_list<QWidget*>{types_, parts_[0], parts_[1], size_, name_, ok_, cancel_}) {
    field->setEnabled(on);
  }
  for (QToolButton* step : partSteps_) step->setEnabled(on);
  for (QToolButton* step : sizeSteps_) step->setEnabled(on);
  // The node and the list are locked during editing: Save uses the node shown at that moment, and
  // changing_ names a block of the node where editing began.
  nodes_->setEnabled(!on);
  list_->setEnabled(!on);
  add_->setEnabled(!on);
}

void TagBlocksDialog::StartAdding() {
  // Tells Save that this is a new block. The type and address fields keep what they last held, as
  // a starting point.
  changing_ = {};
  EnableBlockEditFields(true);
  // Possible only after the fields are enabled, since a disabled button can't take the focus.
  ok_->setFocus();
}

void TagBlocksDialog::StartChanging() {
  const QTreeWidgetItem* item = list_->currentItem();
  model::NetworkNode* node = Node();
  if (item == nullptr || node == nullptr) return;
  const model::BlockId id{item->data(0, Qt::UserRole).toUInt()};
  // Asked before a field is touched, so a refusal leaves the dialog in the choosing state as it
  // was.
  if (!prompts_.Report(editing::CheckBlockChangeable(app_, id))) return;
  const model::PlcBlock* block = node->blocks.Find(id);
  if (block == nullptr) return;
  const model::RegisterType* type = addresses_.TypeOfBlock(node->id, *block);
  if (type == nullptr) return;
  const auto& types = addresses_.TypesOf(node->id);
  // The distance from the start of the list is the type's row: the third type gives 2. This relies
  // on TypeOfBlock pointing into the very list that TypesOf returns.
  ChooseType(static_cast<int>(type - types.data()));
  const model::AddressParts parts = model::SplitTagAddress(*type, block->start);
  const std::vector<std::size_t> typed = TypedPartsOf(*type);
  for (std::size_t field = 0; field < typed.size(); ++field) {
    // Replaces the first values that ChooseType has just put into the fields with the block's own
    // start address.
    parts_[field]->setText(ui::ShownText(parts.parts[typed[field]]));
  }
  UpdateLimit();
  // Has to follow UpdateLimit, which would otherwise overwrite the block's size with the limit.
  size_->SetNumber(block->size);
  name_->setText(ui::ShownText(block->name));
  // Set after the last early return, so an attempt that stops on the way leaves no block marked as
  // being changed.
  changing_ = id;
  EnableBlockEditFields(true);
}

void TagBlocksDialog::Save() {
  model::NetworkNode* node = Node();
  const model::RegisterType* type = Type();
  if (node == nullptr || type == nullptr) return;
  model::AddressParts parts = TypedParts();
  for (std::size_t part = 0; part < type->parts.size(); ++part) {
    // Fixed parts are checked along with the typed ones. The first part that fails ends the
    // saving, with its message shown and the fields still open.
    if (!prompts_.Report(model::CheckTypedPart(*type, part, parts.parts[part]))) return;
  }
  editing::BlockFields fields;
  fields.start = model::ComposeTagAddress(*type, parts);
  // A size field without a number is handed on as 0, which lies below the field's own range.
  fields.size = static_cast<int>(size_->Number().value_or(0));
  fields.name = ui::ToAnsi(name_->text()).value_or("");
  fields.changing = changing_;
  // After a refusal the fields stay enabled and keep what was typed, and changing_ still holds, so
  // the user can correct the entry and press Ok again.
  if (!prompts_.Report(editing::SaveBlock(app_, *node, addresses_, *type, fields))) return;
  FillBlockListControl();
  EndEditing();
}

void TagBlocksDialog::EndEditing() {
  // Moves the focus off the fields and buttons that are about to be disabled. Save and Cancel both
  // end here, and nothing is stored by this step.
  close_->setFocus();
  name_->setText("Block");
  changing_ = {};
  EnableBlockEditFields(false);
}

void TagBlocksDialog::DeleteSelected() {
  const QTreeWidgetItem* item = list_->currentItem();
  model::NetworkNode* node = Node();
  // While a block is being edited the list is disabled, and deleting is refused then, or the block
  // in changing_ could disappear from under the fields.
  if (item == nullptr || node == nullptr || !list_->isEnabled()) return;
  const model::BlockId id{item->data(0, Qt::UserRole).toUInt()};
  // A block that may not be deleted is reported before the user is asked to confirm.
  if (!prompts_.Report(editing::CheckBlockDeletable(app_, id))) return;
  if (prompts_.Ask({"Are you sure to delete the selected Block?", "Confirmation",
                    os::Choices::YesNo}) != os::Answer::Yes) {
    return;
  }
  node->blocks.Erase(id);
  FillBlockListControl();
  // The refilled list has no current row. Choosing the first one lets the Delete key go on working
  // without a click.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

void RunTagBlocksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                        const os::Installation& installation, model::NodeId node) {
  TagBlocksDialog dialog(parent, app, prompts, model::AddressBook(app, installation), node);
  // The result is not needed: a deletion is made in the application at once and a block is saved
  // with Ok, so closing has nothing left to store.
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::tags
