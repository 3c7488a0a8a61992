// The board that the shared firmware runs on. Each line's board support defines these functions,
// and the host tests a fake board; the link binds one of them. No caller asks which board it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/hand_over.h"
#include "formats/panel_font.h"
#include "raster/canvas.h"
#include "raster/frame_surface.h"

namespace orvek::firmware {

/// The registers of the clock chip, each a field of packed BCD.
enum class ClockRegister : std::uint8_t { Seconds, Minutes, Hours, Date, Month, DayOfWeek, Year };

/// What the touch controller measures: 12 bits each, but the battery's 8.
enum class TouchReading : std::uint8_t { X, Y, Z1, Z2, Battery };

}  // namespace orvek::firmware

namespace orvek::firmware::board {

// System.

/// Restarts the watchdog's count. Long work calls it; the main loop calls it on every pass.
void ToggleWdi();
void InitWDT();
void ResetWatchDog();

/// The one wait of the firmware: returns once an interrupt has been served, or at once when the
/// board cannot sleep. Every loop that waits for a flag of an interrupt calls it.
void Idle();

/// Stops every interrupt, the tick, the watchdog and the memory management, leaves `request` and
/// `port` where the boot loader reads them and jumps to it.
[[noreturn]] void EnterBootLoader(std::uint32_t request, formats::HandOverPort port);

/// For the dead ends of start-up on a board whose build takes downloads over Ethernet: its
/// controller interrupts for received frames again, so that a download may come that way too.
/// Nothing on the other boards.
void ListenForNetworkDownloads();

/// The waiting side of an upload over USB, on a board that has the device: once the PC has asked
/// for the application it never returns. Nothing on the other boards.
void CheckUsbComm();

/// The same, leaving the hand-over registers as they are.
[[noreturn]] void Restart();

/// The RAM that keeps what an Ethernet download leaves for the boot loader over the jump.
formats::EthernetHandOver& EthernetHandOverArea();

/// The port on which a PC waits while the panel talks to it itself (the upload).
formats::HandOverPort PcLinkPort();

/// Stops every interrupt source, the touch pen's included.
void StopInterrupts();

/// Holds every interrupt back, for state that an interrupt also changes; returns what
/// `ReleaseInterrupts` restores, so that holds nest.
std::uint32_t HoldInterrupts();
void ReleaseInterrupts(std::uint32_t held);
/// Holds the interrupts back while it lives.
class InterruptsHeld {
 public:
  InterruptsHeld() : held_(HoldInterrupts()) {}
  ~InterruptsHeld() { ReleaseInterrupts(held_); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  std::uint32_t held_;
};
/// Runs the tick alone, started if need be, for work that only needs time to pass.
void StartTickAlone();

/// Bits of `BlinkerPhases`.
inline constexpr std::uint8_t kSlowBlinker = 0x01;  ///< Toggles every second.
inline constexpr std::uint8_t kMediumBlinker = 0x02;
inline constexpr std::uint8_t kFastBlinker = 0x04;
/// The present phases of the three blinkers that the tick toggles.
std::uint8_t BlinkerPhases();

/// Counts 10-ms steps from power-up; the tick advances it.
std::uint32_t TenMilliseconds();

enum class ResetCause : std::uint8_t { Unknown = 0, PowerOn = 1, Watchdog = 2 };
/// Reads and clears why the board was reset.
ResetCause TakeResetCause();

// Serial ports 1 and 2.

struct LineSettings {
  std::uint8_t baudCode = 5;  ///< Index into the board's baud table.
  std::uint8_t parity = 0;    ///< 0 none, 1 even, 2 odd.
  bool eightBits = true;
  bool twoStopBits = false;
};

/// Sends a byte at once; the caller knows that the transmitter is empty.
void SendNow(int port, std::uint8_t byte);
/// Sends a byte and waits until it has left.
void SendAndDrain(int port, std::uint8_t byte);
/// Waits the time that the build's printer takes for a character, as the tick counts it: on the
/// lines whose limits say `tickPacedPrinting`.
void WaitPrintPace();
/// The next received byte, or -1 when none has come.
int TakeReceived(int port);
/// Before an exchange that polls `port`: the port keeps the bytes that arrive while the tick's
/// work holds the poll up, as far as its receiver can. Its next set-up undoes it.
void HoldArrivingBytes(int port);
/// Lets a port's transmitter interrupt when it has room, or stops it. Let in with room, the
/// transmit entry runs at once: the board makes it so where its UART would not raise it. So a
/// transmit entry never lets its own port's interrupt in again: it would run inside itself.
void SetTransmitInterrupt(int port, bool on);
/// Before a frame's first byte: a board that switches its line's direction turns it to sending.
void BeginFrame(int port);
/// Whether the firmware sends the first byte of a driver's frame itself (`Load_1st_byte`), as the
/// 285/545 boards do; elsewhere the driver's transmit entry sends it from `FirstDataByte`.
bool FirmwareSendsFirstByte();
/// After a frame's last byte: the line goes back to listening once that byte has left.
void EndFrame(int port);
/// Stops a port's interrupts, so that a PC-link handshake is not disturbed any more.
void SilencePort(int port);
/// Opens a port with the line settings: in PC-link mode it takes only received bytes, for the PC
/// link; otherwise received bytes and the transmitter, for its device.
void OpenPort(int port, const LineSettings& line, bool pcLinkMode);
/// Opens a port for the PC link: 115200 baud, 8 data bits, no parity, 1 stop bit, receive only.
inline void OpenForPcLink(int port) { OpenPort(port, LineSettings{}, true); }

/// The logger's pages in battery-backed RAM, which an upload sends before those in flash.
std::uint8_t* LoggerRam();
/// Battery-backed room for the logger's own state beside its pages; none on a board that keeps
/// no logger (the library's default).
std::span<std::uint8_t> LoggerStateMemory();

/// The battery-backed RAM that keeps the alarm history over a power cycle.
std::span<std::uint8_t> AlarmHistoryMemory();

/// Room for the print map of the board's largest screen.
std::span<std::uint8_t> PrintMemory();

// The PLC ports' tables.

/// Room for the tables of PLC port 1, 2 or 3, as large as the build's `TableSizes` make them.
struct PortMemory {
  std::span<std::uint16_t> tagTable;   ///< One slot a 16-bit register of the port's poll list.
  std::span<std::uint8_t> tagStatus;   ///< One bit a slot: 1 while its value is unreadable.
  std::span<std::uint32_t> blockList;  ///< The poll list.
};
PortMemory PortTables(int port);

// Storage: the flash, the serial EEPROM and the clock chip.

/// The flash, read in place.
const std::uint8_t* Flash(std::uint32_t address);

/// The low byte of the flash device's identifier.
std::uint8_t FlashDeviceCode();
/// Erases the erase block that starts at `address`. False when the device did not finish.
bool EraseFlashBlock(std::uint32_t address);
/// Programs `bytes` at an even `address` of erased flash. False when the device did not finish.
bool ProgramFlash(std::uint32_t address, std::span<const std::uint8_t> bytes);
/// Lifts the sector protection of a flash that has it, before the power-down save programs.
void UnProtectFlash();

/// The EEPROM's page: a write that reaches its end goes on at the page's start.
std::uint16_t EepromPageBytes();
/// Writes within one page of the EEPROM. False when the device or a byte was not acknowledged.
bool WriteEeprom(std::uint16_t address, std::span<const std::uint8_t> bytes);
/// The bytes read: all of them, or 0 when the device or the address was not acknowledged.
std::size_t ReadEeprom(std::uint16_t address, std::span<std::uint8_t> bytes);

/// A register of the clock chip, raw (packed BCD).
std::uint8_t ReadClock(ClockRegister reg);
void WriteClock(ClockRegister reg, std::uint8_t value);

// Display.

/// The screen as the application sees it, origin top left.
raster::Canvas Screen();
/// The display as its rows lie, whatever the application's orientation: the transfer messages
/// read in the panel's own orientation.
raster::Canvas FrameScreen();
/// How the screen lies in the frame now: as the build turns it, or as a grey display's board
/// setting mounts it.
raster::Rotation ScreenRotation();
/// Shows what has been drawn: a board that draws off the screen copies its buffer into the frame;
/// the others show every pixel as it is drawn, and do nothing.
void draw_buff();
/// Whether the printing message is drawn over a screen that is only printed (the build's
/// `printOnlyMessage`, and on a grey board its mounting).
bool ShowsPrintOnlyMessage();
void SetBacklight(bool on);
void SetBuzzer(bool on);
/// Sounds the buzzer for `steps` of 10 ms; the tick stops it.
void Beep(std::uint16_t steps);
bool Beeping();

// Input.

/// One raw reading of the touch controller, polled: 0 to 4095, or 0 while nothing touches.
std::uint16_t ReadTouch(TouchReading reading);

// The units' own inputs and outputs, as the pin tables in the board's flash wire them.

/// The digital inputs and outputs that the board has: 0 when its table is blank.
unsigned DigitalInputs();
unsigned DigitalOutputs();
/// Bit n is 1 while input n is on, its line low.
std::uint16_t ReadDigitalInputs();
/// Switches output n on while bit n of `on` is 1.
void WriteDigitalOutputs(std::uint16_t on);

/// How an external input detects its pulses.
enum class Detection : std::uint8_t { RisingEdge = 0, FallingEdge = 1 };
/// Gives external input `n` (1 to 4) to its counting interrupt; other inputs do nothing.
void EnableExternalInterrupt(int n, Detection detection);
/// Gives the pin of external input `n` back to general I/O.
void DisableExternalInterrupt(int n);

/// Timer 3, the rate-measurement window: its interrupt every `ticks` of 100 us, until stopped.
void StartTimer3(std::uint32_t ticks);
void StopTimer3();

/// Pulse output `channel` (1 or 2): `hz` with `percent` of each period on. A counted output
/// interrupts at the end of every period. The board holds what its counter cannot reach.
void RunPulseOutput(int channel, std::uint32_t hz, std::uint32_t percent, bool counted);
void StopPulseOutput(int channel);

// Power-down.

/// Whether the supply is good; when it fails, the board's power-fail interrupt saves the
/// retentive data (`PowerDownSave`) and waits for the end.
bool PowerGood();
/// Arms the power-fail interrupt, or disarms it.
void ArmPowerFail(bool on);

}  // namespace orvek::firmware::board
