/*
 * Interprets ARM-state instructions against an address space. Run takes pending interrupts through
 * Attend, fetches one word, tests its condition and hands it to Execute, which picks a handler
 * from the instruction bits. Handlers read the program counter from r_[15], which is 8 ahead of
 * the instruction, and branch by writing pc_, the address to fetch next. A GuestFault thrown
 * anywhere in an instruction unwinds to Run, which records it in stop_ and refuses to run again
 * until Reset. Mode changes go through SetCpsr, which swaps the banked registers and recomputes
 * whether an interrupt can be taken.
 */
#include "emulator/cpu/arm_core.h"

#include <bit>
#include <string>

namespace orvek::emulator {

namespace {

// Only these exceptions are entered through a vector. Undefined instructions and bad accesses
// raise a GuestFault instead and stop the run.
constexpr std::uint32_t kResetVector = 0x00;
constexpr std::uint32_t kSoftwareInterruptVector = 0x08;
constexpr std::uint32_t kIrqVector = 0x18;
constexpr std::uint32_t kFiqVector = 0x1C;

constexpr unsigned kLinkRegister = 14;
constexpr unsigned kProgramCounter = 15;

// The identification and cache type that an ARM922T reports through CP15 register 0.
constexpr std::uint32_t kProcessorId = 0x41129200;
constexpr std::uint32_t kCacheType = 0x0D172172;

constexpr unsigned kSystemControlCoprocessor = 15;
constexpr std::uint32_t kImplementedStatusBits = 0xF00000FF;

constexpr bool Bit(std::uint32_t value, unsigned n) { return (value >> n) & 1; }

// For each condition code, the flag values (NZCV as a 4-bit number) under which it passes.
constexpr std::array<std::uint16_t, 16> MakeConditionTable() {
  // Bit f of entry c is set when condition c passes with flags f. For EQ (code 0) the flags with Z
  // set are 4 to 7 and 12 to 15, so the entry is 0xF0F0. Code 15 never passes, and its entry stays
  // 0.
  std::array<std::uint16_t, 16> table{};
  for (unsigned flags = 0; flags < 16; ++flags) {
    const bool n = flags & 8, z = flags & 4, c = flags & 2, v = flags & 1;
    const bool passes[16] = {z,    !z,      c,       !c,     n,      !n,           v,
                             !v,   c && !z, !c || z, n == v, n != v, !z && n == v, z || n != v,
                             true, false};
    for (unsigned cond = 0; cond < 16; ++cond) {
      if (passes[cond]) table[cond] |= std::uint16_t(1u << flags);
    }
  }
  return table;
}
constexpr std::array<std::uint16_t, 16> kConditionPasses = MakeConditionTable();
constexpr unsigned kConditionNever = 0xF;

struct Sum {
  std::uint32_t value;
  bool carry;
  bool overflow;
};

// Subtraction uses this too, as x + ~y + 1, which gives ARM's carry meaning "no borrow": 5 - 3
// adds up to 0x100000002, so carry is set, while 3 - 5 gives 0xFFFFFFFE with carry clear. Overflow
// means that both inputs had the same sign and the result has the other, as in 0x7FFFFFFF + 1 =
// 0x80000000.
Sum AddWithCarry(std::uint32_t x, std::uint32_t y, bool carryIn) {
  const std::uint64_t wide = std::uint64_t{x} + y + carryIn;
  const auto value = static_cast<std::uint32_t>(wide);
  return {value, (wide >> 32) != 0, ((~(x ^ y) & (x ^ value)) >> 31) != 0};
}

}  // namespace

// The two page tables are fetched once and kept, so they must stay at the same place for the life
// of the core. Their entries are looked up on every access, and a null entry sends that access to
// the bus.
ArmCore::ArmCore(AddressSpace& bus)
    : bus_(bus), readPages_(bus.ReadPages()), writePages_(bus.WritePages()) {
  Reset();
}

// Empty for bit patterns that name no mode. Callers that dereference the result for cpsr_ rely on
// its mode bits being valid, which holds because only Reset and SetCpsr write them.
std::optional<ArmCore::Bank> ArmCore::BankOf(std::uint32_t modeBits) {
  switch (Mode(modeBits)) {
    case Mode::User:
    case Mode::System:
      return kUserBank;
    case Mode::Fiq:
      return kFiqBank;
    case Mode::Irq:
      return kIrqBank;
    case Mode::Supervisor:
      return kSupervisorBank;
    case Mode::Abort:
      return kAbortBank;
    case Mode::Undefined:
      return kUndefinedBank;
  }
  return std::nullopt;
}

void ArmCore::Reset() {
  // On construction cpsr_ is still 0, which is no mode, so the fallback makes this a switch from
  // supervisor to itself and nothing is copied. Later resets save the live registers into their
  // bank first. Register contents, line levels and elapsed time survive a reset.
  SwitchBank(BankOf(cpsr_ & psr::kModeBits).value_or(kSupervisorBank), kSupervisorBank);
  cpsr_ = std::uint32_t(Mode::Supervisor) | psr::kIrqMasked | psr::kFiqMasked;
  pc_ = kResetVector;
  waiting_ = false;
  stop_.reset();
  attention_ = 0;
  UpdateInterruptState();
}

// The live registers are in r_, so the bank of the current mode is stale until it is switched out.
// Index i of a bank is register 8 + i. Modes other than FIQ share r8 to r12 through the user
// bank's first five entries and keep only r13 and r14 of their own, at indexes 5 and 6.
void ArmCore::SwitchBank(Bank from, Bank to) {
  if (from == to) return;
  auto& old = banks_[from];
  if (from == kFiqBank) {
    for (unsigned i = 0; i < 7; ++i) old[i] = r_[8 + i];
  } else {
    for (unsigned i = 0; i < 5; ++i) banks_[kUserBank][i] = r_[8 + i];
    old[5] = r_[13];
    old[6] = r_[14];
  }
  const auto& next = banks_[to];
  if (to == kFiqBank) {
    for (unsigned i = 0; i < 7; ++i) r_[8 + i] = next[i];
  } else {
    for (unsigned i = 0; i < 5; ++i) r_[8 + i] = banks_[kUserBank][i];
    r_[13] = next[5];
    r_[14] = next[6];
  }
}

// Writing 15 moves the next fetch, not r_[15], which Run sets afresh for each instruction. This is
// how an undefined-instruction hook can redirect the program.
void ArmCore::SetReg(unsigned n, std::uint32_t value) {
  if (n == kProgramCounter) {
    pc_ = value & ~3u;
  } else {
    r_[n] = value;
  }
}

void ArmCore::SetCpsr(std::uint32_t value) {
  // Both checks come before any change, so a rejected value leaves the registers and the status as
  // they were.
  const std::optional<Bank> to = BankOf(value & psr::kModeBits);
  if (!to) {
    throw GuestFault{FaultKind::GuestError, r_[kProgramCounter] - 8,
                     "processor mode " + Hex(value & psr::kModeBits)};
  }
  if (value & psr::kThumb) throw GuestFault{FaultKind::NotModelled, pc_, "Thumb state"};
  SwitchBank(*BankOf(cpsr_ & psr::kModeBits), *to);
  cpsr_ = value;
  // Needed because the new value may mask or unmask a line that is already active. Code that
  // writes cpsr_ directly may therefore touch only the condition flags.
  UpdateInterruptState();
}

std::uint32_t ArmCore::Spsr() const {
  const Bank bank = *BankOf(cpsr_ & psr::kModeBits);
  return bank == kUserBank ? cpsr_ : spsr_[bank];
}

void ArmCore::SetSpsr(std::uint32_t value) {
  const Bank bank = *BankOf(cpsr_ & psr::kModeBits);
  // Without a saved status in user and system mode, the write is dropped.
  if (bank != kUserBank) spsr_[bank] = value;
}

std::uint32_t ArmCore::BankedReg(Mode mode, unsigned n) const {
  const Bank current = *BankOf(cpsr_ & psr::kModeBits);
  const Bank wanted = *BankOf(std::uint32_t(mode));
  if (n < 8 || n == kProgramCounter || wanted == current) return Reg(n);
  // The wanted mode is not the current one here. FIQ's r8 to r12 are then in its bank; another
  // mode's are live in r_ unless FIQ is running, in which case they were parked in the user bank.
  if (n <= 12) {
    if (wanted == kFiqBank) return banks_[kFiqBank][n - 8];
    return current == kFiqBank ? banks_[kUserBank][n - 8] : r_[n];
  }
  return banks_[wanted][n - 8];
}

std::uint32_t ArmCore::BankedSpsr(Mode mode) const {
  const Bank bank = *BankOf(std::uint32_t(mode));
  // Gives 0 where Spsr would give the CPSR, since the CPSR does not belong to the mode asked
  // about.
  return bank == kUserBank ? 0 : spsr_[bank];
}

void ArmCore::SetIrqLine(bool active) {
  irqLine_ = active;
  UpdateInterruptState();
}

void ArmCore::SetFiqLine(bool active) {
  fiqLine_ = active;
  UpdateInterruptState();
}

void ArmCore::WaitForInterrupt() {
  // An active line counts as the wake-up even when masked, so the processor does not go to sleep
  // at all.
  if (irqLine_ || fiqLine_) return;
  waiting_ = true;
  attention_ |= kWaiting;
}

// A waiting processor wakes on an active line even while the line is masked.
void ArmCore::UpdateInterruptState() {
  if (irqLine_ || fiqLine_) {
    waiting_ = false;
    attention_ &= ~kWaiting;
  }
  const bool ready =
      (fiqLine_ && !(cpsr_ & psr::kFiqMasked)) || (irqLine_ && !(cpsr_ & psr::kIrqMasked));
  attention_ = ready ? attention_ | kInterruptReady : attention_ & ~kInterruptReady;
}

// The order matters. The old status is copied before SetCpsr replaces it, and the link register is
// written after the bank switch, so that it lands in the new mode's r14 and the interrupted mode's
// r14 is preserved. Only an FIQ masks further FIQs; the other entries leave that bit alone, so an
// FIQ can still interrupt them.
void ArmCore::EnterException(Mode mode, std::uint32_t vector, std::uint32_t returnAddress) {
  const std::uint32_t saved = cpsr_;
  std::uint32_t masks = psr::kIrqMasked;
  if (mode == Mode::Fiq) masks |= psr::kFiqMasked;
  SetCpsr((cpsr_ & ~(psr::kModeBits | psr::kThumb)) | std::uint32_t(mode) | masks);
  spsr_[*BankOf(std::uint32_t(mode))] = saved;
  r_[kLinkRegister] = returnAddress;
  pc_ = vector;
}

// Returns false when the run is to end now.
bool ArmCore::Attend() {
  // A break is served before an interrupt. The interrupt's own bit stays set, so it is taken at
  // the start of the next Run.
  if (attention_ & kBreak) {
    attention_ &= ~kBreak;
    return false;
  }
  if (waiting_) return false;
  if (attention_ & kInterruptReady) {
    // FIQ wins when both are ready. The return address is 4 past the next instruction, so handlers
    // return with SUBS PC, LR, #4.
    if (fiqLine_ && !(cpsr_ & psr::kFiqMasked)) {
      EnterException(Mode::Fiq, kFiqVector, pc_ + 4);
    } else {
      EnterException(Mode::Irq, kIrqVector, pc_ + 4);
    }
  }
  return true;
}

std::uint64_t ArmCore::Run(std::uint64_t instructions) {
  if (stop_) return 0;
  const std::uint64_t start = elapsed_;
  const std::uint64_t end = start + instructions;
  // The count lives in a register; the member follows it for the devices that read the time.
  std::uint64_t now = start;
  try {
    while (now < end) {
      if (attention_ && !Attend()) [[unlikely]] {
        // No instruction executes while waiting, so the rest of the budget passes in one step.
        // After a break without waiting, elapsed_ keeps the instructions actually run.
        if (waiting_) elapsed_ = end;
        break;
      }
      const std::uint32_t address = pc_;
      // Set before the fetch so that the handler below finds the right address even when the fetch
      // itself faults.
      r_[kProgramCounter] = address + 8;
      const std::uint32_t instruction = Fetch(address);
      // Falling through is the default; a branch overwrites this during Execute.
      pc_ = address + 4;
      const unsigned condition = instruction >> 28;
      // The top four bits of the CPSR are N, Z, C and V, the same order as the table's flag
      // number. An instruction that fails its condition still takes one instruction time.
      if ((kConditionPasses[condition] >> (cpsr_ >> 28)) & 1) {
        Execute(instruction);
      } else if (condition == kConditionNever) {
        UndefinedInstruction(instruction);
      }
      // Counted after execution, so a device accessed by an instruction sees the time at which
      // that instruction began, and a faulting instruction is not counted.
      elapsed_ = ++now;
    }
  } catch (GuestFault& fault) {
    const std::uint32_t address = r_[kProgramCounter] - 8;
    // These two kinds concern the instruction itself, so its address replaces whatever the thrower
    // supplied. Other kinds keep theirs, such as the data address of a misaligned access.
    if (fault.kind == FaultKind::Undefined || fault.kind == FaultKind::NotModelled) {
      fault.address = address;
    }
    stop_ = CoreStop{std::move(fault), address};
    // Points back at the faulting instruction, since pc_ may already have moved past it.
    pc_ = address;
  }
  return elapsed_ - start;
}

// Bits 27 to 25 choose the group. Handlers run with pc_ already at the following instruction,
// which is why links and software interrupts save pc_ unchanged.
void ArmCore::Execute(std::uint32_t instruction) {
  switch ((instruction >> 25) & 7) {
    case 0:
      // Bits 7 and 4 both set cannot be a shifted operand: a shift by register has bit 7 clear and
      // a shift by constant has bit 4 clear. This space holds the multiplies, swaps and halfword
      // transfers, and must be tested first.
      if ((instruction & 0x90) == 0x90) {
        if ((instruction & 0x60) != 0) return HalfwordTransfer(instruction);
        if ((instruction & 0x0FC000F0) == 0x00000090) return Multiply(instruction);
        if ((instruction & 0x0F8000F0) == 0x00800090) return MultiplyLong(instruction);
        if ((instruction & 0x0FB00FF0) == 0x01000090) return Swap(instruction);
        return UndefinedInstruction(instruction);
      }
      // The comparisons without S hold the status transfers and BX.
      if ((instruction & 0x01900000) == 0x01000000) {
        if ((instruction & 0x0FFFFFF0) == 0x012FFF10) return ExchangeBranch(instruction);
        if ((instruction & 0x0FBF0FFF) == 0x010F0000) return StatusToRegister(instruction);
        if ((instruction & 0x0FB0FFF0) == 0x0120F000) {
          return StatusFromValue(instruction, r_[instruction & 15]);
        }
        return UndefinedInstruction(instruction);
      } else {
        bool carry;
        const std::uint32_t operand = ShiftedRegister(instruction, carry);
        return DataProcessing(instruction, operand, carry);
      }
    case 1: {
      // The 4-bit rotation field counts in steps of two, so shifting by 7 instead of 8 doubles it.
      // Low bits 0x4FF mean 0xFF rotated right by 8, which is 0xFF000000, with carry taken from
      // bit 31.
      const unsigned rotation = (instruction >> 7) & 0x1E;
      const std::uint32_t operand = std::rotr(instruction & 0xFF, int(rotation));
      if ((instruction & 0x01900000) == 0x01000000) {
        if ((instruction & 0x0FB0F000) == 0x0320F000) return StatusFromValue(instruction, operand);
        return UndefinedInstruction(instruction);
      }
      const bool carry = rotation == 0 ? (cpsr_ & psr::kC) != 0 : Bit(operand, 31);
      return DataProcessing(instruction, operand, carry);
    }
    case 2:
      return SingleTransfer(instruction, instruction & 0xFFF);
    case 3: {
      // Bit 4 is excluded here, so the offset below is always shifted by a constant. Its carry is
      // not used.
      if (instruction & 0x10) return UndefinedInstruction(instruction);
      bool carry;
      return SingleTransfer(instruction, ShiftedRegister(instruction, carry));
    }
    case 4:
      return BlockTransfer(instruction);
    case 5: {
      // The link is saved before pc_ is overwritten.
      if (Bit(instruction, 24)) r_[kLinkRegister] = pc_;
      // Shifting left by 8 puts the sign of the 24-bit offset in bit 31; the arithmetic shift
      // right by 6 then extends it and multiplies by 4. 0xEAFFFFFE gives -8, which cancels the 8
      // in r_[15], so the instruction branches to itself.
      const auto offset = static_cast<std::int32_t>(instruction << 8) >> 6;
      pc_ = r_[kProgramCounter] + static_cast<std::uint32_t>(offset);
      return;
    }
    case 6:
      return UndefinedInstruction(instruction);
    default:
      if (Bit(instruction, 24))
        return EnterException(Mode::Supervisor, kSoftwareInterruptVector, pc_);
      return Coprocessor(instruction);
  }
}

// A register operand read while the shift amount comes from a register sees the PC 12 ahead.
[[gnu::always_inline]] inline std::uint32_t ArmCore::ShiftedRegister(std::uint32_t instruction,
                                                                     bool& carry) const {
  const unsigned rm = instruction & 15;
  std::uint32_t value = r_[rm];
  const bool carryIn = (cpsr_ & psr::kC) != 0;
  const unsigned type = (instruction >> 5) & 3;
  if (Bit(instruction, 4)) {
    if (rm == kProgramCounter) value += 4;
    const unsigned amount = r_[(instruction >> 8) & 15] & 0xFF;
    // A register amount of 0 changes neither the value nor the carry for any shift type, unlike a
    // constant amount of 0.
    if (amount == 0) {
      carry = carryIn;
      return value;
    }
    switch (type) {
      case 0:
        // The comparison also keeps Bit within range. A left shift by 32 moves bit 0 into carry;
        // anything longer clears carry. C++ does not define shifts of a 32-bit value by 32 or
        // more, so the result is chosen separately.
        carry = amount <= 32 && Bit(value, 32 - amount);
        return amount < 32 ? value << amount : 0;
      case 1:
        carry = amount <= 32 && Bit(value, amount - 1);
        return amount < 32 ? value >> amount : 0;
      case 2:
        if (amount >= 32) {
          carry = Bit(value, 31);
          return carry ? 0xFFFFFFFF : 0;
        }
        carry = Bit(value, amount - 1);
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(value) >> amount);
      default:
        // A rotation by a nonzero multiple of 32 leaves the value alone but sets carry from bit
        // 31: for 32, (32 - 1) & 31 is 31.
        carry = Bit(value, (amount - 1) & 31);
        return std::rotr(value, int(amount & 31));
    }
  }
  const unsigned amount = (instruction >> 7) & 31;
  switch (type) {
    case 0:
      // A constant left shift by 0 is the plain register operand and keeps the carry.
      carry = amount == 0 ? carryIn : Bit(value, 32 - amount);
      return value << amount;
    case 1:
      // A constant amount of 0 encodes a right shift by 32.
      if (amount == 0) {
        carry = Bit(value, 31);
        return 0;
      }
      carry = Bit(value, amount - 1);
      return value >> amount;
    case 2: {
      const unsigned shift = amount == 0 ? 32 : amount;
      carry = Bit(value, shift - 1);
      // An arithmetic shift by 31 already fills the word with the sign, the same result as a shift
      // by 32.
      return static_cast<std::uint32_t>(static_cast<std::int32_t>(value) >>
                                        (shift == 32 ? 31 : shift));
    }
    default:
      // A rotation by a constant 0 encodes RRX, a 33-bit rotation by one through carry. The value
      // 3 with carry set gives 0x80000001 and carry set.
      if (amount == 0) {
        carry = Bit(value, 0);
        return (value >> 1) | (std::uint32_t{carryIn} << 31);
      }
      carry = Bit(value, amount - 1);
      return std::rotr(value, int(amount));
  }
}

