// Waiting for what an interrupt does.
#pragma once

#include "firmware/common/board.h"
#include "firmware/common/pc_link.h"

namespace orvek::firmware {

/// Sleeps until `done` holds.
template <typename Done>
void WaitUntil(Done done) {
  while (!done()) board::Idle();
}

/// Waits `steps` of 10 ms.
inline void WaitTenMilliseconds(std::uint32_t steps) {
  const std::uint32_t start = board::TenMilliseconds();
  WaitUntil([&] { return board::TenMilliseconds() - start >= steps; });
}

/// Waits until `done` holds, at most `steps` of 10 ms, feeding the watchdog and serving the PC
/// link meanwhile, as every long wait of the main loop must. False when the time ran out.
template <typename Done>
bool WaitServing(std::uint32_t steps, Done done) {
  const std::uint32_t start = board::TenMilliseconds();
  while (!done()) {
    if (board::TenMilliseconds() - start >= steps) return false;
    board::ToggleWdi();
    pclink::IbmComm();
    board::Idle();
  }
  return true;
}

}  // namespace orvek::firmware
