/*
 * Tests the Modbus TCP slave by playing its clients frame by frame. Connect opens a connection,
 * Ask delivers a request and returns what the interrupt sent, and SendModbusSlaveResponse3 does
 * the main loop's share. Requests for the EEPROM registers are only acknowledged in the interrupt
 * and wait for that call, while the data registers are answered at once. A Client carries both
 * directions' sequence numbers, which AnswerIn checks and moves on, so a test that skips AnswerIn
 * plays a client that missed the answer.
 */
#include "firmware/net/modbus_tcp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "firmware/common/ladder.h"
#include "firmware/net/controller.h"
#include "firmware/net/link.h"
#include "firmware/net/tcp.h"
#include "formats/flash_map.h"
#include "formats/network_settings.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/net/frame_queue.h"
#include "tests/firmware/net/peer_frames.h"

namespace orvek::firmware::net {
namespace {

using test::Controller;
using test::Deliver;
using test::Frame;
using namespace test::peer;

/// A client of the slave, one connection from its own port.
struct Client {
  std::uint16_t port;
  // The client's next byte to send; Connect and Ask move it on.
  std::uint32_t sequence = 1000;
  std::uint32_t acknowledged = 0;  ///< The panel's byte that the client expects next.
  std::uint16_t transaction = 0x0017;
};

// The protocol field at bytes 2 and 3 stays zero, which means Modbus. The length counts the unit
// and the PDU: a read of five bytes gives 6, and 12 bytes in all.
Bytes Request(std::uint16_t transaction, const Bytes& pdu, std::uint8_t unit = 1) {
  Bytes request(6);
  Put16(request, 0, transaction);
  Put16(request, 4, std::uint16_t(pdu.size() + 1));
  request.push_back(unit);
  request.insert(request.end(), pdu.begin(), pdu.end());
  return request;
}

class ModbusTcpSlave : public testing::Test {
 protected:
  void SetUp() override {
    test::StartOnTestNetwork();
    TCPInit();
    Port3IsSlave = 0;
    StartModbusTcpSlave();
    Port3IsSlave = 0;  // No socket ageing in these tests.
  }

  std::vector<Frame>& Sent() { return Controller().sent; }

  void Connect(Client& client) {
    Deliver(Datagram(kProtocolTcp, Segment(kModbusTcpPort, client.sequence, 0, kSyn, {},
                                           {2, 4, 0x05, 0xB4}, client.port)));
    ASSERT_FALSE(Sent().empty());
    const Frame answer = Sent().back();
    ASSERT_EQ(answer[47], kSyn | kAck);
    // Each side's SYN takes up one sequence number: the client goes from 1000 to 1001, and it
    // expects the byte after the panel's own SYN.
    client.sequence += 1;
    client.acknowledged = Get32(answer, 38) + 1;
    Deliver(Datagram(kProtocolTcp, Segment(kModbusTcpPort, client.sequence, client.acknowledged,
                                           kAck, {}, {}, client.port)));
  }

  /// Sends a request; what the panel sent in answer to it, from the interrupt.
  std::vector<Frame> Ask(Client& client, const Bytes& pdu) {
    // Cleared so that the returned copy holds only what this request caused.
    Sent().clear();
    const Bytes request = Request(client.transaction, pdu);
    Deliver(Datagram(kProtocolTcp, Segment(kModbusTcpPort, client.sequence, client.acknowledged,
                                           kAck | kPsh, request, {}, client.port)));
    client.sequence += std::uint32_t(request.size());
    return Sent();
  }

