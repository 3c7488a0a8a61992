// ladder.instructions_per_contact: the ARM instructions that one call of a block of 100 rungs, each
// of five conducting contacts and a coil, takes on the emulated processor, over its 500 contacts.
// The block goes the whole road: compiled as the ladder editor compiles it, built into a 760
// ladder image by the unit build, and run from that image.
#include <cstdio>
#include <cstring>
#include <vector>

#include "benchmarks/figure.h"
#include "emulator/cpu/arm_core.h"
#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "ladder/compiler/compiler.h"
#include "studio/build/unit_build.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"

namespace {

using namespace orvek;
using ladder::Code;

constexpr int kRungs = 100;
constexpr int kContactsARung = 5;
constexpr int kContacts = kRungs * kContactsARung;
// The coils are B1000 to B1099 and the contacts B0000 to B0499, so no coil feeds a contact.
constexpr int kFirstCoil = 1000;
constexpr const char* kBlock = "Scan";

// The 760 ladder map: the image's code, the shared block and the image's own data.
constexpr std::uint32_t kLadderRom = 0x00400000;
constexpr std::uint32_t kSharedRam = 0xC0000000;
constexpr std::uint32_t kLadderRam = 0xC0400000;
// Each of the two areas takes 1 MiB, so the shared one ends at 0xC0100000, well below the image's
// own data.
constexpr std::uint32_t kRamSize = 0x00100000;
constexpr std::uint32_t kTrap = 0x00001000;  ///< `b .`, where each call returns to.

ladder::LadderBlockStore ScanBlock() {
  ladder::LadderBlockStore block;
  for (int rung = 0; rung < kRungs; ++rung) {
    for (int k = 0; k < kContactsARung; ++k) {
      const int column = 1 + k;
      block.PutElement(Code::NormallyOpen, column, rung);
      // Adding 10000 and dropping the first digit keeps the leading zeros: rung 2, contact 3 gives
      // 10013 and so B0013.
      block.EditCell(column, rung).operand = "B" + std::to_string(10000 + rung * 5 + k).substr(1);
    }
    // Links carry the line from the last contact to the coil; a gap here would leave the coil
    // unconnected.
    for (int column = 1 + kContactsARung; column < ladder::kOutputColumn; ++column) {
      block.PutElement(Code::HorizontalLink, column, rung);
    }
    block.PutElement(Code::Output, ladder::kOutputColumn, rung);
    block.EditCell(ladder::kOutputColumn, rung).operand = "B" + std::to_string(kFirstCoil + rung);
  }
  for (int column = 1; column < ladder::kOutputColumn; ++column) {
    block.PutElement(Code::HorizontalLink, column, kRungs);
  }
  block.PutElement(Code::End, ladder::kOutputColumn, kRungs);
  return block;
}

// The memory of the emulated processor and the processor itself. The vectors are the storage
// behind the mapped addresses, so they must keep their size once mapped, and the bus is declared
// before the core that is built on it.
struct Board {
  std::vector<std::uint8_t> rom, shared, own, trap;
  emulator::AddressSpace bus;
  emulator::ArmCore core{bus};

  // The code area is rounded up to whole 4 KiB steps: an image of 5,000 bytes gets 8,192, the rest
  // zero.
  explicit Board(const Bytes& image)
      : rom((image.size() + 0xFFF) & ~std::size_t{0xFFF}),
        shared(kRamSize),
        own(kRamSize),
        trap(emulator::AddressSpace::kPageSize) {
    std::memcpy(rom.data(), image.data(), image.size());
    // An ARM branch counts from two instructions ahead, so its offset of -2 leads back to itself.
    const std::uint32_t branchToSelf = 0xEAFFFFFE;
    std::memcpy(trap.data(), &branchToSelf, 4);
    bus.MapMemory(kLadderRom, rom, false);
    bus.MapMemory(kSharedRam, shared, true);
    bus.MapMemory(kLadderRam, own, true);
    bus.MapMemory(kTrap, trap, false);
  }

