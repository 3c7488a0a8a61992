/*
 * Runs the same random ARM programs on ArmCore and on the Unicorn engine and demands equal
 * results. Each round gives both processors their own copy of one program and runs them in step
 * over a prologue that loads the banked registers, the random body, and an epilogue that stores
 * the banked registers. Registers and CPSR are compared after the body, memory after the epilogue,
 * so the memory comparison covers the banked state too.
 */
#include <gtest/gtest.h>
#include <unicorn/unicorn.h>

#include <array>
#include <cstring>

#include "emulator/cpu/arm_core.h"
#include "tests/emulator/cpu/random_program.h"

namespace orvek::emulator {
namespace {

using test::ProgramLayout;
using test::RandomProgram;

constexpr std::uint32_t kStartStatus = 0xD3;  // supervisor mode, both interrupts masked

struct Outcome {
  std::array<std::uint32_t, 15> registers{};
  std::uint32_t cpsr = 0;
  std::vector<std::uint8_t> data;
};

// Pads the code with zeros to the whole mapped area. The program must fit into 0x10000 bytes,
// which is 16384 instructions.
std::vector<std::uint8_t> CodeBytes(const RandomProgram& program) {
  std::vector<std::uint8_t> bytes(ProgramLayout::kCodeSize);
  std::memcpy(bytes.data(), program.code.data(), program.code.size() * 4);
  return bytes;
}

class OurCore {
 public:
  explicit OurCore(const RandomProgram& program) : code_(CodeBytes(program)), data_(program.data) {
    bus_.MapMemory(ProgramLayout::kCode, code_, false);
    bus_.MapMemory(ProgramLayout::kData, data_, true);
    core_.SetCpsr(kStartStatus);
    core_.SetReg(15, ProgramLayout::kCode);
  }

  // Goes in steps of one so that the PC can be compared with the address between steps; the limit
  // ends a loop that would never get there.
  void RunTo(std::uint32_t address) {
    for (int limit = 100000; core_.Reg(15) != address && !core_.Stopped() && limit > 0; --limit) {
      core_.Run(1);
    }
    if (core_.Stopped()) FAIL() << "stopped: " << core_.Stopped()->fault.what;
  }

  ArmCore& Core() { return core_; }

  Outcome Registers() const {
    Outcome outcome;
    for (unsigned n = 0; n < 15; ++n) outcome.registers[n] = core_.Reg(n);
    outcome.cpsr = core_.Cpsr();
    return outcome;
  }
  const std::vector<std::uint8_t>& Data() const { return data_; }

 private:
  // The order of these members matters: core_ is built from bus_, and bus_ maps the two vectors,
  // so each is constructed after what it uses and destroyed before it.
  std::vector<std::uint8_t> code_;
  std::vector<std::uint8_t> data_;
  AddressSpace bus_;
  ArmCore core_{bus_};
};

class Unicorn {
 public:
  explicit Unicorn(const RandomProgram& program) {
    Check(uc_open(UC_ARCH_ARM, UC_MODE_ARM, &uc_));
    Check(uc_ctl_set_cpu_model(uc_, UC_CPU_ARM_TI925T));
    Check(uc_mem_map(uc_, ProgramLayout::kCode, ProgramLayout::kCodeSize, UC_PROT_ALL));
    Check(uc_mem_map(uc_, ProgramLayout::kData, ProgramLayout::kDataSize, UC_PROT_ALL));
    const std::vector<std::uint8_t> code = CodeBytes(program);
    Check(uc_mem_write(uc_, ProgramLayout::kCode, code.data(), code.size()));
    Check(uc_mem_write(uc_, ProgramLayout::kData, program.data.data(), program.data.size()));
    Write(UC_ARM_REG_CPSR, kStartStatus);
  }
  ~Unicorn() { uc_close(uc_); }

  // Unicorn stops before it executes the instruction at `to`; the two zeros set no limit on time
  // or instruction count. Registers and memory carry over from one call to the next.
  void Run(std::uint32_t from, std::uint32_t to) {
    const uc_err error = uc_emu_start(uc_, from, to, 0, 0);
    ASSERT_EQ(error, UC_ERR_OK) << uc_strerror(error) << " at " << std::hex << Read(UC_ARM_REG_PC);
  }

