#include "firmware/net/dns.h"

#include "firmware/common/board.h"
#include "firmware/net/controller.h"
#include "firmware/net/dhcp.h"
#include "firmware/net/ip.h"
#include "firmware/net/link.h"
#include "firmware/net/udp.h"

extern "C" {
volatile unsigned char Com3Delay = 0;
volatile unsigned short Com3Timespan = 0;
}

namespace orvek::firmware::net {

char SERVERNAME[kServerNameLength + 1];
IpAddress DNSIPReply;

namespace {

constexpr std::uint16_t kNamePort = 53;
constexpr std::uint16_t kHeaderBytes = 12;
constexpr std::uint16_t kWaitTicks = 10000;
constexpr std::uint8_t kIdentification[] = {0x17, 0x30};
constexpr std::uint16_t kTypeA = 1, kClassIn = 1;

std::uint16_t dns_udp = kNoSocket;
/// The server that was asked: only its answer from the name port counts.
IpAddress queried = {};
std::uint16_t DNSQueryLength = 0;
volatile std::uint8_t DNSReceived = 0;
std::uint8_t DNSFlag = 0;

std::uint8_t* Message() { return BUFFER + kUdpDataAt; }

void GetDNS_query() {
  std::uint8_t* at = Message() + kHeaderBytes;
  const std::uint16_t length = LengthOf(SERVERNAME);
  // Each label behind its length, the length's place kept until the label's end is found.
  std::uint8_t* count = at++;
  *count = 0;
  for (std::uint16_t i = 0; i < length; ++i) {
    if (SERVERNAME[i] == '.') {
      count = at++;
      *count = 0;
    } else {
      *at++ = std::uint8_t(SERVERNAME[i]);
      ++*count;
    }
  }
  *at++ = 0;
  Put16(at, kTypeA);
  Put16(at + 2, kClassIn);
  DNSQueryLength = std::uint16_t(length + 6);
}

/// The bytes of a name at `at`: labels up to a zero or a two-byte pointer. 0 when it does not
/// end within `end`.
std::uint16_t NameBytes(const std::uint8_t* message, std::uint16_t at, std::uint16_t end) {
  const std::uint16_t start = at;
  while (at < end) {
    const std::uint8_t label = message[at];
    if (label == 0) return std::uint16_t(at + 1 - start);
    if ((label & 0xC0) == 0xC0) return at + 2 <= end ? std::uint16_t(at + 2 - start) : 0;
    at = std::uint16_t(at + 1 + label);
  }
  return 0;
}

// The first A record among the answers, each stepped over by its own lengths, within the
// datagram.
void ProcessDNSResponse(std::uint16_t, std::uint16_t) {
  if (DNSFlag == 0) {
    DNSFlag = 1;
    return;
  }
  const std::uint8_t* message = Message();
  const std::uint16_t end = DataLen;
  if (!SameAddress(BUFFER + kIpAt + 12, queried) || Get16(BUFFER + kTransportAt) != kNamePort) {
    return;
  }
  if (end < kHeaderBytes || message[0] != kIdentification[0] || message[1] != kIdentification[1] ||
      (message[3] & 0x0F) != 0) {
    return;
  }
  std::uint16_t at = kHeaderBytes;
  for (std::uint16_t questions = Get16(message + 4); questions > 0; --questions) {
    const std::uint16_t name = NameBytes(message, at, end);
    if (name == 0) return;
    at = std::uint16_t(at + name + 4);
  }
  for (std::uint16_t answers = Get16(message + 6); answers > 0; --answers) {
    const std::uint16_t name = NameBytes(message, at, end);
    if (name == 0 || at + name + 10 > end) return;
    at = std::uint16_t(at + name);
    const std::uint16_t type = Get16(message + at), klass = Get16(message + at + 2);
    const std::uint16_t size = Get16(message + at + 8);
    at = std::uint16_t(at + 10);
    if (at + size > end) return;
    if (type == kTypeA && klass == kClassIn && size == 4) {
      Copy(message + at, DNSIPReply, 4);
      DNSReceived = 1;
      return;
    }
    at = std::uint16_t(at + size);
  }
}

std::uint8_t DNS_Send_Query(const std::uint8_t* server) {
  MaskEthernetInterrupts();
  if (SearchMacAddress(server) != 0) {
    DNSARPResRecvd = 0;
    ARPSendRequest(server);
    if (!WaitPortDelay(kWaitTicks, [] { return DNSARPResRecvd != 0; })) return 1;
    MaskEthernetInterrupts();
  }
  std::uint8_t* message = Message();
  for (std::uint16_t i = 0; i < kHeaderBytes; ++i) message[i] = 0;
  message[0] = kIdentification[0];
  message[1] = kIdentification[1];
  message[2] = 0x01;  // recursion desired
  message[5] = 1;     // one question
  GetDNS_query();
  Copy(server, queried, 4);
  UDPInit();
  dns_udp = UDPOpen();
  UDPBind(dns_udp, server[0], server[1], server[2], server[3], kNamePort);
  UDPReceive(dns_udp, ProcessDNSResponse);
  DNSFlag = 0;
  UDPConnect(dns_udp, 0);
  UDPSend(dns_udp, message, std::uint16_t(DNSQueryLength + kHeaderBytes), kSendToSocket);
  // Unmasked only once the query has left, so that no frame arrives over it.
  UnmaskEthernetReceive();
  return 0;
}

}  // namespace

std::uint8_t GetIPFromDNS() {
  DNSReceived = 0;
  for (const std::uint8_t* server : {DNSIPAddress1, DNSIPAddress2}) {
    // A fixed address leaves no server: nobody answers at 0.0.0.0.
    if (IsZeroAddress(server)) continue;
    DNS_Send_Query(server);
    if (WaitPortDelay(kWaitTicks, [] { return DNSReceived != 0; })) return 0;
  }
  return 1;
}

}  // namespace orvek::firmware::net
