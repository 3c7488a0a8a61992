// The board's system services on the Oki board: watchdog, interrupt holds, the hand-over to the
// boot loader, and the memory that the shared firmware asks of the board.
#include "firmware/common/alarm_history.h"
#include "firmware/common/board.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/power_down.h"
#include "firmware/common/variant.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"
#include "firmware/h/time_base.h"
#include "raster/canvas.h"

/// The power-fail handler, which its entry runs only while the power-good input reads 0 (a dip
/// that has passed returns there): the retentive data go to flash, and the unit waits for the end.
extern "C" [[noreturn]] void Firm_FIQ_Handler() {
  using namespace orvek::firmware;
  board::ArmPowerFail(false);
  PowerFailSave();
  boardh::StopWdi();
  for (;;) {
  }
}

namespace orvek::firmware::boardh {

void StopWdi() {
  Reg(watchdog::kControl) = watchdog::kUnlock;
  Reg(watchdog::kControl) = watchdog::kStop;
}

namespace {

constexpr std::uint32_t kCacheSettle = 131;
/// The reads of the application's image that flush the cache, and each of its ways.
constexpr std::uint32_t kFlushReads = 8193;
constexpr std::uint32_t kWayFlushReads = 2049;

// The tables of the two PLC ports; these boards have no third.
namespace tables = formats::oki::port_tables;
struct PortStorage {
  std::uint16_t tagTable[tables::kTags];
  std::uint8_t tagStatus[tables::kTags / 8];
  std::uint32_t blockList[tables::kBlocks];
};
PortStorage ports[kSerialPlcPorts];
PlcNode nodes[kSerialPlcPorts][tables::kNodes];

/// The levels that the firmware gave its sources, which a hold takes away and its end gives
/// back. Keeping them apart from the registers lets an interrupt hold and release while an outer
/// release is under way, without one of them restoring what the other had cleared.
struct Levels {
  std::uint32_t levels0, levels1, extended;
};
Levels wanted;
volatile std::uint32_t holds = 0;

void WriteLevels(const Levels& levels) {
  Reg(interrupts::kExtendedLevels) = levels.extended;
  Reg(interrupts::kLevels1) = levels.levels1;
  Reg(interrupts::kLevels0) = levels.levels0;
}

void CacheWait() {
  for (std::uint32_t i = 0; i < kCacheSettle; ++i) asm volatile("");
}

}  // namespace

/// Switches every interrupt source off at the controller, the fast interrupt too, for good.
void MaskInterrupts() {
  Reg(interrupts::kFiqEnable) = 0;
  wanted = {};
  WriteLevels(wanted);
  ClearBits(timer::Address(2, timer::kControl), timer::kRun | timer::kInterruptEnable);
}

void SetLevel(std::uint32_t source, std::uint32_t level) {
  const std::uint32_t reg = interrupts::LevelRegister(source);
  const unsigned shift = interrupts::LevelShift(source);
  std::uint32_t& kept = reg == interrupts::kLevels0   ? wanted.levels0
                        : reg == interrupts::kLevels1 ? wanted.levels1
                                                      : wanted.extended;
  kept = (kept & ~(0xFu << shift)) | level << shift;
  if (holds == 0) Reg(reg) = kept;
}

void CacheEnable() {
  Reg(cache::kControl) = 0;
  CacheWait();
  Reg(cache::kAreas) = cache::kApplicationAreas;
  Reg(cache::kWay) = 0;
  Reg(cache::kControl) = 0;
  CacheWait();
}

// The cache is flushed way by way, by reads of the application's image, before it is switched off.
void CacheDisable() {
  const auto* image = reinterpret_cast<const volatile std::uint32_t*>(
      board::Flash(ThisBuild().flash->application.start));
  for (std::uint32_t i = 0; i < kFlushReads; ++i) static_cast<void>(image[i]);
  for (const std::uint32_t way : cache::kWays) {
    Reg(cache::kWay) = way;
    for (std::uint32_t i = 0; i < kWayFlushReads; ++i) static_cast<void>(image[i]);
  }
  Reg(cache::kAreas) = 0;
  Reg(cache::kWay) = 0;
  Reg(cache::kControl) = 0;
  CacheWait();
}

}  // namespace orvek::firmware::boardh

