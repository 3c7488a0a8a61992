/*
 * Works out from a task's code and sub-code how many bytes its record takes, how its line reads in
 * a task list, and what the task dialogs may do with it. Sizes come from kSizes, except for waits
 * and key functions, which are sized apart. DescribeTask renders the tags and the constant first,
 * then hands waits and key functions to helpers of their own. The application is passed in for tag
 * lookups and the model's generation, and no state is kept between calls. Many texts are picked by
 * sub-code or option, so the order of entries in those tables matters.
 */
#include "studio/model/task_table.h"

#include <array>
#include <cmath>
#include <string_view>

#include "formats/task_records.h"
#include "platform/os/text.h"

namespace orvek::model {

namespace {

using enum TaskCode;

/// A task's entry size for a range of sub-codes: on product ids up to 500, on the newer ids of the
/// older generation, and on EV3 and later models. Waits are sized apart.
struct SizeRow {
  // Both ends of the sub-code range are inclusive.
  TaskCode code;
  std::uint8_t firstSub;
  std::uint8_t lastSub;
  std::uint8_t upTo500;
  std::uint8_t newer;
  std::uint8_t ev3;
};

// The largest sub-code a byte can hold, so a row that ends here covers everything from its first
// sub-code up.
constexpr std::uint8_t kAnySub = 255;

/// On EV3 and later models an entry is its code and sub-code and the record of its parameters.
constexpr std::uint8_t Ev3(std::size_t parameters) {
  // The sum is narrowed to a byte, so entry and parameters together must stay at or below 255.
  return static_cast<std::uint8_t>(sizeof(formats::TaskEntry) - formats::TaskEntry::kUncounted +
                                   parameters);
}

// The ranges of one code do not overlap, so at most one row matches a task and the rows may stand
// in any order. The last range of a code runs to kAnySub; a gap would send its sub-codes to the
// fallback of 2 in TaskRecordSize. For example, Write takes 9 bytes on product id 500 and 14 on an
// older-generation id above it.
constexpr SizeRow kSizes[] = {
    {GoToScreen, 0, 0, 4, 4, Ev3(sizeof(formats::NumberTask))},
    {GoToScreen, 1, kAnySub, 2, 2, Ev3(0)},
    {Write, 0, kAnySub, 9, 14, Ev3(sizeof(formats::WriteTask))},
    {Add, 0, 0, 9, 8, Ev3(sizeof(formats::ConstantTask))},
    {Add, 1, 1, 10, 10, Ev3(sizeof(formats::TwoTagTask))},
    {Add, 2, kAnySub, 2, 2, 14},
    {Subtract, 0, 0, 9, 8, Ev3(sizeof(formats::ConstantTask))},
    {Subtract, 1, 1, 10, 10, Ev3(sizeof(formats::TwoTagTask))},
    {Subtract, 2, kAnySub, 2, 2, 14},
    {Bit, 0, kAnySub, 6, 6, Ev3(sizeof(formats::OneTagTask))},
    {Copy, 0, kAnySub, 10, 10, Ev3(sizeof(formats::TwoTagTask))},
    {Swap, 0, kAnySub, 10, 10, Ev3(sizeof(formats::TwoTagTask))},
    {Print, 0, kAnySub, 2, 2, Ev3(0)},
    {StepClock, 0, kAnySub, 4, 4, Ev3(sizeof(formats::NumberTask))},
    {CopyToDevice, 0, 1, 6, 6, Ev3(sizeof(formats::OneTagTask))},
    {CopyToDevice, 2, kAnySub, 2, 2, Ev3(0)},
    {OpenCollector, 0, 1, 6, 6, 14},
    {OpenCollector, 2, kAnySub, 2, 2, Ev3(0)},
    {Delay, 0, kAnySub, 5, 6, Ev3(sizeof(formats::DelayTask))},
    {RunLadderBlock, 0, kAnySub, 40, 40, Ev3(sizeof(formats::LadderBlockTask))},
    {CopyPlcBlockToPanel, 0, kAnySub, 12, 12, Ev3(sizeof(formats::PlcBlockTask))},
    {CopyPanelBlock, 0, kAnySub, 12, 12, Ev3(sizeof(formats::PanelBlockTask))},
    {CopyClockToPlc, 0, kAnySub, 8, 8, Ev3(sizeof(formats::ClockCopyTask))},
    {MultiStateKey, 0, kAnySub, 2, 2, Ev3(0)},
    {GoToPopup, 0, kAnySub, 8, 8, Ev3(sizeof(formats::PopupTask))},
};

/// The key functions that carry a number: a group, a scroll step or a printer group and port.
bool KeyFunctionHasNumber(std::uint8_t sub) {
  using enum formats::KeyFunction;
  // Chooses between the two key function sizes in TaskRecordSize, so a function listed here has a
  // record longer by one NumberTask.
  switch (static_cast<formats::KeyFunction>(sub)) {
    case StartLoggerGroup:
    case StopLoggerGroup:
    case ScrollTrendLeft:
    case ScrollTrendRight:
    case StartPrintingGroup:
    case StopPrintingGroup:
      return true;
    default:
      return false;
  }
}

// Waits have no row in kSizes because their size depends on the operands and not on the sub-code.
std::size_t WaitSize(const Task& task, const Application& app) {
  if (app.IsEv3()) {
    // The second operand is a tag parameter, or four bytes of a constant.
    return Ev3(sizeof(formats::WaitTask) +
               (task.valueFormat != 0 ? sizeof(formats::TagParameter) : sizeof(formats::Le32)));
  }
  // On the older models the kind of tag A decides the size, so the tag must be in the application
  // before sizes are taken. A tag that is not found leaves 2 bytes, and giving a tag another kind
  // can change the size of the waits on it.
  const Tag* tag = app.FindTag(task.tagA);
  if (tag == nullptr) return 2;
  if (tag->kind != DataKind::Register) return app.productId <= 500 ? 7 : 8;
  // A register takes 12 bytes when compared with tag B and 10 with a constant.
  return task.valueFormat != 0 ? 12 : 10;
}

/// The key functions' lines for the sub-codes that carry no number, by sub-code; empty where the
/// sub-code has a line of its own.
constexpr std::string_view kKeyFunctionLines[] = {
    "Clear Data Entry",
    "Cancel Data Entry",
    "Accept Data Entry",
    "Switch to Next Data Entry",
    "Increase Value by 1",
    "Decrease Value by 1",
    "Increase Digit by 1",
    "Decrease Digit by 1",
    "Shift Value to Left",
    "Move Cursor to Left",
    "Move Cursor to Right",
    "Sign Key ( +/- )",
    "Sign Key ( +/- ) and 0",
    "Numeric Key 0",
    "Numeric Key 1",
    "Numeric Key 2",
    "Numeric Key 3",
    "Numeric Key 4",
    "Numeric Key 5",
    "Numeric Key 6",
    "Numeric Key 7",
    "Numeric Key 8",
    "Numeric Key 9",
    "Numeric Key A",
    "Numeric Key B",
    "Numeric Key C",
    "Numeric Key D",
    "Numeric Key E",
    "Numeric Key F",
    "Turn Bit On",
    "Turn Bit Off",
    "Select Alarm",
    "Acknowledge Alarm",
    "Previous Alarm",
    "Next Alarm",
    "Start Logger",
    "Stop Logger",
    "Clear Log Memory",
    "Previous Historical Alarm",
    "Next Historical Alarm",
    "Clear password",
    "Accept password",
    "Abort",
    "",
    "",
    "Clear Historical Alarm Memory",
    "",
    "Hide popup screen",
    "Refresh Trend Window",
    "",
    "",
    "Acknowledge all Alarms",
    "",
    "",
    "Move to oldest alarm",
    "Move to latest alarm",
    "Move to oldest historical alarm",
    "Move to latest historical alarm",
    "Switch to Prev Data Entry",
};

// Indexed by the sub-code of StepClock: 0 to 6 count up and 7 to 13 count down through the same
// parts, so 8 is the month downwards. Each entry needs exactly one %u, which DescribeTask fills
// with 1.
constexpr std::string_view kClockLines[] = {
    "Increment Year by  %u",       "Increment Month by %u",       "Increment Date by %u",
    "Increment Hour by %u",        "Increment Minute by %u",      "Increment Second by %u",
    "Increment Day of week by %u", "Decrement Year by  %u",       "Decrement Month by %u",
    "Decrement Date by %u",        "Decrement Hour by %u",        "Decrement Minute by %u",
    "Decrement Second by %u",      "Decrement Day of week by %u",
};

// Indexed by the task's value: 0 is an hour, 1 a minute, 2 a second.
constexpr std::string_view kScrollLeft[] = {"Scroll Historical Trend Left By 1 Hour",
                                            "Scroll Historical Trend Left By 1 Minute",
                                            "Scroll Historical Trend Left By 1 Second"};
constexpr std::string_view kScrollRight[] = {"Scroll Historical Trend Right By 1 Hour",
                                             "Scroll Historical Trend Right By 1 Minute",
                                             "Scroll Historical Trend Right By 1 Second"};
// Indexed by the option of a wait on a register, so option 3 reads "<=".
constexpr std::string_view kComparisons[] = {"=", "!=", "<", "<=", ">", ">="};

// Shows up to four decimals without trailing zeros, but keeps at least one. 0.125 is first written
// as 0.1250, the last zero is passed over and three decimals remain. 3 is written as 3.0000, which
// leaves no decimals, and the minimum of one makes it 3.0.
std::string FloatText(double value) {
  std::string text = os::Format("%0.4f", value);
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '0') --end;
  const std::size_t point = text.find('.');
  // A text without a point, as for infinity, also takes the minimum of one.
  const int decimals =
      point == std::string::npos ? 1 : std::max<int>(1, static_cast<int>(end - point - 1));
  return os::Format("%0.*f", decimals, value);
}

std::string ConstantText(double value, std::uint8_t format) {
  // Floats have to branch off here, since FormatTaskValue drops the fraction.
  if (format == static_cast<std::uint8_t>(formats::ConstantType::Float)) return FloatText(value);
  return FormatTaskValue(value, format);
}

std::string KeyFunctionLine(const Task& task) {
  using enum formats::KeyFunction;
  switch (static_cast<formats::KeyFunction>(task.subCode)) {
    case StartLoggerGroup:
      return os::Format("Start Logger of group :%d", task.value);
    case StopLoggerGroup:
      return os::Format("Stop Logger of group :%d", task.value);
    case formats::KeyFunction::GoToPopup:
      return os::Format("Goto poup screen number :%d", task.value);
    case ScrollTrendLeft:
    case ScrollTrendRight:
      // The value indexes tables of three entries and is signed, so both ends are checked; a step
      // outside 0 to 2 gives an empty line.
      if (task.value < 0 || task.value > 2) return {};
      return std::string(task.subCode == static_cast<std::uint8_t>(ScrollTrendLeft)
                             ? kScrollLeft[task.value]
                             : kScrollRight[task.value]);
    case StartPrintingGroup:
      return os::Format("Start printing of group :%d with port :%d", task.value, task.port);
    case StopPrintingGroup:
      return os::Format("Stop printing of group :%d with port :%d", task.value, task.port);
    default:
      // The table ends at sub-code 58. Higher sub-codes and the blank entries give an empty line,
      // and a text must stand at exactly the position of its sub-code.
      if (task.subCode < std::size(kKeyFunctionLines)) {
        return std::string(kKeyFunctionLines[task.subCode]);
      }
      return {};
  }
}

std::string WaitLine(const Application& app, const Task& task) {
  const Tag* tag = app.FindTag(task.tagA);
  const std::string a = TaskTagText(app, task.tagA);
  // A tag that is not found is worded as a coil, with nothing in place of its address. The option
  // is a state here, not a comparison: 0 is Off, 1 is On, and other values leave the state blank.
  if (tag == nullptr || tag->kind != DataKind::Register) {
    const char* state = task.option == 0 ? "Off" : task.option == 1 ? "On" : "";
    return os::Format("Wait till coil %s is %s", a.c_str(), state);
  }
  // Passing data() to a %s works because each view covers a whole string literal, which ends in a
  // null character.
  const char* comparison =
      task.option < std::size(kComparisons) ? kComparisons[task.option].data() : "";
  // Has to come before the constant branches, because a non-zero format means that tag B is the
  // second operand.
  if (task.valueFormat != 0) {
    return os::Format("Wait till %s %s %s", a.c_str(), comparison,
                      TaskTagText(app, task.tagB).c_str());
  }
  // The older models keep the compared number in value, the later ones in constant. The cast makes
  // a stored -1 read 4294967295.
  if (!app.IsEv3()) {
    return os::Format("Wait till %s %s %u", a.c_str(), comparison,
                      static_cast<unsigned>(task.value));
  }
  // valueFormat is zero by this point, having served as the tag flag, so the constant's number
  // type comes from waitValueFormat.
  const std::string constant =
      task.waitValueFormat == static_cast<std::uint8_t>(formats::NumberType::Float)
          ? FloatText(task.constant)
          : FormatTaskValue(task.constant, task.waitValueFormat);
  return os::Format("Wait till %s %s %s", a.c_str(), comparison, constant.c_str());
}

}  // namespace