[[gnu::always_inline]] inline void ArmCore::DataProcessing(std::uint32_t instruction,
                                                           std::uint32_t operand,
                                                           bool shifterCarry) {
  const unsigned rn = (instruction >> 16) & 15;
  const unsigned rd = (instruction >> 12) & 15;
  const bool setFlags = Bit(instruction, 20);
  std::uint32_t first = r_[rn];
  // With the shift amount in a register, the first operand also sees the PC 12 ahead. Bit 25 must
  // be clear for this, because in the immediate form bit 4 is just part of the constant.
  if (rn == kProgramCounter && (instruction & 0x02000010) == 0x10) first += 4;
  const bool carryIn = (cpsr_ & psr::kC) != 0;

  // Opcodes 8 to 11 (TST, TEQ, CMP, CMN) only set the flags.
  const unsigned opcode = (instruction >> 21) & 15;
  const bool writes = opcode < 8 || opcode > 11;
  std::uint32_t result = 0;
  // Stays empty for the logical operations. That decides below whether carry comes from the
  // shifter and whether V changes.
  std::optional<Sum> sum;
  switch (opcode) {
    case 0x0:
    case 0x8:
      result = first & operand;
      break;
    case 0x1:
    case 0x9:
      result = first ^ operand;
      break;
    case 0x2:
    case 0xA:
      sum = AddWithCarry(first, ~operand, true);
      break;
    case 0x3:
      sum = AddWithCarry(operand, ~first, true);
      break;
    case 0x4:
    case 0xB:
      sum = AddWithCarry(first, operand, false);
      break;
    case 0x5:
      sum = AddWithCarry(first, operand, carryIn);
      break;
    case 0x6:
      // Carry set means no borrow is pending, so this is first - operand - 1 when carry is clear.
      sum = AddWithCarry(first, ~operand, carryIn);
      break;
    case 0x7:
      sum = AddWithCarry(operand, ~first, carryIn);
      break;
    case 0xC:
      result = first | operand;
      break;
    case 0xD:
      result = operand;
      break;
    case 0xE:
      result = first & ~operand;
      break;
    default:
      result = ~operand;
      break;
  }
  const bool logical = !sum;
  if (sum) result = sum->value;
  if (writes) WriteResult(rd, result);
  if (!setFlags) return;
  if (rd == kProgramCounter) {
    // An exception return, such as MOVS PC, LR: the saved status replaces the CPSR as a whole, so
    // no flags are computed from the result. Spsr is evaluated while the old mode is still
    // current.
    if (writes) SetCpsr(Spsr());
    return;
  }
  SetNz(result);
  const bool carry = logical ? shifterCarry : sum->carry;
  cpsr_ = (cpsr_ & ~psr::kC) | (carry ? psr::kC : 0);
  if (sum) cpsr_ = (cpsr_ & ~psr::kV) | (sum->overflow ? psr::kV : 0);
}

