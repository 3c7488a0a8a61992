/*
 * Lets the firmware run on the host: the functions it calls for flash, EEPROM, serial ports, clock
 * and screen read and write the fields of one `FakeBoard` in memory. A test calls `ResetBoard`,
 * sets fields through `Board()`, runs firmware code, then looks at what the fields recorded. Time
 * advances in `Idle`, which also runs the test's `onIdle` hook. Hand-overs to the boot loader,
 * restarts and a power cut that stops everything come out as exceptions. Ports count from 1, so
 * the per-port arrays are indexed with `port - 1`.
 */
#include "tests/firmware/common/fake_board.h"

#include <algorithm>
#include <memory>

#include "firmware/760/variants.h"
#include "firmware/common/messages.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/variant.h"
#include "formats/flash_map.h"
#include "formats/pc_link.h"
#include "raster/palette.h"

namespace orvek::firmware {
namespace test {
namespace {

std::unique_ptr<FakeBoard> board;

}  // namespace

// `variant` is declared before `frame`, so its paper colour is ready when the frame is filled with
// it. `surface` keeps a pointer into `frame`, which therefore must not be resized, and a copied
// board would still draw on the first one's frame.
FakeBoard::FakeBoard()
    : variant(board760::kFw760tx),
      flash(formats::kLargeFlashMap.flashSize, 0xFF),
      loggerRam(formats::kLoggerRamSize, 0),
      frame(800 * 600, raster::Color16Bit[variant.display.colours.paper]) {
  surface = raster::FrameSurface<std::uint16_t>(frame.data(), {800, 600});
}

// Sets the bytes as they are, past the AND of `ProgramFlash` and the power-cut counters; the range
// must lie inside `flash`.
void FakeBoard::Write(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
  std::ranges::copy(bytes, flash.begin() + address);
}

void FakeBoard::Download(const formats::FlashArea& area, const std::vector<std::uint8_t>& bytes) {
  Write(area.start, bytes);
  formats::AreaTrailer trailer;
  trailer.length = static_cast<std::uint32_t>(bytes.size());
  trailer.check = formats::CheckByte(bytes);
  const auto trailerBytes = formats::BytesOf(trailer);
  Write(area.TrailerAddress(), {trailerBytes.begin(), trailerBytes.end()});
}

bool FakeBoard::AnyInk() const {
  const std::uint16_t paper = raster::Color16Bit[variant.display.colours.paper];
  return std::ranges::any_of(frame, [&](std::uint16_t pixel) { return pixel != paper; });
}

FakeBoard& Board() {
  if (!board) ResetBoard();
  return *board;
}

void ResetBoard() {
  // The new board is in place before the font check, so a `Board()` call made from there finds it
  // instead of resetting again. References taken from `Board()` earlier dangle from here on.
  board = std::make_unique<FakeBoard>();
  // Start-up's look at the erased font area: texts in the built-in fonts.
  (void)CheckIfFontsPresent();
}

}  // namespace test

const Variant& ThisBuild() { return test::Board().variant; }

/// Line breaks are timed by the tick, which the host does not run.
void HoldLineLow(int, bool) {}

namespace board {

using test::Board;

void ToggleWdi() {}
void InitWDT() {}
void ResetWatchDog() {}
void Idle() {
  // Time steps before the hook runs, so `onIdle` already sees the new tick.
  ++Board().time;
  if (Board().onIdle) Board().onIdle();
}
void CheckUsbComm() {}
void ListenForNetworkDownloads() { Board().listensOnNetwork = Board().variant.ethernetDownload; }
void EnterBootLoader(std::uint32_t request, formats::HandOverPort port) {
  throw test::HandedOver{request, port};
}
void Restart() { throw test::HandedOver{0xFFFFFFFF, formats::HandOverPort{0}}; }
formats::HandOverPort PcLinkPort() { return formats::HandOverPort::Com1; }
formats::EthernetHandOver& EthernetHandOverArea() { return Board().ethernetHandOver; }
void StopInterrupts() {}
// Returns the depth before this hold, and `ReleaseInterrupts` puts that back: two nested holds
// return 0 and 1, and releasing with 1 and then 0 leaves the depth at 1 and then 0.
std::uint32_t HoldInterrupts() { return Board().interruptsHeld++; }
void ReleaseInterrupts(std::uint32_t held) { Board().interruptsHeld = held; }
void StartTickAlone() {}
std::uint32_t TenMilliseconds() { return Board().time; }
std::uint8_t BlinkerPhases() { return Board().blinkers; }
ResetCause TakeResetCause() { return ResetCause::Unknown; }
std::uint8_t* LoggerRam() { return Board().loggerRam.data(); }
std::span<std::uint8_t> LoggerStateMemory() { return Board().loggerState; }
std::span<std::uint8_t> PrintMemory() { return Board().printMemory; }
std::span<std::uint8_t> AlarmHistoryMemory() {
  return std::span<std::uint8_t>(Board().alarmHistory).first(Board().alarmHistoryRoom);
}

void SendNow(int port, std::uint8_t byte) {
  Board().sent[port - 1].push_back(byte);
  // Only `SendNow` is checked against the frame; `SendAndDrain` just records its byte.
  if (!Board().inFrame[port - 1]) ++Board().sentOutsideFrames[port - 1];
}
void SendAndDrain(int port, std::uint8_t byte) { Board().sent[port - 1].push_back(byte); }
// Polling an empty line is a wait: it passes one step, as `Idle` does.
int TakeReceived(int port) {
  auto& queue = Board().received[port - 1];
  if (queue.empty()) {
    // -1 is returned even if `onIdle` has just queued a byte here; the next poll takes it.
    Idle();
    return -1;
  }
  const std::uint8_t byte = queue.front();
  queue.pop_front();
  return byte;
}
void HoldArrivingBytes(int) {}
void BeginFrame(int port) { Board().inFrame[port - 1] = true; }
void EndFrame(int port) { Board().inFrame[port - 1] = false; }
bool FirmwareSendsFirstByte() { return Board().firmwareSendsFirstByte; }
void SilencePort(int port) { Board().silenced[port - 1] = true; }
void SetTransmitInterrupt(int port, bool on) { Board().transmitInterrupt[port - 1] = on; }
void OpenPort(int port, const LineSettings& line, bool pcLinkMode) {
  Board().pcLinkMode[port - 1] = pcLinkMode;
  Board().lines[port - 1] = line;
}

const std::uint8_t* Flash(std::uint32_t address) { return Board().flash.data() + address; }
std::uint8_t FlashDeviceCode() { return Board().deviceCode; }
void UnProtectFlash() {}
bool EraseFlashBlock(std::uint32_t address) {
  // With `cutStopsEverything` and 2 erases allowed, two are recorded and the third throws before
  // it is recorded or fills anything. `SIZE_MAX` means no limit and is not counted down.
  if (Board().erasesBeforePowerCut == 0 && Board().cutStopsEverything) throw test::PowerCut{};
  if (Board().erasesBeforePowerCut != SIZE_MAX) --Board().erasesBeforePowerCut;
  Board().erasedBlocks.push_back(address);
  std::fill_n(Board().flash.begin() + address, Board().eraseBlockSize, 0xFF);
  return true;
}
bool ProgramFlash(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (Board().bytesBeforePowerCut == 0) {
      if (Board().cutStopsEverything) throw test::PowerCut{};
      return false;
    }
    --Board().bytesBeforePowerCut;
    // Programming can only clear bits: 0xF0 over an erased 0xFF gives 0xF0, over 0x0F gives 0x00.
    // The byte budget runs on across calls, and bytes written before the cut stay.
    Board().flash[address + i] &= bytes[i];
  }
  return true;
}
bool PowerGood() { return Board().powerGood; }
std::uint16_t EepromPageBytes() { return Board().eepromPage; }
bool WriteEeprom(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  auto& eeprom = Board().eeprom;
  // The sum is made in `size_t`, so an address near 0xFFFF cannot wrap back into range. A refused
  // access moves no bytes and is counted nowhere.
  if (address + bytes.size() > eeprom.size()) return false;
  Board().eepromWrites.emplace_back(address, bytes.size());
  if (Board().interruptsHeld != 0) ++Board().eepromAccessesHeld;
  std::ranges::copy(bytes, eeprom.begin() + address);
  return true;
}
std::size_t ReadEeprom(std::uint16_t address, std::span<std::uint8_t> bytes) {
  const auto& eeprom = Board().eeprom;
  if (address + bytes.size() > eeprom.size()) return 0;
  if (Board().interruptsHeld != 0) ++Board().eepromAccessesHeld;
  std::copy_n(eeprom.begin() + address, bytes.size(), bytes.begin());
  return bytes.size();
}

std::span<PlcNode> PlcNodes(int port) { return Board().nodes[port - 1]; }
MelsecTables MelsecRoutes() {
  return {.serial = {Board().melsec[0], Board().melsec[1]}, .ethernet = Board().melsec[2]};
}

EthernetPlcRoom EthernetNodes() { return {Board().ethernetNodes, Board().ethernetAddresses}; }

PortMemory PortTables(int port) {
  auto& storage = Board().ports[port - 1];
  return {storage.tagTable, storage.tagStatus, storage.blockList};
}

std::uint8_t ReadClock(ClockRegister reg) {
  auto& scripted = Board().clockReads[static_cast<int>(reg)];
  // Scripted values are used up first, one a read, so a test can let a register change between two
  // reads. `WriteClock` leaves them queued, so a written value shows only once they are gone.
  if (!scripted.empty()) {
    const std::uint8_t value = scripted.front();
    scripted.pop_front();
    return value;
  }
  return Board().clock[static_cast<int>(reg)];
}
void WriteClock(ClockRegister reg, std::uint8_t value) {
  Board().clock[static_cast<int>(reg)] = value;
}

raster::Canvas Screen() { return raster::Canvas(Board().surface, Board().surface.Bounds()); }
raster::Canvas FrameScreen() { return Screen(); }
void draw_buff() {}
bool ShowsPrintOnlyMessage() { return Board().variant.display.printOnlyMessage; }
raster::Rotation ScreenRotation() { return Board().variant.display.rotation; }
void SetBacklight(bool on) { Board().backlight = on; }
void SetBuzzer(bool on) { Board().buzzer = on; }
void Beep(std::uint16_t) {}
bool Beeping() { return false; }
std::uint16_t ReadTouch(TouchReading) { return 0; }

}  // namespace board
}  // namespace orvek::firmware

// The panel's link gives the generated sources' names of the data registers and the internal coils
// to the shared register block; on the host they only need to exist.
extern "C" {
unsigned char Data_Reg_Arry[2000] = {};
unsigned char InternalCoil[626] = {};
}
