// The hardware counters of the fast inputs, set up through Orvek32 and counting edges on an
// emulated f build: each counts into its counter register and leaves the data registers of the
// same number alone.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "emulator/boards/b285/board_285.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/ladder_memory_map.h"
#include "studio/model/application.h"
#include "tests/firmware/760/support/counting_channels.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using emulator::Milliseconds;
using formats::LadderMemoryMap;

/// Where the shared block lies on the 285/545 boards.
constexpr std::uint32_t kSharedBlock = 0x04002000;
/// What the data registers of the counters' numbers hold before the counting starts.
constexpr std::uint16_t kDataPattern = 0xA55A;

/// The counters on a project that shows screen 1 from power-on, so that the main loop's passes are
/// short.
model::Application CountingProject(model::ProductId product) {
  model::Application app =
      model::NewApplication(product, formats::Orientation::Horizontal, {2026, 12, 29}, "");
  app.functionBlocks.highSpeedCounters = test::CountingChannels();
  model::sample::AddScreen(app, 1);
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  return app;
}

/// A symbol's address in the linker's map of the firmware image.
std::uint32_t SymbolAddress(const Path& map, const std::string& name) {
  std::ifstream file(map);
  std::stringstream text;
  text << file.rdbuf();
  const std::regex line("\\n\\s+0x([0-9a-f]+)\\s+" + name + "\\n");
  std::smatch found;
  const std::string all = text.str();
  if (!std::regex_search(all, found, line)) return 0;
  return static_cast<std::uint32_t>(std::stoul(found[1].str(), nullptr, 16));
}

/// A counting project's images on a new board of the product's model, run to its application.
class CountingUnit {
 public:
  explicit CountingUnit(model::ProductId product) {
    const firmware::test::ApplicationImages images =
        firmware::test::BuildApplicationImages(home_, CountingProject(product));
    if (images.panel.firmware.empty()) return;
    board_ = std::make_unique<emulator::line285::Board285>(
        *emulator::line285::FindModel285(product > 680 ? "545mf" : "285mf"),
        emulator::StateFolder(state_.Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    const formats::FlashMap& map = board_->FlashLayout();
    emulator::InstallImage(board_->Flash(), map.firmware, images.panel.firmware);
    emulator::InstallImage(board_->Flash(), map.ladder, images.panel.ladder);
    emulator::InstallImage(board_->Flash(), map.application, images.application);
    totaliser_ = SymbolAddress(home_.Resolve(product > 680 ? "..\\Tuk\\Object\\545\\map.txt"
                                                           : "..\\Tuk\\Object\\285\\map.txt"),
                               "Totaliser_Count");
    board_->PowerUp();
    Run(8000);
    for (const int reg : test::kRegistersUnderCounters) SetData(reg, kDataPattern);
  }

  bool Built() const { return board_ != nullptr; }

  void Run(int milliseconds) {
    ASSERT_FALSE(board_->Run(Milliseconds(milliseconds))) << board_->Stopped()->Describe();
  }

  /// Time for a whole pass of the main loop, which reads the inputs, runs the reset check and the
  /// rate and updates the outputs.
  void Pass() { Run(100); }

  void Input(unsigned n, bool on) {
    board_->SetDigitalInput(n, on);
    Run(5);
  }

  /// Switches input `n` on and off again, `times` times, at 100 Hz.
  void Pulse(unsigned n, int times) {
    for (int i = 0; i < times; ++i) {
      Input(n, true);
      Input(n, false);
    }
  }

  std::uint32_t Word(std::uint32_t address) const {
    std::uint8_t bytes[4] = {};
    EXPECT_TRUE(board_->Peek(address, bytes));
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
  }
  std::uint32_t Counter(int c) const {
    return Word(kSharedBlock + offsetof(LadderMemoryMap, CounterRegister) + 4 * c);
  }
  std::uint16_t Data(int reg) const {
    return static_cast<std::uint16_t>(
        Word(kSharedBlock + offsetof(LadderMemoryMap, Data_Reg_Arry) + 2 * reg) & 0xFFFF);
  }
  float DataFloat(int reg) const {
    const std::uint32_t bits =
        Word(kSharedBlock + offsetof(LadderMemoryMap, Data_Reg_Arry) + 2 * reg);
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
  }
  void SetData(int reg, std::uint16_t value) {
    const std::uint32_t address = kSharedBlock + offsetof(LadderMemoryMap, Data_Reg_Arry) + 2 * reg;
    board_->Bus().Write16(address, value);
  }
  bool Coil(std::size_t offset, int bit) const {
    std::uint8_t byte[1] = {};
    EXPECT_TRUE(board_->Peek(kSharedBlock + static_cast<std::uint32_t>(offset) + bit / 8, byte));
    return (byte[0] >> (bit % 8) & 1) != 0;
  }
  bool InternalBit(int bit) const { return Coil(offsetof(LadderMemoryMap, InternalCoil), bit); }
  void SetInternalBit(int bit, bool on) {
    const std::uint32_t address = kSharedBlock + offsetof(LadderMemoryMap, InternalCoil) +
                                  static_cast<std::uint32_t>(bit / 8);
    const std::uint32_t byte = board_->Bus().Read8(address);
    board_->Bus().Write8(address, on ? byte | 1u << (bit % 8) : byte & ~(1u << (bit % 8)));
    Pass();
  }
  /// Output `n` as the coil says and as the terminal shows it.
  bool Output(int n) const {
    const bool coil = Coil(offsetof(LadderMemoryMap, OutputCoil), n);
    EXPECT_EQ(coil, (board_->OutputPort() >> n & 1) == 0) << "Y" << n;
    return coil;
  }
  std::uint32_t Totaliser(int b) const { return Word(totaliser_ + 4 * b); }
  bool TotaliserFound() const { return totaliser_ != 0; }

  /// The data registers that lie on the counters' numbers hold what they held.
  void ExpectDataUntouched() const {
    for (const int reg : test::kRegistersUnderCounters) {
      EXPECT_EQ(Data(reg), kDataPattern) << "D" << reg;
    }
  }

 private:
  orvek::test::TemporaryHome home_;
  orvek::test::TemporaryFolder state_;
  std::unique_ptr<emulator::line285::Board285> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
  std::uint32_t totaliser_ = 0;
};

class HardwareCounters : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(unit_.Built()); }
  CountingUnit unit_{642};
};

