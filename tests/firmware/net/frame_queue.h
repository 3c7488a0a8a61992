// The Ethernet controller of the host tests: frames that arrive wait in a queue and reach the
// stack as the controller's interrupt would bring them; what the stack sends is kept.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace orvek::firmware::net::test {

using Frame = std::vector<std::uint8_t>;

struct FrameQueue {
  std::deque<Frame> arriving;
  std::vector<Frame> sent;
  bool negotiates = true;
  int masked = 0;  ///< How often the interrupts were masked, and not unmasked since.
  int unmasks = 0;
  std::vector<int> maskedAtSend;  ///< `masked` as each frame was sent.
};

FrameQueue& Controller();
void ResetController();

/// Hands one frame to the stack through its interrupt.
void Deliver(const Frame& frame);

/// A fresh fake board and controller, the flash holding the panel's network settings (its
/// address on the peer's network, the peer as gateway, download port 5000) and hardware address,
/// the table of hardware addresses empty, and the controller started on them.
void StartOnTestNetwork();

/// How often the tests' port-3 driver was asked for a retry.
extern int driver3Retries;

}  // namespace orvek::firmware::net::test
