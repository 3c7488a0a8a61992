#include "emulator/boards/oki/bit_touch.h"

namespace orvek::emulator::oki {

namespace pins = formats::oki::touch;

namespace {

/// The firmware takes the top 9 of the 12 bits, scales them by a span over the stored difference
/// and takes the stored offset off. The reading that gives `place` is the least that reaches it.
std::uint16_t ReadingFor(int place, unsigned span, std::uint16_t difference, std::uint16_t offset) {
  constexpr unsigned kDropped = 3;
  constexpr unsigned kHighest = 0x0FFF >> kDropped;
  const unsigned divisor = difference != 0 ? difference : 1;
  for (unsigned reading = 0; reading <= kHighest; ++reading) {
    if (static_cast<int>(span * reading / divisor) - static_cast<std::int16_t>(offset) >= place) {
      return static_cast<std::uint16_t>(reading << kDropped);
    }
  }
  return static_cast<std::uint16_t>(kHighest << kDropped);
}

}  // namespace

void BitTouchController::PressAt(int x, int y, const std::uint16_t (&calibration)[4]) {
  Press(ReadingFor(x, pins::kSpanX, calibration[0], calibration[1]),
        ReadingFor(y, pins::kSpanY, calibration[2], calibration[3]));
}

std::uint16_t BitTouchController::Reading(std::uint8_t command) const {
  switch (command) {
    case pins::kReadX:
      return x_;
    case pins::kReadY:
      return y_;
    case pins::kReadBattery:
      return battery_;
    default:
      return 0;
  }
}

void BitTouchController::Lines() {
  const bool selected = !gpio_.Level(GpioPort::D, pins::kSelectLine);
  const bool clock = gpio_.Level(GpioPort::E, pins::kClockLine);
  if (selected != selected_) {
    selected_ = selected;
    command_ = 0;
    commandBits_ = 0;
    answering_ = false;
  }
  const bool rising = clock && !clock_;
  const bool falling = !clock && clock_;
  clock_ = clock;
  if (!selected_) return;
  if (rising && commandBits_ < 8) {
    command_ = static_cast<std::uint8_t>(command_ << 1 |
                                         (gpio_.Level(GpioPort::E, pins::kCommandLine) ? 1 : 0));
    ++commandBits_;
    return;
  }
  if (!falling || commandBits_ < 8) return;
  // The command's last pulse ends; each pulse after it brings the next bit of the answer.
  if (!answering_) {
    answering_ = true;
    answer_ = static_cast<std::uint16_t>((Reading(command_) & 0x0FFF) << 4);
    answered_ = 0;
    return;
  }
  if (answered_ >= 16) return;
  gpio_.SetInput(GpioPort::E, pins::kAnswerLine, (answer_ >> (15 - answered_) & 1) != 0);
  ++answered_;
}

}  // namespace orvek::emulator::oki
