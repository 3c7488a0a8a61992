/*
 * Builds the data entry dialog in two forms, one for entries in place on a screen and one for
 * popup entries. The coil part and the register part are both created up front; the radio buttons
 * show one and hide the other. In the register part the chosen type and tag decide the default
 * limits, their hints and the rules of the number fields. On OK the widgets are gathered into a
 * DataEntryFields, and AcceptDataEntry checks them and receives the buffer; a refusal keeps the
 * dialog open.
 */
#include "studio/placement/data_entry_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/shown_text.h"
#include "studio/resources/help_topics.h"

namespace orvek::placement {
namespace {

using T = DataType;
using model::AccessFilter;
using model::KindFilter;

// The mode records what the dialog was opened for and stays fixed, while `coil_` follows the radio
// buttons. Comparing the two tells whether the buffer's values belong to the part on show.
constexpr int kModeNew = 0;
constexpr int kModeCoil = 2;
constexpr int kModeRegister = 3;

// Besides the two coil kinds, whatever is being edited counts as a register entry.
int ModeOf(std::optional<ObjectTypeCode> editing) {
  if (!editing) return kModeNew;
  return *editing == ObjectTypeCode::CoilEntry || *editing == ObjectTypeCode::PopupCoilEntry
             ? kModeCoil
             : kModeRegister;
}

/// The limits that "data_entry_Pop" lets a user type, by type.
std::optional<FieldRule> PopupLimitRule(T type, bool high) {
  using K = os::NumberKind;
  // The lower bound of Bcd and Hexadecimal has eight digits for the high limit and four for the
  // low one; the other types use the same rule for both fields. Types without a case, such as
  // Float, get a signed rule with no bounds.
  switch (type) {
    case T::Binary:
      return FieldRule{K::Binary, {"0000000000000000", "1111111111111111"}};
    case T::Bcd:
      return FieldRule{K::Decimal, {high ? "00000000" : "0000", "99999999"}};
    case T::Hexadecimal:
      return FieldRule{K::Hexadecimal, {high ? "00000000" : "0000", "FFFFFFFF"}};
    case T::Signed:
      return FieldRule{K::Signed, {"-2147483648", "2147483647"}};
    case T::Unsigned:
      return FieldRule{K::Decimal, {"0000000000", "4294967295"}};
    default:
      return FieldRule{K::Signed, {}};
  }
}

}  // namespace

// The order of construction matters: both parts must exist before the labels are aligned, and the
// signals and fields before one of the Show functions fills them. `touch_` is true just for the
// in-place form on a touch model, so a popup entry never offers a keypad choice.
DataEntryDialog::DataEntryDialog(DialogContext& context, EntryDialog form,
                                 std::optional<ObjectTypeCode> editing, QWidget* parent)
    : QDialog(parent),
      context_(context),
      buffer_(context.buffer),
      form_(form),
      mode_(ModeOf(editing)),
      ev3_(context.app.IsEv3()),
      touch_(form == EntryDialog::InPlace && model::IsTouchScreenModel(context.app.productId)) {
  const bool inPlace = form_ == EntryDialog::InPlace;
  setObjectName(inPlace ? "data_entry" : "data_entry_Pop");
  setWindowTitle(inPlace ? "Data Entry" : "Pop Up Data Entry");
  auto* layout = new QVBoxLayout(this);

  auto* kinds = new QHBoxLayout;
  coilKind_ = new QRadioButton("&Coil");
  coilKind_->setObjectName("coil");
  registerKind_ = new QRadioButton("&Register");
  registerKind_->setObjectName("register");
  kinds->addWidget(coilKind_);
  kinds->addWidget(registerKind_);
  kinds->addStretch();
  if (!inPlace) {
    // The popup's keypad is its own: the button only names it.
    auto* keypad = new QPushButton("Keypad");
    keypad->setObjectName("keypadButton");
    // Qt makes push buttons in a dialog auto-default, so without this Enter could press Keypad
    // instead of OK.
    keypad->setAutoDefault(false);
    kinds->addWidget(keypad);
  }
  layout->addLayout(kinds);

  const TagRow tagRow = AddTagRow(*layout, context_.app);
  tagLabel_ = tagRow.label;
  tags_ = tagRow.tags;
  QToolButton* newTag = tagRow.newTag;

  BuildCoilPart(*layout);
  BuildRegisterPart(*layout);
  if (inPlace) BuildPopupPart(*layout);
  // Needs `value_`, which BuildRegisterPart creates.
  std::vector<QLabel*> column = value_->ColumnLabels();
  column.push_back(tagLabel_);
  AlignLabelColumn({qobject_cast<QFormLayout*>(coilPart_->layout())}, std::move(column));

  layout->addWidget(OkCancelButtons(*this, resources::kHelpAlphanumericObjects));
  connect(newTag, &QToolButton::clicked, this, [this] {
    OpenTagEditor(*this, context_, *tags_);
    // The tag editor can leave the list without a selection; the first tag then steps in.
    // FollowTag is called by hand because setting the index from code does not emit `activated`.
    if (tags_->currentIndex() < 0 && tags_->count() > 0) tags_->setCurrentIndex(0);
    FollowTag();
  });
  // `clicked` comes from the user alone, not from setChecked, so the constructor calls the
  // matching Show function itself below.
  connect(coilKind_, &QRadioButton::clicked, this, [this] { ShowCoilForm(); });
  connect(registerKind_, &QRadioButton::clicked, this, [this] { ShowRegisterForm(); });
  connect(tags_, &QComboBox::activated, this, [this] { FollowTag(); });

  // A new entry falls into the other branch and so opens as a coil.
  if (mode_ == kModeRegister) {
    registerKind_->setChecked(true);
    ShowRegisterForm();
  } else {
    coilKind_->setChecked(true);
    ShowCoilForm();
  }
}

void DataEntryDialog::BuildCoilPart(QVBoxLayout& layout) {
  coilPart_ = new QWidget;
  auto* form = new QFormLayout(coilPart_);
  form->setContentsMargins(0, 0, 0, 0);
  onText_ = new QLineEdit;
  onText_->setObjectName("onText");
  offText_ = new QLineEdit;
  offText_->setObjectName("offText");
  form->addRow(RedLabel("&On Text", onText_), onText_);
  form->addRow(RedLabel("O&ff Text", offText_), offText_);
  // The length limit depends on the font and on where the entry stands on the screen.
  const int capacity = EntryTextCapacity(context_.state, buffer_.textFont, buffer_.rect.TopLeft());
  for (QLineEdit* field : {onText_, offText_}) {
    field->setMaxLength(capacity);
    TakeProjectTextOnly(*field);
  }
  layout.addWidget(coilPart_);
}

void DataEntryDialog::BuildRegisterPart(QVBoxLayout& layout) {
  const bool inPlace = form_ == EntryDialog::InPlace;
  registerPart_ = new QWidget;
  auto* part = new QVBoxLayout(registerPart_);
  part->setContentsMargins(0, 0, 0, 0);
  auto* form = new QFormLayout;
  part->addLayout(form);
  // The popup entry takes neither kind of ASCII.
  value_ = new ValueControls(ev3_ && inPlace, "[ 0 to 65535 ]");
  // The controls object is not put into a layout itself, so this is what ties its lifetime to the
  // dialog.
  value_->setParent(this);
  value_->AddTypeRows(*form);

  auto* limits = new QGroupBox("Limits");
  auto* grid = new QFormLayout(limits);
  low_ = new RuledField("low");
  high_ = new RuledField("high");
  lowHint_ = BlueLabel("0 <= Low <= High");
  lowHint_->setObjectName("lowHint");
  highHint_ = BlueLabel("Low <= High <= 65535");
  highHint_->setObjectName("highHint");
  auto row = [](QWidget* field, QWidget* hint) {
    auto* box = new QHBoxLayout;
    box->addWidget(field);
    box->addWidget(hint, 1);
    return box;
  };
  grid->addRow(RedLabel("Lo&w limit", low_), row(low_, lowHint_));
  grid->addRow(RedLabel("&High limit", high_), row(high_, highHint_));
  part->addWidget(limits);

  value_->AddOperationRows(*part);
  for (OperationRow* row : {&value_->First(), &value_->Second()}) {
    // The popup entry's operands are signed 32-bit numbers.
    SetOperandRangeText(row->Range(), inPlace ? 0 : 1, !inPlace);
  }
  value_->AddAsciiRows(*part);
  // The popup form has neither check box, so other methods test the pointers or the form before
  // using them.
  if (inPlace) {
    auto* checks = new QHBoxLayout;
    hideData_ = new QCheckBox("Hide data");
    hideData_->setObjectName("hideData");
    editWithExisting_ = new QCheckBox("Edit with existing data");
    editWithExisting_->setObjectName("editWithExistingData");
    checks->addWidget(hideData_);
    checks->addWidget(editWithExisting_);
    checks->addStretch();
    part->addLayout(checks);
  }
  layout.addWidget(registerPart_);

  // A type picked by the user brings its defaults along, unlike the type shown when an entry is
  // opened again.
  value_->onTypeChosen = [this](int position) { ChooseType(position, true); };
  // Leaving an emptied limit brings back its default.
  connect(low_, &QLineEdit::editingFinished, this, [this] {
    // In the popup form an emptied low limit stays empty; the high limit below is refilled in both
    // forms.
    if (low_->text().isEmpty() && form_ == EntryDialog::InPlace) {
      SetDefaultLimitTexts(true, false, false);
    }
  });
  connect(high_, &QLineEdit::editingFinished, this, [this] {
    if (high_->text().isEmpty()) SetDefaultLimitTexts(false, true, false);
  });
}

void DataEntryDialog::BuildPopupPart(QVBoxLayout& layout) {
  popupGroup_ = new QGroupBox("Popup");
  popupGroup_->setObjectName("popup");
  auto* row = new QHBoxLayout(popupGroup_);
  keypad_ = new QCheckBox("Keypad");
  keypad_->setObjectName("keypad");
  popupScreens_ = new QComboBox;
  popupScreens_->setObjectName("popupScreen");
  popupLabel_ = new QLabel("Screen ");
  popupLabel_->setBuddy(popupScreens_);
  row->addWidget(keypad_);
  row->addWidget(popupLabel_);
  row->addWidget(popupScreens_, 1);
  layout.addWidget(popupGroup_);
  // On a panel without touch the widgets exist but stay hidden, and the list of screens is not
  // filled. That is why later code checks `touch_` as well as the pointers.
  if (!touch_) {
    popupGroup_->hide();
    return;
  }
  // `popups_` runs parallel to the rows of the combo box; Fields() uses the row as an index into
  // it.
  popups_ = FillPopupScreenCombo(*popupScreens_, context_.app);
  keypad_->setChecked(buffer_.useKeypadPopup);
  if (mode_ == kModeNew) {
    SelectPopupPosition(2);
  } else {
    popupScreens_->setCurrentIndex(
        FindPopupScreenComboIndex(context_.app, buffer_.keypadPopupScreen));
  }
  // Connected after the first setChecked, so the initial state is applied once, by the call below.
  connect(keypad_, &QCheckBox::toggled, this, [this] { EnablePopupChoice(); });
  EnablePopupChoice();
}

void DataEntryDialog::EnablePopupChoice() {
  if (keypad_ == nullptr) return;
  // The enabled state counts too: an ASCII type on a smaller panel disables the keypad, and the
  // screen choice must go with it.
  const bool on = keypad_->isChecked() && keypad_->isEnabled();
  popupScreens_->setEnabled(on);
  popupLabel_->setEnabled(on);
}

void DataEntryDialog::SelectPopupPosition(int position) {
  if (popupScreens_ == nullptr || !touch_) return;
  // A position past the end selects nothing: position 2 in a list of two screens gives -1, and
  // Fields() then leaves the popup screen unset.
  popupScreens_->setCurrentIndex(position < popupScreens_->count() ? position : -1);
}

void DataEntryDialog::ShowCoilForm() {
  coil_ = true;
  registerPart_->hide();
  coilPart_->show();
  tagLabel_->setText("Coil-&Tag");
  // The buffer's tag is kept just when a coil entry was opened; otherwise it would be a register's
  // tag, or a leftover, in a list of bits.
  const model::TagId keep = mode_ == kModeCoil ? buffer_.valueTag : model::TagId{};
  tags_->Fill(KindFilter::Bits,
              form_ == EntryDialog::InPlace ? AccessFilter::ReadWrite : AccessFilter::Writable,
              keep);
  // Leaving the coil part clears both texts, so coming back shows the stored ones for a coil entry
  // and empty fields for the others.
  if (mode_ == kModeCoil) {
    onText_->setText(ui::FromAnsi(buffer_.onText));
    offText_->setText(ui::FromAnsi(buffer_.offText));
  }
  SelectPopupPosition(2);
  FitToContents(*this, value_->Widest());
}

void DataEntryDialog::ShowRegisterForm() {
  coil_ = false;
  coilPart_->hide();
  // Fields() reads the hidden part too, so the texts are emptied here to keep them out of a
  // register entry.
  onText_->clear();
  offText_->clear();
  registerPart_->show();
  tagLabel_->setText("Register-&Tag");
  const model::TagId keep = mode_ == kModeRegister ? buffer_.valueTag : model::TagId{};
  tags_->Fill(KindFilter::Registers,
              form_ == EntryDialog::InPlace ? AccessFilter::ReadWrite : AccessFilter::Writable,
              keep);
  if (mode_ == kModeRegister) {
    value_->ShowValueOf(buffer_, true);
    // Without defaults, this call sets the hints, the rules and the enabled fields but leaves the
    // limit texts alone; the stored limits are filled in next.
    ChooseType(value_->Types().currentIndex(), false);
    low_->setText(QString::fromStdString(LimitText(buffer_.dataType, buffer_.minLimit)));
    high_->setText(QString::fromStdString(LimitText(buffer_.dataType, buffer_.maxLimit)));
    if (hideData_ != nullptr) hideData_->setChecked(buffer_.hideData);
  } else {
    value_->Types().setCurrentIndex(0);
    ChooseType(0, true);
    // The first tag of the list decides the width of the default high limit.
    if (tags_->count() > 0 && tags_->currentIndex() < 0) {
      const std::vector<model::TagId> listed =
          model::ChooseTags(context_.app, model::TagChooser::All, tags_->Kind(), tags_->Access());
      const model::Tag* first = listed.empty() ? nullptr : context_.app.FindTag(listed.front());
      if (IsWide(first)) {
        // The largest unsigned 32-bit number, 2^32 - 1, replaces the narrower default. The low
        // limit stays as it is.
        high_->setText("4294967295");
        highHint_->setText("Low <= High <= 4294967295");
      }
    }
    if (hideData_ != nullptr) hideData_->setVisible(ev3_);
    SelectPopupPosition(0);
  }
  FitToContents(*this, value_->Widest());
}

DataType DataEntryDialog::Type() const { return value_->Type(); }

void DataEntryDialog::ChooseType(int position, bool withDefaults) {
  // A combo box without a selection reports -1, which counts as the first type. The rows must
  // stand in the order of this list, because the row is the index into it.
  const DataType type = DataEntryTypes(true)[std::max(0, position)].letter;
  const bool ascii = formats::IsAscii(type);
  const bool inPlace = form_ == EntryDialog::InPlace;
  value_->ShowType(type, withDefaults, true, buffer_);
  if (inPlace) {
    editWithExisting_->setVisible(type == T::Ascii);
    hideData_->setVisible(ev3_);
    if (ascii) editWithExisting_->setChecked(buffer_.ascii.editWithExistingData != 0);
  }
  if (touch_ && keypad_ != nullptr) {
    const bool large = model::IsLargeScreenModel(context_.app.productId);
    // ASCII on a smaller panel rules the keypad out. Choosing another type afterwards enables it
    // and checks it again, even if the user had cleared it before.
    if (ascii && !large) {
      keypad_->setChecked(false);
      keypad_->setEnabled(false);
    } else if (withDefaults) {
      keypad_->setEnabled(true);
      keypad_->setChecked(true);
    }
    // Needed although `toggled` is connected: enabling or disabling the check box does not emit
    // that signal.
    EnablePopupChoice();
    // ASCII on a large panel takes position 3, Hexadecimal position 1 and the other cases position
    // 0. An entry opened again skips this and keeps its selection.
    if (withDefaults) SelectPopupPosition(ascii && large ? 3 : type == T::Hexadecimal ? 1 : 0);
  }
  // An entry opened again keeps its limits, but its hints follow its type and tag all the same.
  if (withDefaults) {
    SetDefaultLimitTexts(true, true, Wide());
  } else {
    ShowLimitHints(Wide());
  }
  // ASCII and Float entries have no limits to type.
  const bool limits = !(ascii || type == T::Float);
  low_->setEnabled(limits);
  high_->setEnabled(limits);
  UpdateFieldRules();
  FitToContents(*this, value_->Widest());
}

void DataEntryDialog::SetDefaultLimitTexts(bool low, bool high, bool wide) {
  const LimitDefaults defaults = DefaultLimitTexts(Type(), wide);
  // A type without a default for a limit leaves the text in the field as it was.
  if (low && defaults.low) low_->setText(QString::fromStdString(*defaults.low));
  if (high && defaults.high) high_->setText(QString::fromStdString(*defaults.high));
  // Refilling a single emptied field does not touch the hints.
  if (low && high) ShowLimitHints(wide);
}

void DataEntryDialog::ShowLimitHints(bool wide) {
  const LimitDefaults defaults = DefaultLimitTexts(Type(), wide);
  lowHint_->setText(QString::fromStdString(defaults.lowHint));
  // When the type has no hint for the high limit, the previous one stays.
  if (defaults.highHint) highHint_->setText(QString::fromStdString(*defaults.highHint));
}

void DataEntryDialog::UpdateFieldRules() {
  const bool inPlace = form_ == EntryDialog::InPlace;
  if (inPlace) {
    // In place, the rule depends on the width of the tag as well as on the type, so it must be
    // refreshed after a change of either.
    ValidateLimitField(*low_, value_->Types().currentIndex(), Wide());
    ValidateLimitField(*high_, value_->Types().currentIndex(), Wide());
  } else {
    low_->SetRule(PopupLimitRule(Type(), false));
    high_->SetRule(PopupLimitRule(Type(), true));
  }
  // Operands are limited to 16 unsigned bits in place and to 32 signed bits in the popup form.
  const FieldRule operand = inPlace
                                ? FieldRule{os::NumberKind::Decimal, {"0", "65535"}}
                                : FieldRule{os::NumberKind::Signed, {"-2147483648", "2147483647"}};
  value_->First().Operand().SetRule(operand);
  value_->Second().Operand().SetRule(operand);
}

void DataEntryDialog::FollowTag() {
  // A coil has no type, limits or operands that could follow its tag.
  if (coil_) return;
  if (form_ == EntryDialog::Popup) {
    // The tag's node decides the type; the formats, limits and hints follow a changed one.
    const int before = value_->Types().currentIndex();
    SelectDataTypeForTag(context_.app, *tags_, value_->Types(), DataTypePosition(T::Bcd));
    // Runs only on a real change of type, because it resets the limits: moving to another tag of
    // the same type keeps what the user typed.
    if (value_->Types().currentIndex() != before) ChooseType(value_->Types().currentIndex(), true);
  }
  // Still needed when the type stays the same, since the new tag may have another width.
  UpdateFieldRules();
}

// Collects both parts, hidden or not; `coil` tells the receiver which of them applies.
DataEntryFields DataEntryDialog::Fields() const {
  DataEntryFields fields;
  fields.coil = coil_;
  fields.tag = tags_->Chosen();
  fields.value = value_->Fields();
  fields.low = low_->Text();
  fields.high = high_->Text();
  if (editWithExisting_ != nullptr) {
    fields.editWithExistingData = editWithExisting_->isChecked();
    fields.hideData = hideData_->isChecked();
  }
  if (keypad_ != nullptr && touch_) {
    fields.keypad = keypad_->isChecked();
    const int at = popupScreens_->currentIndex();
    // The check covers both an empty selection, -1, and a row without an entry in `popups_`.
    if (at >= 0 && at < static_cast<int>(popups_.size())) fields.popupScreen = popups_[at].number;
  }
  fields.onText = ProjectText(*onText_);
  fields.offText = ProjectText(*offText_);
  return fields;
}

void DataEntryDialog::accept() {
  const model::AddressBook addresses(context_.app, context_.installation);
  // Unless the fields are accepted, the return skips QDialog::accept, so the dialog stays open
  // with the user's input intact.
  if (!Report(*this, context_.prompts,
              AcceptDataEntry(Fields(), form_, context_.app, addresses, context_.state, buffer_))) {
    return;
  }
  QDialog::accept();
}

}  // namespace orvek::placement
