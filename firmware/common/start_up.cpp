#include "firmware/common/start_up.h"

#include "firmware/common/alarm_history.h"
#include "firmware/common/alarms.h"
#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/messages.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/status_screens.h"
#include "firmware/common/variant.h"
#include "firmware/common/wait.h"

namespace orvek::firmware {

using formats::FontSize;

void CheckApplication() {
  ClearScreen();
  ShowText({2, 3, FontSize::Font5x7}, "Reading setup information...");
  if (!CheckIfApplPresent()) DisplayAppliMessage();
  if (!CheckIfFontsPresent()) DisplayFontMessage();
  ClearScreen();
  if (!OrientationSuits(ThisBuild(), ApplicationHeader().extension.orientation)) {
    ShowOrientationMismatch();
  }
  ShowText({30, 3, FontSize::Font5x7}, "done !");
  WaitTenMilliseconds(20);
}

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
  if constexpr (kPlcPorts > 2) start.ports[kPlcPorts - 1].master = EthernetMasterConfigured();
  DispCheckPLCMsg(start.ports);
  StartPLCComm(start);
  DisplayDriverMsg(start.ports);
}

}  // namespace orvek::firmware
