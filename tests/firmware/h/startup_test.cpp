/*
 * Boots a firmware image on an emulated board and inspects the memory it leaves behind once its
 * main has run. The image goes into flash at 0x8000, internal RAM is filled with a marker byte,
 * and the processor runs for 5 ms. The expected addresses come from the image's symbol list, so
 * the checks follow the link layout. They cover main's records, the zeroed block, the untouched
 * low RAM and the code copied to RAM.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/boards/oki/board_oki.h"
#include "formats/board_oki.h"
#include "formats/ladder_memory_map.h"
#include "tests/support/folders.h"

namespace orvek::emulator::oki {
namespace {

namespace board = formats::oki;

// A file that can't be opened gives an empty vector, not an error, so the caller has to check for
// emptiness.
std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

/// The image's symbols, as `nm` lists them.
std::map<std::string, std::uint32_t> Symbols() {
  std::map<std::string, std::uint32_t> symbols;
  std::ifstream file(ORVEK_STARTUP_SYMBOLS);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string address, type, name;
    // An undefined symbol's line, such as "U name", has no address and yields only two fields, so
    // it is skipped.
    if (fields >> address >> type >> name) symbols[name] = std::stoul(address, nullptr, 16);
  }
  return symbols;
}

class HeldHost : public BoardHost {
 public:
  void Enter() override {}
};

TEST(H140ImageStart, PreparesMemoryAndEntersMainInUserModeWithInterruptsOn) {
  orvek::test::TemporaryFolder folder;
  HeldHost host;
  BoardOki panel(*FindOkiModel("h140img"), StateFolder(folder.Get()));
  panel.SetHost(&host);
  panel.PowerUp();
  ASSERT_FALSE(panel.Run(1));
  const std::vector<std::uint8_t> image = ReadFile(ORVEK_STARTUP_IMAGE);
  ASSERT_FALSE(image.empty());
  std::ranges::copy(image, panel.Flash().Contents().begin() + 0x8000);
  // With every byte at 0xA5 beforehand, a zero found later was written by the run, and a remaining
  // 0xA5 was not touched.
  std::ranges::fill(panel.InternalRam(), 0xA5);  // what a previous run left
  panel.StartProcessor(0x8000);
  ASSERT_FALSE(panel.Run(Milliseconds(5)));

  auto symbols = Symbols();
  auto word = [&](std::uint32_t address) { return panel.Bus().Read32(address); };
  ASSERT_EQ(word(symbols.at("mainReached")), 0x600DDA7Au) << "the initialised data were copied";
  // The mask 0xDF keeps the mode bits and the IRQ and FIQ disable bits but drops bit 5, the Thumb
  // state.
  EXPECT_EQ(word(symbols.at("mainStatus")) & 0xDF, 0x10u) << "user mode, IRQ and FIQ enabled";
  EXPECT_EQ(word(symbols.at("mainStack")), 0x50007FFCu - 0x430);

  const auto ram = panel.InternalRam();
  const std::uint32_t zeroFrom = board::kLadderMemory - board::kInternalRamBase;
  const std::uint32_t zeroTo = symbols.at("_data") - board::kInternalRamBase;
  EXPECT_EQ(symbols.at("CounterRegister"), board::kLadderMemory) << "the shared block comes first";
  EXPECT_GE(zeroTo - zeroFrom, sizeof(formats::LadderMemoryMap));
  EXPECT_TRUE(std::all_of(ram.begin() + zeroFrom, ram.begin() + zeroTo,
                          [](std::uint8_t byte) { return byte == 0; }));
  EXPECT_TRUE(std::all_of(ram.begin(), ram.begin() + 0x600, [](std::uint8_t byte) {
    return byte == 0xA5;
  })) << "the boot loader's hand-over bytes are left alone";

  const std::uint32_t ramCode = symbols.at("_deststart");
  const std::uint32_t ramCodeEnd = symbols.at("_destend");
  EXPECT_EQ(ramCode, board::kRamCode);
  EXPECT_EQ(symbols.at("FIQ_Handler"), board::kRamCode);
  EXPECT_GT(symbols.at("IRQ_Handler"), board::kRamCode);
  EXPECT_LT(symbols.at("IRQ_Handler"), ramCodeEnd) << "both entries run from internal RAM";
  // `_source` is a flash address, while `image` starts at 0x8000, so the difference is the index
  // into the file.
  const std::uint32_t source = symbols.at("_source") - 0x8000;
  EXPECT_TRUE(std::equal(ram.begin() + (ramCode - board::kInternalRamBase),
                         ram.begin() + (ramCodeEnd - board::kInternalRamBase),
                         image.begin() + source));
  EXPECT_EQ(word(0x8014), symbols.at("Reset_Handler"));
  EXPECT_EQ(word(0x8028), symbols.at("IRQ_Handler"));
  EXPECT_EQ(word(0x802C), symbols.at("FIQ_Handler"));
}

}  // namespace
}  // namespace orvek::emulator::oki
