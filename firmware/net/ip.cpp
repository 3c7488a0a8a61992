#include "firmware/net/ip.h"

#include <bit>

#include "firmware/net/controller.h"
#include "firmware/net/dhcp.h"
#include "firmware/net/link.h"
#include "firmware/net/tcp.h"
#include "firmware/net/udp.h"

namespace orvek::firmware::net {

IpAddress TempIpAddr;
volatile std::uint8_t IPconflictflag = 0;
volatile std::uint8_t SMTPARPResRecvd = 0, DNSARPResRecvd = 0, PLCARPResRecvd = 0;
IpAddress PLCIPAddress;

namespace {

constexpr std::uint8_t kVersionAndLength = 0x45;
constexpr std::uint8_t kTimeToLive = 255;
constexpr std::uint8_t kEchoRequest = 8, kEchoReply = 0;
constexpr std::uint16_t kIcmpHeaderBytes = 8;
constexpr std::uint16_t kArpRequest = 1, kArpReply = 2;
constexpr std::uint16_t kArpBytes = 42;
constexpr std::uint16_t kArpReplyBytes = 60;
constexpr std::uint16_t kArpRequestBytes = 70;
constexpr std::uint32_t kConflictWait = 2000;

std::uint16_t ipid = 0;

// Offsets in the frame.
constexpr std::uint16_t kIpTotalLength = kIpAt + 2;
constexpr std::uint16_t kIpFragment = kIpAt + 6;
constexpr std::uint16_t kIpProtocol = kIpAt + 9;
constexpr std::uint16_t kIpChecksum = kIpAt + 10;
constexpr std::uint16_t kIpSource = kIpAt + 12;
constexpr std::uint16_t kIpDestination = kIpAt + 16;
constexpr std::uint16_t kUdpLength = kTransportAt + 4;

constexpr std::uint16_t kArpOperation = kArpAt + 6;
constexpr std::uint16_t kArpSenderMac = kArpAt + 8;
constexpr std::uint16_t kArpSenderIp = kArpAt + 14;
constexpr std::uint16_t kArpTargetMac = kArpAt + 18;
constexpr std::uint16_t kArpTargetIp = kArpAt + 24;

std::uint16_t Fold(std::uint32_t sum) {
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return std::uint16_t(sum);
}

void SwapAddresses() {
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t source = BUFFER[kIpSource + i];
    BUFFER[kIpSource + i] = BUFFER[kIpDestination + i];
    BUFFER[kIpDestination + i] = source;
  }
}

/// On the network when every byte of both, masked, agrees.
bool OnNetwork(const std::uint8_t* address) {
  for (int i = 0; i < 4; ++i) {
    if ((address[i] & SubnetMask[i]) != (OrvekIPAddr[i] & SubnetMask[i])) return false;
  }
  return true;
}

void ArrivedAddressReply() {
  SMTPARPResRecvd = 1;
  DNSARPResRecvd = 1;
  PLCARPResRecvd = 1;
}

}  // namespace

// From a word boundary the bytes are summed a word at a time as the processor reads them: a
// one's complement sum of byte-swapped halfwords is the sum byte-swapped.
std::uint16_t chksum(const std::uint8_t* data, std::uint16_t count, std::uint32_t sum) {
  if ((reinterpret_cast<std::uintptr_t>(data) & 3) == 0) {
    using Word = std::uint32_t __attribute__((may_alias));
    const Word* word = reinterpret_cast<const Word*>(data);
    std::uint32_t halves = 0;
    for (const Word* const end = word + count / 4; word != end; ++word) {
      halves += *word >> 16;
      halves += *word & 0xFFFF;
    }
    const std::uint16_t folded = Fold(halves);
    sum += std::endian::native == std::endian::little
               ? std::uint32_t(std::uint16_t(folded << 8 | folded >> 8))
               : folded;
    data += count & ~3u;
    count &= 3;
  }
  std::uint16_t i = 0;
  for (; i + 1 < count; i = std::uint16_t(i + 2)) sum += std::uint32_t(data[i] << 8 | data[i + 1]);
  if (i < count) sum += std::uint32_t(data[i] << 8);
  return Fold(sum);
}

