// The ladder image of an I/O unit as the build links it from the unit's model folder, run on the
// emulated Oki board: its entry called as the firmware calls it, and, with the linked h140
// firmware, its generated analog source reading the board's converter and driving its outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "emulator/boards/oki/board_oki.h"
#include "formats/board_oki.h"
#include "formats/check_byte.h"
#include "formats/flash_map.h"
#include "formats/ladder_memory_map.h"
#include "formats/power_down.h"
#include "tests/studio/build/support/oki_ladder_image.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"

namespace orvek::emulator::oki {
namespace {

namespace board = formats::oki;
namespace analog = board::analog;
using formats::kOkiFlashMap;
using formats::LadderMemoryMap;

constexpr model::ProductId kH140 = 901;
constexpr std::uint32_t kShared = board::kLadderMemory;
/// Where a call into the image returns: a loop of its own in RAM below the image's data.
constexpr std::uint32_t kReturn = 0x50000500;
constexpr std::uint32_t kStackTop = 0x50007F00;
constexpr std::uint32_t kLoop = 0xEAFFFFFE;

/// The channel counts at the analog board's converter of 10 mV and 100 mV, which the 4 to 20 mA
/// inputs reach at 2 and 20 mA.
constexpr std::uint16_t kLowCount = analog::Count(analog::CurrentMicrovolts(2000));
constexpr std::uint16_t kHighCount = analog::Count(analog::CurrentMicrovolts(20000));

Bytes ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

struct Ladder {
  Bytes image;
  std::uint32_t entry = 0, timers = 0, timerIndex = 0, timerOn = 0, timerOut = 0;
};

class OkiLadder : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = std::make_unique<orvek::test::TemporaryHome>();
    folder_ = std::make_unique<orvek::test::TemporaryFolder>();
    const build::test::OkiLadderImage linked =
        build::test::LinkOkiLadderImage(build::test::PanelToolchain(), *home_, folder_->Get(),
                                        kH140, build::test::CurrentLoopConfig(kH140));
    ASSERT_EQ(linked.failures, "");
    const Path elf = folder_->Get() / "MainLadder.o";
    auto symbol = [&](const char* name) {
      return build::test::SymbolAddress(elf, name).value_or(0);
    };
    ladder_ = std::make_unique<Ladder>(Ladder{.image = linked.image,
                                              .entry = symbol("ExecuteLogic"),
                                              .timers = symbol("Timers"),
                                              .timerIndex = symbol("TimerIndex"),
                                              .timerOn = symbol("TimerON"),
                                              .timerOut = symbol("TimerOut")});
  }
  static void TearDownTestSuite() {
    ladder_.reset();
    folder_.reset();
    home_.reset();
  }

  void SetUp() override {
    ASSERT_EQ(ladder_->entry, kOkiFlashMap.ladder.start);
    unit_ = std::make_unique<BoardOki>(*FindOkiModel("h140img"), StateFolder(state_.Get()));
    unit_->SetHost(&host_);
    unit_->PowerUp();
    Install(kOkiFlashMap.ladder, ladder_->image);
  }

  void Install(const formats::FlashArea& area, std::span<const std::uint8_t> bytes) {
    const std::span<std::uint8_t> flash = unit_->Flash().Contents();
    std::ranges::copy(bytes, flash.begin() + area.start);
    formats::AreaTrailer trailer;
    trailer.length = static_cast<std::uint32_t>(bytes.size());
    trailer.check = formats::CheckByte(bytes);
    std::memcpy(&flash[area.TrailerAddress()], &trailer, sizeof trailer);
  }
  void Run(PanelTime time) { ASSERT_FALSE(unit_->Run(time)) << unit_->Stopped()->Describe(); }

  /// Calls the entry with `command` in r0 as the firmware's call through its pointer does, and
  /// runs until it returns.
  void Call(std::uint32_t command) {
    Write32(kReturn, kLoop);
    unit_->StartProcessor(ladder_->entry);
    ArmCore& core = unit_->Core();
    core.SetReg(0, command);
    core.SetReg(1, 0);
    core.SetReg(13, kStackTop);
    core.SetReg(14, kReturn);
    for (int slice = 0; slice < 100 && core.Reg(15) != kReturn; ++slice) Run(Microseconds(20));
    ASSERT_EQ(core.Reg(15), kReturn) << "command " << command << " did not return";
  }

