/*
 * Routes the processor's accesses when the inline fast paths find no memory for a page. Two page
 * tables, one for reads and one for writes, hold host pointers; a null entry sends the access to
 * the slow functions, which look up a device window and call it. Where no window matches or the
 * device refuses, they throw a `GuestFault`, whereas `Peek` returns false.
 */
#include "emulator/cpu/address_space.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace orvek::emulator {

std::string Hex(std::uint32_t value) {
  // Ten characters and the closing zero fit in 12: 0x1F becomes "0x0000001F".
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

const char* FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::Misaligned:
      return "misaligned access";
    case FaultKind::Unmapped:
      return "unmapped access";
    case FaultKind::Undefined:
      return "undefined instruction";
    case FaultKind::GuestError:
      return "device refused";
    case FaultKind::NotModelled:
      return "not modelled";
  }
  return "fault";
}

void AddressSpace::FreeTable::operator()(std::uint8_t** table) const { std::free(table); }

// calloc leaves the untouched parts of the large tables to the system's zero pages.
AddressSpace::PageTable AddressSpace::NewPageTable() {
  // The table covers 4 GiB in 4 KiB pages, 1,048,576 entries. Zeroed entries are null pointers, so
  // a new address space has no direct memory.
  auto* table = static_cast<std::uint8_t**>(std::calloc(kPages, sizeof(std::uint8_t*)));
  if (!table) throw std::bad_alloc();
  return PageTable(table);
}

AddressSpace::AddressSpace() : reads_(NewPageTable()), writes_(NewPageTable()) {}

void AddressSpace::MapMemory(std::uint32_t start, std::span<std::uint8_t> memory, bool writable) {
  if (start % kPageSize != 0 || memory.size() % kPageSize != 0) {
    throw std::invalid_argument("memory is mapped in whole pages");
  }
  for (std::size_t offset = 0; offset < memory.size(); offset += kPageSize) {
    const std::size_t page = (start + offset) / kPageSize;
    reads_[page] = memory.data() + offset;
    // A write to read-only memory finds null here and goes on to a device window, or faults if
    // there is none.
    writes_[page] = writable ? memory.data() + offset : nullptr;
  }
}

void AddressSpace::MapDevice(std::uint32_t start, std::uint32_t size, BusDevice& device) {
  windows_.push_back({start, size, &device});
  // `FindWindow` searches by halves and needs this order. Adding a window may move the others, so
  // a `Window` pointer must not be kept across this call.
  std::ranges::sort(windows_, {}, &Window::start);
}

// Changes reads alone, so writes still reach the device, which can then take its window back.
// `start` should be the window's start and a non-empty `memory` as long as the window, because the
// loop covers the window's whole size.
void AddressSpace::SetDirectRead(std::uint32_t start, std::span<std::uint8_t> memory) {
  const Window* window = FindWindow(start);
  const std::uint32_t size = window ? window->size : std::uint32_t(memory.size());
  // A 64-bit offset cannot wrap round to 0 at the top of the address range and loop for ever.
  for (std::uint64_t offset = 0; offset < size; offset += kPageSize) {
    reads_[(start + offset) / kPageSize] = memory.empty() ? nullptr : memory.data() + offset;
  }
}

const AddressSpace::Window* AddressSpace::FindWindow(std::uint32_t address) const {
  // Finds the first window that starts beyond the address; the one before it is the only
  // candidate, given that windows do not overlap.
  auto after = std::ranges::upper_bound(windows_, address, {}, &Window::start);
  if (after == windows_.begin()) return nullptr;
  const Window& window = *std::prev(after);
  // Comparing the distance avoids computing the window's end, which for a start of 0xFFFFF000 and
  // a size of 0x1000 would overflow to 0.
  return address - window.start < window.size ? &window : nullptr;
}

std::uint32_t AddressSpace::SlowRead(std::uint32_t address, unsigned size) const {
  std::uint32_t value = 0;
  const Window* window = FindWindow(address);
  if (!window || !window->device->Read(address - window->start, size, value)) {
    throw GuestFault{FaultKind::Unmapped, address, "read of " + Hex(address)};
  }
  return value;
}

std::uint32_t AddressSpace::SlowFetch(std::uint32_t address) const {
  std::uint32_t value = 0;
  const Window* window = FindWindow(address);
  // Uses `Fetch`, not `Read`, so that a device can refuse to run code from a window that it lets
  // be read.
  if (!window || !window->device->Fetch(address - window->start, value)) {
    throw GuestFault{FaultKind::Unmapped, address, "instruction fetch at " + Hex(address)};
  }
  return value;
}

void AddressSpace::SlowWrite(std::uint32_t address, unsigned size, std::uint32_t value) {
  const Window* window = FindWindow(address);
  if (!window || !window->device->Write(address - window->start, size, value)) {
    throw GuestFault{FaultKind::Unmapped, address, "write of " + Hex(address)};
  }
}

bool AddressSpace::Peek(std::uint32_t address, std::uint8_t& byte) const {
  if (const std::uint8_t* direct = DirectRead(address)) {
    byte = *direct;
    return true;
  }
  // Registers answer whole words, so a byte is taken from the word that holds it.
  const std::uint32_t word = address & ~3u;
  const Window* window = FindWindow(word);
  std::uint32_t value = 0;
  if (!window || !window->device->Read(word - window->start, 4, value)) return false;
  // The lowest address holds the lowest byte: for 0x1006 the word at 0x1004 is read and shifted
  // right by 16.
  byte = static_cast<std::uint8_t>(value >> (8 * (address & 3)));
  return true;
}

}  // namespace orvek::emulator