std::uint16_t IpChksum() { return chksum(BUFFER + kIpAt, kIpHeaderBytes); }

std::uint16_t ComputeChksum(std::uint8_t protocol) {
  std::uint32_t sum = chksum(BUFFER + kIpSource, 8);
  sum += protocol;
  sum += DataLen;
  return chksum(BUFFER + kTransportAt, DataLen, sum);
}

// A datagram is taken whole or not at all: every length it gives must lie within the frame.
std::uint8_t ProcessIPPacket() {
  if (FrameLength < kTransportAt) return 1;
  if (BUFFER[kIpAt] != kVersionAndLength) return 1;
  if ((BUFFER[kIpFragment] & 0x3F) != 0 || BUFFER[kIpFragment + 1] != 0) return 1;
  if (!SameAddress(BUFFER + kIpDestination, OrvekIPAddr) && DHCPSendflag != 1) return 1;
  if (IpChksum() != 0xFFFF) return 1;
  const std::uint16_t total = Get16(BUFFER + kIpTotalLength);
  if (total < kIpHeaderBytes || total > FrameLength - kIpAt) return 1;
  DataLen = std::uint16_t(total - kIpHeaderBytes);
  switch (BUFFER[kIpProtocol]) {
    case kProtocolIcmp:
      CheckICMP();
      return 0;
    case kProtocolTcp:
      if (DataLen < kTcpHeaderBytes) return 1;
      FrameDataSize = std::uint16_t(DataLen - kTcpHeaderBytes);
      return ProcessTCPPacket();
    case kProtocolUdp: {
      const std::uint16_t length = Get16(BUFFER + kUdpLength);
      if (DataLen < kUdpHeaderBytes || length < kUdpHeaderBytes || length > DataLen) return 1;
      DataLen = length;
      FrameDataSize = std::uint16_t(length - kUdpHeaderBytes);
      ProcessUDPPacket();
      return 0;
    }
    default:
      DataLen = 0;
      return 1;
  }
}

std::uint8_t IPSend(std::uint8_t protocol) {
  DataLen = std::uint16_t(DataLen + kIpHeaderBytes);
  BUFFER[kIpAt] = kVersionAndLength;
  BUFFER[kIpAt + 1] = 0;
  Put16(BUFFER + kIpTotalLength, DataLen);
  Put16(BUFFER + kIpAt + 4, ++ipid);
  Put16(BUFFER + kIpFragment, 0);
  BUFFER[kIpAt + 8] = kTimeToLive;
  BUFFER[kIpProtocol] = protocol;
  Put16(BUFFER + kIpChecksum, 0);
  Put16(BUFFER + kIpChecksum, std::uint16_t(~IpChksum()));
  return EtherSendIPFrame(DataLen);
}

// The reply differs from the request in its type alone, so its checksum is mended for that.
void CheckICMP() {
  if (DataLen < kIcmpHeaderBytes || BUFFER[kTransportAt] != kEchoRequest) {
    DataLen = 0;
    return;
  }
  UpdateARPCache(BUFFER + kIpSource);
  BUFFER[kTransportAt] = kEchoReply;
  const std::uint32_t sum = Get16(BUFFER + kTransportAt + 2) + 0x0800u;
  Put16(BUFFER + kTransportAt + 2, Fold(sum));
  SwapAddresses();
  IPSend(kProtocolIcmp);
}

