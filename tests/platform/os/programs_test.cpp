/*
 * Checks how programs are started and how running ones find each other. A lock, a close request
 * and an activation request are each bound to a home folder and a name or title, so the tests try
 * a wrong home or a wrong name next to the right pair. Listeners report through an event loop,
 * whose exit code shows that the callback ran.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include <QEventLoop>

#include "platform/os/instance.h"
#include "platform/os/process.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::test {
namespace {

TEST(RunProgram, PassesArgumentsUntouchedAndReportsTheOutcome) {
  // The shell takes the argument after its script as $0. Blank, semicolon and dollar sign come
  // back unchanged only if no other shell has read them, and the echo to standard error shows that
  // output includes that stream.
  const os::ProgramOutcome outcome =
      Must(os::RunProgram({"sh", {"-c", "echo \"$0\" >&2; exit 3", "a b; $HOME"}}));
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_EQ(outcome.output, "a b; $HOME\n");
  EXPECT_EQ(RefusalText(os::RunProgram({"no-such-program"})), "Can not start no-such-program.");
}

TEST(InstanceLock, AdmitsOneInstanceToEachHome) {
  const TemporaryHome home, otherHome;
  {
    // The inner scope ends this lock, so that the last check can take the same one again.
    const os::InstanceLock first(home, "Orvek32");
    EXPECT_TRUE(first.IsHeld());
    EXPECT_FALSE(os::InstanceLock(home, "Orvek32").IsHeld());
    EXPECT_TRUE(os::InstanceLock(otherHome, "Orvek32").IsHeld());
  }
  EXPECT_TRUE(os::InstanceLock(home, "Orvek32").IsHeld());
}

TEST(RequestClose, ReachesOnlyTheProgramWithThatTitleInThatHome) {
  const TemporaryHome home, otherHome;
  QEventLoop loop;
  const os::CloseListener listener(home, "Tuk - [Pump]", [&] { loop.exit(42); });
  ASSERT_TRUE(listener.IsListening());
  EXPECT_FALSE(os::RequestClose(home, "Tuk - [Valve]"));
  EXPECT_FALSE(os::RequestClose(otherHome, "Tuk - [Pump]"));
  // The callback has to wait for exec below: exit has no effect on a loop that is not yet running,
  // and the test would hang.
  ASSERT_TRUE(os::RequestClose(home, "Tuk - [Pump]"));
  EXPECT_EQ(loop.exec(), 42);
}

TEST(RequestActivation, ReachesOnlyThatProgramInThatHome) {
  const TemporaryHome home, otherHome;
  QEventLoop loop;
  const os::ActivationListener listener(home, "Tuk", [&] { loop.exit(7); });
  ASSERT_TRUE(listener.IsListening());
  EXPECT_FALSE(os::RequestActivation(home, "Orvek32"));
  EXPECT_FALSE(os::RequestActivation(otherHome, "Tuk"));
  // Not mistaken for a close request, whatever the window's title.
  EXPECT_FALSE(os::RequestClose(home, "Tuk"));
  ASSERT_TRUE(os::RequestActivation(home, "Tuk"));
  EXPECT_EQ(loop.exec(), 7);
}

TEST(RequestCloseAndWait, ReturnsOnceTheOtherSideHasHandledTheRequest) {
  const TemporaryHome home;
  std::atomic<bool> listening = false, handled = false;
  // The listener needs a thread and loop of its own, since the caller blocks until the request is
  // handled.
  std::thread other([&] {
    QEventLoop loop;
    const os::CloseListener listener(home, "Tuk - [Pump]", [&] {
      // Long enough that a wait returning too early would find handled still false.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      handled = true;
      loop.exit();
    });
    listening = true;
    loop.exec();
  });
  while (!listening) std::this_thread::yield();
  // The wrong title goes first, because the right one ends the loop and with it the listener.
  EXPECT_FALSE(os::RequestCloseAndWait(home, "Tuk - [Valve]"));
  EXPECT_TRUE(os::RequestCloseAndWait(home, "Tuk - [Pump]"));
  EXPECT_TRUE(handled);
  other.join();
}

}  // namespace
}  // namespace orvek::test
