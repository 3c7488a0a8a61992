// The board's system services: the watchdog, sleep, interrupt holds, the memory management, the
// hand-over to the boot loader and the memory that the shared firmware asks of the board.
#include "firmware/285/board_285.h"
#include "firmware/285/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/time_base.h"
#include "firmware/common/variant.h"
#include "formats/pc_link.h"

namespace orvek::firmware::board285 {
namespace {

constexpr std::uint32_t kSections = 4096;
constexpr std::uint32_t kSectionDescriptor = 0xC12;  // Full access, domain 0, not cached.

/// The battery RAM: the logger's pages, its state, then the alarm history, below the frame.
constexpr std::uint32_t kLoggerRam = 0x04018000;
constexpr std::uint32_t kLoggerState = kLoggerRam + formats::kLoggerRamSize;
constexpr std::uint32_t kAlarmHistory = 0x040582F6;
constexpr std::uint32_t kAlarmHistorySize = 4 + 35964;
static_assert(kAlarmHistory + kAlarmHistorySize <= kFrame);
static_assert(kLoggerState + sizeof(logger::LoggerState) <= kAlarmHistory,
              "the logger's state lies below the alarm history");

struct PortStorage {
  std::uint16_t tagTable[4096];
  std::uint8_t tagStatus[4096 / 8];
  std::uint32_t blockList[256];
};
PortStorage ports[kSerialPlcPorts];
PlcNode nodes[kSerialPlcPorts][256];

}  // namespace

volatile std::uint8_t MMUFlag = 0;

void InstallSlot(unsigned n, unsigned source, std::uint32_t handler) {
  Reg(vic::kBase + vic::kSlotVector + 4 * n) = handler;
  Reg(vic::kBase + vic::kSlotControl + 4 * n) = vic::kSlotEnabled + source;
  EnableSource(source);
}

}  // namespace orvek::firmware::board285

extern "C" {

using namespace orvek::firmware::board285;

// A flat map of the 4 GB in 1-MB sections, uncached, switched on here at start-up, before any
// interrupt is let in: the map is flat, so the code runs on at the same addresses.
void MMUEnable() {
  auto* table = reinterpret_cast<volatile std::uint32_t*>(kTranslationTable);
  for (std::uint32_t i = 0; i < kSections; ++i) table[i] = kSectionDescriptor + (i << 20);
  MMUFlag = 0;
  MMUSet(kTranslationTable);
  MMUFlag = 0xFF;
}

void MMUDisable() {
  MmuAndCachesOff();
  MMUFlag = 0;
}
}

namespace orvek::firmware::board {

using namespace board285;

void ToggleWdi() { Reg(watchdog::kCounterReset) = watchdog::kRestart; }

void InitWDT() {
  Reg(watchdog::kCounterReset) = watchdog::kRestart;
  Reg(watchdog::kControl) = kWatchdogStart;
}

void ResetWatchDog() { Reg(watchdog::kControl) = kWatchdogStop; }

void Idle() {
  const std::uint32_t woken = Reg(system::kHalt);
  static_cast<void>(woken);
}

std::uint32_t TenMilliseconds() { return timeBase.tenMilliseconds; }

// The 285/545 boards keep their retentive data in battery-backed RAM.
bool PowerGood() { return true; }
void ArmPowerFail(bool) {}

void StopInterrupts() { Reg(vic::kBase + vic::kEnableClear) = 0xFFFFFFFF; }

std::uint32_t HoldInterrupts() {
  std::uint32_t before;
  asm volatile("mrs %0, cpsr\n\torr r12, %0, #0x80\n\tmsr cpsr_c, r12"
               : "=r"(before)::"r12", "memory");
  return before;
}

void ReleaseInterrupts(std::uint32_t held) {
  asm volatile("msr cpsr_c, %0" ::"r"(held) : "memory");
}

void StartTickAlone() { InitTimerInt(); }

void Restart() {
  StopInterrupts();
  DisHSPWM();
  DisDealyTimer();
  ResetWatchDog();
  MmuAndCachesOff();
  JumpToBootLoader();
}

void EnterBootLoader(std::uint32_t request, formats::HandOverPort port) {
  const bool serve = request != formats::kHandOverNothing;
  *reinterpret_cast<volatile std::uint8_t*>(hand_over::kCommand) = std::uint8_t(request);
  *reinterpret_cast<volatile std::uint8_t*>(hand_over::kPort) =
      !serve                                ? 0
      : port == formats::HandOverPort::Com2 ? hand_over::kPort2
                                            : hand_over::kPort1;
  Restart();
}

// No Ethernet controller and no USB device on these boards.
void ListenForNetworkDownloads() {}
void CheckUsbComm() {}

formats::EthernetHandOver& EthernetHandOverArea() {
  static formats::EthernetHandOver unused;
  return unused;
}

formats::HandOverPort PcLinkPort() {
  const std::uint8_t port = *reinterpret_cast<volatile std::uint8_t*>(hand_over::kPort);
  return port == hand_over::kPort2 ? formats::HandOverPort::Com2 : formats::HandOverPort::Com1;
}

ResetCause TakeResetCause() { return ResetCause::Unknown; }

std::span<std::uint8_t> PrintMemory() {
  // 40 rows of 40 characters upright, 30 rows of 53 turned.
  static std::uint8_t memory[40 * 40];
  return memory;
}

std::uint8_t* LoggerRam() { return reinterpret_cast<std::uint8_t*>(kLoggerRam); }

std::span<std::uint8_t> LoggerStateMemory() {
  return {reinterpret_cast<std::uint8_t*>(kLoggerState), kAlarmHistory - kLoggerState};
}

std::span<std::uint8_t> AlarmHistoryMemory() {
  return {reinterpret_cast<std::uint8_t*>(kAlarmHistory), kAlarmHistorySize};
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

MelsecTables MelsecRoutes() {
  static std::uint8_t port1[512], port2[512];
  return {.serial = {port1, port2}, .ethernet = {}};
}

EthernetPlcRoom EthernetNodes() { return {}; }

}  // namespace orvek::firmware::board
