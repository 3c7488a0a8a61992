// What every object plug-in's settings share: the languages they keep texts for, the label's
// length and the index that names no picture of the library.
#pragma once

#include <cstdint>

namespace orvek::plugins {

inline constexpr int kLanguages = 10;
inline constexpr int kMaxLabelLength = 20;
/// A picture index that names no picture.
inline constexpr std::int32_t kNoPicture = -100;

}  // namespace orvek::plugins
