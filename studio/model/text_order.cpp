/*
 * Orders two texts by their letters without case, then by length, and last by case.
 */
#include "studio/model/text_order.h"

#include <algorithm>

namespace orvek::model {

namespace {

// Only A to Z are folded; other bytes keep their unsigned value.
unsigned char Folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (Folded(a[i]) != Folded(b[i])) return Folded(a[i]) < Folded(b[i]) ? -1 : 1;
  }
  // A text that begins the other comes first, so "ab" precedes "ABC".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Equal but for case: lower case first.
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i])
      return static_cast<unsigned char>(a[i]) > static_cast<unsigned char>(b[i]) ? -1 : 1;
  }
  return 0;
}

}  // namespace orvek::model
