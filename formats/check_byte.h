#pragma once

#include <cstdint>
#include <span>

namespace orvek::formats {

/// The XOR of `bytes`, continuing from `check`. It guards every PC-link frame, every whole
/// transfer and every downloaded flash area.
constexpr std::uint8_t CheckByte(std::span<const std::uint8_t> bytes, std::uint8_t check = 0) {
  for (const std::uint8_t byte : bytes) check ^= byte;
  return check;
}

}  // namespace orvek::formats