// The flags C and V are left as they were; the ARMv4 cores leave them meaningless.
void ArmCore::Multiply(std::uint32_t instruction) {
  const unsigned rd = (instruction >> 16) & 15;
  // The low 32 bits of a product are the same for signed and unsigned operands, so unsigned
  // arithmetic, which wraps without trouble, covers both.
  std::uint32_t result = r_[instruction & 15] * r_[(instruction >> 8) & 15];
  if (Bit(instruction, 21)) result += r_[(instruction >> 12) & 15];
  WriteResult(rd, result);
  if (Bit(instruction, 20)) SetNz(result);
}

void ArmCore::MultiplyLong(std::uint32_t instruction) {
  const unsigned high = (instruction >> 16) & 15;
  const unsigned low = (instruction >> 12) & 15;
  const std::uint32_t a = r_[instruction & 15];
  const std::uint32_t b = r_[(instruction >> 8) & 15];
  std::uint64_t result;
  // Widening with the sign matters for the high word: 0xFFFFFFFF times 2 is 0xFFFFFFFF_FFFFFFFE
  // when signed and 0x00000001_FFFFFFFE when not.
  if (Bit(instruction, 22)) {
    result = static_cast<std::uint64_t>(std::int64_t{static_cast<std::int32_t>(a)} *
                                        static_cast<std::int32_t>(b));
  } else {
    result = std::uint64_t{a} * b;
  }
  // Both halves of the accumulator are read before either result register is written.
  if (Bit(instruction, 21)) result += (std::uint64_t{r_[high]} << 32) | r_[low];
  WriteResult(low, static_cast<std::uint32_t>(result));
  WriteResult(high, static_cast<std::uint32_t>(result >> 32));
  if (Bit(instruction, 20)) {
    cpsr_ = (cpsr_ & ~(psr::kN | psr::kZ)) | (Bit(result >> 32, 31) ? psr::kN : 0) |
            (result == 0 ? psr::kZ : 0);
  }
}

