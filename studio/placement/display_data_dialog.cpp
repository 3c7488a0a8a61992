/*
 * Builds and runs a dialog that edits one data display in one of three forms. The widgets are made
 * once; switching the form shows one part, hides the other two and fills the tag list anew. Bit
 * texts and register values stay in the widgets until accept() collects them and AcceptDisplayData
 * checks them and writes them to the edit buffer. Ranges go the other way: adding, changing or
 * deleting one alters the buffer's list first, and the view is filled from it. Close() and
 * reject() therefore have to settle what becomes of ranges that are already changed.
 */
#include "studio/placement/display_data_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/shown_text.h"
#include "studio/tags/delete_key_list.h"

namespace orvek::placement {
namespace {

using T = DataType;

}  // namespace

// Makes the widgets of all three forms before it shows one, since ShowForm sets the visibility of
// each part and button. The start form follows from `editing`; a new display starts as bit text.
DisplayDataDialog::DisplayDataDialog(DialogContext& context, std::optional<ObjectTypeCode> editing,
                                     QWidget* parent)
    : QDialog(parent), context_(context), buffer_(context.buffer), editing_(editing) {
  setObjectName("display_plc_data");
  setWindowTitle("Display data");
  auto* layout = new QVBoxLayout(this);

  auto* formRow = new QHBoxLayout;
  QLabel* formLabel = RedLabel("Type");
  formRow->addWidget(formLabel);
  // Both arrays must keep the order of DisplayForm's values: a click casts the index to a form,
  // and the start form is cast back to an index below.
  const char* const names[] = {"bitText", "registerValue", "registerText"};
  const QString texts[] = {"&Bit Text", "Register &Value", "&Register Text"};
  for (int i = 0; i < 3; ++i) {
    forms_[i] = new QRadioButton(texts[i]);
    forms_[i]->setObjectName(names[i]);
    formRow->addWidget(forms_[i]);
    connect(forms_[i], &QRadioButton::clicked, this,
            [this, i] { ShowForm(static_cast<DisplayForm>(i)); });
  }
  formRow->addStretch();
  layout->addLayout(formRow);

  const TagRow tagRow = AddTagRow(*layout, context.app);
  tagLabel_ = tagRow.label;
  tags_ = tagRow.tags;
  QToolButton* newTag = tagRow.newTag;

  textPart_ = new QWidget;
  auto* textForm = new QFormLayout(textPart_);
  textForm->setContentsMargins(0, 0, 0, 0);
  onText_ = new QLineEdit;
  onText_->setObjectName("onText");
  offText_ = new QLineEdit;
  offText_->setObjectName("offText");
  // Only Windows-1252 characters get in, one byte each, so the length limit in characters is also
  // the limit in bytes that AcceptDisplayData cuts to.
  for (QLineEdit* field : {onText_, offText_}) {
    field->setMaxLength(kMaxDisplayText);
    TakeProjectTextOnly(*field);
  }
  textForm->addRow(RedLabel("Bit &On Text", onText_), onText_);
  textForm->addRow(RedLabel("Bit O&ff Text", offText_), offText_);
  layout->addWidget(textPart_);

  valuePart_ = new QWidget;
  auto* value = new QVBoxLayout(valuePart_);
  value->setContentsMargins(0, 0, 0, 0);
  auto* valueForm = new QFormLayout;
  value->addLayout(valueForm);
  value_ = new ValueControls(context.app.IsEv3(), "[ 0 to 65535]");
  // From here on the dialog owns the controls and deletes them with itself.
  value_->setParent(this);
  value_->AddTypeRows(*valueForm);
  leadingZeros_ = new QCheckBox("&Leading zeros blank");
  leadingZeros_->setObjectName("leadingZerosBlank");
  valueForm->addRow(leadingZeros_);
  for (OperationRow* row : {&value_->First(), &value_->Second()}) {
    row->Operand().SetRule(FieldRule{os::NumberKind::Decimal, {"0", "65535"}});
  }
  value_->AddOperationRows(*value);
  value_->AddAsciiRows(*value);
  hideData_ = new QCheckBox("Hide data");
  hideData_->setObjectName("hideData");
  value->addWidget(hideData_);
  layout->addWidget(valuePart_);

  rangePart_ = new QWidget;
  auto* range = new QVBoxLayout(rangePart_);
  range->setContentsMargins(0, 0, 0, 0);
  // The Delete key deletes the chosen range.
  auto* list = new tags::DeleteKeyTree;
  list->setRootIsDecorated(false);
  list->setHeaderLabels({"Low limit", "High Limit", "Text"});
  list->header()->setStretchLastSection(true);
  list->setColumnWidth(0, 90);
  list->setColumnWidth(1, 90);
  // The key gets here whatever the state of the Delete button, so DeleteRange checks for itself
  // whether deleting is possible now.
  list->onDelete = [this] { DeleteRange(); };
  ranges_ = list;
  ranges_->setObjectName("ranges");
  ranges_->setMinimumHeight(110);
  range->addWidget(ranges_);
  define_ = tags::DialogButton("&Define new range", "defineRange");
  range->addWidget(define_);
  auto* fields = new QFormLayout;
  // Eleven characters leave room for the largest 32-bit limit, 4294967295, which has ten digits.
  rangeLow_ = new RuledField("rangeLow", 11);
  rangeHigh_ = new RuledField("rangeHigh", 11);
  rangeText_ = new QLineEdit;
  rangeText_->setObjectName("rangeText");
  rangeText_->setMaxLength(kMaxDisplayText);
  TakeProjectTextOnly(*rangeText_);
  lowRange_ = BlueLabel("[ 0 to 65535 ]");
  highRange_ = BlueLabel("[ 0 to 65535 ]");
  const auto withRange = [](QWidget* field, QLabel* label) {
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addWidget(label, 1);
    return row;
  };
  fields->addRow(RedLabel("&Low Limit", rangeLow_), withRange(rangeLow_, lowRange_));
  fields->addRow(RedLabel("&High Limit", rangeHigh_), withRange(rangeHigh_, highRange_));
  fields->addRow(RedLabel("Te&xt", rangeText_), rangeText_);
  range->addLayout(fields);
  auto* rangeButtons = new QHBoxLayout;
  accept_ = tags::DialogButton("&Accept", "acceptRange");
  discard_ = tags::DialogButton("&Discard", "discardRange");
  delete_ = tags::DialogButton("De&lete", "deleteRange");
  for (QPushButton* button : {accept_, discard_, delete_}) rangeButtons->addWidget(button);
  rangeButtons->addStretch();
  range->addLayout(rangeButtons);
  layout->addWidget(rangePart_);
  // The type and tag labels stand outside the three form layouts, so they are handed over
  // separately to get the same width.
  std::vector<QLabel*> column = value_->ColumnLabels();
  column.insert(column.end(), {formLabel, tagLabel_});
  AlignLabelColumn({textForm, valueForm, fields}, std::move(column));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = tags::DialogButton("&Ok", "ok");
  ok_->setDefault(true);
  cancel_ = tags::DialogButton("&Cancel", "cancel");
  // Takes the place of Ok and Cancel while the range form is shown.
  close_ = tags::DialogButton("&Close", "close");
  for (QPushButton* button : {ok_, cancel_, close_}) buttons->addWidget(button);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &DisplayDataDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &DisplayDataDialog::reject);
  connect(close_, &QPushButton::clicked, this, [this] { Close(); });
  // A type that the user picks brings its defaults. ShowForm shows an edited display's own type
  // without them.
  value_->onTypeChosen = [this](int position) { ChooseType(position, true); };
  connect(tags_, &QComboBox::activated, this, [this] { ShowRangeLabels(); });
  // Selecting a tag from code does not emit activated(), so the limits are brought up to date here
  // after the tag editor has run.
  connect(newTag, &QToolButton::clicked, this, [this] {
    OpenTagEditor(*this, context_, *tags_);
    ShowRangeLabels();
  });
  // With no range remembered as edited, AcceptRange adds one instead of replacing one.
  connect(define_, &QPushButton::clicked, this, [this] {
    editingRange_.reset();
    OpenRangeFields(true);
  });
  connect(ranges_, &QTreeWidget::itemDoubleClicked, this, [this] { EditRange(); });
  // While a range is open in the fields, the list's ranges stay as they are.
  connect(ranges_, &QTreeWidget::itemClicked, this,
          [this] { delete_->setEnabled(!RangeFieldsOpen()); });
  // Accept takes over the open range only and leaves the dialog open, unlike Ok.
  connect(accept_, &QPushButton::clicked, this, [this] { AcceptRangeFields(); });
  connect(discard_, &QPushButton::clicked, this, [this] { OpenRangeFields(false); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteRange(); });

