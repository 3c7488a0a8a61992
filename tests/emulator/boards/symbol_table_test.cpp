#include "emulator/boards/symbol_table.h"

#include <gtest/gtest.h>

namespace orvek::emulator {
namespace {

// A header that points its section table past the end of the file, and its cut-off forms.
TEST(SymbolTable, TrustsNoOffsetOfADamagedFile) {
  std::vector<std::uint8_t> file(64, 0);
  const std::uint8_t magic[] = {0x7F, 'E', 'L', 'F', 1, 1};
  std::copy(std::begin(magic), std::end(magic), file.begin());
  file[32] = 0xF0;  // section headers at 0xFFFFFFF0
  file[33] = file[34] = file[35] = 0xFF;
  file[46] = 40;    // entry size
  file[48] = 0xFF;  // 255 sections
  SymbolTable symbols;
  for (std::size_t size = 0; size <= file.size(); ++size) {
    EXPECT_FALSE(
        symbols.AddElf(std::vector<std::uint8_t>(file.begin(), file.begin() + long(size))));
  }
  EXPECT_FALSE(symbols.FunctionAt(0x100000));
  EXPECT_FALSE(symbols.AddElf(std::filesystem::path("/nonexistent.elf")));
}

}  // namespace
}  // namespace orvek::emulator