void ArmCore::Swap(std::uint32_t instruction) {
  const std::uint32_t address = r_[(instruction >> 16) & 15];
  // Read before the result is written, so that one register can serve as both source and
  // destination.
  const std::uint32_t source = r_[instruction & 15];
  std::uint32_t loaded;
  if (Bit(instruction, 22)) {
    loaded = bus_.Read8(address);
    bus_.Write8(address, source);
  } else {
    loaded = Load32(address);
    Store32(address, source);
  }
  WriteResult((instruction >> 12) & 15, loaded);
}

[[gnu::always_inline]] inline std::uint32_t ArmCore::Load32(std::uint32_t address) const {
  // Checked here because Word copies straight from the page; a misaligned word at the end of a
  // page would run past it.
  if (address & 3) throw GuestFault{FaultKind::Misaligned, address, "word at " + Hex(address)};
  return Word(address);
}

std::uint32_t ArmCore::Load16(std::uint32_t address) const {
  if (address & 1) throw GuestFault{FaultKind::Misaligned, address, "halfword at " + Hex(address)};
  return bus_.Read16(address);
}

[[gnu::always_inline]] inline void ArmCore::Store32(std::uint32_t address, std::uint32_t value) {
  if (address & 3) throw GuestFault{FaultKind::Misaligned, address, "word at " + Hex(address)};
  PutWord(address, value);
}