  const bool ev3 = context.app.IsEv3();
  // Arithmetic left in the buffer must not show up in a new display. This comes before ShowForm,
  // which hands the buffer to the value controls.
  if (!editing_) {
    buffer_.arithmetic = {};
  }
  leadingZeros_->setChecked(buffer_.leadingZerosBlank);
  delete_->setEnabled(false);
  OpenRangeFields(false);
  // Each kind other than a coil or register display opens as register text.
  const DisplayForm start = !editing_                                  ? DisplayForm::BitText
                            : *editing_ == ObjectTypeCode::CoilDisplay ? DisplayForm::BitText
                            : *editing_ == ObjectTypeCode::RegisterDisplay
                                ? DisplayForm::RegisterValue
                                : DisplayForm::RegisterText;
  // setChecked() does not emit clicked(), so the form has to be shown by a call of its own.
  forms_[static_cast<int>(start)]->setChecked(true);
  ShowForm(start);
  // Where the box is hidden, it still holds the buffer's value, and Fields() carries that back
  // unchanged.
  hideData_->setChecked(buffer_.hideData);
  if (!ev3) hideData_->hide();
}

DataType DisplayDataDialog::Type() const { return value_->Type(); }

// Shows one form. The buffer's tag, texts and value are loaded only into the form that matches the
// edited display: for a register display, the value form selects the buffer's tag, while the bit
// text form starts with no tag selected. As the tag list is filled on each call, a tag chosen
// under another form is not kept.
void DisplayDataDialog::ShowForm(DisplayForm form) {
  form_ = form;
  const bool edited = editing_ && KindOfForm(form) == *editing_;
  const bool text = form == DisplayForm::BitText;
  const bool values = form == DisplayForm::RegisterValue;
  const bool ranges = form == DisplayForm::RegisterText;
  textPart_->setVisible(text);
  valuePart_->setVisible(values);
  rangePart_->setVisible(ranges);
  ok_->setVisible(!ranges);
  cancel_->setVisible(!ranges);
  close_->setVisible(ranges);
  tagLabel_->setText(text ? "Coil-&Tag" : "Register-&Tag");
  tags_->Fill(text ? model::KindFilter::Bits : model::KindFilter::Registers,
              model::AccessFilter::Readable, edited ? buffer_.valueTag : model::TagId{});
  if (text && edited) {
    onText_->setText(ui::FromAnsi(buffer_.onText));
    offText_->setText(ui::FromAnsi(buffer_.offText));
  }
  if (values) {
    if (edited) {
      // This goes first, as the type's position is read from the list on the next line. Passing
      // false then keeps the display's own settings instead of the type's defaults.
      value_->ShowValueOf(buffer_, false);
      ChooseType(value_->Types().currentIndex(), false);
    } else {
      value_->Types().setCurrentIndex(0);
      ChooseType(0, true);
    }
  }
  if (ranges) {
    // The ranges come from the buffer whether or not this form is the edited one, because the
    // buffer is the only place that holds them.
    FillRanges();
    ShowRangeLabels();
  }
  FitToContents(*this, value_->Widest());
}

