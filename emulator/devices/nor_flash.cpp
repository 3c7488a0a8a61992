/*
 * Models the flash as a byte array behind a command state machine. Firmware writes go through
 * Command, which follows the unlock sequence from mode to mode until StartProgram or StartErase
 * makes the flash busy and schedules its event; Finish then changes the contents and makes them
 * readable again. The host's EraseBlock and Program skip the command sequence but share the same
 * start, event and finish, so they take the same panel time. Only one operation runs at a time,
 * described by erasing_, target_ and value_.
 */
#include "emulator/devices/nor_flash.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "formats/board_760.h"

namespace orvek::emulator {

namespace flash = formats::board760::flash;

std::uint32_t FlashGeometry::BlockSizeAt(std::uint32_t address) const {
  return address >= smallBlocksStart ? smallBlockSize : blockSize;
}

std::uint32_t FlashGeometry::BlockStart(std::uint32_t address) const {
  if (address >= smallBlocksStart) {
    // Small blocks are counted from where they begin. With blocks of 0x2000 from 0x1F0000, address
    // 0x1F3456 lies 0x3456 in, which is block 1, and the result is 0x1F2000.
    return smallBlocksStart + (address - smallBlocksStart) / smallBlockSize * smallBlockSize;
  }
  return address / blockSize * blockSize;
}

NorFlash::NorFlash(EventQueue& queue, AddressSpace& bus, std::uint32_t base, FlashGeometry geometry)
    : queue_(queue),
      bus_(bus),
      base_(base),
      geometry_(geometry),
      contents_(geometry.size, 0xFF),
      operation_([this] { Finish(); }) {
  bus_.MapDevice(base_, geometry_.size, *this);
  SetMode(Mode::Array);
}

// While it identifies itself or works, the flash answers reads with its status, not its
// contents.
void NorFlash::SetMode(Mode mode) {
  mode_ = mode;
  const bool direct = mode_ != Mode::AutoSelect && mode_ != Mode::Busy;
  // The bus mapping is changed only when direct reading starts or stops, not at each step of a
  // command sequence.
  if (direct == directRead_) return;
  directRead_ = direct;
  bus_.SetDirectRead(base_,
                     direct ? std::span<std::uint8_t>(contents_) : std::span<std::uint8_t>());
}

bool NorFlash::Read(std::uint32_t offset, unsigned size, std::uint32_t& value) {
  if (mode_ == Mode::Busy) {
    // Data polling and the toggle bit, in every halfword read.
    toggle_ = !toggle_;
    // While programming, the polled bit is the opposite of the one being written, and while
    // erasing it is 0 where erased flash reads 1. Firmware thus sees the bit take its final value
    // only when Finish has run.
    const std::uint16_t polled = erasing_ ? 0 : std::uint16_t(~value_ & flash::kPollingBit);
    const std::uint16_t status = std::uint16_t(polled | (toggle_ ? flash::kToggleBit : 0));
    value = size == 4 ? std::uint32_t{status} | std::uint32_t{status} << 16 : status;
    return true;
  }
  if (mode_ == Mode::AutoSelect) {
    // The two identification halfwords repeat through the whole flash: offsets 0 and 4 give the
    // manufacturer, 2 and 6 the device.
    const std::uint32_t halfword = offset / 2 % 2;
    value = halfword == 0 ? flash::kManufacturer : flash::kDeviceFamily + geometry_.device;
    return true;
  }
  // Clearing the value first leaves its upper bytes 0 when fewer than four are copied.
  value = 0;
  std::memcpy(&value, &contents_[offset], size);
  return true;
}

bool NorFlash::Fetch(std::uint32_t offset, std::uint32_t& value) {
  // Status or identification words would otherwise run as instructions, so code that programs or
  // erases the flash has to run from other memory.
  if (mode_ == Mode::Busy || mode_ == Mode::AutoSelect) {
    throw GuestFault{FaultKind::GuestError, base_ + offset,
                     "instruction fetched from flash at " + Hex(base_ + offset) + " while " +
                         (mode_ == Mode::Busy ? "it programs or erases" : "it identifies itself")};
  }
  return Read(offset, 4, value);
}

bool NorFlash::Write(std::uint32_t offset, unsigned size, std::uint32_t value) {
  if (size != 2) {
    throw GuestFault{FaultKind::GuestError, base_ + offset,
                     "flash takes halfword writes, not " + std::to_string(size) + " bytes"};
  }
  // A busy flash ignores commands, the reset command included, so an operation cannot be stopped
  // this way.
  if (mode_ == Mode::Busy) return true;
  Command(offset, std::uint16_t(value));
  return true;
}

void NorFlash::Command(std::uint32_t offset, std::uint16_t value) {
  // After the program command the next write is data, which may happen to equal the reset command,
  // so it must not be taken as one.
  if (value == flash::kReset && mode_ != Mode::ProgramSetup) return SetMode(Mode::Array);
  switch (mode_) {
    case Mode::Array:
    case Mode::AutoSelect:
      if (offset == flash::kUnlockAddress1 && value == flash::kUnlockData1) {
        return SetMode(Mode::Unlocked1);
      }
      break;
    case Mode::Unlocked1:
      if (offset == flash::kUnlockAddress2 && value == flash::kUnlockData2) {
        return SetMode(Mode::Unlocked2);
      }
      break;
    case Mode::Unlocked2:
      if (offset != flash::kUnlockAddress1) break;
      if (value == flash::kAutoSelect) return SetMode(Mode::AutoSelect);
      if (value == flash::kProgram) return SetMode(Mode::ProgramSetup);
      if (value == flash::kEraseSetup) return SetMode(Mode::EraseSetup);
      break;
    case Mode::ProgramSetup:
      // Any address and value are accepted here, as this write carries the halfword to store.
      return StartProgram(offset, value);
    case Mode::EraseSetup:
      if (offset == flash::kUnlockAddress1 && value == flash::kUnlockData1) {
        return SetMode(Mode::EraseUnlocked1);
      }
      break;
    case Mode::EraseUnlocked1:
      if (offset == flash::kUnlockAddress2 && value == flash::kUnlockData2) {
        return SetMode(Mode::EraseUnlocked2);
      }
      break;
    case Mode::EraseUnlocked2:
      if (value == flash::kBlockErase) return StartErase(offset);
      break;
    case Mode::Busy:
      return;
  }
  throw GuestFault{FaultKind::GuestError, base_ + offset,
                   "flash command " + Hex(value) + " out of sequence"};
}

void NorFlash::StartProgram(std::uint32_t offset, std::uint16_t value) {
  std::uint16_t old;
  std::memcpy(&old, &contents_[offset & ~1u], 2);
  // Programming can turn a 1 into a 0 but not back. Over 0xFF00, the value 0x0F00 passes, while
  // 0x00FF needs eight bits raised and faults.
  if (value & ~old) {
    throw GuestFault{FaultKind::GuestError, base_ + offset,
                     "programming unerased flash at " + Hex(base_ + offset)};
  }
  erasing_ = false;
  target_ = offset & ~1u;
  value_ = value;
  started_ = queue_.Now();
  SetMode(Mode::Busy);
  queue_.ScheduleIn(operation_, Microseconds(flash::kProgramMicroseconds));
}

void NorFlash::StartErase(std::uint32_t offset) {
  erasing_ = true;
  // An address anywhere in the block will do; it is rounded down to the block's start.
  target_ = geometry_.BlockStart(offset);
  started_ = queue_.Now();
  SetMode(Mode::Busy);
  queue_.ScheduleIn(operation_, Milliseconds(flash::kEraseMilliseconds));
}

void NorFlash::Finish() {
  if (erasing_) {
    std::fill_n(contents_.begin() + target_, geometry_.BlockSizeAt(target_), 0xFF);
    ++erasures_;
  } else {
    std::uint16_t old;
    std::memcpy(&old, &contents_[target_], 2);
    const std::uint16_t programmed = old & value_;
    std::memcpy(&contents_[target_], &programmed, 2);
  }
  // The host's next halfword starts within this event, before anything can read the flash, so
  // the flash stays busy between them rather than mapping its contents back for each.
  if (!hostHalfwords_.empty()) return NextHostHalfword();
  SetMode(Mode::Array);
  // The callback is taken out of hostDone_ before it is called, so that it can start another
  // operation with a callback of its own. The mode is set first, so it finds the contents
  // readable.
  if (auto done = std::exchange(hostDone_, nullptr)) done();
}

// An erase cut off leaves the start of its block erased and the rest as it was; a halfword cut
// off keeps only its low byte programmed.
void NorFlash::PowerCut() {
  if (operation_.Pending()) {
    if (erasing_) {
      const PanelTime total = Milliseconds(flash::kEraseMilliseconds);
      const std::uint64_t size = geometry_.BlockSizeAt(target_);
      // The erased part grows with time: a 64 KB block cut off after a quarter of the erase time
      // has its first 16 KB erased.
      const std::uint64_t erased = size * (queue_.Now() - started_) / total;
      std::fill_n(contents_.begin() + target_, erased, 0xFF);
    } else {
      // Programming 0x1234 over 0xFFFF and losing power leaves 0xFF34.
      contents_[target_] &= std::uint8_t(value_);
    }
    queue_.Cancel(operation_);
  }
  hostHalfwords_.clear();
  // The callback is dropped without being called, so a host waiting for it gets no word of the
  // power cut.
  hostDone_ = nullptr;
  SetMode(Mode::Array);
}

void NorFlash::EraseBlock(std::uint32_t offset, std::function<void()> done) {
  hostDone_ = std::move(done);
  StartErase(offset);
}

void NorFlash::Program(std::uint32_t offset, std::span<const std::uint8_t> bytes,
                       std::function<void()> done) {
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const std::uint32_t at = offset + std::uint32_t(i);
    // Bytes pair up with the lower address in the low half. An odd last byte is joined with 0xFF,
    // so the byte after it must still be erased or StartProgram faults.
    const auto value =
        std::uint16_t(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0xFF00));
    hostHalfwords_.emplace_back(at, value);
  }
  hostDone_ = std::move(done);
  NextHostHalfword();
}

void NorFlash::NextHostHalfword() {
  if (hostHalfwords_.empty()) {
    // This is reached when Program is given no bytes: the callback then runs at once, before
    // Program returns.
    if (auto done = std::exchange(hostDone_, nullptr)) done();
    return;
  }
  const auto [at, value] = hostHalfwords_.front();
  hostHalfwords_.pop_front();
  StartProgram(at, value);
}

}  // namespace orvek::emulator
