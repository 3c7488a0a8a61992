// Start-up and the main loop of the 760 line.
#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "firmware/common/alarm_history.h"
#include "firmware/common/alarms.h"
#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/beeps.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/event_logger.h"
#include "firmware/common/flash_blocks.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/history_trend.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/popups.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/printing.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/task_lists.h"
#include "firmware/common/touch.h"
#include "firmware/common/usb_descriptors.h"
#include "firmware/common/wait.h"
#include "firmware/net/down_up.h"
#include "firmware/net/link.h"
#include "firmware/net/modbus_tcp.h"
#include "firmware/net/start_up.h"
#include "firmware/net/tcp.h"
#include "firmware/net/web_server.h"

extern "C" void MMUEnable();

namespace orvek::firmware::board760 {

extern std::uint8_t mmuEnabled;

namespace {

using formats::FontSize;
using formats::PortFunction;

constexpr unsigned kScanTimeRegister = 17;
constexpr std::uint32_t kEthernetScreenPeriods = 3000;
constexpr unsigned kBeeperCoils[] = {16, 9, 17};

volatile std::uint8_t initialised = 0;

/// The main loop's part of a screen change: which screen's tasks ran last, and whether the new
/// screen has been shown since.
struct ScreenChange {
  std::uint16_t lastScreen = 0;
  std::uint16_t storeLastScreen = 0;
  bool pending = false;
  bool globalListRan = false;
};
ScreenChange screenChange;

/// Waits for nothing but the PLC ports' first pass when the screen shown asks for it.
bool WaitForPlcData() {
  const formats::ScreenRecord* screen = screenState.screen;
  return screen == nullptr || screen->waitForPlcData != 0;
}

/// The Ethernet timer, then the controller and the panel's address, shown on their own screen;
/// then the download and upload service and the web server listen.
void StartEthernet() {
  Timer2_Enable_Eth();
  net::DisplayEthMsg();
  net::Timer_Wait_Eth(kEthernetScreenPeriods);
  net::InitDownUpServ();
  net::InitHTTPServ();
}

/// Up to the display and the memory management, before anything has been checked.
void PrepareBoard() {
  InitializeMemoryMap();
  if (HasTouch(ThisBuild().input)) {
    SPI_Init();
  } else {
    // The keypad's return lines are read, never interrupt.
    ClearBits(gpio::kInterruptEnable, 0x0F);
    MakeInput(gpio::F, 0x0F);
  }
  if (ThisBuild().usb) {
    // Without the pull-up the PC sees no device until the controller has been started.
    MakeOutput(gpio::B, 1u << line::kUsbPullUp);
    SetPin(gpio::B, line::kUsbPullUp, false);
    PRODUCT_NAME();
    usb::DetectPowerOnMessageForUSB(MSG_USB[0]);
  }
  const board::ResetCause resetCause = board::TakeResetCause();
  Reg(kStaticBank3) = kStaticBank3Value;
  Reg(gpio::kDirection[gpio::C]) = Reg(gpio::kDirection[gpio::B]) & ~1u;
  InitScreen();
  MakeOutput(gpio::A, 1u << line::kBacklightOff);
  ClearMemOk = Guard::StartUp;
  board::SetBacklight(true);
  ClearScreen();
  InitFontPtrs();
  // A finger held on the screen at power-up asks for the calibration.
  if (HasTouch(ThisBuild().input) && resetCause != board::ResetCause::Unknown) {
    SPI_TouchScreenCalibration();
  }
  if (ThisBuild().ethernetStartUp) StartEthernet();
  if (ThisBuild().usb) {
    SetPin(gpio::B, line::kUsbPullUp, true);
    USB_ControllerInit();
  }
  if (!mmuEnabled) MMUEnable();
}

/// Starts the ladder image's data, then the tick, the ports and the clock.
void StartHardware() {
  const formats::FlashMap& flash = *ThisBuild().flash;
  const auto ladder = reinterpret_cast<LadderEntry>(
      reinterpret_cast<std::uintptr_t>(board::Flash(flash.ladder.start)));
  ladder(static_cast<std::uint32_t>(formats::ExecuteLogicCommand::Initialise), nullptr);
  ExecuteLogic = ladder;

  touch::LoadCalibration(
      formats::RecordAt<formats::TouchCalibration>(board::Flash(flash.touchCalibration.start)));
  MakeOutput(gpio::A,
             1u << line::kClockEnable | 1u << line::kSerialClock | 1u << line::kSerialData);
  InitTimerInt();
  board::OpenForPcLink(2);
  board::OpenForPcLink(1);
  clock::InitRtc();
  timeBase.ladder = ladder;
}

/// Ends in a dead end when the application or the fonts are missing, or the application is made
/// for the other orientation.
void CheckApplication() {
  ClearScreen();
  ShowText({2, 3, FontSize::Font5x7}, "Reading setup information...");
  if (!CheckIfApplPresent()) DisplayAppliMessage();
  if (!CheckIfFontsPresent()) DisplayFontMessage();
  ClearScreen();
  if (ApplicationHeader().extension.orientation != ThisBuild().acceptedOrientation) {
    ShowOrientationMismatch();
  }
  ShowText({30, 3, FontSize::Font5x7}, "done !");
  WaitTenMilliseconds(20);
}

/// The runtime's tables, from the application.
void MemInitialization() {
  InitPortTables();
  FillAlarmTables();
  InitAlarmHistory();
  logger::ReadLoggerInfoPowerUp();
  logger::ReadLoggerInfo();
}

void StartPlcCommunication() {
  PlcStart start;
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    start.ports[port - 1].master = IsPlcPort(port) && !TablesOf(port).slave;
  }
  DispCheckPLCMsg(start.ports);
  StartPLCComm(start);
  DisplayDriverMsg(start.ports);
}

void StartRunning() {
  board::InitWDT();
  Read_HW_Specs();
  for (int port = 0; port < 2; ++port) {
    serialPorts[port].protocol = static_cast<std::uint8_t>(hardwareSettings.ports[port]);
  }
  MemInitialization();
  ClearScreen();
  PRODUCT_NAME();
  DisplayPowerUpMsg760();
  if (HasTouch(ThisBuild().input)) {
    SSP_Init();
    ExInt_Enable(1u << gpio::kPenPin, 0, 0);
  }
  StartPlcCommunication();
  for (const unsigned coil : kBeeperCoils) SetSystemCoil(coil, true);
  PowerOnTask();
  ClearBits(gpio::kData[gpio::C], 1);
  clock::ReadRTC();
  Update_totaliser_values();
  const formats::ApplicationHeader& header = ApplicationHeader();
  ReadScrSvrInfo(header.unit.screenSaverEnabled != 0, header.unit.screenSaverSeconds);
  if (ThisBuild().screenSaverPassword) ReadScrSvrPassPtr();
  ASCIICommunication_Call();
  UpdateBlockList(FindScreen(CurrentScreen()));
  InitScreenPara();
  initialised = 1;
  net::StartUpComplete = 1;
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
  InitScreenPara();
  change.storeLastScreen = change.lastScreen;
  ForgetPopupRequest();
  change.lastScreen = screen;
  if (change.storeLastScreen != formats::kLoginScreen || !password) BeforeShowingTask(screen);
}

/// The screen, its while-showing tasks and its touch keys.
void ShowScreen() {
  DisplayScreen();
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

void Pass() {
  if (ThisBuild().ethernetStartUp) net::CheckEthDownload();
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
  if (ThisBuild().ethernetStartUp) net::StepTcpTimerWhenDue();
  if (HasTouch(ThisBuild().input)) Spi_FlushRxFifo();
  RunScreenSaver();
  GetAsciiInfo();
  AnalogTotaliser();
  Linearization();
  PWM_Call();
  PID_Main();
  ReadBroadCastInfo();
  touch::UpdateBatteryStatus(BatteryReading());
  SendModbusSlaveResponses();
  net::SendModbusSlaveResponse3();
  LoadNodeStatus();
  SetSystemRegister(kScanTimeRegister, static_cast<std::uint16_t>(timeBase.mainLoopTicks));
}

}  // namespace
}  // namespace orvek::firmware::board760

extern "C" {
void InitExInt(std::uint8_t, std::uint8_t, std::uint8_t) {}
void DisTimer3() {}
}

int main() {
  using namespace orvek::firmware;
  using namespace orvek::firmware::board760;
  PrepareBoard();
  if (!CheckIfLadderPresent()) DisplayLadderMessage();
  StartHardware();
  CheckApplication();
  StartRunning();
  for (;;) Pass();
}
