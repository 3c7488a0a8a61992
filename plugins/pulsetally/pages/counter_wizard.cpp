/*
 * Shows the windows in which the user sets up the four high-speed inputs and writes the choices
 * into a working table. The main window picks an input and its mode; Configure then opens an
 * interrupt window or a tabbed counter sheet on that entry. Both write into the entry while the
 * user works, so Configure keeps a copy and puts it back on Cancel. The sheet's tabs share one
 * Sheet, and CounterSheet drives them in a fixed order: leave the old page, check the new one on
 * its first visit, then refresh it.
 */
#include "plugins/pulsetally/pages/counter_wizard.h"

#include <cstdio>
#include <cstring>
#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ladder/block/library.h"

namespace orvek::pulsetally {
namespace {

constexpr char kCaption[] = "Pulsetally";

// Pads to four digits and does not cut: 7 with C gives C0007, 12345 with B gives B12345.
std::string FourDigits(const char* letter, std::int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%04lld", letter, static_cast<long long>(value));
  return text;
}

QString Shown(const std::string& text) { return QString::fromStdString(text); }

// strnlen stops at the field's end, so a field filled to its last byte without a terminator is
// still read within bounds.
std::string NameOf(const BlockField& field) {
  return {field.data(), strnlen(field.data(), field.size())};
}

/// Stores a list's text, cut to 20 characters, in a block field.
void StoreName(BlockField& field, const QString& text) {
  // Clearing first wipes the rest of a longer old name, and with the cut at 20 leaves a terminator
  // in the 21st byte.
  field.fill('\0');
  const std::string name = text.toStdString().substr(0, field.size() - 1);
  std::memcpy(field.data(), name.data(), name.size());
}

/// "None" and the library's names, with the stored one chosen, or "None".
void FillBlockList(QComboBox& list, const os::Installation& home, const BlockField& stored) {
  const QSignalBlocker block(&list);
  list.clear();
  list.addItem("None");
  const std::string name = NameOf(stored);
  int chosen = 0;
  const std::vector<std::string> names =
      ladder::LadderBlockLibrary(home.Resolve(ladder::kLibraryFileName)).BlockNames();
  for (const std::string& each : names) {
    list.addItem(Shown(each));
    // None holds index 0, so the first library name gets 1. Of equal names the first wins. A
    // stored name that the library lacks shows None, yet the field keeps it until the user picks
    // an item.
    if (chosen == 0 && each == name) chosen = list.count() - 1;
  }
  list.setCurrentIndex(chosen);
}

QComboBox* List(QWidget* parent, const char* name, const QStringList& items) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  return list;
}

QLineEdit* Edit(QWidget* parent, const char* name, int length = 15) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(length);
  return edit;
}

