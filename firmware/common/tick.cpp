// The work of the 100-us tick that every line shares: its counters, and its 10-ms and one-second
// steps.
#include "firmware/common/beeps.h"
#include "firmware/common/board.h"
#include "firmware/common/event_logger.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/time_base.h"
#include "formats/ladder_memory_map.h"

extern "C" {
volatile unsigned char RTC_Error1 = 0;
volatile unsigned char RTC_Tick = 0;
volatile std::uint32_t RTCMsCount = 0;
volatile unsigned char RTCPowerOn = 2;
volatile unsigned char InEventLog = 0;
}

namespace orvek::firmware {

TimeBase timeBase;

namespace {

constexpr std::uint8_t kTicksPerStep = 100;
constexpr std::uint16_t kStepsPerSecond = 100;

std::uint8_t ticksToStep = kTicksPerStep;
std::uint8_t ticksToEventLog = kTicksPerStep;
bool millisecondsCounting = false;
std::uint16_t stepsToSecond = 0;
std::uint8_t toMediumFlash = 0;
std::uint8_t toFastFlash = 0;

/// Counts down and wraps at 0, as the counts that nobody loads before they rely on them.
bool Wrapped(Countdown& countdown) {
  countdown.count = countdown.count - 1;
  return countdown.count == 0;
}

void EventLogger() {
  if (EventLoggerDefined != 1 || --ticksToEventLog != 0) return;
  ticksToEventLog = kTicksPerStep;
  InEventLog = 1;
  RTC_Error1 = 0;
  RTC_Tick = 0;
  RTCErrorCheck();
  if (RTC_Tick == 1) {
    RTCMsCount = 0;
    RTC_Tick = 0;
    if (RTCPowerOn == 2) {
      RTCPowerOn = 0;
      millisecondsCounting = true;
    }
  }
  if (loggerGroups != 0 && RTC_Error1 == 0) Log_DATA_EventLogger();
  if (millisecondsCounting) RTCMsCount = RTCMsCount + 10;
  InEventLog = 0;
}

void OneSecond() {
  if (Wrapped(timeBase.download)) timeBase.download.flag = 0;
  timeBase.slowFlash = timeBase.slowFlash ? 0 : 1;
  timeBase.secondPassed = 0xFF;
  stepsToSecond = kStepsPerSecond;
  if (Wrapped(timeBase.taskDelay)) {
    timeBase.taskDelay.flag = timeBase.taskDelay.flag ? 0 : 1;
    timeBase.taskDelay.count = timeBase.taskDelayPeriod;
  }
  if (Wrapped(timeBase.timeOut)) timeBase.timeOut.flag = 0;
  if (Wrapped(timeBase.linkedTimeOut)) timeBase.linkedTimeOut.flag = 0;
  ScrSvrDelay = static_cast<std::uint16_t>(ScrSvrDelay - 1);
  if (ScrSvrDelay == 0) ScreenSaver = 1;
  PlcPortsSecond();
  PID_CALL();
}

void LineBreaks() {
  for (int port = 2; port >= 1; --port) {
    Countdown& line = timeBase.lineBreak[port - 1];
    if (line.flag != 1) continue;
    line.count = line.count - 1;
    const bool holding = line.count != 0;
    if (!holding) line.flag = 0;
    HoldLineLow(port, holding);
  }
  for (int port = 1; port <= 2; ++port) {
    Countdown& pause = timeBase.afterBreak[port - 1];
    if (pause.flag != 1) continue;
    pause.count = pause.count - 1;
    if (pause.count == 0) {
      pause.flag = 0;
      timeBase.geFlag[port - 1] = 1;
      pause.count = 5;
    }
  }
}

void TenMilliseconds() {
  timeBase.tenMilliseconds = timeBase.tenMilliseconds + 1;
  InvalidKeyBeep(timeBase.beep.count, timeBase.beep.flag, Buzzer);
  LineTenMilliseconds();
  PlcPortsTenMilliseconds();
  if (passThrough == 1) CountPassThroughSilence();
  for (Countdown& link : timeBase.pcOnPlcPort) {
    if (Wrapped(link)) link.flag = 1;
  }
  LineBreaks();
  if (timeBase.beep.flag == 0xFF && timeBase.beep.count != 0) {
    timeBase.beep.count = timeBase.beep.count - 1;
  }
  if (timeBase.beep.count == 0) {
    timeBase.beep.flag = 0;
    Buzzer(false);
  }
  if (stepsToSecond == 0) OneSecond();
  --stepsToSecond;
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
  PWM_Ramp_Time();
  if (timeBase.ladder) {
    timeBase.ladder(static_cast<std::uint32_t>(formats::ExecuteLogicCommand::TimerTick), nullptr);
  }
}

}  // namespace

void Buzzer(bool on) {
  board::SetBuzzer(on);
  timeBase.buzzerOn = on;
}

/// The tick's work, in system mode with interrupts on: a tick that nests into the running 10-ms
/// work of the one before never starts it again.
void Timer_Delay_Handler() {
  NewTime = NewTime + 1;
  timeBase.mainLoopTicks = timeBase.mainLoopTicks + 1;
  timeBase.driverTicks[0] = timeBase.driverTicks[0] + 1;
  timeBase.driverTicks[1] = timeBase.driverTicks[1] + 1;
  PlcPortsTick();
  LineTick();
  EventLogger();
  if (timeBase.oneShot.count != 0) {
    timeBase.oneShot.count = timeBase.oneShot.count - 1;
  } else {
    timeBase.oneShot.flag = 1;
  }
  if (--ticksToStep != 0) return;
  ticksToStep = kTicksPerStep;
  TenMilliseconds();
}

}  // namespace orvek::firmware
