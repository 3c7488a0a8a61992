#include "firmware/net/frame.h"

#include <cstring>

namespace orvek::firmware::net {

FrameStore frameStore;
std::uint16_t FrameLength = 0;
std::uint16_t DataLen = 0;
std::uint16_t FrameDataSize = 0;

// The library's copy moves whole words where it can: a frame's bytes pass through here more than
// once on their way out.
void Copy(const std::uint8_t* source, std::uint8_t* destination, std::uint16_t count) {
  std::memmove(destination, source, count);
}

std::uint16_t LengthOf(const char* text) {
  std::uint16_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

bool SameAddress(const std::uint8_t* a, const std::uint8_t* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

bool IsZeroAddress(const std::uint8_t* address) {
  return (address[0] | address[1] | address[2] | address[3]) == 0;
}

}  // namespace orvek::firmware::net
