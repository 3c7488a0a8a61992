/*
 * Runs one counting project on either of two emulated board families and checks its hardware
 * counters through a common interface. CountingUnit::Start builds the project, picks the subclass
 * that knows the board, and lets its constructor bring the firmware up. The subclasses supply only
 * time, input levels, single bytes and output terminals; the base class puts counters, registers
 * and bits together from those bytes, at LadderMemoryMap offsets from shared_. The expectations at
 * the end work on any unit, and have to give the firmware time between changing an input and
 * reading its effect.
 */
#include "tests/firmware/760/support/counting_unit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "emulator/boards/b285/board_285.h"
#include "emulator/boards/oki/board_oki.h"
#include "emulator/bootloader/boot_loader.h"
#include "formats/board_oki.h"
#include "formats/ladder_memory_map.h"
#include "studio/model/application.h"
#include "tests/firmware/760/support/counting_channels.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"

namespace orvek::firmware::test {
namespace {

using emulator::Milliseconds;
using formats::LadderMemoryMap;

/// What the data registers of the counters' numbers hold before the counting starts.
constexpr std::uint16_t kDataPattern = 0xA55A;

// The project has one screen and goes to it at power-on; the counters come from the table alone,
// with no ladder added here.
model::Application CountingProject(model::ProductId product, formats::Orientation orientation) {
  model::Application app = model::NewApplication(product, orientation, {2026, 12, 29, 9, 0, 0}, "");
  app.functionBlocks.highSpeedCounters = CountingChannels();
  model::sample::AddScreen(app, 1);
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  return app;
}

// A missing symbol is reported as a failure and gives 0, so the caller goes on with a useless
// address rather than stopping.
std::uint32_t Symbol(const Path& elf, const char* name) {
  const auto address = build::test::SymbolAddress(elf, name);
  EXPECT_TRUE(address) << name;
  return address.value_or(0);
}

class Unit285 : public CountingUnit {
 public:
  // The images are in flash before power-up, so the boot loader can start them. Advance is
  // virtual, but inside this constructor it is this class's own version that runs.
  Unit285(const emulator::line285::Model285& model, const ApplicationImages& images)
      : board_(model, emulator::StateFolder(state_.Get())), loader_(board_) {
    InstallApplicationImages(board_.Flash(), board_.FlashLayout(), images);
    // The ladder memory starts at a fixed address on this board, whereas UnitOki works it out from
    // a symbol.
    shared_ = 0x04002000;
    totaliser_ = Symbol(images.panel.firmwareElf, "Totaliser_Count");
    board_.PowerUp();
    Advance(8000);
  }

 protected:
  void Advance(int milliseconds) override {
    ASSERT_FALSE(board_.Run(Milliseconds(milliseconds))) << board_.Stopped()->Describe();
  }
  // The fast inputs' lines are the inputs' own terminals, low while on.
  void SetLine(unsigned n, bool high) override { board_.SetDigitalInput(n, !high); }
  void SetInput(unsigned n, bool on) override { board_.SetDigitalInput(n, on); }
  std::uint8_t Byte(std::uint32_t address) const override {
    std::uint8_t byte[1] = {};
    EXPECT_TRUE(board_.Peek(address, byte));
    return byte[0];
  }
  void SetByte(std::uint32_t address, std::uint8_t value) override {
    board_.Bus().Write8(address, value);
  }
  // The output port is low while an output is on, so a clear bit counts as on.
  bool Terminal(int n) const override { return (board_.OutputPort() >> n & 1) == 0; }

 private:
  orvek::test::TemporaryFolder state_;
  emulator::line285::Board285 board_;
  emulator::BootLoader loader_;
};

// Stands in as the board's host and does nothing when entered, which leaves UnitOki to start the
// processor itself.
class HeldProcessor : public emulator::BoardHost {
 public:
  void Enter() override {}
};

class UnitOki : public CountingUnit {
 public:
  UnitOki(const emulator::oki::OkiModel& model, const ApplicationImages& images)
      : board_(model, emulator::StateFolder(state_.Get())) {
    // The host has to be in place before power-up. Here the images go into flash after it, and
    // StartProcessor then enters the firmware directly at its start address.
    board_.SetHost(&host_);
    board_.PowerUp();
    Advance(1);
    InstallApplicationImages(board_.Flash(), *model.flash, images);
    board_.StartProcessor(model.flash->firmware.start);
    // Taking the field's offset from its symbol's address gives the start of the whole map, so
    // that every other field can be reached by its own offset.
    shared_ = Symbol(images.panel.firmwareElf, "CounterRegister") -
              static_cast<std::uint32_t>(offsetof(LadderMemoryMap, CounterRegister));
    totaliser_ = Symbol(images.panel.firmwareElf, "Totaliser_Count");
    Advance(4000);
  }

