#pragma once

#include "platform/os/clock.h"

namespace orvek::test {

/// A clock that moves only when somebody sleeps on it, and a calendar that stands still.
class ManualClock : public os::Clock {
 public:
  os::Duration Now() const override { return now; }
  void Sleep(os::Duration duration) override { now += duration; }
  os::DateTime LocalTime() const override { return localTime; }

  os::Duration now{};
  os::DateTime localTime{2024, 3, 15, 10, 20, 30, 5};
};

}  // namespace orvek::test
