#include "raster/dial.h"

namespace orvek::raster {
namespace {

constexpr std::uint32_t kWhole = 65536;

/// sin(d) for d = 0 to 90 degrees, in 1/16384.
constexpr std::int32_t kSines[91] = {
    0,     286,   572,   857,   1143,  1428,  1713,  1997,  2280,  2563,  2845,  3126,  3406,
    3686,  3964,  4240,  4516,  4790,  5063,  5334,  5604,  5872,  6138,  6402,  6664,  6924,
    7182,  7438,  7692,  7943,  8192,  8438,  8682,  8923,  9162,  9397,  9630,  9860,  10087,
    10311, 10531, 10749, 10963, 11174, 11381, 11585, 11786, 11982, 12176, 12365, 12551, 12733,
    12911, 13085, 13255, 13421, 13583, 13741, 13894, 14044, 14189, 14330, 14466, 14598, 14726,
    14849, 14968, 15082, 15191, 15296, 15396, 15491, 15582, 15668, 15749, 15826, 15897, 15964,
    16026, 16083, 16135, 16182, 16225, 16262, 16294, 16322, 16344, 16362, 16374, 16382, 16384,
};

/// sin of any whole number of degrees, in 1/16384.
std::int32_t Sine(int degrees) {
  int d = degrees % 360;
  if (d < 0) d += 360;
  if (d <= 90) return kSines[d];
  if (d <= 180) return kSines[180 - d];
  if (d <= 270) return -kSines[d - 180];
  return -kSines[360 - d];
}

/// The length times a sine, rounded to the nearest pixel.
int Scaled(int length, std::int32_t sine) {
  const std::int32_t product = length * sine;
  return product >= 0 ? (product + 8192) / 16384 : -((-product + 8192) / 16384);
}

}  // namespace

int NeedleAngleOf(int start, int end, std::uint32_t share) {
  if (share > kWhole) share = kWhole;
  const auto sweep = static_cast<std::uint32_t>(DialSweep(start, end));
  int angle = start + static_cast<int>(sweep * share / kWhole);
  if (angle > 360) angle -= 360;
  return angle;
}

std::uint32_t DialShare(std::int64_t value, std::int64_t low, std::int64_t high) {
  if (high <= low || value <= low) return 0;
  if (value >= high) return kWhole;
  return static_cast<std::uint32_t>((value - low) * kWhole / (high - low));
}

std::uint32_t DialShareOfFloat(float value, float low, float high) {
  // Limits that are no numbers or leave no range, and values that are none, show the start.
  if (!(high > low) || !(value > low)) return 0;
  if (value >= high) return kWhole;
  return static_cast<std::uint32_t>((value - low) / (high - low) * static_cast<float>(kWhole));
}

Point NeedleEnd(Point centre, int angle, int length) {
  return {centre.x - Scaled(length, Sine(angle + 90)), centre.y - Scaled(length, Sine(angle))};
}

}  // namespace orvek::raster
