#include "emulator/devices/ram.h"

#include <sys/mman.h>

#include <new>

namespace orvek::emulator {

Ram::Ram(std::size_t size) : size_(size) {
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  bytes_ = static_cast<std::uint8_t*>(memory);
}

Ram::~Ram() { munmap(bytes_, size_); }

// Private anonymous pages read as zero again once they have been given back.
void Ram::Clear() { madvise(bytes_, size_, MADV_DONTNEED); }

}  // namespace orvek::emulator
