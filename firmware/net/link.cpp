#include "firmware/net/link.h"

#include "firmware/common/board.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/variant.h"
#include "firmware/net/controller.h"
#include "firmware/net/dhcp.h"
#include "firmware/net/ip.h"
#include "firmware/net/modbus_tcp.h"
#include "firmware/net/tcp.h"
#include "formats/network_settings.h"

namespace orvek::firmware::net {

std::uint8_t OURMACADDR[6];
IpAddress OrvekIPAddr, SubnetMask, LanGateway;
std::uint16_t DownloadPort = 0;
ArpEntry ARPCache[kArpEntries];
std::uint16_t ArpEntryCount = 0;
volatile std::uint8_t bIsEthTX = 0;
volatile std::uint8_t IsEthernetISR = 0;
volatile std::uint32_t Drv3Del1S = 0;
volatile std::uint16_t DRV3DEL1S = 0;
volatile std::uint8_t Drv3Timeout = 0;

namespace {

constexpr std::uint16_t kTypeIp = 0x0800;
constexpr std::uint16_t kTypeArp = 0x0806;
constexpr unsigned kTxWaitPolls = 99;
constexpr std::uint32_t kTcpTimerPeriods = 100;

volatile std::uint8_t delayStart = 0;
volatile std::uint32_t delayCount = 0;
volatile std::uint32_t timerPeriods = 0;
std::uint32_t lastTcpStep = 0;

/// The network settings block in the flash.
const formats::NetworkSettingsBlock& NetworkSet() {
  const formats::FlashMap& map = *ThisBuild().flash;
  return formats::RecordAt<formats::NetworkSettingsBlock>(board::Flash(map.networkSettings.start));
}

bool AllBytes(const std::uint8_t* address, std::uint8_t value) {
  return address[0] == value && address[1] == value && address[2] == value && address[3] == value;
}

}  // namespace

std::uint8_t InitLANSettings() {
  const formats::NetworkSettingsBlock& block = NetworkSet();
  Copy(block.address, OrvekIPAddr, 4);
  Copy(block.subnetMask, SubnetMask, 4);
  Copy(block.gateway, LanGateway, 4);
  DownloadPort = block.downloadPort;
  if (AllBytes(OrvekIPAddr, 0)) return 1;
  if (AllBytes(OrvekIPAddr, 0xFF)) return 2;
  if (AllBytes(LanGateway, 0)) return 3;
  if (AllBytes(LanGateway, 0xFF)) return 4;
  return 0;
}

std::uint8_t LoadMacAddress() {
  const std::uint8_t* flash = board::Flash(formats::HardwareAddressAt(*ThisBuild().flash));
  bool erased = true;
  for (int i = 0; i < 6; ++i) {
    OURMACADDR[i] = flash[i];
    erased = erased && flash[i] == 0xFF;
  }
  return erased ? 1 : 0;
}

std::uint8_t AddressMode() { return NetworkSet().addressMode; }

std::uint8_t SearchMacAddress(const std::uint8_t* ip) {
  for (const ArpEntry& entry : ARPCache) {
    if (SameAddress(entry.ip, ip)) return 0;
  }
  return 1;
}

namespace {
const ArpEntry* Find(const std::uint8_t* ip) {
  for (const ArpEntry& entry : ARPCache) {
    if (SameAddress(entry.ip, ip)) return &entry;
  }
  return nullptr;
}
}  // namespace

void EnterArp(const std::uint8_t* ip, const std::uint8_t* mac) {
  if (Find(ip) != nullptr) return;
  if (ArpEntryCount >= kArpEntries) ArpEntryCount = 0;
  ArpEntry& entry = ARPCache[ArpEntryCount];
  Copy(ip, entry.ip, 4);
  Copy(mac, entry.mac, 6);
  ArpEntryCount = std::uint16_t(ArpEntryCount + 1);
}

void UpdateARPCache(const std::uint8_t* ip) { EnterArp(ip, BUFFER + 6); }

std::uint8_t SendPadded(std::uint16_t length) {
  while (length < kShortestFrame) BUFFER[length++] = 0;
  if (length & 1) BUFFER[length++] = 0;
  if (TransmitFrame(length) == 0) return 0;
  EthMMUReset();
  return TransmitFrame(length);
}

std::uint8_t EtherSendIPFrame(std::uint16_t ipLength) {
  const std::uint8_t* destination = BUFFER + kIpAt + 16;
  if (DHCPSendflag == 1) {
    for (int i = 0; i < 6; ++i) BUFFER[i] = 0xFF;
  } else if (const ArpEntry* entry = Find(destination)) {
    Copy(entry->mac, BUFFER, 6);
  } else {
    IpAddress wanted;
    Copy(destination, wanted, 4);
    ARPSendRequest(wanted);
    return 1;
  }
  Copy(OURMACADDR, BUFFER + 6, 6);
  Put16(BUFFER + 12, kTypeIp);
  if (SaveBuffer == 1) SaveClientFrame(std::uint16_t(ipLength + kEthernetHeaderBytes));
  return SendPadded(std::uint16_t(ipLength + kEthernetHeaderBytes));
}

std::uint8_t ProcessEthernetFrame() {
  if (FrameLength < kEthernetHeaderBytes) return 1;
  switch (Get16(BUFFER + 12)) {
    case kTypeIp:
      return ProcessIPPacket();
    case kTypeArp:
      return ProcessARPPacket();
    default:
      return 1;
  }
}

void Ethernet_Handler() {
  for (unsigned polls = 0; bIsEthTX && polls < kTxWaitPolls; ++polls) {
  }
  if (ReceiveFrame() != 0) return;
  if (ProcessEthernetFrame() == 0) TCPTimer();
}

void EthernetTimerTick() {
  timerPeriods = timerPeriods + 1;
  if (delayStart == 1) {
    if (delayCount != 0) {
      delayCount = delayCount - 1;
    } else {
      delayStart = 0;
    }
  }
  DhcpTimerTick();
  SocketAgeingTick();
  // The slave's answer time; the driver's state is the Ethernet interrupt's while it runs.
  if (Port3IsSlave == 1 && IsEthernetISR == 0 && Drv3Del1S != 0) {
    Drv3Del1S = Drv3Del1S - 1;
    if (Drv3Del1S == 0) Driver3Retry();
  }
}

void Timer_Wait_Eth(std::uint32_t periods) {
  delayCount = periods;
  delayStart = 1;
  while (delayStart != 0) {
    board::ToggleWdi();
    board::Idle();
  }
}

void StepTcpTimerWhenDue() {
  if (timerPeriods - lastTcpStep < kTcpTimerPeriods) return;
  lastTcpStep = timerPeriods;
  MaskEthernetInterrupts();
  // The stack's work runs: an ARP request on the way leaves the controller masked.
  IsEthernetISR = 1;
  TCPTimer();
  IsEthernetISR = 0;
  UnmaskEthernetReceive();
}

}  // namespace orvek::firmware::net
