// What the property dialogs have in common: a tag chooser with its button to the tag editor,
// labels in the dialogs' colours, and showing a refusal at its field.
#pragma once

#include <functional>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "studio/model/tag_lists.h"
#include "studio/placement/data_types.h"
#include "studio/placement/field_refusal.h"
#include "studio/placement/property_dialogs.h"

class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QToolButton;

namespace orvek::placement {

/// A list of the tags that pass a filter, in the application's order, which knows their ids.
class TagChooser : public QComboBox {
 public:
  TagChooser(model::Application& app, const char* name);

  /// Fills the list anew and selects `select`, or nothing.
  void Fill(model::KindFilter kind, model::AccessFilter access, model::TagId select = {});
  /// Selects the tag, or nothing where it is not listed.
  void Select(model::TagId tag);
  model::TagId Chosen() const;
  const model::Tag* ChosenTag() const;
  model::KindFilter Kind() const { return kind_; }
  model::AccessFilter Access() const { return access_; }

 private:
  model::Application& app_;
  model::KindFilter kind_ = model::KindFilter::Any;
  model::AccessFilter access_ = model::AccessFilter::Readable;
  std::vector<model::TagId> tags_;
};

/// A field whose typing follows a rule that changes with the data type: each keystroke is
/// checked, and one that the rule refuses is taken out again. No rule takes any text.
class RuledField : public QLineEdit {
 public:
  explicit RuledField(const char* name, int maxLength = 20);
  void SetRule(std::optional<FieldRule> rule);
  std::string Text() const { return text().toStdString(); }

 private:
  std::optional<FieldRule> rule_;
};

/// A row of the five operation buttons (none, add, subtract, multiply, divide) with the operand
/// field and its range: the buttons and the field are named `name_0` to `name_4` and `name`.
class OperationRow : public QWidget {
 public:
  OperationRow(const char* name, const QString& title, const QString& range);

  /// Shows the operation's button pressed; none empties and disables the operand.
  void SetOperation(formats::Operation operation);
  formats::Operation Operation() const { return operation_; }
  RuledField& Operand() { return *operand_; }
  QLabel& Range() { return *range_; }
  QLabel& Title() { return *title_; }
  std::function<void(formats::Operation)> onChosen = [](formats::Operation) {};

 private:
  formats::Operation operation_ = formats::Operation::None;
  std::vector<QToolButton*> buttons_;
  RuledField* operand_;
  QLabel* range_;
  QLabel* title_;
};

/// Gives the labels, and those of the forms' label column, the widest one's width, so that the
/// fields beside them all start at one edge.
void AlignLabelColumn(const std::vector<QFormLayout*>& forms, std::vector<QLabel*> labels);

/// Shows and enables, or hides and disables, both operation rows; hidden rows have none.
void ShowOperationControls(OperationRow& first, OperationRow& second, bool show);

// The lists and range texts of the data types, as the dialogs show them.
void FillDataEntryTypeCombo(QComboBox& combo, bool ev3);
void FillFormatCombo(QComboBox& combo, DataType type);
void FillDataTypeCombo(QComboBox& combo);
/// The popup screens that a keypad entry may open; the lines, in the list's order.
std::vector<PopupScreenLine> FillPopupScreenCombo(QComboBox& combo, const model::Application& app);
/// Selects BCD in the data-type list for a tag of a node of driver 6, else the first type; true
/// for BCD. Nothing changes without a tag. `bcd` is BCD's position in that list.
bool SelectDataTypeForTag(const model::Application& app, const TagChooser& tags, QComboBox& types,
                          int bcd);
void SetOperandRangeText(QLabel& label, int signedness, bool wide);
void SetLimitRangeTexts(QLabel& low, QLabel& high, int type, bool wide, bool ev3);
/// How a limit field is typed for the data-entry list's type, and for the five-type list.
void ValidateLimitField(RuledField& field, int position, bool wide);
void ValidateValueForDataType(RuledField& field, int type, bool wide);

/// The button beside a tag list that opens the tag editor, with its picture.
QToolButton* NewTagButton();

/// Runs the tag editor over `dialog`, disabled meanwhile, and fills the list again: a tag just
/// made is selected, else the one that was.
void OpenTagEditor(QDialog& dialog, DialogContext& context, TagChooser& tags);
/// Runs the tag dialog over a property dialog, at the node and kind chosen last.
void RunTagDialogOver(QWidget& dialog, DialogContext& context);

/// A label in the dark red (or dark blue) of the dialogs' headings.
QLabel* RedLabel(const QString& text, QWidget* buddy = nullptr);
QLabel* BlueLabel(const QString& text, QWidget* buddy = nullptr);

/// "&Ok", "&Cancel" and, for a help topic other than 0, "&Help", named "ok", "cancel" and
/// "help", which accept, reject and open the topic.
QDialogButtonBox* OkCancelButtons(QDialog& dialog, int helpTopic = 0);

/// Gives a dialog whose forms show and hide parts the height of what it shows now, and a width
/// that does not change from one form to another: at least `widest`, the width of the widest
/// part that any of its forms shows.
void FitToContents(QDialog& dialog, int widest = 0);

/// Shows the refusal and puts the focus on its field; true when there was none.
bool Report(QDialog& dialog, os::Prompts& prompts, const Checked& checked);

/// Lets the field take only the characters that a project's 8-bit texts have (Windows-1252):
/// another is refused as it is typed or pasted.
void TakeProjectTextOnly(QLineEdit& field);
/// The field's text as the project keeps it, in Windows-1252.
std::string ProjectText(const QLineEdit& field);

/// The byte count that the ranges of a tag follow: 4 for a 4-byte tag, else 2.
bool IsWide(const model::Tag* tag);

}  // namespace orvek::placement
