// Panel time and the events that devices schedule in it. Panel time counts instruction times, 25
// million a panel second, so that a run with the same inputs repeats exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace orvek::emulator {

using PanelTime = std::uint64_t;

inline constexpr PanelTime kInstructionsPerSecond = 25'000'000;
constexpr PanelTime Microseconds(std::uint64_t count) { return count * 25; }
constexpr PanelTime Milliseconds(std::uint64_t count) { return count * 25'000; }
constexpr PanelTime Seconds(std::uint64_t count) { return count * kInstructionsPerSecond; }
/// `cycles` of a clock of `hz`, rounded up.
constexpr PanelTime ClockCycles(std::uint64_t cycles, std::uint64_t hz) {
  return (cycles * kInstructionsPerSecond + hz - 1) / hz;
}

inline constexpr PanelTime kNever = std::numeric_limits<PanelTime>::max();

/// Something a device does at a moment of panel time. It belongs to the device.
class Event {
 public:
  explicit Event(std::function<void()> action) : action_(std::move(action)) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  bool Pending() const { return when_ != kNever; }
  PanelTime When() const { return when_; }

 private:
  friend class EventQueue;
  std::function<void()> action_;
  PanelTime when_ = kNever;
  std::uint64_t order_ = 0;
};

class EventQueue {
 public:
  /// `clock` is the board's clock, which the processor advances.
  explicit EventQueue(const PanelTime& clock) : clock_(clock) {}

  PanelTime Now() const { return clock_; }

  /// Moves the event if it is already pending. Events at the same time run in the order in which
  /// they were scheduled.
  void Schedule(Event& event, PanelTime when);
  void ScheduleIn(Event& event, PanelTime delay) { Schedule(event, Now() + delay); }
  void Cancel(Event& event);

  PanelTime NextTime() const { return events_.empty() ? kNever : events_.back()->when_; }

  /// Runs the events that are due, including those that they schedule for now.
  void RunDue();

  /// Called when an event is scheduled before `deadline`, so that the processor can end its run
  /// in time for it.
  void SetDeadline(PanelTime deadline, std::function<void()> onEarlier) {
    deadline_ = deadline;
    onEarlier_ = std::move(onEarlier);
  }

 private:
  const PanelTime& clock_;
  std::vector<Event*> events_;  ///< The next last.
  std::uint64_t order_ = 0;
  PanelTime deadline_ = kNever;
  std::function<void()> onEarlier_;
};

}  // namespace orvek::emulator