QLineEdit* FixedLetter(QWidget* parent, const char* name, const char* letter) {
  QLineEdit* edit = Edit(parent, name, 1);
  edit->setText(letter);
  edit->setReadOnly(true);
  edit->setFixedWidth(24);
  return edit;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

/// What the pages share for one "Configure".
struct Sheet {
  WizardContext& context;
  // The entry in the working table, not a copy: pages write into it at once, and undoing is left
  // to Configure.
  CounterEntry& entry;
  // Set once when the sheet is built, true for the high-speed mode; no page changes the mode while
  // the sheet is open.
  bool signedMode;
  int Mode() const { return entry.mode; }
  void Tell(const std::vector<std::string>& told) const {
    for (const std::string& text : told) context.prompts.Notify({text, kCaption});
  }
};

/// A box that takes digits alone.
QLineEdit* DigitsBox(QWidget* parent, const char* name) {
  QLineEdit* edit = Edit(parent, name);
  // The pattern accepts an empty text too. QLineEdit sends editingFinished only for acceptable
  // text, so an emptied box is still checked and reads as 0.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  return edit;
}

using Checker = Checked (*)(std::string_view);

/// A number box beside its letter box, with the operand that the two make shown above them.
struct NumberBox {
  QLineEdit* letter = nullptr;
  QLineEdit* number = nullptr;
  QLabel* shown = nullptr;

  /// Checks the number typed: what is refused is told, and the value the check leaves goes into
  /// `field` and into the box, and is shown as the operand of `operandLetter`.
  void Check(const Sheet& sheet, Checker checker, const char* operandLetter,
             std::int32_t& field) const {
    const Checked c = checker(number->text().toStdString());
    sheet.Tell(c.told);
    field = static_cast<std::int32_t>(c.value);
    // The box is rewritten with the checked value, and setText does not send editingFinished, so
    // the check does not start itself again. For the counter register, 0200 is told, stored as 0
    // and shown as 0 beside C0000; 0045 becomes 45 beside C0045.
    number->setText(QString::number(c.value));
    shown->setText(Shown(FourDigits(operandLetter, c.value)));
  }
};

/// A number box whose letter is fixed.
NumberBox AddFixedBox(QGridLayout& grid, int row, const char* name, const char* caption,
                      const char* letter) {
  QWidget* parent = grid.parentWidget();
  NumberBox box;
  box.letter = FixedLetter(parent, (std::string(name) + "Letter").c_str(), letter);
  box.number = DigitsBox(parent, (std::string(name) + "Number").c_str());
  box.shown = Label(parent, (std::string(name) + "Shown").c_str());
  grid.addWidget(new QLabel(caption, parent), row, 0);
  grid.addWidget(box.shown, row, 1);
  grid.addWidget(box.letter, row, 2);
  grid.addWidget(box.number, row, 3);
  return box;
}

/// A page of the counter sheet. Its number fields are checked when it first opens, so that a
/// stored value out of range is told and mended then; its block lists are filled whenever it opens.
class CounterPage : public QWidget {
 public:
  // Called by CounterSheet: FirstOpened once, on the page's first visit, then Opened on that and
  // every later one, and Left before another page opens or the sheet closes with OK. A page that
  // the user does not visit is not checked, so its stored values stay as they were.
  virtual void FirstOpened() {}
  virtual void Opened() {}
  virtual void Left() {}
};

// Holds the settings that the other pages depend on: enabling, counter type, direction and the
// number of presets. The constructor fills the widgets from the entry before connecting their
// signals, so filling them does not write back, except for the preset count.
class GeneralPage final : public CounterPage {
 public:
  GeneralPage(Sheet& sheet, std::function<void()> presetsChanged)
      : sheet_(sheet), presetsChanged_(std::move(presetsChanged)) {
    setObjectName("General");
    CounterEntry& e = sheet_.entry;
    auto* grid = new QGridLayout(this);
    enable_ = new QCheckBox("Enable counter", this);
    enable_->setObjectName("enableCounter");
    grid->addWidget(enable_, 0, 0, 1, 2);
    presets_ =
        List(this, "presetCount",
             sheet_.Mode() == CounterWithRate ? QStringList{"1", "2", "3", "4"} : QStringList{"1"});
    grid->addWidget(new QLabel("Number of presets", this), 1, 0);
    grid->addWidget(presets_, 1, 1);
    type_ = List(this, "counterType", {"Normal", "Quadrature"});
    grid->addWidget(new QLabel("Counter type", this), 2, 0);
    grid->addWidget(type_, 2, 1);
    register_ = AddFixedBox(*grid, 3, "counterRegister", "Counter register", "C");
    direction_ = List(this, "directionType", {"Up", "Down"});
    grid->addWidget(new QLabel("Direction type", this), 4, 0);
    grid->addWidget(direction_, 4, 1);
    output_ = AddFixedBox(*grid, 5, "directionOutput", "Direction O/p", "B");
    grid->addWidget(new QLabel("Input  A :", this), 6, 0);
    inputA_ = Label(this, "inputA");
    grid->addWidget(inputA_, 6, 1);
    inputGroup_ = new QGroupBox("Direction I/p", this);
    auto* inputGrid = new QGridLayout(inputGroup_);
    input_ = AddFixedBox(*inputGrid, 0, "directionInput", "", "B");
    kind_ = Label(inputGroup_, "directionInputKind", "(B)");
    range_ = Label(inputGroup_, "directionInputRange", "(0 to 4999)");
    inputGrid->addWidget(kind_, 0, 4);
    inputGrid->addWidget(range_, 1, 3);
    grid->addWidget(inputGroup_, 7, 0, 1, 4);

    enable_->setChecked(e.counterEnabled != 0);
    // A stored count is clamped to the items on offer: 0 becomes 1, and 4 in high-speed mode,
    // whose list has one item, becomes 1 as well.
    presets_->setCurrentIndex(std::clamp(e.presetCount - 1, 0, presets_->count() - 1));
    // The count shown is the one stored, so that the preset pages shown are the ones built.
    sheet_.entry.presetCount = static_cast<std::uint8_t>(presets_->currentIndex() + 1);
    type_->setCurrentIndex(e.counterType == 1 ? 1 : 0);
    direction_->setCurrentIndex(e.directionType == 1 ? 1 : 0);
    inputA_->setText(Shown(FourDigits("X", e.inputA)));
    register_.number->setText(QString::number(e.counterRegister));
    output_.number->setText(QString::number(e.directionOutput));
    input_.number->setText(QString::number(e.directionInput));
    ShowInputTexts();
    ApplyRule();

    connect(enable_, &QCheckBox::clicked, this, [this](bool on) {
      sheet_.entry.counterEnabled = on ? 1 : 0;
      ApplyRule();
    });
    connect(presets_, &QComboBox::activated, this, [this](int index) {
      sheet_.entry.presetCount = static_cast<std::uint8_t>(index + 1);
      // Runs ShowPresets in the sheet, which reads the count from the entry, so the count must be
      // stored first.
      presetsChanged_();
    });
    connect(type_, &QComboBox::activated, this, [this](int index) {
      CounterEntry& entry = sheet_.entry;
      if (index == 1) {
        // Also sets the direction input: 1 when input A is 3, else 3. Going back to Normal leaves
        // that number, which then counts as a bit.
        ChooseQuadrature(entry);
      } else {
        entry.counterType = 0;
        entry.directionFromInput = 0;
      }
      // CheckInput reads the box and not the entry, so the new number must be in the box first;
      // otherwise the old text would be written back over it.
      input_.number->setText(QString::number(entry.directionInput));
      ShowInputTexts();
      CheckInput();
      ApplyRule();
    });
    connect(direction_, &QComboBox::activated, this,
            [this](int index) { sheet_.entry.directionType = static_cast<std::uint8_t>(index); });
    connect(register_.number, &QLineEdit::editingFinished, this, [this] { CheckRegister(); });
    connect(output_.number, &QLineEdit::editingFinished, this, [this] { CheckOutput(); });
    connect(input_.number, &QLineEdit::editingFinished, this, [this] { CheckInput(); });
  }

 private:
  bool Quadrature() const { return sheet_.entry.counterType == 1; }

  void ShowInputTexts() {
    const bool quadrature = Quadrature();
    input_.letter->setText(quadrature ? "X" : "B");
    inputGroup_->setTitle(quadrature ? "Input B" : "Direction I/p");
    kind_->setText(quadrature ? "(X)" : "(B)");
    range_->setText(quadrature ? "(1 to 0004)" : "(0 to 4999)");
  }

  void CheckRegister() {
    register_.Check(sheet_, CheckCounterRegister, "C", sheet_.entry.counterRegister);
  }
  void CheckOutput() { output_.Check(sheet_, CheckBit, "B", sheet_.entry.directionOutput); }
  void CheckInput() {
    // One box serves two meanings: X inputs 1 to 4 for quadrature, B bits 0 to 4999 otherwise. An
    // emptied box therefore gives 1 for quadrature, with a message, and 0 otherwise.
    input_.Check(sheet_, Quadrature() ? CheckQuadratureInput : CheckBit, Quadrature() ? "X" : "B",
                 sheet_.entry.directionInput);
  }
  void FirstOpened() override {
    CheckRegister();
    CheckOutput();
    CheckInput();
  }

  // Works from the entry and not from the check boxes, so handlers must store their change before
  // calling it. Disabled fields keep their stored values.
  void ApplyRule() {
    const bool on = sheet_.entry.counterEnabled != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{presets_, type_, register_.number}) {
      w->setEnabled(on);
    }
    direction_->setEnabled(on && !Quadrature());
    output_.number->setEnabled(on && Quadrature());
    inputGroup_->setEnabled(on && (Quadrature() || sheet_.entry.directionType == 2));
  }

  Sheet& sheet_;
  std::function<void()> presetsChanged_;
  QCheckBox* enable_ = nullptr;
  QComboBox* presets_ = nullptr;
  QComboBox* type_ = nullptr;
  QComboBox* direction_ = nullptr;
  NumberBox register_;
  NumberBox output_;
  NumberBox input_;
  QLabel* inputA_ = nullptr;
  QGroupBox* inputGroup_ = nullptr;
  QLabel* kind_ = nullptr;
  QLabel* range_ = nullptr;
};

