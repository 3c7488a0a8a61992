#include "emulator/boards/oki/bit_touch.h"

namespace orvek::emulator::oki {

namespace pins = formats::oki::touch;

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
