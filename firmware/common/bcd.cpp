/*
 * Converts between packed BCD and plain numbers; sums and differences are worked out in plain
 * binary between two conversions, so no digit carries are handled in BCD.
 */
#include "firmware/common/bcd.h"

namespace orvek::firmware {

namespace {

// Ten to the power of the digit count; 0 stands for no limit, as ten digits would not fit 32 bits.
std::uint32_t Modulus(unsigned digits) {
  std::uint32_t modulus = 1;
  for (unsigned i = 0; i < digits && i < 9; ++i) modulus *= 10;
  return digits >= 10 ? 0 : modulus;
}

// Any size but 4 counts as 2 bytes.
unsigned DigitsOf(unsigned bytes) { return bytes == 4 ? 8 : 4; }

}  // namespace

std::uint32_t BCD_Hex(std::uint32_t bcd, unsigned digits) {
  std::uint32_t value = 0;
  for (unsigned i = digits; i-- > 0;) {
    const std::uint32_t nibble = bcd >> (4 * i) & 0x0F;
    value = value * 10 + nibble;
  }
  return value;
}

std::uint32_t Hex_BCD(std::uint32_t value, unsigned digits) {
  std::uint32_t bcd = 0;
  for (unsigned i = 0; i < digits; ++i) {
    bcd |= (value % 10) << (4 * i);
    value /= 10;
  }
  return bcd;
}

// For 2 bytes, 0x9999 plus 0x0001 makes 10000, which modulo 10000 gives 0x0000.
std::uint32_t Add_BCD(std::uint32_t a, std::uint32_t b, unsigned bytes) {
  const unsigned digits = DigitsOf(bytes);
  const std::uint64_t sum = std::uint64_t{BCD_Hex(a, digits)} + BCD_Hex(b, digits);
  const std::uint32_t modulus = Modulus(digits);
  return Hex_BCD(static_cast<std::uint32_t>(modulus != 0 ? sum % modulus : sum), digits);
}

std::uint32_t Subtract_BCD(std::uint32_t a, std::uint32_t b, unsigned bytes) {
  const unsigned digits = DigitsOf(bytes);
  const std::uint32_t x = BCD_Hex(a, digits);
  const std::uint32_t y = BCD_Hex(b, digits);
  return Hex_BCD(x > y ? x - y : y - x, digits);
}

}  // namespace orvek::firmware
