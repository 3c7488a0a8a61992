// An ARMv4 processor in ARM state, as the ARM7TDMI and ARM9TDMI cores run it, with BX. It knows no
// machine: it reads and writes an `AddressSpace`, and a board drives its two interrupt lines.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include "emulator/cpu/address_space.h"
#include "emulator/cpu/guest_fault.h"

namespace orvek::emulator {

enum class Mode : std::uint8_t {
  User = 0x10,
  Fiq = 0x11,
  Irq = 0x12,
  Supervisor = 0x13,
  Abort = 0x17,
  Undefined = 0x1B,
  System = 0x1F,
};

namespace psr {
inline constexpr std::uint32_t kN = 1u << 31;
inline constexpr std::uint32_t kZ = 1u << 30;
inline constexpr std::uint32_t kC = 1u << 29;
inline constexpr std::uint32_t kV = 1u << 28;
inline constexpr std::uint32_t kIrqMasked = 1u << 7;
inline constexpr std::uint32_t kFiqMasked = 1u << 6;
inline constexpr std::uint32_t kThumb = 1u << 5;
inline constexpr std::uint32_t kModeBits = 0x1F;
}  // namespace psr

/// Where the processor stopped, and why. `address` is the instruction's.
struct CoreStop {
  GuestFault fault;
  std::uint32_t address = 0;
};

class ArmCore {
 public:
  /// Offered an instruction that the processor does not know, with its address. Returning true
  /// means the host has carried it out (and may have moved the program counter); false stops.
  using UndefinedHook = std::function<bool(std::uint32_t address, std::uint32_t instruction)>;

  explicit ArmCore(AddressSpace& bus);

  /// Supervisor mode, both interrupts masked, at address 0.
  void Reset();

  /// Runs for at most `instructions` instruction times and returns how many passed. Time passes
  /// while the processor waits for an interrupt. It returns early on a stop or a `RequestBreak`.
  std::uint64_t Run(std::uint64_t instructions);

  /// Ends the current `Run` after the instruction that is executing. For devices that need the
  /// time to be right, such as one that has just raised an interrupt.
  void RequestBreak() { attention_ |= kBreak; }

  void SetIrqLine(bool active);
  void SetFiqLine(bool active);

  /// Entered by the program, left when an interrupt line is active, masked or not.
  bool IsWaiting() const { return waiting_; }
  void WaitForInterrupt();

  const std::optional<CoreStop>& Stopped() const { return stop_; }

  void SetUndefinedHook(UndefinedHook hook) { undefinedHook_ = std::move(hook); }

  /// Registers of the current mode; 15 is the address of the next instruction.
  std::uint32_t Reg(unsigned n) const { return n == 15 ? pc_ : r_[n]; }
  void SetReg(unsigned n, std::uint32_t value);
  std::uint32_t Cpsr() const { return cpsr_; }
  /// Switches the register banks when the mode changes.
  void SetCpsr(std::uint32_t value);
  /// The saved status of the current mode; user and system mode have none and read the CPSR.
  std::uint32_t Spsr() const;
  void SetSpsr(std::uint32_t value);
  Mode CurrentMode() const { return Mode(cpsr_ & psr::kModeBits); }

  /// Register n as `mode` sees it, whatever the current mode.
  std::uint32_t BankedReg(Mode mode, unsigned n) const;
  std::uint32_t BankedSpsr(Mode mode) const;

  /// Instruction times since construction: the board's clock. It is exact inside an
  /// instruction too, so that a device can take the time of an access from it.
  const std::uint64_t& Elapsed() const { return elapsed_; }
  /// Lets time pass while the processor is held, such as while the host serves the board.
  void PassTime(std::uint64_t instructions) { elapsed_ += instructions; }

 private:
  static constexpr std::uint8_t kInterruptReady = 1;
  static constexpr std::uint8_t kBreak = 2;
  static constexpr std::uint8_t kWaiting = 4;