/// A value with its letter box: D or K typed, R and @ only shown.
class ValueBox {
 public:
  // `kind` and `value` are references to fields of the entry, so each edit lands there directly.
  // `presetPage` lets a D value below 1000 survive when the letter is typed again, and `rate`
  // lifts the rule that D values be even and makes a typed D reset the value.
  ValueBox(QGridLayout& grid, int row, const char* name, const char* caption, Sheet& sheet,
           std::uint8_t& kind, std::int32_t& value, bool presetPage, bool rate)
      : sheet_(sheet), kind_(kind), value_(value), presetPage_(presetPage), rate_(rate) {
    QWidget* parent = grid.parentWidget();
    caption_ = new QLabel(caption, parent);
    letter_ = Edit(parent, (std::string(name) + "Letter").c_str(), 1);
    letter_->setFixedWidth(24);
    number_ = Edit(parent, (std::string(name) + "Value").c_str());
    shown_ = Label(parent, (std::string(name) + "Shown").c_str());
    range_ = Label(parent, (std::string(name) + "Range").c_str());
    grid.addWidget(caption_, row, 0);
    grid.addWidget(shown_, row, 1);
    grid.addWidget(letter_, row, 2);
    grid.addWidget(number_, row, 3);
    grid.addWidget(range_, row, 4);
    static constexpr const char* kLetters[] = {"D", "R", "K", "@"};
    // The min keeps a stored kind above 3 inside the letter table.
    letter_->setText(kLetters[std::min<int>(kind_, 3)]);
    number_->setText(Shown(ValueText(kind_, value_, sheet_.signedMode)));
    ShowRange();
    // A ValueBox is no QObject, so the edits stand in as the connections' context. The lambdas
    // keep `this`, so the object must stay where it was built; the pages therefore construct it in
    // place with emplace.
    QObject::connect(letter_, &QLineEdit::editingFinished, letter_, [this] { LetterTyped(); });
    QObject::connect(number_, &QLineEdit::editingFinished, number_, [this] { Check(); });
  }