// Shows the controls for the type at this list position. Position -1, which a combo box reports
// when nothing is selected, counts as the first type.
void DisplayDataDialog::ChooseType(int position, bool withDefaults) {
  const DataType type = DataEntryTypes(true)[std::max(0, position)].letter;
  value_->ShowType(type, withDefaults, false, buffer_);
  // Hiding the box does not clear its check, and Fields() reads it all the same.
  leadingZeros_->setVisible(!formats::IsAscii(type));
  if (context_.app.IsEv3()) hideData_->setVisible(true);
  FitToContents(*this, value_->Widest());
}

// Rebuilds the view from the buffer. Row n must stay entry n of the buffer's list, because
// EditRange and DeleteRange use the row as an index into it; so the view must not be sorted by
// itself.
void DisplayDataDialog::FillRanges(int select) {
  ranges_->clear();
  for (const objects::RegisterTextEntry& entry : buffer_.registerTextList) {
    // The tabs in the line part the columns: low limit 0, high limit 9 and text Low fill the three
    // cells of one row.
    ranges_->addTopLevelItem(new QTreeWidgetItem(ui::FromAnsi(RangeLine(entry)).split('\t')));
  }
  // For -1, topLevelItem() returns null, so nothing is selected and Delete stays disabled until a
  // row is clicked.
  if (QTreeWidgetItem* item = ranges_->topLevelItem(select)) ranges_->setCurrentItem(item);
  delete_->setEnabled(select >= 0 && ranges_->topLevelItemCount() > 0);
}

// Opens or closes the fields for one range. There is no separate flag: RangeFieldsOpen() reads the
// enabled state of the Accept button that is set here. Closing also empties the fields and forgets
// which range was edited.
void DisplayDataDialog::OpenRangeFields(bool open) {
  for (QWidget* widget : {static_cast<QWidget*>(rangeLow_), static_cast<QWidget*>(rangeHigh_),
                          static_cast<QWidget*>(rangeText_), static_cast<QWidget*>(accept_),
                          static_cast<QWidget*>(discard_), static_cast<QWidget*>(lowRange_),
                          static_cast<QWidget*>(highRange_)}) {
    widget->setEnabled(open);
  }
  define_->setEnabled(!open);
  if (open) {
    delete_->setEnabled(false);
    rangeLow_->setFocus();
    return;
  }
  rangeLow_->clear();
  rangeHigh_->clear();
  rangeText_->clear();
  editingRange_.reset();
}

