/*
 * Feeds the network stack hand-built Ethernet frames and checks the frames and global state that
 * come back. Deliver hands a frame to the stack, and what the stack sends collects in
 * Controller().sent, which the tests read at fixed byte offsets: behind 14 bytes of Ethernet and
 * 20 of IP header, the transport header starts at 34. Calls that wait, such as GetIPFromDHCP and
 * Send_Email, are answered from the board's onIdle hook, which also moves their timers on. The
 * stack works on globals, so SetUp starts the network afresh for each test of the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "firmware/net/base64.h"
#include "firmware/net/controller.h"
#include "firmware/net/dhcp.h"
#include "firmware/net/dns.h"
#include "firmware/net/frame.h"
#include "firmware/net/ip.h"
#include "firmware/net/link.h"
#include "firmware/net/smtp.h"
#include "firmware/net/tcp.h"
#include "firmware/net/udp.h"
#include "formats/flash_map.h"
#include "formats/network_settings.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/net/frame_queue.h"
#include "tests/firmware/net/mail_settings.h"
#include "tests/firmware/net/peer_frames.h"

namespace orvek::firmware::net {
namespace {

using test::Controller;
using test::Deliver;
using test::Frame;
using namespace test::peer;

// An echo request: type 8, code 0, a zero checksum field, identifier 0x1234 and sequence number 7,
// then `data` bytes that count up and wrap after 255. The message is 8 bytes longer than `data`.
Bytes Ping(std::size_t data) {
  Bytes message = {8, 0, 0, 0, 0x12, 0x34, 0, 7};
  for (std::size_t i = 0; i < data; ++i) message.push_back(std::uint8_t(i));
  return message;
}

// The length field at offset 4 counts the 8-byte header too, so 20 bytes of data give 28. The
// checksum field at offset 6 is left zero here.
Bytes Udp(std::uint16_t from, std::uint16_t to, const Bytes& data) {
  Bytes datagram(8);
  Put16(datagram, 0, from);
  Put16(datagram, 2, to);
  Put16(datagram, 4, std::uint16_t(8 + data.size()));
  datagram.insert(datagram.end(), data.begin(), data.end());
  return datagram;
}

// An ARP reply (operation 2) that tells the panel that `ip` is at `mac`. The sender's hardware
// address stands both in the Ethernet header and in the ARP body.
Frame ArpReply(const Bytes& ip, const Bytes& mac) {
  Frame frame(kPanelMac);
  frame.insert(frame.end(), mac.begin(), mac.end());
  frame.insert(frame.end(), {0x08, 0x06, 0, 1, 0x08, 0, 6, 4, 0, 2});
  frame.insert(frame.end(), mac.begin(), mac.end());
  frame.insert(frame.end(), ip.begin(), ip.end());
  frame.insert(frame.end(), kPanelMac.begin(), kPanelMac.end());
  frame.insert(frame.end(), kPanel.begin(), kPanel.end());
  // Header and ARP body take 14 + 28 = 42 bytes; zeros fill the frame up to Ethernet's minimum of
  // 60 without the check sequence.
  frame.resize(60, 0);
  return frame;
}

/// What the service on the listening port was told, and what it answers.
struct Service {
  std::vector<std::uint8_t> events;
  std::vector<Bytes> received;
  Bytes answerOnAccept;
};
// Global because OnSegment takes no argument that could lead it to the fixture; SetUp resets it.
Service service;

// The listener's callback. It learns what happened from the stack's globals alone: Tcpflags for
// the event, TCPAPPDATA() and DataLen for the segment's bytes, which it copies.
void OnSegment() {
  service.events.push_back(Tcpflags);
  if (Tcpflags & tcp_event::kData) {
    service.received.emplace_back(TCPAPPDATA(), TCPAPPDATA() + DataLen);
  }
  // A resend must supply the same bytes again, so both events lead to the same TCPSend. They are
  // compared as whole values, not as bits, so an event that carries further flags sends nothing.
  if ((Tcpflags == tcp_event::kAccepted || Tcpflags == tcp_event::kResend) &&
      !service.answerOnAccept.empty()) {
    TCPSend(service.answerOnAccept.data(), std::uint16_t(service.answerOnAccept.size()));
  }
}

constexpr std::uint16_t kServicePort = 8080;

class NetworkStack : public testing::Test {
 protected:
  // The listener is registered after TCPInit, an order that a test which calls TCPInit again has
  // to repeat. Clearing DNSIPAddress1 keeps one test's name server out of the next.
  void SetUp() override {
    test::StartOnTestNetwork();
    service = {};
    std::memset(DNSIPAddress1, 0, 4);
    std::memset(TempIpAddr, 0, 4);
    TCPInit();
    UDPInit();
    TCPListen(kServicePort, OnSegment);
  }

  std::vector<Frame>& Sent() { return Controller().sent; }
  // A copy, since delivering another frame can grow the vector and move its elements. It is empty
  // when nothing was sent.
  Frame LastSent() { return Sent().empty() ? Frame{} : Sent().back(); }

  /// Opens a connection from the peer; the panel's initial sequence number.
  std::uint32_t Connect(const Bytes& options = {2, 4, 0x05, 0xB4}) {
    // A SYN takes one sequence number, so the peer opens at 1000 and goes on at 1001; the panel's
    // own SYN counts likewise, hence `ours + 1`. The default option is a segment size of 0x05B4 =
    // 1460.
    Deliver(Datagram(kProtocolTcp, Segment(kServicePort, 1000, 0, kSyn, {}, options)));
    const Frame answer = LastSent();
    EXPECT_EQ(answer[47], kSyn | kAck);
    const std::uint32_t ours = Get32(answer, 38);
    Deliver(Datagram(kProtocolTcp, Segment(kServicePort, 1001, ours + 1, kAck)));
    return ours + 1;
  }
};

TEST_F(NetworkStack, AnswersAPingWithItsOwnDataAndAMendedChecksum) {
  // 1458 data bytes make a 1466-byte ICMP message, and 20 + 14 bytes of headers bring the frame to
  // 1500.
  Deliver(Datagram(kProtocolIcmp, Ping(1458 - 8 + 8)));
  ASSERT_EQ(Sent().size(), 1u);
  const Frame reply = LastSent();
  ASSERT_EQ(reply.size(), 1500u);
  EXPECT_EQ(reply[34], 0) << "echo reply";
  EXPECT_EQ(Sum(reply, 34, 1466), 0xFFFF) << "the ICMP checksum holds";
  EXPECT_EQ(Sum(reply, 14, 20), 0xFFFF) << "the IP checksum holds";
  const Frame request = Datagram(kProtocolIcmp, Ping(1458));
  // From offset 38 on, identifier, sequence number and data must come back unchanged; type, code
  // and checksum lie before it.
  EXPECT_TRUE(std::equal(request.begin() + 38, request.end(), reply.begin() + 38));
  EXPECT_EQ(Bytes(reply.begin() + 30, reply.begin() + 34), kPeer);
}

// Whole words where the bytes start on a word boundary, pairs of bytes elsewhere: every start,
// every length near a word's and a full frame's, bytes that carry, and a sum carried in.
TEST(Checksum, SumsAnyRunOfBytesFromAnyStartAsTheBytePairsDo) {
  // Aligned to a word, so the starts 0 to 3 cover each position within one. The furthest read ends
  // at 3 + 1403 = 1406, inside the 1412 bytes.
  alignas(4) std::uint8_t bytes[1412];
  for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = std::uint8_t(0xFF - i * 7 % 13);
  const Bytes copy(bytes, bytes + sizeof bytes);
  for (std::size_t start = 0; start < 4; ++start) {
    for (const std::uint16_t count : {0, 1, 2, 3, 4, 5, 7, 8, 9, 1400, 1401, 1403}) {
      // 0x1FFFE does not fit 16 bits: its carry must be added back in, 0xFFFE + 1 = 0xFFFF.
      for (const std::uint32_t carried : {0u, 0x1FFFEu}) {
        EXPECT_EQ(chksum(bytes + start, count, carried), Sum(copy, start, count, carried))
            << "from " << start << ", " << count << " bytes";
      }
    }
  }
  // 0xFFFF + 0xFFFF = 0x1FFFE folds back to 0xFFFF, so the sum of these 700 words stays there and
  // does not turn into 0.
  std::memset(bytes, 0xFF, sizeof bytes);
  EXPECT_EQ(chksum(bytes, 1400), 0xFFFF);
}

TEST_F(NetworkStack, DropsADatagramWhoseLengthsDoNotLieWithinTheFrame) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  // Ping(32) makes a datagram of 20 + 40 = 60 bytes in a 74-byte frame. Bytes 16 and 17 hold the
  // IP total length, 20 and 21 the fragment flags and offset, 33 the last byte of the destination.
  const Case cases[] = {{"a total length past the frame", 17, 200},
                        {"a total length shorter than the header", 16, 0},
                        {"a fragment offset in its second byte", 21, 1},
                        {"more fragments", 20, 0x20},
                        {"another destination", 33, 11}};
  for (const Case& mangled : cases) {
    Frame frame = Datagram(kProtocolIcmp, Ping(32));
    frame[mangled.at] = mangled.value;
    // The high byte is 0 already, so the low byte becomes 10 to make a total length below the
    // 20-byte header.
    if (mangled.at == 16) frame[17] = 10;
    // The header checksum is made good again, with its own field zeroed for the sum. Otherwise the
    // datagram could be dropped for its checksum, and the mangled field would go untested.
    Put16(frame, 24, 0);
    Put16(frame, 24, std::uint16_t(~Sum(frame, 14, 20)));
    Deliver(frame);
    EXPECT_TRUE(Sent().empty()) << mangled.what;
  }
  Deliver(Datagram(kProtocolIcmp, Ping(32)));
  EXPECT_EQ(Sent().size(), 1u) << "the datagram as it was is answered";
}

TEST_F(NetworkStack, HandsAUdpDatagramOnlyWithinItsOwnLength) {
  static int datagrams = 0;
  datagrams = 0;
  const std::uint16_t socket = UDPOpen();
  UDPBind(socket, 192, 0, 2, 1, 9000);
  UDPSetSrcPort(socket, 7000);
  UDPReceive(socket, [](std::uint16_t, std::uint16_t) { ++datagrams; });
  Frame frame = Datagram(kProtocolUdp, Udp(9000, 7000, Bytes(20, 7)));
  Put16(frame, 38, 29);  // one byte more than the datagram holds
  Deliver(frame);
  EXPECT_EQ(datagrams, 0);
  // The same datagram with its true length of 28 arrives, so the length alone stopped the first.
  // DataLen counts the data without the header.
  Deliver(Datagram(kProtocolUdp, Udp(9000, 7000, Bytes(20, 7))));
  EXPECT_EQ(datagrams, 1);
  EXPECT_EQ(DataLen, 20);
}

TEST_F(NetworkStack, ReachesAnotherNetworkThroughTheGatewayWholeAddressesCompared) {
  struct Case {
    Bytes mask, wanted, asked;
  };
  const Case cases[] = {{{255, 255, 255, 0}, {10, 1, 2, 3}, {192, 0, 2, 1}},
                        {{255, 255, 255, 128}, {192, 0, 2, 100}, {192, 0, 2, 100}},
                        {{255, 255, 255, 128}, {192, 0, 2, 200}, {192, 0, 2, 1}}};
  for (const Case& test : cases) {
    std::memcpy(SubnetMask, test.mask.data(), 4);
    Controller().sent.clear();
    ARPSendRequest(test.wanted.data());
    ASSERT_EQ(Sent().size(), 1u);
    const Frame request = LastSent();
    EXPECT_EQ(Bytes(request.begin() + 38, request.begin() + 42), test.asked);
  }
  std::memcpy(SubnetMask, cases[0].mask.data(), 4);
  ARPSendRequest(cases[0].wanted.data());
  Deliver(ArpReply(kPeer, kPeerMac));
  EXPECT_EQ(SearchMacAddress(cases[0].wanted.data()), 0) << "under the address asked for";
  EXPECT_EQ(SearchMacAddress(kPeer.data()), 0) << "and under the gateway's own";
}

TEST_F(NetworkStack, ProbesForItsAddressFromNoAddressWithTheControllerMasked) {
  // The hook supplies the Ethernet timer's ticks while CheckIPConflict waits. Nothing answers the
  // probe, so the result is 0, no conflict.
  firmware::test::Board().onIdle = [] { EthernetTimerTick(); };
  EXPECT_EQ(CheckIPConflict(), 0);
  firmware::test::Board().onIdle = nullptr;
  ASSERT_EQ(Sent().size(), 1u);
  const Frame probe = LastSent();
  EXPECT_EQ(Bytes(probe.begin() + 28, probe.begin() + 32), (Bytes{0, 0, 0, 0}))
      << "a request from the panel's own address goes unanswered by a Linux station";
  EXPECT_EQ(Bytes(probe.begin() + 38, probe.begin() + 42), kPanel);
  EXPECT_GT(Controller().maskedAtSend[0], 0) << "no frame may arrive over the probe";
}

TEST_F(NetworkStack, TakesOnlyAReplyFromItsOwnWholeAddressAsAConflict) {
  IPconflictflag = 0;
  Deliver(ArpReply({10, 0, 0, 10}, kPeerMac));
  EXPECT_EQ(IPconflictflag, 0) << "another network's station that ends in the same byte";
  Deliver(ArpReply(kPanel, kPeerMac));
  EXPECT_EQ(IPconflictflag, 1);
}

TEST_F(NetworkStack, TellsTheWaitingClientsOfAnAddressReplyButNotOfAConflict) {
  const auto flags = [] {
    return std::vector<int>{SMTPARPResRecvd, DNSARPResRecvd, PLCARPResRecvd};
  };
  SMTPARPResRecvd = 0;
  DNSARPResRecvd = 0;
  PLCARPResRecvd = 0;
  Deliver(ArpReply(kPanel, kPeerMac));
  EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0})) << "a station that holds the panel's address";
  const Bytes server = {192, 0, 2, 53};
  // None of the clients asked for this address, yet its reply raises all three flags and enters
  // the cache: a flag says that a reply came, not whose.
  Deliver(ArpReply(server, kPeerMac));
  EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1})) << "a station on the panel's own network";
  EXPECT_EQ(SearchMacAddress(server.data()), 0);
}

TEST_F(NetworkStack, AdvertisesThePeersSegmentSizeAndStopsAtABrokenOption) {
  struct Case {
    const char* what;
    Bytes options;
    std::uint16_t window;
  };
  // 0x0218 is 536. The panel advertises 1446 at most here, so 1460 does not show. An option of
  // length 0 would hold a scan in place for good; the scan stops there, leaves the 536 behind it
  // unread and keeps 1446. Kind 1 is a single byte without a length, so the four of them are
  // stepped over one at a time.
  const Case cases[] = {{"536", {2, 4, 0x02, 0x18}, 536},
                        {"1460", {2, 4, 0x05, 0xB4}, 1446},
                        {"an option of length 0 first", {8, 0, 2, 4, 0x02, 0x18, 0, 0}, 1446},
                        {"no operation, then 536", {1, 1, 1, 1, 2, 4, 0x02, 0x18}, 536}};
  // Each case comes from a port of its own, so its SYN opens a new connection instead of meeting
  // the entry of the case before.
  std::uint16_t port = 41000;
  for (const Case& test : cases) {
    Bytes segment = Segment(kServicePort, 1000, 0, kSyn, {}, test.options);
    Put16(segment, 0, ++port);
    Deliver(Datagram(kProtocolTcp, segment));
    ASSERT_FALSE(Sent().empty()) << test.what;
    EXPECT_EQ(LastSent()[47], kSyn | kAck) << test.what;
    Deliver(Datagram(kProtocolTcp, [&] {
      // The byte of data makes the panel acknowledge; the window at offset 48 is read from that
      // segment, not from the SYN's answer.
      Bytes ack = Segment(kServicePort, 1001, Get32(LastSent(), 38) + 1, kAck, {'x'});
      Put16(ack, 0, port);
      return ack;
    }()));
    EXPECT_EQ(Get16(LastSent(), 48), test.window) << test.what;
  }
}

TEST_F(NetworkStack, GivesTheDataBehindTheOptionsAndDropsDataOutOfSequence) {
  const std::uint32_t ours = Connect();
  // Two no-operations and a 10-byte timestamp option lengthen the TCP header to 32 bytes. The
  // service must get the three letters and no option bytes, and 1001 + 3 = 1004 is acknowledged.
  const Bytes timestamps = {1, 1, 8, 10, 0, 0, 0, 1, 0, 0, 0, 2};
  Deliver(Datagram(kProtocolTcp,
                   Segment(kServicePort, 1001, ours, kAck | kPsh, {'G', 'E', 'T'}, timestamps)));
  ASSERT_EQ(service.received.size(), 1u);
  EXPECT_EQ(service.received[0], (Bytes{'G', 'E', 'T'}));
  EXPECT_EQ(Get32(LastSent(), 42), 1004u);
  // A segment after a gap, or a close after it: not taken, and the acknowledgement asks for the
  // gap again.
  for (const std::uint8_t flags : {kAck | kPsh, kAck | kFin}) {
    SCOPED_TRACE(flags & kFin ? "a close" : "data");
    const Bytes data = flags & kFin ? Bytes{} : Bytes{'Z'};
    // 1004 is expected, so 1010 leaves a gap of six bytes.
    Deliver(Datagram(kProtocolTcp, Segment(kServicePort, 1010, ours, flags, data)));
    EXPECT_EQ(service.received.size(), 1u);
    EXPECT_EQ(LastSent()[47], kAck);
    EXPECT_EQ(Get32(LastSent(), 42), 1004u);
  }
  for (const std::uint8_t event : service.events) {
    EXPECT_FALSE(event & tcp_event::kClose) << "the service was told of no close";
  }
}

TEST_F(NetworkStack, DropsASegmentWhoseHeaderRunsPastTheDatagram) {
  const std::uint32_t ours = Connect();
  Bytes segment = Segment(kServicePort, 1001, ours, kAck | kPsh);
  segment[12] = 15 << 4;  // a 60-byte header in a 20-byte segment
  Deliver(Datagram(kProtocolTcp, segment));
  EXPECT_TRUE(service.received.empty());
}

TEST_F(NetworkStack, SendsALostSegmentAgainBackingOffThenGivesUp) {
  service.answerOnAccept = {'h', 'i'};
  Connect();
  ASSERT_EQ(LastSent()[47], kPsh | kAck);
  std::vector<int> resentAfter;
  int steps = 0;
  // The waits add up to 4 + 5 + 10 + 20 + 40 + 4 * 80 = 399 steps, so 400 passes are just enough
  // for eight resends and the reset. `steps` starts again at each frame, so the list holds
  // intervals.
  for (int step = 1; step <= 400 && resentAfter.size() < 9; ++step) {
    const std::size_t before = Sent().size();
    TCPTimer();
    ++steps;
    if (Sent().size() > before) {
      resentAfter.push_back(steps);
      steps = 0;
    }
  }
  // The frame that was answered with the data has already stepped the timer once.
  EXPECT_EQ(resentAfter, (std::vector<int>{4, 5, 10, 20, 40, 80, 80, 80, 80}));
  EXPECT_EQ(LastSent()[47], kRst | kAck) << "the ninth time-out gives up";
  EXPECT_EQ(service.events.back(), tcp_event::kGivenUp);
}

TEST_F(NetworkStack, StepsItsTimerFromTheMainLoopOnAQuietLink) {
  service.answerOnAccept = {'h', 'i'};
  Connect();
  const std::size_t before = Sent().size();
  // TCP's timer steps once in 100 ticks. The first resend is due after four steps and the second
  // five after that, so five steps bring exactly one.
  for (int period = 0; period < 100 * 5; ++period) {
    EthernetTimerTick();
    StepTcpTimerWhenDue();
  }
  EXPECT_EQ(Sent().size(), before + 1) << "five timer steps of 100 periods resend the data";
  EXPECT_EQ(LastSent()[47], kPsh | kAck);
}

TEST_F(NetworkStack, KeepsTheControllerMaskedWhileTheMainLoopResendsIntoAnEmptyCache) {
  service.answerOnAccept = {'h', 'i'};
  Connect();
  // Without the peer's hardware address the resend cannot be addressed, and an ARP request goes
  // out in its place.
  std::memset(ARPCache, 0, sizeof ARPCache);
  const std::size_t before = Sent().size();
  for (int period = 0; period < 100 * 5 && Sent().size() == before; ++period) {
    // Cleared in each period, so the final count covers only the period in which the frame was
    // sent; a second unmask during that work would show as 2.
    Controller().unmasks = 0;
    EthernetTimerTick();
    StepTcpTimerWhenDue();
  }
  ASSERT_GT(Sent().size(), before);
  EXPECT_EQ(Get16(LastSent(), 12), 0x0806) << "the resend became a request for the address";
  EXPECT_GT(Controller().maskedAtSend.back(), 0);
  EXPECT_EQ(Controller().unmasks, 1) << "unmasked once, when the timer's work was done";
}

TEST_F(NetworkStack, AgesIdleConnectionsOnlyWhilePortThreeIsASlave) {
  // The low four bits of an entry's state tell whether it is in use; zero is a free entry.
  const auto busy = [] {
    int count = 0;
    for (const TcpConnectionEntry& entry : TcpConns) count += (entry.state & 0x0F) != 0;
    return count;
  };
  const auto tick = [](int periods) {
    for (int i = 0; i < periods; ++i) EthernetTimerTick();
  };
  StartUpComplete = 1;
  Port3IsSlave = 0;
  Connect();
  tick(5000 + 40 * 1000);
  EXPECT_EQ(busy(), 1) << "no ageing without the slave";

  Port3IsSlave = 1;
  // Starts again with an empty connection table, so the listener has to be registered anew.
  TCPInit();
  TCPListen(kServicePort, OnSegment);
  const std::uint32_t again = Connect();
  tick(5000 + 20 * 1000);
  // A segment of the connection gives it its whole life again.
  Deliver(Datagram(kProtocolTcp, Segment(kServicePort, 1001, again, kAck | kPsh, {'x'})));
  // At one ageing run per 1000 ticks, 30,000 ticks stay short of the 31 runs that free an entry,
  // and 2000 more reach them. Had the segment not restarted the count, the ticks before it would
  // have pushed the entry over the limit here.
  tick(30 * 1000);
  EXPECT_EQ(busy(), 1);
  tick(2 * 1000);
  EXPECT_EQ(busy(), 0) << "31 ageing runs without a segment free it";
  Port3IsSlave = 0;
  StartUpComplete = 0;
}

// The ageing runs in the Ethernet timer's interrupt, which can nest into a resend's call of the
// service: the entry it frees keeps its fields, and the resend of a freed entry stays unsent.
TEST_F(NetworkStack, SendsNothingForAnEntryThatTheAgeingFreedDuringItsResend) {
  service.answerOnAccept = {'a', 'n', 's', 'w', 'e', 'r'};
  Connect();
  const std::uint16_t entry = tcpconn;
  Controller().sent.clear();
  static bool ageDuringResend = false;
  ageDuringResend = true;
  // The answer is handed over first and the ageing runs after it, still inside the callback. The
  // stack therefore has to look at the entry's state again once the callback returns, before it
  // sends.
  TcpConns[entry].callback = [] {
    OnSegment();
    if (!(Tcpflags & tcp_event::kResend) || !ageDuringResend) return;
    Port3IsSlave = 1;
    StartUpComplete = 1;
    // Runs 0 to 30 are the 31 that free an idle entry.
    for (int run = 0; run <= 30; ++run) fUpdateSocketStatus();
    Port3IsSlave = 0;
    StartUpComplete = 0;
  };
  for (int step = 0; step < 5; ++step) TCPTimer();
  ageDuringResend = false;
  EXPECT_EQ(TcpConns[entry].state & 0x0F, 0) << "the ageing freed it";
  EXPECT_TRUE(Sent().empty()) << "no segment from a freed entry";
  EXPECT_EQ(Bytes(TcpConns[entry].remoteAddress, TcpConns[entry].remoteAddress + 4), kPeer)
      << "only its state was cleared";
}

TEST_F(NetworkStack, OverwritesTheOldestHardwareAddressWithTheTwoHundredAndFiftySeventh) {
  const std::uint8_t mac[6] = {0x02, 1, 2, 3, 4, 5};
  for (unsigned n = 0; n <= kArpEntries; ++n) {
    const std::uint8_t ip[4] = {10, 0, std::uint8_t(n >> 8), std::uint8_t(n)};
    EnterArp(ip, mac);
  }
  const std::uint8_t first[4] = {10, 0, 0, 0}, second[4] = {10, 0, 0, 1}, last[4] = {10, 0, 1, 0};
  EXPECT_EQ(SearchMacAddress(first), 1) << "entry 0 gave way";
  EXPECT_EQ(SearchMacAddress(second), 0);
  EXPECT_EQ(SearchMacAddress(last), 0);
  EXPECT_EQ(Bytes(ARPCache[0].ip, ARPCache[0].ip + 4), Bytes(last, last + 4));
}

TEST_F(NetworkStack, RefusesAConnectionToAPortWithoutAListener) {
  // Nothing listens on 9999. The reset acknowledges 5000 + 1, since the SYN counts for one number.
  Deliver(Datagram(kProtocolTcp, Segment(9999, 5000, 0, kSyn)));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(LastSent()[47], kRst | kAck);
  EXPECT_EQ(Get32(LastSent(), 42), 5001u);
}

/// A DHCP reply of `type` from 192.0.2.1, with the panel's transaction unless `xid` says another.
const Bytes kDhcpOptions = {54, 4, 192, 0,   2, 1, 1, 4, 255, 255, 255, 0, 3, 8,  192,
                            0,  2, 1,   192, 0, 2, 2, 6, 4,   192, 0,   2, 1, 255};

// An `xidLast` other than 0 makes the reply another transaction's, `padded` puts three pad options
// behind the message type, and `options` replaces the usual server identifier, mask, routers and
// name server. The reply is broadcast from port 67 to 68.
Frame DhcpReply(std::uint8_t type, std::uint8_t xidLast = 0x00, bool padded = false,
                const Bytes& options = kDhcpOptions) {
  // 236 bytes of fixed fields and the 4-byte cookie, so the options start at 240.
  Bytes message(240, 0);
  message[0] = 2;
  message[1] = 1;
  message[2] = 6;
  const Bytes xid = {0x22, 0x10, kPanelMac[5], xidLast};
  std::copy(xid.begin(), xid.end(), message.begin() + 4);
  const Bytes offered = {192, 0, 2, 50}, bootServer = {192, 0, 2, 9};
  std::copy(offered.begin(), offered.end(), message.begin() + 16);
  std::copy(bootServer.begin(), bootServer.end(), message.begin() + 20);
  std::copy(kPanelMac.begin(), kPanelMac.end(), message.begin() + 28);
  const Bytes cookie = {99, 130, 83, 99};
  std::copy(cookie.begin(), cookie.end(), message.begin() + 236);
  message.insert(message.end(), {53, 1, type});
  // A pad option is a single zero byte without a length; read as an ordinary option it would throw
  // the scan off its place.
  if (padded) message.insert(message.end(), {0, 0, 0});
  message.insert(message.end(), options.begin(), options.end());
  return Datagram(kProtocolUdp, Udp(67, 68, message), {255, 255, 255, 255});
}

/// The DHCP messages that the panel broadcast.
std::vector<Bytes> DhcpSent() {
  std::vector<Bytes> messages;
  for (const Frame& frame : Controller().sent) {
    // Source port 68 marks the panel's messages; the UDP length at 38, less 8, cuts off anything
    // that only fills up the frame.
    if (frame.size() > 42 && frame[23] == kProtocolUdp && Get16(frame, 34) == 68) {
      messages.emplace_back(frame.begin() + 42, frame.begin() + 42 + Get16(frame, 38) - 8);
    }
  }
  return messages;
}

TEST_F(NetworkStack, TakesNoOfferForAnotherHardwareAddress) {
  Frame offer = DhcpReply(2);
  // The UDP data starts at 42 and the client hardware address 28 bytes into it, so this changes
  // that address's last byte.
  offer[42 + 28 + 5] ^= 0x01;
  bool offered = false;
  firmware::test::Board().onIdle = [&] {
    EthernetTimerTick();
    if (!offered && !DhcpSent().empty()) {
      offered = true;
      Deliver(offer);
    }
  };
  EXPECT_EQ(GetIPFromDHCP(), 1);
  firmware::test::Board().onIdle = nullptr;
  ASSERT_TRUE(offered);
  // A discover is 259 bytes and a request 266, so this size throughout means that the offer was
  // not taken up.
  for (const Bytes& message : DhcpSent()) EXPECT_EQ(message.size(), 259u) << "no request";
}

TEST_F(NetworkStack, RetriesADiscoverOnlyWhileNothingElseHoldsTheBuffer) {
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "the stack's work runs" : "idle");
    Controller().sent.clear();
    firmware::test::Board().onIdle = [&] {
      // Set around the tick alone, so the timer finds the stack at work and must leave the shared
      // buffer as it is. GetIPFromDHCP still gives up with 1.
      IsEthernetISR = busy ? 1 : 0;
      EthernetTimerTick();
      IsEthernetISR = 0;
    };
    EXPECT_EQ(GetIPFromDHCP(), 1);
    firmware::test::Board().onIdle = nullptr;
    if (busy) {
      EXPECT_EQ(DhcpSent().size(), 1u);
    } else {
      EXPECT_GT(DhcpSent().size(), 1u);
    }
  }
}

TEST_F(NetworkStack, TakesOnlyItsOwnOfferAndNamesTheServerThatMadeIt) {
  for (const bool acknowledged : {false, true}) {
    SCOPED_TRACE(acknowledged ? "acknowledged" : "no acknowledgement");
    Controller().sent.clear();
    int replies = 0;
    firmware::test::Board().onIdle = [&] {
      EthernetTimerTick();
      const std::size_t messages = DhcpSent().size();
      if (messages == 1 && replies == 0) {
        Deliver(DhcpReply(2, 0x01));  // another station's transaction
        Deliver(DhcpReply(2, 0x00, true));
        replies = 1;
      } else if (messages == 2 && replies == 1 && acknowledged) {
        Deliver(DhcpReply(5));
        replies = 2;
      }
    };
    EXPECT_EQ(GetIPFromDHCP(), acknowledged ? 0 : 1);
    firmware::test::Board().onIdle = nullptr;
    const std::vector<Bytes> sent = DhcpSent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 259u);
    EXPECT_EQ(sent[1].size(), 266u);
    // Offsets 240 and 241 hold option 53 and its length, 242 the message type; 3 is a request.
    EXPECT_EQ(sent[1][242], 3) << "the request answers the panel's own offer alone";
    EXPECT_EQ(Bytes(sent[1].begin() + 259, sent[1].begin() + 265), (Bytes{54, 4, 192, 0, 2, 1}))
        << "the server identifier, not the boot server";
    const Bytes address(OrvekIPAddr, OrvekIPAddr + 4), gateway(LanGateway, LanGateway + 4);
    EXPECT_EQ(address, acknowledged ? (Bytes{192, 0, 2, 50}) : kPanel);
    EXPECT_EQ(gateway, kPeer) << "the first router";
    // Puts the panel's settings back before the next pass, as the replies have changed them.
    InitLANSettings();
  }
}

TEST_F(NetworkStack, ReadsAnOffersOptionsOnlyWithinItsDatagram) {
  // The router option runs past the datagram's end, into bytes that only pad the frame.
  Frame offer = DhcpReply(2, 0x00, false, {54, 4, 192, 0, 2, 1, 3, 8, 192, 0, 2});
  offer.insert(offer.end(), {7, 192, 0, 2, 2, 255});
  int replies = 0;
  firmware::test::Board().onIdle = [&] {
    EthernetTimerTick();
    const std::size_t messages = DhcpSent().size();
    if (messages == 1 && replies == 0) {
      Deliver(offer);
      replies = 1;
    } else if (messages == 2 && replies == 1) {
      Deliver(DhcpReply(5));
      replies = 2;
    }
  };
  EXPECT_EQ(GetIPFromDHCP(), 0);
  firmware::test::Board().onIdle = nullptr;
  const Bytes address(OrvekIPAddr, OrvekIPAddr + 4), gateway(LanGateway, LanGateway + 4);
  EXPECT_EQ(address, (Bytes{192, 0, 2, 50}));
  EXPECT_EQ(gateway, kPeer) << "no router from beyond the datagram";
  InitLANSettings();
}

/// A name server's answer to the panel's query for "smtp.test": the question, then `answers`;
/// from the peer's name port unless said otherwise.
Frame NameAnswer(const Bytes& answers, std::uint8_t count, const Bytes& from = kPeer,
                 std::uint16_t port = 53, std::uint8_t resultCode = 0) {
  // The header carries query number 0x1730, the response bit in 0x81 and the result code in the
  // low bits of the next byte, then the counts: one question and `count` answers.
  Bytes message = {0x17, 0x30, 0x81, std::uint8_t(0x80 | resultCode), 0, 1, 0, count, 0, 0, 0, 0};
  // The question starts right behind the 12-byte header, so the pointer 0xC0, 12 in an answer
  // stands for smtp.test, and 0xC0, 17, five bytes further on, for test.
  const Bytes question = {4, 's', 'm', 't', 'p', 4, 't', 'e', 's', 't', 0, 0, 1, 0, 1};
  message.insert(message.end(), question.begin(), question.end());
  message.insert(message.end(), answers.begin(), answers.end());
  return Datagram(kProtocolUdp, Udp(port, 1025, message), kPanel, from);
}

TEST_F(NetworkStack, ResolvesANameToItsFirstAddressRecordOrToNone) {
  // An alias for mail.test, then mail.test's address.
  const Bytes alias = {0xC0, 12, 0, 5, 0, 1, 0, 0, 0, 60, 0, 7, 4, 'm', 'a', 'i', 'l', 0xC0, 17};
  const Bytes address = {0xC0, 29, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 192, 0, 2, 25};
  Bytes both = alias;
  both.insert(both.end(), address.begin(), address.end());
  struct Case {
    const char* what;
    Frame answer;
    std::uint8_t result;
    Bytes found;
  };
  const Case cases[] = {
      {"an alias, then the address", NameAnswer(both, 2), 0, {192, 0, 2, 25}},
      {"the alias alone", NameAnswer(alias, 1), 1, {0, 0, 0, 0}},
      {"another station's answer", NameAnswer(address, 1, {192, 0, 2, 66}), 1, {0, 0, 0, 0}},
      {"an answer from another port", NameAnswer(address, 1, kPeer, 5353), 1, {0, 0, 0, 0}}};
  std::memcpy(DNSIPAddress1, kPeer.data(), 4);
  std::strcpy(SERVERNAME, "smtp.test");
  for (const Case& test : cases) {
    // Zeroed, so no address from the case before can pass for this one's result.
    std::memset(DNSIPReply, 0, 4);
    Controller().sent.clear();
    bool answered = false;
    firmware::test::Board().onIdle = [&] {
      // Plays the timer that ends the lookup's wait: one count per idle pass, and at 0 the delay
      // flag falls. An unanswered query times out through it.
      if (Com3Delay == 1) {
        Com3Timespan = static_cast<unsigned short>(Com3Timespan - 1);
        if (Com3Timespan == 0) Com3Delay = 0;
      }
      // An IP frame sent last is taken as the query. An ARP request sent last is answered only
      // while the name server is not yet in the cache.
      const bool query = !Controller().sent.empty() && Controller().sent.back()[12] == 0x08 &&
                         Controller().sent.back()[13] == 0x00;
      if (!answered && query) {
        answered = true;
        Deliver(test.answer);
      } else if (!Controller().sent.empty() && Controller().sent.back()[12] == 0x08 &&
                 Controller().sent.back()[13] == 0x06 && SearchMacAddress(kPeer.data()) != 0) {
        Deliver(ArpReply(kPeer, kPeerMac));
      }
    };
    EXPECT_EQ(GetIPFromDNS(), test.result) << test.what;
    firmware::test::Board().onIdle = nullptr;
    EXPECT_EQ(Bytes(DNSIPReply, DNSIPReply + 4), test.found) << test.what;
  }
}

/// The mail settings as Ethernet Settings would leave them behind the block.
void WriteMailSettings() {
  const formats::MailSettings mail = firmware::test::TestMailSettings();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&mail);
  firmware::test::Board().Write(
      formats::kLargeFlashMap.networkSettings.start + formats::kMailSettingsOffset,
      Bytes(bytes, bytes + sizeof mail));
}

/// The mail server at 192.0.2.25, one segment at a time on the panel's connection to port 25.
class MailServer {
 public:
  /// Takes the panel's SYN, which must be the last frame sent, and accepts it.
  bool Accept() {
    const Frame syn = Controller().sent.back();
    if (syn[23] != kProtocolTcp || Get16(syn, 36) != 25 || syn[47] != kSyn) return false;
    panelPort_ = Get16(syn, 34);
    // The panel's SYN takes one number, and the server's own at 7000 moves it on to 7001.
    next_ = Get32(syn, 38) + 1;
    Deliver(Datagram(kProtocolTcp,
                     Segment(panelPort_, 7000, next_, kSyn | kAck, {}, {2, 4, 0x05, 0xB4}, 25),
                     kPanel, kServer));
    ours_ = 7001;
    return true;
  }
  /// Sends `reply` and returns what the panel sent back: its data, "FIN" for a close, or
  /// nothing.
  std::string Say(const std::string& reply) {
    const std::size_t before = Controller().sent.size();
    Deliver(Datagram(
        kProtocolTcp,
        Segment(panelPort_, ours_, next_, kPsh | kAck, Bytes(reply.begin(), reply.end()), {}, 25),
        kPanel, kServer));
    ours_ += std::uint32_t(reply.size());
    std::string answer;
    // Walks through the frames that the reply caused. The IP total length marks the end of the
    // data, so padding is left out, and a bare acknowledgement ends at 54 and adds nothing.
    for (std::size_t i = before; i < Controller().sent.size(); ++i) {
      const Frame& frame = Controller().sent[i];
      if (frame[23] != kProtocolTcp) continue;
      const std::size_t end = 14 + Get16(frame, 16);
      answer.append(frame.begin() + 54, frame.begin() + long(end));
      // Moves the acknowledgement number on, so the server's next segment confirms what the panel
      // has just sent.
      next_ += std::uint32_t(end - 54);
      if (frame[47] & kFin) answer += "FIN";
    }
    return answer;
  }

  inline static const Bytes kServer = {192, 0, 2, 25};

 private:
  std::uint16_t panelPort_ = 0;
  std::uint32_t next_ = 0, ours_ = 0;
};

/// Runs `Send_Email` with the name server answering "smtp.test" with 192.0.2.25 (or with `answer`),
/// and every address asked for answered.
void SendEmailWithANameServer(const std::optional<Frame>& answer = std::nullopt) {
  const Bytes address = {0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 192, 0, 2, 25};
  std::memcpy(DNSIPAddress1, kPeer.data(), 4);
  bool answered = false;
  firmware::test::Board().onIdle = [&] {
    if (Com3Delay == 1) {
      Com3Timespan = static_cast<unsigned short>(Com3Timespan - 1);
      if (Com3Timespan == 0) Com3Delay = 0;
    }
    const Frame& last = Controller().sent.back();
    if (!answered && last[12] == 0x08 && last[13] == 0x00 && last[23] == kProtocolUdp) {
      answered = true;
      Deliver(answer ? *answer : NameAnswer(address, 1));
    } else if (last[12] == 0x08 && last[13] == 0x06) {
      // Whatever address is asked for, the peer's hardware address answers, so name server and
      // mail server are both reached through it.
      const Bytes asked(last.begin() + 38, last.begin() + 42);
      if (SearchMacAddress(asked.data()) != 0) Deliver(ArpReply(asked, kPeerMac));
    }
  };
  Send_Email();
  // The hook refers to locals of this function, so it must be gone before they are.
  firmware::test::Board().onIdle = nullptr;
}

TEST_F(NetworkStack, SendsTheTestMailStepByStepOnTheServersReplies) {
  WriteMailSettings();
  SendEmailWithANameServer();
  EXPECT_EQ(std::string(SERVERNAME), "smtp.test") << "the server of the settings";
  MailServer server;
  ASSERT_TRUE(server.Accept());
  EXPECT_EQ(server.Say("220 smtp.test ESMTP\r\n"), "EHLO panel.test\r\n");
  // A dash after the code announces another line, so the panel waits; a space there marks the last
  // line and moves it on.
  EXPECT_EQ(server.Say("250-smtp.test\r\n250-AUTH LOGIN\r\n"), "") << "more lines follow";
  EXPECT_EQ(server.Say("250 HELP\r\n"), "AUTH LOGIN \r\n");
  EXPECT_EQ(server.Say("334 VXNlcm5hbWU6\r\n"), "YTEyMzQ1Njc4LTAx\r\n");
  EXPECT_EQ(server.Say("334 UGFzc3dvcmQ6\r\n"), "YWIxMjM0\r\n");
  EXPECT_EQ(server.Say("235 2.7.0 Authentication successful\r\n"),
            "MAIL FROM: <panel@panel.test>\r\n");
  EXPECT_EQ(server.Say("250 OK\r\n"), "RCPT TO: <engineer@smtp.test>\r\n");
  EXPECT_EQ(server.Say("250 OK\r\n"), "DATA\r\n");
  // The sentence is 40 characters long, so the body is 800 and fits one segment together with the
  // mail's headers.
  std::string body;
  for (int i = 0; i < 20; ++i) body += "hello this is a test mail from ORVEK760 ";
  EXPECT_EQ(server.Say("354 End data with <CR><LF>.<CR><LF>\r\n"),
            "To: <engineer@smtp.test>\r\nFrom: <panel@panel.test>\r\nSubject: Tank\r\n\r\n\r\n" +
                body + "\r\n.\r\n")
      << "one segment";
  EXPECT_EQ(server.Say("250 OK\r\n"), "QUIT\r\n");
  EXPECT_EQ(server.Say("221 Bye\r\n"), "FIN");
  EXPECT_EQ(smtp_flag, kSmtpFinished);
}

TEST_F(NetworkStack, FallsSilentAtARefusedPasswordAndOpensNothingForANameNotFound) {
  WriteMailSettings();
  SendEmailWithANameServer();
  MailServer server;
  ASSERT_TRUE(server.Accept());
  server.Say("220 smtp.test ESMTP\r\n");
  server.Say("250 HELP\r\n");
  server.Say("334 VXNlcm5hbWU6\r\n");
  server.Say("334 UGFzc3dvcmQ6\r\n");
  // 535 refuses the login; from then on the panel answers nothing, not even the 421.
  EXPECT_EQ(server.Say("535 5.7.8 Authentication credentials invalid\r\n"), "");
  EXPECT_EQ(server.Say("421 4.3.0 Closing\r\n"), "");

  // The name server does not know the name, or there is none: the mail goes nowhere, whatever
  // the last lookup found.
  for (const bool server : {true, false}) {
    SCOPED_TRACE(server ? "not found" : "no name server");
    // Leaves a usable address from an earlier lookup, so a mail that ignored the failed one would
    // open a connection and be caught.
    std::memcpy(DNSIPReply, MailServer::kServer.data(), 4);
    Controller().sent.clear();
    if (server) {
      SendEmailWithANameServer(NameAnswer({}, 0, kPeer, 53, 3));
    } else {
      std::memset(DNSIPAddress1, 0, 4);
      std::memset(DNSIPAddress2, 0, 4);
      Send_Email();
    }
    for (const Frame& frame : Controller().sent) {
      EXPECT_FALSE(frame[12] == 0x08 && frame[13] == 0x00 && frame[23] == kProtocolTcp)
          << "a connection opened";
    }
  }

  // Started on an address that it knows, the mail says that its SYN went out, as the stack's
  // senders say it.
  std::memcpy(DNSIPReply, MailServer::kServer.data(), 4);
  Controller().sent.clear();
  EXPECT_EQ(SmtpSendMail(), 0);
  ASSERT_FALSE(Controller().sent.empty());
  EXPECT_EQ(Controller().sent.back()[47], kSyn);
}

TEST(Base64, EncodesInTheStandardAlphabetWithPaddingUpToSeventyFiveCharacters) {
  // The lengths 1, 2 and 3 cover both paddings and none. 0xFB 0xFF splits into 62, 63 and 60,
  // which reaches + and /, the last two of the alphabet.
  const struct {
    std::string text, encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"a12345678-01", "YTEyMzQ1Njc4LTAx"},
               {"\xFB\xFF", "+/8="}};
  for (const auto& c : cases) {
    Base64encode(c.text.c_str());
    EXPECT_EQ(std::string(Base64result), c.encoded) << c.text;
  }
  // 75 characters are 25 groups of three and give 100. The longer text is encoded before and
  // after, so neither its tail left in the buffer nor its three extra characters may show in the
  // result.
  const std::string longest(75, 'x');
  Base64encode((longest + "yyy").c_str());
  Base64encode(longest.c_str());
  const std::string all(Base64result);
  EXPECT_EQ(all.size(), 100u);
  Base64encode((longest + "yyy").c_str());
  EXPECT_EQ(std::string(Base64result), all) << "what lies past the 75th character is left out";
  // Six bits reach 63 at most; 64 lies outside the alphabet and gives a space.
  EXPECT_EQ(sixbit2char(64), ' ');
}

}  // namespace
}  // namespace orvek::firmware::net
