// The event logger: every 10 ms the tick looks at the event groups' bits and logs a page for each
// chosen edge, stamped with the milliseconds of the logger's clock second.
#include "firmware/common/event_logger.h"

#include <cstdint>

#include "firmware/common/data_logger.h"

extern "C" {

unsigned char EventLoggerDefined = 0;

void RTCErrorCheck() {
  using namespace orvek::firmware;
  static std::uint32_t secondSeen = 0;
  const std::uint32_t second = logger::ClockSecond();
  if (second != secondSeen) {
    secondSeen = second;
    RTC_Tick = 1;
  }
  if (logger::ClockInError()) RTC_Error1 = 1;
}

void Log_DATA_EventLogger() { orvek::firmware::logger::ScanEvents(RTCMsCount); }
}