  std::uint8_t Byte(std::uint32_t address) { return unit_->Bus().Read8(address); }
  void Write8(std::uint32_t address, std::uint8_t value) { unit_->Bus().Write8(address, value); }
  void Write32(std::uint32_t address, std::uint32_t value) { unit_->Bus().Write32(address, value); }
  /// The linked h140 firmware with an application, the unit's calibration in its flash: every
  /// channel's mV and mA points at 10 and 100 mV, the current outputs over the whole of their
  /// latch.
  void InstallFirmware() {
    const Bytes firmware = ReadFile(ORVEK_FWH140IMG);
    ASSERT_FALSE(firmware.empty()) << ORVEK_FWH140IMG;
    std::ranges::copy(firmware, unit_->Flash().Contents().begin() + kOkiFlashMap.firmware.start);
    Install(kOkiFlashMap.application, Bytes(256, 0));
    namespace data = board::board_data;
    for (unsigned channel = 0; channel < 4; ++channel) {
      const std::uint16_t words[10] = {kLowCount, kHighCount, kLowCount, kHighCount, 0,
                                       0,         0,          4095,      0,          4095};
      std::memcpy(&unit_->Flash().Contents()[data::kCalibrationBlock + 20 * channel], words,
                  sizeof words);
    }
  }

  std::uint16_t Register(std::size_t area, int n) {
    return static_cast<std::uint16_t>(Byte(kShared + area + 2 * n) |
                                      Byte(kShared + area + 2 * n + 1) << 8);
  }
  void SetRegister(std::size_t area, int n, std::uint16_t value) {
    Write8(kShared + area + 2 * n, value & 0xFF);
    Write8(kShared + area + 2 * n + 1, value >> 8);
  }
  bool Bit(std::uint32_t address, int n) { return (Byte(address + n / 8) >> n % 8 & 1) != 0; }
  void SetBit(std::uint32_t address, int n, bool on) {
    const std::uint8_t byte = Byte(address + n / 8);
    const auto bit = static_cast<std::uint8_t>(1u << n % 8);
    Write8(address + n / 8, on ? byte | bit : byte & ~bit);
  }

  static constexpr std::size_t kTimerRegisters = offsetof(LadderMemoryMap, TimerRegister);
  static constexpr std::size_t kDataRegisters = offsetof(LadderMemoryMap, Data_Reg_Arry);
  static constexpr std::size_t kCounters = offsetof(LadderMemoryMap, CounterRegister);
  static constexpr std::uint32_t kInputCoils = kShared + offsetof(LadderMemoryMap, InputCoil);
  static constexpr std::uint32_t kOutputCoils = kShared + offsetof(LadderMemoryMap, OutputCoil);
  static constexpr std::uint32_t kInternalCoils = kShared + offsetof(LadderMemoryMap, InternalCoil);

  inline static std::unique_ptr<orvek::test::TemporaryHome> home_;
  inline static std::unique_ptr<orvek::test::TemporaryFolder> folder_;
  inline static std::unique_ptr<Ladder> ladder_;

  orvek::test::TemporaryFolder state_;
  struct : BoardHost {
    void Enter() override {}
  } host_;
  std::unique_ptr<BoardOki> unit_;
};

TEST_F(OkiLadder, ImmediateCommandsReachTheUnitsOwnPinsAndOnlyTheLowByteCounts) {
  Call(0);
  // As the firmware's start-up leaves them: outputs 8 to 11 off, driven by port C.
  Write32(board::gpio::Address(board::gpio::C, board::gpio::kOutput), 0x0F);
  Write32(board::gpio::Address(board::gpio::C, board::gpio::kMode), 0x0F);
  unit_->SetDigitalInput(0, true);
  unit_->SetDigitalInput(9, true);
  Call(100);
  Call(109);
  Call(101);
  EXPECT_TRUE(Bit(kInputCoils, 0)) << "input 0's pin is low: X0000 is on";
  EXPECT_TRUE(Bit(kInputCoils, 9));
  EXPECT_FALSE(Bit(kInputCoils, 1));

  SetBit(kOutputCoils, 9, true);
  Call(39);
  EXPECT_TRUE(unit_->OutputOn(9));
  EXPECT_FALSE(unit_->OutputOn(8));

  Write8(kOutputCoils, 0x05);
  Call(286);
  EXPECT_EQ(unit_->OutputLatch(), 0xFA) << "286 refreshes the latch as 30 does";
  Write8(kOutputCoils, 0x03);
  for (std::uint32_t command = 7; command < 30; ++command) Call(command);
  EXPECT_EQ(unit_->OutputLatch(), 0xFA) << "7 to 29 do nothing";
  Call(30);
  EXPECT_EQ(unit_->OutputLatch(), 0xFC);
}

