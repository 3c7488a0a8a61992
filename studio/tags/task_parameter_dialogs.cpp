/*
 * Builds each form in code around a starting task, runs it modally and hands back the task its
 * controls describe. The functions take the same path: fill the controls from the start, register
 * an accept handler that reads them and has an editing function build the task, then let Run show
 * the form and pick up what the handler stored. Tag boxes go through TagChoice, which turns
 * positions back into ids. The handlers hold references to locals, so the form, its controls and
 * the result have to live in the function until Run returns.
 */
#include "studio/tags/task_parameter_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

#include "platform/os/text.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/editing/task_parameters.h"
#include "studio/model/tag_lists.h"
#include "studio/resources/help_topics.h"

namespace orvek::tags {
namespace {

using model::Task;

/// A list of tags with the ids behind its entries; the start is chosen where it is offered, else
/// the first entry.
class TagChoice {
 public:
  TagChoice(QComboBox& box, const model::Application& app) : box_(box), app_(app) {}

  // Entry i of the box stands for ids_[i], so both are replaced together. The first entry is the
  // fallback: with three ids and the start second, at goes from 0 to 1, while an id that is not
  // among them, or a null one, leaves 0. An empty list gives -1, which leaves the box without a
  // choice.
  void Fill(std::vector<model::TagId> ids, model::TagId select) {
    ids_ = std::move(ids);
    box_.clear();
    const std::vector<std::string> texts = model::ChooserTexts(app_, ids_);
    int at = ids_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < ids_.size(); ++i) {
      box_.addItem(ui::ShownText(texts[i]));
      if (select && ids_[i] == select) at = static_cast<int>(i);
    }
    box_.setCurrentIndex(at);
  }
  // An index of -1, as in an empty box, gives a default id rather than reading outside ids_.
  model::TagId Chosen() const {
    const int at = box_.currentIndex();
    return at >= 0 && at < static_cast<int>(ids_.size()) ? ids_[static_cast<std::size_t>(at)]
                                                         : model::TagId{};
  }

 private:
  QComboBox& box_;
  const model::Application& app_;
  std::vector<model::TagId> ids_;
};

// Takes the result by reference because it is still empty at the call: the accept handler fills it
// while the form runs, and it is copied only afterwards. Passed by value, it would come back as
// none even after OK.
std::optional<Task> Run(ui::FormDialog& dialog, const std::optional<Task>& built) {
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  return built;
}

}  // namespace

// Tag A is the destination and tag B the source in both directions; intoPanel decides which side
// each list of tags comes from. Only the copy into the panel passes the kind of task list on to
// its build function.
std::optional<Task> RunBlockCopyDialog(QWidget* parent, model::Application& app,
                                       os::Prompts& prompts, bool intoPanel,
                                       editing::TaskListKind kind, const Task& start) {
  const bool ev3 = app.IsEv3();
  const QString title = intoPanel
                            ? "Copy Orvek/PLC to Orvek"
                            : (ev3 ? "Copy Orvek block to Orvek/PLC block " : "Copy Orvek to PLC");
  ui::FormDialog dialog(parent, prompts, title, intoPanel ? "PLC_TO_RECP" : "RECP_TO_PLC");
  dialog.OnHelp([intoPanel] { resources::ShowHelpTopic(intoPanel ? 5057 : 5056); });
  const QString plc = ev3 ? "Orvek/PLC" : "    PLC";
  auto& source = dialog.AddChoice(intoPanel ? "Tag B  " + plc : "Tag B  (orvek)", "tagB", {});
  auto& destination = dialog.AddChoice(intoPanel ? "Tag A  (Orvek)" : "Tag A  " + plc, "tagA", {});
  auto& size =
      dialog.AddNumber("Block size", "size", os::NumberKind::Decimal, {"0000", "999"}, "(Max 999)");
  size.setMaxLength(4);
  // A stored size of 0 is shown as 1, so that a blank task starts from a usable block; a stored 20
  // is shown as 20.
  size.SetNumber(start.value == 0 ? 1 : start.value);
  const editing::CopyTagChoices tags =
      intoPanel ? editing::PlcToPanelCopyTags(app) : editing::PanelToPlcCopyTags(app);
  TagChoice a(destination, app);
  TagChoice b(source, app);
  a.Fill(tags.destination, start.tagA);
  b.Fill(tags.source, start.tagB);
  std::optional<Task> built;
  // Runs when the form is accepted. A failed build returns its error before built is assigned, so
  // built holds a task only after a successful one.
  dialog.OnAccept([&]() -> Status {
    Result<Task> task =
        intoPanel ? editing::BuildPlcToPanelCopy(app, a.Chosen(), b.Chosen(), size.Text(), kind)
                  : editing::BuildPanelToPlcCopy(app, a.Chosen(), b.Chosen(), size.Text());
    ORVEK_TRY(task);
    built = *task;
    return {};
  });
  return Run(dialog, built);
}

