/*
 * Turns each three bytes of input into four characters of one shared result buffer, which the next
 * call overwrites.
 */
#include "firmware/net/base64.h"

namespace orvek::firmware::net {

char Base64result[kBase64ResultBytes];

char sixbit2char(std::uint8_t value) {
  if (value < 26) return char('A' + value);
  if (value < 52) return char('a' + (value - 26));
  if (value < 62) return char('0' + (value - 52));
  if (value == 62) return '+';
  if (value == 63) return '/';
  return ' ';
}

void Base64encode(const char* text) {
  unsigned length = 0;
  while (length < kBase64LongestInput && text[length] != 0) ++length;
  unsigned out = 0;
  for (unsigned at = 0; at < length; at += 3) {
    const unsigned left = length - at;
    // The bytes go through `uint8_t` so that one above 0x7F cannot sign-extend over its
    // neighbours. For "Ma", `left` is 2 and the group is 0x4D6100; its six-bit values 19, 22 and 4
    // give "TWE=".
    const std::uint32_t group = std::uint32_t(std::uint8_t(text[at])) << 16 |
                                (left > 1 ? std::uint32_t(std::uint8_t(text[at + 1])) << 8 : 0) |
                                (left > 2 ? std::uint8_t(text[at + 2]) : 0);
    Base64result[out++] = sixbit2char(std::uint8_t(group >> 18 & 0x3F));
    Base64result[out++] = sixbit2char(std::uint8_t(group >> 12 & 0x3F));
    Base64result[out++] = left > 1 ? sixbit2char(std::uint8_t(group >> 6 & 0x3F)) : '=';
    Base64result[out++] = left > 2 ? sixbit2char(std::uint8_t(group & 0x3F)) : '=';
  }
  Base64result[out] = 0;
}

}  // namespace orvek::firmware::net
