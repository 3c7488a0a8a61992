// The event logger, a separate object that a build links when the application logs events, or
// its empty stand-in. The tick serves it once every 10 ms.
#pragma once

#include <cstdint>

extern "C" {
/// Provided by the event logger object: 1 when it logs.
extern unsigned char EventLoggerDefined;
/// Provided by the event logger object.
void RTCErrorCheck();
void Log_DATA_EventLogger();

/// Provided by the firmware, for the event logger's time stamps.
extern volatile unsigned char RTC_Error1;
extern volatile unsigned char RTC_Tick;    ///< Set by `RTCErrorCheck` on a new clock second.
extern volatile std::uint32_t RTCMsCount;  ///< Milliseconds within the clock's second.
extern volatile unsigned char RTCPowerOn;  ///< 2 until the first clock second after power-up.
extern volatile unsigned char InEventLog;
}