std::optional<Task> RunClockCopyDialog(QWidget* parent, model::Application& app,
                                       os::Prompts& prompts, const Task& start) {
  ui::FormDialog dialog(parent, prompts, "Copy RTC to PLC", "RTC_PLC");
  dialog.OnHelp([] { resources::ShowHelpTopic(5034); });
  auto& tag = dialog.AddChoice("First PLC Tag", "tagA", {});
  auto& time = dialog.AddNumber("RTC Download Time", "time", os::NumberKind::Decimal,
                                {"000", "600"}, "Seconds ( 0 to 600 )");
  time.setMaxLength(3);
  // Unlike the block size or the delay, 0 is a valid entry here and is shown as it stands.
  time.SetNumber(start.value);
  TagChoice tags(tag, app);
  tags.Fill(editing::ClockCopyTags(app), start.tagA);
  std::optional<Task> built;
  dialog.OnAccept([&]() -> Status {
    Result<Task> task = editing::BuildClockCopy(app, tags.Chosen(), time.Text());
    ORVEK_TRY(task);
    built = *task;
    return {};
  });
  return Run(dialog, built);
}

// The stored value is shown as seconds, the one unit left enabled. The button ids are cast
// straight to DelayUnit, so the order of the captions has to match its enumerators.
std::optional<Task> RunDelayDialog(QWidget* parent, os::Prompts& prompts, const Task& start) {
  using editing::DelayUnit;
  ui::FormDialog dialog(parent, prompts, "Delay", "delay");
  dialog.OnHelp([] { resources::ShowHelpTopic(5016); });
  auto& amount = dialog.AddNumber("&Delay of", "amount", os::NumberKind::Decimal);
  amount.setMaxLength(5);
  auto& units = dialog.AddRadios("", "unit", {"Mi&llisecond", "&Second", "&Minute"});
  // Every delay is entered in seconds.
  units.button(0)->setEnabled(false);
  units.button(2)->setEnabled(false);
  auto* limit = new QLabel;
  limit->setObjectName("limit");
  dialog.AddWide(limit);
  const auto apply = [&](int unit) {
    const auto chosen = static_cast<DelayUnit>(unit);
    amount.SetLimits(editing::DelayLimits(chosen));
    limit->setText(ui::ShownText(editing::DelayLimitText(chosen)));
    amount.setFocus();
  };
  QObject::connect(&units, &QButtonGroup::idClicked, &dialog, apply);
  units.button(1)->setChecked(true);
  // Checking a button in code does not emit idClicked, so the limits and their text for seconds
  // have to be set by hand.
  apply(1);
  amount.SetNumber(start.value == 0 ? 1 : start.value);
  std::optional<Task> built;
  dialog.OnAccept([&]() -> Status {
    Result<Task> task =
        editing::BuildDelay(amount.Text(), static_cast<DelayUnit>(units.checkedId()));
    ORVEK_TRY(task);
    built = *task;
    return {};
  });
  return Run(dialog, built);
}

