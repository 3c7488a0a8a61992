#include "tests/emulator/cpu/random_program.h"

#include <algorithm>

namespace orvek::emulator::test {

namespace {

constexpr std::uint32_t kAlways = 0xE;
constexpr unsigned kIndex = 10;   // small and word-aligned, never written
constexpr unsigned kBase = 11;    // ProgramLayout::kWordBase, never written
constexpr unsigned kMoving = 12;  // moved only by write-back
constexpr unsigned kPc = 15;
constexpr std::uint32_t kFiq = 0x11, kSystem = 0x1F;

class Generator {
 public:
  Generator(std::mt19937& random, RandomProgram& program) : random_(random), p_(program) {}

  void Prologue();
  void Body(int instructions);
  void Epilogue();

 private:
  std::uint32_t Any(std::uint32_t limit) { return random_() % limit; }
  bool Chance(unsigned percent) { return Any(100) < percent; }
  std::uint32_t Cond() { return Chance(60) ? kAlways : Any(15); }
  /// A register that the body may overwrite.
  unsigned Writable() {
    constexpr unsigned kWritable[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14};
    return kWritable[Any(std::size(kWritable))];
  }
  unsigned Readable() {
    return Chance(90) ? Writable() : std::array{kIndex, kBase, kMoving}[Any(3)];
  }
  void Emit(std::uint32_t word) { p_.code.push_back(word); }
  std::uint32_t Operation(unsigned rn);
  void Plain();
  void DataProcessing();
  void Multiply();
  void Transfer();
  void BlockTransfer();
  void Status();
  void Branch();
  bool InExceptionMode() const { return mode_ != kSystem; }

