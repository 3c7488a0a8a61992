// The interrupt controller's slots, the tick of timer 1, the ladder's high-speed timer 2 and the
// 1-ms rate timer 0, and what the board adds to the shared tick: the 5-ms touch scan and the
// RS-485 lines' turn back to listening.
#include "firmware/285/board_285.h"
#include "firmware/285/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/time_base.h"
#include "firmware/common/variant.h"
#include "formats/ladder_memory_map.h"

extern "C" {
std::uint32_t Tim2ir();
/// The DH-485 link's timer on port 2, which its object (or the empty one) brings.
void DH485_Timer_Function2();
void Rate_Timer();
}

namespace orvek::firmware::board285 {
namespace {

constexpr std::uint8_t kDh485 = 7;
constexpr std::uint8_t kTicksPer5ms = 50;

std::uint8_t ticksToScan = kTicksPer5ms;

void StartTimer(std::uint32_t base, std::uint32_t load) {
  Reg(base + timer::kLoad) = load;
  Reg(base + timer::kControl) = kTimerRunning;
}

using SecondStep = void (*)();
std::uint32_t Then(SecondStep step) { return reinterpret_cast<std::uint32_t>(step); }

void Timer2Handler() {
  if (timeBase.ladder) {
    timeBase.ladder(static_cast<std::uint32_t>(formats::ExecuteLogicCommand::HighSpeedTimer),
                    nullptr);
  }
}

}  // namespace

void InitTimerInt() {
  // The timers' clock.
  ClearBits(system::kPeripheralClock, 1u << 4);
  InstallSlot(slot::kTick, source::kTimer1, reinterpret_cast<std::uint32_t>(&::Tim2ir));
  StartTimer(timer::kTimer1Base, kTickLoad);
}

void DisDealyTimer() {
  Reg(timer::kTimer1Base + timer::kControl) = kTimerStopped;
  DisableSource(source::kTimer1);
}

}  // namespace orvek::firmware::board285

extern "C" {

using namespace orvek::firmware;
using namespace orvek::firmware::board285;

// The first steps of the interrupt entry, which the controller's slots name: each acknowledges
// its device and, where more is to be done with interrupts on, ends the interrupt and gives that
// step back.

std::uint32_t DefaultVectorFuntion() {
  board::ToggleWdi();
  EndOfInterrupt();
  return 0;
}

std::uint32_t Tim2ir() {
  Reg(timer::kTimer1Base + timer::kClear) = 0;
  EndOfInterrupt();
  if (serialPorts[1].plcId == kDh485) DH485_Timer_Function2();
  return Then(Timer_Delay_Handler);
}

std::uint32_t Timer2ISR() {
  Reg(timer::kTimer2Base + timer::kClear) = 0;
  EndOfInterrupt();
  return Then(Timer2Handler);
}

std::uint32_t Timer3ISR() {
  Reg(timer::kTimer0Base + timer::kClear) = 0;
  EndOfInterrupt();
  return Then(Rate_Timer);
}

void VIC_Disable() {
  for (unsigned n = 0; n < vic::kSlots; ++n) Reg(vic::kBase + vic::kSlotControl + 4 * n) = 0;
  Reg(vic::kBase + vic::kDefaultVector) = reinterpret_cast<std::uint32_t>(&DefaultVectorFuntion);
}

void InitTimerInt2() {
  InstallSlot(slot::kHighSpeedTimer, source::kTimer2, reinterpret_cast<std::uint32_t>(&Timer2ISR));
}

void InitTimer3() {
  InstallSlot(slot::kRateTimer, source::kTimer0, reinterpret_cast<std::uint32_t>(&Timer3ISR));
  StartTimer(timer::kTimer0Base, kRateLoad);
}

void DisTimer3() {
  Reg(timer::kTimer0Base + timer::kControl) = 0x44;
  DisableSource(source::kTimer0);
}
}

namespace orvek::firmware {

void LineTick() {
  if (TXFrameEnd1 != 0) board285::SwitchDirection(1, TXFrameEnd1, ModSlaveReset1);
  if (TXFrameEnd2 != 0) board285::SwitchDirection(2, TXFrameEnd2, ModSlaveReset2);
  if (--board285::ticksToScan != 0) return;
  board285::ticksToScan = board285::kTicksPer5ms;
  board285::TchScan();
}

void LineTenMilliseconds() {}

}  // namespace orvek::firmware

namespace orvek::firmware::board {

void Beep(std::uint16_t steps) {
  Buzzer(true);
  timeBase.beep = {.count = steps, .flag = 0xFF};
}

bool Beeping() { return timeBase.beep.flag != 0; }

void StartTimer3(std::uint32_t) { InitTimer3(); }
void StopTimer3() { DisTimer3(); }

}  // namespace orvek::firmware::board
