// emulator.fill_vs_unicorn: how many times faster than Unicorn the processor runs a loop that
// fills a frame buffer, both in this one run. emulator.realtime: how many panel seconds the
// emulated board runs in a wall second with its processor always busy.
#include <unicorn/unicorn.h>

#include <cstring>
#include <vector>

#include "benchmarks/emulator/realtime.h"
#include "benchmarks/figure.h"
#include "emulator/cpu/arm_core.h"

namespace orvek::emulator {
namespace {

constexpr std::uint32_t kCode = 0x00000000;
constexpr std::uint32_t kFrame = 0xC0000000;
constexpr std::uint32_t kFrameWords = 800 * 600 / 2;
constexpr std::uint32_t kFrameBytes = (kFrameWords * 4 + 0xFFF) & ~0xFFFu;
constexpr int kFrames = 20;

// mov r0, #kFrame; ldr r1, [pc, #12] (kFrameWords); loop: str r2, [r0], #4; subs r1, r1, #1;
// bne loop; end: b end
constexpr std::uint32_t kFill[] = {0xE3A00103, 0xE59F100C, 0xE4802004, 0xE2511001,
                                   0x1AFFFFFC, 0xEAFFFFFE, kFrameWords};
constexpr std::uint32_t kEnd = 5 * 4;
constexpr std::uint64_t kInstructionsAFrame = 2 + 3 * std::uint64_t{kFrameWords};

std::vector<std::uint8_t> Code() {
  std::vector<std::uint8_t> code(AddressSpace::kPageSize);
  std::memcpy(code.data(), kFill, sizeof kFill);
  return code;
}

double OurInstructionsASecond() {
  std::vector<std::uint8_t> code = Code();
  std::vector<std::uint8_t> frame(kFrameBytes);
  AddressSpace bus;
  bus.MapMemory(kCode, code, false);
  bus.MapMemory(kFrame, frame, true);
  ArmCore core(bus);
  const double seconds = bench::MedianSeconds(5, [&] {
    for (int i = 0; i < kFrames; ++i) {
      core.SetReg(15, kCode);
      core.Run(kInstructionsAFrame);
      if (core.Reg(15) != kEnd) std::abort();
    }
  });
  return kFrames * kInstructionsAFrame / seconds;
}

double UnicornInstructionsASecond() {
  uc_engine* uc = nullptr;
  if (uc_open(UC_ARCH_ARM, UC_MODE_ARM, &uc) != UC_ERR_OK) std::abort();
  uc_ctl_set_cpu_model(uc, UC_CPU_ARM_TI925T);
  uc_mem_map(uc, kCode, AddressSpace::kPageSize, UC_PROT_ALL);
  uc_mem_map(uc, kFrame, kFrameBytes, UC_PROT_ALL);
  const std::vector<std::uint8_t> code = Code();
  uc_mem_write(uc, kCode, code.data(), code.size());
  const double seconds = bench::MedianSeconds(5, [&] {
    for (int i = 0; i < kFrames; ++i) {
      if (uc_emu_start(uc, kCode, kEnd, 0, 0) != UC_ERR_OK) std::abort();
    }
  });
  uc_close(uc);
  return kFrames * kInstructionsAFrame / seconds;
}

}  // namespace
}  // namespace orvek::emulator

int main() {
  using namespace orvek::emulator;
  const double ours = OurInstructionsASecond();
  const double theirs = UnicornInstructionsASecond();
  orvek::bench::PrintFigure("emulator.fill_vs_unicorn", ours / theirs, "times");
  std::fprintf(stderr, "ours %.0f, Unicorn %.0f million instructions a second\n", ours / 1e6,
               theirs / 1e6);
  orvek::bench::PrintFigure("emulator.realtime", PanelSecondsAWallSecond(), "times");
}
