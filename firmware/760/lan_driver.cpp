// The driver of the board's Ethernet controller: start-up of the controller and its PHY, and the
// sending and receiving of one frame. Every wait polls a bounded number of times, so that a
// stuck controller cannot hold the panel for long. Before the memory management is on, the
// start-up forms of send and receive run; from then on the normal ones.
#include <cstddef>
#include <cstdint>

#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/common/variant.h"
#include "firmware/net/controller.h"
#include "firmware/net/dhcp.h"
#include "firmware/net/frame.h"
#include "firmware/net/link.h"
#include "formats/lan_controller.h"

namespace orvek::firmware::board760 {

extern std::uint8_t mmuEnabled;

namespace {

namespace lan = formats::lan;
namespace net = firmware::net;

constexpr std::uint32_t kStaticBank2 = kStaticMemoryConfiguration + 0x08;
constexpr std::uint32_t kStaticBank2Value = 0x1000A281;
constexpr unsigned kTries = 3;
constexpr std::uint32_t kResetWait = 55;
constexpr std::uint32_t kNegotiationWait = 1800;
constexpr std::uint16_t kReceivePhyNegotiate = 0x0800;
constexpr std::uint16_t kReceivePhy10 = 0x1070;
constexpr std::uint16_t kReceivePhy100 = 0x3070;
constexpr std::uint16_t kTransmitOn = lan::bank0::kSwitchedFullDuplex | lan::bank0::kTransmitEnable;
constexpr std::uint16_t kReceiveMask = std::uint16_t(lan::interrupt::kReceive)
                                       << lan::interrupt::kMaskShift;
constexpr unsigned kShortWait = 99, kMmuWait = 999, kLongWait = 19999;
constexpr std::uint16_t kMmuAllocateOne = lan::mmu::kAllocate | 1;
constexpr std::uint16_t kPointerTransmit = lan::bank2::kPointerAutoIncrement;
constexpr std::uint16_t kPointerReceive =
    lan::bank2::kPointerReceive | lan::bank2::kPointerAutoIncrement | lan::bank2::kPointerRead;
constexpr std::uint16_t kLongestBroadcast = 80;

volatile std::uint16_t& Half(std::uint32_t offset) {
  return *reinterpret_cast<volatile std::uint16_t*>(lan::kBase + offset);
}

void Bank(unsigned bank) { Half(lan::kBankSelect) = std::uint16_t(lan::kBankSelectHigh | bank); }

/// Polls until `done`, at most `polls` times.
template <typename Done>
bool Poll(unsigned polls, Done done) {
  for (unsigned i = 0; i < polls; ++i) {
    if (done()) return true;
  }
  return done();
}

bool MmuIdle() { return !(Half(lan::bank2::kMmuCommand) & lan::bank2::kMmuBusy); }

std::uint8_t InterruptStatus() { return std::uint8_t(Half(lan::bank2::kInterrupt)); }

/// Acknowledges status bits, keeping the mask.
void Acknowledge(std::uint8_t bits) {
  const std::uint16_t mask = Half(lan::bank2::kInterrupt) & 0xFF00;
  Half(lan::bank2::kInterrupt) = std::uint16_t(mask | bits);
}

// Management frames, most significant bit first: each bit with the clock low, then high, then
// sampled; the driver releases the data line where the PHY may drive it.
void ManagementBit(bool drive, bool bit, bool slow) {
  const std::uint16_t out =
      std::uint16_t((drive ? lan::bank3::kOutputEnable : 0) | (bit ? lan::bank3::kDataOut : 0));
  Half(lan::bank3::kManagement) = out;
  if (slow) net::Timer_Wait_Eth(2);
  Half(lan::bank3::kManagement) = std::uint16_t(out | lan::bank3::kClock);
}

void ManagementHead(unsigned operation, unsigned reg, bool slow) {
  for (int i = 0; i < 32; ++i) ManagementBit(true, true, slow);
  const std::uint32_t head = 0b01u << 12 | operation << 10 | lan::phy::kAddress << 5 | reg;
  for (int bit = 13; bit >= 0; --bit) ManagementBit(true, (head >> bit) & 1, slow);
}

/// Restores the management register and the bank that was selected.
struct ManagementSession {
  ManagementSession() : bank(Half(lan::kBankSelect)) {
    Bank(3);
    saved = Half(lan::bank3::kManagement);
  }
  ~ManagementSession() {
    Half(lan::bank3::kManagement) = saved;
    Half(lan::kBankSelect) = bank;
  }
  std::uint16_t bank;
  std::uint16_t saved = 0;
};

std::uint16_t ReadPhy(unsigned reg) {
  ManagementSession session;
  ManagementHead(0b10, reg, true);
  ManagementBit(false, false, true);
  std::uint16_t value = 0;
  for (int i = 0; i < 16; ++i) {
    ManagementBit(false, false, true);
    value =
        std::uint16_t(value << 1 | ((Half(lan::bank3::kManagement) & lan::bank3::kDataIn) ? 1 : 0));
  }
  ManagementBit(false, false, true);
  return value;
}

void WritePhy(unsigned reg, std::uint16_t value) {
  ManagementSession session;
  ManagementHead(0b01, reg, false);
  ManagementBit(false, false, false);
  ManagementBit(false, false, false);
  for (int bit = 15; bit >= 0; --bit) ManagementBit(true, (value >> bit) & 1, false);
  ManagementBit(false, false, false);
}

bool Negotiate(std::uint16_t& partner) {
  for (unsigned attempt = 0; attempt < kTries; ++attempt) {
    net::Timer_Wait_Eth(kResetWait);
    Bank(0);
    Half(lan::bank0::kReceiveControl) = lan::bank0::kSoftReset;
    Half(lan::bank0::kReceiveControl) = 0;
    net::Timer_Wait_Eth(kResetWait);
    Half(lan::bank0::kReceivePhyControl) = kReceivePhyNegotiate;
    WritePhy(lan::phy::kControl, lan::phy::kReset);
    net::Timer_Wait_Eth(kResetWait);
    WritePhy(lan::phy::kControl, lan::phy::kNegotiate);
    net::Timer_Wait_Eth(kNegotiationWait);
    if (ReadPhy(lan::phy::kStatus) & lan::phy::kNegotiationComplete) {
      partner = ReadPhy(lan::phy::kPartnerAbilities);
      return true;
    }
  }
  return false;
}

/// The halfword at `at` in the frame in `BUFFER`, and its store, in the processor's order: the
/// controller takes a frame's first byte in a word's low half. The frame lies on a halfword
/// boundary, so each is one access.
std::uint16_t HalfwordAt(const std::uint8_t* at) {
  static_assert(alignof(net::FrameStore) % 4 == 0 && offsetof(net::FrameStore, frame) % 2 == 0);
  std::uint16_t word;
  __builtin_memcpy(&word, __builtin_assume_aligned(at, 2), sizeof word);
  return word;
}

void StoreHalfwordAt(std::uint8_t* at, std::uint16_t word) {
  __builtin_memcpy(__builtin_assume_aligned(at, 2), &word, sizeof word);
}

/// Writes the frame of `length` bytes from `BUFFER` into the allocated packet, as 16-bit words,
/// first byte in the low half, between its status and byte count and its control word.
void WritePacket(std::uint16_t length) {
  Half(lan::bank2::kData) = 0;
  Half(lan::bank2::kData) =
      std::uint16_t(length + lan::packet::kHeadBytes + lan::packet::kControlBytes);
  for (const std::uint8_t *at = net::BUFFER, *const end = at + (length & ~1u); at != end; at += 2) {
    Half(lan::bank2::kData) = HalfwordAt(at);
  }
  Half(lan::bank2::kData) = lan::packet::kAppendCrc;
}

void Release(std::uint8_t) {
  Bank(2);
  Poll(kLongWait, MmuIdle);
  Half(lan::bank2::kMmuCommand) = lan::mmu::kReleasePacket;
  Acknowledge(lan::interrupt::kTransmit);
}

/// Reads the received packet's frame into `BUFFER`, its bytes only: 1 and nothing read when it is
/// longer than the buffer, or a long broadcast that no DHCP exchange waits for.
std::uint8_t ReadPacket(bool filter) {
  Half(lan::bank2::kPointer) = kPointerReceive;
  const std::uint16_t status = Half(lan::bank2::kData);
  const std::uint16_t count = Half(lan::bank2::kData) & lan::packet::kByteCountMask;
  const std::uint16_t overhead =
      lan::packet::kHeadBytes + lan::packet::kCrcBytes + lan::packet::kControlBytes;
  if (count < overhead) return 1;
  std::uint16_t length = std::uint16_t(count - overhead);
  if (status & lan::packet::kOddFrame) --length;
  const std::uint16_t n = std::uint16_t(count - 4);
  if (filter && (status & lan::packet::kBroadcast) && n > kLongestBroadcast &&
      net::DHCPSendflag != 1) {
    return 1;
  }
  if (length > net::kBufferSize) return 1;
  for (std::uint8_t *at = net::BUFFER, *const end = at + (length & ~1u); at != end; at += 2) {
    StoreHalfwordAt(at, Half(lan::bank2::kData));
  }
  if (length & 1) net::BUFFER[length - 1] = std::uint8_t(Half(lan::bank2::kData));
  net::FrameLength = length;
  return 0;
}

}  // namespace

/// The Ethernet timer: timer 2 on its slow clock, with a load of 1.
void Timer2_Enable_Eth() {
  INT_Enable(source::kTimer2);
  Reg(timer::kTimer2Base + timer::kLoad) = 1;
  Reg(timer::kTimer2Base + timer::kControl) = timer::kEnable | timer::kPeriodic;
}

void Timer2_Disable_Eth() {
  INT_Disable(source::kTimer2);
  Reg(timer::kTimer2Base + timer::kControl) = 0;
}

/// The Ethernet source of the dispatcher: only a receive event runs the stack, with the
/// controller's own interrupts masked meanwhile.
bool TakeEthernetInterrupt() {
  Reg(gpio::kEndOfInterrupt) = 1u << gpio::kEthernetPin;
  Bank(2);
  if (!(InterruptStatus() & lan::interrupt::kReceive)) return false;
  net::IsEthernetISR = 1;
  Half(lan::bank2::kInterrupt) = 0;
  return true;
}

void ServeEthernet() {
  net::Ethernet_Handler();
  Bank(2);
  Half(lan::bank2::kInterrupt) = kReceiveMask;
  net::IsEthernetISR = 0;
}

}  // namespace orvek::firmware::board760