std::optional<Task> RunClockStepDialog(QWidget* parent, const model::Application& app,
                                       os::Prompts& prompts, const Task& start) {
  const bool ev3 = app.IsEv3();
  ui::FormDialog dialog(parent, prompts, "Real Time Clock settings", ev3 ? "rtc_Ev3" : "rtc");
  dialog.OnHelp([] { resources::ShowHelpTopic(5066); });
  const QStringList fields = {"&Year",
                              "&Month",
                              "&Date",
                              "&Hour",
                              "Mi&nute",
                              "&Second",
                              ev3 ? "&Day of Week" : "Day of &week"};
  auto* box = new QGroupBox;
  auto* grid = new QGridLayout(box);
  auto* group = new QButtonGroup(box);
  const int columns = ev3 ? 2 : 1;
  if (ev3) {
    grid->addWidget(new QLabel("<b>Increment</b>"), 0, 0);
    grid->addWidget(new QLabel("<b>Decrement</b>"), 0, 1);
  }
  for (int column = 0; column < columns; ++column) {
    for (int row = 0; row < fields.size(); ++row) {
      // Numbers the fields through both columns: increments are 0 to 6, decrements 7 to 13. Hour
      // in the decrement column is 1 * 7 + 3 = 10. The 7 is the count of captions, and the number
      // is both the button id and what BuildClockStep receives.
      const int field = column * 7 + row;
      auto* radio = new QRadioButton(fields[row]);
      radio->setObjectName(QString("field%1").arg(field));
      group->addButton(radio, field);
      grid->addWidget(radio, row + 1, column);
    }
  }
  dialog.AddWide(box);
  // Makes sure the button exists before it is dereferenced: without the decrement column, a start
  // of 10 is brought down to 6.
  const int chosen = std::clamp<int>(start.subCode, 0, ev3 ? 13 : 6);
  group->button(chosen)->setChecked(true);
  std::optional<Task> built;
  dialog.OnAccept([&]() -> Status {
    built = editing::BuildClockStep(group->checkedId());
    return {};
  });
  return Run(dialog, built);
}