void ArmCore::Store16(std::uint32_t address, std::uint32_t value) {
  if (address & 1) throw GuestFault{FaultKind::Misaligned, address, "halfword at " + Hex(address)};
  bus_.Write16(address, value);
}

// A stored PC is the instruction's address plus 12, as on the ARM7TDMI.
[[gnu::always_inline]] inline void ArmCore::SingleTransfer(std::uint32_t instruction,
                                                           std::uint32_t offset) {
  const unsigned rn = (instruction >> 16) & 15;
  const unsigned rd = (instruction >> 12) & 15;
  const bool preIndexed = Bit(instruction, 24);
  const std::uint32_t base = r_[rn];
  const std::uint32_t moved = Bit(instruction, 23) ? base + offset : base - offset;
  const std::uint32_t address = preIndexed ? moved : base;
  const bool byte = Bit(instruction, 22);
  if (Bit(instruction, 20)) {
    const std::uint32_t value = byte ? bus_.Read8(address) : Load32(address);
    // The base is written after the access, so a fault leaves it unmoved, and before rd, so that
    // the loaded value wins when both are the same register. Post-indexing writes back whatever
    // bit 21 says.
    if (!preIndexed || Bit(instruction, 21)) r_[rn] = moved;
    WriteResult(rd, value);
  } else {
    const std::uint32_t value = rd == kProgramCounter ? r_[rd] + 4 : r_[rd];
    if (byte) {
      bus_.Write8(address, value);
    } else {
      Store32(address, value);
    }
    // The stored value was read before this, so storing the base register stores its old value.
    if (!preIndexed || Bit(instruction, 21)) r_[rn] = moved;
  }
}

