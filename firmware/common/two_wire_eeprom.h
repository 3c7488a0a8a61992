// The serial EEPROM's two-wire bus, bit by bit: start and stop conditions, bytes with their
// acknowledge, acknowledge polling, the page write and the sequential read. `Lines` drives and
// samples the lines and times them:
//   void Clock(bool high); void Data(bool high); void DataIn(); void LinesOut();
//   bool Sample(); void Delay(int n);
// The boards whose EEPROM shares its lines with the clock chip, and the EEPROM with the ladder
// image, reach it through `SharedEeprom`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "firmware/common/ladder.h"

namespace orvek::firmware {

template <typename Lines>
class TwoWireEeprom {
 public:
  static constexpr std::uint8_t kWriteAddress = 0xA0;
  static constexpr std::uint8_t kReadAddress = 0xA1;
  /// The polls after which a busy device counts as absent.
  static constexpr int kPolls = 51;

  explicit constexpr TwoWireEeprom(Lines& lines) : lines_(lines) {}

  /// One page write. False when the device, an address byte or a data byte was not acknowledged.
  bool PageWrite(std::uint16_t address, std::span<const std::uint8_t> bytes) {
    WaitUntilReady();
    Start();
    bool written = SendAddress(address);
    for (std::size_t i = 0; written && i < bytes.size(); ++i) written = WriteByte(bytes[i]);
    Stop();
    return written;
  }

  /// One sequential read: all the bytes, or 0 when the device or an address byte was not
  /// acknowledged.
  std::size_t SequentialRead(std::uint16_t address, std::span<std::uint8_t> bytes) {
    WaitUntilReady();
    std::size_t count = 0;
    Start();
    if (SendAddress(address)) {
      Start();
      if (WriteByte(kReadAddress)) {
        for (; count < bytes.size(); ++count) bytes[count] = ReadByte(count + 1 < bytes.size());
      }
    }
    Stop();
    return count;
  }

 private:
  void ClockDelay() { lines_.Delay(30); }

  void Start() {
    lines_.Data(true);
    lines_.Clock(true);
    lines_.Data(false);
    ClockDelay();
    lines_.Clock(false);
  }

  void Stop() {
    lines_.Data(false);
    lines_.Clock(true);
    ClockDelay();
    lines_.Data(true);
  }

  bool DataCycle() {
    lines_.Clock(true);
    ClockDelay();
    ClockDelay();
    const bool bit = lines_.Sample();
    lines_.Clock(false);
    ClockDelay();
    return bit;
  }

  /// True when the device acknowledged.
  bool AcknowledgeCycle() {
    lines_.DataIn();
    lines_.Clock(false);
    ClockDelay();
    ClockDelay();
    const bool notAcknowledged = lines_.Sample();
    lines_.Clock(true);
    ClockDelay();
    lines_.Clock(false);
    lines_.LinesOut();
    return !notAcknowledged;
  }

  bool WriteByte(std::uint8_t byte) {
    for (int bit = 7; bit >= 0; --bit) {
      lines_.Data((byte >> bit & 1) != 0);
      DataCycle();
    }
    return AcknowledgeCycle();
  }

  std::uint8_t ReadByte(bool more) {
    lines_.DataIn();
    std::uint8_t byte = 0;
    for (int bit = 7; bit >= 0; --bit) {
      byte = static_cast<std::uint8_t>(byte | DataCycle() << bit);
    }
    lines_.LinesOut();
    lines_.Data(!more);
    DataCycle();
    lines_.Data(true);
    return byte;
  }

  bool Poll() {
    Start();
    const bool acknowledged = WriteByte(kWriteAddress);
    Stop();
    return acknowledged;
  }

  void WaitUntilReady() {
    if (Poll()) return;
    for (int k = kPolls - 2; k >= 0; --k) {
      lines_.Delay(k);
      if (Poll()) return;
    }
  }

  bool SendAddress(std::uint16_t address) {
    return WriteByte(kWriteAddress) && WriteByte(static_cast<std::uint8_t>(address >> 8)) &&
           WriteByte(static_cast<std::uint8_t>(address));
  }

  Lines& lines_;
};

/// The EEPROM as the firmware shares it: `takeLines` first has the clock chip give up the lines
/// (and repeat a read that this transfer disturbs); a transfer repeats while it was disturbed,
/// and afterwards tells the ladder image that the EEPROM is free again.
template <typename Lines>
class SharedEeprom {
 public:
  constexpr SharedEeprom(Lines& lines, void (*takeLines)()) : bus_(lines), takeLines_(takeLines) {}

  bool Write(std::uint16_t address, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return true;
    takeLines_();
    bool written;
    do {
      WriteEEPLoopBack = 0;
      written = bus_.PageWrite(address, bytes);
    } while (WriteEEPLoopBack == 1);
    LadderMemory().SLV_REN = 1;
    WriteEEPLoopBack = 1;
    return written;
  }

  std::size_t Read(std::uint16_t address, std::span<std::uint8_t> bytes) {
    if (bytes.empty()) return 0;
    takeLines_();
    std::size_t count;
    do {
      ReadEEPLoopBack = 0;
      count = bus_.SequentialRead(address, bytes);
    } while (ReadEEPLoopBack == 1);
    LadderMemory().SLV_REN = 1;
    ReadEEPLoopBack = 1;
    return count;
  }

 private:
  TwoWireEeprom<Lines> bus_;
  void (*takeLines_)();
  volatile std::uint8_t WriteEEPLoopBack = 1;
  volatile std::uint8_t ReadEEPLoopBack = 1;
};

}  // namespace orvek::firmware
