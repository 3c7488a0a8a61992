#include "emulator/cpu/arm_core.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace orvek::emulator {
namespace {

constexpr std::uint32_t kLines = 0x80000000;
constexpr std::uint32_t kUndefined = 0xE7F000F0;

std::vector<std::uint8_t> Program(const char* name) {
  std::ifstream file(std::string(ORVEK_TEST_PROGRAMS) + "/" + name + ".bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// 64 KB of RAM at 0, a register that drives the two interrupt lines and one that raises the IRQ.
class Board : public BusDevice {
 public:
  Board() : ram_(0x10000) {
    bus_.MapMemory(0, ram_, true);
    bus_.MapDevice(kLines, 8, *this);
  }

  void Load(const std::vector<std::uint8_t>& code) { std::ranges::copy(code, ram_.begin()); }
  void Put(std::uint32_t address, std::uint32_t word) { std::memcpy(&ram_[address], &word, 4); }
  std::uint32_t Word(std::uint32_t address) const {
    std::uint32_t word;
    std::memcpy(&word, &ram_[address], 4);
    return word;
  }

  bool Read(std::uint32_t, unsigned, std::uint32_t& value) override {
    value = lines_;
    return true;
  }
  bool Write(std::uint32_t offset, unsigned, std::uint32_t value) override {
    lines_ = offset == 0 ? value : lines_ | 1;
    core.SetIrqLine(lines_ & 1);
    core.SetFiqLine(lines_ & 2);
    return true;
  }

  /// Runs to the first stop.
  void RunToStop() {
    for (int i = 0; i < 1000 && !core.Stopped(); ++i) core.Run(1000);
  }

 private:
  std::vector<std::uint8_t> ram_;
  std::uint32_t lines_ = 0;
  AddressSpace bus_;

 public:
  ArmCore core{bus_};
};

TEST(ArmCore, NestedInterruptsKeepEveryModesRegisters) {
  Board board;
  board.Load(Program("nested_interrupts"));
  board.RunToStop();
  ASSERT_TRUE(board.core.Stopped());
  EXPECT_EQ(board.core.Stopped()->fault.kind, FaultKind::Undefined);
  EXPECT_EQ(board.Word(board.core.Stopped()->address), kUndefined);

  EXPECT_EQ(board.Word(0x8000), 2u) << "IRQs taken";
  EXPECT_EQ(board.Word(0x8004), 1u) << "FIQs taken";
  EXPECT_EQ(board.Word(0x8008), 2u) << "deepest nesting";
  EXPECT_EQ(board.Word(0x800C), 1u) << "software interrupts";
  EXPECT_EQ(board.Word(0x8010), 0u) << "nesting after the last return";

  ArmCore& core = board.core;
  EXPECT_EQ(core.CurrentMode(), Mode::System);
  EXPECT_EQ(core.Cpsr() & 0xF00000FF, 0xA000001Fu);
  for (unsigned n = 0; n <= 12; ++n) EXPECT_EQ(core.Reg(n), 0x10 + n) << "r" << n;
  EXPECT_EQ(core.BankedReg(Mode::User, 13), 0x7C00u);
  EXPECT_EQ(core.BankedReg(Mode::User, 14), 0x5F5F000Eu);
  for (unsigned n = 10; n <= 12; ++n) EXPECT_EQ(core.BankedReg(Mode::Fiq, n), 0xF1F00000 + n);
  EXPECT_EQ(core.BankedReg(Mode::Fiq, 13), 0x7000u);
  EXPECT_EQ(core.BankedReg(Mode::Irq, 13), 0x7400u);
  EXPECT_EQ(core.BankedReg(Mode::Supervisor, 13), 0x7800u);
  EXPECT_EQ(core.BankedSpsr(Mode::Supervisor), 0xA000001Fu) << "saved by the software interrupt";
}

TEST(ArmCore, InterruptsWaitForTheirMaskAndWakeAWaitingProcessor) {
  Board board;
  // 0: mcr p15, 0, r0, c7, c0, 4 (wait); 4: msr cpsr_c, #0x13 (unmask); 8: b 8; 0x18: b 0x18
  board.Put(0x00, 0xEE070F90);
  board.Put(0x04, 0xE321F013);
  board.Put(0x08, 0xEAFFFFFE);
  board.Put(0x18, 0xEAFFFFFE);
  ArmCore& core = board.core;
  EXPECT_EQ(core.Run(1), 1u);
  EXPECT_TRUE(core.IsWaiting());
  EXPECT_EQ(core.Run(500), 500u) << "time passes while it waits";
  EXPECT_EQ(core.Reg(15), 4u);

  core.SetIrqLine(true);  // masked, yet it wakes the processor
  EXPECT_FALSE(core.IsWaiting());
  core.Run(2);
  EXPECT_EQ(core.CurrentMode(), Mode::Irq) << "taken as soon as the mask clears";
  EXPECT_EQ(core.Reg(15), 0x18u);
  EXPECT_EQ(core.Reg(14), 0x0Cu);
  EXPECT_EQ(core.Spsr() & 0xFF, 0x13u);
  EXPECT_EQ(core.Cpsr() & psr::kIrqMasked, psr::kIrqMasked);
}

// The processor stops at the instruction with the address it touched, and stays stopped.
TEST(ArmCore, StopsOnWhatRealBoardsGetWrong) {
  struct Case {
    const char* name;
    std::uint32_t instruction;
    FaultKind kind;
    std::uint32_t faultAddress;
  };
  const Case cases[] = {
      {"word load at an odd address", 0xE5910000, FaultKind::Misaligned, 0x102},  // ldr r0, [r1]
      {"halfword store at an odd address", 0xE1C200B0, FaultKind::Misaligned, 0x103},  // strh
      {"load from nowhere", 0xE5930000, FaultKind::Unmapped, 0x40000000},       // ldr r0, [r3]
      {"block store to nowhere", 0xE8830003, FaultKind::Unmapped, 0x40000000},  // stmia r3
      {"undefined instruction", 0xE7F000F0, FaultKind::Undefined, 0x20},
      {"other coprocessor", 0xEE000E10, FaultKind::Undefined, 0x20},          // mcr p14
      {"branch into Thumb state", 0xE12FFF14, FaultKind::NotModelled, 0x20},  // bx r4
  };
  for (const Case& c : cases) {
    Board board;
    board.Put(0x20, c.instruction);
    ArmCore& core = board.core;
    core.SetReg(1, 0x102);
    core.SetReg(2, 0x103);
    core.SetReg(3, 0x40000000);
    core.SetReg(4, 0x101);
    core.SetReg(15, 0x20);
    EXPECT_EQ(core.Run(10), 0u) << c.name;
    ASSERT_TRUE(core.Stopped()) << c.name;
    EXPECT_EQ(core.Stopped()->fault.kind, c.kind) << c.name;
    EXPECT_EQ(core.Stopped()->fault.address, c.faultAddress) << c.name;
    EXPECT_EQ(core.Stopped()->address, 0x20u) << c.name;
    EXPECT_EQ(core.Run(10), 0u) << c.name;
  }
}

TEST(ArmCore, OffersUnknownInstructionsToTheHost) {
  Board board;
  board.Put(0x00, kUndefined);
  board.Put(0x40, kUndefined);
  ArmCore& core = board.core;
  core.SetUndefinedHook([&](std::uint32_t address, std::uint32_t instruction) {
    if (address != 0) return false;
    EXPECT_EQ(instruction, kUndefined);
    core.SetReg(15, 0x40);
    return true;
  });
  core.Run(10);
  ASSERT_TRUE(core.Stopped());
  EXPECT_EQ(core.Stopped()->address, 0x40u);
}

}  // namespace
}  // namespace orvek::emulator
