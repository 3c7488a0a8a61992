// The clock chip's three-wire transfer, bit by bit: one command byte, then the register, least
// significant bit first, sampled on rising edges. `Lines` drives and samples the lines that the
// chip shares with the serial EEPROM:
//   void Clock(bool high); void Data(bool high); void DataIn(); void LinesOut();
//   bool Sample(); void Enable(bool on);
#pragma once

#include <cstdint>

#include "firmware/common/board.h"

namespace orvek::firmware {

template <typename Lines>
class ThreeWireClock {
 public:
  /// Read commands; the write command of a register is one less.
  static constexpr std::uint8_t kReads[] = {0x81, 0x83, 0x85, 0x87, 0x89, 0x8B, 0x8D};

  explicit constexpr ThreeWireClock(Lines& lines) : lines_(lines) {}

  std::uint8_t Read(ClockRegister reg) {
    lines_.Clock(false);
    Delay();
    lines_.Enable(true);
    SendByte(kReads[static_cast<int>(reg)]);
    std::uint8_t value = 0;
    for (int bit = 0; bit < 8; ++bit) value = static_cast<std::uint8_t>(value | ReadBit() << bit);
    lines_.LinesOut();
    lines_.Enable(false);
    Delay();
    lines_.Clock(false);
    return value;
  }

  void Write(ClockRegister reg, std::uint8_t value) {
    lines_.Clock(false);
    Delay();
    lines_.Enable(true);
    SendByte(static_cast<std::uint8_t>(kReads[static_cast<int>(reg)] - 1));
    SendByte(value);
    lines_.LinesOut();
    lines_.Clock(false);
    Delay();
    lines_.Enable(false);
  }

 private:
  static void Delay() {
    board::ToggleWdi();
    for (int i = 0; i < 50; ++i) asm volatile("");
  }

  void WriteBit(bool bit) {
    board::ToggleWdi();
    lines_.Clock(false);
    lines_.Data(bit);
    Delay();
    lines_.Clock(true);
    Delay();
  }

  bool ReadBit() {
    board::ToggleWdi();
    lines_.Clock(true);
    lines_.Clock(false);
    Delay();
    lines_.DataIn();
    const bool bit = lines_.Sample();
    lines_.Clock(true);
    Delay();
    return bit;
  }

  void SendByte(std::uint8_t byte) {
    for (int bit = 0; bit < 8; ++bit) WriteBit((byte >> bit & 1) != 0);
  }

  Lines& lines_;
};

}  // namespace orvek::firmware
