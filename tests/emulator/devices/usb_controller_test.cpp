// The USB device controller of the 760 boards, driven through its registers as its driver does,
// against a host that sends set-up packets, OUT packets and IN tokens.
#include "emulator/devices/usb_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/board_760.h"
#include "formats/usb_device.h"
#include "tests/emulator/devices/board_fixture.h"

namespace orvek::emulator {
namespace {

namespace usb = formats::usb;
namespace ep0 = formats::usb::ep0;
namespace board = formats::board760;

using Bytes = std::vector<std::uint8_t>;

// The tests play both ends of the bus: register accesses through the board's memory stand for the
// driver, and calls on Host() stand for the host. Take and Put move packet bytes through an
// endpoint's FIFO register but leave the ready bits alone, so each test hands packets over itself
// through the control registers. Those registers and the received count act on whichever endpoint
// the index register selects. That selection is shared state: Take changes it and leaves it
// changed, while Put does not set it.
class UsbDevice : public test::BoardTest {
 protected:
  std::uint32_t Reg(std::uint32_t offset) { return Read(usb::kBase + offset); }
  void SetReg(std::uint32_t offset, std::uint32_t value) { Write(usb::kBase + offset, value); }
  // Looks at the board's interrupt status, not the device's own, so it shows whether a pending bit
  // gets past the device's enable registers.
  bool Raised() { return (Read(board::kInterruptRawStatus) & usb::kInterruptSource) != 0; }
  /// What the driver reads of the selected endpoint's packet.
  Bytes Take(unsigned endpoint) {
    SetReg(usb::kEndpointIndex, endpoint);
    // The count spans two registers: low 0x40 and high 0 give 64. It is read once, so the loop's
    // bound stays fixed while the FIFO empties.
    const std::uint32_t count = Reg(usb::kReceivedCountLow) | Reg(usb::kReceivedCountHigh) << 8;
    Bytes bytes;
    for (std::uint32_t i = 0; i < count; ++i) {
      // Every read of the one FIFO address yields the next byte of the packet.
      bytes.push_back(std::uint8_t(Reg(usb::FifoOf(endpoint))));
    }
    return bytes;
  }
  void Put(unsigned endpoint, const Bytes& bytes) {
    for (const std::uint8_t byte : bytes) SetReg(usb::FifoOf(endpoint), byte);
  }
  UsbController& Host() { return Board().Usb(); }
};

TEST_F(UsbDevice, ItsClockRunsOnceTheDriverSwitchesItOn) {
  EXPECT_EQ(Read(board::kResetStatus) & board::kUsbClockReady, 0u);
  SetReg(usb::kPowerManagement, 1u << 4);
  EXPECT_EQ(Read(board::kResetStatus) & board::kUsbClockReady, board::kUsbClockReady);
}

TEST_F(UsbDevice, ABusResetForgetsTheAddressAndInterruptsWhereEnabled) {
  SetReg(usb::kFunctionAddress, 5 | usb::kAddressUpdate);
  EXPECT_EQ(Host().Address(), 5);
  // The update flag written with the address does not read back.
  EXPECT_EQ(Reg(usb::kFunctionAddress), 5u);
  Host().BusReset();
  EXPECT_EQ(Host().Address(), 0);
  EXPECT_EQ(Reg(usb::kBusInterrupts), usb::kBusReset);
  EXPECT_FALSE(Raised()) << "the bus interrupt is not enabled";
  // The reset is still pending, so enabling it afterwards raises the interrupt at once.
  SetReg(usb::kBusInterruptEnable, usb::kBusReset);
  EXPECT_TRUE(Raised());
  SetReg(usb::kBusInterrupts, Reg(usb::kBusInterrupts));
  EXPECT_EQ(Reg(usb::kBusInterrupts), 0u) << "cleared by writing back what was read";
  EXPECT_FALSE(Raised());
}

// A descriptor of 18 bytes goes in a packet of 16 and one of 2; the host waits (NAK) until the
// driver has made each ready, and a new set-up before the data end ends the transfer.
TEST_F(UsbDevice, EndpointZeroTakesASetUpAndSendsItsAnswerPacketByPacket) {
  // Bits 0 and 1 enable endpoints zero and one.
  SetReg(usb::kInInterruptEnable, 3);
  usb::SetupPacket setup{.requestType = 0x80, .request = usb::Request::GetDescriptor};
  setup.value = formats::Le16(0x0100);
  setup.length = formats::Le16(64);
  ASSERT_TRUE(Host().Setup(setup));
  EXPECT_TRUE(Raised());
  EXPECT_EQ(Reg(usb::kInInterrupts) & 1, 1u);
  SetReg(usb::kEndpointIndex, 0);
  EXPECT_EQ(Reg(usb::kInControl) & ep0::kOutPacketReady, ep0::kOutPacketReady);
  EXPECT_FALSE(Host().Setup(setup)) << "refused while the last is unread";
  const Bytes read = Take(0);
  ASSERT_EQ(read.size(), 8u);
  // The packet arrives in wire order: byte 1 is the request, and bytes 2 and 3 hold the value
  // 0x0100 low byte first, so byte 3 is 1.
  EXPECT_EQ(read[1], 6);
  EXPECT_EQ(read[3], 1);
  SetReg(usb::kInInterrupts, Reg(usb::kInInterrupts));
  SetReg(usb::kEndpointIndex, 0);
  // Reading the FIFO does not release endpoint zero; this write does, and the host's next set-up
  // depends on it.
  SetReg(usb::kInControl, ep0::kServicedOutPacketReady);
  EXPECT_EQ(Reg(usb::kInControl), 0u);

  EXPECT_FALSE(Host().In(0)) << "nothing ready yet";
  Bytes first(16), last = {0xAA, 0xBB};
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = std::uint8_t(i);
  Put(0, first);
  SetReg(usb::kInControl, ep0::kInPacketReady);
  EXPECT_EQ(Host().In(0), first);
  EXPECT_EQ(Reg(usb::kInControl) & ep0::kInPacketReady, 0u) << "taken";
  EXPECT_EQ(Reg(usb::kInInterrupts) & 1, 1u) << "the driver may send the next";
  Put(0, last);
  SetReg(usb::kInControl, ep0::kInPacketReady | ep0::kDataEnd | ep0::kServicedSetupEnd);
  EXPECT_EQ(Host().In(0), last);
  EXPECT_FALSE(Host().In(0));

  // A request without data: the status stage is an empty packet after the data end.
  ASSERT_TRUE(Host().Setup(setup));
  Take(0);
  SetReg(usb::kInControl, ep0::kServicedOutPacketReady | ep0::kDataEnd);
  // An empty packet is still an answer, unlike the false result of a refused token, and it is
  // given once.
  EXPECT_EQ(Host().In(0), Bytes{});
  EXPECT_FALSE(Host().In(0));

  // A packet the host never took ends with the next set-up, which the driver sees as set-up end.
  ASSERT_TRUE(Host().Setup(setup));
  Take(0);
  SetReg(usb::kInControl, ep0::kServicedOutPacketReady);
  Put(0, first);
  SetReg(usb::kInControl, ep0::kInPacketReady);
  // Accepted although an answer is waiting, because the previous set-up was already serviced; only
  // an unread set-up blocks a new one.
  ASSERT_TRUE(Host().Setup(setup));
  EXPECT_EQ(Reg(usb::kInControl) & (ep0::kSetupEnd | ep0::kInPacketReady), ep0::kSetupEnd);
  SetReg(usb::kInControl, ep0::kServicedSetupEnd);
  EXPECT_EQ(Reg(usb::kInControl) & ep0::kSetupEnd, 0u);
  EXPECT_EQ(Take(0).size(), 8u) << "the new set-up, not the old answer";
}

TEST_F(UsbDevice, TheBulkEndpointsCarryOnePacketEachWay) {
  SetReg(usb::kOutInterruptEnable, 1u << 2);
  SetReg(usb::kInInterruptEnable, 3);
  Bytes command(64);
  // The bytes run from 0x40 to 0x7F without repeats, so a lost or swapped byte would show.
  for (std::size_t i = 0; i < command.size(); ++i) command[i] = std::uint8_t(0x40 + i);
  ASSERT_TRUE(Host().Out(command));
  EXPECT_EQ(Reg(usb::kOutInterrupts), 1u << 2);
  EXPECT_TRUE(Raised());
  EXPECT_FALSE(Host().Out(command)) << "refused until the driver is done with the last";
  SetReg(usb::kEndpointIndex, 2);
  EXPECT_EQ(Reg(usb::kOutControl) & usb::kOutPacketReady, usb::kOutPacketReady);
  EXPECT_EQ(Take(2), command);
  // Endpoint two is released by clearing its ready bit, where endpoint zero has a separate
  // serviced bit. This comes after Take, once the packet has been read out.
  SetReg(usb::kOutControl, Reg(usb::kOutControl) & ~usb::kOutPacketReady);
  SetReg(usb::kOutInterrupts, Reg(usb::kOutInterrupts));
  EXPECT_FALSE(Raised());
  EXPECT_TRUE(Host().Out(Bytes{0x66}));

  EXPECT_FALSE(Host().In(1));
  // The control register used below is the one endpoint zero uses too, so endpoint one must be
  // selected first.
  SetReg(usb::kEndpointIndex, 1);
  Put(1, {1, 2, 3});
  SetReg(usb::kInControl, usb::kInFlushFifo);
  Put(1, {0x67});
  SetReg(usb::kInControl, usb::kInPacketReady);
  EXPECT_EQ(Host().In(1), Bytes{0x67}) << "a flush drops what was written before it";
  EXPECT_EQ(Reg(usb::kInInterrupts) & 2, 2u);
  EXPECT_FALSE(Host().In(1));
  EXPECT_FALSE(Host().In(3)) << "the interrupt endpoint is never served";
}

}  // namespace
}  // namespace orvek::emulator