void ArmCore::HalfwordTransfer(std::uint32_t instruction) {
  const unsigned rn = (instruction >> 16) & 15;
  const unsigned rd = (instruction >> 12) & 15;
  // 1 is an unsigned halfword, 2 a signed byte and 3 a signed halfword. 0 does not get here, since
  // Execute sends it to the multiplies and swaps. Only the first kind can be stored.
  const unsigned kind = (instruction >> 5) & 3;
  const bool load = Bit(instruction, 20);
  if (!load && kind != 1) return UndefinedInstruction(instruction);
  // The immediate offset is split into two nibbles: low bits 0x1B4 give 0x14.
  const std::uint32_t offset = Bit(instruction, 22)
                                   ? ((instruction >> 4) & 0xF0) | (instruction & 0xF)
                                   : r_[instruction & 15];
  const bool preIndexed = Bit(instruction, 24);
  const std::uint32_t base = r_[rn];
  const std::uint32_t moved = Bit(instruction, 23) ? base + offset : base - offset;
  const std::uint32_t address = preIndexed ? moved : base;
  if (!load) {
    Store16(address, rd == kProgramCounter ? r_[rd] + 4 : r_[rd]);
    if (!preIndexed || Bit(instruction, 21)) r_[rn] = moved;
    return;
  }
  std::uint32_t value;
  if (kind == 1) {
    value = Load16(address);
  } else if (kind == 2) {
    value = static_cast<std::uint32_t>(static_cast<std::int8_t>(bus_.Read8(address)));
  } else {
    value = static_cast<std::uint32_t>(static_cast<std::int16_t>(Load16(address)));
  }
  if (!preIndexed || Bit(instruction, 21)) r_[rn] = moved;
  WriteResult(rd, value);
}

