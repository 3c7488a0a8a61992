// The controls of a register value that the data entries and the data displays share: its data
// type and format, its two operations, and an ASCII value's length and byte order. Each dialog
// puts them where its form has them.
#pragma once

#include <string>

#include <QObject>

#include "studio/placement/dialog_parts.h"
#include "studio/placement/value_fields.h"

class QBoxLayout;
class QFormLayout;
class QGroupBox;
class QRadioButton;

namespace orvek::placement {

class ValueControls : public QObject {
 public:
  /// `ascii` offers the two ASCII types, with their length and byte order; `secondRange` is the
  /// range text beside the second operand.
  ValueControls(bool ascii, const QString& secondRange);

  void AddTypeRows(QFormLayout& rows);
  void AddOperationRows(QBoxLayout& layout);
  /// The length and the byte order; only where the ASCII types are offered.
  void AddAsciiRows(QBoxLayout& layout);
  /// The width of the widest of these rows, shown or not.
  int Widest() const;
  /// The labels that stand in the dialog's label column, the type rows' among them.
  std::vector<QLabel*> ColumnLabels() const;

  QComboBox& Types() const { return *types_; }
  OperationRow& First() const { return *first_; }
  OperationRow& Second() const { return *second_; }
  DataType Type() const;
  /// What the rows hold, for the dialog's OK.
  ValueFields Fields() const;

  /// Shows what the type has: its formats (its default one when `withDefaults`, which also
  /// clears the operations; else the one chosen stays), the operations for unsigned and signed, and
  /// for the ASCII types the byte order and the length (the numeric one's too when
  /// `numericLength`), from the buffer.
  void ShowType(DataType type, bool withDefaults, bool numericLength,
                const objects::ObjectEditBuffer& buffer);
  /// Shows an existing value: its type, format and operations.
  void ShowValueOf(const objects::ObjectEditBuffer& buffer, bool numericLength);

  /// Called with the list position when the user chooses a type.
  std::function<void(int)> onTypeChosen = [](int) {};

 private:
  QComboBox* types_;
  QComboBox* formats_;
  QFormLayout* typeRows_ = nullptr;
  OperationRow* first_;
  OperationRow* second_;
  QWidget* lengthRow_ = nullptr;
  QLabel* lengthLabel_ = nullptr;
  RuledField* length_ = nullptr;
  QGroupBox* byteOrder_ = nullptr;
  QRadioButton* lowFirst_ = nullptr;
  QRadioButton* highFirst_ = nullptr;
};

/// The row of a tag list: its label, the list and the button to the tag editor.
struct TagRow {
  QLabel* label;
  TagChooser* tags;
  QToolButton* newTag;
};
TagRow AddTagRow(QBoxLayout& layout, model::Application& app);

}  // namespace orvek::placement