  /// The instructions of one call of the entry, or 0 when it did not come back.
  std::uint64_t Call(std::uint32_t entry, std::uint32_t command, std::uint32_t name) {
    // With both interrupts masked, only the called code is counted.
    core.SetCpsr(0x1F | emulator::psr::kIrqMasked | emulator::psr::kFiqMasked);
    core.SetReg(13, kLadderRam + kRamSize - 16);
    // The link register holds the trap's address, so the entry's return brings the program counter
    // there, which ends the loop below.
    core.SetReg(14, kTrap);
    core.SetReg(0, command);
    core.SetReg(1, name);
    core.SetReg(15, entry);
    const std::uint64_t start = core.Elapsed();
    // One instruction at a time, so that none after the return is counted.
    for (int step = 0; step < 10'000'000 && core.Reg(15) != kTrap; ++step) {
      core.Run(1);
      // A stopped processor gives 0, as does a call still running after ten million steps; the
      // callers take 0 as failure.
      if (core.Stopped()) return 0;
    }
    return core.Reg(15) == kTrap ? core.Elapsed() - start : 0;
  }
};

}  // namespace

int main() {
  const test::TemporaryHome home;
  ladder::LadderBlockStore block = ScanBlock();
  const ladder::CompiledBlock compiled = ladder::CompileLadderBlock(
      block, ladder::StandardRangeProfile(ladder::ProfileProduct::Family760));
  if (!compiled.report.CompileSucceeded()) {
    std::fprintf(stderr, "The block of %d rungs does not compile:\n", kRungs);
    for (const ladder::ResultLine& line : compiled.report.Lines()) {
      std::fprintf(stderr, "%s\n", line.text.c_str());
    }
    return 1;
  }
  // The global task below names the block by this same text, so the two must agree for the build
  // to find it in the library.
  ladder::LadderLibraryEntry entry{.name = kBlock};
  entry.block.blockFile = ladder::WriteBlockFile(block);
  entry.block.capture.code = compiled.code;
  if (!ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
           .SaveBlockToLibrary(entry)) {
    return 1;
  }
  model::Application app;
  app.productId = 523;
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = kBlock});
  const auto toolchain = build::Toolchain::Find();
  std::vector<os::Notice> notices;
  if (!toolchain || !build::BuildUnitImages(app, home, *toolchain, nullptr, notices)) {
    std::fprintf(stderr, "The ladder image could not be built.\n");
    return 1;
  }
  const Path folder = home.Resolve("..\\Tuk\\Object\\760");
  const auto image = os::ReadFile(folder / build::kLadderImage);
  const auto entryPoint = build::test::SymbolAddress(folder / "MainLadder.o", "ExecuteLogic");
  const auto coils = build::test::SymbolAddress(folder / "MainLadder.o", "InternalCoil");
  // The last test keeps the unsigned subtraction below from wrapping round.
  if (!image || !entryPoint || !coils || *coils < kSharedRam) return 1;

  Board board(*image);
  const std::uint32_t name = kLadderRam + kRamSize - 256;
  // The emulated address less the start of the area is the index in its vector. The closing zero
  // is copied too.
  std::memcpy(&board.own[name - kLadderRam], kBlock, std::strlen(kBlock) + 1);
  // The call with command 0 comes before the measured one, and its instructions are not in the
  // figure.
  if (board.Call(*entryPoint, 0, name) == 0) return 1;
  std::uint8_t* const internal = &board.shared[*coils - kSharedRam];
  // This turns on the contacts: 500 / 8 + 1 = 63 bytes cover bits 0 to 503. The coils start at
  // byte 125 and are not touched, so the check below sees what the block itself did.
  std::memset(internal, 0xFF, kContacts / 8 + 1);
  const std::uint64_t instructions = board.Call(*entryPoint, 1, name);
  for (int rung = 0; rung < kRungs; ++rung) {
    const int coil = kFirstCoil + rung;
    // Each coil is one bit, lowest first: B1003 is bit 3 of byte 125. One coil left off means that
    // its rung did not conduct, and the count would be of another case.
    if ((internal[coil / 8] >> coil % 8 & 1) == 0) {
      std::fprintf(stderr, "Coil B%04d did not come on.\n", coil);
      return 1;
    }
  }
  if (instructions == 0) return 1;
  // The whole call is spread over the 500 contacts, coils and entry code included: 5,000
  // instructions would give 10.
  bench::PrintFigure("ladder.instructions_per_contact", double(instructions) / kContacts,
                     "instructions");
  return 0;
}