// A whole entry is this plus TaskRecordSize, so a Write of 9 bytes takes 10 on an older model.
std::size_t TaskRecordOverhead(ProductId id) { return IsEV3OrLaterModel(id) ? 2 : 1; }

std::size_t TaskRecordSize(const Task& task, const Application& app) {
  // Waits and key functions are sized before the search; without a row in kSizes they would fall
  // through to 2.
  if (task.code == Wait) return WaitSize(task, app);
  if (task.code == TaskCode::KeyFunction) {
    return KeyFunctionHasNumber(task.subCode) ? Ev3(sizeof(formats::NumberTask)) : Ev3(0);
  }
  for (const SizeRow& row : kSizes) {
    if (row.code != task.code || task.subCode < row.firstSub || task.subCode > row.lastSub) {
      continue;
    }
    // The generation is tested before the id is compared with 500, so the two older columns serve
    // older models only.
    if (app.IsEv3()) return row.ev3;
    return app.productId <= 500 ? row.upTo500 : row.newer;
  }
  // The size for a task without a row, such as one whose code is None.
  return 2;
}

std::string TaskTagText(const Application& app, TagId id) {
  const Tag* tag = app.FindTag(id);
  if (tag == nullptr) return {};
  std::string text = tag->AddressKey();
  const NetworkNode* node = app.GetTagNode(*tag);
  // The port is named only when the tag has a node and that node's port is not Own; the number
  // shown is the enumerator's value.
  if (node != nullptr && node->port != Port::Own) {
    text += os::Format(" ( COM%u )", static_cast<unsigned>(node->port));
  }
  return text;
}

