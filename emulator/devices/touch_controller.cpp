/*
 * Turns finger positions into raw readings and clocks them out byte by byte. Touch and Release
 * keep the current point and report the pen line's changes. A command byte to Exchange converts
 * that point at once into result_, which the next exchanges shift out, so a finger moving in
 * between does not alter a reading under way.
 */
#include "emulator/devices/touch_controller.h"

#include <algorithm>

#include "formats/board_760.h"

namespace orvek::emulator {

namespace touch = formats::board760::touch;

TouchController::TouchController(int width, int height, std::function<void(bool high)> pen,
                                 TouchScale scale)
    : width_(width), height_(height), scale_(scale), pen_(std::move(pen)) {}

void TouchController::Touch(TouchPoint point) {
  point.x = std::clamp(point.x, 0, width_ - 1);
  point.y = std::clamp(point.y, 0, height_ - 1);
  const bool was = touched_.has_value();
  touched_ = point;
  if (!was) pen_(false);
}

void TouchController::Release() {
  if (!touched_) return;
  touched_.reset();
  pen_(true);
}

std::uint32_t TouchController::RawX(int x) const {
  return scale_.left + std::uint32_t(x) * (scale_.right - scale_.left) / std::uint32_t(width_ - 1);
}

// Screen rows count downwards but readings grow upwards, so y is flipped first: row 0 gives
// scale_.top and row height_ - 1 gives scale_.bottom.
std::uint32_t TouchController::RawY(int y) const {
  return scale_.bottom +
         std::uint32_t(height_ - 1 - y) * (scale_.top - scale_.bottom) / std::uint32_t(height_ - 1);
}

std::uint32_t TouchController::Convert(std::uint8_t channel) const {
  switch (channel) {
    case touch::X:
      return touched_ ? RawX(touched_->x) : 0;
    case touch::Y:
      return touched_ ? RawY(touched_->y) : 0;
    case touch::Z1:
      return touched_ ? kTouchedZ1 : 0;
    case touch::Z2:
      return touched_ ? kTouchedZ2 : kUntouchedZ2;
    case touch::Battery:
      return kGoodBattery;
    default:
      return 0;
  }
}

// A command starts a conversion; the next two bytes clock out its result, a 12-bit value in
// bits 3-14 of the pair or an 8-bit one as the scale says.
std::uint8_t TouchController::Exchange(std::uint8_t out) {
  std::uint8_t in = 0;
  const bool eightBit = command_ & touch::kEightBit;
  if (pending_ == 2) {
    // A 12-bit 0xABC goes out as 0x55, then 0xE0; the pair 0x55E0 shifted right by 3 is 0xABC
    // again.
    if (!eightBit) {
      in = std::uint8_t(result_ >> 5);
    } else if (scale_.eightBitsAtOnce) {
      in = std::uint8_t((result_ & 0xFF) >> 1);
    }
  } else if (pending_ == 1) {
    if (!eightBit) {
      in = std::uint8_t(result_ << 3);
    } else {
      in = scale_.eightBitsAtOnce ? std::uint8_t(result_ << 7) : std::uint8_t(result_);
    }
  }
  if (pending_ > 0) --pending_;
  // The reply is already chosen, so a new command may share the exchange that fetches the old
  // result's last byte.
  if (out & touch::kStart) {
    command_ = out;
    result_ = Convert(std::uint8_t((out >> touch::kChannelShift) & 7)) & touch::kMaximum;
    pending_ = 2;
  }
  return in;
}

}  // namespace orvek::emulator
