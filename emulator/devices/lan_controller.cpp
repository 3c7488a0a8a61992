/*
 * Models the controller as banked registers in front of a small pool of packet pages. To send, the
 * firmware allocates a page, fills it through the pointer and data registers and queues it;
 * Transmit hands the frame to the peer and puts the page number in the transmit FIFO. Receive goes
 * the other way: it takes a free page, lays the frame out in it and puts its number in the receive
 * FIFO. Pages stay in use until a release command or a reset of the memory, and changes to the
 * status or mask reach the interrupt line through UpdateInterrupt.
 */
#include "emulator/devices/lan_controller.h"

#include <algorithm>

namespace orvek::emulator {

namespace lan = formats::lan;
namespace packet = lan::packet;

namespace {

constexpr std::array<std::uint8_t, 6> kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The bitwise, reflected form of the Ethernet CRC-32. The term 0u - (crc & 1) is all ones when the
// low bit is set and 0 otherwise, so the polynomial is applied without a branch.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutHalf(std::uint8_t* at, std::uint16_t value) {
  at[0] = std::uint8_t(value);
  at[1] = std::uint8_t(value >> 8);
}

std::uint16_t HalfAt(const std::uint8_t* at) { return std::uint16_t(at[0] | at[1] << 8); }

}  // namespace

LanController::LanController(EventQueue& queue, std::function<void(bool)> interruptLine)
    : interruptLine_(std::move(interruptLine)), phy_(queue) {
  Reset();
}

void LanController::Reset() {
  bank_ = 0;
  transmitControl_ = ephStatus_ = receiveControl_ = receivePhyControl_ = 0;
  station_ = {};
  plain_ = {};
  management_ = 0;
  ResetMemory();
  pointer_ = 0;
  status_ = 0;
  mask_ = 0;
  phy_.Reset();
  // Reset leaves line_ alone, so that this call can see that the line was high and lower it. The
  // attached peer and the count of sent frames also outlast a reset.
  UpdateInterrupt();
}

// The peer is not owned: it must live until another one, or null, is attached. Null takes the link
// down.
void LanController::Attach(FramePeer* peer) {
  peer_ = peer;
  phy_.SetLink(peer != nullptr);
}

void LanController::ResetMemory() {
  used_ = {};
  received_.clear();
  transmitted_.clear();
  packetNumber_ = 0;
  // 0x80 is no page number; it stands for a failed or absent allocation here and for an empty FIFO
  // in the FIFO register.
  allocationResult_ = 0x80;
}

int LanController::FreePage() const {
  const auto free = std::ranges::find(used_, false);
  return free == used_.end() ? -1 : int(free - used_.begin());
}

bool LanController::Receive(std::span<const std::uint8_t> frame) {
  if (!peer_ || !(receiveControl_ & lan::bank0::kReceiveEnable)) return false;
  if (frame.size() < 14 || frame.size() > packet::kLongestFrame) return false;
  const bool broadcast = std::ranges::equal(frame.first(6), kBroadcast);
  // The address is checked before a page is sought, so a frame for another station does not count
  // as an overrun when the pages are full.
  if (!broadcast && !std::ranges::equal(frame.first(6), station_)) return false;
  const int page = FreePage();
  if (page < 0) {
    status_ |= lan::interrupt::kReceiveOverrun;
    UpdateInterrupt();
    return false;
  }
  used_[page] = true;
  Page& bytes = pages_[page];
  // The zeros serve as the padding of a short frame, as the filler byte after an odd one and as
  // the control word, and they remove what an earlier packet left in the page.
  bytes.fill(0);
  const std::size_t length = std::max<std::size_t>(frame.size(), packet::kShortestFrame);
  std::ranges::copy(frame, bytes.begin() + packet::kHeadBytes);
  // The CRC starts at an even offset: a frame of 61 bytes is followed by one zero byte, and the
  // CRC is stored 62 bytes after the head. The CRC itself covers just the 61 bytes, while the byte
  // count includes the filler.
  const std::size_t even = length + (length & 1);
  const std::uint32_t crc = Crc32({bytes.data() + packet::kHeadBytes, length});
  std::uint8_t* crcAt = bytes.data() + packet::kHeadBytes + even;
  for (int i = 0; i < 4; ++i) crcAt[i] = std::uint8_t(crc >> (8 * i));
  const std::uint16_t status =
      (broadcast ? packet::kBroadcast : 0) | ((length & 1) ? packet::kOddFrame : 0);
  PutHalf(bytes.data(), status);
  PutHalf(bytes.data() + 2,
          std::uint16_t(packet::kHeadBytes + even + packet::kCrcBytes + packet::kControlBytes));
  received_.push_back(std::uint8_t(page));
  UpdateInterrupt();
  return true;
}