std::string FormatTaskValue(double value, std::uint8_t format) {
  // The fraction is cut toward zero and the low 32 bits are kept. Going through a signed 64-bit
  // integer gives negative values a defined pattern: -1 reads 4294967295 in format 0, -1 in format
  // 1 and FFFFFFFFH in format 2. The value must fit in 64 bits.
  const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
  switch (format) {
    case 0:
      return os::Format("%u", bits);
    case 1:
      return os::Format("%d", static_cast<std::int32_t>(bits));
    case 2:
      return os::Format("%XH", bits);
    case 3:
      // Prints hexadecimal digits before the D, so the value 18 reads 12D.
      return os::Format("%XD", bits);
    case 4: {
      std::string digits;
      // Takes the lowest bit first and puts each further one in front: 5 builds 1, 01, 101 and
      // ends as 101B. Zero never enters the loop and becomes 0B.
      for (std::uint32_t rest = bits; rest != 0; rest >>= 1)
        digits.insert(digits.begin(), '0' + (rest & 1));
      return (digits.empty() ? "0" : digits) + "B";
    }
    default:
      return {};
  }
}

std::string DescribeTask(const Application& app, const Task& task) {
  // Both tags and the constant are rendered whether or not the task uses them; a tag that is not
  // found just gives an empty text.
  const std::string a = TaskTagText(app, task.tagA);
  const std::string b = TaskTagText(app, task.tagB);
  const std::string constant = ConstantText(task.constant, task.valueFormat);
  switch (task.code) {
    case GoToScreen:
      switch (task.subCode) {
        case 0:
          return os::Format("Goto Screen number : %05u", static_cast<unsigned>(task.value));
        case 1:
          return "Goto Next Screen";
        case 2:
          return "Goto Previous Screen";
        default:
          return {};
      }
    case Write:
      return os::Format("Write %s to Tag %s", constant.c_str(), a.c_str());
    case Add:
      // Tag A is the target and tag B the source, as in the copies below. Sub-codes other than 1
      // are worded with the constant.
      if (task.subCode == 1) return os::Format("Add Tag %s to Tag %s", b.c_str(), a.c_str());
      return os::Format("Add %s to Tag %s", constant.c_str(), a.c_str());
    case Subtract:
      if (task.subCode == 1) return os::Format("Subtract Tag %s from Tag %s", b.c_str(), a.c_str());
      return os::Format("Subtract %s from Tag %s", constant.c_str(), a.c_str());
    case Bit: {
      constexpr std::string_view kLines[] = {"Turn Bit %s ON", "Turn Bit %s OFF", "Hold Bit %s ON",
                                             "Hold Bit %s OFF", "Toggle Bit %s"};
      // The sub-code picks the format string, so it is checked first: 4 reads as a toggle, 5 gives
      // an empty line.
      if (task.subCode >= std::size(kLines)) return {};
      return os::Format(kLines[task.subCode].data(), a.c_str());
    }
    case Copy:
      return os::Format("Copy Tag %s to Tag %s", b.c_str(), a.c_str());
    case Swap:
      return os::Format("Swap Tag %s and Tag %s", a.c_str(), b.c_str());
    case Print:
      return "Print Data";
    case StepClock:
      if (task.subCode >= std::size(kClockLines)) return {};
      return os::Format(kClockLines[task.subCode].data(), 1u);
    case CopyToDevice:
      if (task.subCode > 1) return {};
      return os::Format(task.subCode == 0 ? "Copy Tag %s to STR" : "Copy Tag %s to LED", a.c_str());
    case OpenCollector:
      if (task.subCode > 1) return {};
      return task.subCode == 0 ? "Set Open Collector ON" : "Set Open Collector OFF";
    case Delay: {
      constexpr std::string_view kUnits[] = {"Millisecond(s)", "Second(s)", "Minute(s)"};
      if (task.option >= std::size(kUnits)) return {};
      return os::Format("Delay of %u %s", static_cast<unsigned>(task.value),
                        kUnits[task.option].data());
    }
    case Wait:
      return WaitLine(app, task);
    case TaskCode::KeyFunction:
      return KeyFunctionLine(task);
    case RunLadderBlock:
      return os::Format("Execute PLC Block %s", task.text.c_str());
    case CopyPlcBlockToPanel:
      // The value is the block's count, and format 0 shows it as an unsigned decimal.
      return os::Format("Copy PLC block %s of %s to Orvek block %s", b.c_str(),
                        FormatTaskValue(task.value, 0).c_str(), a.c_str());
    case CopyPanelBlock:
      return os::Format("Copy Orvek block %s of %s to Orvek/PLC block %s", b.c_str(),
                        FormatTaskValue(task.value, 0).c_str(), a.c_str());
    case CopyClockToPlc:
      return os::Format("Copy RTC to Tag %s ", a.c_str());
    case TaskCode::GoToPopup:
      return os::Format("Goto poup screen number :%d", task.value);
    default:
      return {};
  }
}

