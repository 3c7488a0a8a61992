// The processor's view of the bus: memory that it reads and writes directly, and device windows
// that answer through calls.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "emulator/cpu/guest_fault.h"

namespace orvek::emulator {

/// A register window on the bus. Offsets count from the window's start; `size` is 1, 2 or 4, and
/// the address is a multiple of it.
class BusDevice {
 public:
  virtual ~BusDevice() = default;
  /// Returns false where no register answers; the processor then stops.
  virtual bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) = 0;
  virtual bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) = 0;
  /// An instruction fetched from the window; a word read unless the device refuses it.
  virtual bool Fetch(std::uint32_t offset, std::uint32_t& value) { return Read(offset, 4, value); }
};

class AddressSpace {
 public:
  /// Memory is mapped in pages of this size.
  static constexpr std::uint32_t kPageSize = 0x1000;

  AddressSpace();

  /// Makes `memory` answer at `start` for reads, and for writes when `writable`. Both the start
  /// and the size are multiples of `kPageSize`; the memory outlives this object.
  void MapMemory(std::uint32_t start, std::span<std::uint8_t> memory, bool writable);

  /// Makes `device` answer at `start` for `size` bytes, wherever no memory is mapped over it.
  void MapDevice(std::uint32_t start, std::uint32_t size, BusDevice& device);

  /// Lets a device give its window over to plain memory for reads (flash in its array mode), or
  /// take it back with an empty span.
  void SetDirectRead(std::uint32_t start, std::span<std::uint8_t> memory);

  std::uint32_t Read32(std::uint32_t address) const {
    if (const std::uint8_t* page = reads_[address / kPageSize]) {
      std::uint32_t value;
      std::memcpy(&value, page + address % kPageSize, 4);
      return value;
    }
    return SlowRead(address, 4);
  }
  std::uint32_t Fetch32(std::uint32_t address) const {
    if (const std::uint8_t* page = reads_[address / kPageSize]) {
      std::uint32_t value;
      std::memcpy(&value, page + address % kPageSize, 4);
      return value;
    }
    return SlowFetch(address);
  }
  std::uint32_t Read16(std::uint32_t address) const {
    if (const std::uint8_t* page = reads_[address / kPageSize]) {
      std::uint16_t value;
      std::memcpy(&value, page + address % kPageSize, 2);
      return value;
    }
    return SlowRead(address, 2);
  }
  std::uint32_t Read8(std::uint32_t address) const {
    if (const std::uint8_t* page = reads_[address / kPageSize]) return page[address % kPageSize];
    return SlowRead(address, 1);
  }

  void Write32(std::uint32_t address, std::uint32_t value) {
    if (std::uint8_t* page = writes_[address / kPageSize]) {
      std::memcpy(page + address % kPageSize, &value, 4);
    } else {
      SlowWrite(address, 4, value);
    }
  }
  void Write16(std::uint32_t address, std::uint32_t value) {
    if (std::uint8_t* page = writes_[address / kPageSize]) {
      const auto half = static_cast<std::uint16_t>(value);
      std::memcpy(page + address % kPageSize, &half, 2);
    } else {
      SlowWrite(address, 2, value);
    }
  }
  void Write8(std::uint32_t address, std::uint32_t value) {
    if (std::uint8_t* page = writes_[address / kPageSize]) {
      page[address % kPageSize] = static_cast<std::uint8_t>(value);
    } else {
      SlowWrite(address, 1, value);
    }
  }

  /// The bytes of directly mapped memory at `address`, or null.
  const std::uint8_t* DirectRead(std::uint32_t address) const {
    const std::uint8_t* page = reads_[address / kPageSize];
    return page ? page + address % kPageSize : nullptr;
  }

  /// The page tables behind the fast paths: an entry is the memory of a page, or null where a
  /// device answers. The tables stay where they are for the life of this object.
  const std::uint8_t* const* ReadPages() const { return reads_.get(); }
  std::uint8_t* const* WritePages() const { return writes_.get(); }

  /// Reads without stopping anything: false where nothing answers. A device register answers as
  /// it would to a word read of the processor.
  bool Peek(std::uint32_t address, std::uint8_t& byte) const;

 private:
  struct Window {
    std::uint32_t start;
    std::uint32_t size;
    BusDevice* device;
  };

  static constexpr std::size_t kPages = (std::uint64_t{1} << 32) / kPageSize;

  const Window* FindWindow(std::uint32_t address) const;
  std::uint32_t SlowRead(std::uint32_t address, unsigned size) const;
  std::uint32_t SlowFetch(std::uint32_t address) const;
  void SlowWrite(std::uint32_t address, unsigned size, std::uint32_t value);

  struct FreeTable {
    void operator()(std::uint8_t** table) const;
  };
  using PageTable = std::unique_ptr<std::uint8_t*[], FreeTable>;
  static PageTable NewPageTable();

  PageTable reads_;
  PageTable writes_;
  std::vector<Window> windows_;
};

}  // namespace orvek::emulator
