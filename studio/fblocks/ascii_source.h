// "ASCIIComm.c": the settings of the ports that the universal serial driver runs, loaded on every
// pass of the panel's main loop, their transmit start and the ladder blocks they run.
#pragma once

#include <array>
#include <string>

#include "platform/os/status.h"
#include "studio/model/function_blocks.h"
#include "studio/model/product.h"

namespace orvek::fblocks {

struct AsciiSourceInputs {
  model::ProductId product = 0;
  /// Ports 1 and 2, and whether the driver runs them.
  std::array<model::AsciiPortConfig, 2> ports = {};
  std::array<bool, 2> asciiPort = {};
};

/// The whole source. Refuses a start or end byte that is not two hexadecimal digits.
Result<std::string> GenerateAsciiCommSource(const AsciiSourceInputs& inputs);

}  // namespace orvek::fblocks
