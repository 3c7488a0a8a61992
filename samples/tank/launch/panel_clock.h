// The clock of an emulated panel that keeps its time in a time file (panel-emulator --clock), for
// the waits of a program that talks to the panel: each then lasts as long in the panel's time as
// it would beside a real panel, however far a busy machine makes the panel fall behind the wall
// clock.
#pragma once

#include <chrono>
#include <mutex>

#include "formats/panel_time.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"

namespace orvek::samples {

/// Follows no panel until it is told to, and then the panels of one time file after another,
/// never stepping back. While no panel is followed it moves with the wall clock; while one is, it
/// moves with the panel, but never slower than a tenth of the wall clock, so that a wait on a panel
/// that has ended, or that has not made its file yet, still ends.
class PanelClock final : public os::Clock {
 public:
  PanelClock();
  PanelClock(const PanelClock&) = delete;
  ~PanelClock() override;

  /// From now on the clock moves with the panel of this time file, from where it stands. The
  /// panel has made the file (a run's file is a new one, which takes the place of an old one of
  /// that name only when the panel starts).
  void Follow(const Path& timeFile);

  os::Duration Now() const override;
  void Sleep(os::Duration duration) override;
  os::DateTime LocalTime() const override { return os::SystemClock().LocalTime(); }

 private:
  using Wall = std::chrono::steady_clock;
  /// The panel's time, once its file is there; under the lock.
  std::optional<std::uint64_t> PanelMicroseconds() const;
  void Unmap() const;

  mutable std::mutex mutex_;
  Path file_;
  bool following_ = false;
  mutable const formats::PanelTimeFile* mapped_ = nullptr;
  /// Where the clock stood, the wall's time and the panel's when it began to follow the file.
  os::Duration base_{};
  Wall::time_point wallAt_;
  mutable std::optional<std::uint64_t> panelAt_;
};

}  // namespace orvek::samples
