// The deepest user-mode stack of the linked h140 image in Modbus traffic on both ports.
#pragma once

#include <cstdint>
#include <optional>

namespace orvek::bench {

/// Bytes from the top of the user stack; `dataEnd` is where the image's data end in RAM.
std::optional<std::uint32_t> DeepestOkiStack(const char* firmwarePath, std::uint32_t dataEnd);

}  // namespace orvek::bench
