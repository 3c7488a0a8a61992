// A board that does nothing, for measuring what the shared firmware itself takes.
#include "firmware/common/board.h"
#include "firmware/common/plc_comm.h"

namespace orvek::firmware::board {
namespace {

// Both drawing calls drop what they are given, so the canvas code is linked and runs without any
// pixel memory adding to the RAM measured.
class NoSurface final : public raster::Surface {
 public:
  void Fill(const raster::Rect&, raster::Colour) override {}
  void PaintColumn(int, int, int, std::uint32_t, raster::Colour, raster::Colour) override {}
};

// Being constinit, it is set up before any code runs, so it adds no constructor to the start-up
// and Screen may be called at any time.
constinit NoSurface surface;

// The tables of the smallest boards' sizes.
struct PortStorage {
  // A port takes 512 bytes of tag table, 256 / 8 = 32 bytes of status, one bit for each tag, and
  // 512 bytes of block list.
  std::uint16_t tagTable[256];
  std::uint8_t tagStatus[256 / 8];
  std::uint32_t blockList[128];
};
PortStorage ports[kSerialPlcPorts];
PlcNode nodes[kSerialPlcPorts][32];

}  // namespace

void ToggleWdi() {}
void InitWDT() {}
void ResetWatchDog() {}
void Idle() {}
// Loops instead of returning, so nothing after a call to it is run.
void EnterBootLoader(std::uint32_t, formats::HandOverPort) {
  for (;;) {
  }
}
void Restart() {
  for (;;) {
  }
}
formats::HandOverPort PcLinkPort() { return formats::HandOverPort::Com1; }
void StopInterrupts() {}
// The 0 is what a caller hands back to ReleaseInterrupts, which ignores it.
std::uint32_t HoldInterrupts() { return 0; }
void ReleaseInterrupts(std::uint32_t) {}
void StartTickAlone() {}
bool PowerGood() { return true; }
std::uint32_t TenMilliseconds() { return 0; }
std::uint8_t BlinkerPhases() { return 0; }
std::span<std::uint8_t> AlarmHistoryMemory() { return {}; }
// Ports count from 1, so port 1 gets ports[0]. A port above kSerialPlcPorts gets empty tables, and
// port must not be below 1.
PortMemory PortTables(int port) {
  if (port > kSerialPlcPorts) return {};
  PortStorage& storage = ports[port - 1];
  return {storage.tagTable, storage.tagStatus, storage.blockList};
}
// Counts from 1 too, but without a limit check: the caller must keep to 1 to kSerialPlcPorts.
std::span<PlcNode> PlcNodes(int port) { return nodes[port - 1]; }
MelsecTables MelsecRoutes() { return {}; }
EthernetPlcRoom EthernetNodes() { return {}; }
ResetCause TakeResetCause() { return ResetCause::Unknown; }
std::uint8_t* LoggerRam() { return nullptr; }
std::span<std::uint8_t> PrintMemory() {
  // Static, so that the returned span stays valid after the call; it holds 21 * 8 = 168 bytes.
  static std::uint8_t memory[21 * 8];
  return memory;
}
void SendNow(int, std::uint8_t) {}
void SendAndDrain(int, std::uint8_t) {}
// Below 0 means that no byte waits, which no received byte from 0 to 255 can be mistaken for.
int TakeReceived(int) { return -1; }
void BeginFrame(int) {}
void EndFrame(int) {}
void SilencePort(int) {}
void SetTransmitInterrupt(int, bool) {}
void OpenPort(int, const LineSettings&, bool) {}
const std::uint8_t* Flash(std::uint32_t address) {
  // The address is used as the pointer itself, so flash must be readable in place at its own
  // addresses.
  return reinterpret_cast<const std::uint8_t*>(address);
}
std::uint8_t FlashDeviceCode() { return 0; }
bool EraseFlashBlock(std::uint32_t) { return false; }
bool ProgramFlash(std::uint32_t, std::span<const std::uint8_t>) { return false; }
std::uint16_t EepromPageBytes() { return 64; }
bool WriteEeprom(std::uint16_t, std::span<const std::uint8_t>) { return false; }
std::size_t ReadEeprom(std::uint16_t, std::span<std::uint8_t>) { return 0; }
std::uint8_t ReadClock(ClockRegister) { return 0; }
void WriteClock(ClockRegister, std::uint8_t) {}
// Each call makes a new canvas of 128 x 64 at the origin, on the one shared surface.
raster::Canvas Screen() { return raster::Canvas(surface, raster::Rect::At({}, {128, 64})); }
raster::Canvas FrameScreen() { return Screen(); }
void draw_buff() {}
raster::Rotation ScreenRotation() { return raster::Rotation::None; }
void SetBacklight(bool) {}
void SetBuzzer(bool) {}
void Beep(std::uint16_t) {}
bool Beeping() { return false; }
std::uint16_t ReadTouch(TouchReading) { return 0; }

}  // namespace orvek::firmware::board
