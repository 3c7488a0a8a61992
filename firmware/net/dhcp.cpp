/*
 * Runs one DHCP exchange as a small state machine. `GetIPFromDHCP` opens a broadcast socket and
 * waits, while the socket's callback `ProcessDHCPPacket` sends the DISCOVER, answers the OFFER
 * with a REQUEST and takes the addresses on the ACK. `DhcpTimerTick` starts over with a new
 * DISCOVER when a step stays unanswered, and ends the wait when the overall time is up. Messages
 * are built in the same `BUFFER` that replies arrive in, so a reply must be read before the next
 * send.
 */
#include "firmware/net/dhcp.h"

#include "firmware/common/board.h"
#include "firmware/net/controller.h"
#include "firmware/net/link.h"
#include "firmware/net/udp.h"

namespace orvek::firmware::net {

volatile std::uint8_t DHCPSendflag = 0;
IpAddress DNSIPAddress1, DNSIPAddress2;

namespace {

enum Step : std::uint8_t { Opened = 0, Discovering = 1, Requesting = 2, Finished = 3 };
enum MessageType : std::uint8_t { Discover = 1, Offer = 2, Request = 3, Ack = 5 };

constexpr std::uint16_t kServerPort = 67, kClientPort = 68;
constexpr std::uint16_t kRetryPeriods = 100;
constexpr std::uint16_t kExchangePeriods = 1000;
// Both are 240 bytes of fixed part and cookie, 3 of type, 10 of host name and 1 of end mark, plus
// 5 for the parameter list (259) or 12 for the address and server (266).
constexpr std::uint16_t kDiscoverBytes = 259, kRequestBytes = 266;
constexpr char kHostName[] = "Orvek762";

// Offsets in the message.
constexpr std::uint16_t kXid = 4, kYiaddr = 16, kSiaddr = 20, kChaddr = 28, kCookie = 236;
constexpr std::uint16_t kOptions = 240;
constexpr std::uint16_t kFirstOptionValue = 242;
constexpr std::uint8_t kCookieBytes[] = {99, 130, 83, 99};
enum Option : std::uint8_t {
  Pad = 0,
  Mask = 1,
  Router = 3,
  NameServer = 6,
  HostName = 12,
  RequestedAddress = 50,
  Type = 53,
  ServerId = 54,
  ParameterList = 55,
  End = 255,
};

std::uint16_t dhcp_udp = kNoSocket;
// Starts as `Finished`, in which the callback ignores whatever comes.
volatile std::uint8_t DHCPUdpflag = Finished;
volatile std::uint8_t DHCPScanTime = 0;
volatile std::uint16_t DHCPScanCount = 0;
volatile std::uint8_t DHCPDelay = 0;
volatile std::uint16_t DHCPTimespan = 0;
volatile std::uint8_t DHCPAcknReceived = 0;

/// What the OFFER gave; the panel takes it once the server has acknowledged it.
struct OfferedLease {
  IpAddress address, mask, router, nameServer1, nameServer2;
  bool hasMask, hasRouter, hasNameServer1, hasNameServer2;
};
OfferedLease offer;
/// The server that made the offer, which the request names: its identifier option, else the
/// offer's server address field.
IpAddress dwDHCPNextServer;

std::uint8_t* Message() { return BUFFER + kUdpDataAt; }

// The same for every attempt, so an OFFER that arrives after a retry still matches. Panels differ
// here only in the last byte of their hardware address, hence the full comparison in `ForUs`.
void TransactionId(std::uint8_t* at) {
  at[0] = 0x22;
  at[1] = 0x10;
  at[2] = OURMACADDR[5];
  at[3] = 0x00;
}

// Overwrites the message area of `BUFFER`: outside the callback, the callers mask the controller's
// interrupts first.
void DHCPSend(MessageType type) {
  std::uint8_t* message = Message();
  for (std::uint16_t i = 0; i < kRequestBytes; ++i) message[i] = 0;
  message[0] = 1;
  message[1] = 1;
  message[2] = 6;
  TransactionId(message + kXid);
  Copy(OURMACADDR, message + kChaddr, 6);
  Copy(kCookieBytes, message + kCookie, 4);
  std::uint8_t* option = message + kOptions;
  *option++ = Type;
  *option++ = 1;
  *option++ = type;
  *option++ = HostName;
  *option++ = 8;
  Copy(reinterpret_cast<const std::uint8_t*>(kHostName), option, 8);
  option += 8;
  if (type == Discover) {
    const std::uint8_t wanted[] = {ParameterList, 3, Mask, Router, NameServer};
    Copy(wanted, option, sizeof wanted);
    option += sizeof wanted;
  } else {
    *option++ = RequestedAddress;
    *option++ = 4;
    Copy(offer.address, option, 4);
    option += 4;
    *option++ = ServerId;
    *option++ = 4;
    Copy(dwDHCPNextServer, option, 4);
    option += 4;
  }
  *option++ = End;
  DHCPSendflag = 1;
  UDPSend(dhcp_udp, message, std::uint16_t(option - message), kSendBroadcast);
  // The count is set before the flag: a tick that saw the flag with a count of 0 would wrap it to
  // 65535 and put the retry off.
  DHCPScanCount = kRetryPeriods;
  DHCPScanTime = 1;
}

/// A reply to this panel's own exchange: its transaction and hardware address.
bool ForUs(std::uint16_t length) {
  // Also guarantees that the callers can read the message type at offset 242.
  if (length <= kFirstOptionValue) return false;
  std::uint8_t xid[4];
  TransactionId(xid);
  const std::uint8_t* message = Message();
  for (int i = 0; i < 4; ++i) {
    if (message[kXid + i] != xid[i]) return false;
  }
  for (int i = 0; i < 6; ++i) {
    if (message[kChaddr + i] != OURMACADDR[i]) return false;
  }
  return true;
}

// Options are walked within the datagram: pad alone, end stops, every other by its length.
void ReadOffer(std::uint16_t length) {
  const std::uint8_t* message = Message();
  // Clears the `has` flags, so that nothing of an earlier offer is taken with this one.
  offer = {};
  Copy(message + kYiaddr, offer.address, 4);
  Copy(message + kSiaddr, dwDHCPNextServer, 4);
  for (std::uint16_t at = kOptions; at < length;) {
    const std::uint8_t code = message[at];
    if (code == Pad) {
      ++at;
      continue;
    }
    if (code == End || at + 1 >= length) return;
    const std::uint8_t size = message[at + 1];
    const std::uint8_t* value = message + at + 2;
    // An option that runs past the datagram ends the walk, and what was read before it stays. Two
    // name servers at 250 have size 8, so their values fill 252 to 259 and the next option is at
    // 260.
    if (at + 2 + size > length) return;
    if (code == Mask && size >= 4) {
      Copy(value, offer.mask, 4);
      offer.hasMask = true;
    } else if (code == Router && size >= 4) {
      Copy(value, offer.router, 4);
      offer.hasRouter = true;
    } else if (code == NameServer && size >= 4) {
      Copy(value, offer.nameServer1, 4);
      offer.hasNameServer1 = true;
      if (size >= 8) {
        Copy(value + 4, offer.nameServer2, 4);
        offer.hasNameServer2 = true;
      }
    } else if (code == ServerId && size >= 4) {
      Copy(value, dwDHCPNextServer, 4);
    }
    at = std::uint16_t(at + 2 + size);
  }
}

void TakeOffer() {
  Copy(offer.address, OrvekIPAddr, 4);
  // An option that the offer lacked leaves the current setting in place.
  if (offer.hasMask) Copy(offer.mask, SubnetMask, 4);
  if (offer.hasRouter) Copy(offer.router, LanGateway, 4);
  if (offer.hasNameServer1) Copy(offer.nameServer1, DNSIPAddress1, 4);
  if (offer.hasNameServer2) Copy(offer.nameServer2, DNSIPAddress2, 4);
}

void ProcessDHCPPacket(std::uint16_t, std::uint16_t) {
  const std::uint16_t length = DataLen;
  switch (DHCPUdpflag) {
    case Opened:
      DHCPUdpflag = Discovering;
      DHCPSend(Discover);
      return;
    case Discovering:
      if (!ForUs(length) || Message()[kFirstOptionValue] != Offer) return;
      ReadOffer(length);
      DHCPUdpflag = Requesting;
      DHCPSend(Request);
      return;
    case Requesting:
      if (!ForUs(length) || Message()[kFirstOptionValue] != Ack) return;
      TakeOffer();
      DHCPSendflag = 0;
      DHCPScanTime = 0;
      // Set after the addresses are in place, because it ends the wait in `GetIPFromDHCP`.
      DHCPAcknReceived = 1;
      DHCPUdpflag = Finished;
      return;
    default:
      return;
  }
}

void DHCPUdpOpen() {
  UDPInit();
  dhcp_udp = UDPOpen();
  UDPBind(dhcp_udp, 255, 255, 255, 255, kServerPort);
  UDPSetSrcPort(dhcp_udp, kClientPort);
  UDPReceive(dhcp_udp, ProcessDHCPPacket);
  // Must come before `UDPConnect`: only a callback in this step sends the first DISCOVER.
  DHCPUdpflag = Opened;
  UDPConnect(dhcp_udp, 0);
}

// Restarts from DISCOVER even when it was the REQUEST that went unanswered; the earlier offer is
// dropped.
void DHCPTimeOut() {
  MaskEthernetInterrupts();
  DHCPUdpflag = Discovering;
  DHCPSend(Discover);
  UnmaskEthernetReceive();
}

}  // namespace

std::uint8_t GetIPFromDHCP() {
  DHCPAcknReceived = 0;
  MaskEthernetInterrupts();
  DHCPUdpOpen();
  UnmaskEthernetReceive();
  DHCPTimespan = kExchangePeriods;
  DHCPDelay = 1;
  while (DHCPAcknReceived == 0 && DHCPDelay == 1) {
    board::ToggleWdi();
    board::Idle();
  }
  // After a time-out this stops the retries and makes late replies count for nothing; after an ACK
  // it is already so.
  DHCPSendflag = 0;
  DHCPScanTime = 0;
  DHCPUdpflag = Finished;
  return DHCPAcknReceived ? 0 : 1;
}

void DhcpTimerTick() {
  // The retry writes its DISCOVER into `BUFFER`: while the stack's work or a sender holds it,
  // the retry waits for the next period.
  const bool busy = IsEthernetISR != 0 || bIsEthTX != 0;
  // While busy the count is held at 1, so the DISCOVER goes out on the first free tick. The
  // overall time below runs on meanwhile.
  if (DHCPScanTime == 1 && !(busy && DHCPScanCount == 1)) {
    DHCPScanCount = std::uint16_t(DHCPScanCount - 1);
    if (DHCPScanCount == 0) {
      DHCPScanTime = 0;
      DHCPTimeOut();
    }
  }
  if (DHCPDelay == 1) {
    DHCPTimespan = std::uint16_t(DHCPTimespan - 1);
    if (DHCPTimespan == 0) DHCPDelay = 0;
  }
}

}  // namespace orvek::firmware::net
