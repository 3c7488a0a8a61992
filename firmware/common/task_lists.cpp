#include "firmware/common/task_lists.h"

#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_requests.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/wait.h"

namespace orvek::firmware {

namespace {

/// The before-showing list waits this long for PLC data, in 10-ms steps.
constexpr std::uint32_t kPlcDataTimeOut = 500;

/// Runs at most `count` entries of a list.
template <typename Each>
void ForEntries(formats::TaskRun list, unsigned count, Each each) {
  for (const formats::TaskEntry& entry : list) {
    if (count-- == 0) return;
    if (!each(entry)) return;
  }
}

void RunAll(formats::TaskRun list, unsigned count) {
  ForEntries(list, count, [](const formats::TaskEntry& entry) {
    DoTask(entry);
    return true;
  });
}

bool AllPortsRefreshed() {
  for (const PortTables& port : portTables) {
    if (port.tagTableUpdated == 0) return false;
  }
  return true;
}

void WaitForPlcData() { (void)WaitServing(kPlcDataTimeOut, AllPortsRefreshed); }

}  // namespace

void PowerOnTask() {
  taskState.validCheckOk = false;
  LoadPortFormats();
  ResetClockCopy();
  taskState.powerOnRunning = true;
  RunAll(ReadPowerOnTask(), ApplicationHeader().common.powerOnTaskCount);
  taskState.powerOnRunning = false;
}

void GlobleTask() {
  taskState.inGlobalList = true;
  ForEntries(ReadGlobleTask(), ApplicationHeader().common.globalTaskCount,
             [](const formats::TaskEntry& entry) {
               if (taskState.ignoreGlobalTask) {
                 taskState.ignoreGlobalTask = false;
                 return false;
               }
               DoTask(entry);
               return true;
             });
  taskState.inGlobalList = false;
}

void BeforeShowingTask(std::uint16_t number) {
  const formats::ScreenRecord* screen = FindScreen(number);
  screenState.screenFound = screen != nullptr;
  // A screen entered by its password has run its list when it was asked for; its popups run
  // theirs.
  const bool byPassword = PasswordGivenFor(number);
  if (screen == nullptr || byPassword || screen->beforeTaskCount == 0) return;
  if (screen->waitForPlcData != 0) WaitForPlcData();
  RunAll(screen->BeforeShowingTasks(), screen->beforeTaskCount);
}

void WhileShowingTask(const formats::ScreenRecord& screen) {
  if (screen.whileTaskCount == 0) return;
  taskState.waitTillFlag = false;
  // The phase is read once: one that changes while the list runs is seen on the next pass.
  const bool armedBefore = taskState.delayArmed;
  const bool phase = DelayFlag();
  const bool periodPassed = armedBefore && phase != taskState.prevDelayTrans;
  ForEntries(screen.WhileShowingTasks(), screen.whileTaskCount,
             [periodPassed](const formats::TaskEntry& entry) {
               if (taskState.waitTillFlag) return false;
               const bool wasArmed = taskState.delayArmed;
               DoTask(entry);
               if (entry.code != formats::TaskCode::Delay) return true;
               if (!wasArmed) taskState.prevDelayTrans = DelayFlag();
               // The entries after a delay run once each time its period has passed.
               return wasArmed && periodPassed;
             });
  if (armedBefore) taskState.prevDelayTrans = phase;
}

void AfterHidingTask(std::uint16_t number) {
  if (screenState.passwordScreenUp) return;
  const formats::ScreenRecord* screen = FindScreen(number);
  if (screen != nullptr) RunAll(screen->AfterHidingTasks(), screen->afterTaskCount);
}

}  // namespace orvek::firmware