void LanController::Release(std::uint8_t packet) {
  // The packet number register holds values up to 0x3F, more than there are pages, hence the range
  // check.
  if (packet < used_.size()) used_[packet] = false;
}

void LanController::Command(std::uint16_t command) {
  switch (command & lan::mmu::kCommandMask) {
    case lan::mmu::kAllocate:
      // The bit is cleared first, so that after a failed allocation it does not still report an
      // earlier success.
      status_ &= std::uint8_t(~lan::interrupt::kAllocation);
      if (const int page = FreePage(); page >= 0) {
        used_[page] = true;
        allocationResult_ = std::uint8_t(page);
        status_ |= lan::interrupt::kAllocation;
      } else {
        allocationResult_ = 0x80;
      }
      break;
    case lan::mmu::kReset:
      ResetMemory();
      break;
    case 0x60:  // remove the received packet without releasing it
    case lan::mmu::kRemoveAndRelease:
      if (!received_.empty()) {
        // Both commands take the oldest packet off the receive FIFO. Without the release its page
        // stays in use until a release command names it through the packet number register.
        if ((command & lan::mmu::kCommandMask) == lan::mmu::kRemoveAndRelease) {
          Release(received_.front());
        }
        received_.pop_front();
      }
      break;
    case lan::mmu::kReleasePacket:
      Release(packetNumber_);
      break;
    case lan::mmu::kQueueForTransmit:
      Transmit(packetNumber_);
      break;
    default:
      break;
  }
  UpdateInterrupt();
}

// The packet holds status, byte count, the frame and the control word, whose odd bit says
// that the frame's last byte is the control word's low byte.
void LanController::Transmit(std::uint8_t packet) {
  // A packet number without an allocated page is ignored: nothing is sent and no completion is
  // reported.
  if (packet >= used_.size() || !used_[packet]) return;
  const Page& bytes = pages_[packet];
  const std::uint16_t count = HalfAt(bytes.data() + 2) & packet::kByteCountMask;
  if (count < packet::kHeadBytes + packet::kControlBytes) return;
  // The byte count covers the head, the frame without its odd last byte, and the control word. A
  // count of kHeadBytes + kControlBytes + 60 gives 60 bytes, or 61 when the control word's odd bit
  // is set.
  std::size_t length = count - packet::kHeadBytes - packet::kControlBytes;
  const std::uint16_t control = HalfAt(bytes.data() + packet::kHeadBytes + length);
  if (control & packet::kOdd) ++length;
  if (transmitControl_ & lan::bank0::kTransmitEnable) {
    std::vector<std::uint8_t> frame(bytes.begin() + packet::kHeadBytes,
                                    bytes.begin() + packet::kHeadBytes + long(length));
    if (frame.size() < packet::kShortestFrame) frame.resize(packet::kShortestFrame, 0);
    // A frame counts as sent, and as succeeded, even when no peer is attached to take it.
    ++framesSent_;
    if (peer_) peer_->Transmitted(frame);
    ephStatus_ |= lan::bank0::kTransmitSucceeded;
  } else {
    ephStatus_ &= std::uint16_t(~lan::bank0::kTransmitSucceeded);
  }
  // The packet is reported as done even when the transmitter is off; then the cleared success bit
  // tells the difference. Its page is not released here.
  transmitted_.push_back(packet);
  status_ |= lan::interrupt::kTransmit;
}

// The pointer's receive bit chooses between the oldest received packet and the one in the packet
// number register. When neither names a page, data reads give 0 and data writes are dropped.
std::uint8_t LanController::PointedPacket() const {
  if (pointer_ & lan::bank2::kPointerReceive) {
    return received_.empty() ? kNoPacket : received_.front();
  }
  return packetNumber_ < used_.size() ? packetNumber_ : kNoPacket;
}