  void Check() {
    const Checked c = CheckValue(kind_, number_->text().toStdString(), sheet_.signedMode, !rate_);
    sheet_.Tell(c.told);
    // In mode 1 a K value above 2147483647 wraps in the signed field: 4294967295 is stored as -1,
    // and ValueText turns it back for the box.
    value_ = static_cast<std::int32_t>(c.value);
    number_->setText(Shown(ValueText(kind_, value_, sheet_.signedMode)));
    static constexpr const char* kLetters[] = {"D", "R", "K", "@"};
    shown_->setText(Shown(std::string(kLetters[std::min<int>(kind_, 3)]) +
                          ValueText(kind_, value_, sheet_.signedMode)));
  }

  void SetCaption(const char* caption) { caption_->setText(caption); }
  void SetEnabled(bool on) {
    letter_->setEnabled(on);
    number_->setEnabled(on);
  }

 private:
  void LetterTyped() {
    // A letter typed again is taken again: D sets the value back, and a stored letter that the
    // page does not take is told and replaced.
    const std::string typed = letter_->text().toUpper().toStdString();
    const LetterChoice choice = ChooseValueLetter(typed);
    if (choice.told) sheet_.Tell({*choice.told});
    kind_ = choice.kind;
    // K keeps the number, and so does D on a preset page if it is below 1000. So K 500 becomes D
    // 0500 and K 1500 becomes D 0000, while K 501 stays 501 here and is then refused by Check as
    // odd and set to 0. On the rate and reset pages a typed D starts from 0.
    if (choice.clearsValue || (choice.kind == KindD && (rate_ || !presetPage_ || value_ >= 1000))) {
      value_ = 0;
    }
    letter_->setText(choice.kind == KindK ? "K" : "D");
    number_->setText(Shown(ValueText(kind_, value_, sheet_.signedMode)));
    ShowRange();
    Check();
  }

  void ShowRange() {
    if (kind_ == KindK) {
      range_->setText(sheet_.signedMode && !rate_ ? "(-2147483648 to 2147483647)"
                                                  : "(0 to 4294967295)");
    } else {
      range_->setText("(0 to 0999)");
    }
  }

  Sheet& sheet_;
  std::uint8_t& kind_;
  std::int32_t& value_;
  bool presetPage_;
  bool rate_;
  QLabel* caption_ = nullptr;
  QLineEdit* letter_ = nullptr;
  QLineEdit* number_ = nullptr;
  QLabel* shown_ = nullptr;
  QLabel* range_ = nullptr;
};

class RatePage final : public CounterPage {
 public:
  explicit RatePage(Sheet& sheet) : sheet_(sheet) {
    setObjectName("Rate");
    CounterEntry& e = sheet_.entry;
    auto* grid = new QGridLayout(this);
    enable_ = new QCheckBox("Enable rate calculation", this);
    enable_->setObjectName("enableRate");
    grid->addWidget(enable_, 0, 0, 1, 2);
    register_ = AddFixedBox(*grid, 1, "rateRegister", "Rate register", "D");
    span_ = List(this, "timeSpan", {"3 sec", "1 sec", "100 ms", "10 ms"});
    grid->addWidget(new QLabel("Time span", this), 2, 0);
    grid->addWidget(span_, 2, 1);
    alarm_ = new QCheckBox("Enable Alarm", this);
    alarm_->setObjectName("enableAlarm");
    grid->addWidget(alarm_, 3, 0, 1, 2);
    alarmGroup_ = new QGroupBox(this);
    auto* alarmGrid = new QGridLayout(alarmGroup_);
    type_ = List(alarmGroup_, "alarmType", {"Low/High", "Hysterisis"});
    alarmGrid->addWidget(new QLabel("Alarm type", alarmGroup_), 0, 0);
    alarmGrid->addWidget(type_, 0, 1);
    // Both limits pass `rate` as true, so an odd D register such as 0501 is accepted here, though
    // it would be refused as a preset.
    limit_.emplace(*alarmGrid, 1, "limit", "Limit", sheet_, e.limitKind, e.limit, false, true);
    low_.emplace(*alarmGrid, 2, "low", "Low", sheet_, e.lowKind, e.low, false, true);
    bit_ = AddFixedBox(*alarmGrid, 3, "alarmBit", "Alarm Bit", "B");
    grid->addWidget(alarmGroup_, 4, 0, 1, 5);

    enable_->setChecked(e.rateEnabled != 0);
    span_->setCurrentIndex(std::min<int>(e.timeSpan, 3));
    alarm_->setChecked(e.alarmEnabled != 0);
    type_->setCurrentIndex(e.alarmType == 1 ? 1 : 0);
    register_.number->setText(QString::number(e.rateRegister));
    bit_.number->setText(QString::number(e.alarmBit));
    ApplyRule();

    connect(enable_, &QCheckBox::clicked, this, [this](bool on) {
      sheet_.entry.rateEnabled = on ? 1 : 0;
      ApplyRule();
    });
    connect(alarm_, &QCheckBox::clicked, this, [this](bool on) {
      sheet_.entry.alarmEnabled = on ? 1 : 0;
      ApplyRule();
    });
    connect(span_, &QComboBox::activated, this,
            [this](int index) { sheet_.entry.timeSpan = static_cast<std::uint8_t>(index); });
    connect(type_, &QComboBox::activated, this, [this](int index) {
      sheet_.entry.alarmType = static_cast<std::uint8_t>(index);
      ApplyRule();
    });
    connect(register_.number, &QLineEdit::editingFinished, this, [this] { CheckRegister(); });
    connect(bit_.number, &QLineEdit::editingFinished, this, [this] { CheckBitBox(); });
  }