void ArmCore::BlockTransfer(std::uint32_t instruction) {
  const unsigned rn = (instruction >> 16) & 15;
  const unsigned list = instruction & 0xFFFF;
  if (list == 0) return UndefinedInstruction(instruction);
  const std::uint32_t count = std::uint32_t(std::popcount(list));
  const std::uint32_t base = r_[rn];
  const bool up = Bit(instruction, 23);
  const bool before = Bit(instruction, 24);
  // The lowest register always uses the lowest address, so all four modes reduce to a start
  // address and an upward walk. With base 0x1000 and three registers the start is 0x1000 (after)
  // or 0x1004 (before) going up, and 0xFF8 (after) or 0xFF4 (before) going down. The base written
  // back is 0x100C or 0xFF4.
  std::uint32_t address = up ? base + (before ? 4 : 0) : base - 4 * count + (before ? 0 : 4);
  const std::uint32_t written = up ? base + 4 * count : base - 4 * count;
  // One check is enough, as the address advances by 4.
  if (address & 3) throw GuestFault{FaultKind::Misaligned, address, "words at " + Hex(address)};
  const bool load = Bit(instruction, 20);
  const bool restoresStatus = Bit(instruction, 22) && load && (list & 0x8000);
  const bool userBank = Bit(instruction, 22) && !restoresStatus;
  const Bank current = *BankOf(cpsr_ & psr::kModeBits);
  // The S bit without the PC (or on a store) moves the user registers.
  auto slot = [&](unsigned n) -> std::uint32_t& {
    if (!userBank || n < 8 || n == kProgramCounter || current == kUserBank) return r_[n];
    if (n <= 12) return current == kFiqBank ? banks_[kUserBank][n - 8] : r_[n];
    return banks_[kUserBank][n - 8];
  };

  if (!load) {
    for (unsigned n = 0; n < 16; ++n) {
      if (!(list & (1u << n))) continue;
      PutWord(address, n == kProgramCounter ? r_[n] + 4 : slot(n));
      address += 4;
    }
    // Done after the stores, so a base register in the list is stored with its original value.
    if (Bit(instruction, 21)) r_[rn] = written;
    return;
  }
  // Everything is read before any register changes, so a fault halfway leaves the register file
  // intact. Only the entries in the list are filled.
  std::array<std::uint32_t, 16> values;
  for (unsigned n = 0; n < 16; ++n) {
    if (!(list & (1u << n))) continue;
    values[n] = Word(address);
    address += 4;
  }
  // Comes before the loaded values, so a base register in the list ends up with what was loaded.
  if (Bit(instruction, 21)) r_[rn] = written;
  for (unsigned n = 0; n < 15; ++n) {
    if (list & (1u << n)) slot(n) = values[n];
  }
  if (list & 0x8000) {
    pc_ = values[kProgramCounter] & ~3u;
    // Must come last: the registers above belong to the mode being left, and switching banks
    // earlier would put them in the wrong one.
    if (restoresStatus) SetCpsr(Spsr());
  }
}

