// The board's system services: watchdog, sleep, reset cause and the hand-over to the boot loader.
#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "firmware/common/board.h"
#include "firmware/common/variant.h"
#include "formats/board_760.h"
#include "formats/pc_link.h"

namespace orvek::firmware::board {

using namespace board760;

namespace {

/// The battery RAM keeps the alarm history below the logger's pages, and the logger's state
/// above them.
constexpr std::uint32_t kLoggerRamOffset = 0x10000;
constexpr std::uint32_t kLoggerStateOffset = kLoggerRamOffset + formats::kLoggerRamSize;
constexpr std::uint32_t kLoggerStateSize = 0x1000;

}  // namespace

void ToggleWdi() { Reg(watchdog::kCounterReset) = watchdog::kRestart; }

void InitWDT() {
  Reg(watchdog::kControl) = kWatchdogStart;
  Reg(watchdog::kCounterReset) = watchdog::kRestart;
}

void ResetWatchDog() { ClearBits(watchdog::kControl, 1); }

void Idle() {
  // Reading the halt register sleeps until the next interrupt.
  const std::uint32_t woken = Reg(kHalt);
  static_cast<void>(woken);
}

std::uint32_t TenMilliseconds() { return timeBase.tenMilliseconds; }

// The 760 keeps its history in battery-backed RAM and saves nothing at power-down.
bool PowerGood() { return true; }

void StopInterrupts() {
  ClearBits(gpio::kInterruptEnable, 1u << gpio::kPenPin);
  INT_Disable(kAllSources);
}

std::uint32_t HoldInterrupts() {
  std::uint32_t before;
  asm volatile("mrs %0, cpsr\n\torr r12, %0, #0x80\n\tmsr cpsr_c, r12"
               : "=r"(before)::"r12", "memory");
  return before;
}

void ReleaseInterrupts(std::uint32_t held) {
  asm volatile("msr cpsr_c, %0" ::"r"(held) : "memory");
}

// The tick may not have been started yet: an upload from a panel without a ladder image still
// needs its time-out, and a wait its wake-up.
void StartTickAlone() { InitTimerInt(); }

void Restart() {
  StopInterrupts();
  ResetWatchDog();
  DisDealyTimer();
  MmuAndCachesOff();
  JumpToBootLoader();
}

void EnterBootLoader(std::uint32_t request, formats::HandOverPort port) {
  Reg(kScratch0) = request;
  Reg(kScratch1) = static_cast<std::uint32_t>(port);
  Restart();
}

// Where the calibration stages its words, which no download needs meanwhile.
formats::EthernetHandOver& EthernetHandOverArea() {
  return *reinterpret_cast<formats::EthernetHandOver*>(
      formats::board760::EthernetHandOverAt(ThisBuild().flash->flashSize));
}

formats::HandOverPort PcLinkPort() { return formats::HandOverPort{Reg(kScratch1)}; }

ResetCause TakeResetCause() {
  const std::uint32_t status = Reg(kResetStatus);
  ResetCause cause = ResetCause::Unknown;
  if (status & kResetStatusPowerOn) {
    cause = ResetCause::PowerOn;
  } else if (status & kResetStatusWatchdog) {
    cause = ResetCause::Watchdog;
  }
  if (status & kResetStatusPowerOn) Reg(kResetStatusClear) = 1;
  if (status & kResetStatusWatchdog) Reg(kResetStatusClear) = 2;
  return cause;
}

std::span<std::uint8_t> PrintMemory() {
  // The largest print map of the line's screens: 100 rows of 100 characters.
  static std::uint8_t memory[100 * 100];
  return memory;
}

std::uint8_t* LoggerRam() {
  return reinterpret_cast<std::uint8_t*>(kBatteryRamBase + kLoggerRamOffset);
}

std::span<std::uint8_t> LoggerStateMemory() {
  return {reinterpret_cast<std::uint8_t*>(kBatteryRamBase + kLoggerStateOffset), kLoggerStateSize};
}

std::span<std::uint8_t> AlarmHistoryMemory() {
  return {reinterpret_cast<std::uint8_t*>(kBatteryRamBase), kLoggerRamOffset};
}

std::uint8_t BlinkerPhases() {
  return static_cast<std::uint8_t>((timeBase.slowFlash ? kSlowBlinker : 0) |
                                   (timeBase.mediumFlash ? kMediumBlinker : 0) |
                                   (timeBase.fastFlash ? kFastBlinker : 0));
}

}  // namespace orvek::firmware::board