TEST_F(HardwareCounters, AnUpCounterCountsIntoItsCounterRegisterAndTotaliser) {
  ASSERT_TRUE(unit_.TotaliserFound());
  const std::uint32_t before = unit_.Counter(test::kUpCounter);
  unit_.Pulse(1, 25);
  EXPECT_EQ(unit_.Counter(test::kUpCounter) - before, 25u);
  EXPECT_EQ(unit_.Totaliser(1), unit_.Counter(test::kUpCounter));
  EXPECT_EQ(unit_.Counter(test::kDownCounter), 0u) << "the next counter stays";
  unit_.ExpectDataUntouched();
}

// The reset check of the main loop loads the reset value while the input is idle; edges while
// the reset bit is on leave the count there; the preset output follows the count both ways.
TEST_F(HardwareCounters, TheResetBitLoadsTheResetValueAndThePresetOutputFollowsTheCount) {
  unit_.Pulse(1, 30);
  unit_.Pass();
  ASSERT_TRUE(unit_.Output(3));
  unit_.Input(6, true);
  unit_.Pass();
  EXPECT_EQ(unit_.Counter(test::kUpCounter), 10u);
  EXPECT_EQ(unit_.Totaliser(1), 10u);
  EXPECT_FALSE(unit_.Output(3)) << "a reset below the preset clears its output";
  unit_.Pulse(1, 4);
  EXPECT_EQ(unit_.Counter(test::kUpCounter), 10u) << "held while the reset bit is on";
  unit_.Pass();
  unit_.Input(6, false);
  unit_.Pass();
  unit_.Pulse(1, 9);
  unit_.Pass();
  EXPECT_EQ(unit_.Counter(test::kUpCounter), 19u);
  EXPECT_FALSE(unit_.Output(3));
  unit_.Pulse(1, 1);
  unit_.Pass();
  EXPECT_EQ(unit_.Counter(test::kUpCounter), 20u);
  EXPECT_TRUE(unit_.Output(3));
  EXPECT_EQ(unit_.Totaliser(1), 20u);
  unit_.ExpectDataUntouched();
}

TEST_F(HardwareCounters, ADownCounterCountsDownFromItsResetRegisterToItsPresetRegister) {
  unit_.SetData(400, 50);
  unit_.SetData(402, 45);
  unit_.SetInternalBit(900, true);
  EXPECT_EQ(unit_.Counter(test::kDownCounter), 50u);
  unit_.SetInternalBit(900, false);
  unit_.Pulse(2, 4);
  EXPECT_EQ(unit_.Counter(test::kDownCounter), 46u);
  EXPECT_FALSE(unit_.InternalBit(910));
  unit_.Pulse(2, 1);
  EXPECT_EQ(unit_.Counter(test::kDownCounter), 45u);
  EXPECT_TRUE(unit_.InternalBit(910));
  EXPECT_EQ(unit_.Counter(test::kUpCounter), 0u) << "the neighbouring counters stay";
  EXPECT_EQ(unit_.Counter(103), 0u);
  unit_.ExpectDataUntouched();
}

// Up while X4 is off, down while it is on, never below 0; the direction bit shows which.
TEST_F(HardwareCounters, AQuadraturePairCountsByItsSecondInputAndShowsItsDirection) {
  unit_.Pulse(3, 12);
  EXPECT_EQ(unit_.Counter(test::kPairCounter), 12u);
  EXPECT_TRUE(unit_.InternalBit(920));
  EXPECT_TRUE(unit_.InternalBit(921));
  unit_.Input(4, true);
  unit_.Pulse(3, 8);
  EXPECT_EQ(unit_.Counter(test::kPairCounter), 4u);
  EXPECT_FALSE(unit_.InternalBit(920));
  EXPECT_FALSE(unit_.InternalBit(921)) << "below its preset";
  unit_.Pulse(3, 10);
  EXPECT_EQ(unit_.Counter(test::kPairCounter), 0u);
  unit_.Input(4, false);
  EXPECT_EQ(unit_.Counter(test::kPairCounter), 0u) << "the second input's edges count nothing";
  unit_.ExpectDataUntouched();
}

TEST_F(HardwareCounters, TheRateOfACounterIsItsEdgesPerSecond) {
  unit_.Pulse(1, 300);
  const float rate = unit_.DataFloat(300);
  EXPECT_GT(rate, 90.0f);
  EXPECT_LT(rate, 110.0f);
  unit_.ExpectDataUntouched();
}

// Every f build of the line counts on its board as the one above does.
TEST(HardwareCounterProducts, EveryBuildWithFastInputsCountsIntoItsCounterRegister) {
  for (const model::ProductId product : {641, 643, 644, 681, 682, 683, 684}) {
    SCOPED_TRACE(product);
    CountingUnit unit(product);
    ASSERT_TRUE(unit.Built());
    unit.Pulse(1, 7);
    unit.Pulse(3, 3);
    EXPECT_EQ(unit.Counter(test::kUpCounter), 7u);
    EXPECT_EQ(unit.Counter(test::kPairCounter), 3u);
    unit.ExpectDataUntouched();
  }
}

}  // namespace
}  // namespace orvek::firmware
