// The 230 line's resistive touch controller on the later boards, driven bit by bit through the
// board's lines (`formats::oki::touch`): while its select is low it takes a command byte on the
// rising clock edges and then shifts its 12-bit reading out, top bit first, one bit after each
// clock pulse.
#pragma once

#include <cstdint>

#include "emulator/boards/oki/gpio.h"

namespace orvek::emulator::oki {

class BitTouchController {
 public:
  explicit BitTouchController(Gpio& gpio) : gpio_(gpio) {}

  /// A finger at these 12-bit readings.
  void Press(std::uint16_t x, std::uint16_t y) {
    x_ = x;
    y_ = y;
  }
  /// A finger where the firmware, with the calibration that the boot loader keeps, finds the
  /// pixel (x, y) of the screen: the spans and offsets of X and Y as they lie in flash.
  void PressAt(int x, int y, const std::uint16_t (&calibration)[4]);
  /// An untouched screen reads X low and Y high.
  void Release() { Press(0, kUntouchedY); }
  bool Touched() const { return y_ != kUntouchedY; }
  std::uint16_t X() const { return x_; }
  std::uint16_t Y() const { return y_; }
  void SetBattery(std::uint16_t reading) { battery_ = reading; }

  /// The board's lines after a change.
  void Lines();

 private:
  std::uint16_t Reading(std::uint8_t command) const;

  Gpio& gpio_;
  static constexpr std::uint16_t kUntouchedY = 0x0FFF;
  std::uint16_t x_ = 0, y_ = kUntouchedY, battery_ = 0;
  bool selected_ = false;
  bool clock_ = false;
  std::uint8_t command_ = 0;
  int commandBits_ = 0;
  bool answering_ = false;
  std::uint16_t answer_ = 0;
  int answered_ = 0;
};

}  // namespace orvek::emulator::oki