// The chosen tag governs the form: a register shows the page with operation, operand and range, a
// bit the page with On and Off. Three local functions keep it in step: showWaitControlsForTag
// picks the page and calls showRange, and showOperand switches between the number and the second
// tag.
std::optional<Task> RunWaitDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                                  const Task& start) {
  const bool ev3 = app.IsEv3();
  ui::FormDialog dialog(parent, prompts, ev3 ? "Wait till" : "Wait", ev3 ? "wait_EV3" : "wait");
  dialog.OnHelp([] { resources::ShowHelpTopic(5052); });
  const editing::WaitChoice begun = editing::WaitChoiceOf(start);
  auto& tag = dialog.AddChoice("&Tag", "tagA", {});
  TagChoice tags(tag, app);
  tags.Fill(model::ChooseTags(app, model::TagChooser::All, model::KindFilter::Any,
                              model::AccessFilter::Readable),
            begun.tag);

  // A register compares with a number or a tag; a bit waits for a state.
  auto* kinds = new QStackedWidget;
  auto* registerPage = new QWidget;
  auto* registerGrid = new QGridLayout(registerPage);
  auto* operation = new QComboBox;
  operation->setObjectName("operation");
  for (const char* text : editing::kWaitOperations) operation->addItem(text);
  operation->setCurrentIndex(begun.operation);
  auto* operationLabel = new QLabel("&Operation");
  operationLabel->setBuddy(operation);
  registerGrid->addWidget(operationLabel, 0, 0);
  registerGrid->addWidget(operation, 0, 1);
  auto* operands = new QButtonGroup(registerPage);
  auto* byNumber = new QRadioButton("Num&ber");
  byNumber->setObjectName("byNumber");
  auto* byTag = new QRadioButton("Ta&g");
  byTag->setObjectName("byTag");
  operands->addButton(byNumber, 0);
  operands->addButton(byTag, 1);
  registerGrid->addWidget(byNumber, 1, 0);
  registerGrid->addWidget(byTag, 2, 0);
  auto* number = new ui::NumericField(ev3 ? os::NumberKind::Unchecked : os::NumberKind::Decimal);
  number->setObjectName("number");
  number->setMaxLength(ev3 ? 19 : 5);
  auto* range = new QLabel;
  range->setObjectName("range");
  registerGrid->addWidget(number, 1, 1);
  registerGrid->addWidget(range, 1, 2);
  auto* tagBBox = new QComboBox;
  tagBBox->setObjectName("tagB");
  registerGrid->addWidget(tagBBox, 2, 1, 1, 2);
  TagChoice tagB(*tagBBox, app);
  tagB.Fill(model::ChooseTags(app, model::TagChooser::All, model::KindFilter::Registers,
                              model::AccessFilter::Readable),
            begun.tagB);
  // Stays null unless the application is EV3; later code tests the pointer and takes type 0 in its
  // absence.
  QComboBox* dataType = nullptr;
  if (ev3) {
    dataType = new QComboBox;
    dataType->setObjectName("dataType");
    dataType->addItems({"Unsigned integer", "Signed integer", "Hexadecimal", "BCD", "Float"});
    dataType->setCurrentIndex(begun.dataType);
    registerGrid->addWidget(new QLabel("Data type"), 3, 0);
    registerGrid->addWidget(dataType, 3, 1);
  }
  kinds->addWidget(registerPage);
  auto* bitPage = new QWidget;
  auto* bitLayout = new QHBoxLayout(bitPage);
  auto* states = new QButtonGroup(bitPage);
  auto* on = new QRadioButton("O&n");
  on->setObjectName("on");
  auto* off = new QRadioButton("O&ff");
  off->setObjectName("off");
  states->addButton(off, 0);
  states->addButton(on, 1);
  bitLayout->addWidget(on);
  bitLayout->addWidget(off);
  (begun.bitOn ? on : off)->setChecked(true);
  // The page order matters: showWaitControlsForTag selects the register page as 0 and this one as
  // 1.
  kinds->addWidget(bitPage);
  dialog.AddWide(kinds);

  // The range depends on the width of the tag, taken as at least two bytes: a one-byte tag counts
  // as 2, a four-byte tag as 4, and no tag as 2.
  const auto tagBytes = [&] {
    const model::Tag* chosen = app.FindTag(tags.Chosen());
    return chosen == nullptr ? 2 : std::max<int>(chosen->byteCount, 2);
  };
  const auto showRange = [&] {
    const int type = dataType != nullptr ? dataType->currentIndex() : 0;
    range->setText(ev3 ? ui::ShownText(editing::WaitRangeText(type, tagBytes())).remove('&')
                       : "[ 0 - 65535 ]");
    number->SetLimits(editing::WaitLimits(app, type, tagBytes()));
  };
  const auto showOperand = [&] {
    number->setVisible(byNumber->isChecked());
    range->setVisible(byNumber->isChecked());
    tagBBox->setVisible(byTag->isChecked());
  };
  const auto showWaitControlsForTag = [&] {
    const model::Tag* chosen = app.FindTag(tags.Chosen());
    const bool isRegister = chosen == nullptr || chosen->kind == model::DataKind::Register;
    kinds->setCurrentIndex(isRegister ? 0 : 1);
    if (dataType != nullptr) dataType->setEnabled(isRegister);
    showRange();
  };
  (begun.againstTag ? byTag : byNumber)->setChecked(true);
  if (ev3) {
    // Float, entry 4, is printed with %g. The others go through an integer because %g keeps six
    // significant digits: 1234567 would read 1.23457e+06.
    number->SetText(begun.dataType == 4 ? os::Format("%g", start.constant)
                                        : std::to_string(static_cast<long long>(start.constant)));
  } else {
    number->SetNumber(start.value);
  }
  QObject::connect(operands, &QButtonGroup::idClicked, &dialog, showOperand);
  // Connected only after the boxes are filled and the number is set: Fill changes the index too,
  // and the handler would replace the stored number with 0. A tag picked later does reset it, as
  // its range can differ.
  QObject::connect(&tag, &QComboBox::currentIndexChanged, &dialog, [&] {
    if (ev3) number->SetText("0");
    showWaitControlsForTag();
  });
  if (dataType != nullptr) {
    QObject::connect(dataType, &QComboBox::currentIndexChanged, &dialog, showRange);
  }
  showWaitControlsForTag();
  showOperand();

  std::optional<Task> built;
  dialog.OnAccept([&]() -> Status {
    editing::WaitChoice choice;
    choice.tag = tags.Chosen();
    choice.bitOn = on->isChecked();
    choice.operation = operation->currentIndex();
    choice.againstTag = byTag->isChecked();
    choice.tagB = tagB.Chosen();
    choice.number = number->Text();
    choice.dataType = dataType != nullptr ? dataType->currentIndex() : 0;
    Result<Task> task = editing::BuildWait(app, choice);
    ORVEK_TRY(task);
    built = *task;
    return {};
  });
  return Run(dialog, built);
}