TEST_F(OkiLadder, TheTickCountsEnabledTimersDownAndWrapsFromZeroWithoutTheirDoneBit) {
  Call(0);
  Write32(ladder_->timers, 5);
  Write32(ladder_->timers + 4, 6);
  Write32(ladder_->timerIndex, 2);
  SetBit(ladder_->timerOn, 5, true);
  SetRegister(kTimerRegisters, 5, 1);
  SetRegister(kTimerRegisters, 6, 40);
  Call(2);
  EXPECT_EQ(Register(kTimerRegisters, 5), 0);
  EXPECT_TRUE(Bit(ladder_->timerOut, 5));
  EXPECT_EQ(Register(kTimerRegisters, 6), 40) << "T0006's enable bit is clear";

  SetBit(ladder_->timerOut, 5, false);
  Call(2);
  EXPECT_EQ(Register(kTimerRegisters, 5), 65535);
  EXPECT_FALSE(Bit(ladder_->timerOut, 5));
  // Only the command's low byte counts, whatever the caller leaves in the rest of the word.
  Call(258);
  EXPECT_EQ(Register(kTimerRegisters, 5), 65534) << "258 ticks as 2 does";
  Call(257);
  Call(259);
  EXPECT_EQ(Register(kTimerRegisters, 5), 65534) << "257 and 259 run no block and no tick";

  // Command 0 again (here as 256) starts the image's own data afresh and leaves the shared block
  // alone.
  SetRegister(kDataRegisters, 7, 0x1234);
  SetRegister(kCounters, 3, 77);
  SetBit(kInternalCoils, 12, true);
  SetBit(kOutputCoils, 2, true);
  Call(256);
  EXPECT_EQ(unit_->Bus().Read32(ladder_->timerIndex), 0u) << "256 empties the timer list as 0";
  EXPECT_FALSE(Bit(ladder_->timerOn, 5));
  Call(2);
  EXPECT_EQ(Register(kTimerRegisters, 5), 65534);
  EXPECT_EQ(Register(kDataRegisters, 7), 0x1234);
  EXPECT_EQ(Register(kCounters, 3), 77);
  EXPECT_TRUE(Bit(kInternalCoils, 12));
  EXPECT_TRUE(Bit(kOutputCoils, 2));
}

TEST_F(OkiLadder, TheLinkedFirmwareReadsACurrentLoopAndDrivesEachOutputFromItsOwnRegister) {
  InstallFirmware();
  unit_->Analog().SetInput(0, analog::CurrentMicrovolts(12000));
  unit_->Analog().SetColdJunction(25);
  unit_->StartProcessor(kOkiFlashMap.firmware.start);
  // The image starts its main loop after its start delay of 13.6 s.
  for (int waited = 0; waited < 16000 && Register(kDataRegisters, 140) == 0; waited += 100) {
    Run(Milliseconds(100));
  }
  EXPECT_EQ(Register(kDataRegisters, 140), 2047) << "12 mA is the middle of 4 to 20 mA";

  SetRegister(kDataRegisters, 144, 1000);
  SetRegister(kDataRegisters, 145, 2000);
  SetRegister(kDataRegisters, 0, 3000);
  Run(Milliseconds(200));
  EXPECT_EQ(unit_->Analog().Output(0), 1000);
  EXPECT_EQ(unit_->Analog().Output(1), 2000);
  EXPECT_EQ(unit_->Analog().Output(2), 3000);
  EXPECT_EQ(unit_->Analog().Output(3), 3000);

  unit_->Analog().SetInput(0, analog::CurrentMicrovolts(20000));
  Run(Milliseconds(200));
  EXPECT_EQ(Register(kDataRegisters, 140), 4095);
}

TEST_F(OkiLadder, AUnitWithALadderKeepsItsCountersOverAPowerFail) {
  // The ladder's start clears its own data over the RAM routines; the save, in the power-fail
  // interrupt, runs them all the same. The unit saves and restores from its start on, before its
  // start delay has passed.
  InstallFirmware();
  const std::uint32_t counter = kShared + formats::kRetentiveCounterStart + 4 * (130 - 128);
  for (int start = 0; start < 2; ++start) {
    unit_->StartProcessor(kOkiFlashMap.firmware.start);
    Run(Milliseconds(1000));
    if (start == 1) break;
    Write32(counter, 1234);
    unit_->PowerFail();
    Run(BoardOki::kHoldUp);
    ASSERT_FALSE(unit_->Powered());
    unit_->PowerUp();
  }
  EXPECT_EQ(unit_->Bus().Read32(counter), 1234u);
}

}  // namespace
}  // namespace orvek::emulator::oki