bool IsTaskAllowedAsPressedTask(const Task& task) {
  switch (task.code) {
    case Write:
    case Add:
    case Subtract:
    case Copy:
    case CopyPlcBlockToPanel:
    case CopyPanelBlock:
    case CopyClockToPlc:
      return true;
    case TaskCode::KeyFunction:
      // These sub-codes are positions in kKeyFunctionLines: 4 to 7 step a value or digit up or
      // down, 33 and 34 move through the alarms, 38 and 39 through the historical alarms.
      return (task.subCode >= 4 && task.subCode <= 7) || task.subCode == 33 || task.subCode == 34 ||
             task.subCode == 38 || task.subCode == 39;
    default:
      return false;
  }
}

Status CheckWriteOnlyTagInTask(const Application& app, const Task& task) {
  // A tag that is not found counts as not write-only, so it causes no refusal.
  const auto writeOnly = [&](TagId id) {
    const Tag* tag = app.FindTag(id);
    return tag != nullptr && tag->access == TagAccess::WriteOnly;
  };
  const Refusal tagRefusal{
      "Tag selected in this task is Write only, hence this tag can not be used with task having "
      "read/write operation."};
  const Refusal tagARefusal{
      "Tag A selected in this task is Write only, hence this tag can not be used with task having "
      "read/write operation."};
  const Refusal tagBRefusal{
      "Tag B selected in this task is Write only, hence this tag can not be used with task having "
      "read/write operation."};
  switch (task.code) {
    case Add:
    case Subtract:
      // Adding and subtracting need the old value of tag A. Sub-code 0 works on a single tag, so
      // its message gives no letter.
      if (writeOnly(task.tagA)) return task.subCode == 0 ? tagRefusal : tagARefusal;
      break;
    case Bit:
      // A toggle depends on the bit's present state; the other bit actions pass without a tag
      // check.
      if (task.subCode == static_cast<std::uint8_t>(formats::BitAction::Toggle) &&
          writeOnly(task.tagA)) {
        return tagRefusal;
      }
      break;
    case Swap:
      // A swap reads both tags; when both are write-only, the message names tag A.
      if (writeOnly(task.tagA)) return tagARefusal;
      if (writeOnly(task.tagB)) return tagBRefusal;
      break;
    default:
      break;
  }
  return {};
}