 private:
  void CheckRegister() {
    register_.Check(sheet_, CheckRateRegister, "D", sheet_.entry.rateRegister);
  }
  void CheckBitBox() { bit_.Check(sheet_, CheckBit, "B", sheet_.entry.alarmBit); }
  void FirstOpened() override {
    // Runs even while the rate or alarm is off, so a stored number out of range is mended in a
    // disabled box as well.
    CheckRegister();
    CheckBitBox();
    limit_->Check();
    low_->Check();
  }
  void ApplyRule() {
    const CounterEntry& e = sheet_.entry;
    const bool rate = e.rateEnabled != 0;
    span_->setEnabled(rate);
    register_.number->setEnabled(rate);
    alarm_->setEnabled(rate);
    alarmGroup_->setEnabled(rate && e.alarmEnabled != 0);
    // With the low and high type the one limit is captioned Limit and Low is out of use;
    // hysteresis needs both, so Limit turns into High and Low opens. The Low value stays stored
    // while its box is disabled.
    const bool hysteresis = e.alarmType == 1;
    limit_->SetCaption(hysteresis ? "High" : "Limit");
    low_->SetEnabled(hysteresis);
  }

  Sheet& sheet_;
  QCheckBox* enable_ = nullptr;
  QCheckBox* alarm_ = nullptr;
  QComboBox* span_ = nullptr;
  QComboBox* type_ = nullptr;
  QGroupBox* alarmGroup_ = nullptr;
  NumberBox register_;
  NumberBox bit_;
  std::optional<ValueBox> limit_;
  std::optional<ValueBox> low_;
};

/// A number box whose letter the user types: the box's own letter, the digits and the operand
/// that they make.
NumberBox AddLetteredBox(QGridLayout& grid, int row, const char* name) {
  QWidget* parent = grid.parentWidget();
  NumberBox box;
  box.shown = Label(parent, (std::string(name) + "Shown").c_str());
  box.letter = Edit(parent, (std::string(name) + "Letter").c_str(), 1);
  box.letter->setFixedWidth(24);
  box.number = DigitsBox(parent, (std::string(name) + "Number").c_str());
  // Column 0 stays free, as the calling page puts its own caption there.
  grid.addWidget(box.shown, row, 1);
  grid.addWidget(box.letter, row, 2);
  grid.addWidget(box.number, row, 3);
  return box;
}

// Sets what resets the counter, which block runs then and the value it goes back to. Unlike the
// preset pages, it holds the chosen block back in chosen_ until the page is left.
class ResetPage final : public CounterPage {
 public:
  explicit ResetPage(Sheet& sheet) : sheet_(sheet) {
    setObjectName("Reset");
    CounterEntry& e = sheet_.entry;
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Reset", this), 0, 0);
    input_ = AddLetteredBox(*grid, 0, "reset");
    input_.letter->setText(Letter());
    input_.number->setText(QString::number(e.resetInput));
    range_ = Label(this, "resetRange");
    grid->addWidget(range_, 0, 4);
    grid->addWidget(new QLabel("When reset is detected, execute PLC block", this), 1, 0, 1, 3);
    block_ = List(this, "resetBlock", {});
    grid->addWidget(block_, 1, 3, 1, 2);
    // Neither a preset nor a limit: a D register must be even, and typing D sets it to 0.
    value_.emplace(*grid, 2, "resetValue", "Reset counter to value", sheet_, e.resetValueKind,
                   e.resetValue, false, false);
    connect(input_.letter, &QLineEdit::editingFinished, this, [this] { LetterTyped(); });
    connect(input_.number, &QLineEdit::editingFinished, this, [this] { CheckInput(); });
    // Stays unset unless the user picks an item, so a stored name missing from the library is not
    // replaced by None on leaving the page.
    connect(block_, &QComboBox::activated, this, [this] { chosen_ = block_->currentText(); });
  }

