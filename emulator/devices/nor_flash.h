// The NOR flash: read like memory, written through command sequences on a 16-bit bus. Erasing
// sets a block to 0xFF; programming only clears bits, and programming a bit from 0 to 1 is the
// guest's error. Operations take their time, and a power cut interrupts them half done.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"
#include "formats/flash_map.h"

namespace orvek::emulator {

struct FlashGeometry {
  std::uint32_t size = 0;
  std::uint32_t blockSize = 0;
  /// From here up the blocks are `smallBlockSize`; `size` when there are none.
  std::uint32_t smallBlocksStart = 0;
  std::uint32_t smallBlockSize = 0;
  std::uint8_t device = 0;

  std::uint32_t BlockStart(std::uint32_t address) const;
  std::uint32_t BlockSizeAt(std::uint32_t address) const;
};

/// The geometry of a chip of the boards.
constexpr FlashGeometry ChipGeometry(const formats::FlashChip& chip) {
  return {.size = chip.size,
          .blockSize = chip.blockSize,
          .smallBlocksStart = chip.smallBlocksStart,
          .smallBlockSize = chip.smallBlockSize,
          .device = std::uint8_t(chip.device)};
}

class NorFlash : public BusDevice {
 public:
  NorFlash(EventQueue& queue, AddressSpace& bus, std::uint32_t base, FlashGeometry geometry);

  const FlashGeometry& Geometry() const { return geometry_; }
  std::span<std::uint8_t> Contents() { return contents_; }
  std::span<const std::uint8_t> Contents() const { return contents_; }

  /// Back to reading its contents; an operation in progress is cut off half done.
  void PowerCut();
  bool Busy() const { return operation_.Pending(); }

  /// For host code that serves the board: the same operations, with their time. `done` runs when
  /// the operation is over.
  void EraseBlock(std::uint32_t offset, std::function<void()> done);
  void Program(std::uint32_t offset, std::span<const std::uint8_t> bytes,
               std::function<void()> done);

  /// Blocks erased since the flash was made, for tests and figures.
  std::uint64_t Erasures() const { return erasures_; }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;
  /// Refused while it answers with its status: a real board would run the status as code.
  bool Fetch(std::uint32_t offset, std::uint32_t& value) override;

 private:
  enum class Mode {
    Array,
    Unlocked1,
    Unlocked2,
    AutoSelect,
    ProgramSetup,
    EraseSetup,
    EraseUnlocked1,
    EraseUnlocked2,
    Busy
  };

  void SetMode(Mode mode);
  void StartProgram(std::uint32_t offset, std::uint16_t value);
  void StartErase(std::uint32_t offset);
  void Finish();
  void NextHostHalfword();
  void Command(std::uint32_t offset, std::uint16_t value);

  EventQueue& queue_;
  AddressSpace& bus_;
  std::uint32_t base_;
  FlashGeometry geometry_;
  std::vector<std::uint8_t> contents_;
  Mode mode_ = Mode::Array;
  bool directRead_ = false;

  bool erasing_ = false;
  std::uint32_t target_ = 0;  ///< The halfword being programmed, or the block being erased.
  std::uint16_t value_ = 0;
  PanelTime started_ = 0;
  bool toggle_ = false;
  Event operation_;
  std::deque<std::pair<std::uint32_t, std::uint16_t>> hostHalfwords_;
  std::function<void()> hostDone_;
  std::uint64_t erasures_ = 0;
};

}  // namespace orvek::emulator
