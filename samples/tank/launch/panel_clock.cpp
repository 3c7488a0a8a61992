#include "samples/tank/launch/panel_clock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace orvek::samples {

namespace {
/// A sleep looks at the panel's time again this often: a panel that has fallen behind catches up
/// faster than the wall clock runs.
constexpr os::Duration kSleepSlice = std::chrono::milliseconds(10);
constexpr int kSlowest = 10;
}  // namespace

PanelClock::PanelClock() : wallAt_(Wall::now()) {}

PanelClock::~PanelClock() { Unmap(); }

void PanelClock::Unmap() const {
  if (mapped_) ::munmap(const_cast<formats::PanelTimeFile*>(mapped_), sizeof *mapped_);
  mapped_ = nullptr;
}

std::optional<std::uint64_t> PanelClock::PanelMicroseconds() const {
  if (!mapped_) {
    const int file = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    void* mapped = MAP_FAILED;
    if (::lseek(file, 0, SEEK_END) >= off_t(sizeof(formats::PanelTimeFile))) {
      mapped = ::mmap(nullptr, sizeof(formats::PanelTimeFile), PROT_READ, MAP_SHARED, file, 0);
    }
    ::close(file);
    if (mapped == MAP_FAILED) return std::nullopt;
    mapped_ = static_cast<const formats::PanelTimeFile*>(mapped);
  }
  return std::atomic_ref(const_cast<formats::PanelTimeFile*>(mapped_)->microseconds)
      .load(std::memory_order_acquire);
}

void PanelClock::Follow(const Path& timeFile) {
  const os::Duration now = Now();
  const std::lock_guard lock(mutex_);
  Unmap();
  file_ = timeFile;
  following_ = true;
  base_ = now;
  wallAt_ = Wall::now();
  panelAt_ = PanelMicroseconds();
}

os::Duration PanelClock::Now() const {
  const std::lock_guard lock(mutex_);
  const auto wall = std::chrono::duration_cast<os::Duration>(Wall::now() - wallAt_);
  if (!following_) return base_ + wall;
  os::Duration panel{};
  if (const auto microseconds = PanelMicroseconds()) {
    // A panel that made its file after the clock began to follow it counts from its start.
    if (!panelAt_) panelAt_ = 0;
    panel = os::Duration(*microseconds - std::min(*microseconds, *panelAt_));
  }
  return base_ + std::max(panel, wall / kSlowest);
}

void PanelClock::Sleep(os::Duration duration) {
  const os::Duration end = Now() + duration;
  for (os::Duration left = duration; left > os::Duration::zero(); left = end - Now()) {
    std::this_thread::sleep_for(std::min(left, kSleepSlice));
  }
}

}  // namespace orvek::samples