void DisplayDataDialog::EditRange() {
  // Without a current item the row is -1, and the check below ends the call.
  const int row = ranges_->indexOfTopLevelItem(ranges_->currentItem());
  if (row < 0 || row >= static_cast<int>(buffer_.registerTextList.size())) return;
  OpenRangeFields(true);
  // Remembering the position makes AcceptRangeFields replace this range.
  editingRange_ = static_cast<std::size_t>(row);
  const objects::RegisterTextEntry& entry = buffer_.registerTextList[row];
  rangeLow_->setText(QString::number(entry.low));
  rangeHigh_->setText(QString::number(entry.high));
  rangeText_->setText(ui::FromAnsi(entry.text));
  accept_->setFocus();
}

void DisplayDataDialog::AcceptRangeFields() {
  // Read before OpenRangeFields(false) resets editingRange_. A refusal returns early and leaves
  // the fields open with what was typed.
  const bool adding = !editingRange_;
  if (!Report(*this, context_.prompts,
              AcceptRange(buffer_.registerTextList, editingRange_, rangeLow_->Text(),
                          rangeHigh_->Text(), ProjectText(*rangeText_)))) {
    return;
  }
  const int last = static_cast<int>(buffer_.registerTextList.size()) - 1;
  OpenRangeFields(false);
  FillRanges(adding ? last : -1);
  if (adding) ranges_->setFocus();
}

bool DisplayDataDialog::RangeFieldsOpen() const { return accept_->isEnabled(); }

// Does nothing while a range is open in the fields: erasing an entry would shift the later ones,
// and editingRange_ could then point to a different range.
void DisplayDataDialog::DeleteRange() {
  if (RangeFieldsOpen()) return;
  const int row = ranges_->indexOfTopLevelItem(ranges_->currentItem());
  if (row < 0 || row >= static_cast<int>(buffer_.registerTextList.size())) return;
  if (!context_.prompts.Confirm(
          {"Are you sure you want to delete this range?", "Confirmation", os::Choices::YesNo})) {
    return;
  }
  buffer_.registerTextList.erase(buffer_.registerTextList.begin() + row);
  FillRanges();
}

// Fits the limit fields to the chosen tag. It has to run whenever the tag may have changed.
void DisplayDataDialog::ShowRangeLabels() {
  const model::Tag* tag = tags_->ChosenTag();
  const QString text = IsWide(tag) ? "[ 0 to 4294967295 ]" : "[ 0 to 65535 ]";
  lowRange_->setText(text);
  highRange_->setText(text);
  const std::optional<std::string> limit = RangeLimit(tag);
  // Without a known limit the fields still follow the decimal rule, with an empty range.
  const std::optional<FieldRule> rule =
      limit ? std::optional<FieldRule>(FieldRule{os::NumberKind::Decimal, {"0", *limit}})
            : std::optional<FieldRule>(FieldRule{os::NumberKind::Decimal, {}});
  rangeLow_->SetRule(rule);
  rangeHigh_->SetRule(rule);
}

// Collects the widgets of all forms, hidden ones too; AcceptDisplayData uses those that belong to
// `form`.
DisplayDataFields DisplayDataDialog::Fields() const {
  DisplayDataFields fields;
  fields.form = form_;
  fields.tag = tags_->Chosen();
  fields.onText = ProjectText(*onText_);
  fields.offText = ProjectText(*offText_);
  fields.value = value_->Fields();
  fields.leadingZerosBlank = leadingZeros_->isChecked();
  fields.hideData = hideData_->isChecked();
  return fields;
}

// A refusal keeps the dialog open and the buffer as it was, so the user can correct the field and
// try again.
void DisplayDataDialog::accept() {
  if (!Report(*this, context_.prompts,
              AcceptDisplayData(Fields(), context_.app, context_.state, buffer_))) {
    return;
  }
  QDialog::accept();
}

// With ranges left, closing means accepting, so the tag is still checked. With none left the
// dialog ends as rejected, and the caller learns from RemovesObject() whether a display has to go.
void DisplayDataDialog::Close() {
  if (buffer_.registerTextList.empty()) {
    // An existing display whose last range went has nothing left to show.
    removes_ = editing_.has_value();
    QDialog::reject();
    return;
  }
  accept();
}

// Escape and the window's close button end up here too, so the range form can be left this way
// although its Cancel button is hidden.
void DisplayDataDialog::reject() {
  if (form_ != DisplayForm::RegisterText || buffer_.registerTextList.empty()) {
    QDialog::reject();
    return;
  }
  // The ranges are changed already: a new display drops them, an existing one keeps them.
  if (!editing_ || !tags_->ChosenTag()) {
    buffer_.registerTextList.clear();
    QDialog::reject();
    return;
  }
  // The dialog then ends as accepted, although the user dismissed it.
  accept();
}

}  // namespace orvek::placement
