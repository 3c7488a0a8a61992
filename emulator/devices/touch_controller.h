// A four-wire resistive touch screen and its controller on the synchronous serial port. Raw
// readings grow to the right and upwards, from the scale's low values at the left and bottom
// edges to its high values at the right and top. The pen line is low while the screen is
// touched.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace orvek::emulator {

struct TouchPoint {
  int x = 0;
  int y = 0;
};

/// What the controller reads at the screen's edges, and how it clocks out an 8-bit result: in
/// the second byte after the command, or as its upper 7 bits in the first and its lowest in the
/// top bit of the second.
struct TouchScale {
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  std::uint32_t bottom = 0;
  std::uint32_t top = 0;
  bool eightBitsAtOnce = false;
};

class TouchController {
 public:
  static constexpr std::uint32_t kRawLow = 100;
  static constexpr std::uint32_t kRawHigh = 3995;
  /// The pressure readings of a finger, and of an untouched screen.
  static constexpr std::uint32_t kTouchedZ1 = 400;
  static constexpr std::uint32_t kTouchedZ2 = 2000;
  static constexpr std::uint32_t kUntouchedZ2 = 0xFFF;
  /// The battery reading of a good battery, in the controller's 8-bit units.
  static constexpr std::uint8_t kGoodBattery = 0xC0;

  /// The 12-bit readings of the 760 boards.
  static constexpr TouchScale kTwelveBitScale = {kRawLow, kRawHigh, kRawLow, kRawHigh, false};

  /// `pen` is told the pen line's level whenever it changes.
  TouchController(int width, int height, std::function<void(bool high)> pen,
                  TouchScale scale = kTwelveBitScale);

  void Touch(TouchPoint point);
  void Release();
  std::optional<TouchPoint> Touched() const { return touched_; }

  std::uint32_t RawX(int x) const;
  std::uint32_t RawY(int y) const;

  /// One byte over the port.
  std::uint8_t Exchange(std::uint8_t out);
  void Reset() { pending_ = 0; }

 private:
  std::uint32_t Convert(std::uint8_t channel) const;

  int width_;
  int height_;
  TouchScale scale_;
  std::function<void(bool)> pen_;
  std::optional<TouchPoint> touched_;
  std::uint8_t command_ = 0;
  int pending_ = 0;  ///< Result bytes still to clock out.
  std::uint32_t result_ = 0;
};

}  // namespace orvek::emulator
