// Start-up of the 285/545 line, and what its boards add to the shared main loop.
#include "firmware/285/board_285.h"
#include "firmware/285/registers.h"
#include "firmware/common/alarm_history.h"
#include "firmware/common/alarms.h"
#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/flash_blocks.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/main_loop.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/start_up.h"
#include "firmware/common/status_screens.h"
#include "firmware/common/task_lists.h"
#include "firmware/common/time_base.h"
#include "firmware/common/touch.h"
#include "firmware/common/wait.h"

extern "C" {
void MMUEnable();
void VIC_Disable();
void InitTimerInt2();
void ReadInputs();
void UpdateOutputs();
// The generated code of the units with their own I/O, and what it tells of the unit.
extern unsigned char ModelTuk, AnaModel;
void HSPWM_Init();
void InitTotaliser();
void InitHiSpeedCntrs();
void CheckReset();
void CalculateRate();
}

namespace orvek::firmware::board285 {
namespace {

using formats::FontSize;

constexpr unsigned kStartCoils[] = {9, 16, 17};

void RunLadder(formats::ExecuteLogicCommand command) {
  ExecuteLogic(static_cast<std::uint32_t>(command), nullptr);
}

/// The board before anything has been checked: the flash chip's blocks, interrupts, the run lamp,
/// the ports waiting for a download, the display and the memory management.
void PrepareBoard() {
  InitializeMemoryMap();
  VIC_Disable();
  *reinterpret_cast<volatile std::uint8_t*>(hand_over::kEraseRequest) = 0;
  MakeOutput(gpio::F, 1u << line::kRunLamp);
  SetPin(gpio::F, line::kRunLamp, true);
  PortsToDownloadWait();
  PRODUCT_NAME();
  InitScreen();
  MMUEnable();
  ClearMemOk = Guard::StartUp;
  ClearScreen();
}

/// The ladder image's data, then the tick, the touch services, the ports and the clock.
void StartHardware() {
  const auto ladder = reinterpret_cast<LadderEntry>(
      reinterpret_cast<std::uintptr_t>(board::Flash(ThisBuild().flash->ladder.start)));
  ExecuteLogic = ladder;
  RunLadder(formats::ExecuteLogicCommand::Initialise);
  HardwareInit();
  timeBase.ladder = ladder;
}

void StartRunning() {
  board::InitWDT();
  Read_HW_Specs();
  for (int port = 0; port < 2; ++port) {
    serialPorts[port].protocol = static_cast<std::uint8_t>(hardwareSettings.ports[port]);
  }
  MemInitialization();
  InitTimerInt2();
  ClearScreen();
  if (ModelTuk != 0) InitTotaliser();
  const bool upright = ThisBuild().display.screen.width < ThisBuild().display.screen.height;
  DisplayPowerOnMsg(upright ? FontSize::Font5x7 : FontSize::Font10x14, BootVersion());
  ASCIICommunication_Call();
  StartPlcCommunication();
  for (const unsigned coil : kStartCoils) SetSystemCoil(coil, true);
  PowerOnTask();
  SetPin(gpio::F, line::kRunLamp, false);
  HSPWM_Init();
  if (AnaModel != 0) RunLadder(formats::ExecuteLogicCommand::InitialiseAnalog);
  if (ModelTuk != 0) InitHiSpeedCntrs();
  Update_totaliser_values();
  clock::ReadRTC();
  const formats::ApplicationHeader& header = ApplicationHeader();
  ReadScrSvrInfo(header.unit.screenSaverEnabled != 0, header.unit.screenSaverSeconds);
  UpdateBlockList(FindScreen(CurrentScreen()));
  InitScreenPara();
}

}  // namespace
}  // namespace orvek::firmware::board285

namespace orvek::firmware {

// Nothing before the pass: the line has no network.
void LinePassStart() {}

void LinePassDevices() {
  if (ModelTuk != 0) {
    ReadInputs();
    CheckReset();
    CalculateRate();
    UpdateOutputs();
  }
  if (AnaModel != 0) {
    board285::RunLadder(formats::ExecuteLogicCommand::ReadAnalogInputs);
    board285::RunLadder(formats::ExecuteLogicCommand::WriteAnalogOutputs);
  }
  HSPWM();
}

std::uint32_t LineBatteryReading() { return board285::BatteryVoltage(); }

// The line has no other port.
void LineSlaveResponses() {}

// The touch screen is scanned, not heard: nothing to hold off across a screen change.
void LineScreenPreparing() {}
void LineScreenShown() {}

}  // namespace orvek::firmware

int main() {
  using namespace orvek::firmware;
  using namespace orvek::firmware::board285;
  PrepareBoard();
  if (!CheckIfLadderPresent()) DisplayLadderMessage();
  StartHardware();
  CheckApplication();
  StartRunning();
  for (;;) Pass();
}
