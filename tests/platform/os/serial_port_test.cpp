/*
 * Checks os::SerialPort against a pseudo-terminal: the test holds the master end as the peer
 * device and opens the port on the other end.
 */
#include "platform/os/serial_port.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <numeric>
#include <thread>

#include "tests/support/outcomes.h"

namespace orvek::test {
namespace {

using namespace std::chrono_literals;

TEST(SerialPort, CollectsAFrameLongerThanATerminalHandsOverAtOnce) {
  const int peer = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_EQ(::unlockpt(peer), 0);
  os::SerialPort port = Must(os::SerialPort::Open(::ptsname(peer), {.baudRate = 115200}));

  Bytes frame(10000);
  // The bytes count up and wrap after 255, so the frame also holds the control codes a terminal
  // would act on.
  std::iota(frame.begin(), frame.end(), 0);
  // Writes from a thread, as the write can block until the port reads.
  std::thread sender([&] { EXPECT_EQ(::write(peer, frame.data(), frame.size()), 10000); });
  EXPECT_EQ(port.Read(frame.size(), 60s), frame);
  sender.join();
  EXPECT_TRUE(port.Read(1, 10ms).empty());

  ASSERT_OK(port.Write(AsBytes("\r"), 60s));
  char received = 0;
  // An echo of the frame would arrive here first.
  EXPECT_EQ(::read(peer, &received, 1), 1);
  EXPECT_EQ(received, '\r');
  ::close(peer);
}

TEST(SerialPort, NamesAPortThatIsNotThere) {
  EXPECT_THAT(RefusalText(os::SerialPort::Open("/dev/no-port", {})), testing::HasSubstr("no-port"));
}

}  // namespace
}  // namespace orvek::test
