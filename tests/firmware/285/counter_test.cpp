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
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using emulator::Milliseconds;
using formats::LadderMemoryMap;
using model::HscChannel;

/// Where the shared block lies on the 285/545 boards.
constexpr std::uint32_t kSharedBlock = 0x04002000;
/// What the data registers of the counters' numbers hold before the counting starts.
constexpr std::uint16_t kDataPattern = 0xA55A;

/// X1 counts up on C0101, reset while X6 is on to 10, its preset output Y3 at 20, its rate into
/// D0300 over one second. X2 counts down on C0102, reset by B0900 to the value in D0400, its preset
/// output B0910 at the value in D0402. X3 counts in quadrature with X4 on C0110, its direction in
/// B0920, its preset output B0921 at 5.
model::Application CountingProject(model::ProductId product) {
  model::Application app =
      model::NewApplication(product, formats::Orientation::Horizontal, {2026, 12, 29}, "");
  auto& channels = app.functionBlocks.highSpeedCounters.channels;
  channels[1] = {.function = HscChannel::HardwareCounter,
                 .counterEnabled = 1,
                 .counterRegister = 101,
                 .presetOutputBits = {3, 101, 102, 103},
                 .presetOutputKinds = {1},
                 .presetValueKinds = {2},
                 .presetValues = {20},
                 .rateEnabled = 1,
                 .rateRegister = 300,
                 .timeSpan = 1,
                 .resetBit = 6,
                 .resetBitKind = 1,
                 .resetValueKind = 2,
                 .resetValue = 10};
  channels[2] = {.function = HscChannel::HardwareCounter,
                 .counterEnabled = 1,
                 .counterRegister = 102,
                 .direction = 1,
                 .presetOutputBits = {910, 101, 102, 103},
                 .presetValueKinds = {0},
                 .presetValues = {402},
                 .resetBit = 900,
                 .resetValueKind = 0,
                 .resetValue = 400};
  channels[3] = {.function = HscChannel::HardwareCounter,
                 .counterEnabled = 1,
                 .counterType = 1,
                 .counterRegister = 110,
                 .directionOutputBit = 920,
                 .directionInput = 4,
                 .presetOutputBits = {921, 101, 102, 103},
                 .presetValueKinds = {2},
                 .presetValues = {5}};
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
    for (int reg : {101, 102, 103, 110, 111}) SetData(reg, kDataPattern);
  }

  bool Built() const { return board_ != nullptr; }

  void Run(int milliseconds) {
    ASSERT_FALSE(board_->Run(Milliseconds(milliseconds))) << board_->Stopped()->Describe();
  }

  /// Time for a whole pass of the main loop, which reads the inputs, runs the reset check and the
  /// rate and updates the outputs: a pass of this project takes about 1.5 s of the board's time.
  void Pass() { Run(3000); }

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
    for (int reg : {101, 102, 103, 110, 111}) EXPECT_EQ(Data(reg), kDataPattern) << "D" << reg;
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
  const std::uint32_t before = unit_.Counter(101);
  unit_.Pulse(1, 25);
  EXPECT_EQ(unit_.Counter(101) - before, 25u);
  EXPECT_EQ(unit_.Totaliser(1), unit_.Counter(101));
  EXPECT_EQ(unit_.Counter(102), 0u) << "the next counter stays";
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
  EXPECT_EQ(unit_.Counter(101), 10u);
  EXPECT_EQ(unit_.Totaliser(1), 10u);
  EXPECT_FALSE(unit_.Output(3)) << "a reset below the preset clears its output";
  unit_.Pulse(1, 4);
  EXPECT_EQ(unit_.Counter(101), 10u) << "held while the reset bit is on";
  unit_.Pass();
  unit_.Input(6, false);
  unit_.Pass();
  unit_.Pulse(1, 9);
  unit_.Pass();
  EXPECT_EQ(unit_.Counter(101), 19u);
  EXPECT_FALSE(unit_.Output(3));
  unit_.Pulse(1, 1);
  unit_.Pass();
  EXPECT_EQ(unit_.Counter(101), 20u);
  EXPECT_TRUE(unit_.Output(3));
  EXPECT_EQ(unit_.Totaliser(1), 20u);
  unit_.ExpectDataUntouched();
}

TEST_F(HardwareCounters, ADownCounterCountsDownFromItsResetRegisterToItsPresetRegister) {
  unit_.SetData(400, 50);
  unit_.SetData(402, 45);
  unit_.SetInternalBit(900, true);
  EXPECT_EQ(unit_.Counter(102), 50u);
  unit_.SetInternalBit(900, false);
  unit_.Pulse(2, 4);
  EXPECT_EQ(unit_.Counter(102), 46u);
  EXPECT_FALSE(unit_.InternalBit(910));
  unit_.Pulse(2, 1);
  EXPECT_EQ(unit_.Counter(102), 45u);
  EXPECT_TRUE(unit_.InternalBit(910));
  EXPECT_EQ(unit_.Counter(101), 0u) << "the neighbouring counters stay";
  EXPECT_EQ(unit_.Counter(103), 0u);
  unit_.ExpectDataUntouched();
}

// Up while X4 is off, down while it is on, never below 0; the direction bit shows which.
TEST_F(HardwareCounters, AQuadraturePairCountsByItsSecondInputAndShowsItsDirection) {
  unit_.Pulse(3, 12);
  EXPECT_EQ(unit_.Counter(110), 12u);
  EXPECT_TRUE(unit_.InternalBit(920));
  EXPECT_TRUE(unit_.InternalBit(921));
  unit_.Input(4, true);
  unit_.Pulse(3, 8);
  EXPECT_EQ(unit_.Counter(110), 4u);
  EXPECT_FALSE(unit_.InternalBit(920));
  EXPECT_FALSE(unit_.InternalBit(921)) << "below its preset";
  unit_.Pulse(3, 10);
  EXPECT_EQ(unit_.Counter(110), 0u);
  unit_.Input(4, false);
  EXPECT_EQ(unit_.Counter(110), 0u) << "the second input's edges count nothing";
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
    EXPECT_EQ(unit.Counter(101), 7u);
    EXPECT_EQ(unit.Counter(110), 3u);
    unit.ExpectDataUntouched();
  }
}

}  // namespace
}  // namespace orvek::firmware
