/*
 * Supplies the controls and helpers that the placement dialogs are built from. TagChooser and the
 * combo fillers keep list positions in step with ids, type numbers and format indexes, so the
 * dialogs can work from a current index alone. RuledField corrects typing by a rule that the
 * dialog replaces when the type or tag changes, and OperationRow ties five buttons to one operand
 * field. Report shows a refusal and uses its field name to find the control by object name, so
 * those names must match.
 */
#include "studio/placement/dialog_parts.h"

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>

#include "platform/os/text.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/resources/help_topics.h"
#include "studio/resources/icons.h"
#include "studio/tags/tag_dialog.h"

namespace orvek::placement {

TagChooser::TagChooser(model::Application& app, const char* name) : app_(app) {
  setObjectName(name);
  setMinimumContentsLength(24);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

// The filters are remembered so that OpenTagEditor can refill the list the same way. `tags_` is
// set before the items, since each item's position is looked up in it.
void TagChooser::Fill(model::KindFilter kind, model::AccessFilter access, model::TagId select) {
  kind_ = kind;
  access_ = access;
  tags_ = model::ChooseTags(app_, model::TagChooser::All, kind, access);
  clear();
  for (const std::string& text : model::ChooserTexts(app_, tags_)) addItem(ui::FromAnsi(text));
  // Must come last: adding to an empty combo makes the first item current, and this replaces that
  // choice, with none if the tag is not listed.
  Select(select);
}

void TagChooser::Select(model::TagId tag) {
  const auto found = std::find(tags_.begin(), tags_.end(), tag);
  setCurrentIndex(tag && found != tags_.end() ? static_cast<int>(found - tags_.begin()) : -1);
}

model::TagId TagChooser::Chosen() const {
  const int at = currentIndex();
  return at >= 0 && at < static_cast<int>(tags_.size()) ? tags_[at] : model::TagId{};
}

// The tag is looked up by id at each call, so no pointer is held while the tag dialog changes the
// project.
const model::Tag* TagChooser::ChosenTag() const { return app_.FindTag(Chosen()); }

RuledField::RuledField(const char* name, int maxLength) {
  setObjectName(name);
  setMaxLength(maxLength);
  // textEdited is emitted for the user's typing but not for setText, so the correction below does
  // not call itself, and text set by code is not checked.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!rule_) return;
    std::string checked = Text();
    os::ValidateNumericField(checked, rule_->kind, rule_->limits);
    // Setting the text moves the cursor to the end, so it is done only when the rule changed
    // something.
    if (checked != Text()) setText(QString::fromStdString(checked));
  });
}

// Text already in the field is left alone; the new rule applies from the next edit.
void RuledField::SetRule(std::optional<FieldRule> rule) { rule_ = std::move(rule); }

OperationRow::OperationRow(const char* name, const QString& title, const QString& range) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  title_ = RedLabel(title);
  layout->addWidget(title_);
  const char* const marks[] = {"NOP", "+", "-", "*", "/"};
  for (int i = 0; i < 5; ++i) {
    auto* button = new QToolButton;
    button->setObjectName(QString("%1_%2").arg(name).arg(i));
    button->setText(marks[i]);
    button->setCheckable(true);
    button->setMinimumWidth(34);
    // As tall as the operand field beside it, so that the rows of buttons stand as far apart
    // as the rows of fields above them.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(button);
    buttons_.push_back(button);
    connect(button, &QToolButton::clicked, this, [this, i] {
      // The button's place is the operation's value, so `marks` must follow the order of the
      // enumeration. Qt has already toggled the clicked button; this call checks it again if it
      // was on, so one stays checked.
      SetOperation(static_cast<formats::Operation>(i));
      if (i != 0) operand_->setFocus();
      onChosen(operation_);
    });
  }
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  operand_ = new RuledField(name, 12);
  operand_->setMaximumWidth(110);
  layout->addWidget(operand_);
  range_ = BlueLabel(range);
  range_->setObjectName(QString("%1Range").arg(name));
  layout->addWidget(range_);
  layout->addStretch();
  // Needs the operand field and the range label, so it can run only after both are made.
  SetOperation(formats::Operation::None);
}

// Choosing None also empties the operand, so a later operation starts with a blank field.
// `onChosen` is not called from here, only from a click.
void OperationRow::SetOperation(formats::Operation operation) {
  operation_ = operation;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setChecked(static_cast<int>(i) == static_cast<int>(operation));
  }
  const bool on = operation != formats::Operation::None;
  if (!on) operand_->clear();
  operand_->setEnabled(on);
  range_->setEnabled(on);
}