std::uint8_t LanController::ReadData() {
  const std::uint8_t packet = PointedPacket();
  const unsigned offset = pointer_ & lan::bank2::kPointerOffset;
  const std::uint8_t byte = packet == kNoPacket ? 0 : pages_[packet][offset];
  if (pointer_ & lan::bank2::kPointerAutoIncrement) {
    // The offset wraps within its own field, so that a carry cannot change the pointer's flag
    // bits.
    pointer_ = std::uint16_t((pointer_ & ~lan::bank2::kPointerOffset) |
                             ((offset + 1) & lan::bank2::kPointerOffset));
  }
  return byte;
}

void LanController::WriteData(std::uint8_t byte) {
  const std::uint8_t packet = PointedPacket();
  const unsigned offset = pointer_ & lan::bank2::kPointerOffset;
  if (packet != kNoPacket) pages_[packet][offset] = byte;
  if (pointer_ & lan::bank2::kPointerAutoIncrement) {
    pointer_ = std::uint16_t((pointer_ & ~lan::bank2::kPointerOffset) |
                             ((offset + 1) & lan::bank2::kPointerOffset));
  }
}

std::uint8_t LanController::Status() const {
  // The receive bit is derived, not latched: it lasts as long as a packet waits, and the firmware
  // clears it by emptying the FIFO.
  return std::uint8_t(status_ | (received_.empty() ? 0 : lan::interrupt::kReceive));
}

void LanController::UpdateInterrupt() {
  const bool line = (Status() & mask_) != 0;
  // The line is told of changes alone, so callers may call this after each step, whether or not
  // the step affected the interrupt.
  if (line == line_) return;
  line_ = line;
  if (interruptLine_) interruptLine_(line);
}

void LanController::WriteManagement(std::uint16_t value) {
  management_ = value;
  // The firmware works the PHY's serial management lines bit by bit: each write passes on the
  // levels of clock, output enable and data.
  phy_.Lines(value & lan::bank3::kClock, value & lan::bank3::kOutputEnable,
             value & lan::bank3::kDataOut);
}

std::uint16_t LanController::ReadRegister(std::uint32_t offset) {
  // The bank select register is handled before the banks because it appears at the same offset in
  // each of them; otherwise the firmware could not leave a bank.
  if (offset == lan::kBankSelect) return std::uint16_t(lan::kBankSelectHigh | bank_);
  // The bank goes in the high digit and the offset in the low one, so register 0x8 of bank 1 is
  // case 0x18. The offset must be even.
  switch (bank_ << 4 | offset) {
    case 0x00 | lan::bank0::kTransmitControl:
      return transmitControl_;
    case 0x00 | lan::bank0::kEphStatus:
      return ephStatus_;
    case 0x00 | lan::bank0::kReceiveControl:
      return receiveControl_;
    case 0x00 | lan::bank0::kMemoryInformation: {
      const auto free = std::ranges::count(used_, false);
      // The high byte is the number of pages and the low byte the free ones: with one of 4 pages
      // in use this reads 0x0403.
      return std::uint16_t(lan::mmu::kPages << 8 | free);
    }
    case 0x00 | lan::bank0::kReceivePhyControl:
      return receivePhyControl_;
    case 0x10 | 0x4:
    case 0x10 | 0x6:
    case 0x10 | 0x8: {
      const unsigned at = offset - lan::bank1::kAddress[0];
      // Each register holds two address bytes, the earlier one in its low half.
      return std::uint16_t(station_[at] | station_[at + 1] << 8);
    }
    case 0x20 | lan::bank2::kMmuCommand:
      return 0;
    case 0x20 | lan::bank2::kPacketNumber:
      return std::uint16_t(allocationResult_ << 8 | packetNumber_);
    case 0x20 | lan::bank2::kFifoPorts: {
      const std::uint16_t rx = received_.empty() ? 0x80 : received_.front();
      const std::uint16_t tx = transmitted_.empty() ? 0x80 : transmitted_.front();
      return std::uint16_t(rx << 8 | tx);
    }
    case 0x20 | lan::bank2::kPointer:
      return pointer_;
    case 0x20 | lan::bank2::kInterrupt:
      return std::uint16_t(mask_ << 8 | Status());
    case 0x30 | lan::bank3::kManagement:
      return std::uint16_t((management_ & ~lan::bank3::kDataIn) |
                           (phy_.DataIn() ? lan::bank3::kDataIn : 0));
    default:
      return plain_[bank_ * 8 + offset / 2];
  }
}

