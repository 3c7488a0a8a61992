// The event logger and the printing of logged data: separate objects that a build links when the
// application logs events or prints its groups, or their empty stand-ins. The tick serves the
// event logger once every 10 ms; the tasks and the main loop drive the printing.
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

/// Provided by the printing object: the pending job's group and port in bytes 0 and 1, and
/// byte `kPrintJobPending` non-zero while one is pending.
extern unsigned char PrintStatus[10];
/// Non-zero: a pending job is not resumed.
extern unsigned char StopPrinting;
/// Non-zero while logged data is printed on port 1 or 2.
extern unsigned char LogPrint1;
extern unsigned char LogPrint2;
/// Starts printing a group (from 1) on a printer port (1 or 2), or prints its next line.
void PrintLogData(std::uint8_t group, std::uint8_t port);
/// Ends the job of a group.
void StopLogDataPrinting(std::uint8_t group);
}

inline constexpr unsigned kPrintJobPending = 9;
