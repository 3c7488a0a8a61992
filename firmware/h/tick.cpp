// The 100-us tick of timer 0 and its 10-ms and one-second work.
#include "firmware/common/beeps.h"
#include "firmware/common/board.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/printing.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/variant.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"
#include "firmware/h/time_base.h"
#include "firmware/h/units.h"
#include "formats/ladder_memory_map.h"

/// The totaliser's time base, which the application's totaliser defines: 10-ms slots since the
/// start, or ticks on a unit whose tick counts them (`TickSteps::timeInSlots`).
extern "C" {
extern unsigned int NewTime;
/// The LED row that the refresh drives next.
unsigned char LedRow = 0;
}

namespace orvek::firmware::boardh {

TimeBase timeBase;

namespace {

constexpr std::uint8_t kTicksPerStep = 100;
constexpr std::uint16_t kStepsPerSecond = 100;
/// On the MPI driver's clock the tick's compare value is its own, and a 10-ms step 25 ticks.
constexpr std::uint16_t kMpiTickReload = 4423;
constexpr std::uint8_t kMpiTicksPerStep = 25;

std::uint8_t ticksToStep = kTicksPerStep;
std::uint16_t stepsToSecond = kStepsPerSecond;
std::uint8_t toMediumFlash = 50;
std::uint8_t toFastFlash = 22;

/// The I/O units' beeper on port B, the 230 line's buzzer on port C: each sounds while its line
/// is low.
void Beeper(bool on) {
  if (ThisUnit().hardware.line230) {
    SetLine(Port::C, line::kBuzzerOff, !on);
  } else {
    SetLine(Port::B, line::kBeeperOff, !on);
  }
}

/// Port D's LED lines show `LED_0` as the unit's wiring has them; the port's other lines keep
/// their levels. Rows of LEDs take turns, a tick each.
void RefreshLed() {
  using formats::oki::LedWiring;
  const LedWiring wiring = ThisUnit().hardware.leds;
  if (wiring == LedWiring::None) return;
  const std::uint32_t output = gpio::Address(Port::D, gpio::kOutput);
  const std::uint32_t leds = LED_0;
  if (wiring == LedWiring::FourLow || wiring == LedWiring::TwoLow) {
    const std::uint32_t mask = wiring == LedWiring::FourLow ? 0x0F : 0x03;
    Reg(output) = (Reg(gpio::Address(Port::D, gpio::kInput)) & ~mask) | (~leds & mask);
    return;
  }
  constexpr std::uint32_t kColumns = 0x0F;
  constexpr std::uint32_t kRow0 = 1u << formats::oki::kLedRow0Select;
  constexpr std::uint32_t kRow1 = 1u << formats::oki::kLedRow1Select;
  const bool first = LedRow == 0;
  LedRow = first ? 1 : 0;
  const std::uint32_t columns = (first ? leds : leds >> 4) & kColumns;
  const std::uint32_t others =
      Reg(gpio::Address(Port::D, gpio::kInput)) & ~(kColumns | kRow0 | kRow1);
  if (wiring == LedWiring::TwoRowsLow) {
    Reg(output) = others | (first ? kRow0 : kRow1) | (~columns & kColumns);
  } else {
    // Every LED goes out before the next row is chosen.
    Reg(output) = others | kRow0 | kRow1;
    Reg(output) = others | (first ? kRow1 : kRow0) | columns;
  }
}

/// Counts down and reports the step that reaches 0.
bool RanOut(Countdown& countdown) {
  if (countdown.count == 0) return false;
  countdown.count = countdown.count - 1;
  return countdown.count == 0;
}

void OneSecond() {
  timeBase.slowFlash = timeBase.slowFlash ? 0 : 1;
  if (RanOut(timeBase.taskDelay)) {
    timeBase.taskDelay.flag = timeBase.taskDelay.flag ? 0 : 1;
    timeBase.taskDelay.count = timeBase.taskDelayPeriod;
  }
  if (RanOut(timeBase.timeOut)) timeBase.timeOut.flag = 0;
  PID_CALL();
  HSPWM_Ramp_Time();
  PlcPortsSecond();
  if (RanOut(timeBase.download)) timeBase.download.flag = 0;
}

void TenMilliseconds() {
  const TickSteps& steps = ThisUnit().tick;
  timeBase.tenMilliseconds = timeBase.tenMilliseconds + 1;
  if (steps.timeInSlots) NewTime = NewTime + 1;
  // The 230 line answers an invalid key with its buzzer.
  if (ThisUnit().hardware.line230) InvalidKeyBeep(timeBase.beep.count, timeBase.beep.flag, Beeper);
  KeyScan();
  if (HasTouch(ThisBuild().input)) {
    TchScan();
    TchScanNew();
  }
  PlcPortsTenMilliseconds();
  if (steps.passThroughSilence && passThrough == 1) CountPassThroughSilence();
  if (--stepsToSecond == 0) {
    stepsToSecond = kStepsPerSecond;
    OneSecond();
  }
  if (timeBase.beep.flag == 0xFF && RanOut(timeBase.beep)) {
    timeBase.beep.flag = 0;
    Beeper(false);
  }
  if (--toMediumFlash == 0) {
    timeBase.mediumFlash = timeBase.mediumFlash ? 0 : 1;
    toMediumFlash = 50;
  }
  if (--toFastFlash == 0) {
    timeBase.fastFlash = timeBase.fastFlash ? 0 : 1;
    toFastFlash = 22;
  }
  PWM_Ramp_Time();
  if (timeBase.ladder) {
    timeBase.ladder(static_cast<std::uint32_t>(formats::ExecuteLogicCommand::TimerTick), nullptr);
  }
  if (steps.sampleAnalogInputs) MoveAnalogInput();
}

}  // namespace

void InitTimerInt() {
  const TickVariant& tick = ThisBuild().tick;
  SetLevel(interrupts::Tick, kTickLevel);
  Reg(timer::Address(0, timer::kReload)) = OnMpiClock() ? kMpiTickReload : tick.reload;
  Reg(timer::Address(0, timer::kControl)) = tick.control;
}

void DisTimer0() { Reg(timer::Address(0, timer::kControl)) = 0; }

/// The tick's work, in system mode with interrupts on.
void TimerDelayHandler() {
  if (timeBase.startDelay != 0) timeBase.startDelay = timeBase.startDelay - 1;
  timeBase.mainLoopTicks = timeBase.mainLoopTicks + 1;
  const TickSteps& steps = ThisUnit().tick;
  if (steps.restartsTimer) SetBits(timer::Address(0, timer::kControl), timer::kRun);
  if (!steps.timeInSlots) NewTime = NewTime + 1;
  PlcPortsTick();
  if (Print != 0 && timeBase.printPace != 0) timeBase.printPace = timeBase.printPace - 1;
  std::int32_t& settling = LadderMemory().ANA_DLY_FLAG;
  if (settling != -1) settling = settling + 1;
  RefreshLed();
  if (steps.togglesWatchdog) board::ToggleWdi();
  if (--ticksToStep != 0) return;
  ticksToStep = OnMpiClock() ? kMpiTicksPerStep : kTicksPerStep;
  TenMilliseconds();
}

}  // namespace orvek::firmware::boardh

namespace orvek::firmware::board {

void WaitPrintPace() {
  boardh::timeBase.printPace = boardh::ThisUnit().tick.printPace;
  while (boardh::timeBase.printPace != 0) ToggleWdi();
}

void Beep(std::uint16_t steps) {
  boardh::Beeper(true);
  boardh::timeBase.beep = {.count = steps, .flag = 0xFF};
}

bool Beeping() { return boardh::timeBase.beep.flag != 0; }

void SetBuzzer(bool on) { boardh::Beeper(on); }

}  // namespace orvek::firmware::board
