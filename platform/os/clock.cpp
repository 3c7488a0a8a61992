/*
 * Gives steady time for measuring intervals, a wait that blocks the calling thread, and the local
 * calendar time.
 */
#include "platform/os/clock.h"

#include <ctime>
#include <thread>

namespace orvek::os {

Duration SystemClock::Now() const {
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::Sleep(Duration duration) { std::this_thread::sleep_for(duration); }

DateTime SystemClock::LocalTime() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {.year = local.tm_year + 1900,
          .month = local.tm_mon + 1,
          .day = local.tm_mday,
          .hour = local.tm_hour,
          .minute = local.tm_min,
          .second = local.tm_sec,
          .weekday = local.tm_wday};
}

}  // namespace orvek::os
