/*
 * Runs the modal dialog in which the application's tags are listed, added, changed, deleted and
 * imported, and exports the tag list to a CSV file without a dialog. A choice runs down one chain:
 * the node fills the register types, the type fills the address fields and byte lengths, and the
 * kind then refreshes the size, the address preview and what is shown or enabled. Add and Change
 * both read the fields through one draft, so they apply the same checks. The caller owns the state
 * with the last node, kind and byte choices, and it must outlive the dialog. Two members steer the
 * refreshes: the id of the tag being edited, zero for none, and a flag set while a listed tag is
 * loaded into the fields.
 */
#include "studio/tags/tag_dialog.h"

#include <span>
#include <vector>

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/ui/command_icons.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "studio/editing/tag_csv.h"
#include "studio/editing/tag_rules.h"
#include "studio/model/address.h"
#include "studio/model/drivers.h"
#include "studio/model/tag_lists.h"
#include "studio/model/tag_lookup.h"
#include "studio/model/tag_references.h"
#include "studio/resources/control_hints.h"
#include "studio/tags/delete_key_list.h"
#include "studio/tags/tag_blocks_dialog.h"

namespace orvek::tags {

namespace {

using model::DataKind;

/// Drivers whose nodes take no tags from this dialog.
bool TakesNoTags(std::uint8_t driver) { return driver == 112 || driver == 116; }

// These drivers count as slaves only where IsEv3() holds; for other applications the same driver
// numbers are handled like those of an ordinary node.
bool IsSlaveDriver(const model::Application& app, std::uint8_t driver) {
  return app.IsEv3() &&
         (driver == model::drivers::kModbusRtuSlave || driver == model::drivers::kModbusTcpSlave);
}

// A string_view need not end in a null character, so the text is copied into a std::string before
// Qt reads it as UTF-8.
QString Q(std::string_view text) { return QString::fromStdString(std::string(text)); }

/// The panel's register types that have no bits of their own, by position, with the refusal.
std::optional<std::string_view> PanelBitRefusal(int position) {
  // The position is the zero-based index in the register type list. With nothing chosen it is -1,
  // which falls to the default and refuses nothing.
  switch (position) {
    case 1:
      return "Retentive bit addressing is not allowed.";
    case 7:
      return "Bit addresses for Internal register is not supported.";
    case 8:
      return "Bit addresses for Input register is not supported";
    case 9:
      return "Bit addresses for Output register is not supported";
    case 10:
      return "Bit addresses for Timer register is not supported.";
    case 11:
      return "Bit addresses for Counter register is not supported";
    default:
      return std::nullopt;
  }
}

/// The columns of the tag list, in the order shown: the heading, the width in characters and the
/// field of a list row (as the tag list writes it, tab-separated) that the column shows.
struct TagColumn {
  const char* heading;
  std::size_t width;
  std::size_t field;
};
// Field numbers count from 0 in the tab-separated row. Field 0 has no column, and "Port" is field
// 2 of the row although it is shown last.
constexpr TagColumn kTagColumns[] = {
    {"No", 7, 1},      {"Node", 6, 3},      {"Block", 15, 4}, {"Tag", 13, 5},
    {"Byte(s)", 9, 6}, {"Tag-Name", 46, 7}, {"Port", 4, 2},
};

/// Pads a text to its column; a longer one is followed by one space so that columns stay apart.
void AppendColumn(std::string& line, std::string_view text, std::size_t width, bool last) {
  line += text;
  // In the 6 wide "Node" column a text of 4 characters gets 2 spaces. A text of exactly 6 takes
  // the other branch and gets one space, so the rest of that row moves right by one. The last
  // column gets no padding.
  if (text.size() < width && !last) {
    line.append(width - text.size(), ' ');
  } else if (!last) {
    line += ' ';
  }
}

/// The headings of the tag list, over the columns of `TagListLine`.
std::string TagListHeadings() {
  std::string line;
  for (const TagColumn& column : kTagColumns) {
    // The last column is recognised by its address in the array, so the loop variable has to stay
    // a reference; a copy would never compare equal.
    AppendColumn(line, column.heading, column.width, &column == std::end(kTagColumns) - 1);
  }
  return line;
}

/// A row of the tag list laid out in the columns under the headings.
std::string TagListLine(std::string_view row) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  // Each pass takes the text up to the next tab and continues behind it. The fields are views into
  // `row` and are used only while it lives.
  for (std::size_t tab; (tab = row.find('\t', from)) != std::string_view::npos; from = tab + 1) {
    fields.push_back(row.substr(from, tab - from));
  }
  // No tab follows the last field, so it is added after the loop. An empty row therefore yields
  // one empty field.
  fields.push_back(row.substr(from));
  std::string line;
  for (const TagColumn& column : kTagColumns) {
    // A row with too few fields gets a blank column instead of an access past the end of the
    // vector.
    const std::string_view text = column.field < fields.size() ? fields[column.field] : "";
    AppendColumn(line, text, column.width, &column == std::end(kTagColumns) - 1);
  }
  return line;
}

/// A small button that shows a picture in place of a text; `name` is read out for it.
QPushButton* PictureButton(std::string_view picture, const char* name) {
  auto* button = new QPushButton(ui::CommandIcon(picture), QString());
  button->setAccessibleName(name);
  button->setIconSize(QSize(12, 12));
  return button;
}

/// Where the byte-length list of a register of this width starts for a new tag.
int InitialByteLengthPosition(char width) {
  // The position is used as an index in the byte-length box, so the texts that fill the box must
  // come in the same order as these lengths. If the initial length is not among them, the first
  // entry is taken.
  const model::ByteLengthChoices choices = model::ByteLengthsFor(width);
  for (std::size_t i = 0; i < choices.lengths.size(); ++i) {
    if (choices.lengths[i] == choices.initial) return static_cast<int>(i);
  }
  return 0;
}

// Returns the widget with its own type, so that creation, naming and assignment fit in one
// expression. The name is copied, which is why the address fields can pass the text of a temporary
// string.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

// All widgets are made and connected first and filled last, because filling the node list and
// choosing a node reach nearly every widget through the refresh chain.
TagDialog::TagDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                     model::AddressBook addresses, TagEditState& state)
    : QDialog(parent),
      app_(app),
      prompts_(prompts),
      addresses_(std::move(addresses)),
      state_(state) {
  setObjectName("tagdlg");
  setWindowTitle("Tags");
  auto* layout = new QVBoxLayout(this);

  auto* headings = Named(new QLabel(Q(TagListHeadings())), "headings");
  headings->setFont(QFont("Monospace"));
  headings->setStyleSheet("color: rgb(0, 0, 128)");
  layout->addWidget(headings);
  auto* list = Named(new DeleteKeyList, "tags");
  list->onDelete = [this] { Delete(); };
  list_ = list;
  list_->setFont(QFont("Monospace"));
  // The list is at least as wide as the heading line plus scroll bar and frame. Headings and rows
  // line up only because both use the same monospaced font.
  list_->setMinimumSize(QFontMetrics(list_->font()).horizontalAdvance(headings->text()) +
                            list_->verticalScrollBar()->sizeHint().width() +
                            4 * list_->frameWidth() + 8,
                        180);
  // The rows start inside the list's frame and item margin; the headings start there too.
  headings->setIndent(list_->frameWidth() + 2);
  layout->addWidget(list_);

  // The fields below the list, in one column of labels and one of fields. No row changes its
  // height or its columns when the node, the register type or the kind changes: a control that
  // a kind does not use keeps its place, hidden or disabled.
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  // Rows are placed at the current row count, so they appear in the order of the calls. The
  // address and preview rows further down are placed the same way, by hand.
  const auto addRow = [grid](QWidget* label, QLayout* fields) {
    const int row = grid->rowCount();
    if (label != nullptr) grid->addWidget(label, row, 0);
    grid->addLayout(fields, row, 1);
  };
  const auto line = [](std::initializer_list<QWidget*> widgets) {
    auto* box = new QHBoxLayout;
    for (QWidget* widget : widgets) box->addWidget(widget);
    box->addStretch();
    return box;
  };
  // Lets a widget keep its space in the layout while hidden, so neighbours do not jump when a kind
  // or type does not need it.
  const auto kept = [](QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
  };

  nodes_ = Named(new QComboBox, "node");
  auto* nodeLabel = new QLabel("&Node");
  nodeLabel->setBuddy(nodes_);
  auto* nodeRow = new QHBoxLayout;
  nodeRow->addWidget(nodes_);
  addRow(nodeLabel, nodeRow);

  auto* kindLabel = Named(new QLabel("Tag-Ty&pe"), "kindLabel");
  registerKind_ = Named(new QRadioButton("Register"), "register");
  coilKind_ = Named(new QRadioButton("Coil or Bit-addressed Register "), "coil");
  // Without a buddy the label would show its ampersand; Alt+P goes to the kinds.
  kindLabel->setBuddy(registerKind_);
  // Radio buttons with the same parent exclude each other. All four in this dialog share one
  // parent, so each pair needs a group of its own; otherwise choosing a byte half would clear the
  // kind.
  auto* kinds = new QButtonGroup(this);
  kinds->addButton(registerKind_);
  kinds->addButton(coilKind_);
  QHBoxLayout* kindRow = line({registerKind_, coilKind_});
  kindRow->setSpacing(24);
  addRow(kindLabel, kindRow);

  types_ = Named(new QComboBox, "registerType");
  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(types_);
  addRow(nullptr, typeRow);

  access_ = Named(new QLabel, "access");
  size_ = Named(new QLabel, "size");
  QHBoxLayout* detailRow = line({access_, size_});
  detailRow->setSpacing(40);
  addRow(nullptr, detailRow);

  // The address: a field for each part of the register type, and for a bit of a register the
  // bit number in the field after its last part, each with its buttons and its range below. The
  // fields are as wide as their longest text, the columns as wide as the widest range.
  coilOrRegister_ = Named(new QLabel, "coilOrRegister");
  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(16);
  fields->setVerticalSpacing(2);
  fieldGrid_ = fields;
  const QFontMetrics metrics(font());
  const int partWidth = metrics.horizontalAdvance("00000000") + 14;
  const auto field = [&](QLineEdit* edit, QPushButton* up, QPushButton* down, int width) {
    auto* box = new QHBoxLayout;
    box->setSpacing(2);
    edit->setFixedWidth(width);
    box->addWidget(edit);
    box->addWidget(up);
    box->addWidget(down);
    box->addStretch();
    for (QWidget* widget :
         {static_cast<QWidget*>(edit), static_cast<QWidget*>(up), static_cast<QWidget*>(down)}) {
      kept(widget);
    }
    return box;
  };
  for (std::size_t part = 0; part < 3; ++part) {
    const std::string n = std::to_string(part + 1);
    parts_[part] = Named(new QLineEdit, ("part" + n).c_str());
    parts_[part]->setMaxLength(8);
    ups_[part] = Named(PictureButton("stepUp", "Up"), ("part" + n + "Up").c_str());
    downs_[part] = Named(PictureButton("stepDown", "Down"), ("part" + n + "Down").c_str());
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // could then press a step button.
    for (QPushButton* button : {ups_[part], downs_[part]}) button->setAutoDefault(false);
    const int column = static_cast<int>(part);
    fields->addLayout(field(parts_[part], ups_[part], downs_[part], partWidth), 0, column);
    ranges_[part] = Named(new QLabel, ("range" + n).c_str());
    kept(ranges_[part]);
    fields->addWidget(ranges_[part], 1, column);
    // textEdited reports typing only, not setText. Code that fills these fields has to call
    // ShowAddress itself, directly or through ShowKind.
    connect(parts_[part], &QLineEdit::textEdited, this, [this] { ShowAddress(); });
    connect(ups_[part], &QPushButton::clicked, this, [this, part] { Step(part, true); });
    connect(downs_[part], &QPushButton::clicked, this, [this, part] { Step(part, false); });
  }
  bit_ = Named(new QLineEdit, "bit");
  bit_->setMaxLength(2);
  bitUp_ = Named(PictureButton("stepUp", "Up"), "bitUp");
  bitDown_ = Named(PictureButton("stepDown", "Down"), "bitDown");
  for (QPushButton* button : {bitUp_, bitDown_}) button->setAutoDefault(false);
  bitRange_ = Named(new QLabel, "bitRange");
  // The bit field, its buttons and its range share one widget, so that ShowKind can move and hide
  // them together.
  bitSlot_ = new QWidget;
  {
    auto* slot = new QVBoxLayout(bitSlot_);
    slot->setContentsMargins(0, 0, 0, 0);
    slot->setSpacing(fields->verticalSpacing());
    slot->addLayout(field(bit_, bitUp_, bitDown_, metrics.horizontalAdvance("000") + 14));
    slot->addWidget(bitRange_);
  }
  fields->addWidget(bitSlot_, 0, 3, 2, 1, Qt::AlignTop);
  // Wide enough for a field with its two buttons and for the longest range text, whichever is
  // wider, so the columns stay put when the register type changes.
  const int columnWidth = std::max(partWidth + 2 * ups_[0]->sizeHint().width() + 4,
                                   metrics.horizontalAdvance("[00000000 - 00000000]"));
  for (int column = 0; column < 4; ++column) fields->setColumnMinimumWidth(column, columnWidth);
  fields->setColumnStretch(4, 1);
  connect(bit_, &QLineEdit::textEdited, this, [this] { ShowAddress(); });
  connect(bitUp_, &QPushButton::clicked, this, [this] { StepBit(true); });
  connect(bitDown_, &QPushButton::clicked, this, [this] { StepBit(false); });
  {
    const int row = grid->rowCount();
    grid->addWidget(coilOrRegister_, row, 0, Qt::AlignTop);
    // The label stands level with the fields, not with their ranges.
    coilOrRegister_->setMinimumHeight(parts_[0]->sizeHint().height());
    grid->addLayout(fields, row, 1);
  }

  errorMark_ = Named(new QLabel("!"), "errorMark");
  errorMark_->setStyleSheet("color: red; font-weight: bold");
  kept(errorMark_);
  address_ = Named(new QLabel, "address");
  address_->setMinimumHeight(metrics.height());
  {
    const int row = grid->rowCount();
    grid->addWidget(errorMark_, row, 0);
    grid->addWidget(address_, row, 1);
  }

  name_ = Named(new QLineEdit, "name");
  name_->setMaxLength(model::kMaxTypedTagNameLength);
  name_->setMinimumWidth(metrics.horizontalAdvance(QString(model::kMaxTypedTagNameLength, 'n')));
  auto* nameLabel = new QLabel("Tag-&Name");
  nameLabel->setBuddy(name_);
  addRow(nameLabel, line({name_, new QLabel("Max 40 chars")}));

  byteLengths_ = Named(new QComboBox, "byteLength");
  // With this size policy the width follows the fixed character count and not the entries, so
  // refilling the box for another register type does not resize the row.
  byteLengths_->setMinimumContentsLength(18);
  byteLengths_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* bytesLabel = new QLabel("&Byte(s)");
  bytesLabel->setBuddy(byteLengths_);
  low_ = Named(new QRadioButton("&Low-byte"), "low");
  high_ = Named(new QRadioButton("&High-byte"), "high");
  kept(low_);
  kept(high_);
  auto* halves = new QButtonGroup(this);
  halves->addButton(low_);
  halves->addButton(high_);
  addRow(bytesLabel, line({byteLengths_, low_, high_}));

  const QColor blue(0, 0, 128);
  const QColor red(128, 0, 0);
  for (QLabel* label : {access_, size_, ranges_[0], ranges_[1], ranges_[2], bitRange_}) {
    label->setStyleSheet("color: rgb(0, 0, 128)");
  }
  for (QLabel* label : {nodeLabel, coilOrRegister_, nameLabel, bytesLabel}) {
    label->setStyleSheet("color: rgb(128, 0, 0)");
  }

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  const auto button = [&](const char* text, const char* name) {
    auto* made = Named(new QPushButton(text), name);
    made->setAutoDefault(false);
    buttons->addWidget(made);
    return made;
  };
  add_ = button("&Add", "add");
  change_ = button("Chan&ge", "change");
  cancel_ = button("Cance&l", "cancel");
  delete_ = button("&Delete", "delete");
  QPushButton* blocks = button("Bl&ocks", "blocks");
  blocks->hide();  // blocks follow the tags placed in them; the button is not offered
  QPushButton* close = button("&Close", "close");
  // What only some nodes offer stands beside the node, in a place of its own that keeps its
  // width when they do not: the tag import of a node whose tags go by name, the mapping of a
  // slave.
  import_ = ui::DialogButton("&Import", "import");
  slaveMapping_ = ui::DialogButton("Slave mapping...", "slaveMapping");
  {
    auto* nodeActions = new QWidget;
    auto* actions = new QHBoxLayout(nodeActions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addWidget(import_);
    actions->addWidget(slaveMapping_);
    nodeActions->setFixedSize(import_->sizeHint().expandedTo(slaveMapping_->sizeHint()));
    nodeRow->addWidget(nodeActions);
  }
  resources::ShowControlHint(*add_, 137);
  resources::ShowControlHint(*change_, 136);
  resources::ShowControlHint(*delete_, 161);
  resources::ShowControlHint(*import_, 162);

  // activated, like clicked on the radio buttons below, reports only what the user does. The
  // handlers can therefore set the index or the checked button themselves without being called
  // again.
  connect(nodes_, &QComboBox::activated, this, [this](int index) { ChooseNode(index); });
  connect(types_, &QComboBox::activated, this, [this](int index) { ChooseRegisterType(index); });
  connect(registerKind_, &QRadioButton::clicked, this, [this] {
    state_.coil = false;
    ShowKind();
  });
  connect(coilKind_, &QRadioButton::clicked, this, [this] {
    const model::NetworkNode* node = Node();
    if (node != nullptr && node->IsOwn()) {
      // LeaveEditing enables this button without looking at the register type, so types of the
      // panel's own node that have no bits are refused here. The click has already checked the
      // button, so the choice must be put back to Register.
      if (auto refusal = PanelBitRefusal(types_->currentIndex())) {
        prompts_.Notify({std::string(*refusal), "Information"});
        registerKind_->setChecked(true);
        state_.coil = false;
        return;
      }
    }
    state_.coil = true;
    ShowKind();
  });
  connect(byteLengths_, &QComboBox::activated, this, [this] {
    ShowByteLengths();
    name_->setFocus();
  });
  connect(low_, &QRadioButton::clicked, this, [this] { state_.byteSelect = 0; });
  connect(high_, &QRadioButton::clicked, this, [this] { state_.byteSelect = 1; });
  // This signal also comes when code changes the current row. Code that refills the list or moves
  // the selection blocks the list's signals first, or the row would be loaded for editing.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { SelectListedTag(row); });
  // A click on the row that is already current, such as the tag just added, edits it too.
  connect(list_, &QListWidget::clicked, this,
          [this](const QModelIndex& index) { SelectListedTag(index.row()); });
  connect(add_, &QPushButton::clicked, this, [this] { Add(); });
  connect(change_, &QPushButton::clicked, this, [this] { Change(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { LeaveEditing(); });
  connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
  connect(import_, &QPushButton::clicked, this, [this] { Import(); });
  connect(blocks, &QPushButton::clicked, this, [this] {
    // The node's blocks may change there: what this dialog shows of them is read again.
    const model::NodeId node = state_.node;
    LeaveEditing();
    TagBlocksDialog dialog(this, app_, prompts_, addresses_, node);
    ui::RunModalDialog(dialog);
    // The value has the same type as the one FillNodeCombo stores. A node that is not found gives
    // -1, which the next line turns into the first entry.
    const int index = nodes_->findData(QVariant::fromValue<quint32>(node.value));
    ChooseNode(std::max(index, 0));
    FillTagList();
  });
  connect(slaveMapping_, &QPushButton::clicked, this, [this] {
    prompts_.Notify(
        {"The Modbus mapping of the slave protocol is described in the help, "
         "\"modbus.htm\".",
         "Information"});
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  FillTagList();
  FillNodeCombo();
  const int index = nodes_->findData(QVariant::fromValue<quint32>(state_.node.value));
  ChooseNode(index >= 0 ? index : 0);
  // LeaveEditing does not touch Delete, so it is disabled here while no row is selected yet.
  delete_->setEnabled(false);
  LeaveEditing();
  name_->setFocus();
}

// The node is looked up by its id on each call and not kept as a pointer. Callers have to expect
// null.
model::NetworkNode* TagDialog::Node() const {
  return app_.nodes.Find(model::NodeId{nodes_->currentData().value<quint32>()});
}

// The list shows the first entries of the node's types, possibly not all of them, so a position in
// the list is also the index in the address book. The result is null without a node or a chosen
// type.
const model::RegisterType* TagDialog::Type() const {
  const model::NetworkNode* node = Node();
  if (node == nullptr) return nullptr;
  const auto& types = addresses_.TypesOf(node->id);
  const int index = types_->currentIndex();
  return index >= 0 && static_cast<std::size_t>(index) < types.size() ? &types[index] : nullptr;
}

// Rows and tags have the same order: row n is tag n, which SelectListedTag and Delete rely on as
// well. Signals are blocked, so the row of `select` is highlighted but not loaded into the fields.
// If no tag matches, no row is current.
void TagDialog::FillTagList(model::TagId select) {
  const QSignalBlocker blocker(list_);
  list_->clear();
  const model::TagListRows rows = model::ListTags(app_);
  int selected = -1;
  for (std::size_t row = 0; row < rows.rows.size(); ++row) {
    list_->addItem(Q(TagListLine(rows.rows[row])));
    if (row < app_.tags.size() && app_.tags[row].id == select) selected = static_cast<int>(row);
  }
  prompts_.Report(rows.status);
  list_->setCurrentRow(selected);
}

void TagDialog::FillNodeCombo() {
  const QSignalBlocker blocker(nodes_);
  nodes_->clear();
  for (const model::NetworkNode& node : app_.nodes) {
    // The entry carries the node's id, which Node() and the searches by id read back; the position
    // in the list is not used to identify a node.
    nodes_->addItem(Q(node.name), QVariant::fromValue<quint32>(node.id.value));
  }
}

// Refills everything that depends on the node. It also enables widgets again, so a caller that
// wants some of them disabled, as SelectListedTag does, must do that afterwards.
void TagDialog::ChooseNode(int index) {
  nodes_->setCurrentIndex(index);
  const model::NetworkNode* node = Node();
  if (node == nullptr) return;
  state_.node = node->id;
  {
    const QSignalBlocker blocker(types_);
    types_->clear();
    const auto& types = addresses_.TypesOf(node->id);
    // Some types may not be offered for this node and product. Only the end of the list is cut
    // off, which keeps the positions equal to those in the address book.
    const std::size_t offered =
        model::OfferedRegisterTypeCount(*node, app_.productId, types.size());
    for (std::size_t type = 0; type < offered; ++type) {
      types_->addItem(Q(types[type].name.empty() ? types[type].prefix : types[type].name));
    }
  }
  const bool none = TakesNoTags(node->protocol);
  for (QWidget* widget : std::initializer_list<QWidget*>{
           types_, registerKind_, coilKind_, parts_[0], parts_[1], name_, byteLengths_, add_}) {
    widget->setEnabled(!none);
  }
  import_->setVisible(node->protocol == model::drivers::kNamedTags);
  const bool slave = IsSlaveDriver(app_, node->protocol);
  slaveMapping_->setVisible(slave);
  // This has to follow the general enabling above, which would otherwise open the type list and
  // Add again for a slave.
  if (slave) {
    types_->setEnabled(false);
    add_->setEnabled(false);
    change_->setEnabled(false);
    // Selecting a listed tag also comes through here, and the message would then appear with each
    // selected row of a slave node.
    if (!loading_) {
      prompts_.Notify(
          {"For slave protocol click on slave mapping button to view modbus mapping "
           "with Orvek registers.",
           "Information"});
    }
  }
  // The address fields start at the node's first block, else at the first register type.
  int position = 0;
  if (!node->blocks.empty()) {
    const auto& types = addresses_.TypesOf(node->id);
    const model::PlcBlock& block = *node->blocks.begin();
    // The type found may lie beyond those offered in the list; the position then stays at 0.
    if (auto found = model::FindRegisterTypeOfAddress(types, block.registerPrefix, block.start);
        found && static_cast<int>(*found) < types_->count()) {
      position = static_cast<int>(*found);
    }
  }
  ChooseRegisterType(types_->count() > 0 ? position : -1);
  // ChooseRegisterType has just filled in the type's first address, unless a tag is being loaded.
  // The start of the first block replaces it, and the preview is refreshed by hand because setText
  // does not trigger it.
  if (!node->blocks.empty() && Type() != nullptr) {
    const model::AddressParts parts = model::SplitTagAddress(*Type(), node->blocks.begin()->start);
    for (std::size_t part = 0; part < 3; ++part) parts_[part]->setText(Q(parts.parts[part]));
    ShowAddress();
  }
}

// An index of -1, or one without a type, clears the address fields and leaves only the kind to be
// shown.
void TagDialog::ChooseRegisterType(int index) {
  types_->setCurrentIndex(index);
  const model::RegisterType* type = Type();
  const model::NetworkNode* node = Node();
  if (type == nullptr || node == nullptr) {
    for (std::size_t part = 0; part < 3; ++part) {
      parts_[part]->clear();
      ranges_[part]->clear();
    }
    ShowKind();
    return;
  }
  if (node->IsOwn()) coilKind_->setEnabled(!PanelBitRefusal(index));
  // Must follow the line above, since it reads whether the Coil button is enabled. Example: with
  // bits chosen, going to position 8 of the panel's own node disables the button, and the kind
  // falls back to Register. A coil type always gives a coil.
  state_.coil = type->IsCoilType() || (state_.coil && coilKind_->isEnabled());
  // While a listed tag is loaded, SelectListedTag fills in the tag's own address and bit
  // afterwards, so the defaults are left out.
  if (!loading_) {
    const model::AddressParts first = model::SplitTagAddress(*type, model::FirstAddress(*type));
    for (std::size_t part = 0; part < 3; ++part) parts_[part]->setText(Q(first.parts[part]));
    bit_->setText("00");
  }
  {
    const QSignalBlocker blocker(byteLengths_);
    byteLengths_->clear();
    for (const std::string& text : model::ByteLengthTexts(type->width)) {
      byteLengths_->addItem(Q(text));
    }
    byteLengths_->setCurrentIndex(InitialByteLengthPosition(type->width));
  }
  // Must be set before ShowKind reads it. The length is fixed for two protocols, for positions 2
  // and 7 to 11 of the panel's own node, and for nodes that take no tags.
  lengthChoosable_ = !(node->protocol == 63 || node->protocol == 39) &&
                     !(node->IsOwn() && (index == 2 || (index >= 7 && index <= 11))) &&
                     !TakesNoTags(node->protocol);
  ShowKind();
}

// Brings all controls in line with the chosen type and `state_.coil`. Code that changes either of
// them, or fills the fields, calls this afterwards; it ends by refreshing the size and the address
// preview.
void TagDialog::ShowKind() {
  const model::RegisterType* type = Type();
  const bool coilType = type != nullptr && type->IsCoilType();
  if (coilType) state_.coil = true;
  // While a tag is edited its kind cannot be changed, so this button stays disabled. LeaveEditing
  // clears the id before calling here for that reason.
  registerKind_->setEnabled(!coilType && editing_.value == 0 &&
                            !(Node() != nullptr && TakesNoTags(Node()->protocol)));
  (state_.coil ? coilKind_ : registerKind_)->setChecked(true);
  // The fields are a coil's address or a register's, also where a bit of the register is meant.
  coilOrRegister_->setText(coilType || (type == nullptr && state_.coil) ? "Coil" : "Register");
  const std::size_t count = type != nullptr ? type->parts.size() : 0;
  for (std::size_t part = 0; part < 3; ++part) {
    const bool shown = part < count;
    // A fixed part is shown with its range but is read-only and has no step buttons.
    const bool variable = shown && !type->parts[part].IsFixed();
    parts_[part]->setVisible(shown);
    parts_[part]->setReadOnly(!variable);
    ups_[part]->setVisible(variable);
    downs_[part]->setVisible(variable);
    ranges_[part]->setVisible(shown);
    if (shown) ranges_[part]->setText(Q(model::RangeText(type->parts[part])));
  }
  // The bit number takes the field after the register's last part.
  const bool bitOfRegister = state_.coil && type != nullptr && !coilType;
  // A register with two parts uses columns 0 and 1, so its bit goes to column 2; with three parts
  // it goes to column 3. The slot is taken out of the grid first because a widget stays in its
  // cell until it is removed.
  const int bitColumn = static_cast<int>(std::min<std::size_t>(count, 3));
  fieldGrid_->removeWidget(bitSlot_);
  fieldGrid_->addWidget(bitSlot_, 0, bitColumn, 2, 1, Qt::AlignTop);
  bitSlot_->setVisible(bitOfRegister);
  if (type != nullptr) {
    bitRange_->setText(Q(model::BitRangeText(type->width)));
    const Result<std::string> access = model::AccessText(type->access);
    access_->setText(Q(access ? *access : access.Why().text));
  }
  // A bit has no byte length: the choice stands empty and closed until a register is chosen.
  if (state_.coil) {
    byteLengths_->setCurrentIndex(-1);
  } else if (byteLengths_->currentIndex() < 0 && type != nullptr) {
    byteLengths_->setCurrentIndex(InitialByteLengthPosition(type->width));
  }
  byteLengths_->setEnabled(!state_.coil && lengthChoosable_);
  // Must come after the box is enabled or disabled above, because it may close the box again where
  // the prefix fixes the length.
  ShowByteLengths();
  ShowAddress();
}

void TagDialog::StepBit(bool up) {
  const model::RegisterType* type = Type();
  if (type == nullptr) return;
  const int last = model::LastBitNumber(type->width);
  // Stepping wraps around. If the last bit is 15, up from 15 gives 00 and down from 00 gives 15.
  // An empty field reads as 0, so up gives 01.
  const int bit = bit_->text().toInt();
  const int next = up ? (bit >= last ? 0 : bit + 1) : (bit <= 0 ? last : bit - 1);
  bit_->setText(QString("%1").arg(next, 2, 10, QChar('0')));
  ShowAddress();
}

// Sets `state_.byteLength`, which Draft later stores in the tag. It is 0 for a coil or a bit and
// without a type.
void TagDialog::ShowByteLengths() {
  const model::RegisterType* type = Type();
  const model::NetworkNode* node = Node();
  int length = 0;
  if (type != nullptr && !state_.coil) {
    const model::ByteLengthChoices choices = model::ByteLengthsFor(type->width);
    const int at = byteLengths_->currentIndex();
    // With no entry selected the register's initial length is used, so a register has a length
    // even then.
    length = at >= 0 && static_cast<std::size_t>(at) < choices.lengths.size() ? choices.lengths[at]
                                                                              : choices.initial;
    // This PLC's prefixes say the width of their registers.
    if (node != nullptr && node->ModelName() == "Siemens Step-7 Micro" &&
        type->prefix.size() >= 2) {
      // A prefix of two or more characters that ends in 'W' gives 2 bytes, whatever the box says.
      // Any last letter other than B, W or D keeps the length from the box.
      const char last = type->prefix.back();
      length = last == 'B' ? 1 : last == 'W' ? 2 : last == 'D' ? 4 : length;
      byteLengths_->setEnabled(false);
    }
  }
  state_.byteLength = length;
  size_->setText(Q(model::SizeText(state_.coil, length)));
  const auto captions = type != nullptr && !state_.coil
                            ? model::ByteSelectCaptions(type->width, length)
                            : std::nullopt;
  low_->setVisible(captions.has_value());
  high_->setVisible(captions.has_value());
  if (captions) {
    low_->setText(Q(captions->first));
    high_->setText(Q(captions->second));
  } else {
    // Without two halves to choose from the choice goes back to the low one, so an earlier
    // high-byte choice does not end up in the next tag.
    state_.byteSelect = 0;
  }
  (state_.byteSelect == 1 ? high_ : low_)->setChecked(true);
}

// Checks the typed address as Draft does, but shows a failure only as the red mark and an empty
// preview, since it runs at each keystroke.
void TagDialog::ShowAddress() {
  const model::RegisterType* type = Type();
  if (type == nullptr) {
    address_->clear();
    errorMark_->setVisible(false);
    return;
  }
  editing::TypedAddress typed;
  for (std::size_t part = 0; part < 3; ++part) {
    typed.parts.parts[part] = parts_[part]->text().toStdString();
  }
  // The constructor gets here before the dialog is on screen, when isVisible() is false for each
  // child. isHidden() tells whether the slot itself was hidden. An empty bit field becomes -1, so
  // it is not taken for bit 0.
  if (!bitSlot_->isHidden()) typed.bit = bit_->text().isEmpty() ? -1 : bit_->text().toInt();
  const Status valid = editing::CheckTypedAddress(*type, typed);
  errorMark_->setVisible(!valid);
  address_->setText(valid ? Q(model::ComposeTagAddress(*type, typed.parts, typed.bit)) : "");
}

void TagDialog::Step(std::size_t part, bool up) {
  const model::RegisterType* type = Type();
  if (type == nullptr || part >= type->parts.size()) return;
  parts_[part]->setText(
      Q(model::StepAddressPart(*type, part, parts_[part]->text().toStdString(), up)));
  ShowAddress();
}

// Builds a tag from the fields without changing the application. A failed address check is
// returned to the caller, which reports it.
Result<model::Tag> TagDialog::Draft() const {
  const model::RegisterType* type = Type();
  const model::NetworkNode* node = Node();
  if (type == nullptr || node == nullptr) return Cancelled();
  editing::TypedAddress typed;
  for (std::size_t part = 0; part < 3; ++part) {
    typed.parts.parts[part] = parts_[part]->text().toStdString();
  }
  const bool bitOfRegister = state_.coil && !type->IsCoilType();
  if (bitOfRegister) typed.bit = bit_->text().isEmpty() ? -1 : bit_->text().toInt();
  // The check stands before the bit number is narrowed to uint8_t below, where the -1 of an empty
  // field would become 255.
  ORVEK_TRY(editing::CheckTypedAddress(*type, typed));
  const DataKind kind = bitOfRegister ? DataKind::RegisterBit
                        : state_.coil ? DataKind::Coil
                                      : DataKind::Register;
  const auto access = static_cast<model::TagAccess>(type->access);
  // Unlike in the preview, the address is composed without the bit, which goes into the record as
  // a field of its own. A coil or a bit has no byte half, so 0 is passed for it.
  model::Tag tag = model::InitTagRecord(
      kind, access, model::ComposeTagAddress(*type, typed.parts),
      static_cast<std::uint8_t>(typed.bit.value_or(0)), name_->text().trimmed().toStdString(),
      static_cast<std::uint8_t>(state_.byteLength), state_.coil ? 0 : state_.byteSelect, *node,
      type->prefix, {});
  return tag;
}

void TagDialog::SelectListedTag(int row) {
  // Without a current row the index is -1. It is replaced by the number of tags, one past the
  // last, so that it does not stand for a tag.
  model::Tag* tag = model::GetTagByIndex(app_, row < 0 ? app_.tags.size() : row);
  if (tag == nullptr) return;
  const model::NetworkNode* node = app_.GetTagNode(*tag);
  if (node == nullptr) return;
  // Up to the reset below, the refreshes leave out the slave message and the default address.
  loading_ = true;
  editing_ = tag->id;
  const model::Tag listed = *tag;
  // Has to run before the kind is set: an earlier selection has disabled the Coil button, and
  // ChooseRegisterType drops a bit of a register while that button is disabled. This call enables
  // it again.
  ChooseNode(nodes_->findData(QVariant::fromValue<quint32>(node->id.value)));
  const auto& types = addresses_.TypesOf(node->id);
  if (auto found = model::FindRegisterTypeOfAddress(types, listed.registerPrefix, listed.address);
      found && static_cast<int>(*found) < types_->count()) {
    // Bits of a register count as coil here, too. The flag must be set before ChooseRegisterType,
    // which can keep it but sets it only for coil types.
    state_.coil = listed.kind != DataKind::Register;
    state_.byteSelect = listed.byteSelect;
    ChooseRegisterType(static_cast<int>(*found));
    const model::AddressParts parts = model::SplitTagAddress(types[*found], listed.address);
    for (std::size_t part = 0; part < 3; ++part) parts_[part]->setText(Q(parts.parts[part]));
    bit_->setText(QString("%1").arg(listed.bitNumber, 2, 10, QChar('0')));
    const model::ByteLengthChoices choices = model::ByteLengthsFor(types[*found].width);
    for (std::size_t i = 0; i < choices.lengths.size(); ++i) {
      if (choices.lengths[i] == listed.byteCount)
        byteLengths_->setCurrentIndex(static_cast<int>(i));
    }
    // The texts and the length were set by code, which triggers no refresh, so the size and the
    // preview would still show the values from before.
    ShowKind();
  }
  name_->setText(Q(listed.name));
  loading_ = false;
  // Node, kind and type stay fixed while a tag is edited. This comes last because ChooseNode and
  // ShowKind enable some of these widgets.
  for (QWidget* widget :
       std::initializer_list<QWidget*>{nodes_, registerKind_, coilKind_, types_}) {
    widget->setEnabled(false);
  }
  const bool slave = IsSlaveDriver(app_, node->protocol);
  // Add stays available during editing, so the values of a listed tag can serve as the start for a
  // new one.
  add_->setEnabled(!slave && !TakesNoTags(node->protocol));
  change_->setEnabled(!slave && !TakesNoTags(node->protocol));
  cancel_->setEnabled(true);
  delete_->setEnabled(true);
}

// Ends the editing of a tag but leaves the address fields and the list's selection as they are, so
// the next tag can start from the address shown.
void TagDialog::LeaveEditing() {
  editing_ = {};
  name_->clear();
  change_->setEnabled(false);
  cancel_->setEnabled(false);
  const model::NetworkNode* node = Node();
  const bool none = node != nullptr && TakesNoTags(node->protocol);
  const bool slave = node != nullptr && IsSlaveDriver(app_, node->protocol);
  nodes_->setEnabled(true);
  coilKind_->setEnabled(!none);
  types_->setEnabled(!none && !slave);
  add_->setEnabled(!none && !slave);
  ShowKind();
}

// The draft is moved into AddTag only after its errors have been reported. On a failure the fields
// stay as typed and can be corrected.
void TagDialog::Add() {
  model::NetworkNode* node = Node();
  const model::RegisterType* type = Type();
  if (node == nullptr || type == nullptr) return;
  Result<model::Tag> draft = Draft();
  if (!prompts_.Report(draft)) return;
  const Result<model::TagId> added = editing::AddTag(app_, *node, *type, std::move(*draft));
  if (!prompts_.Report(added)) return;
  LeaveEditing();
  FillTagList(*added);
  // The new row is now current although it is not loaded into the fields, and Delete works on the
  // current row.
  delete_->setEnabled(true);
}

void TagDialog::Change() {
  const model::RegisterType* type = Type();
  if (editing_.value == 0 || type == nullptr) return;
  Result<model::Tag> draft = Draft();
  if (!prompts_.Report(draft)) return;
  const model::TagId id = editing_;
  // The register types come from the tag's own node. If the tag or its node is not found,
  // ChangeTag gets an empty list.
  const model::Tag* tag = app_.FindTag(id);
  const model::NetworkNode* node = tag != nullptr ? app_.GetTagNode(*tag) : nullptr;
  const std::span<const model::RegisterType> types =
      node != nullptr ? addresses_.TypesOf(node->id) : std::span<const model::RegisterType>();
  const Result<editing::TagChange> changed =
      editing::ChangeTag(app_, id, *type, std::move(*draft), types);
  if (!prompts_.Report(changed)) return;
  // A successful change can still say that the old length was kept. The user is told, and the list
  // is refreshed all the same. The tag stays in editing, since `editing_` is not cleared.
  if (changed->lengthKept) prompts_.Notify({std::string(editing::kTagDefined), "Error"});
  FillTagList(id);
}

// Works on the list's current row and not on `editing_`; both the button and the list's delete key
// come here. The id is copied because the pointer should not be used once the tag is gone.
void TagDialog::Delete() {
  const int row = list_->currentRow();
  model::Tag* tag = model::GetTagByIndex(app_, row < 0 ? app_.tags.size() : row);
  if (tag == nullptr) return;
  const model::TagId id = tag->id;
  // Whether the tag may be deleted is checked before the question, so the user is not asked about
  // a deletion that would be refused.
  if (!prompts_.Report(model::CheckTagDeletable(app_, id))) return;
  if (!prompts_.Confirm({std::string(model::kDeleteTagQuestion)})) return;
  if (!prompts_.Report(model::DeleteTag(app_, id))) return;
  LeaveEditing();
  FillTagList();
  const QSignalBlocker blocker(list_);
  // Deleting row 4 makes row 3 current, so Delete can be pressed again at once; after row 0 no row
  // is current. The blocked signals keep the row from being loaded for editing.
  if (row > 0) list_->setCurrentRow(row - 1);
}

// Asks for the CSV file for both import and export; only the purpose differs. Both callers treat
// an empty result as no file chosen.
std::optional<Path> SelectCsvFile(os::Prompts& prompts, os::FileRequest::Purpose purpose) {
  return prompts.ChooseFile({.purpose = purpose,
                             .caption = std::string(editing::kCsvCaption),
                             .filter = std::string(editing::kCsvFilter),
                             .defaultSuffix = "CSV"});
}

// Brings the tags of a CSV file into the chosen node. Nothing is imported until a path has been
// chosen, has passed its check and the file has been read.
void TagDialog::Import() {
  const model::NetworkNode* node = Node();
  if (node == nullptr) return;
  const std::optional<Path> path = SelectCsvFile(prompts_, os::FileRequest::Purpose::Open);
  if (!path) {
    prompts_.Notify({std::string(editing::kNoImportFile), "Error"});
    return;
  }
  if (!prompts_.Report(editing::CheckCsvPath(*path))) return;
  const Result<std::string> text = os::ReadTextFile(*path);
  if (!text) {
    prompts_.Notify({std::string(editing::kCannotOpenCsv), "Error"});
    return;
  }
  const editing::CsvImport outcome =
      editing::ImportTagsFromCsv(app_, node->id, *text, addresses_.TypesOf(node->id));
  FillTagList();
  {
    const QSignalBlocker blocker(list_);
    // Makes the last row current without loading it for editing. With an empty list this is -1,
    // which means no row.
    list_->setCurrentRow(list_->count() - 1);
  }
  prompts_.Notify({editing::CsvImportReport(outcome), "Information"});
}

void RunTagDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                  const os::Installation& installation, TagEditState& state) {
  // A remembered node may no longer exist in this application. The whole state is then reset,
  // since the kind and byte choices were made for that node.
  if (app.nodes.Find(state.node) == nullptr) state = {};
  TagDialog dialog(parent, app, prompts, model::AddressBook(app, installation), state);
  ui::RunModalDialog(dialog);
}

// Needs no dialog or node, as it hands the whole application to the export. Leaving the file
// prompt without a choice gives a message, and the result of the export is reported.
void ExportTagList(const model::Application& app, os::Prompts& prompts) {
  const std::optional<Path> path = SelectCsvFile(prompts, os::FileRequest::Purpose::Save);
  if (!path) {
    prompts.Notify({std::string(editing::kNoExportFile), "Error"});
    return;
  }
  prompts.Report(editing::ExportTagsToCsv(app, *path));
}

}  // namespace orvek::tags