// These positions follow the dialog's list and not the task codes, so a change in the order of
// that list has to be repeated here.
int GetTaskTypeListIndex(const Task& task) {
  switch (task.code) {
    case GoToScreen:
      return task.subCode <= 2 ? task.subCode : -1;
    case Write:
      return 3;
    case Add:
      // The constant forms of add and subtract sit at 4 and 5, the tag forms at 6 and 7.
      return task.subCode == 1 ? 6 : 4;
    case Subtract:
      return task.subCode == 1 ? 7 : 5;
    case Bit:
      // Sub-codes 0 to 4 fill positions 8 to 12, and Copy follows at 13.
      return 8 + task.subCode;
    case Copy:
      return 13;
    case Swap:
      return 14;
    case Print:
      return 15;
    case StepClock:
      return 16;
    case CopyToDevice:
      return 17 + task.subCode;
    case OpenCollector:
      return 19 + task.subCode;
    case Delay:
      return 21;
    case Wait:
      return 22;
    case TaskCode::KeyFunction:
      return 29;
    case RunLadderBlock:
      return 27;
    case CopyPlcBlockToPanel:
      return 25;
    case CopyPanelBlock:
      return 24;
    case CopyClockToPlc:
      return 26;
    case TaskCode::GoToPopup:
      return 28;
    default:
      return -1;
  }
}

// Sub-code 0 is required as well, although DescribeTask words a ladder block task without looking
// at it.
bool IsLadderBlockTask(const Task& task) { return task.Is(RunLadderBlock, 0); }

void AppendTask(TaskList& list, Task task) { list.push_back(std::move(task)); }

std::optional<Task> RemoveTask(TaskList& list, std::size_t index) {
  // A position past the end, or an empty list, leaves the list untouched.
  if (index >= list.size()) return std::nullopt;
  // The task is moved out before the erase destroys its element. Later tasks then move down one
  // place, so positions that a caller holds beyond this one no longer fit.
  Task removed = std::move(list[index]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  return removed;
}

}  // namespace orvek::model
