// The functions of the ARM images on a board, from their ELF files, so that a stop can name the
// function it happened in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvek::emulator {

class SymbolTable {
 public:
  /// Adds the functions of an ELF file; false when the file is not a 32-bit little-endian ELF
  /// file with a symbol table. A reader trusts none of its offsets.
  bool AddElf(const std::filesystem::path& path);
  bool AddElf(const std::vector<std::uint8_t>& file);

  /// The function that holds `address`, if one is known.
  std::optional<std::string> FunctionAt(std::uint32_t address) const;

 private:
  struct Function {
    std::uint32_t start;
    std::uint32_t size;
    std::string name;
  };
  std::vector<Function> functions_;
};

}  // namespace orvek::emulator
