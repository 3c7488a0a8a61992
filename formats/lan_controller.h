// The Ethernet controller of the 760 boards, with its PHY, as its driver and the emulated board
// both use it: 16-bit registers in four banks on the static memory bus. See
// docs/formats/board-760.md.
#pragma once

#include <cstdint>

namespace orvek::formats::lan {

inline constexpr std::uint32_t kBase = 0x20000000;
inline constexpr std::uint32_t kWindow = 0x10;

/// Written with the bank in the low bits; reads back with 0x33 in the high byte.
inline constexpr std::uint32_t kBankSelect = 0x0E;
inline constexpr std::uint16_t kBankSelectHigh = 0x3300;
inline constexpr unsigned kBanks = 4;

namespace bank0 {
inline constexpr std::uint32_t kTransmitControl = 0x0;
inline constexpr std::uint16_t kTransmitEnable = 1u << 0;
inline constexpr std::uint16_t kSwitchedFullDuplex = 1u << 15;
inline constexpr std::uint32_t kEphStatus = 0x2;
inline constexpr std::uint16_t kTransmitSucceeded = 1u << 0;
inline constexpr std::uint32_t kReceiveControl = 0x4;
inline constexpr std::uint16_t kReceiveEnable = 1u << 8;
inline constexpr std::uint16_t kSoftReset = 1u << 15;
inline constexpr std::uint32_t kMemoryInformation = 0x8;
inline constexpr std::uint32_t kReceivePhyControl = 0xA;
}  // namespace bank0

namespace bank1 {
/// The station address, two bytes a register, the first in the low half.
inline constexpr std::uint32_t kAddress[3] = {0x4, 0x6, 0x8};
}  // namespace bank1

namespace bank2 {
inline constexpr std::uint32_t kMmuCommand = 0x0;
inline constexpr std::uint16_t kMmuBusy = 1u << 0;
/// Packet number (low byte) and the allocation result (high byte).
inline constexpr std::uint32_t kPacketNumber = 0x2;
inline constexpr std::uint16_t kAllocationFailed = 1u << 15;
/// The packet numbers at the heads of the FIFOs: transmitted (low byte) and received (high).
inline constexpr std::uint32_t kFifoPorts = 0x4;
inline constexpr std::uint16_t kReceiveFifoEmpty = 1u << 15;
inline constexpr std::uint16_t kTransmitFifoEmpty = 1u << 7;
inline constexpr std::uint32_t kPointer = 0x6;
inline constexpr std::uint16_t kPointerReceive = 1u << 15;  ///< The head of the receive FIFO.
inline constexpr std::uint16_t kPointerAutoIncrement = 1u << 14;
inline constexpr std::uint16_t kPointerRead = 1u << 13;
inline constexpr std::uint16_t kPointerNotEmpty = 1u << 11;  ///< A write is still going in.
inline constexpr std::uint16_t kPointerOffset = 0x07FF;
inline constexpr std::uint32_t kData = 0x8;
/// Status in the low byte (read), acknowledged by writing its bits; the mask in the high byte.
inline constexpr std::uint32_t kInterrupt = 0xC;
}  // namespace bank2

namespace bank3 {
/// PHY management, bit-banged.
inline constexpr std::uint32_t kManagement = 0x8;
inline constexpr std::uint16_t kDataOut = 1u << 0;
inline constexpr std::uint16_t kDataIn = 1u << 1;
inline constexpr std::uint16_t kClock = 1u << 2;
inline constexpr std::uint16_t kOutputEnable = 1u << 3;
}  // namespace bank3

/// Bits of the interrupt status and, shifted by 8, of its mask.
namespace interrupt {
inline constexpr std::uint8_t kReceive = 1u << 0;
inline constexpr std::uint8_t kTransmit = 1u << 1;
inline constexpr std::uint8_t kAllocation = 1u << 3;
inline constexpr std::uint8_t kReceiveOverrun = 1u << 4;
inline constexpr unsigned kMaskShift = 8;
}  // namespace interrupt

/// Commands of the packet memory.
namespace mmu {
inline constexpr std::uint16_t kAllocate = 0x20;  ///< Low bits: pages wanted, not looked at.
inline constexpr std::uint16_t kReset = 0x40;
inline constexpr std::uint16_t kRemoveAndRelease = 0x80;  ///< The head of the receive FIFO.
inline constexpr std::uint16_t kReleasePacket = 0xA0;     ///< The packet in the number register.
inline constexpr std::uint16_t kQueueForTransmit = 0xC0;  ///< The packet in the number register.
inline constexpr std::uint16_t kCommandMask = 0xE0;
inline constexpr unsigned kPages = 4;
inline constexpr unsigned kPageBytes = 2048;
}  // namespace mmu

/// A packet in memory: status word, byte count (of the whole packet), the frame, then a control
/// word. A received packet carries the frame's CRC-32 between the frame and the control word.
namespace packet {
inline constexpr unsigned kHeadBytes = 4;
inline constexpr unsigned kControlBytes = 2;
inline constexpr unsigned kCrcBytes = 4;
inline constexpr std::uint16_t kByteCountMask = 0x07FF;
/// Receive status.
inline constexpr std::uint16_t kBroadcast = 1u << 14;
inline constexpr std::uint16_t kOddFrame = 1u << 12;
/// Transmit control word.
inline constexpr std::uint16_t kAppendCrc = 1u << 12;
inline constexpr std::uint16_t kOdd = 1u << 13;
/// The shortest frame on the wire, without its CRC.
inline constexpr unsigned kShortestFrame = 60;
inline constexpr unsigned kLongestFrame = 1514;
}  // namespace packet

/// Registers of the PHY, reached through `bank3::kManagement` at address 0.
namespace phy {
inline constexpr unsigned kAddress = 0;
inline constexpr unsigned kControl = 0;
inline constexpr std::uint16_t kReset = 1u << 15;
inline constexpr std::uint16_t kSpeed100 = 1u << 13;
inline constexpr std::uint16_t kNegotiate = 1u << 12;
inline constexpr std::uint16_t kFullDuplex = 1u << 8;
inline constexpr unsigned kStatus = 1;
inline constexpr std::uint16_t kNegotiationComplete = 1u << 5;
inline constexpr std::uint16_t kLinkUp = 1u << 2;
inline constexpr unsigned kPartnerAbilities = 5;
inline constexpr std::uint16_t kPartner100FullDuplex = 1u << 8;
inline constexpr unsigned kRegisters = 32;
}  // namespace phy

}  // namespace orvek::formats::lan
