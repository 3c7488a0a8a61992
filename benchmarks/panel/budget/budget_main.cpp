// Reaches all of the shared firmware that a board's start-up, main loop and interrupts reach, so
// that the link keeps exactly that.
#include "firmware/common/alarm_history.h"
#include "firmware/common/alarms.h"
#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/beeps.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/flash_blocks.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/popups.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/power_down.h"
#include "firmware/common/printing.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/status_screens.h"
#include "firmware/common/task_lists.h"
#include "firmware/common/touch.h"
#include "formats/application_header.h"

using namespace orvek;
using namespace orvek::firmware;

/// What the interrupts of a board call.
extern "C" [[gnu::used]] void BudgetInterrupts(std::uint8_t byte) {
  // Every call here takes the interrupt's byte or a fixed port, and the byte is known only at run
  // time, so the compiler cannot settle the receive paths for one value.
  pclink::Receive(pclink::handshakes[0], byte);
  StoreReceived(serialPorts[0], byte);
  PassThroughReceived(1, byte);
  PassThroughTransmit(2);
  // The one byte stands for both touch readings, since only the reach of the call matters and not
  // the point it gives.
  touch::Touch_CalculateLCDPoints(ThisBuild(), byte, byte);
  PLC1ByteReceived();
  PLC1trmit();
  PLC2ByteReceived();
  PLC2trmit();
  PlcPortsTick();
  PlcPortsTenMilliseconds();
  PlcPortsSecond();
  PowerDownSave();
}

int main() {
  // The variant is read once and gives the flash addresses and the accepted orientation for all of
  // the start-up below.
  const Variant& build = ThisBuild();
  InitializeMemoryMap();
  GetPowerDownSavedData();
  touch::LoadCalibration(formats::RecordAt<formats::TouchCalibration>(
      board::Flash(build.flash->touchCalibration.start)));
  clock::InitRtc();
  // Each of the three checks stands alone, with no else and no return, so every message stays
  // reachable beside the normal path.
  if (!CheckIfLadderPresent()) DisplayLadderMessage();
  if (!CheckIfApplPresent()) DisplayAppliMessage();
  if (!CheckIfFontsPresent()) DisplayFontMessage();
  const auto& header =
      formats::RecordAt<formats::ApplicationHeader>(board::Flash(build.flash->application.start));
  if (header.extension.orientation != build.acceptedOrientation) ShowOrientationMismatch();
  InitMsg();
  DisplayPowerUpMsg760();
  Read_HW_Specs();
  InitPortTables();
  FillAlarmTables();
  InitAlarmHistory();
  // One PlcStart passes through the next three calls: its ports go to the check message, the whole
  // of it to the start of communication, and its ports again to the driver message.
  PlcStart start;
  DispCheckPLCMsg(start.ports);
  StartPLCComm(start);
  DisplayDriverMsg(start.ports);
  PowerOnTask();
  ReadScrSvrInfo(header.unit.screenSaverEnabled != 0, header.unit.screenSaverSeconds);
  ReadScrSvrPassPtr();
  clock::ReadRTC();
  // The first screen's blocks and parameters are set up before the loop, because the loop repeats
  // this only when ValidateScreenNumber returns true.
  UpdateBlockList(FindScreen(CurrentScreen()));
  InitScreenPara();
  // There is no way out of the loop, so main never returns.
  for (;;) {
    ForceRefreshFlags();
    // Containers and global tasks run only in passes where the ports report a refresh, not in
    // every pass.
    if (PlcPortsRefreshed()) {
      FillContainer();
      GlobleTask();
    }
    // On a true result the hiding task runs first, then the block list and parameters are made for
    // the current screen, and its showing task comes last, before DisplayScreen draws.
    if (ValidateScreenNumber()) {
      AfterHidingTask(0);
      UpdateBlockList(FindScreen(CurrentScreen()));
      InitScreenPara();
      BeforeShowingTask(CurrentScreen());
    }
    DisplayScreen();
    // WhileShowingTask takes the screen itself and not a pointer, so the pointer must be tested
    // before it is followed.
    if (screenState.screen != nullptr) WhileShowingTask(*screenState.screen);
    PopupWhileShowing();
    KeyTask();
    KeyTaskIntrBased();
    GetAsciiInfo();
    IbmCommunication();
    ReadBroadCastInfo();
    SendModbusSlaveResponses();
    LoadNodeStatus();
    UpdateScrSvrSysReg();
    pclink::IbmComm();
    clock::ChangeRTC();
    RunScreenSaver();
    SoundKeyBeeps();
    StartPassThrough();
    // Printing is called only in passes where Print is 0.
    if (Print == 0) Printing(1);
    touch::UpdateBatteryStatus(0);
  }
}
