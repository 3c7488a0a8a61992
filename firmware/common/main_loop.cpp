#include "firmware/common/main_loop.h"

#include "firmware/common/alarms.h"
#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/beeps.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/event_logger.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/history_trend.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/popups.h"
#include "firmware/common/printing.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/task_lists.h"
#include "firmware/common/time_base.h"
#include "firmware/common/touch.h"
#include "firmware/common/variant.h"

namespace orvek::firmware {
namespace {

using formats::PortFunction;

constexpr unsigned kScanTimeRegister = 17;

/// Waits for nothing but the PLC ports' first pass when the screen shown asks for it.
bool WaitForPlcData() {
  const formats::ScreenRecord* screen = screenState.screen;
  return screen == nullptr || screen->waitForPlcData != 0;
}

/// A pending printout of logged data goes on, a line a pass, while neither port prints a screen.
void ResumeLoggedDataPrinting() {
  if (PrintStatus[kPrintJobPending] == 0 || StopPrinting != 0) return;
  if (PrintingData[0] || PrintingData[1]) return;
  PrintLogData(PrintStatus[0], PrintStatus[1]);
}

/// An idle printer port also listens for the PC.
void ListenOnIdlePrinterPorts() {
  for (int port = 1; port <= 2; ++port) {
    const bool printsLog = (port == 2 ? LogPrint2 : LogPrint1) != 0;
    if (hardwareSettings.ports[port - 1] == PortFunction::Printer && !PrintingData[port - 1] &&
        !printsLog) {
      board::OpenForPcLink(port);
    }
  }
}

/// A new number in the screen register: the old screen's after-hiding tasks, the poll lists of the
/// new one, and its before-showing tasks.
void ChangeScreen() {
  ScreenChange& change = screenChange;
  const bool found = ValidateScreenNumber();
  const std::uint16_t screen = CurrentScreen();
  if (!found || screen == change.lastScreen) return;
  const bool password = ThisBuild().screenSaverPassword;
  if (change.lastScreen != 0 && (screen != formats::kLoginScreen || !password)) {
    AfterHidingTask(change.lastScreen);
  }
  change.pending = true;
  // The ports wait for a pass over the new lists.
  UpdateBlockList(FindScreen(screen));
  LineScreenPreparing();
  InitScreenPara();
  change.storeLastScreen = change.lastScreen;
  ForgetPopupRequest();
  change.lastScreen = screen;
  if (change.storeLastScreen != formats::kLoginScreen || !password) BeforeShowingTask(screen);
}

/// The screen, its while-showing tasks and its touch keys.
void ShowScreen() {
  DisplayScreen();
  LineScreenShown();
  board::ToggleWdi();
  screenChange.pending = false;
  if (!screenState.screenFound) return;
  if (CurrentScreen() == screenChange.lastScreen && screenState.screen != nullptr) {
    WhileShowingTask(*screenState.screen);
    PopupWhileShowing();
  }
  // A board with both serves its touch point first, then its key.
  if (HasTouch(ThisBuild().input)) KeyTaskIntrBased();
  if (HasKeypad(ThisBuild().input)) {
    KeyBuffer.writePtrAccess = 0;
    KeyTask();
  }
  ServePopupRequest();
  // A screen that only prints goes back to the screen before it once it has printed.
  if (screenState.printType == formats::PrintMode::PrintOnly && screenChange.storeLastScreen != 0) {
    SetCurrentScreen(screenChange.storeLastScreen);
  }
}

}  // namespace

ScreenChange screenChange;

void Pass() {
  LinePassStart();
  board::CheckUsbComm();
  timeBase.mainLoopTicks = 0;
  ClearMemOk = Guard::Armed;
  UpdateScrSvrSysReg();
  board::ToggleWdi();
  pclink::IbmComm();
  RunTimeLogFreq();
  ListenOnIdlePrinterPorts();
  trend::UpdateHistoricalTrend();
  if (timeBase.secondPassed) {
    clock::ChangeRTC();
    timeBase.secondPassed = 0;
    if (logger::Loggroups != 0) logger::LOG_DATA();
  }
  ResumeLoggedDataPrinting();
  ForceRefreshFlags();
  const bool waitForPlc = WaitForPlcData();
  const bool passwordOpen = screenState.passwordScreenUp;
  if ((PlcPortsRefreshed() && CurrentScreen() != 0 && !passwordOpen) || !waitForPlc) {
    FillContainer();
  }
  if (PlcPortsRefreshed() && (!screenChange.pending || !screenChange.globalListRan)) {
    GlobleTask();
    screenChange.globalListRan = true;
  }
  ChangeScreen();
  board::ToggleWdi();
  ForceRefreshFlags();
  if ((PlcPortsRefreshed() && screenChange.globalListRan) || screenState.passverify ||
      !waitForPlc) {
    ShowScreen();
  }
  board::ToggleWdi();
  SoundKeyBeeps();
  IbmCommunication();
  StartPassThrough();
  LinePassDevices();
  RunScreenSaver();
  GetAsciiInfo();
  AnalogTotaliser();
  Linearization();
  PWM_Call();
  PID_Main();
  ReadBroadCastInfo();
  touch::UpdateBatteryStatus(LineBatteryReading());
  SendModbusSlaveResponses();
  LineSlaveResponses();
  LoadNodeStatus();
  SetSystemRegister(kScanTimeRegister, static_cast<std::uint16_t>(timeBase.mainLoopTicks));
}

}  // namespace orvek::firmware
