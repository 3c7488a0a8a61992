// The 100-us tick of timer 1 and its 10-ms and one-second work.
#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "firmware/common/screen_saver.h"
#include "formats/ladder_memory_map.h"

namespace orvek::firmware::board760 {

TimeBase timeBase;

namespace {

std::uint8_t ticksToTenMs = 100;
std::uint16_t tenMsToSecond = 0;
std::uint8_t toMediumFlash = 0;
std::uint8_t toFastFlash = 0;
std::uint8_t beepPhase = 5;
bool beepPhaseRunning = false;

void SetBuzzer(bool on) {
  SetPin(Port::B, kBuzzerPinB, !on);
  timeBase.buzzerOn = on;
}

void StartCountdown(std::uint16_t steps) {
  timeBase.countdown = steps;
  timeBase.countdownRunning = 0xFF;
}

// Three beeps of 60 ms with 60-ms gaps.
void InvalidKeyBeep() {
  if (!timeBase.invalidKeyBeep) return;
  if (!beepPhaseRunning) {
    if (beepPhase % 2 == 1) SetBuzzer(true);
    StartCountdown(6);
    beepPhaseRunning = true;
    return;
  }
  if (timeBase.countdownRunning) return;
  beepPhaseRunning = false;
  if (--beepPhase == 0) {
    beepPhase = 5;
    timeBase.invalidKeyBeep = 0;
  }
}

void OneSecond() {
  timeBase.slowFlash = timeBase.slowFlash ? 0 : 1;
  timeBase.secondPassed = 0xFF;
  tenMsToSecond = 100;
  if (screenSaverDelay != 0) {
    screenSaverDelay = static_cast<std::uint16_t>(screenSaverDelay - 1);
    if (screenSaverDelay == 0) screenSaverDue = 1;
  }
}

void TenMilliseconds() {
  timeBase.tenMilliseconds = timeBase.tenMilliseconds + 1;
  InvalidKeyBeep();
  if (timeBase.countdownRunning == 0xFF && timeBase.countdown != 0) {
    timeBase.countdown = static_cast<std::uint16_t>(timeBase.countdown - 1);
  }
  if (timeBase.countdown == 0) {
    timeBase.countdownRunning = 0;
    SetBuzzer(false);
  }
  if (tenMsToSecond == 0) OneSecond();
  --tenMsToSecond;
  if (toMediumFlash == 0) {
    timeBase.mediumFlash = timeBase.mediumFlash ? 0 : 1;
    toMediumFlash = 50;
  }
  --toMediumFlash;
  if (toFastFlash == 0) {
    timeBase.fastFlash = timeBase.fastFlash ? 0 : 1;
    toFastFlash = 22;
  }
  --toFastFlash;
  if (timeBase.ladder) {
    timeBase.ladder(static_cast<std::uint32_t>(formats::ExecuteLogicCommand::TimerTick), nullptr);
  }
}

}  // namespace

void StartTick() {
  EnableSources(MaskOf(Source::Timer1));
  Reg(kTimer1 + kTimerLoad) = kTickLoad;
  Reg(kTimer1 + kTimerControl) = kTimerEnable | kTimerPeriodic | kTimerClock508kHz;
}

void StopTick() {
  DisableSources(MaskOf(Source::Timer1));
  Reg(kTimer1 + kTimerControl) = 0;
}

/// The tick's work, in system mode with interrupts on: a tick that nests into the running 10-ms
/// work of the one before never starts it again.
void ServeTick() {
  timeBase.mainLoopTicks = timeBase.mainLoopTicks + 1;
  if (--ticksToTenMs != 0) return;
  ticksToTenMs = 100;
  TenMilliseconds();
}

}  // namespace orvek::firmware::board760