// `labels` holds labels outside the forms and is taken by value, because the forms' own are added
// to it. Rows without a label are passed over.
void AlignLabelColumn(const std::vector<QFormLayout*>& forms, std::vector<QLabel*> labels) {
  for (QFormLayout* form : forms) {
    for (int row = 0; row < form->rowCount(); ++row) {
      QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
      if (auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr) {
        labels.push_back(label);
      }
    }
  }
  int widest = 0;
  for (const QLabel* label : labels) {
    // The minimum width counts too, so a repeated call can widen the column but not narrow it.
    widest = std::max({widest, label->sizeHint().width(), label->minimumWidth()});
  }
  for (QLabel* label : labels) label->setMinimumWidth(widest);
}

void ShowOperationControls(OperationRow& first, OperationRow& second, bool show) {
  for (OperationRow* row : {&first, &second}) {
    row->setVisible(show);
    row->setEnabled(show);
    // A hidden row must not keep an operation that the user cannot see.
    if (!show) row->SetOperation(formats::Operation::None);
  }
}

void FillDataEntryTypeCombo(QComboBox& combo, bool ev3) {
  combo.clear();
  for (const DataTypeChoice& choice : DataEntryTypes(ev3)) {
    combo.addItem(QString::fromUtf8(choice.text.data(), static_cast<int>(choice.text.size())));
  }
}

void FillFormatCombo(QComboBox& combo, DataType type) {
  combo.clear();
  // The lines hold an ANSI sign byte, so they are converted as ANSI rather than UTF-8. An item's
  // position is the format index.
  for (const std::string& line : FormatLines(type)) combo.addItem(ui::FromAnsi(line));
}

void FillDataTypeCombo(QComboBox& combo) {
  combo.clear();
  for (const std::string_view name : kNumberTypeNames) {
    combo.addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  }
}

// The caller keeps the returned lines to turn a combo position back into a screen number.
std::vector<PopupScreenLine> FillPopupScreenCombo(QComboBox& combo, const model::Application& app) {
  combo.clear();
  std::vector<PopupScreenLine> lines = PopupScreenLines(app);
  for (const PopupScreenLine& line : lines) combo.addItem(ui::FromAnsi(line.text));
  return lines;
}

// `bcd` is the place of BCD in the caller's list. False means either unsigned or no tag; without a
// tag or its node the type stays as it was.
bool SelectDataTypeForTag(const model::Application& app, const TagChooser& tags, QComboBox& types,
                          int bcd) {
  const std::optional<formats::NumberType> type = DataTypeForTag(app, tags.Chosen());
  if (!type) return false;
  const bool isBcd = *type == formats::NumberType::Bcd;
  types.setCurrentIndex(isBcd ? bcd : 0);
  return isBcd;
}

void SetOperandRangeText(QLabel& label, int signedness, bool wide) {
  const std::string text = OperandRangeText(signedness, wide);
  // The row has room for the range on one line; broken in two it would make the row taller than
  // its buttons and set the two rows of operations further apart than the rows above them.
  if (!text.empty()) label.setText(QString::fromStdString(text).simplified());
}

void SetLimitRangeTexts(QLabel& low, QLabel& high, int type, bool wide, bool ev3) {
  if (const auto texts = LimitRangeTexts(type, wide, ev3)) {
    low.setText(QString::fromStdString(texts->first));
    high.setText(QString::fromStdString(texts->second));
  }
}

// Checks nothing by itself: it sets the rule for later typing. A position above 4, such as float,
// removes the rule.
void ValidateLimitField(RuledField& field, int position, bool wide) {
  field.SetRule(LimitFieldRule(position, wide));
}

void ValidateValueForDataType(RuledField& field, int type, bool wide) {
  // A float is typed freely: the bar's limits then read it as a number.
  field.SetRule(type == 4 ? std::optional<FieldRule>(FieldRule{os::NumberKind::Unchecked, {}})
                          : ValueFieldRule(type, wide));
}

QToolButton* NewTagButton() {
  auto* button = new QToolButton;
  button->setObjectName("newTag");
  button->setIcon(resources::CommandIcon("tags"));
  button->setToolTip("Tag database");
  return button;
}

void RunTagDialogOver(QWidget& dialog, DialogContext& context) {
  tags::TagEditState fresh;
  // Without a shared editing state in the context, `fresh` serves this one run and is then lost.
  tags::RunTagDialog(&dialog, context.app, context.prompts, context.installation,
                     context.tagEditing != nullptr ? *context.tagEditing : fresh);
}

