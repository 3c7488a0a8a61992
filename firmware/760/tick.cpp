// The 760 board's tick: timer 1, and what the board adds to the shared tick's work.
#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "firmware/common/application_area.h"
#include "firmware/common/board.h"
#include "firmware/common/dh485_link.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/variant.h"
#include "firmware/net/link.h"
#include "firmware/net/tcp.h"

namespace orvek::firmware {

void LineTick() {
  using namespace board760;
  if (serialPorts[0].plcId == dh485::kPlcId) DH485_Timer_Function();
  if (serialPorts[1].plcId == dh485::kPlcId) DH485_Timer_Function2();
  // The port-3 driver's delay also times the name client's waits.
  Com3DelayTask();
  if (ThisBuild().input == Input::KeypadWithLeds) RefreshLed();
  if (ThisBuild().rs485) {
    if (TXFrameEnd1 != 0) SwitchDirection1();
    if (TXFrameEnd2 != 0) SwitchDirection2();
  }
}

void LineTenMilliseconds() {
  if (HasKeypad(ThisBuild().input)) board760::KeyScan();
  // The Ethernet port's answer time, unless the network's interrupt holds the port's state now.
  if (hardwareSettings.ports[2] == formats::PortFunction::Plc && net::Port3IsSlave != 1 &&
      net::IsEthernetISR == 0) {
    Driver3Retry();
  }
}

}  // namespace orvek::firmware

namespace orvek::firmware::board760 {

void InitTimerInt() {
  INT_Enable(source::kTimer1);
  Reg(timer::kTimer1Base + timer::kLoad) = kTickLoad;
  Reg(timer::kTimer1Base + timer::kControl) = timer::kEnable | timer::kPeriodic | timer::kFastClock;
}

void DisDealyTimer() {
  INT_Disable(source::kTimer1);
  Reg(timer::kTimer1Base + timer::kControl) = 0;
}

}  // namespace orvek::firmware::board760

namespace orvek::firmware::board {

void Beep(std::uint16_t steps) {
  Buzzer(true);
  timeBase.beep = {.count = steps, .flag = 0xFF};
}

bool Beeping() { return timeBase.beep.flag != 0; }

}  // namespace orvek::firmware::board
