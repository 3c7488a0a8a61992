/*
 * Turns the raw entries of the task dialogs into finished tasks, or into a refusal with the
 * message to show. The copy builders rebuild the same tag lists that the dialogs offer and accept
 * only tags found there, so changing a list also changes what its builder takes. Numbers arrive as
 * text and are parsed here before they go into a task. A wait can also be read back from its task
 * into dialog choices. The application is only read.
 */
#include "studio/editing/task_parameters.h"

#include <cstdlib>
#include <string>

#include "platform/os/text.h"
#include "studio/editing/task_rules.h"
#include "studio/model/tag_lists.h"

namespace orvek::editing {
namespace {

using model::AccessFilter;
using model::KindFilter;
using model::TagChooser;
using model::Task;
using model::TaskCode;

Refusal Error(std::string_view text) { return Refusal{std::string(text), "Error"}; }
Refusal Note(std::string_view text) { return Refusal{std::string(text), "Information"}; }

constexpr std::string_view kNoTag = "Tag is not selected.";
constexpr std::string_view kNoNumber = "Number is not entered.";
constexpr std::string_view kBadSize = "Invalid block size.";
constexpr std::string_view kInvalidEntry = "Invalid Entry.";

// An empty tag is refused before the search, so it cannot match an empty entry in the list.
bool Offered(const std::vector<model::TagId>& tags, model::TagId tag) {
  return tag && std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Text that does not parse, a negative number and one above the limit all give nothing, so callers
// cannot tell them apart. With a limit of 999, " 12 " gives 12 and "1000" gives nothing.
std::optional<int> Digits(std::string_view text, int highest) {
  const auto number = os::ParseInteger(os::Trim(text));
  if (!number || *number < 0 || *number > highest) return std::nullopt;
  return static_cast<int>(*number);
}

/// A register of the panel's data registers, which the older models cannot copy.
bool IsDataRegister(const model::Application& app, model::TagId id) {
  const model::Tag* tag = app.FindTag(id);
  return tag != nullptr && tag->registerPrefix == "D";
}

/// The block size of a copy whose two tags the dialog offers.
Result<int> CopiedCount(const CopyTagChoices& choices, model::TagId destination,
                        model::TagId source, std::string_view size) {
  if (!Offered(choices.destination, destination) || !Offered(choices.source, source)) {
    return Error(kNoTag);
  }
  const auto count = Digits(size, 999);
  if (!count || *count == 0) return Error(kBadSize);
  return *count;
}

/// The copy, when the whole block lies in the range of the destination as of the source.
Result<Task> BlockCopy(const model::Application& app, TaskCode code, model::TagId destination,
                       model::TagId source, int count) {
  ORVEK_TRY(CheckBlockCopyRange(app, destination, source, count));
  Task task = Task::Of(code);
  task.tagA = destination;
  task.tagB = source;
  task.value = count;
  return task;
}

// clang-format off
constexpr KeyFunctionEntry kKeyFunctions[] = {
    {0, "Clear Data Entry"}, {1, "Cancel Data Entry"}, {2, "Accept Data Entry"},
    {3, "Switch to Next Data Entry"}, {58, "Switch to Prev Data Entry"},
    {4, "Increase Value by 1"}, {5, "Decrease Value by 1"}, {6, "Increase Digit by 1"},
    {7, "Decrease Digit by 1"}, {8, "Shift Value to Left"}, {9, "Move Cursor to Left"},
    {10, "Move Cursor to Right"}, {11, "Sign Key ( +/- )"}, {12, "Sign Key ( +/- ) and 0"},
    {13, "Numeric Key 0"}, {14, "Numeric Key 1"}, {15, "Numeric Key 2"}, {16, "Numeric Key 3"},
    {17, "Numeric Key 4"}, {18, "Numeric Key 5"}, {19, "Numeric Key 6"}, {20, "Numeric Key 7"},
    {21, "Numeric Key 8"}, {22, "Numeric Key 9"}, {23, "Numeric Key A"}, {24, "Numeric Key B"},
    {25, "Numeric Key C"}, {26, "Numeric Key D"}, {27, "Numeric Key E"}, {28, "Numeric Key F"},
    {29, "Edit Bit On"}, {30, "Edit Bit Off"}, {32, "Acknowledge Alarm"},
    {51, "Acknowledge All Alarms"}, {33, "Previous Alarm"}, {34, "Next Alarm"},
    {54, "Move to oldest alarms"}, {55, "Move to latest alarms"},
    {38, "Previous  Historical Alarm"}, {39, "Next Historical  Alarm"},
    {56, "Move to oldest historical alarms"}, {57, "Move to latest historical alarms"},
    {35, "Start Logger for all groups"}, {36, "Stop Logger for all groups"},
    {43, "Start Logger of group"}, {44, "Stop Logger of group"}, {37, "Clear Log Memory"},
    {45, "Clear Historical Alarm Memory"}, {48, "Refresh all Trends"},
    {52, "Start Printing of group"}, {53, "Stop Printing of group"},
};
// clang-format on

constexpr int kLoggerFunctions[] = {35, 36, 37, 43, 44};
// 51 is Acknowledge All Alarms; its place here means that it is offered just where the historical
// alarm functions are.
constexpr int kHistoricalFunctions[] = {38, 39, 45, 51};

bool IsOneOf(int function, std::span<const int> functions) {
  return std::find(functions.begin(), functions.end(), function) != functions.end();
}

}  // namespace

// The source need only be readable, while the destination must be readable and writable. The EV3
// test changes which tags the source list draws on, not the destination.
CopyTagChoices PlcToPanelCopyTags(const model::Application& app) {
  return {model::ChooseTags(app, TagChooser::WithoutSystemRegisters, KindFilter::Registers,
                            AccessFilter::ReadWrite),
          model::ChooseTags(app, app.IsEv3() ? TagChooser::WithoutSystemTags : TagChooser::PlcNodes,
                            KindFilter::Registers, AccessFilter::Readable)};
}

// Here the EV3 test changes the destination instead, and also relaxes its access from read-write
// to writable.
CopyTagChoices PanelToPlcCopyTags(const model::Application& app) {
  return {app.IsEv3() ? model::ChooseTags(app, TagChooser::WithoutSystemTags, KindFilter::Registers,
                                          AccessFilter::Writable)
                      : model::ChooseTags(app, TagChooser::PlcNodes, KindFilter::Registers,
                                          AccessFilter::ReadWrite),
          model::ChooseTags(app, TagChooser::WithoutSystemRegisters, KindFilter::Registers,
                            AccessFilter::ReadWrite)};
}

std::vector<model::TagId> ClockCopyTags(const model::Application& app) {
  return model::ChooseTags(app, TagChooser::PlcNodes, KindFilter::Registers,
                           AccessFilter::ReadWrite);
}

Result<Task> BuildPlcToPanelCopy(const model::Application& app, model::TagId destination,
                                 model::TagId source, std::string_view size, TaskListKind kind) {
  const Result<int> count = CopiedCount(PlcToPanelCopyTags(app), destination, source, size);
  ORVEK_TRY(count);
  const model::Tag* target = app.FindTag(destination);
  // The address is read without a null test, relying on CopiedCount having passed the destination.
  // Only the list index is tested, so the pressed list of a key, also index 1, is refused along
  // with the global and while-showing lists.
  if (kind.list == 1 && !target->address.empty() && target->address.front() == 'R') {
    return Error(
        "Copying PLC tags to Retentive tags is not allowed for\nGlobal task and screen while "
        "showing task.");
  }
  if (!app.IsEv3() && IsDataRegister(app, destination)) {
    return Error("For this task data registers are not supported for EV1/EV2 orvek models.");
  }
  return BlockCopy(app, TaskCode::CopyPlcBlockToPanel, destination, source, *count);
}

Result<Task> BuildPanelToPlcCopy(const model::Application& app, model::TagId destination,
                                 model::TagId source, std::string_view size) {
  const Result<int> count = CopiedCount(PanelToPlcCopyTags(app), destination, source, size);
  ORVEK_TRY(count);
  if (!app.IsEv3() && IsDataRegister(app, source)) {
    return Error("For this task data registers are not supported for EV1/EV2 orvek models.");
  }
  return BlockCopy(app, TaskCode::CopyPanelBlock, destination, source, *count);
}

Result<Task> BuildClockCopy(const model::Application& app, model::TagId tag,
                            std::string_view seconds) {
  if (!Offered(ClockCopyTags(app), tag)) return Error(kNoTag);
  // Blank text gets its own message before Digits would reject it. Zero is accepted, unlike for
  // block sizes and delays: "0" and "600" pass, "601" does not.
  if (os::Trim(seconds).empty()) return Error(kNoNumber);
  const auto time = Digits(seconds, 600);
  if (!time) return Error("The time must lie from 0 to 600 seconds.");
  Task task = Task::Of(TaskCode::CopyClockToPlc);
  task.tagA = tag;
  task.value = *time;
  return task;
}

// A unit outside the named ones takes the seconds limits. BuildDelay parses the high text as its
// real bound, so that text must stay a plain integer.
os::NumericLimits DelayLimits(DelayUnit unit) {
  switch (unit) {
    case DelayUnit::Milliseconds:
      return {"00000", "65535"};
    case DelayUnit::Minutes:
      return {"00", "60"};
    default:
      return {"0000", "3600"};
  }
}

std::string_view DelayLimitText(DelayUnit unit) {
  switch (unit) {
    case DelayUnit::Milliseconds:
      return "Maximum delay : 65535 milliseconds";
    case DelayUnit::Minutes:
      return "Maximum delay : 60 minutes";
    default:
      return "Maximum delay : 3600 seconds";
  }
}

Result<Task> BuildDelay(std::string_view amount, DelayUnit unit) {
  // If the limit text failed to parse, the bound would be 0 and, as zero is refused too, no amount
  // would pass. For minutes, "60" passes and "61" does not.
  const auto highest = os::ParseInteger(DelayLimits(unit).high);
  const auto value = Digits(amount, static_cast<int>(highest.value_or(0)));
  if (!value || *value == 0) return Error(kInvalidEntry);
  Task task = Task::Of(TaskCode::Delay);
  // The amount is stored in the chosen unit without conversion: 5 minutes is kept as value 5 with
  // option 2.
  task.option = static_cast<std::uint8_t>(unit);
  task.value = *value;
  return task;
}

// A field out of range is pulled to the nearest end instead of refused: 20 becomes 13 and -1
// becomes 0.
Task BuildClockStep(int field) {
  return Task::Of(TaskCode::StepClock, static_cast<std::uint8_t>(std::clamp(field, 0, 13)));
}

// The option serves as bit state or as comparison, and the task alone does not say which, so both
// are filled: option 1 gives bitOn and also operation 1, "!=". The kind of the tag decides which
// one counts. The number stays empty; which task field holds it depends on the model, which is not
// known here.
WaitChoice WaitChoiceOf(const Task& task) {
  WaitChoice choice;
  choice.tag = task.tagA;
  choice.bitOn = task.option == 1;
  choice.operation = std::clamp<int>(task.option, 0, 5);
  choice.againstTag = task.valueFormat != 0;
  choice.tagB = task.tagB;
  choice.dataType = std::clamp<int>(task.waitValueFormat, 0, 4);
  return choice;
}

std::string WaitRangeText(int dataType, int tagBytes) {
  const bool wide = tagBytes == 4;
  switch (dataType) {
    case 1:
      return wide ? "&Signed [ -2147483648 to 2147483647 ]" : "&Signed [ -32768 to 32767 ]";
    case 2:
      return wide ? "&Hexadecimal [ 0000 to FFFFFFFF ]" : "&Hexadecimal [ 0000 to FFFF ]";
    case 3:
      return wide ? "BC&D [ 0 to 99999999 ] " : "BC&D [ 0 to 9999 ] ";
    case 4:
      return "( Max 9 digits )";
    default:
      return wide ? "&Unsigned [ 0 to 4294967295 ]" : "&Unsigned [ 0 to 65535 ]";
  }
}

os::NumericLimits WaitLimits(const model::Application& app, int dataType, int tagBytes) {
  // Other models ignore the data type and tag size; these bounds match the 0 to 65535 that
  // BuildWait accepts for them.
  if (!app.IsEv3()) return {"00000", "65535"};
  const bool wide = tagBytes == 4;
  switch (dataType) {
    case 1:
      return wide ? os::NumericLimits{"-2147483648", "2147483647"}
                  : os::NumericLimits{"-32768", "32767"};
    case 2:
      return {"0000", wide ? "FFFFFFFF" : "FFFF"};
    case 3:
      return {"0000", wide ? "99999999" : "9999"};
    case 4:
      return {};
    default:
      return {"0", wide ? "4294967295" : "65535"};
  }
}

Result<Task> BuildWait(const model::Application& app, const WaitChoice& choice) {
  const model::Tag* tag = app.FindTag(choice.tag);
  if (tag == nullptr) return Error(kNoTag);
  Task task = Task::Of(TaskCode::Wait);
  task.tagA = choice.tag;
  // A bit wait needs only the tag and the state. Returning here leaves the comparison fields as
  // Task::Of set them, and the choice's second tag, number and data type are not looked at.
  if (tag->kind != model::DataKind::Register) {
    task.option = choice.bitOn ? 1 : 0;
    return task;
  }
  task.option = static_cast<std::uint8_t>(std::clamp(choice.operation, 0, 5));
  const bool ev3 = app.IsEv3();
  if (choice.againstTag) {
    if (!choice.tagB) return Error(kNoTag);
    if (choice.tagB == choice.tag) return Error("Both tags can not be same.");
    task.valueFormat = 1;
    task.tagB = choice.tagB;
  } else {
    const std::string number(os::Trim(choice.number));
    if (number.empty()) return Error(kInvalidEntry);
    if (ev3) {
      // BCD digits are read as hexadecimal so that each keeps its own four bits: "1234" becomes
      // 0x1234, stored as 4660. A double holds every 32-bit whole number exactly.
      task.constant = choice.dataType == 2 || choice.dataType == 3
                          ? static_cast<double>(std::strtoull(number.c_str(), nullptr, 16))
                          : std::strtod(number.c_str(), nullptr);
    } else {
      const auto value = Digits(number, 65535);
      if (!value) return Error(kInvalidEntry);
      task.value = *value;
    }
  }
  if (ev3) {
    task.waitValueFormat = static_cast<std::uint8_t>(std::clamp(choice.dataType, 0, 4));
    const model::Tag* other = choice.againstTag ? app.FindTag(choice.tagB) : nullptr;
    // Float needs 4 bytes on both sides: a 4-byte tag against a 2-byte one is refused. Against a
    // number there is no second tag, so other is null and only the first is tested.
    if (choice.dataType == 4 &&
        (tag->byteCount != 4 || (other != nullptr && other->byteCount != 4))) {
      return Error("For float data type tag must be of 4 bytes.");
    }
  }
  return task;
}

// Entries stand in list order, not by number: 58 follows 3. Take the function from the entry, not
// from its index.
std::span<const KeyFunctionEntry> KeyFunctionEntries() { return kKeyFunctions; }

bool IsKeyFunctionOffered(const model::Application& app, int function) {
  // The printing functions depend on print tags alone, so they are settled before the model tests.
  if (function == 52 || function == 53) return app.logger.AnyGroupHasPrintTags();
  const bool logger = IsOneOf(function, kLoggerFunctions) || function == 48;
  const bool historical = IsOneOf(function, kHistoricalFunctions);
  // The offer widens in steps: neither group without EV3, historical functions on EV3 models
  // without a large screen, and both on large ones. So 39 is offered on a small EV3 model but 48,
  // counted as a logger function, is not.
  if (!app.IsEv3()) return !logger && !historical;
  if (!model::IsLargeScreenModel(app.productId)) return !logger;
  return true;
}

Result<Task> BuildKeyFunction(const model::Application& app, int function, int group,
                              int printPort) {
  if ((function == 35 || function == 36) && !app.logger.AnyGroupInKeyTaskMode()) {
    return Note("Selected task can be used for data logging with key task mode only.");
  }
  Task task = Task::Of(TaskCode::KeyFunction, static_cast<std::uint8_t>(function));
  // Group and port matter for these four functions only; for the others they are neither checked
  // nor stored.
  const bool loggerGroup = function == 43 || function == 44;
  const bool printGroup = function == 52 || function == 53;
  if (loggerGroup) {
    // The group is 1 to 4; anything else has no logger group to start or stop.
    if (group < 1 || group > 4 || !app.logger.IsGroupInKeyTaskMode(group - 1)) {
      return Note(
          "For selected group data logging with key task mode is not defined, hence this task "
          "can not be used.");
    }
    task.value = group;
  }
  if (printGroup) {
    if (group < 1 || group > 4) {
      return Note("You must define valid logger group number(1 to 4) for selected task.");
    }
    if (!app.logger.GroupHasPrintTags(group - 1)) {
      return Note(
          "Printing tags are not defined for selected group, hence this group can not be used "
          "with this task.");
    }
    task.value = group;
  }
  if (loggerGroup || printGroup) {
    if (printPort < 1 || printPort > 2) return Note("Invalid printer port number.");
    task.port = static_cast<std::uint8_t>(printPort);
  }
  return task;
}

}  // namespace orvek::editing
