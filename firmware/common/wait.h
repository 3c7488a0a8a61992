// Waiting for what an interrupt does.
#pragma once

#include "firmware/common/board.h"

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

}  // namespace orvek::firmware