std::uint8_t ProcessARPPacket() {
  if (FrameLength < kArpBytes) return 1;
  if (Get16(BUFFER + kArpAt) != 1 || Get16(BUFFER + kArpAt + 2) != 0x0800) return 1;
  const std::uint8_t* senderIp = BUFFER + kArpSenderIp;
  const std::uint8_t* senderMac = BUFFER + kArpSenderMac;
  switch (Get16(BUFFER + kArpOperation)) {
    case kArpRequest:
      if (SameAddress(BUFFER + kArpTargetIp, OrvekIPAddr)) ARPSendReply();
      return 1;
    case kArpReply:
      if (SameAddress(senderIp, OrvekIPAddr)) {
        IPconflictflag = 1;
        return 1;
      }
      if (SameAddress(senderIp, PLCIPAddress)) PLCARPResRecvd = 1;
      // The gateway's reply also stands for the off-network address that was asked for.
      if (SameAddress(senderIp, LanGateway) && !IsZeroAddress(TempIpAddr)) {
        EnterArp(TempIpAddr, senderMac);
      }
      if (SearchMacAddress(senderIp) != 0) EnterArp(senderIp, senderMac);
      ArrivedAddressReply();
      return 1;
    default:
      return 1;
  }
}

void ARPSendReply() {
  UpdateARPCache(BUFFER + kArpSenderIp);
  Copy(BUFFER + kArpSenderMac, BUFFER, 6);
  Copy(OURMACADDR, BUFFER + 6, 6);
  Put16(BUFFER + kArpOperation, kArpReply);
  Copy(BUFFER + kArpSenderMac, BUFFER + kArpTargetMac, 6);
  Copy(BUFFER + kArpSenderIp, BUFFER + kArpTargetIp, 4);
  Copy(OURMACADDR, BUFFER + kArpSenderMac, 6);
  Copy(OrvekIPAddr, BUFFER + kArpSenderIp, 4);
  for (std::uint16_t i = kArpBytes; i < kArpReplyBytes; ++i) BUFFER[i] = 0x20;
  SendPadded(kArpReplyBytes);
}

namespace {

/// A broadcast request for `target` from `sender`, the panel's hardware address beside it.
std::uint8_t SendArpRequest(const std::uint8_t* target, const std::uint8_t* sender) {
  for (int i = 0; i < 6; ++i) BUFFER[i] = 0xFF;
  Copy(OURMACADDR, BUFFER + 6, 6);
  Put16(BUFFER + 12, 0x0806);
  Put16(BUFFER + kArpAt, 1);
  Put16(BUFFER + kArpAt + 2, 0x0800);
  BUFFER[kArpAt + 4] = 6;
  BUFFER[kArpAt + 5] = 4;
  Put16(BUFFER + kArpOperation, kArpRequest);
  Copy(OURMACADDR, BUFFER + kArpSenderMac, 6);
  Copy(sender, BUFFER + kArpSenderIp, 4);
  for (int i = 0; i < 6; ++i) BUFFER[kArpTargetMac + i] = 0;
  Copy(target, BUFFER + kArpTargetIp, 4);
  for (std::uint16_t i = kArpBytes; i < kArpRequestBytes; ++i) BUFFER[i] = 0;
  const std::uint8_t result = SendPadded(kArpRequestBytes);
  // While the stack's work runs, whoever runs it unmasks the controller once it is done.
  if (!IsEthernetISR) UnmaskEthernetReceive();
  return result;
}

}  // namespace

std::uint8_t ARPSendRequest(const std::uint8_t* address) {
  IpAddress target;
  if (OnNetwork(address)) {
    Copy(address, target, 4);
  } else {
    Copy(address, TempIpAddr, 4);
    Copy(LanGateway, target, 4);
  }
  return SendArpRequest(target, OrvekIPAddr);
}

// A probe from 0.0.0.0, which a station holding the address answers (it ignores a request that
// claims its own address as the sender's), and which claims the address for nobody.
std::uint8_t CheckIPConflict() {
  IPconflictflag = 0;
  MaskEthernetInterrupts();
  const IpAddress unspecified = {0, 0, 0, 0};
  SendArpRequest(OrvekIPAddr, unspecified);
  Timer_Wait_Eth(kConflictWait);
  if (IPconflictflag) return 1;
  UnmaskEthernetReceive();
  return 0;
}

}  // namespace orvek::firmware::net