 protected:
  void Advance(int milliseconds) override {
    const auto& stop = board_.Run(Milliseconds(milliseconds));
    ASSERT_FALSE(stop) << stop->Describe();
  }
  void SetLine(unsigned n, bool high) override { board_.SetExternalInput(n, high); }
  void SetInput(unsigned n, bool on) override { board_.SetDigitalInput(n, on); }
  std::uint8_t Byte(std::uint32_t address) const override {
    // The address has to lie in the internal RAM, as the index is not checked.
    return ram_[address - formats::oki::kInternalRamBase];
  }
  void SetByte(std::uint32_t address, std::uint8_t value) override {
    ram_[address - formats::oki::kInternalRamBase] = value;
  }
  bool Terminal(int n) const override { return board_.OutputOn(static_cast<unsigned>(n)); }

 private:
  orvek::test::TemporaryFolder state_;
  HeldProcessor host_;
  emulator::oki::BoardOki board_;
  // Declared after board_, because its initializer asks the board for its RAM.
  std::span<std::uint8_t> ram_ = board_.InternalRam();
};

/// The unit with the home that its build used, which its symbols come from.
template <typename Board>
class Built : public Board {
 public:
  // The base is constructed first, while the argument still owns the home folder, so the ELF file
  // is there when the symbols are looked up. Only then does ownership pass to home_.
  template <typename Model>
  Built(std::unique_ptr<orvek::test::TemporaryHome> home, const Model& model,
        const ApplicationImages& images)
      : Board(model, images), home_(std::move(home)) {}

