#include "emulator/boards/symbol_table.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "emulator/boards/state_folder.h"

namespace orvek::emulator {

namespace {

constexpr std::uint32_t kSymbolTableSection = 2;
constexpr std::uint8_t kFunctionSymbol = 2;

class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool Has(std::uint64_t offset, std::uint64_t size) const {
    return offset <= bytes_.size() && size <= bytes_.size() - offset;
  }
  std::uint32_t U32(std::uint64_t offset) const {
    std::uint32_t value = 0;
    if (Has(offset, 4)) std::memcpy(&value, &bytes_[offset], 4);
    return value;
  }
  std::uint16_t U16(std::uint64_t offset) const {
    std::uint16_t value = 0;
    if (Has(offset, 2)) std::memcpy(&value, &bytes_[offset], 2);
    return value;
  }
  std::uint8_t U8(std::uint64_t offset) const { return Has(offset, 1) ? bytes_[offset] : 0; }
  std::string Text(std::uint64_t offset, std::uint64_t end) const {
    std::string text;
    for (; offset < end && offset < bytes_.size() && bytes_[offset]; ++offset) {
      text += char(bytes_[offset]);
    }
    return text;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
};

}  // namespace

bool SymbolTable::AddElf(const std::filesystem::path& path) {
  try {
    const auto file = ReadWholeFile(path);
    return file && AddElf(*file);
  } catch (const std::runtime_error&) {
    return false;
  }
}

bool SymbolTable::AddElf(const std::vector<std::uint8_t>& file) {
  const Reader elf(file);
  constexpr std::uint8_t kMagic[] = {0x7F, 'E', 'L', 'F', 1, 1};
  if (!elf.Has(0, 52) || !std::equal(std::begin(kMagic), std::end(kMagic), file.begin())) {
    return false;
  }
  const std::uint32_t sections = elf.U32(32);
  const std::uint16_t entrySize = elf.U16(46), count = elf.U16(48);
  if (entrySize < 40) return false;
  bool found = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t header = sections + std::uint64_t{i} * entrySize;
    if (!elf.Has(header, 40) || elf.U32(header + 4) != kSymbolTableSection) continue;
    const std::uint64_t offset = elf.U32(header + 16), size = elf.U32(header + 20);
    const std::uint32_t link = elf.U32(header + 24);
    const std::uint64_t names = sections + std::uint64_t{link} * entrySize;
    if (link >= count || !elf.Has(names, 40) || !elf.Has(offset, size)) continue;
    const std::uint64_t namesStart = elf.U32(names + 16);
    const std::uint64_t namesEnd = namesStart + elf.U32(names + 20);
    for (std::uint64_t symbol = offset; symbol + 16 <= offset + size; symbol += 16) {
      if ((elf.U8(symbol + 12) & 0xF) != kFunctionSymbol) continue;
      const std::uint64_t name = namesStart + elf.U32(symbol);
      functions_.push_back({elf.U32(symbol + 4) & ~1u, elf.U32(symbol + 8),
                            name < namesEnd ? elf.Text(name, namesEnd) : std::string()});
      found = true;
    }
  }
  std::ranges::sort(functions_, {}, &Function::start);
  return found;
}

std::optional<std::string> SymbolTable::FunctionAt(std::uint32_t address) const {
  auto after = std::ranges::upper_bound(functions_, address, {}, &Function::start);
  while (after != functions_.begin()) {
    const Function& function = *--after;
    if (address - function.start < std::max<std::uint32_t>(function.size, 1)) return function.name;
    if (function.size != 0) break;
  }
  return std::nullopt;
}

}  // namespace orvek::emulator