  enum Bank : std::uint8_t {
    kUserBank,
    kFiqBank,
    kIrqBank,
    kSupervisorBank,
    kAbortBank,
    kUndefinedBank
  };
  static std::optional<Bank> BankOf(std::uint32_t modeBits);

  bool Attend();
  void UpdateInterruptState();
  void EnterException(Mode mode, std::uint32_t vector, std::uint32_t returnAddress);
  void SwitchBank(Bank from, Bank to);

  void Execute(std::uint32_t instruction);
  void DataProcessing(std::uint32_t instruction, std::uint32_t operand, bool shifterCarry);
  std::uint32_t ShiftedRegister(std::uint32_t instruction, bool& carry) const;
  void Multiply(std::uint32_t instruction);
  void MultiplyLong(std::uint32_t instruction);
  void Swap(std::uint32_t instruction);
  void HalfwordTransfer(std::uint32_t instruction);
  void SingleTransfer(std::uint32_t instruction, std::uint32_t offset);
  void BlockTransfer(std::uint32_t instruction);
  void StatusToRegister(std::uint32_t instruction);
  void StatusFromValue(std::uint32_t instruction, std::uint32_t value);
  void Coprocessor(std::uint32_t instruction);
  void ExchangeBranch(std::uint32_t instruction);
  void UndefinedInstruction(std::uint32_t instruction);

  void WriteResult(unsigned rd, std::uint32_t value) {
    if (rd == 15) {
      pc_ = value & ~3u;
    } else {
      r_[rd] = value;
    }
  }
  void SetNz(std::uint32_t result) {
    cpsr_ = (cpsr_ & ~(psr::kN | psr::kZ)) | (result & psr::kN) | (result == 0 ? psr::kZ : 0);
  }

  std::uint32_t Load32(std::uint32_t address) const;
  std::uint32_t Load16(std::uint32_t address) const;
  void Store32(std::uint32_t address, std::uint32_t value);
  void Store16(std::uint32_t address, std::uint32_t value);
  // The bus's fast paths, without its checks of alignment.
  std::uint32_t Word(std::uint32_t address) const {
    if (const std::uint8_t* page = readPages_[address / AddressSpace::kPageSize]) {
      std::uint32_t value;
      std::memcpy(&value, page + address % AddressSpace::kPageSize, 4);
      return value;
    }
    return bus_.Read32(address);
  }
  std::uint32_t Fetch(std::uint32_t address) const {
    if (const std::uint8_t* page = readPages_[address / AddressSpace::kPageSize]) {
      std::uint32_t value;
      std::memcpy(&value, page + address % AddressSpace::kPageSize, 4);
      return value;
    }
    return bus_.Fetch32(address);
  }
  void PutWord(std::uint32_t address, std::uint32_t value) {
    if (std::uint8_t* page = writePages_[address / AddressSpace::kPageSize]) {
      std::memcpy(page + address % AddressSpace::kPageSize, &value, 4);
    } else {
      bus_.Write32(address, value);
    }
  }

  AddressSpace& bus_;
  const std::uint8_t* const* readPages_;
  std::uint8_t* const* writePages_;
  /// r_[15] holds the executing instruction's address plus 8, as the instruction reads it.
  std::array<std::uint32_t, 16> r_{};
  std::uint32_t pc_ = 0;  ///< The next instruction.
  std::uint32_t cpsr_ = 0;
  std::array<std::array<std::uint32_t, 7>, 6> banks_{};  ///< r8 to r14; only FIQ banks r8 to r12.
  std::array<std::uint32_t, 6> spsr_{};
  bool irqLine_ = false;
  bool fiqLine_ = false;
  bool waiting_ = false;
  std::uint8_t attention_ = 0;
  std::uint64_t elapsed_ = 0;
  std::optional<CoreStop> stop_;
  UndefinedHook undefinedHook_;
};

}  // namespace orvek::emulator
