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
#include "firmware/common/main_loop.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/popups.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/printing.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/start_up.h"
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

constexpr std::uint32_t kEthernetScreenPeriods = 3000;
constexpr unsigned kBeeperCoils[] = {16, 9, 17};

volatile std::uint8_t initialised = 0;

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

}  // namespace
}  // namespace orvek::firmware::board760

namespace orvek::firmware {

// Every build polls the Ethernet upload and the Ethernet PLC port, also one whose start leaves the
// network off.
void LinePassStart() { net::CheckEthDownload(); }

void LinePassDevices() {
  if (ThisBuild().ethernetStartUp) net::StepTcpTimerWhenDue();
  // The touch controller's receive queue is emptied right after the Ethernet PLC port's turn.
  CheckEthComm();
  if (HasTouch(ThisBuild().input)) board760::Spi_FlushRxFifo();
}

std::uint32_t LineBatteryReading() { return board760::BatteryReading(); }

// The Modbus TCP slave of the Ethernet port answers after the serial ones.
void LineSlaveResponses() { net::SendModbusSlaveResponse3(); }

void LineScreenPreparing() {
  if (HasTouch(ThisBuild().input)) board760::HoldPenForScreenChange();
}

void LineScreenShown() {
  if (HasTouch(ThisBuild().input)) board760::RearmPenAfterScreenChange();
}

}  // namespace orvek::firmware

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
