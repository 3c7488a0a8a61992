/*
 * Builds the controls for a value's data type, format, two operations, length and byte order,
 * loads them from the edit buffer and reads them back as raw text and indices. The constructor
 * makes the widgets and the Add functions hand them to a dialog's layouts; ShowValueOf then loads
 * a buffer, with ShowType deciding which rows the type needs. The ASCII controls are made on
 * request, so the other methods test their pointers before use.
 */
#include "studio/placement/value_controls.h"

#include <algorithm>

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

namespace orvek::placement {

using T = DataType;

ValueControls::ValueControls(bool ascii, const QString& secondRange) {
  types_ = new QComboBox;
  types_->setObjectName("type");
  FillDataEntryTypeCombo(*types_, ascii);
  formats_ = new QComboBox;
  formats_->setObjectName("format");
  first_ = new OperationRow("operand1", "1st-operation", "[ 0 to 65535 ]");
  second_ = new OperationRow("operand2", "2nd-operation", secondRange);
  // Qt emits `activated` for the user's choice and not for setCurrentIndex, so loading a buffer
  // does not run onTypeChosen.
  QObject::connect(types_, &QComboBox::activated, this, [this](int at) { onTypeChosen(at); });
  if (!ascii) return;
  lengthRow_ = new QWidget;
  auto* lengthLayout = new QHBoxLayout(lengthRow_);
  lengthLayout->setContentsMargins(0, 0, 0, 0);
  length_ = new RuledField("length", 3);
  length_->SetRule(FieldRule{os::NumberKind::Decimal, {"1", "255"}});
  length_->setMaximumWidth(60);
  lengthLabel_ = RedLabel("Length", length_);
  lengthLayout->addWidget(lengthLabel_);
  lengthLayout->addWidget(length_);
  lengthLayout->addWidget(BlueLabel("( 1 to 255 )"));
  lengthLayout->addStretch();
  byteOrder_ = new QGroupBox("Byte Order");
  byteOrder_->setObjectName("byteOrder");
  auto* orders = new QHBoxLayout(byteOrder_);
  lowFirst_ = new QRadioButton("Low byte - High byte");
  lowFirst_->setObjectName("lowFirst");
  highFirst_ = new QRadioButton("High byte - Low byte");
  highFirst_->setObjectName("highFirst");
  orders->addWidget(lowFirst_);
  orders->addWidget(highFirst_);
}

void ValueControls::AddTypeRows(QFormLayout& rows) {
  // Kept because ShowType hides the format row through this layout and ColumnLabels finds the
  // labels in it.
  typeRows_ = &rows;
  rows.addRow(RedLabel("&Data Type", types_), types_);
  rows.addRow(RedLabel("&Format", formats_), formats_);
}

void ValueControls::AddOperationRows(QBoxLayout& layout) {
  layout.addWidget(first_);
  layout.addWidget(second_);
}

void ValueControls::AddAsciiRows(QBoxLayout& layout) {
  if (lengthRow_ == nullptr) return;
  layout.addWidget(lengthRow_);
  layout.addWidget(byteOrder_);
}

std::vector<QLabel*> ValueControls::ColumnLabels() const {
  std::vector<QLabel*> labels{&first_->Title(), &second_->Title()};
  if (lengthLabel_ != nullptr) labels.push_back(lengthLabel_);
  for (QWidget* field : {static_cast<QWidget*>(types_), static_cast<QWidget*>(formats_)}) {
    if (typeRows_ == nullptr) break;
    if (auto* label = qobject_cast<QLabel*>(typeRows_->labelForField(field))) {
      labels.push_back(label);
    }
  }
  return labels;
}

int ValueControls::Widest() const {
  int widest = std::max(first_->sizeHint().width(), second_->sizeHint().width());
  if (byteOrder_ != nullptr) widest = std::max(widest, byteOrder_->sizeHint().width());
  return widest;
}

DataType ValueControls::Type() const {
  // Looks the row up in the list with ASCII even if the combo was filled without it, so the types
  // that both lists share must stand at the same positions. With nothing chosen the index is -1
  // and the type is Unsigned.
  const std::vector<DataTypeChoice> choices = DataEntryTypes(true);
  const int at = types_->currentIndex();
  return at >= 0 && at < static_cast<int>(choices.size()) ? choices[at].letter : T::Unsigned;
}

ValueFields ValueControls::Fields() const {
  // Without ASCII controls the length is empty and the low byte comes first. Operands are passed
  // on as typed, with no parsing here.
  return {.type = Type(),
          .formatIndex = formats_->currentIndex(),
          .operation1 = first_->Operation(),
          .operation2 = second_->Operation(),
          .operand1 = first_->Operand().Text(),
          .operand2 = second_->Operand().Text(),
          .length = length_ != nullptr ? length_->Text() : std::string(),
          .lowByteFirst = highFirst_ == nullptr || !highFirst_->isChecked()};
}

void ValueControls::ShowType(DataType type, bool withDefaults, bool numericLength,
                             const objects::ObjectEditBuffer& buffer) {
  const bool ascii = formats::IsAscii(type);
  if (lengthRow_ != nullptr) {
    // Plain ASCII shows the length in any case, the other ASCII types when `numericLength` asks
    // for it. The row needs a parent by now: Qt shows a parentless widget as a window of its own.
    lengthRow_->setVisible(type == T::Ascii || (numericLength && ascii));
    byteOrder_->setVisible(ascii);
    if (ascii) {
      length_->setText(QString::number(buffer.ascii.length));
      (buffer.ascii.byteOrder == formats::ByteOrder::LowFirst ? lowFirst_ : highFirst_)
          ->setChecked(true);
    }
  }
  if (typeRows_ != nullptr) typeRows_->setRowVisible(formats_, type != T::Ascii);
  const bool operations = type == T::Unsigned || type == T::Signed;
  ShowOperationControls(*first_, *second_, operations);
  if (operations && withDefaults) {
    first_->SetOperation(formats::Operation::None);
    second_->SetOperation(formats::Operation::None);
  }
  // Shown again without defaults, the type keeps the format that was chosen.
  const int chosen = formats_->currentIndex();
  // Refilling a combo can change its current index, so the choice is read beforehand.
  FillFormatCombo(*formats_, type);
  formats_->setCurrentIndex(withDefaults ? DefaultFormatIndex(type) : chosen);
}

void ValueControls::ShowValueOf(const objects::ObjectEditBuffer& buffer, bool numericLength) {
  // A type past the end of the combo falls back to its last entry: position 7 in a list of 6
  // becomes 5.
  const int position = std::min(DataTypePosition(buffer.dataType), types_->count() - 1);
  types_->setCurrentIndex(position);
  // Takes the type from the combo and not from the buffer, so that the visible rows match the
  // entry shown after the fallback. The format this leaves is replaced next.
  ShowType(Type(), false, numericLength, buffer);
  // A code that the type's list lacks shows the type's default format.
  formats_->setCurrentIndex(GetFormatIndexFromCode(buffer.formatCode, buffer.dataType)
                                .value_or(DefaultFormatIndex(buffer.dataType)));
  for (int step = 0; step < 2; ++step) {
    OperationRow& row = step == 0 ? *first_ : *second_;
    row.SetOperation(buffer.arithmetic.steps[step].operation);
    // Asks the row, not the buffer, whether an operation is set; with none, the operand's text
    // stays as it was.
    if (row.Operation() != formats::Operation::None) {
      row.Operand().setText(QString::number(buffer.arithmetic.steps[step].operand.Get()));
    }
  }
}

TagRow AddTagRow(QBoxLayout& layout, model::Application& app) {
  auto* row = new QHBoxLayout;
  // The label starts as null because making it takes the chooser, which has to exist first.
  TagRow made{nullptr, new TagChooser(app, "tag"), NewTagButton()};
  made.label = RedLabel("Register-&Tag", made.tags);
  // Wide enough for both of its texts.
  made.label->setMinimumWidth(made.label->sizeHint().width() + 6);
  row->addWidget(made.label);
  row->addWidget(made.tags, 1);
  row->addWidget(made.newTag);
  layout.addLayout(row);
  return made;
}

}  // namespace orvek::placement
