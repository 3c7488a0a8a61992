// The tasks whose parameters their own dialogs ask for: block copies, the clock copy, delays,
// waits, clock steps and the key functions. Each builder checks what the dialog's OK checks and
// gives the task, or the refusal that the dialog shows while it stays open.
#pragma once

#include <string_view>
#include <vector>

#include "platform/os/numeric_text.h"
#include "platform/os/status.h"
#include "studio/editing/task_menu.h"
#include "studio/model/application.h"

namespace orvek::editing {

/// The tags that the lists of a copy dialog offer.
struct CopyTagChoices {
  std::vector<model::TagId> destination;  ///< Tag A.
  std::vector<model::TagId> source;       ///< Tag B.
};
/// From a PLC (or the panel) into the panel's registers, or back.
CopyTagChoices PlcToPanelCopyTags(const model::Application& app);
CopyTagChoices PanelToPlcCopyTags(const model::Application& app);
/// The PLC registers that take the panel's clock.
std::vector<model::TagId> ClockCopyTags(const model::Application& app);

/// The block copies: `size` registers from `source` to `destination`. A copy into the panel
/// is refused into a retentive register from a list that runs over and over (list index 1).
Result<model::Task> BuildPlcToPanelCopy(const model::Application& app, model::TagId destination,
                                        model::TagId source, std::string_view size,
                                        TaskListKind kind);
Result<model::Task> BuildPanelToPlcCopy(const model::Application& app, model::TagId destination,
                                        model::TagId source, std::string_view size);
/// The panel's clock into PLC registers every `seconds` (0 to 600).
Result<model::Task> BuildClockCopy(const model::Application& app, model::TagId tag,
                                   std::string_view seconds);

/// A delay's units and the most of each.
enum class DelayUnit : std::uint8_t { Milliseconds = 0, Seconds = 1, Minutes = 2 };
os::NumericLimits DelayLimits(DelayUnit unit);
std::string_view DelayLimitText(DelayUnit unit);
Result<model::Task> BuildDelay(std::string_view amount, DelayUnit unit);

/// The clock field that a clock step moves: 0 to 6 up (year to day of the week), 7 to 13 down
/// on the EV3 and later models.
model::Task BuildClockStep(int field);

/// A wait until a bit takes a state, or a register compares with a number or another register.
struct WaitChoice {
  model::TagId tag;
  bool bitOn = false;
  int operation = 0;  ///< "=", "!=", "<", "<=", ">", ">=".
  bool againstTag = false;
  model::TagId tagB;
  std::string number;
  int dataType = 0;  ///< Unsigned, signed, hexadecimal, BCD, float (EV3 and later).
};
inline constexpr const char* kWaitOperations[] = {"=", "!=", "<", "<=", ">", ">="};
Result<model::Task> BuildWait(const model::Application& app, const WaitChoice& choice);
WaitChoice WaitChoiceOf(const model::Task& task);
/// The range line of a wait's number on the EV3 and later models.
std::string WaitRangeText(int dataType, int tagBytes);
/// How the wait's number is checked while it is typed.
os::NumericLimits WaitLimits(const model::Application& app, int dataType, int tagBytes);

/// The key functions that a key or touch key performs.
struct KeyFunctionEntry {
  int function;
  const char* caption;
};
std::span<const KeyFunctionEntry> KeyFunctionEntries();
/// Whether the model offers the function.
bool IsKeyFunctionOffered(const model::Application& app, int function);
/// The function with its logger or printing group and printer port where it takes them.
Result<model::Task> BuildKeyFunction(const model::Application& app, int function, int group,
                                     int printPort);

}  // namespace orvek::editing
