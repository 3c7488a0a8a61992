// emulator.fill_vs_unicorn: how many times faster than Unicorn the processor runs a loop that
// fills a frame buffer, both in this one run. emulator.realtime: how many panel seconds the
// emulated board runs in a wall second with its processor always busy.
#include <unicorn/unicorn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "benchmarks/emulator/cpu_time.h"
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

class OurCore {
 public:
  OurCore() : code_(Code()), frame_(kFrameBytes) {
    bus_.MapMemory(kCode, code_, false);
    bus_.MapMemory(kFrame, frame_, true);
  }
  void Frames() {
    for (int i = 0; i < kFrames; ++i) {
      core_.SetReg(15, kCode);
      core_.Run(kInstructionsAFrame);
      if (core_.Reg(15) != kEnd) std::abort();
    }
  }

 private:
  std::vector<std::uint8_t> code_;
  std::vector<std::uint8_t> frame_;
  AddressSpace bus_;
  ArmCore core_{bus_};
};

class Unicorn {
 public:
  Unicorn() {
    if (uc_open(UC_ARCH_ARM, UC_MODE_ARM, &uc_) != UC_ERR_OK) std::abort();
    uc_ctl_set_cpu_model(uc_, UC_CPU_ARM_TI925T);
    uc_mem_map(uc_, kCode, AddressSpace::kPageSize, UC_PROT_ALL);
    uc_mem_map(uc_, kFrame, kFrameBytes, UC_PROT_ALL);
    const std::vector<std::uint8_t> code = Code();
    uc_mem_write(uc_, kCode, code.data(), code.size());
  }
  ~Unicorn() { uc_close(uc_); }
  void Frames() {
    for (int i = 0; i < kFrames; ++i) {
      if (uc_emu_start(uc_, kCode, kEnd, 0, 0) != UC_ERR_OK) std::abort();
    }
  }

 private:
  uc_engine* uc_ = nullptr;
};

// Each round times both, one right after the other, so that what else the machine does weighs
// on both alike; the figure is the median of the rounds' ratios.
double FillRatio() {
  OurCore ours;
  Unicorn theirs;
  std::vector<double> ratios;
  double oursBest = 0, theirsBest = 0;
  for (int round = 0; round < 7; ++round) {
    const double ourSeconds = MedianCpuSeconds(1, [&] { ours.Frames(); });
    const double theirSeconds = MedianCpuSeconds(1, [&] { theirs.Frames(); });
    ratios.push_back(theirSeconds / ourSeconds);
    oursBest = std::max(oursBest, kFrames * kInstructionsAFrame / ourSeconds);
    theirsBest = std::max(theirsBest, kFrames * kInstructionsAFrame / theirSeconds);
  }
  std::fprintf(stderr, "at best: ours %.0f, Unicorn %.0f million instructions a second\n",
               oursBest / 1e6, theirsBest / 1e6);
  std::ranges::sort(ratios);
  return ratios[ratios.size() / 2];
}

}  // namespace
}  // namespace orvek::emulator

int main() {
  using namespace orvek::emulator;
  orvek::bench::PrintFigure("emulator.fill_vs_unicorn", FillRatio(), "times");
  orvek::bench::PrintFigure("emulator.realtime", PanelSecondsAWallSecond(), "times");
}
