#include "firmware/common/two_wire_eeprom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvek::firmware {
namespace {

/// Both lines of the bus and an EEPROM on them, which follows every change of the lines as the
/// chip does: start and stop while the clock is high, data taken on rising clocks, its answers
/// put on the line while the clock is low.
class FakeBus {
 public:
  // The lines as the firmware drives them.
  void Clock(bool high) { Change(high, masterData_, masterDrives_); }
  void Data(bool high) { Change(clock_, high, masterDrives_); }
  void DataIn() { Change(clock_, masterData_, false); }
  void LinesOut() { Change(clock_, masterData_, true); }
  bool Sample() const { return Sda(); }
  void Delay(int) {}

  std::array<std::uint8_t, 0x10000> memory{};
  bool present = true;
  int refusedByte = -1;  ///< The byte of a transfer, counted from the device address, refused.
  int busyPolls = 0;     ///< Address bytes refused while it writes.
  int addressBytes = 0;  ///< Device addresses seen.
  bool lastByteRefusedByMaster = false;

 private:
  static constexpr std::uint32_t kPage = 128;

  bool Sda() const { return (masterDrives_ ? masterData_ : true) && !deviceLow_; }

  void Change(bool clock, bool data, bool drives) {
    const bool oldClock = clock_;
    const bool oldSda = Sda();
    clock_ = clock;
    masterData_ = data;
    masterDrives_ = drives;
    const bool sda = Sda();
    if (oldClock && clock && oldSda != sda) {
      sda ? OnStop() : OnStart();
    } else if (!oldClock && clock) {
      OnRising();
    } else if (oldClock && !clock) {
      OnFalling();
    }
  }

  void OnStart() {
    receiving_ = true;
    sending_ = false;
    byteIndex_ = 0;
    bit_ = 0;
    shift_ = 0;
    ackClock_ = false;
    deviceLow_ = false;
    written_.clear();
  }

  void OnStop() {
    if (!written_.empty()) {
      for (std::size_t i = 0; i < written_.size(); ++i) {
        const std::uint32_t page = address_ & ~(kPage - 1);
        memory[page + (address_ + i) % kPage] = written_[i];
      }
      busyPolls = 2;
    }
    receiving_ = sending_ = false;
    deviceLow_ = false;
    written_.clear();
  }

  void OnRising() {
    if (ackClock_) {
      if (sending_) lastByteRefusedByMaster = Sda();
      return;
    }
    if (receiving_) {
      shift_ = static_cast<std::uint8_t>(shift_ << 1 | (Sda() ? 1 : 0));
      ++bit_;
    }
  }

  void OnFalling() {
    if (ackClock_) {
      ackClock_ = false;
      deviceLow_ = false;
      if (sending_ && lastByteRefusedByMaster) {
        sending_ = false;
      } else if (sending_ || readNext_) {
        readNext_ = false;
        receiving_ = false;
        sending_ = true;
        outgoing_ = memory[address_++ & 0xFFFF];
        bit_ = 0;
        deviceLow_ = (outgoing_ & 0x80) == 0;
      }
      return;
    }
    if (sending_) {
      if (++bit_ == 8) {
        deviceLow_ = false;
        ackClock_ = true;
      } else {
        deviceLow_ = (outgoing_ >> (7 - bit_) & 1) == 0;
      }
      return;
    }
    if (receiving_ && bit_ == 8) {
      const bool accepted = Take(shift_);
      deviceLow_ = accepted;
      ackClock_ = true;
      if (!accepted) receiving_ = false;
      bit_ = 0;
      ++byteIndex_;
    }
  }

  bool Take(std::uint8_t byte) {
    if (byteIndex_ == refusedByte) return false;
    if (byteIndex_ == 0) {
      ++addressBytes;
      if (!present || (byte & 0xFE) != 0xA0) return false;
      if (busyPolls > 0) {
        --busyPolls;
        return false;
      }
      readNext_ = (byte & 1) != 0;
      return true;
    }
    if (byteIndex_ == 1) address_ = static_cast<std::uint32_t>(byte) << 8;
    if (byteIndex_ == 2) address_ |= byte;
    if (byteIndex_ >= 3) written_.push_back(byte);
    return true;
  }

  bool clock_ = true;
  bool masterData_ = true;
  bool masterDrives_ = true;
  bool deviceLow_ = false;
  bool receiving_ = false;
  bool sending_ = false;
  bool ackClock_ = false;
  bool readNext_ = false;
  int byteIndex_ = 0;
  int bit_ = 0;
  std::uint8_t shift_ = 0;
  std::uint8_t outgoing_ = 0;
  std::uint32_t address_ = 0;
  std::vector<std::uint8_t> written_;
};

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(TwoWireEeprom, WritesAPageAndReadsItBack) {
  FakeBus bus;
  TwoWireEeprom<FakeBus> eeprom(bus);
  EXPECT_TRUE(eeprom.PageWrite(0x0123, Bytes("HELLO")));
  EXPECT_EQ(bus.memory[0x0123], 'H');
  std::vector<std::uint8_t> read(5);
  EXPECT_EQ(eeprom.SequentialRead(0x0123, read), 5u) << "the device is busy after the write";
  EXPECT_EQ(read, Bytes("HELLO"));
  EXPECT_TRUE(bus.lastByteRefusedByMaster) << "the last byte read is not acknowledged";

  std::vector<std::uint8_t> one(1);
  EXPECT_EQ(eeprom.SequentialRead(0x0124, one), 1u);
  EXPECT_EQ(one[0], 'E');
}

TEST(TwoWireEeprom, ReportsEveryRefusalAsAFailure) {
  struct Case {
    const char* what;
    bool present;
    int refusedByte;  ///< 1 and 2: the address bytes; 3 on: the data bytes.
  };
  for (const Case c : {Case{"no device", false, -1}, Case{"the address's high byte", true, 1},
                       Case{"the address's low byte", true, 2}, Case{"a data byte", true, 4}}) {
    FakeBus bus;
    bus.present = c.present;
    bus.refusedByte = c.refusedByte;
    TwoWireEeprom<FakeBus> eeprom(bus);
    EXPECT_FALSE(eeprom.PageWrite(0x0200, Bytes("ABC"))) << c.what;
    if (c.refusedByte < 3) {
      std::vector<std::uint8_t> read(3);
      EXPECT_EQ(eeprom.SequentialRead(0x0200, read), 0u) << c.what;
    }
  }
}

TEST(TwoWireEeprom, GivesUpOnASilentDeviceAfterItsPolls) {
  FakeBus bus;
  bus.present = false;
  TwoWireEeprom<FakeBus> eeprom(bus);
  eeprom.PageWrite(0, Bytes("A"));
  // The polls, and the transfer that follows them anyway.
  EXPECT_EQ(bus.addressBytes, TwoWireEeprom<FakeBus>::kPolls + 1);
}

}  // namespace
}  // namespace orvek::firmware