void LanController::WriteRegister(std::uint32_t offset, std::uint16_t value) {
  if (offset == lan::kBankSelect) {
    bank_ = value & (lan::kBanks - 1);
    return;
  }
  switch (bank_ << 4 | offset) {
    case 0x00 | lan::bank0::kTransmitControl:
      transmitControl_ = value;
      return;
    case 0x00 | lan::bank0::kEphStatus:
      return;
    case 0x00 | lan::bank0::kReceiveControl:
      if (value & lan::bank0::kSoftReset) {
        // Reset clears the station address and the bank, but a soft reset must keep both, so they
        // are saved and put back. The rest of the written value is dropped, which leaves reception
        // off.
        const auto station = station_;
        const unsigned bank = bank_;
        Reset();
        station_ = station;
        bank_ = bank;
        return;
      }
      receiveControl_ = value;
      return;
    case 0x00 | lan::bank0::kReceivePhyControl:
      receivePhyControl_ = value;
      return;
    case 0x10 | 0x4:
    case 0x10 | 0x6:
    case 0x10 | 0x8: {
      const unsigned at = offset - lan::bank1::kAddress[0];
      station_[at] = std::uint8_t(value);
      station_[at + 1] = std::uint8_t(value >> 8);
      return;
    }
    case 0x20 | lan::bank2::kMmuCommand:
      Command(value);
      return;
    case 0x20 | lan::bank2::kPacketNumber:
      packetNumber_ = std::uint8_t(value & 0x3F);
      return;
    case 0x20 | lan::bank2::kPointer:
      pointer_ = value;
      return;
    case 0x20 | lan::bank2::kInterrupt:
      // Writing a status bit acknowledges it; the receive bit follows the receive FIFO.
      if (value & lan::interrupt::kTransmit && !transmitted_.empty()) transmitted_.pop_front();
      status_ &= std::uint8_t(~(value & 0xFF & ~lan::interrupt::kReceive));
      // One acknowledgement retires one packet. If two have been sent, the first write takes the
      // older number off the FIFO and the bit is set again for the second.
      if (!transmitted_.empty()) status_ |= lan::interrupt::kTransmit;
      mask_ = std::uint8_t(value >> lan::interrupt::kMaskShift);
      UpdateInterrupt();
      return;
    case 0x30 | lan::bank3::kManagement:
      WriteManagement(value);
      return;
    default:
      // Registers without behaviour just keep what was written, at one slot per halfword, 8 to a
      // bank.
      plain_[bank_ * 8 + offset / 2] = value;
      return;
  }
}

bool LanController::Read(std::uint32_t offset, unsigned size, std::uint32_t& value) {
  if (offset >= lan::kWindow) return false;
  if (bank_ == 2 && (offset & ~1u) == lan::bank2::kData) {
    value = 0;
    // Each byte goes through the pointer on its own. With auto-increment, a 4-byte read of 11 22
    // 33 44 gives 0x44332211 and moves the pointer by 4; without it, the same byte is repeated.
    for (unsigned i = 0; i < size; ++i) value |= std::uint32_t(ReadData()) << (8 * i);
    return true;
  }
  // Outside the data register, accesses are of one or two bytes.
  if (size == 4) return false;
  const std::uint16_t half = ReadRegister(offset & ~1u);
  value = size == 1 ? (half >> (8 * (offset & 1))) & 0xFF : half;
  return true;
}

bool LanController::Write(std::uint32_t offset, unsigned size, std::uint32_t value) {
  if (offset >= lan::kWindow) return false;
  if (bank_ == 2 && (offset & ~1u) == lan::bank2::kData) {
    for (unsigned i = 0; i < size; ++i) WriteData(std::uint8_t(value >> (8 * i)));
    return true;
  }
  if (size == 4) return false;
  if (size == 1) {
    // A byte write changes its half of the register alone; at the interrupt register the low
    // byte acknowledges and the high byte masks.
    const std::uint32_t even = offset & ~1u;
    std::uint16_t half = ReadRegister(even);
    // The value read back has the pending bits in its low byte; written back with a new mask, they
    // would acknowledge those interrupts.
    if (bank_ == 2 && even == lan::bank2::kInterrupt) half &= 0xFF00;
    const unsigned shift = 8 * (offset & 1);
    half = std::uint16_t((half & ~(0xFF << shift)) | (value & 0xFF) << shift);
    WriteRegister(even, half);
    return true;
  }
  WriteRegister(offset, std::uint16_t(value));
  return true;
}

}  // namespace orvek::emulator
