// Start-up and the main loop of the firmware objects of the 230 line and the I/O units: one
// body, whose differences from unit to unit are the unit's row (`ThisUnit`).
#include "firmware/common/alarm_history.h"
#include "firmware/common/alarms.h"
#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/beeps.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/popups.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/power_down.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/status_screens.h"
#include "firmware/common/task_lists.h"
#include "firmware/common/touch.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"
#include "firmware/h/time_base.h"
#include "firmware/h/unit_loop.h"
#include "firmware/h/units.h"

namespace orvek::firmware::boardh {
namespace {

constexpr unsigned kScanTimeRegister = 17;
constexpr unsigned kStartCoils[] = {9, 16, 17};
/// Both ask for the analog calibration.
constexpr unsigned kCalibrationCoils[] = {24, 26};
/// The h05's retentive system-register bytes, 242 to 255, and where the EEPROM keeps them.
constexpr unsigned kRetentiveFirstByte = 242;
constexpr unsigned kRetentiveBytes = 14;
constexpr std::uint16_t kRetentiveEeprom = 4000;

/// The lines of a build that writes its own wait screens, then the PC link alone, for good.
[[noreturn]] void ShowOwnLines(const OwnLines& own) {
  ClearScreen();
  std::uint8_t row = own.firstRow;
  for (const char* line : own.lines) {
    if (line == nullptr) break;
    ShowText({0, row++, formats::FontSize::Font5x7}, line);
  }
  board::draw_buff();
  OpenBothForPcLink();
  ServeDownloadsOnly();
}

void Read_Ret_Sys_Reg() {
  std::uint8_t* registers = LadderMemory().Sys_Reg_Arry;
  board::ReadEeprom(kRetentiveEeprom, {registers + kRetentiveFirstByte, kRetentiveBytes});
}

/// The main loop's part of a screen change: which screen's tasks ran last, and whether the new
/// screen has been shown since.
struct ScreenChange {
  std::uint16_t lastScreen = 0;
  std::uint16_t storeLastScreen = 0;
  bool changed = false;         ///< A screen change has happened since the start.
  bool globalListRan = false;   ///< The global tasks have run since that change.
  bool waitForPlcData = false;  ///< Start-up has ended: the loop waits for the ports' reads.
};
ScreenChange screenChange;
/// The once-a-second toggle as the loop last saw it.
std::uint8_t seenSecond = 0;

void StartUp() {
  const UnitVariant& unit = ThisUnit();
  const Variant& build = ThisBuild();
  *reinterpret_cast<volatile std::uint8_t*>(hand_over::kRequest) = 0;
  InitScreen();
  PRODUCT_NAME();
  GetPowerDownSavedData();
  // Armed at once: after an erase of the sector the retentive data live only in RAM until the
  // next save.
  if (CheckPowerDownSave()) board::ArmPowerFail(true);
  ClearScreen();
  if (!CheckIfLadderPresent()) {
    if (unit.ownTexts != nullptr) ShowOwnLines(unit.ownTexts->noLadder);
    DisplayLadderMessage();
  }
  ExecuteLogic = LadderAt(build.flash->ladder.start);
  RunLadder(formats::ExecuteLogicCommand::Initialise);
  timeBase.ladder = ExecuteLogic;
  HardwareInit();
  if (unit.touch) TchCaliberation230();
  if (unit.retentiveSystemRegisters) {
    Read_Ret_Sys_Reg();
    SendContrast();
  }
  InitFontPtrs();
  ClearScreen();
  timeBase.startDelay = build.startDelay;
  while (timeBase.startDelay != 0) {
    board::ToggleWdi();
    pclink::IbmComm();
  }
  if (!CheckIfApplPresent()) {
    if (unit.ownTexts != nullptr) ShowOwnLines(unit.ownTexts->noSetup);
    DisplayAppliMessage();
  }
  ClearScreen();
  if (static_cast<std::uint8_t>(ApplicationHeader().extension.orientation) ==
      unit.refusedOrientation) {
    if (unit.ownTexts != nullptr) ShowOwnLines(unit.ownTexts->mismatch);
    ShowOrientationMismatch();
  }
  if (!unit.headless) DisplayPowerUpMsg760();
  PlcStart start = StartApplicationTables();
  InitAlarmHistory();
  DispCheckPLCMsg(start.ports);
  ASCIICommunication_Call();
  StartPLCComm(start);
  if (!unit.headless) DisplayDriverMsg(start.ports);
  for (const unsigned coil : kStartCoils) SetSystemCoil(coil, true);
  PowerOnTask();
  HSPWM_Init();
  Update_totaliser_values();
  UpdateBlockList(FindScreen(CurrentScreen()));
  InitScreenPara();
  screenChange.waitForPlcData = !unit.olderLoop;
}

bool Ready() { return PlcPortsRefreshed(); }

/// Whether the loop waits for the ports' first reads: from the end of start-up (never in the
/// older loop), unless the screen shown says not to wait.
bool WaitForPlcData() {
  const formats::ScreenRecord* screen = screenState.screen;
  return screenChange.waitForPlcData && (screen == nullptr || screen->waitForPlcData != 0);
}

/// The alarm scan waits for the ports, a screen and no open password screen.
bool ScreenReady() {
  return (Ready() && CurrentScreen() != 0 && !screenState.passwordScreenUp) || !WaitForPlcData();
}

void ChangeScreen() {
  ScreenChange& change = screenChange;
  const bool found = ValidateScreenNumber();
  const std::uint16_t screen = CurrentScreen();
  if (!found || screen == change.lastScreen) return;
  if (change.lastScreen != 0) AfterHidingTask(change.lastScreen);
  change.changed = true;
  change.globalListRan = false;
  UpdateBlockList(FindScreen(screen));
  InitScreenPara();
  ForgetPopupRequest();
  change.storeLastScreen = change.lastScreen;
  change.lastScreen = screen;
  BeforeShowingTask(screen);
}

void ShowScreen() {
  DisplayScreen();
  if (!screenState.screenFound) return;
  if (CurrentScreen() == screenChange.lastScreen && screenState.screen != nullptr) {
    WhileShowingTask(*screenState.screen);
    PopupWhileShowing();
  }
  // The touch scan posts its points into the keypad buffer, as the key scan its keys.
  KeyBuffer.writePtrAccess = 0;
  if (HasTouch(ThisBuild().input)) TouchKeyTask();
  if (HasKeypad(ThisBuild().input)) KeyTask();
  ServePopupRequest();
  // A screen that only prints goes back to the one before it once it has printed.
  if (screenState.printType == formats::PrintMode::PrintOnly && screenChange.storeLastScreen != 0) {
    SetCurrentScreen(screenChange.storeLastScreen);
  }
}

void Pass() {
  const UnitVariant& unit = ThisUnit();
  ScreenChange& change = screenChange;
  timeBase.mainLoopTicks = 0;
  board::ToggleWdi();
  pclink::IbmComm();
  if (unit.retentiveSystemRegisters) ServeContrastRequest();
  if (!unit.headless && timeBase.slowFlash != seenSecond) {
    clock::ChangeRTC();
    seenSecond = timeBase.slowFlash;
  }
  ForceRefreshFlags();
  if (ScreenReady()) FillContainer();
  const bool globalReady = unit.olderLoop ? ScreenReady() : Ready();
  if (globalReady && (!change.changed || !change.globalListRan)) {
    GlobleTask();
    change.globalListRan = true;
  }
  if (unit.headless) {
    ValidateScreenNumber();
  } else {
    ChangeScreen();
  }
  if (AnaModel != 0) {
    RunLadder(formats::ExecuteLogicCommand::WriteAnalogOutputs);
    RunLadder(formats::ExecuteLogicCommand::ReadAnalogInputs);
  }
  ForceRefreshFlags();
  if (unit.headless) PlcStatusBits();
  const bool showReady =
      unit.olderLoop
          ? (Ready() && change.globalListRan) || CurrentScreen() == 0 || screenState.passverify ||
                !screenState.screenFound || !WaitForPlcData()
          : (Ready() && change.globalListRan) || screenState.passverify || !WaitForPlcData();
  if (!unit.headless && showReady) ShowScreen();
  if (!unit.headless) SoundKeyBeeps();
  if (unit.touch) touch::UpdateBatteryStatus(BatVoltage);
  IbmCommunication();
  if (!unit.olderLoop) StartPassThrough();
  RunBlocksAndPortServices(kCalibrationCoils);
  LoadNodeStatus();
  SetSystemRegister(kScanTimeRegister, static_cast<std::uint16_t>(timeBase.mainLoopTicks));
}

}  // namespace
}  // namespace orvek::firmware::boardh

int main() {
  using namespace orvek::firmware::boardh;
  StartUp();
  for (;;) Pass();
}
