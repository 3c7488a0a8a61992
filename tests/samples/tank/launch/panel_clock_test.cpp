// The clock of an emulated panel's time file, by which a transfer to the panel waits.
#include "samples/tank/launch/panel_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "emulator/boards/time_file.h"
#include "tests/support/folders.h"

namespace orvek::samples {
namespace {

using emulator::Milliseconds;
using emulator::Seconds;
using std::chrono_literals::operator""s;
using std::chrono_literals::operator""ms;

TEST(PanelClock, MovesWithThePanelOfEachTimeFileAndNeverStepsBack) {
  test::TemporaryFolder folder;
  PanelClock clock;
  emulator::TimeFile first(folder / "first");
  first.Write(Seconds(5));
  clock.Follow(folder / "first");
  const os::Duration followed = clock.Now();
  first.Write(Seconds(35));
  EXPECT_GT(clock.Now() - followed, 29s) << "the panel's 30 s, whatever the wall clock says";
  EXPECT_LT(clock.Now() - followed, 31s);

  // The next panel counts from its own start; the clock goes on from where it stood.
  const os::Duration before = clock.Now();
  emulator::TimeFile second(folder / "second");
  clock.Follow(folder / "second");
  EXPECT_GE(clock.Now(), before);
  second.Write(Seconds(2));
  EXPECT_GE(clock.Now() - before, 2s);
  EXPECT_LT(clock.Now() - before, 3s);
}

TEST(PanelClock, ASleepLastsUntilThePanelHasRunItsTimeAndEndsWhenThePanelHasStopped) {
  test::TemporaryFolder folder;
  PanelClock clock;
  emulator::TimeFile time(folder / "time");
  clock.Follow(folder / "time");
  // A panel that keeps a fifth of the wall clock's pace.
  std::atomic<emulator::PanelTime> ran = 0;
  std::atomic<bool> stop = false;
  std::thread panel([&] {
    while (!stop) {
      std::this_thread::sleep_for(1ms);
      time.Write(ran += Milliseconds(1) / 5);
    }
  });
  clock.Sleep(100ms);
  EXPECT_GE(ran, Milliseconds(100));
  stop = true;
  panel.join();

  // A panel that has stopped, or ended, holds no wait for ever.
  clock.Sleep(20ms);
}

}  // namespace
}  // namespace orvek::samples
