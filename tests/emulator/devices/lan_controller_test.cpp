// The Ethernet controller and its PHY, driven through their registers as a driver drives them.
#include "emulator/devices/lan_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/lan_controller.h"

namespace orvek::emulator {
namespace {

namespace lan = formats::lan;
using Bytes = std::vector<std::uint8_t>;

// The Ethernet checksum, computed apart from the controller to check what it appends. It shifts
// right, lowest bit first; 0 - (crc & 1) is all ones or zero, so the polynomial is applied only
// when the bit shifted out is 1. The ASCII digits "123456789" give 0xCBF43926.
std::uint32_t Crc32(const Bytes& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Stands for a plugged cable and discards what is sent; the tests call Receive themselves.
class Cable : public FramePeer {
 public:
  void Transmitted(std::span<const std::uint8_t>) override {}
};

class LanControllerTest : public testing::Test {
 protected:
  LanControllerTest() {
    Set(0, lan::bank0::kReceiveControl, lan::bank0::kReceiveEnable);
    for (int i = 0; i < 3; ++i) {
      // Each register takes two address bytes, the first in its low half: 0x02 and 0x11 become
      // 0x1102.
      Set(1, lan::bank1::kAddress[i], std::uint16_t(kOurs[2 * i] | kOurs[2 * i + 1] << 8));
    }
  }

  // Selects the bank on each access, as Set does, so no call depends on the bank that an earlier
  // one left.
  std::uint16_t Get(unsigned bank, std::uint32_t offset) {
    lan_.Write(lan::kBankSelect, 2, bank);
    std::uint32_t value = 0;
    lan_.Read(offset, 2, value);
    return std::uint16_t(value);
  }
  void Set(unsigned bank, std::uint32_t offset, std::uint16_t value) {
    lan_.Write(lan::kBankSelect, 2, bank);
    lan_.Write(offset, 2, value);
  }

  /// The packet at the head of the receive FIFO, as 16-bit words read through the pointer.
  Bytes ReadReceived(std::size_t bytes) {
    // Auto-increment moves the pointer on with each data read, so it is set just once per packet.
    // An odd byte count is rounded up to a whole word.
    Set(2, lan::bank2::kPointer,
        lan::bank2::kPointerReceive | lan::bank2::kPointerAutoIncrement | lan::bank2::kPointerRead);
    Bytes packet;
    for (std::size_t i = 0; i < bytes; i += 2) {
      const std::uint16_t word = Get(2, lan::bank2::kData);
      packet.push_back(std::uint8_t(word));
      packet.push_back(std::uint8_t(word >> 8));
    }
    return packet;
  }

  /// A management frame of clause 22 to PHY address 0, clocked bit by bit: a read gives the
  /// register's value.
  std::uint16_t Manage(bool read, unsigned reg, std::uint16_t value = 0) {
    // One clock cycle: the lines are set with the clock low, then it rises, and the input is
    // sampled after that edge.
    const auto bit = [this](bool drive, bool out) {
      const std::uint16_t lines =
          (drive ? lan::bank3::kOutputEnable : 0) | (out ? lan::bank3::kDataOut : 0);
      Set(3, lan::bank3::kManagement, lines);
      Set(3, lan::bank3::kManagement, lines | lan::bank3::kClock);
      return (Get(3, lan::bank3::kManagement) & lan::bank3::kDataIn) != 0;
    };
    for (int i = 0; i < 32; ++i) bit(true, true);
    // Fourteen bits: start 01, operation, five bits of PHY address and five of register. Reading
    // register 1 gives 0x1801, writing register 0 gives 0x1400.
    const std::uint32_t head = 0b01u << 12 | (read ? 0b10u : 0b01u) << 10 | 0u << 5 | reg;
    for (int i = 13; i >= 0; --i) bit(true, (head >> i) & 1);
    std::uint16_t result = 0;
    if (read) {
      // The turnaround lasts two clocks, but one is spent here: sampling follows the rising edge,
      // so the second clock already yields data bit 15. The released clock at the end brings a
      // read to 64.
      bit(false, false);
      for (int i = 0; i < 16; ++i) result = std::uint16_t(result << 1 | bit(false, false));
    } else {
      bit(true, true);
      bit(true, false);
      for (int i = 15; i >= 0; --i) bit(true, (value >> i) & 1);
    }
    bit(false, false);
    return result;
  }

  /// Lets panel time pass.
  void Pass(PanelTime time) {
    // The queue reads this clock by reference, so time must move before the due events are run.
    clock_ += time;
    queue_.RunDue();
  }

  static constexpr std::uint8_t kOurs[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  Cable cable_;
  PanelTime clock_ = 0;
  EventQueue queue_{clock_};
  bool interrupt_ = false;
  // Declared last because it uses the queue and its callback writes interrupt_; it is thus built
  // after them and destroyed first, before the cable too.
  LanController lan_{queue_, [this](bool active) { interrupt_ = active; }};
};

TEST_F(LanControllerTest, StoresAShortFramePaddedWithItsCrcAndReleasesItsPage) {
  lan_.Attach(&cable_);
  Bytes frame(kOurs, kOurs + 6);
  frame.insert(frame.end(), {0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0x01, 0x08, 0x06});
  frame.resize(42, 0x5A);
  ASSERT_TRUE(lan_.Receive(frame));
  EXPECT_FALSE(Get(2, lan::bank2::kFifoPorts) & lan::bank2::kReceiveFifoEmpty);
  // Two bytes of status, two of count, 60 of frame, four of CRC and two of control make 70. The
  // count covers them all and is read from the low 11 bits of its word.
  const Bytes packet = ReadReceived(4 + 60 + 4 + 2);
  EXPECT_EQ(packet[2] | (packet[3] & 0x07) << 8, 60 + 10) << "status, count, CRC and control";
  Bytes padded = frame;
  // The 42 bytes are filled up to 60 with zeros, and the CRC covers that filling. It is stored
  // lowest byte first.
  padded.resize(60, 0);
  EXPECT_EQ(Bytes(packet.begin() + 4, packet.begin() + 64), padded);
  const std::uint32_t crc = Crc32(padded);
  EXPECT_EQ(Bytes(packet.begin() + 64, packet.begin() + 68),
            (Bytes{std::uint8_t(crc), std::uint8_t(crc >> 8), std::uint8_t(crc >> 16),
                   std::uint8_t(crc >> 24)}));
  Set(2, lan::bank2::kMmuCommand, lan::mmu::kRemoveAndRelease);
  EXPECT_TRUE(Get(2, lan::bank2::kFifoPorts) & lan::bank2::kReceiveFifoEmpty);
}

TEST_F(LanControllerTest, DropsAFrameThatFindsNoFreePageAndSaysSo) {
  lan_.Attach(&cable_);
  // The upper byte of this register enables interrupts and the lower one shows them, hence the
  // shift.
  Set(2, lan::bank2::kInterrupt, std::uint16_t(lan::interrupt::kReceive) << 8);
  Bytes frame(kOurs, kOurs + 6);
  frame.resize(1514, 0x33);
  for (unsigned page = 0; page < lan::mmu::kPages; ++page) {
    ASSERT_TRUE(lan_.Receive(frame)) << page;
  }
  EXPECT_TRUE(interrupt_);
  EXPECT_FALSE(lan_.Receive(frame)) << "four pages of 2 KB hold four frames";
  EXPECT_TRUE(Get(2, lan::bank2::kInterrupt) & lan::interrupt::kReceiveOverrun);
  Bytes another(kOurs, kOurs + 6);
  another[5] ^= 1;
  another.resize(60);
  // A page is freed first, so the refusal that follows can come only from the changed address, and
  // the last frame then takes that page.
  Set(2, lan::bank2::kMmuCommand, lan::mmu::kRemoveAndRelease);
  EXPECT_FALSE(lan_.Receive(another)) << "another station's frame";
  EXPECT_TRUE(lan_.Receive(frame)) << "a page released takes the next";
}

TEST_F(LanControllerTest, ThePhyNegotiatesOnlyWhileACableIsAttached) {
  const auto negotiated = [this] {
    return (Manage(true, lan::phy::kStatus) & lan::phy::kNegotiationComplete) != 0;
  };
  Manage(false, lan::phy::kControl, lan::phy::kNegotiate);
  Pass(Seconds(1));
  EXPECT_FALSE(negotiated());
  EXPECT_EQ(Manage(true, lan::phy::kPartnerAbilities), 0);

  lan_.Attach(&cable_);
  // Negotiation is started afresh with the cable in place; the earlier attempt had no partner.
  Manage(false, lan::phy::kControl, lan::phy::kReset);
  Manage(false, lan::phy::kControl, lan::phy::kNegotiate);
  Pass(Seconds(1));
  EXPECT_TRUE(negotiated());
  EXPECT_EQ(Manage(true, lan::phy::kPartnerAbilities), 0x01E1);
  EXPECT_EQ(Manage(true, lan::phy::kControl) & lan::phy::kNegotiate, lan::phy::kNegotiate)
      << "a register written by one frame reads back by another";
}

}  // namespace
}  // namespace orvek::emulator