  /// The Modbus bytes of a segment that the panel sent, after checking its headers.
  Bytes AnswerIn(const Frame& frame, Client& client) {
    EXPECT_EQ(frame[47], kAck | kPsh);
    EXPECT_EQ(Get16(frame, 36), client.port);
    EXPECT_EQ(Get32(frame, 38), client.acknowledged) << "the answer goes where the client is";
    EXPECT_EQ(Get32(frame, 42), client.sequence) << "and acknowledges the request";
    const std::uint16_t total = Get16(frame, 16);
    // A range that includes its own correct checksum sums to 0xFFFF, so the field need not be cut
    // out.
    EXPECT_EQ(Sum(frame, 14, 20), 0xFFFF) << "the IP checksum holds";
    // TCP's checksum also covers the two IP addresses, the protocol and the segment's length. They
    // go into the sum as its starting value.
    const std::uint32_t pseudo = Sum(frame, 26, 8) + kProtocolTcp + std::uint32_t(total - 20);
    EXPECT_EQ(Sum(frame, 34, total - 20u, pseudo), 0xFFFF) << "the TCP checksum holds";
    const Bytes answer(frame.begin() + 54, frame.begin() + 14 + total);
    // The client now counts the answer as received, and its next segment will acknowledge it.
    client.acknowledged += std::uint32_t(answer.size());
    return answer;
  }
};

TEST_F(ModbusTcpSlave, AnswersAReadOfTheEepromRegistersFromTheMainLoopHighByteFirst) {
  // Byte i holds i, so any swap or shift shows. Register 0x7530 lies at bytes 0 and 1, low byte
  // first, and must arrive as 1, 0. The answer's length 0x17 is 23: unit, function, byte count and
  // 20 data bytes.
  for (int i = 0; i < 20; ++i) firmware::test::Board().eeprom[std::size_t(i)] = std::uint8_t(i);
  Client client{.port = 40001};
  Connect(client);
  const std::vector<Frame> fromInterrupt = Ask(client, {3, 0x75, 0x30, 0, 10});
  ASSERT_EQ(fromInterrupt.size(), 1u);
  EXPECT_EQ(fromInterrupt[0][47], kAck) << "the interrupt only acknowledges";
  Sent().clear();
  SendModbusSlaveResponse3();
  ASSERT_EQ(Sent().size(), 1u);
  const Bytes answer = AnswerIn(Sent()[0], client);
  Bytes expected = {0x00, 0x17, 0, 0, 0x00, 0x17, 1, 3, 0x14};
  for (std::uint8_t i = 0; i < 20; i += 2)
    expected.insert(expected.end(), {std::uint8_t(i + 1), i});
  EXPECT_EQ(answer, expected);
  Sent().clear();
  SendModbusSlaveResponse3();
  EXPECT_TRUE(Sent().empty()) << "an answer goes once";

  // The answer starts the slave's answer time, which the Ethernet timer counts out once.
  EXPECT_EQ(Drv3Del1S, kSlaveAnswerPeriods);
  EXPECT_EQ(Drv3Timeout, 0);
  // The counter runs on from test to test, so only its increase is compared.
  const int retries = test::driver3Retries;
  Port3IsSlave = 1;
  // Twice the answer time shows that the count stops at zero and asks for no second retry.
  for (int period = 0; period < 2 * kSlaveAnswerPeriods; ++period) EthernetTimerTick();
  Port3IsSlave = 0;
  EXPECT_EQ(Drv3Del1S, 0u);
  EXPECT_EQ(test::driver3Retries, retries + 1);
}

TEST_F(ModbusTcpSlave, ASegmentOutOfOrderMovesNotWhereTheNextAnswerGoes) {
  Client client{.port = 40005};
  Connect(client);
  const Bytes pdu = {3, 0x75, 0x30, 0, 1};
  Ask(client, pdu);
  Sent().clear();
  SendModbusSlaveResponse3();
  ASSERT_EQ(Sent().size(), 1u);
  AnswerIn(Sent()[0], client);
  // A reference, so sendNext is read afresh after the stray segments. The only client sits in slot
  // 0.
  const TcpConnectionEntry& entry = TcpConns[ModMulti_Clients[0].connection];
  const std::uint32_t next = entry.sendNext;
  // A late copy of the request, and a segment that acknowledges more than was sent.
  const Bytes request = Request(client.transaction, pdu);
  // Ask has already moved the sequence past the request, so its length leads back to its first
  // byte. The 11 taken off the acknowledgement below is the size of the answer: 7 bytes up to the
  // unit, function, byte count and one register.
  const std::uint32_t late = client.sequence - std::uint32_t(request.size());
  Deliver(Datagram(kProtocolTcp, Segment(kModbusTcpPort, late, client.acknowledged - 11,
                                         kAck | kPsh, request, {}, client.port)));
  // In order by its sequence number, but it acknowledges 500 bytes that the panel has not sent.
  Deliver(Datagram(kProtocolTcp, Segment(kModbusTcpPort, client.sequence, client.acknowledged + 500,
                                         kAck, {}, {}, client.port)));
  EXPECT_EQ(entry.sendNext, next);
  // The next answer goes where the client is.
  client.transaction = 0x0019;
  Ask(client, pdu);
  Sent().clear();
  SendModbusSlaveResponse3();
  ASSERT_EQ(Sent().size(), 1u);
  AnswerIn(Sent()[0], client);
}

TEST_F(ModbusTcpSlave, StoresAWriteLowByteFirstAndServesOtherAreasAtOnce) {
  Client client{.port = 40002};
  Connect(client);
  // Writes two registers from 0x7531, the second of the EEPROM's, so the data lands in bytes 2 to
  // 5. 0x1234 is stored as 0x34, 0x12.
  Ask(client, {16, 0x75, 0x31, 0, 2, 4, 0x12, 0x34, 0xAB, 0xCD});
  Sent().clear();
  SendModbusSlaveResponse3();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(AnswerIn(Sent()[0], client), (Bytes{0, 0x17, 0, 0, 0, 6, 1, 16, 0x75, 0x31, 0, 2}));
  const auto& eeprom = firmware::test::Board().eeprom;
  EXPECT_EQ(Bytes(eeprom.begin() + 2, eeprom.begin() + 6), (Bytes{0x34, 0x12, 0xCD, 0xAB}));

  // The data registers are not the EEPROM's: the interrupt answers, and repeats the answer when
  // TCP asks for it.
  LadderMemory().Data_Reg_Arry[0] = 0x22;
  // The second byte is the high one, so the register reads 0x1122.
  LadderMemory().Data_Reg_Arry[1] = 0x11;
  client.transaction = 0x0018;
  const std::vector<Frame> answered = Ask(client, {3, 0xC3, 0x50, 0, 1});
  ASSERT_EQ(answered.size(), 1u);
  // Taken before AnswerIn moves the count on, because the repeat has to start at the same byte as
  // the first sending.
  const std::uint32_t sentAt = client.acknowledged;
  EXPECT_EQ(AnswerIn(answered[0], client), (Bytes{0, 0x18, 0, 0, 0, 5, 1, 3, 2, 0x11, 0x22}));
  Sent().clear();
  // The client has sent no acknowledgement of the answer, and five timer calls must bring exactly
  // one repeat.
  for (int step = 0; step < 5; ++step) TCPTimer();
  ASSERT_EQ(Sent().size(), 1u) << "the unacknowledged answer goes again";
  EXPECT_EQ(Get32(Sent()[0], 38), sentAt);
  EXPECT_EQ(Bytes(Sent()[0].begin() + 54, Sent()[0].begin() + 65),
            (Bytes{0, 0x18, 0, 0, 0, 5, 1, 3, 2, 0x11, 0x22}));
}

TEST_F(ModbusTcpSlave, ServesTwoWaitingClientsOnePassEachInSlotOrder) {
  Client first{.port = 40003}, second{.port = 40004};
  Connect(first);
  Connect(second);
  // The second client asks first, yet the first is served first: the slot decides, not the order
  // of arrival. Each call sends one answer.
  Ask(second, {3, 0x75, 0x30, 0, 1});
  Ask(first, {3, 0x75, 0x30, 0, 2});
  Sent().clear();
  SendModbusSlaveResponse3();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Get16(Sent()[0], 36), first.port);
  SendModbusSlaveResponse3();
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Get16(Sent()[1], 36), second.port);
}

