// "data_entry" and "data_entry_Pop": the properties of a coil or register entry, in place or
// through a popup keypad. One class serves both; the second lacks the ASCII, hide and keypad
// controls. The dialog reads and writes only the edit buffer; OK checks through the rules.
#pragma once

#include <optional>

#include <QDialog>

#include "studio/placement/data_entry_rules.h"
#include "studio/placement/dialog_parts.h"
#include "studio/placement/value_controls.h"

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QRadioButton;

namespace orvek::placement {

class DataEntryDialog : public QDialog {
 public:
  /// `editing` is the kind of the entry being edited, none for a new one.
  DataEntryDialog(DialogContext& context, EntryDialog form, std::optional<ObjectTypeCode> editing,
                  QWidget* parent);

  void accept() override;
  /// Whether OK made it a coil entry, rather than a register entry.
  bool Coil() const { return coil_; }

 private:
  void BuildCoilPart(QVBoxLayout& layout);
  void BuildRegisterPart(QVBoxLayout& layout);
  void BuildPopupPart(QVBoxLayout& layout);
  void ShowCoilForm();
  void ShowRegisterForm();
  void ChooseType(int position, bool withDefaults);
  /// The default limits, and with both their hints, for a 4-byte tag when `wide`.
  void SetDefaultLimitTexts(bool low, bool high, bool wide);
  void ShowLimitHints(bool wide);
  void FollowTag();
  void EnablePopupChoice();
  void SelectPopupPosition(int position);
  void UpdateFieldRules();
  DataType Type() const;
  bool Wide() const { return IsWide(tags_->ChosenTag()); }
  DataEntryFields Fields() const;

  DialogContext& context_;
  objects::ObjectEditBuffer& buffer_;
  const EntryDialog form_;
  const int mode_;
  const bool ev3_;
  const bool touch_;
  bool coil_ = true;
  std::vector<PopupScreenLine> popups_;

  QRadioButton* coilKind_;
  QRadioButton* registerKind_;
  QLabel* tagLabel_;
  TagChooser* tags_;
  QWidget* coilPart_;
  QLineEdit* onText_;
  QLineEdit* offText_;
  QWidget* registerPart_;
  ValueControls* value_;
  RuledField* low_;
  RuledField* high_;
  QLabel* lowHint_;
  QLabel* highHint_;
  QCheckBox* hideData_ = nullptr;
  QCheckBox* editWithExisting_ = nullptr;
  QGroupBox* popupGroup_ = nullptr;
  QCheckBox* keypad_ = nullptr;
  QLabel* popupLabel_ = nullptr;
  QComboBox* popupScreens_ = nullptr;
};

}  // namespace orvek::placement