  std::mt19937& random_;
  RandomProgram& p_;
  std::uint32_t mode_ = 0x13;
};

void Generator::Prologue() {
  using L = ProgramLayout;
  static_assert(L::kBankTable == 1 << 20);
  // mov r0, #kBankTable, then each mode loads its banked registers from the table.
  Emit(0xE3A00601);
  for (const std::uint32_t mode : kBankedModes) {
    Emit(0xE321F0C0 | mode);  // msr cpsr_c, #mode with both interrupts masked
    Emit(0xE8907F00);         // ldmia r0, {r8-r14}
    Emit(0xE280001C);         // add r0, r0, #28
  }
  auto word = [&](std::uint32_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p_.data[offset + i] = std::uint8_t(value >> (8 * i));
  };
  const std::uint32_t index = Any(256) * 4;
  for (std::size_t m = 0; m < std::size(kBankedModes); ++m) {
    for (unsigned n = 8; n <= 14; ++n) word(28 * m + 4 * (n - 8), random_());
    word(28 * m + 4 * (kIndex - 8), index);
    word(28 * m + 4 * (kBase - 8), L::kWordBase);
    word(28 * m + 4 * (kMoving - 8), L::kMovingBase);
  }
}

void Generator::Epilogue() {
  for (std::size_t m = 0; m < std::size(kBankedModes); ++m) {
    Emit(0xE321F0C0 | kBankedModes[m]);
    Emit(0xE3A00601);                                 // mov r0, #kData
    Emit(0xE2800B01);                                 // add r0, r0, #0x400
    Emit(0xE2800000 | (13 << 8) | std::uint32_t(m));  // add r0, r0, #m * 64 (m ror 26)
    Emit(0xE8807F00);                                 // stmia r0, {r8-r14}
    if (kBankedModes[m] != kSystem) {
      Emit(0xE14F1000);  // mrs r1, spsr
      Emit(0xE580101C);  // str r1, [r0, #28]
    }
  }
}

// The operation, the S bit and the registers; the fields that the operation ignores are zero.
std::uint32_t Generator::Operation(unsigned rn) {
  const std::uint32_t opcode = Any(16);
  const bool compares = opcode >= 8 && opcode <= 11;
  const bool moves = opcode == 0xD || opcode == 0xF;
  const bool setFlags = compares || Chance(50);
  return Cond() << 28 | opcode << 21 | std::uint32_t(setFlags) << 20 | (moves ? 0 : rn << 16) |
         (compares ? 0 : Writable() << 12);
}

void Generator::Plain() { Emit(Operation(Readable()) | 1u << 25 | Any(4096)); }

void Generator::DataProcessing() {
  switch (Any(3)) {
    case 0:
      return Plain();
    case 1: {  // register shifted by an immediate; the PC may be read
      const unsigned rm = Chance(5) ? kPc : Readable();
      return Emit(Operation(Chance(5) ? kPc : Readable()) | Any(32) << 7 | Any(4) << 5 | rm);
    }
    default:  // register shifted by a register
      return Emit(Operation(Readable()) | Readable() << 8 | Any(4) << 5 | 1u << 4 | Readable());
  }
}

void Generator::Multiply() {
  const unsigned rm = Readable();
  unsigned rd = Writable();
  while (rd == rm) rd = Writable();
  if (Chance(50)) {
    const std::uint32_t accumulates = Any(2);
    Emit(Cond() << 28 | accumulates << 21 | Any(2) << 20 | rd << 16 |
         (accumulates ? Readable() << 12 : 0) | Readable() << 8 | 0x90 | rm);
    return;
  }
  unsigned low = Writable();
  while (low == rm || low == rd) low = Writable();
  Emit(Cond() << 28 | 1u << 23 | Any(8) << 20 | rd << 16 | low << 12 | Readable() << 8 | 0x90 | rm);
}

void Generator::Transfer() {
  const bool load = Chance(50);
  const unsigned rd = load ? Writable() : Readable();
  const std::uint32_t cond = Cond() << 28;
  const std::uint32_t up = Any(2) << 23;
  switch (Any(5)) {
    case 0: {  // word or byte at r11 plus an immediate
      const bool byte = Chance(40);
      const std::uint32_t offset = byte ? Any(4096) : Any(1024) * 4;
      Emit(cond | 1u << 26 | 1u << 24 | up | std::uint32_t(byte) << 22 | std::uint32_t(load) << 20 |
           kBase << 16 | rd << 12 | offset);
      return;
    }
    case 1: {  // word at r11 plus the index shifted
      const std::uint32_t shift = Any(3);
      Emit(cond | 3u << 25 | 1u << 24 | up | std::uint32_t(load) << 20 | kBase << 16 | rd << 12 |
           shift << 7 | kIndex);
      return;
    }
    case 2: {  // word at r12 with write-back, before or after the move
      const unsigned target = rd == kMoving ? Writable() : rd;
      const bool pre = Chance(50);
      Emit(cond | 1u << 26 | std::uint32_t(pre) << 24 | up | std::uint32_t(pre) << 21 |
           std::uint32_t(load) << 20 | kMoving << 16 | target << 12 | Any(17) * 4);
      return;
    }
    case 3: {  // halfwords and signed bytes at r11
      const std::uint32_t kind = load ? 1 + Any(3) : 1;
      const std::uint32_t offset = kind == 2 ? Any(256) : Any(128) * 2;
      Emit(cond | 1u << 24 | up | 1u << 22 | std::uint32_t(load) << 20 | kBase << 16 | rd << 12 |
           (offset & 0xF0) << 4 | 0x90 | kind << 5 | (offset & 0xF));
      return;
    }
    default: {  // swap at r11
      Emit(cond | 1u << 24 | Any(2) << 22 | kBase << 16 | Writable() << 12 | 0x90 | Readable());
      return;
    }
  }
}

void Generator::BlockTransfer() {
  if (InExceptionMode() && Chance(25)) {
    // The user registers, with the S bit; no write-back, which the S bit leaves unpredictable.
    std::uint32_t list = 0;
    while (list == 0) list = random_() & 0x63FF;
    Emit(Cond() << 28 | 4u << 25 | Any(4) << 23 | 1u << 22 | Any(2) << 20 | kBase << 16 | list);
    return;
  }
  const bool moving = Chance(50);
  std::uint32_t list = 0;
  while (list == 0) {
    for (int i = 0; i < 4; ++i) list |= 1u << Writable();
    if (Chance(30)) list = 1u << Writable();
  }
  const bool load = Chance(50);
  if (!load && Chance(30)) list |= 1u << kBase;
  Emit(Cond() << 28 | 4u << 25 | Any(4) << 23 | std::uint32_t(moving) << 21 |
       std::uint32_t(load) << 20 | (moving ? kMoving : kBase) << 16 | list);
}

void Generator::Status() {
  switch (Any(4)) {
    case 0:  // mrs
      Emit(Cond() << 28 | 0x010F0000 | std::uint32_t(InExceptionMode() && Chance(50)) << 22 |
           Writable() << 12);
      return;
    case 1:  // msr cpsr_f, #flags or register
      if (Chance(50)) {
        Emit(Cond() << 28 | 0x0328F000 | 4u << 8 | Any(16) << 4);
      } else {
        Emit(Cond() << 28 | 0x0128F000 | Readable());
      }
      return;
    case 2:  // msr spsr, with the fields that ARMv4 has
      if (!InExceptionMode()) return Plain();
      Emit(Cond() << 28 | 0x0160F000 | std::array{1u, 8u, 9u}[Any(3)] << 16 | Readable());
      return;
    default: {  // a change of mode, always taken so that the generator knows the mode
      mode_ = kBankedModes[Any(std::size(kBankedModes))];
      Emit(0xE321F0C0 | mode_);
      return;
    }
  }
}

// Forward only, over plain instructions, so that the mode stays known.
void Generator::Branch() {
  const unsigned skip = Any(3);
  if (Chance(20)) {
    Emit(Cond() << 28 | 0x028FF000 | (4 * skip));  // add pc, pc, #4 * skip
  } else if (Chance(50)) {
    Emit(Cond() << 28 | 0x0A000000 | std::uint32_t(Any(2)) << 24 | skip);
  } else {
    const unsigned target = Writable();
    Emit(0xE28F0000 | target << 12 | (4 + 4 * skip));  // add target, pc, #4 + 4 * skip
    Emit(Cond() << 28 | 0x012FFF10 | target);          // bx target
  }
  for (unsigned i = 0; i <= skip; ++i) Plain();
}

void Generator::Body(int instructions) {
  while (int(p_.code.size() - p_.bodyStart) < instructions) {
    switch (Any(10)) {
      case 0:
      case 1:
      case 2:
        DataProcessing();
        break;
      case 3:
        Multiply();
        break;
      case 4:
      case 5:
        Transfer();
        break;
      case 6:
        BlockTransfer();
        break;
      case 7:
      case 8:
        Status();
        break;
      default:
        Branch();
        break;
    }
  }
}

}  // namespace

RandomProgram MakeRandomProgram(std::mt19937& random, int instructions) {
  RandomProgram program;
  program.data.resize(ProgramLayout::kDataSize);
  std::ranges::generate(program.data, [&] { return std::uint8_t(random()); });
  Generator generator(random, program);
  generator.Prologue();
  program.bodyStart = program.code.size();
  for (auto& value : program.low) value = random();
  program.flags = random() & 0xF0000000;
  generator.Body(instructions);
  program.epilogueStart = program.code.size();
  generator.Epilogue();
  return program;
}

}  // namespace orvek::emulator::test