 private:
  std::unique_ptr<orvek::test::TemporaryHome> home_;
};

}  // namespace

std::unique_ptr<CountingUnit> CountingUnit::Start(model::ProductId product,
                                                  const std::string& board,
                                                  formats::Orientation orientation) {
  auto home = std::make_unique<orvek::test::TemporaryHome>();
  const ApplicationImages images =
      BuildApplicationImages(*home, CountingProject(product, orientation));
  // A build without firmware gives a null pointer with no failure added here, so callers must
  // check the result before using it.
  if (images.panel.firmware.empty()) return nullptr;
  std::unique_ptr<CountingUnit> unit;
  if (const auto* model = emulator::line285::FindModel285(board)) {
    unit = std::make_unique<Built<Unit285>>(std::move(home), *model, images);
  } else if (const auto* model = emulator::oki::FindOkiModel(board)) {
    unit = std::make_unique<Built<UnitOki>>(std::move(home), *model, images);
  } else {
    ADD_FAILURE() << "no emulated board " << board;
    return nullptr;
  }
  // Runs once the constructor has taken the firmware through its start-up, so the pattern is laid
  // over whatever start-up left in the registers.
  unit->Prepare();
  return unit;
}

void CountingUnit::Prepare() {
  for (const int reg : kRegistersUnderCounters) SetData(reg, kDataPattern);
}

void CountingUnit::Run(int milliseconds) { Advance(milliseconds); }

// Each change of level is followed by 5 ms of panel time, so two changes in a row are never seen
// as one.
void CountingUnit::Line(unsigned n, bool high) {
  SetLine(n, high);
  Run(5);
}

void CountingUnit::Input(unsigned n, bool on) {
  SetInput(n, on);
  Run(5);
}

// One pulse is a low and then a high level, 10 ms in all, and the line is left high, which is its
// idle level.
void CountingUnit::Pulse(unsigned n, int times) {
  for (int i = 0; i < times; ++i) {
    Line(n, false);
    Line(n, true);
  }
}

// Puts four bytes together, lowest address in the lowest bits.
std::uint32_t CountingUnit::Word(std::uint32_t address) const {
  std::uint32_t value = 0;
  for (int k = 0; k < 4; ++k) value |= std::uint32_t{Byte(address + k)} << 8 * k;
  return value;
}

std::uint32_t CountingUnit::Counter(int c) const {
  return Word(shared_ + offsetof(LadderMemoryMap, CounterRegister) + 4 * c);
}

// Registers are two bytes apart, so Word also picks up the next register in its upper half, which
// the mask drops.
std::uint16_t CountingUnit::Data(int reg) const {
  return Word(shared_ + offsetof(LadderMemoryMap, Data_Reg_Arry) + 2 * reg) & 0xFFFF;
}

// A float fills two registers, reg in the low half and reg + 1 in the high half. The bits are
// copied as they are, not converted as an integer would be.
float CountingUnit::DataFloat(int reg) const {
  const std::uint32_t bits = Word(shared_ + offsetof(LadderMemoryMap, Data_Reg_Arry) + 2 * reg);
  float value = 0;
  std::memcpy(&value, &bits, 4);
  return value;
}

// Writes just two bytes, since a whole word would overwrite the next register.
void CountingUnit::SetData(int reg, std::uint16_t value) {
  const std::uint32_t address = shared_ + offsetof(LadderMemoryMap, Data_Reg_Arry) + 2 * reg;
  SetByte(address, static_cast<std::uint8_t>(value));
  SetByte(address + 1, static_cast<std::uint8_t>(value >> 8));
}

// Bit 900 is bit 4 of byte 112, as 112 * 8 = 896.
bool CountingUnit::InternalBit(int bit) const {
  return (Byte(shared_ + offsetof(LadderMemoryMap, InternalCoil) + bit / 8) >> (bit % 8) & 1) != 0;
}

// The other bits of the byte are kept, and the Pass at the end lets the firmware act on the change
// before the caller reads anything.
void CountingUnit::SetInternalBit(int bit, bool on) {
  const std::uint32_t address = shared_ + offsetof(LadderMemoryMap, InternalCoil) + bit / 8;
  const std::uint8_t mask = static_cast<std::uint8_t>(1u << (bit % 8));
  SetByte(address, static_cast<std::uint8_t>(on ? Byte(address) | mask : Byte(address) & ~mask));
  Pass();
}

// Also compares the coil in memory with the board's terminal, so call it only after the firmware
// has had time to carry the coil to the output.
bool CountingUnit::Output(int n) const {
  const bool coil =
      (Byte(shared_ + offsetof(LadderMemoryMap, OutputCoil) + n / 8) >> (n % 8) & 1) != 0;
  EXPECT_EQ(coil, Terminal(n)) << "Y" << n;
  return coil;
}

// Four bytes for each entry, indexed by input: X1's count is entry 1.
std::uint32_t CountingUnit::Totaliser(int b) const { return Word(totaliser_ + 4 * b); }

void CountingUnit::ExpectDataUntouched() const {
  for (const int reg : kRegistersUnderCounters) EXPECT_EQ(Data(reg), kDataPattern) << "D" << reg;
}

// X1 counts up; the reset check loads the reset value while the input is idle, edges while the
// reset bit is on leave the count there, and the preset output follows the count both ways.
void ExpectAnUpCounterCountsResetsAndSwitchesItsPreset(CountingUnit& unit) {
  // One edge short of the preset of 20, so that the single pulse further down is what switches Y3.
  unit.Pulse(1, 19);
  EXPECT_EQ(unit.Counter(kUpCounter), 19u);
  EXPECT_EQ(unit.Totaliser(1), 19u);
  EXPECT_EQ(unit.Counter(kDownCounter), 0u) << "the next counter stays";
  unit.Pass();
  EXPECT_FALSE(unit.Output(3));
  unit.Pulse(1, 1);
  unit.Pass();
  EXPECT_TRUE(unit.Output(3)) << "at its preset";
  unit.Input(5, true);
  unit.Pass();
  EXPECT_EQ(unit.Counter(kUpCounter), 10u);
  EXPECT_EQ(unit.Totaliser(1), 10u);
  EXPECT_FALSE(unit.Output(3)) << "a reset below the preset clears its output";
  unit.Pulse(1, 4);
  EXPECT_EQ(unit.Counter(kUpCounter), 10u) << "held while the reset bit is on";
  unit.Pass();
  unit.Input(5, false);
  unit.Pass();
  // From the reset value, 10 + 10 = 20, which is the preset again.
  unit.Pulse(1, 10);
  unit.Pass();
  EXPECT_EQ(unit.Counter(kUpCounter), 20u);
  EXPECT_EQ(unit.Totaliser(1), 20u);
  EXPECT_TRUE(unit.Output(3));
  unit.ExpectDataUntouched();
}

void ExpectADownCounterCountsFromItsResetRegisterToItsPreset(CountingUnit& unit) {
  unit.SetData(400, 50);
  unit.SetData(402, 45);
  unit.SetInternalBit(900, true);
  EXPECT_EQ(unit.Counter(kDownCounter), 50u);
  unit.SetInternalBit(900, false);
  // 50 - 4 = 46, still one above the preset of 45, so the next edge has to switch the bit.
  unit.Pulse(2, 4);
  EXPECT_EQ(unit.Counter(kDownCounter), 46u);
  EXPECT_FALSE(unit.InternalBit(910));
  unit.Pulse(2, 1);
  EXPECT_EQ(unit.Counter(kDownCounter), 45u);
  EXPECT_TRUE(unit.InternalBit(910));
  EXPECT_EQ(unit.Counter(kUpCounter), 0u) << "the neighbouring counters stay";
  EXPECT_EQ(unit.Counter(kDownCounter + 1), 0u);

  // Counts and presets are signed: a preset of -10 is reached only below zero.
  unit.SetData(400, 5);
  // Presets are 32 bits over two registers: D402 = 0xFFF6 and D403 = 0xFFFF make 0xFFFFFFF6, which
  // is -10. Compared unsigned, 4 would already be below it and the bit would come on too early.
  unit.SetData(402, 0xFFF6);
  unit.SetData(403, 0xFFFF);
  unit.SetInternalBit(900, true);
  unit.SetInternalBit(900, false);
  unit.Pulse(2, 1);
  EXPECT_EQ(unit.Counter(kDownCounter), 4u);
  EXPECT_FALSE(unit.InternalBit(910)) << "4 is above -10";
  // 4 - 14 = -10, so the count passes through zero on its way.
  unit.Pulse(2, 14);
  EXPECT_EQ(unit.Counter(kDownCounter), static_cast<std::uint32_t>(-10));
  EXPECT_TRUE(unit.InternalBit(910));
  unit.ExpectDataUntouched();
}

// Up while X4 is off, down while it is on, never below 0; the direction bit shows which.
void ExpectAQuadraturePairCountsByItsSecondInput(CountingUnit& unit) {
  unit.Pulse(3, 12);
  EXPECT_EQ(unit.Counter(kPairCounter), 12u);
  EXPECT_TRUE(unit.InternalBit(920));
  EXPECT_TRUE(unit.InternalBit(921));
  // A low line means that X4 is on, and so the pulses after it count down: 12 - 8 = 4.
  unit.Line(4, false);
  unit.Pulse(3, 8);
  EXPECT_EQ(unit.Counter(kPairCounter), 4u);
  EXPECT_FALSE(unit.InternalBit(920));
  EXPECT_FALSE(unit.InternalBit(921)) << "below its preset";
  // Ten more edges would give 4 - 10 = -6, but this counter stops at 0.
  unit.Pulse(3, 10);
  EXPECT_EQ(unit.Counter(kPairCounter), 0u);
  unit.Line(4, true);
  EXPECT_EQ(unit.Counter(kPairCounter), 0u) << "the second input's edges count nothing";
  unit.ExpectDataUntouched();
}

void ExpectTheRateIsTheEdgesPerSecond(CountingUnit& unit) {
  // At 10 ms a pulse, 300 pulses take 3 seconds at 100 a second. That fills the one-second span of
  // the rate several times over, and the limits allow 10 either way.
  unit.Pulse(1, 300);
  const float rate = unit.DataFloat(300);
  EXPECT_GT(rate, 90.0f);
  EXPECT_LT(rate, 110.0f);
  unit.ExpectDataUntouched();
}

}  // namespace orvek::firmware::test