TEST_F(ModbusTcpSlave, SendsTheNextAnswerWhereTheClientIsAfterOneWasLost) {
  Client client{.port = 40005};
  Connect(client);
  Ask(client, {3, 0x75, 0x30, 0, 1});
  SendModbusSlaveResponse3();  // Lost on its way: the client's count stays.
  client.transaction = 0x0019;
  // This request still acknowledges the place before the lost answer, so the new one must start
  // there. AnswerIn checks that, and byte 1 is the low byte of the transaction 0x0019.
  Ask(client, {3, 0x75, 0x30, 0, 1});
  Sent().clear();
  SendModbusSlaveResponse3();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(AnswerIn(Sent()[0], client)[1], 0x19);
}

TEST_F(ModbusTcpSlave, RefusesASixthClientAndIgnoresAFrameThatIsNotModbus) {
  std::vector<Client> clients;
  for (std::uint16_t i = 0; i < kModbusClients; ++i)
    clients.push_back({.port = std::uint16_t(41000 + i)});
  for (Client& client : clients) Connect(client);
  Client sixth{.port = 41010};
  Sent().clear();
  Connect(sixth);
  ASSERT_FALSE(Sent().empty());
  EXPECT_EQ(Sent().back()[47], kRst | kAck);

  Bytes request = Request(1, {3, 0xC3, 0x50, 0, 1});
  // Ask builds its own header, so the altered request is delivered by hand.
  request[2] = 1;  // Another protocol than Modbus.
  Sent().clear();
  Deliver(
      Datagram(kProtocolTcp, Segment(kModbusTcpPort, clients[0].sequence, clients[0].acknowledged,
                                     kAck | kPsh, request, {}, clients[0].port)));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0][47], kAck) << "acknowledged, not answered";
}

}  // namespace
}  // namespace orvek::firmware::net