std::optional<Task> RunKeyFunctionDialog(QWidget* parent, const model::Application& app,
                                         os::Prompts& prompts, const Task& start) {
  ui::FormDialog dialog(parent, prompts, "KEYs' specific tasks", "keys_tasks");
  dialog.OnHelp([] { resources::ShowHelpTopic(5022); });
  auto* box = new QGroupBox;
  auto* grid = new QGridLayout(box);
  auto* functions = new QButtonGroup(box);
  const auto entries = editing::KeyFunctionEntries();
  // Rounds up to fill three columns from top to bottom: 20 entries give 22 / 3 = 7 rows, and entry
  // 8 lands in row 1 of column 1.
  const int rows = static_cast<int>((entries.size() + 2) / 3);
  for (std::size_t at = 0; at < entries.size(); ++at) {
    auto* radio = new QRadioButton(entries[at].caption);
    radio->setObjectName(QString("function%1").arg(entries[at].function));
    radio->setEnabled(editing::IsKeyFunctionOffered(app, entries[at].function));
    functions->addButton(radio, entries[at].function);
    grid->addWidget(radio, static_cast<int>(at) % rows, static_cast<int>(at) / rows);
  }
  dialog.AddWide(box);
  auto& group =
      dialog.AddNumber("Group", "group", os::NumberKind::Decimal, {"1", "4"}, "[ 1 - 4 ]");
  auto& port =
      dialog.AddNumber("Print Port", "printPort", os::NumberKind::Decimal, {"1", "2"}, "[ 1 - 2 ]");
  const auto takesGroup = [](int function) {
    return function == 43 || function == 44 || function == 52 || function == 53;
  };
  const auto follow = [&](int function) {
    group.setEnabled(takesGroup(function));
    port.setEnabled(function == 52 || function == 53);
  };
  QObject::connect(functions, &QButtonGroup::idClicked, &dialog, follow);
  // A start whose function has no entry falls back to function 0, which the entries therefore must
  // contain. One that is listed but not offered still comes up checked, as a disabled button can
  // be checked in code.
  const int chosen = functions->button(start.subCode) != nullptr ? start.subCode : 0;
  functions->button(chosen)->setChecked(true);
  // The value counts as a group only for the functions that take one; otherwise, and for 0, the
  // form proposes group 1.
  group.SetNumber(takesGroup(chosen) && start.value != 0 ? start.value : 1);
  port.SetNumber(start.port != 0 ? start.port : 1);
  follow(chosen);
  std::optional<Task> built;
  dialog.OnAccept([&]() -> Status {
    // A field without a number is passed as 0; a greyed field still passes what it holds.
    Result<Task> task = editing::BuildKeyFunction(app, functions->checkedId(),
                                                  static_cast<int>(group.Number().value_or(0)),
                                                  static_cast<int>(port.Number().value_or(0)));
    ORVEK_TRY(task);
    built = *task;
    return {};
  });
  return Run(dialog, built);
}

}  // namespace orvek::tags