  std::uint32_t Read(int reg) {
    std::uint32_t value = 0;
    Check(uc_reg_read(uc_, reg, &value));
    return value;
  }
  void Write(int reg, std::uint32_t value) { Check(uc_reg_write(uc_, reg, &value)); }

  Outcome Registers() {
    Outcome outcome;
    constexpr int kIds[15] = {UC_ARM_REG_R0,  UC_ARM_REG_R1, UC_ARM_REG_R2,  UC_ARM_REG_R3,
                              UC_ARM_REG_R4,  UC_ARM_REG_R5, UC_ARM_REG_R6,  UC_ARM_REG_R7,
                              UC_ARM_REG_R8,  UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11,
                              UC_ARM_REG_R12, UC_ARM_REG_SP, UC_ARM_REG_LR};
    for (unsigned n = 0; n < 15; ++n) outcome.registers[n] = Read(kIds[n]);
    outcome.cpsr = Read(UC_ARM_REG_CPSR);
    return outcome;
  }
  std::vector<std::uint8_t> Data() {
    std::vector<std::uint8_t> data(ProgramLayout::kDataSize);
    Check(uc_mem_read(uc_, ProgramLayout::kData, data.data(), data.size()));
    return data;
  }

 private:
  // ASSERT_EQ contains a plain return, so it cannot stand in a constructor or in a function with a
  // result; this wrapper serves both.
  static void Check(uc_err error) { ASSERT_EQ(error, UC_ERR_OK) << uc_strerror(error); }

  uc_engine* uc_ = nullptr;
};

std::string Listing(const RandomProgram& program) {
  std::string text;
  char line[40];
  for (std::size_t i = program.bodyStart; i < program.epilogueStart; ++i) {
    std::snprintf(line, sizeof line, "%08X: %08X\n", program.Address(i), program.code[i]);
    text += line;
  }
  return text;
}

// Registers, flags, every mode's banked registers and saved status, and memory.
TEST(ArmCoreMatchesUnicorn, OnRandomInstructionSequences) {
  std::mt19937 random(20261228);
  for (int round = 0; round < 300; ++round) {
    const RandomProgram program = test::MakeRandomProgram(random, 150);
    const std::uint32_t body = program.Address(program.bodyStart);
    const std::uint32_t epilogue = program.Address(program.epilogueStart);
    const std::uint32_t end = program.Address(program.code.size());

    OurCore ours(program);
    Unicorn peer(program);
    ours.RunTo(body);
    peer.Run(ProgramLayout::kCode, body);
    // Set only now, because the prologue uses r0 as its table pointer.
    for (unsigned n = 0; n < 8; ++n) {
      ours.Core().SetReg(n, program.low[n]);
      peer.Write(UC_ARM_REG_R0 + int(n), program.low[n]);
    }
    // Replaces NZCV and keeps the mode and the interrupt masks: flags of 0x60000000 turn 0xD3 into
    // 0x600000D3.
    ours.Core().SetCpsr((ours.Core().Cpsr() & 0x0FFFFFFF) | program.flags);
    peer.Write(UC_ARM_REG_CPSR, (peer.Read(UC_ARM_REG_CPSR) & 0x0FFFFFFF) | program.flags);

    ours.RunTo(epilogue);
    peer.Run(body, epilogue);
    const Outcome mine = ours.Registers();
    const Outcome theirs = peer.Registers();
    // Compared before the epilogue runs, since that overwrites r0 and r1 and switches modes.
    for (unsigned n = 0; n < 15; ++n) {
      ASSERT_EQ(mine.registers[n], theirs.registers[n]) << "r" << n << " in round " << round << "\n"
                                                        << Listing(program);
    }
    ASSERT_EQ(mine.cpsr, theirs.cpsr) << "round " << round << "\n" << Listing(program);

    ours.RunTo(end);
    peer.Run(epilogue, end);
    const std::vector<std::uint8_t> theirData = peer.Data();
    // An address from 0x100400 on lies in the epilogue's dump, 64 bytes a mode: 0x10045C is 0x400
    // + 64 + 28, the saved status of the second mode, 0x12.
    const auto difference = std::ranges::mismatch(ours.Data(), theirData);
    ASSERT_TRUE(difference.in1 == ours.Data().end())
        << "memory at " << std::hex << ProgramLayout::kData + (difference.in1 - ours.Data().begin())
        << " in round " << std::dec << round << "\n"
        << Listing(program);
  }
}

}  // namespace
}  // namespace orvek::emulator