void ArmCore::StatusToRegister(std::uint32_t instruction) {
  WriteResult((instruction >> 12) & 15, Bit(instruction, 22) ? Spsr() : cpsr_);
}

// User mode may change only the flags of the CPSR. The bits between the flags and the control
// byte do not exist on ARMv4 and stay zero.
void ArmCore::StatusFromValue(std::uint32_t instruction, std::uint32_t value) {
  std::uint32_t mask = 0;
  for (unsigned field = 0; field < 4; ++field) {
    // Each of bits 16 to 19 selects one byte of the status. Bit 19 alone gives 0xFF000000, which
    // the next step cuts to 0xF0000000.
    if (Bit(instruction, 16 + field)) mask |= 0xFFu << (8 * field);
  }
  mask &= kImplementedStatusBits;
  if (Bit(instruction, 22)) {
    SetSpsr((Spsr() & ~mask) | (value & mask));
    return;
  }
  if (CurrentMode() == Mode::User) mask &= 0xFF000000;
  // Keeps the current T bit, so this instruction cannot ask for Thumb state.
  mask &= ~psr::kThumb;
  SetCpsr((cpsr_ & ~mask) | (value & mask));
}

// Only the system control coprocessor is fitted. Its writes are accepted and change nothing but
// the wait for an interrupt; its reads tell an ARM922T.
void ArmCore::Coprocessor(std::uint32_t instruction) {
  if (!Bit(instruction, 4) || ((instruction >> 8) & 15) != kSystemControlCoprocessor) {
    return UndefinedInstruction(instruction);
  }
  const unsigned crn = (instruction >> 16) & 15;
  const unsigned crm = instruction & 15;
  const unsigned opcode2 = (instruction >> 5) & 7;
  const unsigned rd = (instruction >> 12) & 15;
  if (!Bit(instruction, 20)) {
    // The wait-for-interrupt operation. The instruction itself still completes and is counted; Run
    // notices the wait before the next one.
    if (crn == 7 && crm == 0 && opcode2 == 4) WaitForInterrupt();
    return;
  }
  std::uint32_t value = 0;
  // Registers other than 0 read as zero.
  if (crn == 0) value = opcode2 == 1 ? kCacheType : kProcessorId;
  if (rd == kProgramCounter) {
    // With the PC as destination only the flags change, from the top four bits. The processor
    // identification begins with 4, so it sets Z and clears N, C and V.
    cpsr_ = (cpsr_ & 0x0FFFFFFF) | (value & 0xF0000000);
  } else {
    r_[rd] = value;
  }
}

void ArmCore::ExchangeBranch(std::uint32_t instruction) {
  const std::uint32_t target = r_[instruction & 15];
  // Bit 0 of the target selects Thumb state. The address given here is a filler that Run replaces
  // with the instruction's.
  if (target & 1) throw GuestFault{FaultKind::NotModelled, 0, "BX into Thumb state"};
  pc_ = target & ~3u;
}

void ArmCore::UndefinedInstruction(std::uint32_t instruction) {
  const std::uint32_t address = r_[kProgramCounter] - 8;
  // If the hook accepts, execution goes on at pc_, which is the following instruction unless the
  // hook moved it, and the instruction counts as one time unit.
  if (undefinedHook_ && undefinedHook_(address, instruction)) return;
  throw GuestFault{FaultKind::Undefined, address, "instruction " + Hex(instruction)};
}

}  // namespace orvek::emulator