void OpenTagEditor(QDialog& dialog, DialogContext& context, TagChooser& tags) {
  model::TagId chosen = tags.Chosen();
  std::vector<model::TagId> before;
  for (const model::Tag& tag : context.app.tags) before.push_back(tag.id);
  dialog.setEnabled(false);
  RunTagDialogOver(dialog, context);
  dialog.setEnabled(true);
  for (const model::Tag& tag : context.app.tags) {
    // The ids are compared because the dialog does not report what it added. Of several new tags
    // the last in the project's order wins: with 1 and 2 before, and 1, 2, 7 and 9 after, 9 is
    // chosen.
    if (std::find(before.begin(), before.end(), tag.id) == before.end()) chosen = tag.id;
  }
  // A chosen tag that was deleted, or that the chooser's filters leave out, ends with nothing
  // selected.
  tags.Fill(tags.Kind(), tags.Access(), chosen);
}

namespace {

QLabel* ColouredLabel(QString text, QWidget* buddy, const char* colour) {
  // A mark shows only where it moves the focus to a field.
  if (buddy == nullptr) text.remove('&');
  auto* label = new QLabel(text);
  label->setStyleSheet(QString("color: %1").arg(colour));
  if (buddy != nullptr) label->setBuddy(buddy);
  return label;
}

}  // namespace

QLabel* RedLabel(const QString& text, QWidget* buddy) {
  return ColouredLabel(text, buddy, "#800000");
}

QLabel* BlueLabel(const QString& text, QWidget* buddy) {
  return ColouredLabel(text, buddy, "#000080");
}

QDialogButtonBox* OkCancelButtons(QDialog& dialog, int helpTopic) {
  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton("&Ok", QDialogButtonBox::AcceptRole);
  ok->setObjectName("ok");
  ok->setDefault(true);
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("cancel");
  // Topic 0 stands for a dialog without help and gives no button.
  if (helpTopic != 0) {
    QPushButton* help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    help->setObjectName("help");
    QObject::connect(help, &QPushButton::clicked, &dialog,
                     [helpTopic] { resources::ShowHelpTopic(helpTopic); });
  }
  // accept is virtual, so a dialog's own override runs here and can keep the dialog open by not
  // calling the base.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

void FitToContents(QDialog& dialog, int widest) {
  QLayout* layout = dialog.layout();
  if (layout == nullptr) return;
  // The parts learn of what they hid only once their events run: they are asked now, innermost
  // first, and their sizes counted afresh by the layouts they stand in.
  const QList<QWidget*> parts = dialog.findChildren<QWidget*>();
  // findChildren lists a parent before its children, so walking backwards reaches the innermost
  // parts first.
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (QLayout* own = (*part)->layout()) own->invalidate();
    (*part)->updateGeometry();
  }
  layout->invalidate();
  const QSize hint = layout->totalSizeHint();
  const QMargins margins = layout->contentsMargins();
  // `widest` is a lower bound on the content's width. With a hint of 300, `widest` 320 and margins
  // of 9 each side, the width becomes 338. The size is fixed, so this must be called again after
  // parts are shown or hidden.
  dialog.setFixedSize(std::max(hint.width(), widest + margins.left() + margins.right()),
                      hint.height());
}

// Returns true when there is no refusal. Focus moves after the message, and stays where it was if
// no control bears the name.
bool Report(QDialog& dialog, os::Prompts& prompts, const Checked& checked) {
  if (!checked) return true;
  prompts.Report(checked->why);
  if (!checked->field.empty()) {
    if (auto* field = dialog.findChild<QWidget*>(QString::fromStdString(checked->field))) {
      field->setFocus();
    }
  }
  return false;
}

namespace {

class ProjectTextValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    // Invalid, not Intermediate, makes the field reject the keystroke at once.
    return ui::ToAnsi(input) ? Acceptable : Invalid;
  }
};

}  // namespace

// The field is the validator's parent and deletes it.
void TakeProjectTextOnly(QLineEdit& field) { field.setValidator(new ProjectTextValidator(&field)); }

// Characters without an ANSI form are dropped, so the result can be shorter than the text shown.
std::string ProjectText(const QLineEdit& field) {
  std::string text;
  for (const QChar c : field.text()) {
    if (const std::optional<char> ansi = os::AnsiOf(c.unicode())) text += *ansi;
  }
  return text;
}

// No tag counts as narrow, so the limits shown are then those of a word.
bool IsWide(const model::Tag* tag) { return tag != nullptr && tag->byteCount == 4; }

}  // namespace orvek::placement