  void FirstOpened() override {
    CheckInput();
    value_->Check();
  }
  void Opened() override {
    // Left has stored any earlier choice by now, so the refilled list shows it again.
    FillBlockList(*block_, sheet_.context.home, sheet_.entry.resetBlock);
    const bool on = sheet_.entry.counterEnabled != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{input_.letter, input_.number}) {
      w->setEnabled(on);
    }
    value_->SetEnabled(on);
    block_->setEnabled(sheet_.Mode() == CounterWithRate && on);
  }
  /// The block chosen since the sheet opened goes into the entry when the page is left.
  void Left() override {
    if (chosen_) StoreName(sheet_.entry.resetBlock, *chosen_);
  }

 private:
  const char* Letter() const {
    static constexpr const char* kLetters[] = {"B", "X", "Y"};
    return kLetters[std::min<int>(sheet_.entry.resetInputKind, 2)];
  }
  // A number too large for the new letter is set to 0 before the check, so no message comes: B
  // 2500 typed over with X becomes X0000, while B 42 becomes X0042. A letter other than B or X
  // leaves the kind alone, and Letter() puts the stored one back.
  void LetterTyped() {
    const QString typed = input_.letter->text().toUpper();
    CounterEntry& e = sheet_.entry;
    if (typed == "B") {
      e.resetInputKind = 0;
      if (e.resetInput > 4999) e.resetInput = 0;
    } else if (typed == "X") {
      e.resetInputKind = 1;
      if (e.resetInput >= 100) e.resetInput = 0;
    }
    input_.letter->setText(Letter());
    input_.number->setText(QString::number(e.resetInput));
    CheckInput();
  }
  void CheckInput() {
    CounterEntry& e = sheet_.entry;
    input_.Check(sheet_, e.resetInputKind == 0 ? CheckBit : CheckSmallIo, Letter(), e.resetInput);
    range_->setText(e.resetInputKind == 0 ? "(0 to 4999)" : "(0 to 99)");
  }

  Sheet& sheet_;
  NumberBox input_;
  QLabel* range_ = nullptr;
  QComboBox* block_ = nullptr;
  std::optional<QString> chosen_;
  std::optional<ValueBox> value_;
};

// Shows one of the entry's presets; i_ counts from 0 while the name counts from 1. All four pages
// are built with the sheet, and ShowPresets decides which have a tab.
class PresetPage final : public CounterPage {
 public:
  PresetPage(Sheet& sheet, int index) : sheet_(sheet), i_(static_cast<std::size_t>(index)) {
    setObjectName(QString("Preset%1").arg(index + 1));
    CounterEntry& e = sheet_.entry;
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Counter O/p", this), 0, 0);
    output_ = AddLetteredBox(*grid, 0, "output");
    output_.letter->setText(Letter());
    output_.number->setText(QString::number(e.presetOutput[i_]));
    range_ = Label(this, "outputRange");
    grid->addWidget(range_, 0, 4);
    value_.emplace(*grid, 1, "preset", "Preset", sheet_, e.presetValueKind[i_], e.presetValue[i_],
                   true, false);
    action_ = new QGroupBox("Action", this);
    auto* actions = new QGridLayout(action_);
    actions->addWidget(
        new QLabel("When preset is reached from a lower value, execute PLC block", action_), 0, 0);
    lower_ = List(action_, "lowerBlock", {});
    actions->addWidget(lower_, 0, 1);
    actions->addWidget(
        new QLabel("When preset is reached from a higher value, execute PLC block", action_), 1, 0);
    higher_ = List(action_, "higherBlock", {});
    actions->addWidget(higher_, 1, 1);
    grid->addWidget(action_, 2, 0, 1, 5);
    connect(output_.letter, &QLineEdit::editingFinished, this, [this] { OutputLetterTyped(); });
    connect(output_.number, &QLineEdit::editingFinished, this, [this] { CheckOutput(); });
    connect(lower_, &QComboBox::activated, this,
            [this] { StoreName(sheet_.entry.fromLowerBlock[i_], lower_->currentText()); });
    connect(higher_, &QComboBox::activated, this,
            [this] { StoreName(sheet_.entry.fromHigherBlock[i_], higher_->currentText()); });
  }

  void FirstOpened() override {
    CheckOutput();
    value_->Check();
  }
  void Opened() override {
    CounterEntry& e = sheet_.entry;
    FillBlockList(*lower_, sheet_.context.home, e.fromLowerBlock[i_]);
    FillBlockList(*higher_, sheet_.context.home, e.fromHigherBlock[i_]);
    // Asked again on every visit, since the General page may have changed the enabling, type or
    // direction in between.
    const bool on = e.counterEnabled != 0;
    output_.letter->setEnabled(on);
    output_.number->setEnabled(on);
    value_->SetEnabled(on);
    bool lower = false;
    bool higher = false;
    if (sheet_.Mode() == CounterWithRate) {
      // A counter that runs up can meet the preset only from below, one that runs down only from
      // above, and quadrature from either side, so only the matching lists open. In high-speed
      // mode both stay closed.
      const bool quadrature = e.counterType == 1;
      lower = on && (quadrature || e.directionType == 0);
      higher = on && (quadrature || e.directionType == 1);
    }
    lower_->setEnabled(lower);
    higher_->setEnabled(higher);
    action_->setEnabled(sheet_.Mode() == CounterWithRate);
  }

