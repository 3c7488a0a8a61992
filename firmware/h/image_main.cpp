// Start-up and the main loop of the linked h140 image: no clock step, alarm scan, display, keys
// or popups, only the PLC ports, the ladder's I/O, the global tasks and the slave answers.
#include "firmware/common/alarms.h"
#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/flash_blocks.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/power_down.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/status_screens.h"
#include "firmware/common/task_lists.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"
#include "firmware/h/time_base.h"
#include "firmware/h/unit_loop.h"
#include "firmware/h/units.h"
#include "firmware/h/variants.h"

namespace orvek::firmware::boardh {
namespace {

constexpr unsigned kScanTimeRegister = 17;
constexpr unsigned kStartCoils[] = {16, 9, 17};
constexpr unsigned kCalibrationCoils[] = {22, 20};

void StartUp() {
  *reinterpret_cast<volatile std::uint8_t*>(hand_over::kRequest) = 0;
  PRODUCT_NAME();
  GetPowerDownSavedData();
  // Armed at once: after an erase of the sector the retentive data live only in RAM until the
  // next save, and the start delay alone lasts 13.6 s.
  if (CheckPowerDownSave()) board::ArmPowerFail(true);
  ClearScreen();
  if (!CheckIfLadderPresent()) {
    DisplayLadderMessage();
  }
  ExecuteLogic = LadderAt(ThisBuild().flash->ladder.start);
  RunLadder(formats::ExecuteLogicCommand::Initialise);
  timeBase.ladder = ExecuteLogic;
  HardwareInit();
  InitFontPtrs();
  ClearScreen();
  timeBase.startDelay = ThisBuild().startDelay;
  while (timeBase.startDelay != 0) {
    board::ToggleWdi();
    pclink::IbmComm();
  }
  if (!CheckIfApplPresent()) {
    ClearScreen();
    DisplayAppliMessage();
  }
  ClearScreen();
  // Only the vertical byte is refused: an unknown one runs as the image's own.
  if (ApplicationHeader().extension.orientation == formats::Orientation::Vertical) {
    ShowOrientationMismatch();
  }
  PlcStart start = StartApplicationTables();
  DispCheckPLCMsg(start.ports);
  StartPLCComm(start);
  for (const unsigned coil : kStartCoils) SetSystemCoil(coil, true);
  PowerOnTask();
  HSPWM_Init();
  Update_totaliser_values();
  if (CheckPowerDownSave()) board::ArmPowerFail(true);
  ASCIICommunication_Call();
  UpdateBlockList(FindScreen(CurrentScreen()));
  InitScreenPara();
}

void Pass() {
  timeBase.mainLoopTicks = 0;
  board::ToggleWdi();
  pclink::IbmComm();
  ForceRefreshFlags();
  // The image never changes screen, so the global tasks wait only for the ports' first reads.
  if (PlcPortsRefreshed()) GlobleTask();
  ValidateScreenNumber();
  if (AnaModel != 0) {
    RunLadder(formats::ExecuteLogicCommand::WriteAnalogOutputs);
    RunLadder(formats::ExecuteLogicCommand::ReadAnalogInputs);
  }
  ForceRefreshFlags();
  PlcStatusBits();
  IbmCommunication();
  RunBlocksAndPortServices(kCalibrationCoils);
  SetSystemRegister(kScanTimeRegister, static_cast<std::uint16_t>(timeBase.mainLoopTicks));
}

}  // namespace
}  // namespace orvek::firmware::boardh

const orvek::firmware::Variant& orvek::firmware::ThisBuild() { return boardh::kFwh140img; }
std::span<std::uint8_t> orvek::firmware::board::PrintMemory() {
  return boardh::PrintMapOf<boardh::kFwh140img>();
}
const orvek::firmware::boardh::UnitVariant& orvek::firmware::boardh::ThisUnit() {
  return kH140Image;
}

int main() {
  using namespace orvek::firmware::boardh;
  StartUp();
  for (;;) Pass();
}
