// Base64 of a zero-terminated text, in the standard alphabet with "=" padding and no line
// breaks, as the mail client's login sends its name and password.
#pragma once

#include <cstdint>

namespace orvek::firmware::net {

inline constexpr unsigned kBase64LongestInput = 75;
/// The encoding of the longest input, and its terminator.
inline constexpr unsigned kBase64ResultBytes = (kBase64LongestInput + 2) / 3 * 4 + 1;

/// The last encoding, zero-terminated.
extern char Base64result[kBase64ResultBytes];

/// Encodes `text`; what lies past its 75th character is left out.
void Base64encode(const char* text);
/// The character of a six-bit value; a space for 64 and more.
char sixbit2char(std::uint8_t value);

}  // namespace orvek::firmware::net
