#pragma once

#include <chrono>

namespace orvek::os {

using Duration = std::chrono::microseconds;

struct DateTime {
  int year = 2000;
  int month = 1;  ///< 1 to 12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 6;  ///< 0 is Sunday

  bool operator==(const DateTime&) const = default;
};

/// Time as a program sees it. Whoever waits, waits through this, so tests need not.
class Clock {
 public:
  virtual ~Clock() = default;

  /// Counted from some fixed moment; never steps back.
  virtual Duration Now() const = 0;
  virtual void Sleep(Duration duration) = 0;
  virtual DateTime LocalTime() const = 0;
};

class SystemClock final : public Clock {
 public:
  Duration Now() const override;
  void Sleep(Duration duration) override;
  DateTime LocalTime() const override;
};

}  // namespace orvek::os
