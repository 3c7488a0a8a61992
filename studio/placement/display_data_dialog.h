// "display_plc_data": a data display in one of three forms, a bit's text, a register's value or
// the text of the range that a register's value lies in. The range commands change the edit
// buffer's list at once, as the list shows it.
#pragma once

#include <optional>

#include <QDialog>

#include "studio/placement/dialog_parts.h"
#include "studio/placement/display_data_rules.h"
#include "studio/placement/value_controls.h"

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QTreeWidget;
class QPushButton;
class QRadioButton;

namespace orvek::placement {

class DisplayDataDialog : public QDialog {
 public:
  /// `editing` is the kind of the display being edited, none for a new one.
  DisplayDataDialog(DialogContext& context, std::optional<ObjectTypeCode> editing, QWidget* parent);

  void accept() override;
  void reject() override;
  /// Close of the range form left no range on an existing display: it is to go.
  bool RemovesObject() const { return removes_; }
  DisplayForm Form() const { return form_; }

 private:
  void ShowForm(DisplayForm form);
  void ChooseType(int position, bool withDefaults);
  void FillRanges(int select = -1);
  void OpenRangeFields(bool open);
  void EditRange();
  void AcceptRangeFields();
  void DeleteRange();
  bool RangeFieldsOpen() const;
  void ShowRangeLabels();
  void Close();
  DataType Type() const;
  DisplayDataFields Fields() const;

  DialogContext& context_;
  objects::ObjectEditBuffer& buffer_;
  const std::optional<ObjectTypeCode> editing_;
  DisplayForm form_ = DisplayForm::BitText;
  std::optional<std::size_t> editingRange_;
  bool removes_ = false;

  QRadioButton* forms_[3];
  QLabel* tagLabel_;
  TagChooser* tags_;
  QWidget* textPart_;
  QLineEdit* onText_;
  QLineEdit* offText_;
  QWidget* valuePart_;
  ValueControls* value_;
  QCheckBox* leadingZeros_;
  QCheckBox* hideData_;
  QWidget* rangePart_;
  QTreeWidget* ranges_;
  QPushButton* define_;
  RuledField* rangeLow_;
  RuledField* rangeHigh_;
  QLineEdit* rangeText_;
  QLabel* lowRange_;
  QLabel* highRange_;
  QPushButton* accept_;
  QPushButton* discard_;
  QPushButton* delete_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* close_;
};

}  // namespace orvek::placement