namespace orvek::firmware::net {

using namespace board760;

std::uint8_t InitLAN91c111() {
  InitLANSettings();
  LoadMacAddress();
  Reg(kStaticBank2) = kStaticBank2Value;
  board::ToggleWdi();
  std::uint16_t partner = 0;
  const bool negotiated = Negotiate(partner);
  Bank(2);
  Half(lan::bank2::kMmuCommand) = lan::mmu::kReset;
  Poll(kLongWait, MmuIdle);
  Bank(0);
  Half(lan::bank0::kTransmitControl) = kTransmitOn;
  Half(lan::bank0::kReceiveControl) =
      Half(lan::bank0::kReceiveControl) | lan::bank0::kReceiveEnable;
  const std::uint16_t control = ReadPhy(lan::phy::kControl);
  if (negotiated && (partner & lan::phy::kPartner100FullDuplex)) {
    Half(lan::bank0::kReceivePhyControl) = kReceivePhy100;
    WritePhy(lan::phy::kControl, control | lan::phy::kSpeed100 | lan::phy::kFullDuplex);
  } else {
    Half(lan::bank0::kReceivePhyControl) = kReceivePhy10;
    WritePhy(lan::phy::kControl, control | lan::phy::kFullDuplex);
  }
  Bank(1);
  for (int i = 0; i < 3; ++i) {
    Half(lan::bank1::kAddress[i]) = std::uint16_t(OURMACADDR[2 * i] | OURMACADDR[2 * i + 1] << 8);
  }
  Bank(2);
  Half(lan::bank2::kInterrupt) = 0;
  Half(lan::bank2::kInterrupt) = kReceiveMask;
  return negotiated ? 0 : 1;
}

/// The normal form.
std::uint8_t EtherPacketTransmit1(std::uint16_t length) {
  board::ToggleWdi();
  bIsEthTX = 1;
  Bank(0);
  if (!(Half(lan::bank0::kTransmitControl) & lan::bank0::kTransmitEnable)) {
    Half(lan::bank0::kTransmitControl) = kTransmitOn;
  }
  Bank(2);
  const auto fail = [] {
    bIsEthTX = 0;
    return std::uint8_t{1};
  };
  if (!Poll(kMmuWait, MmuIdle)) return fail();
  Half(lan::bank2::kMmuCommand) = kMmuAllocateOne;
  const bool allocated = Poll(kLongWait, [] {
    return (InterruptStatus() & lan::interrupt::kAllocation) &&
           !(Half(lan::bank2::kPacketNumber) & lan::bank2::kAllocationFailed);
  });
  if (!allocated) return fail();
  board::ToggleWdi();
  const std::uint8_t packet = std::uint8_t(Half(lan::bank2::kPacketNumber) >> 8);
  Half(lan::bank2::kPacketNumber) = packet;
  Half(lan::bank2::kPointer) = kPointerTransmit;
  if (!Poll(kLongWait,
            [] { return !(Half(lan::bank2::kPointer) & lan::bank2::kPointerNotEmpty); })) {
    return fail();
  }
  WritePacket(length);
  board::ToggleWdi();
  if (!Poll(kLongWait, MmuIdle)) return fail();
  Half(lan::bank2::kMmuCommand) = lan::mmu::kQueueForTransmit;
  board::ToggleWdi();
  if (!Poll(kLongWait, [] { return (InterruptStatus() & lan::interrupt::kTransmit) != 0; })) {
    return fail();
  }
  Bank(0);
  [[maybe_unused]] const std::uint16_t first = Half(lan::bank0::kEphStatus);
  if (!Poll(kShortWait,
            [] { return (Half(lan::bank0::kEphStatus) & lan::bank0::kTransmitSucceeded) != 0; })) {
    Release(packet);
    return fail();
  }
  board::ToggleWdi();
  Release(packet);
  bIsEthTX = 0;
  return 0;
}

/// The start-up form: no waits but for the transmit's success.
std::uint8_t EtherPacketTransmit(std::uint16_t length) {
  bIsEthTX = 1;
  Bank(2);
  Half(lan::bank2::kMmuCommand) = kMmuAllocateOne;
  const std::uint16_t result = Half(lan::bank2::kPacketNumber);
  if ((result & lan::bank2::kAllocationFailed) &&
      (InterruptStatus() & lan::interrupt::kAllocation)) {
    bIsEthTX = 0;
    return 1;
  }
  const std::uint8_t packet = std::uint8_t(result >> 8);
  Half(lan::bank2::kPacketNumber) = packet;
  Half(lan::bank2::kPointer) = kPointerTransmit;
  WritePacket(length);
  Half(lan::bank2::kMmuCommand) = lan::mmu::kQueueForTransmit;
  Bank(0);
  const bool sent = Poll(kShortWait, [] {
    return (Half(lan::bank0::kEphStatus) & lan::bank0::kTransmitSucceeded) != 0;
  });
  Bank(2);
  Half(lan::bank2::kMmuCommand) = lan::mmu::kReleasePacket;
  Acknowledge(lan::interrupt::kTransmit);
  bIsEthTX = 0;
  return sent ? 0 : 1;
}

std::uint8_t TransmitFrame(std::uint16_t length) {
  return mmuEnabled ? EtherPacketTransmit1(length) : EtherPacketTransmit(length);
}

/// The normal form.
std::uint8_t ReceiveEtherFrame1() {
  board::ToggleWdi();
  Bank(2);
  if (!Poll(kShortWait, MmuIdle)) return 1;
  if (Half(lan::bank2::kFifoPorts) & lan::bank2::kReceiveFifoEmpty) return 1;
  const std::uint8_t result = ReadPacket(true);
  Half(lan::bank2::kMmuCommand) = lan::mmu::kRemoveAndRelease;
  if (!Poll(kLongWait, MmuIdle)) return 1;
  Acknowledge(lan::interrupt::kReceiveOverrun);
  return result;
}

/// The start-up form: no broadcast filter, no waits.
std::uint8_t ReceiveEtherFrame() {
  Bank(2);
  const std::uint16_t fifo = Half(lan::bank2::kFifoPorts);
  if (fifo & lan::bank2::kReceiveFifoEmpty) return 1;
  Half(lan::bank2::kPacketNumber) = std::uint16_t((fifo >> 8) & 0x7F);
  const std::uint8_t result = ReadPacket(false);
  Half(lan::bank2::kMmuCommand) = lan::mmu::kRemoveAndRelease;
  return result;
}

std::uint8_t ReceiveFrame() { return mmuEnabled ? ReceiveEtherFrame1() : ReceiveEtherFrame(); }

void EthMMUReset() {
  volatile std::uint32_t round = 0;
  while (round < 200000) round = round + 1;
  Bank(0);
  [[maybe_unused]] const std::uint16_t memory = Half(lan::bank0::kMemoryInformation);
  Bank(2);
  board::ToggleWdi();
  Poll(10, MmuIdle);
  board::ToggleWdi();
  Half(lan::bank2::kMmuCommand) = lan::mmu::kReset;
}

void MaskEthernetInterrupts() {
  Bank(2);
  Half(lan::bank2::kInterrupt) = 0;
}

void UnmaskEthernetReceive() {
  Bank(2);
  Half(lan::bank2::kInterrupt) = kReceiveMask;
}

void InitEthernetInt() { ExInt_Enable(1u << gpio::kEthernetPin, 1, 0); }

void DisEthernetInt() {
  ClearBits(gpio::kInterruptEnable, 1u << gpio::kEthernetPin);
  INT_Disable(source::kGpioEthernet);
}

}  // namespace orvek::firmware::net

namespace orvek::firmware::board {

void ListenForNetworkDownloads() {
  if (!ThisBuild().ethernetDownload) return;
  net::InitEthernetInt();
  net::UnmaskEthernetReceive();
}

}  // namespace orvek::firmware::board
