// A number's decimal digits, for the texts that the firmware puts together character by
// character.
#pragma once

#include <cstdint>

namespace orvek::firmware {

/// Gives `put` the digits of `value`, most significant first, with leading zeros up to `least`.
template <typename Put>
void PutDecimal(Put&& put, std::uint32_t value, int least) {
  char reversed[10];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && count < 10);
  for (int i = count; i < least; ++i) put('0');
  while (count > 0) put(reversed[--count]);
}

}  // namespace orvek::firmware
