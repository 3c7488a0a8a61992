// The task interpreter: carries out one entry of a task list (screen changes, writing and computing
// tag values, bit operations, copies, delays and waits). The lists themselves are run by the task
// lists module, which says in which list an entry runs.
#pragma once

#include <cstdint>

#include "formats/task_records.h"

namespace orvek::firmware {

struct TaskState {
  bool ignoreGlobalTask = false;  ///< A task changed the screen: the global list stops.
  bool validCheckOk = false;      ///< A task has already judged the new screen number.
  bool waitTillFlag = false;      ///< A wait task holds the rest of its list.
  bool waitDelayFlag = false;     ///< A delay task holds the rest of its list.
  bool delayArmed = false;        ///< The screen's delay runs; cleared on every screen change.
  std::uint32_t delayStart = 0;   ///< In 10-ms steps.
  std::uint16_t delaySeconds = 0;
  bool prevDelayTrans = false;    ///< The delay's phase on the pass before.
  std::uint16_t lastTrigger = 0;  ///< The screen trigger's value the time before.
  bool powerOnRunning = false;    ///< The power-on list runs: PLC values are fetched anew.
  bool inGlobalList = false;
  bool triggerInGlobal = false;
  bool taskIgnore = false;  ///< The last PLC access failed: nothing was written.
};
extern TaskState taskState;

/// The keypad's LEDs, which the board shows: bit n of `LED_0` LED n, of `LED_1` LED 8 + n.
extern volatile std::uint8_t LED_0;
extern volatile std::uint8_t LED_1;

/// Carries out one task entry. A code or sub-code that names no task does nothing.
void DoTask(const formats::TaskEntry& entry);

/// Forgets the delay of the screen that is left.
void ClearScreenTasks();

/// The phase of the screen's delay: it changes every `delaySeconds` from the first delay task on.
bool DelayFlag();

}  // namespace orvek::firmware