 private:
  bool OutputIsY() const { return sheet_.entry.presetOutputKind[i_] == 1; }
  const char* Letter() const { return OutputIsY() ? "Y" : "B"; }
  // Follows the same steps as the reset page's letter: Y caps the number at 99, so B 4200 turned
  // into Y becomes Y0000 without a message. Other letters put the stored one back.
  void OutputLetterTyped() {
    CounterEntry& e = sheet_.entry;
    const QString typed = output_.letter->text().toUpper();
    if (typed == "B") {
      e.presetOutputKind[i_] = 0;
      if (e.presetOutput[i_] > 4999) e.presetOutput[i_] = 0;
    } else if (typed == "Y") {
      e.presetOutputKind[i_] = 1;
      if (e.presetOutput[i_] >= 100) e.presetOutput[i_] = 0;
    }
    output_.letter->setText(Letter());
    output_.number->setText(QString::number(e.presetOutput[i_]));
    CheckOutput();
  }
  void CheckOutput() {
    output_.Check(sheet_, OutputIsY() ? CheckSmallIo : CheckBit, Letter(),
                  sheet_.entry.presetOutput[i_]);
    range_->setText(OutputIsY() ? "(0 to 99)" : "(0 to 4999)");
  }

  Sheet& sheet_;
  std::size_t i_;
  NumberBox output_;
  QLabel* range_ = nullptr;
  QGroupBox* action_ = nullptr;
  QComboBox* lower_ = nullptr;
  QComboBox* higher_ = nullptr;
  std::optional<ValueBox> value_;
};

/// "Configure interrupt X0001" and the like: the caption followed by the input in four digits.
QString InputCaption(const char* caption, int input) {
  return QString(caption) + QString("%1").arg(input, 4, 10, QChar('0'));
}

/// The counter sheet of one input: General, Rate (mode 1), Reset and the chosen number of presets.
class CounterSheet final : public QDialog {
 public:
  CounterSheet(WizardContext& context, CounterEntry& entry, int input, QWidget* parent)
      : QDialog(parent), sheet_{context, entry, entry.mode == HighSpeed} {
    setObjectName("CounterConfig");
    setWindowTitle(InputCaption("Configure counter X", input));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("pages");
    layout->addWidget(tabs_);
    // Comes first because its constructor clamps the stored preset count that ShowPresets reads
    // below. The callback runs only when the user picks a count, by which time fixed_ is set.
    general_ = new GeneralPage(sheet_, [this] { ShowPresets(); });
    tabs_->addTab(general_, "General");
    if (entry.mode == CounterWithRate) tabs_->addTab(new RatePage(sheet_), "Rate");
    reset_ = new ResetPage(sheet_);
    tabs_->addTab(reset_, "Reset");
    for (int i = 0; i < kPresets; ++i) presets_.push_back(new PresetPage(sheet_, i));
    // Tabs in front of the presets: 3 in mode 1, where Rate is present, and 2 in high-speed mode.
    fixed_ = tabs_->count();
    ShowPresets();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected last, so that adding tabs above does not open a page; showEvent opens the first
    // one.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) { Switched(); });
  }

  void accept() override {
    // No tab change happens on OK, so the page in view must be left by hand, or a block chosen on
    // the reset page would be lost. Cancel needs no such step, as Configure restores the entry.
    if (auto* page = dynamic_cast<CounterPage*>(tabs_->currentWidget())) page->Left();
    QDialog::accept();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    // previous_ is null only until the first page has opened, so a later show event does not open
    // it a second time.
    if (previous_ == nullptr) Switched();
  }

 private:
  void ShowPresets() {
    // Adds or drops tabs at the end until the count fits. With fixed_ at 3 and one preset shown, a
    // count of 3 adds pages 1 and 2 as Preset 2 and Preset 3. removeTab does not delete a page, so
    // one that comes back keeps its state, and the dropped presets' values stay in the entry.
    const int wanted = std::clamp<int>(sheet_.entry.presetCount, 1, kPresets);
    while (tabs_->count() > fixed_ + wanted) tabs_->removeTab(tabs_->count() - 1);
    while (tabs_->count() < fixed_ + wanted) {
      const int i = tabs_->count() - fixed_;
      tabs_->addTab(presets_[static_cast<std::size_t>(i)], QString("Preset %1").arg(i + 1));
    }
  }

  void Switched() {
    // Comes before the new page reads the entry, so that what the old page held back is already
    // there.
    if (previous_ != nullptr) previous_->Left();
    auto* now = dynamic_cast<CounterPage*>(tabs_->currentWidget());
    if (now == nullptr) return;
    // insert gives true only for a page not yet in the set, which limits FirstOpened to one call
    // per page.
    if (opened_.insert(now).second) now->FirstOpened();
    now->Opened();
    previous_ = now;
  }

  Sheet sheet_;
  QTabWidget* tabs_ = nullptr;
  GeneralPage* general_ = nullptr;
  ResetPage* reset_ = nullptr;
  std::vector<PresetPage*> presets_;
  int fixed_ = 0;
  CounterPage* previous_ = nullptr;
  std::set<CounterPage*> opened_;
};

