#include "firmware/common/task_interpreter.h"

#include <bit>

#include "firmware/common/alarm_history.h"
#include "firmware/common/alarms.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/bcd.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/data_entry.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/event_logger.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/plc_requests.h"
#include "firmware/common/popups.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/tag_values.h"
#include "firmware/common/variant.h"

namespace orvek::firmware {

TaskState taskState;
volatile std::uint8_t LED_0 = 0;
volatile std::uint8_t LED_1 = 0;

namespace {

using formats::TagParameter;
using formats::TaskCode;
using formats::TaskEntry;

constexpr std::uint32_t kStepsPerSecond = 100;

/// An entry's parameters, or null when the entry is too short to hold them.
template <typename Parameters>
const Parameters* ParametersOf(const TaskEntry& entry) {
  if (entry.Size() < sizeof(TaskEntry) + sizeof(Parameters)) return nullptr;
  return &entry.As<Parameters>();
}

bool IsBit(const TagParameter& tag) { return formats::IsBitOperand(tag.operand.letter); }

/// When a PLC tag's value is fetched from the PLC rather than taken from the tag table.
enum class Fetch : std::uint8_t { TagTable, WhilePowerOn, Fresh };

/// A tag's present value, or none when the task must stop: the PLC did not give it, or the tag's
/// node is not attached. A value that the tag table could not read stops the task too, unless
/// it is `merelyWritten`: a task acts on no 0 that the PLC never held.
std::optional<std::uint32_t> ValueOf(const TagParameter& tag, Fetch fetch = Fetch::TagTable,
                                     bool isFloat = false, bool merelyWritten = false) {
  const FoundTag found = SearchTag(tag.stored);
  const bool plc = IsPlcTag(found);
  const bool fresh =
      plc && (fetch == Fetch::Fresh || (fetch == Fetch::WhilePowerOn && taskState.powerOnRunning));
  std::uint32_t value = 0;
  if (fresh) {
    const std::optional<std::uint32_t> read = SendEntryToCMDQ(found, isFloat);
    if (!read) {
      taskState.taskIgnore = true;
      return std::nullopt;
    }
    value = *read;
  } else {
    const TagValue read = ReadDataFromTagTable(tag.operand);
    if (!read.present && !merelyWritten) {
      taskState.taskIgnore = true;
      return std::nullopt;
    }
    value = read.value;
  }
  if (plc && !NodePresent(static_cast<int>(found.node->port), found.node->address)) {
    taskState.taskIgnore = true;
    return std::nullopt;
  }
  return value;
}

void Write(const TagParameter& tag, std::uint32_t value, bool isFloat = false) {
  if (!WriteTagValue(SearchTag(tag.stored), value, isFloat)) taskState.taskIgnore = true;
}

/// The width of a tag's value in bytes, 2 for a bit's register.
unsigned WidthOf(const TagParameter& tag) {
  const unsigned bytes = formats::ByteCount(tag.operand.letter);
  return bytes == 0 ? 2 : bytes > 4 ? 4 : bytes;
}

void ChangeScreenTo(std::uint16_t number) {
  SetCurrentScreen(number);
  screenState.screenFound = true;
  taskState.ignoreGlobalTask = true;
}

void GoToScreen(const TaskEntry& entry) {
  if (!ScreenChangesAllowed()) return;
  switch (static_cast<formats::ScreenStep>(entry.subCode)) {
    case formats::ScreenStep::Numbered:
      if (const auto* task = ParametersOf<formats::NumberTask>(entry)) ChangeScreenTo(task->number);
      break;
    case formats::ScreenStep::Next: {
      const formats::ScreenRecord* current = FindScreen(CurrentScreen());
      const formats::ScreenRecord* next = current ? NextScreenRecord(*current) : nullptr;
      if (next == nullptr) {
        screenState.screenFound = false;
      } else if (!formats::IsPopupScreen(next->number) || IsKeypadModel(ThisBuild().input)) {
        ChangeScreenTo(next->number);
      } else {
        // A touch model never shows a popup as a screen: the step ends every popup and entry.
        screenState.screenFound = false;
        CloseDataEntry();
        ResetPopups();
      }
      taskState.validCheckOk = true;
      break;
    }
    case formats::ScreenStep::Previous: {
      const std::uint16_t current = CurrentScreen();
      std::uint16_t number = current;
      while (number > 1 && FindScreen(--number) == nullptr) {
      }
      if (number >= 1 && number != current && FindScreen(number) != nullptr) {
        ChangeScreenTo(number);
      } else {
        screenState.screenFound = false;
      }
      taskState.validCheckOk = true;
      break;
    }
  }
}

void WriteValue(const TaskEntry& entry) {
  const auto* task = ParametersOf<formats::WriteTask>(entry);
  if (task == nullptr) return;
  const bool isFloat = task->value.type == formats::ConstantType::Float;
  if (!WriteTagValue(SearchTag(task->tag), task->value.bits, isFloat)) taskState.taskIgnore = true;
}

std::uint32_t Arithmetic(bool add, std::uint32_t a, std::uint32_t b, formats::ConstantType type,
                         unsigned bytes) {
  switch (type) {
    case formats::ConstantType::Float: {
      const float x = std::bit_cast<float>(a);
      const float y = std::bit_cast<float>(b);
      return std::bit_cast<std::uint32_t>(add ? x + y : x - y);
    }
    case formats::ConstantType::Bcd:
      return add ? Add_BCD(a, b, bytes) : Subtract_BCD(a, b, bytes);
    default:
      return add ? a + b : a - b;
  }
}

void AddOrSubtract(const TaskEntry& entry) {
  const bool add = entry.code == TaskCode::Add;
  if (static_cast<formats::SecondOperand>(entry.subCode) == formats::SecondOperand::Constant) {
    const auto* task = ParametersOf<formats::ConstantTask>(entry);
    if (task == nullptr) return;
    const unsigned bytes = WidthOf(task->tag) == 4 ? 4 : 2;
    const bool isFloat = task->value.type == formats::ConstantType::Float;
    const std::optional<std::uint32_t> a = ValueOf(task->tag, Fetch::Fresh, isFloat);
    if (!a) return;
    Write(task->tag, Arithmetic(add, *a, task->value.bits, task->value.type, bytes), isFloat);
  } else if (entry.subCode == static_cast<std::uint8_t>(formats::SecondOperand::Tag)) {
    const auto* task = ParametersOf<formats::TwoTagTask>(entry);
    if (task == nullptr) return;
    const std::optional<std::uint32_t> a = ValueOf(task->a, Fetch::Fresh);
    const std::optional<std::uint32_t> b = a ? ValueOf(task->b, Fetch::Fresh) : std::nullopt;
    if (!b) return;
    Write(task->a, add ? *a + *b : *a - *b);
  }
}

void Bit(const TaskEntry& entry) {
  const auto* task = ParametersOf<formats::OneTagTask>(entry);
  if (task == nullptr) return;
  const TagParameter& tag = task->tag;
  const FoundTag found = SearchTag(tag.stored);
  if (IsPlcTag(found) && !NodePresent(static_cast<int>(found.node->port), found.node->address)) {
    taskState.taskIgnore = true;
    return;
  }
  switch (static_cast<formats::BitAction>(entry.subCode)) {
    case formats::BitAction::On:
      Write(tag, 1);
      break;
    case formats::BitAction::Off:
      Write(tag, 0);
      break;
    case formats::BitAction::Toggle:
      if (const std::optional<std::uint32_t> value = ValueOf(tag, Fetch::Fresh)) {
        Write(tag, *value == 0 ? 1 : 0);
      }
      break;
    default:
      break;
  }
}

void Copy(const TaskEntry& entry) {
  const auto* task = ParametersOf<formats::TwoTagTask>(entry);
  if (task == nullptr) return;
  const std::optional<std::uint32_t> b = ValueOf(task->b, Fetch::WhilePowerOn);
  if (!b || !ValueOf(task->a, Fetch::WhilePowerOn, false, true)) return;
  Write(task->a, IsBit(task->a) ? *b & 1 : *b);
}

void Swap(const TaskEntry& entry) {
  const auto* task = ParametersOf<formats::TwoTagTask>(entry);
  if (task == nullptr) return;
  const std::optional<std::uint32_t> a = ValueOf(task->a, Fetch::WhilePowerOn);
  const std::optional<std::uint32_t> b = a ? ValueOf(task->b, Fetch::WhilePowerOn) : std::nullopt;
  if (!b) return;
  Write(task->b, IsBit(task->b) ? *a & 1 : *a);
  Write(task->a, IsBit(task->a) ? *b & 1 : *b);
}

void CopyToDevice(const TaskEntry& entry) {
  const auto* task = ParametersOf<formats::OneTagTask>(entry);
  if (task == nullptr) return;
  if (static_cast<formats::CopyTarget>(entry.subCode) == formats::CopyTarget::Leds) {
    if (const std::optional<std::uint32_t> value = ValueOf(task->tag, Fetch::WhilePowerOn)) {
      LED_0 = static_cast<std::uint8_t>(*value & 0xFF);
      LED_1 = static_cast<std::uint8_t>(*value >> 8 & 0xFF);
    }
    return;
  }
  if (static_cast<formats::CopyTarget>(entry.subCode) != formats::CopyTarget::ScreenTrigger ||
      !ScreenChangesAllowed()) {
    return;
  }
  if (taskState.inGlobalList) taskState.triggerInGlobal = true;
  const std::optional<std::uint32_t> value = ValueOf(task->tag, Fetch::WhilePowerOn);
  if (!value) return;
  const auto number = static_cast<std::uint16_t>(*value);
  if (number != 0 && FindScreen(number) != nullptr) {
    if (number != taskState.lastTrigger) {
      taskState.lastTrigger = number;
      taskState.ignoreGlobalTask = true;
    }
    SetCurrentScreen(number);
    screenState.screenFound = true;
  } else {
    screenState.screenFound = false;
  }
  taskState.validCheckOk = true;
}

void Delay(const TaskEntry& entry) {
  const auto* task = ParametersOf<formats::DelayTask>(entry);
  if (task == nullptr) return;
  if (!taskState.delayArmed) {
    taskState.delayArmed = true;
    taskState.delaySeconds = task->time;
    taskState.delayStart = board::TenMilliseconds();
  }
  taskState.waitDelayFlag = true;
}

/// A value of `bytes` bytes, sign-extended when the numbers are signed.
std::int64_t AtWidth(std::uint32_t value, unsigned bytes, bool isSigned) {
  const unsigned bits = 8 * bytes;
  const std::uint64_t mask = bits >= 32 ? 0xFFFFFFFFu : (std::uint64_t{1} << bits) - 1;
  const std::uint64_t masked = value & mask;
  if (!isSigned || (masked >> (bits - 1) & 1) == 0) return static_cast<std::int64_t>(masked);
  return static_cast<std::int64_t>(masked) - static_cast<std::int64_t>(mask) - 1;
}

template <typename T>
std::optional<bool> Compare(formats::Comparison comparison, T a, T b) {
  switch (comparison) {
    case formats::Comparison::Equal:
      return a == b;
    case formats::Comparison::NotEqual:
      return a != b;
    case formats::Comparison::Less:
      return a < b;
    case formats::Comparison::LessOrEqual:
      return a <= b;
    case formats::Comparison::Greater:
      return a > b;
    case formats::Comparison::GreaterOrEqual:
      return a >= b;
  }
  return std::nullopt;
}

void Wait(const TaskEntry& entry) {
  const auto* task = ParametersOf<formats::WaitTask>(entry);
  if (task == nullptr) return;
  const TagValue read = ReadDataFromTagTable(task->tag.operand);
  // A condition that cannot be known holds: nothing after the wait acts while the PLC is away.
  if (!read.present) {
    taskState.waitTillFlag = true;
    return;
  }
  const std::uint32_t a = read.value;
  if (IsBit(task->tag)) {
    if (task->condition <= 1) taskState.waitTillFlag = (a != 0) == (task->condition == 1);
    return;
  }
  const bool byTag = task->operand == formats::SecondOperand::Tag;
  const std::size_t operandSize = byTag ? sizeof(TagParameter) : sizeof(formats::Le32);
  if (entry.Size() < sizeof(TaskEntry) + sizeof(formats::WaitTask) + operandSize) return;
  const std::uint8_t* operand = formats::EndOf(*task);
  std::uint32_t b = formats::RecordAt<formats::Le32>(operand).Get();
  if (byTag) {
    const std::optional<std::uint32_t> fetched =
        ValueOf(formats::RecordAt<TagParameter>(operand), Fetch::Fresh,
                task->type == formats::NumberType::Float);
    if (!fetched) {
      taskState.waitTillFlag = true;
      return;
    }
    b = *fetched;
  }
  const auto comparison = static_cast<formats::Comparison>(task->condition);
  std::optional<bool> holds;
  if (task->type == formats::NumberType::Float) {
    holds = Compare(comparison, std::bit_cast<float>(a), std::bit_cast<float>(b));
  } else {
    // Both at the tag's width, signed for signed numbers.
    const unsigned bytes = WidthOf(task->tag);
    const bool isSigned = task->type == formats::NumberType::Signed;
    holds = Compare(comparison, AtWidth(a, bytes, isSigned), AtWidth(b, bytes, isSigned));
  }
  if (holds) taskState.waitTillFlag = *holds;
}

/// The clock fields of the steps up, in the order of their sub-codes; the steps down follow.
constexpr clock::Field kClockSteps[] = {
    clock::Field::Year,   clock::Field::Month,  clock::Field::Date,     clock::Field::Hour,
    clock::Field::Minute, clock::Field::Second, clock::Field::DayOfWeek};

void StepClock(const TaskEntry& entry) {
  constexpr unsigned kFields = sizeof(kClockSteps) / sizeof(kClockSteps[0]);
  if (entry.subCode >= 2 * kFields) return;
  // A group started by tasks would log across the step; it stops, as the stop task stops it.
  logger::Stop_Logging();
  clock::Step(kClockSteps[entry.subCode % kFields], entry.subCode < kFields ? +1 : -1);
}

struct KeyHandler {
  formats::KeyFunction function;
  void (*run)();
};

/// The key functions of the alarm lists.
constexpr KeyHandler kKeyHandlers[] = {
    {formats::KeyFunction::AcknowledgeAlarm, AcknowledgeAlarm},
    {formats::KeyFunction::PreviousAlarm, PreviousAlarm},
    {formats::KeyFunction::NextAlarm, NextAlarm},
    {formats::KeyFunction::AcknowledgeAllAlarms, AcknowledgeAllAlarms},
    {formats::KeyFunction::OldestAlarm, MoveToOldestAlm},
    {formats::KeyFunction::LatestAlarm, MoveToLatestAlm},
    {formats::KeyFunction::PreviousHistoricalAlarm, PreviousHistAlarm},
    {formats::KeyFunction::NextHistoricalAlarm, NextHistAlarm},
    {formats::KeyFunction::OldestHistoricalAlarm, MoveToOldestHisAlm},
    {formats::KeyFunction::LatestHistoricalAlarm, MoveToLatestHisAlm},
    {formats::KeyFunction::ClearHistoricalAlarms, ClearHistAlrmRAM},
};

/// The key functions of the data logger and of the printing of its groups.
void LoggerKeyFunction(const TaskEntry& entry) {
  using formats::KeyFunction;
  const auto* group = ParametersOf<formats::NumberTask>(entry);
  const auto* print = ParametersOf<formats::PrintGroupTask>(entry);
  const auto number = static_cast<std::uint8_t>(group ? group->number.Get() : 0);
  switch (static_cast<KeyFunction>(entry.subCode)) {
    case KeyFunction::StartLogger:
      return logger::Start_Logging();
    case KeyFunction::StopLogger:
      return logger::Stop_Logging();
    case KeyFunction::ClearLog:
      return logger::Clear_Log();
    case KeyFunction::StartLoggerGroup:
      return logger::StartChannel(number);
    case KeyFunction::StopLoggerGroup:
      return logger::StopChannel(number);
    case KeyFunction::RefreshTrends:
      logger::RefreshStop_Logging();
      logger::RefreshStart_Logging();
      return RequestTrendRedraw();
    case KeyFunction::StartPrintingGroup:
      if (print != nullptr && PrintStatus[kPrintJobPending] == 0)
        PrintLogData(print->group, print->port);
      return;
    case KeyFunction::StopPrintingGroup:
      if (print != nullptr) StopLogDataPrinting(print->group);
      return;
    default:
      return;
  }
}

bool IsLoggerKeyFunction(std::uint8_t subCode) {
  using formats::KeyFunction;
  for (const KeyFunction function :
       {KeyFunction::StartLogger, KeyFunction::StopLogger, KeyFunction::ClearLog,
        KeyFunction::StartLoggerGroup, KeyFunction::StopLoggerGroup, KeyFunction::RefreshTrends,
        KeyFunction::StartPrintingGroup, KeyFunction::StopPrintingGroup}) {
    if (static_cast<std::uint8_t>(function) == subCode) return true;
  }
  return false;
}

void KeyFunctionTask(const TaskEntry& entry) {
  if (IsLoggerKeyFunction(entry.subCode)) return LoggerKeyFunction(entry);
  for (const KeyHandler& handler : kKeyHandlers) {
    if (static_cast<std::uint8_t>(handler.function) == entry.subCode) {
      handler.run();
      return;
    }
  }
  (void)DataEntryKey(static_cast<formats::KeyFunction>(entry.subCode));
}

void PrintScreen(const TaskEntry&) { PrintData(); }

}  // namespace

// Set by the board's start-up once the ladder image has been started; the shared block's object
// holds only the areas of the ladder memory map.
LadderEntry ExecuteLogic = nullptr;

namespace {

void RunLadderBlock(const TaskEntry& entry) {
  const auto* task = ParametersOf<formats::LadderBlockTask>(entry);
  if (task == nullptr || ExecuteLogic == nullptr) return;
  char name[formats::kLadderBlockNameLength + 1] = {};
  for (std::size_t i = 0; i < formats::kLadderBlockNameLength; ++i) name[i] = task->name[i];
  ExecuteLogic(static_cast<std::uint32_t>(formats::ExecuteLogicCommand::RunBlock), name);
}

void CopyPlcBlock(const TaskEntry& entry) {
  if (const auto* task = ParametersOf<formats::PlcBlockTask>(entry)) CopyPLCBlkToRecipe(*task);
}

void CopyPanelBlock(const TaskEntry& entry) {
  if (const auto* task = ParametersOf<formats::PanelBlockTask>(entry)) CopyRecipeToPLCBlk(*task);
}

void CopyClock(const TaskEntry& entry) {
  if (const auto* task = ParametersOf<formats::ClockCopyTask>(entry)) CopyRTCToPLCBlk(*task);
}

/// Run by a data entry's touch area, it opens that entry, on its popup keypad when it uses one;
/// otherwise it opens the popup screen, when none is open.
void GoToPopup(const TaskEntry& entry) {
  const auto* task = ParametersOf<formats::PopupTask>(entry);
  if (task == nullptr) return;
  if (const formats::ObjectRecord* object = EntryAt(keyState.newKey)) {
    // An entry whose keypad popup cannot be opened takes its keys where it stands.
    const bool popup =
        UsesPopup(*object) && !popupState.open && LoadPopupScreen(task->screen, true);
    StartDataEntry(*object, popup, true);
    // The keys are those of the popup, or of the screen's own keypad.
    const formats::ScreenRecord* keys = popup ? popupState.record : screenState.screen;
    if (keys != nullptr) TakeKeypadStyle(*keys);
    return;
  }
  (void)LoadPopupScreen(task->screen, false);
}

struct Handler {
  TaskCode code;
  void (*run)(const TaskEntry& entry);
};

constexpr Handler kHandlers[] = {
    {TaskCode::GoToScreen, GoToScreen},
    {TaskCode::Write, WriteValue},
    {TaskCode::Add, AddOrSubtract},
    {TaskCode::Subtract, AddOrSubtract},
    {TaskCode::Bit, Bit},
    {TaskCode::Copy, Copy},
    {TaskCode::Swap, Swap},
    {TaskCode::CopyToDevice, CopyToDevice},
    {TaskCode::Delay, Delay},
    {TaskCode::Wait, Wait},
    {TaskCode::KeyFunction, KeyFunctionTask},
    {TaskCode::StepClock, StepClock},
    {TaskCode::Print, PrintScreen},
    {TaskCode::RunLadderBlock, RunLadderBlock},
    {TaskCode::CopyPlcBlockToPanel, CopyPlcBlock},
    {TaskCode::CopyPanelBlock, CopyPanelBlock},
    {TaskCode::CopyClockToPlc, CopyClock},
    {TaskCode::GoToPopup, GoToPopup},
};

}  // namespace

void DoTask(const TaskEntry& entry) {
  board::ToggleWdi();
  taskState.taskIgnore = false;
  for (const Handler& handler : kHandlers) {
    if (handler.code == entry.code) {
      handler.run(entry);
      return;
    }
  }
}

void ClearScreenTasks() {
  taskState.delayArmed = false;
  taskState.prevDelayTrans = false;
  taskState.waitDelayFlag = false;
  taskState.waitTillFlag = false;
}

bool DelayFlag() {
  if (!taskState.delayArmed || taskState.delaySeconds == 0) return false;
  const std::uint32_t elapsed = board::TenMilliseconds() - taskState.delayStart;
  // Set from the first delay on, inverted every period.
  return (elapsed / (kStepsPerSecond * taskState.delaySeconds)) % 2 == 0;
}

}  // namespace orvek::firmware
