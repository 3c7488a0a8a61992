// Arithmetic on packed BCD values, as tasks and data entries keep them in registers.
#pragma once

#include <cstdint>

namespace orvek::firmware {

/// The plain number of a two-digit BCD byte.
constexpr std::uint8_t BCDToInt(std::uint8_t bcd) {
  return static_cast<std::uint8_t>((bcd >> 4) * 10 + (bcd & 0x0F));
}

/// The plain number of a BCD value of `digits` digits; a nibble above 9 counts with its face value.
std::uint32_t BCD_Hex(std::uint32_t bcd, unsigned digits = 8);
/// The BCD form of the lowest `digits` decimal digits of a number.
std::uint32_t Hex_BCD(std::uint32_t value, unsigned digits = 8);

/// The sum of two BCD values of 2 or 4 bytes, keeping as many digits (a carry out is lost).
std::uint32_t Add_BCD(std::uint32_t a, std::uint32_t b, unsigned bytes);
/// The difference of the larger minus the smaller, so never negative.
std::uint32_t Subtract_BCD(std::uint32_t a, std::uint32_t b, unsigned bytes);

}  // namespace orvek::firmware