namespace orvek::firmware::board {

using namespace boardh;

void ToggleWdi() {
  static bool second = false;
  Reg(watchdog::kCounter) = second ? watchdog::kRestartA : watchdog::kRestartB;
  second = !second;
}

void InitWDT() {
  Reg(watchdog::kControl) = watchdog::kUnlock;
  Reg(watchdog::kControl) = watchdog::kRun;
  Reg(watchdog::kCounter) = watchdog::kRestartA;
}

void ResetWatchDog() {}

void Idle() {}

std::uint32_t TenMilliseconds() { return timeBase.tenMilliseconds; }

bool PowerGood() { return (Reg(power_down::kPortEInput) & power_down::kPowerGood) != 0; }

void ArmPowerFail(bool on) {
  if (on) {
    SetBits(pins::kFunction, pins::kPowerFail);
    Reg(interrupts::kFiqEnable) = 1;
  } else {
    ClearBits(pins::kFunction, pins::kPowerFail);
    Reg(interrupts::kFiqEnable) = 0;
  }
}

void StopInterrupts() {
  LeaveMpiClock();
  MaskInterrupts();
  ClearBits(pins::kFunction, ~pins::kKeptOnHandOver);
}

std::uint32_t HoldInterrupts() {
  const std::uint32_t outer = holds;
  holds = outer + 1;
  if (outer == 0) WriteLevels({});
  return outer;
}

void ReleaseInterrupts(std::uint32_t outer) {
  holds = outer;
  if (outer == 0) WriteLevels(wanted);
}

void StartTickAlone() { InitTimerInt(); }

void Restart() {
  StopWdi();
  StopInterrupts();
  CacheDisable();
  DisTimer0();
  Reg(timer::Address(3, timer::kControl)) = 0;
  Reg(pulse::Address(1, pulse::kControl)) = 0;
  Reg(pulse::Address(2, pulse::kControl)) = 0;
  asm volatile("mov pc, #0");
  __builtin_unreachable();
}

// No Ethernet controller on these boards.
void ListenForNetworkDownloads() {}
void CheckUsbComm() {}

// The retentive data go to flash before the boot loader, which overwrites the RAM, takes over.
// The save comes before the restart stops the cache, the timers and the pulse outputs, not after
// as the boot loader's order has it: with every interrupt level at 0 none of them can reach the
// save, and its flash routines run from RAM whether the cache is on or not.
void EnterBootLoader(std::uint32_t request, formats::HandOverPort port) {
  StopWdi();
  StopInterrupts();
  PowerDownSave();
  // Nothing to serve names no port either: the boot loader then starts the firmware again.
  const bool serve = request != formats::kHandOverNothing;
  const std::uint8_t portByte = !serve                                ? 0
                                : port == formats::HandOverPort::Com1 ? hand_over::kPort1
                                : port == formats::HandOverPort::Com2 ? hand_over::kPort2
                                                                      : 0;
  *reinterpret_cast<volatile std::uint8_t*>(hand_over::kRequest) = std::uint8_t(request);
  *reinterpret_cast<volatile std::uint8_t*>(hand_over::kPort) = portByte;
  Restart();
}

formats::HandOverPort PcLinkPort() {
  const std::uint8_t port = *reinterpret_cast<volatile std::uint8_t*>(hand_over::kPort);
  return port == hand_over::kPort2 ? formats::HandOverPort::Com2 : formats::HandOverPort::Com1;
}

ResetCause TakeResetCause() { return ResetCause::Unknown; }

std::uint8_t* LoggerRam() { return nullptr; }

// The history of these units lies in the RAM that their power-down save keeps.
std::span<std::uint8_t> AlarmHistoryMemory() {
  static_assert(sizeof(HistoryRing) == sizeof(SavedHistory));
  return {reinterpret_cast<std::uint8_t*>(&savedHistory), sizeof savedHistory};
}

std::uint8_t BlinkerPhases() {
  return static_cast<std::uint8_t>((timeBase.slowFlash ? kSlowBlinker : 0) |
                                   (timeBase.mediumFlash ? kMediumBlinker : 0) |
                                   (timeBase.fastFlash ? kFastBlinker : 0));
}

PortMemory PortTables(int port) {
  if (port < 1 || port > kSerialPlcPorts) return {};
  PortStorage& storage = ports[port - 1];
  return {storage.tagTable, storage.tagStatus, storage.blockList};
}

std::span<PlcNode> PlcNodes(int port) {
  if (port < 1 || port > kSerialPlcPorts) return {};
  return nodes[port - 1];
}

MelsecTables MelsecRoutes() { return {}; }
EthernetPlcRoom EthernetNodes() { return {}; }

bool ShowsPrintOnlyMessage() { return true; }
raster::Rotation ScreenRotation() { return raster::Rotation::None; }
void SetBacklight(bool) {}
std::uint16_t ReadTouch(TouchReading) { return 0; }

}  // namespace orvek::firmware::board
