// A block of RAM. It takes its pages from the system as they are first touched, so that a large
// SDRAM costs only what the program uses, and clearing it is cheap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvek::emulator {

class Ram {
 public:
  explicit Ram(std::size_t size);
  ~Ram();
  Ram(const Ram&) = delete;
  Ram& operator=(const Ram&) = delete;

  std::span<std::uint8_t> Bytes() { return {bytes_, size_}; }
  std::span<const std::uint8_t> Bytes() const { return {bytes_, size_}; }
  operator std::span<std::uint8_t>() { return Bytes(); }

  /// Every byte zero again.
  void Clear();

 private:
  std::uint8_t* bytes_;
  std::size_t size_;
};

}  // namespace orvek::emulator