// Edits an input used as a plain interrupt: enabling, transition and the block to run. Changes go
// into the entry as they are made, and Configure undoes them after Cancel.
class InterruptWindow final : public QDialog {
 public:
  InterruptWindow(WizardContext& context, CounterEntry& entry, int input, QWidget* parent)
      : QDialog(parent), entry_(entry) {
    setObjectName("ConfigureInterrupt");
    setWindowTitle(InputCaption("Configure interrupt X", input));
    auto* grid = new QGridLayout(this);
    enable_ = new QCheckBox("Enable Interrupt", this);
    enable_->setObjectName("enableInterrupt");
    grid->addWidget(enable_, 0, 0, 1, 2);
    transition_ = List(this, "transition", {"Falling"});
    grid->addWidget(new QLabel("Interrupt transition", this), 1, 0);
    grid->addWidget(transition_, 1, 1);
    block_ = List(this, "block", {});
    grid->addWidget(new QLabel("Execute PLC block", this), 2, 0);
    grid->addWidget(block_, 2, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    grid->addWidget(buttons, 3, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    enable_->setChecked(entry_.interruptEnabled != 0);
    transition_->setCurrentIndex(0);
    FillBlockList(*block_, context.home, entry_.interruptBlock);
    Follow();
    connect(enable_, &QCheckBox::clicked, this, [this](bool on) {
      entry_.interruptEnabled = on ? 1 : 0;
      Follow();
    });
    connect(transition_, &QComboBox::activated, this,
            [this](int index) { entry_.interruptTransition = static_cast<std::uint8_t>(index); });
    connect(block_, &QComboBox::activated, this,
            [this] { StoreName(entry_.interruptBlock, block_->currentText()); });
  }

 private:
  // Greys the fields out without clearing them, so the block name survives switching the interrupt
  // off and on.
  void Follow() {
    transition_->setEnabled(enable_->isChecked());
    block_->setEnabled(enable_->isChecked());
  }

  CounterEntry& entry_;
  QCheckBox* enable_ = nullptr;
  QComboBox* transition_ = nullptr;
  QComboBox* block_ = nullptr;
};

}  // namespace

CounterWizardWindow::CounterWizardWindow(WizardContext context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName("HighSpeedInterrupt");
  setWindowTitle("High speed interrupt configuration");
  auto* grid = new QGridLayout(this);
  input_ = List(this, "input", {"X0001", "X0002", "X0003", "X0004"});
  type_ = List(this, "type", {"Interrupt only", "Counter with Rate", "High Speed Mode"});
  auto* configure = new QPushButton("Configure", this);
  configure->setObjectName("configure");
  grid->addWidget(new QLabel("High speed interrupt", this), 0, 0);
  grid->addWidget(input_, 0, 1);
  grid->addWidget(new QLabel("Type", this), 1, 0);
  grid->addWidget(type_, 1, 1);
  grid->addWidget(configure, 1, 2);
  auto* note = new QGroupBox("Note", this);
  auto* lines = new QVBoxLayout(note);
  for (const char* line : {"1. Please download the firmware in the unit when -",
                           "a) These parameters are configured for the first time.",
                           "b)  Any of the defined parameters is changed."}) {
    lines->addWidget(new QLabel(line, note));
  }
  grid->addWidget(note, 2, 0, 1, 3);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  grid->addWidget(buttons, 3, 0, 1, 3);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  type_->setCurrentIndex(std::min<int>(Current().mode, 2));
  connect(input_, &QComboBox::activated, this,
          [this] { type_->setCurrentIndex(std::min<int>(Current().mode, 2)); });
  // The type goes into the working table as soon as it is picked, without Configure. The entry's
  // other fields stay, so changing the type and back loses nothing.
  connect(type_, &QComboBox::activated, this,
          [this](int mode) { Current().mode = static_cast<std::uint8_t>(mode); });
  connect(configure, &QPushButton::clicked, this, [this] { Configure(); });
}

CounterEntry& CounterWizardWindow::Current() {
  // List index 0 is X0001, which is entry 1, so entry 0 is out of reach. With nothing selected the
  // index is -1, which max turns into entry 1 too.
  return context_.working[static_cast<std::size_t>(std::max(input_->currentIndex(), 0) + 1)];
}

void CounterWizardWindow::Configure() {
  CounterEntry& entry = Current();
  const int input = input_->currentIndex() + 1;
  // A cancelled window gives the input back as this "Configure" found it.
  const CounterEntry before = entry;
  bool kept = false;
  if (entry.mode == InterruptOnly) {
    InterruptWindow window(context_, entry, input, this);
    kept = window.exec() == QDialog::Accepted;
  } else {
    CounterSheet sheet(context_, entry, input, this);
    kept = sheet.exec() == QDialog::Accepted;
  }
  // This also takes back values that the page checks mended, so they are told again on the next
  // Configure.
  if (!kept) entry = before;
  type_->setCurrentIndex(std::min<int>(entry.mode, 2));
}

// Makes the function that Pulsetally calls with its working copy; true only after OK. It captures
// home and prompts by reference and parent as a pointer, so they must still exist whenever the
// returned Wizard is called.
Wizard PulsetallyWizard(const os::Installation& home, os::Prompts& prompts, QWidget* parent) {
  return [&home, &prompts, parent](CounterTable& working) {
    CounterWizardWindow window({working, home, prompts}, parent);
    return window.exec() == QDialog::Accepted;
  };
}

}  // namespace orvek::pulsetally
