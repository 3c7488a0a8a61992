// The memory and register map of the Oki board of the 230 line and the I/O units, as their
// firmware and the emulated board both use it. See docs/formats/board-oki.md.
#pragma once

#include <cstdint>

#include "formats/power_down.h"

namespace orvek::formats::oki {

/// What the port engine of the firmware holds on each serial port, which Orvek32 keeps an
/// application within: the nodes, at the addresses up to `kHighestNodeAddress`, the tags and the
/// blocks of a poll list.
namespace port_tables {
inline constexpr unsigned kNodes = 32;
inline constexpr unsigned kHighestNodeAddress = kNodes - 1;
inline constexpr unsigned kTags = 256;
inline constexpr unsigned kBlocks = 128;
}  // namespace port_tables

// Memory.
inline constexpr std::uint32_t kFlashBase = 0x00000000;
inline constexpr std::uint32_t kFlashSize = 0x80000;
/// The flash as the firmware programs it, and reads what it programs: flash address plus this.
inline constexpr std::uint32_t kFlashWindow = 0xC8000000;
inline constexpr std::uint32_t kInternalRamBase = 0x50000000;
inline constexpr std::uint32_t kInternalRamSize = 0x8000;
/// Start-up leaves the bytes below this alone: the boot loader's hand-over bytes lie there.
inline constexpr std::uint32_t kFirmwareRamStart = 0x50000600;
/// The flash routines run from here, as the flash cannot be read while it is programmed.
inline constexpr std::uint32_t kRamCode = 0x50000600;
inline constexpr std::uint32_t kRamCodeSize = 876;
/// The `LadderMemoryMap` that the firmware and the ladder image share.
inline constexpr std::uint32_t kLadderMemory = 0x50001000;

/// What the firmware leaves for the boot loader when it jumps to address 0.
namespace hand_over {
/// The `PcLinkCommand` to serve, or 0.
inline constexpr std::uint32_t kRequest = 0x50000046;
/// The serial port on which the PC waits: 1 or 2.
inline constexpr std::uint32_t kPort = 0x50000068;
inline constexpr std::uint8_t kPort1 = 1;
inline constexpr std::uint8_t kPort2 = 2;
/// A touch calibration that the boot loader is to keep lies here over the restart.
inline constexpr std::uint32_t kTouchCalibration = 0x50000000;
}  // namespace hand_over

/// Board data in flash, which each board carries from its making.
namespace board_data {
inline constexpr std::uint32_t kCalibrationBlock = 0x5000;  ///< 100 words of analog calibration.
inline constexpr std::uint32_t kCalibrationWords = 100;
/// Its copy in the serial EEPROM, from this byte on: retentive registers R1500 to R1599.
inline constexpr std::uint32_t kCalibrationCopy = 3000;
/// 16 `InputPin`s. The first is also the board descriptor, which tells whether the board saves its
/// retentive data at power-down.
inline constexpr std::uint32_t kInputTable = 0x6000;
inline constexpr unsigned kInputs = 16;
inline constexpr std::uint32_t kOutputTable = 0x6080;  ///< 12 `OutputPin`s.
inline constexpr unsigned kOutputs = 12;
inline constexpr std::uint32_t kAnalogTable = 0x6500;  ///< 6 `OutputPin`s of the analog ports.
inline constexpr unsigned kAnalogPorts = 6;
/// 0xFFFFFFFF, or `kBootMarkerSet`.
inline constexpr std::uint32_t kBootMarker = 0x7000;
inline constexpr std::uint32_t kBootMarkerSet = 4;
/// A first word of this marks a table that the board does not have.
inline constexpr std::uint32_t kAbsent = 0xFFFFFFFF;
}  // namespace board_data

/// An input: the line reads high when any bit of `mask` in the register at `address` is set.
/// Inputs are active low.
struct InputPin {
  std::uint32_t address;
  std::uint32_t mask;
};
static_assert(sizeof(InputPin) == 8);

/// An output: OR `off` into the register at `address` to switch it off, AND `on` to switch it on.
/// The register 8 bytes above `address` is its port's mode register.
struct OutputPin {
  std::uint32_t address;
  std::uint32_t off;
  std::uint32_t on;
};
static_assert(sizeof(OutputPin) == 12);

/// The external 8-bit output latch: when output 2's register is this, outputs 2 to 9 are its bits,
/// inverted. The h140 also drives outputs 0 to 7 through it.
inline constexpr std::uint32_t kOutputLatch = 0xFC000000;
/// The latch of the h10 units' eight outputs.
inline constexpr std::uint32_t kSmallOutputLatch = 0xF4000000;

/// How a unit reaches its digital inputs and outputs. Inputs always go through the input table,
/// active low; outputs are active low too.
enum class IoWiring : std::uint8_t {
  /// 16 inputs; outputs 0 to 7 on `kOutputLatch`, 8 to 11 through their output table entries.
  Latch,
  /// 8 inputs and 8 outputs, 6 and 6 on a unit with analog channels, all through the tables.
  Tables,
  /// 8 inputs; 8 outputs on `kSmallOutputLatch`, outputs 6 and 7 also through output table
  /// entries 0 and 1.
  SmallLatch,
  /// As `SmallLatch`, but outputs 6 and 7 also on port C lines 0 and 1, high while off, with no
  /// output table.
  SmallLatchAndPortC,
  /// 8 inputs; 8 outputs on `kSmallOutputLatch` alone.
  SmallLatchOnly,
  /// The 230 line: 16 inputs and 12 outputs by their entries, but outputs 2 to 9 on
  /// `kOutputLatch` where output 2's entry names it.
  Entries,
};
/// The first and last outputs that the 230 line's latch takes.
inline constexpr unsigned kFirstLatchedEntry = 2;
inline constexpr unsigned kLastLatchedEntry = 9;
/// The outputs that a latch takes.
inline constexpr unsigned kLatchOutputs = 8;
/// The outputs of the small latch that are also driven elsewhere.
inline constexpr unsigned kSmallLatchMirrored = 6;

/// The graphic display's controller of the units that have one: its memory holds the screen in
/// bands of 8 rows, a byte a column and band (bit 0 the band's top row, a set bit dark). A command
/// byte sets the band or half of the column that the next data byte writes; each data byte moves
/// on to the next column.
namespace display {
inline constexpr std::uint32_t kCommand = 0xF8000000;
inline constexpr std::uint32_t kData = 0xF8000004;
/// Or-ed with the band, 0 to 31.
inline constexpr std::uint8_t kSetBand = 0xC0;
/// Or-ed with the column's high and low four bits.
inline constexpr std::uint8_t kColumnHigh = 0x10;
inline constexpr std::uint8_t kColumnLow = 0x00;
/// Followed by the contrast, 0 to 0x3F.
inline constexpr std::uint8_t kContrast = 0x81;
inline constexpr std::uint8_t kOn = 0xAF;
inline constexpr std::uint8_t kDefaultContrast = 0x28;
}  // namespace display

/// The character display of the text units, behind the same two registers: a memory of lines of
/// character codes, which a command byte addresses and data bytes fill from there on, the cursor
/// moving a cell to the right after each.
namespace characters {
/// Or-ed with a cell's address.
inline constexpr std::uint8_t kSetCell = 0x80;
/// The text units' addresses: the line in bits 5 and 6, the column in bits 0 to 4.
inline constexpr std::uint8_t kLineShift = 5;
inline constexpr std::uint8_t kColumnMask = 0x1F;
/// The 230 keypad unit's four lines of 16 start at these addresses.
inline constexpr std::uint8_t kKeypadLines[] = {0x00, 0x40, 0x10, 0x50};
inline constexpr int kKeypadColumns = 16;
/// How a display's controller addresses its cells.
enum class CellMap : std::uint8_t { LineBits, KeypadLines };
/// The address of a cell.
constexpr std::uint8_t CellAddress(CellMap map, int line, int column) {
  if (map == CellMap::KeypadLines) {
    return static_cast<std::uint8_t>(kKeypadLines[line & 3] + column);
  }
  return static_cast<std::uint8_t>(line << kLineShift | (column & kColumnMask));
}
/// The code that the glass shows as a cell filled whole.
inline constexpr std::uint8_t kFullBlock = 0xFF;
/// Blanks every cell and puts the cursor at the top left.
inline constexpr std::uint8_t kClear = 0x01;
inline constexpr std::uint8_t kOn = 0x0C;
}  // namespace characters

/// The 230 line's touch screen on the later boot loader's boards: a resistive controller driven
/// bit by bit, its clock on port E line 0, its answer on line 1, the command on line 2 and its
/// select (low) on port D line 4. A command byte goes out first bit first on rising clock edges;
/// 16 bits come back, each after a clock pulse: a 12-bit reading in the top bits.
namespace touch {
inline constexpr unsigned kClockLine = 0;    ///< Port E.
inline constexpr unsigned kAnswerLine = 1;   ///< Port E.
inline constexpr unsigned kCommandLine = 2;  ///< Port E.
inline constexpr unsigned kSelectLine = 4;   ///< Port D.
inline constexpr std::uint8_t kReadX = 0xD5;
inline constexpr std::uint8_t kReadY = 0x95;
inline constexpr std::uint8_t kReadBattery = 0xAD;
/// The calibration that the boot loader keeps in flash: four 16-bit values, the X and Y spans
/// and offsets.
inline constexpr std::uint32_t kCalibration = 0x7F800;
/// The pixels that a reading's stored span stands for: x = 125 × reading / span − offset, and
/// 24 for y.
inline constexpr unsigned kSpanX = 125;
inline constexpr unsigned kSpanY = 24;
/// Follows the four values in the record that a calibration leaves for the boot loader.
inline constexpr std::uint16_t kRecordMarker = 4;

/// The first controller of the boards with the earlier boot loader, on the processor's
/// synchronous serial unit: a byte written to `kBuffer` is exchanged with the controller, and
/// `kStatus` reads non-zero until the byte that came back is in `kBuffer`. Its readings are 8-bit,
/// the top 7 bits in the first byte after the command and the lowest in bit 7 of the second; it
/// reads 0 while the screen is not touched.
namespace first {
inline constexpr std::uint32_t kBase = 0xB7B01000;
inline constexpr std::uint32_t kBuffer = 0x00;
inline constexpr std::uint32_t kStatus = 0x04;
inline constexpr std::uint32_t kControl = 0x10;
inline constexpr std::uint32_t kSize = 0x20;
/// Written into `kControl` by the touch start.
inline constexpr std::uint32_t kControlValue = 0x22;
/// The port-function bit that gives the serial unit its pins.
inline constexpr std::uint32_t kPins = 1u << 8;
inline constexpr std::uint8_t kReadX = 0xDD;
inline constexpr std::uint8_t kReadY = 0x9D;
/// The calibration that the boot loader keeps at `kCalibration`: the X span's difference and
/// offset, the Y span's, and the record's marker, a byte each.
inline constexpr unsigned kSpanX = 175;
inline constexpr unsigned kSpanY = 40;
}  // namespace first
}  // namespace touch

/// The NOR flash, programmed through `kFlashWindow` with the common command set on a 16-bit bus.
namespace flash {
inline constexpr std::uint32_t kUnlockAddress1 = 0xAAA;
inline constexpr std::uint32_t kUnlockAddress2 = 0x554;
inline constexpr std::uint16_t kUnlockData1 = 0xAA;
inline constexpr std::uint16_t kUnlockData2 = 0x55;
inline constexpr std::uint16_t kAutoSelect = 0x90;
inline constexpr std::uint16_t kProgram = 0xA0;
inline constexpr std::uint16_t kEraseSetup = 0x80;
inline constexpr std::uint16_t kSectorErase = 0x30;
/// After the unlock cycles; then 1 written at the base unprotects every sector.
inline constexpr std::uint16_t kUnprotect = 0xE0;
inline constexpr std::uint16_t kReset = 0xF0;
/// In auto-select mode: the protection bytes of the two sector groups; 1 = protected.
inline constexpr std::uint32_t kProtection1 = 0x04;
inline constexpr std::uint32_t kProtection2 = 0x06;
inline constexpr std::uint16_t kManufacturer = 0x0004;
inline constexpr std::uint16_t kDevice = 0x22BA;
/// While an operation runs, bit 7 reads inverted (programming) or 0 (erasing).
inline constexpr std::uint16_t kPollingBit = 0x80;
inline constexpr std::uint32_t kSectorSize = 0x800;
}  // namespace flash

/// Where the retentive data are saved, and the boards' descriptors.
namespace power_down {
inline constexpr std::uint32_t kSector = 0x43000;
/// The GPIO input registers that a descriptor names.
inline constexpr std::uint32_t kPortBInput = 0xB7A01024;
inline constexpr std::uint32_t kPortDInput = 0xB7A01064;
inline constexpr std::uint32_t kPortEInput = 0xB7A01084;
/// Port E's bit that reads 1 while the supply is good; falling, it raises the fast interrupt.
inline constexpr std::uint32_t kPowerGood = 0x200;

constexpr PowerDownRule Rule(PowerDownDecision decision, BoardDescriptor never = {},
                             BoardDescriptor saves = {}) {
  return {.decision = decision,
          .never = never,
          .saves = saves,
          .sector = kSector,
          .descriptor = board_data::kInputTable};
}

/// Which boards save, by deliverable.
inline constexpr PowerDownRule kRuleA =
    Rule(PowerDownDecision::PowerGoodUnless, {kPortEInput, kPowerGood});
inline constexpr PowerDownRule kRuleB = Rule(PowerDownDecision::Always);
inline constexpr PowerDownRule kRuleC =
    Rule(PowerDownDecision::Descriptor, {kPortEInput, kPowerGood}, {kPortBInput, 0x20});
inline constexpr PowerDownRule kRuleD =
    Rule(PowerDownDecision::Descriptor, {kPortEInput, kPowerGood}, {kPortBInput, 0x01});
inline constexpr PowerDownRule kRuleE =
    Rule(PowerDownDecision::Descriptor, {kPortEInput, 0x20}, {kPortDInput, 0x20});
}  // namespace power_down

// The interrupt controller. Each source has a level; 0 switches it off. The processor takes the
// pending source of the highest level; writing the level-clear register ends its handling.
namespace interrupts {
inline constexpr std::uint32_t kBase = 0x78000000;
inline constexpr std::uint32_t kFiqEnable = 0x78000010;  ///< 1 = the power-fail input is armed.
inline constexpr std::uint32_t kPendingSource = 0x78000014;
/// 4 bits a source: sources 0 to 7 in ILC0, 8 to 15 in ILC1 (source 9 in bits 4-7).
inline constexpr std::uint32_t kLevels0 = 0x78000020;
inline constexpr std::uint32_t kLevels1 = 0x78000024;
inline constexpr std::uint32_t kLevelClear = 0x78000028;
/// The extended block: the external inputs' request clear, detection and levels. Its level
/// register holds 4 bits for each pair of sources 16 to 31 (sources 22 and 23 in bits 12-15).
inline constexpr std::uint32_t kExtendedBase = 0x7BF00000;
inline constexpr std::uint32_t kExternalClear = 0x7BF00004;  ///< Written with the source number.
inline constexpr std::uint32_t kDetection = 0x7BF00014;
inline constexpr std::uint32_t kExtendedLevels = 0x7BF00018;
/// Levels that the firmware gives.
inline constexpr std::uint32_t kSerialLevel = 1;
inline constexpr std::uint32_t kMpiLevel = 7;

/// The sources, as `kPendingSource` numbers them.
enum Source : std::uint32_t {
  Port1 = 9,
  Port2 = 10,
  Converter = 11,
  PulseOutput1 = 12,
  PulseOutput2 = 13,
  Tick = 16,
  Timer2 = 18,
  Timer3 = 19,
  External1 = 22,
  External2 = 26,
  External3 = 28,
  External4 = 31,
};
inline constexpr unsigned kSources = 32;
/// The bit of a source's level field within its level register.
constexpr unsigned LevelShift(std::uint32_t source) {
  return source < 16 ? (source % 8) * 4 : ((source - 16) / 2) * 4;
}
constexpr std::uint32_t LevelRegister(std::uint32_t source) {
  return source < 8 ? kLevels0 : source < 16 ? kLevels1 : kExtendedLevels;
}
inline constexpr Source kExternalSources[4] = {External1, External2, External3, External4};
/// The lower bit of a pair selects edge detection, the upper one the rising edge.
inline constexpr unsigned kDetectionShift[4] = {6, 10, 12, 14};
}  // namespace interrupts

/// The pin-function register: which block owns a pin group, and the power-fail input.
namespace pins {
inline constexpr std::uint32_t kFunction = 0xB7000000;
inline constexpr std::uint32_t kPort1 = 1u << 0;
inline constexpr std::uint32_t kPort2 = 1u << 1;
inline constexpr std::uint32_t kPulseOutputs = 1u << 5;
inline constexpr std::uint32_t kI2c = 1u << 9;
inline constexpr unsigned kExternalShift = 10;  ///< External inputs 1 to 4: bits 10 to 13.
inline constexpr std::uint32_t kPowerFail = 1u << 14;
/// What a download leaves of the register: the low 8 bits.
inline constexpr std::uint32_t kKeptOnHandOver = 0xFF;
}  // namespace pins

/// The timers. Timer 0 is the tick, timer 2 the ladder's high-speed timer, timer 3 the rate
/// window. A running timer with its interrupt enabled counts its clock and interrupts every
/// `reload` counts; writing 1 to its status clears the event.
namespace timer {
inline constexpr std::uint32_t kBase = 0xB7F00000;
inline constexpr std::uint32_t kStride = 0x20;
inline constexpr unsigned kTimers = 4;
inline constexpr std::uint32_t kControl = 0x00;
inline constexpr std::uint32_t kCount = 0x04;
inline constexpr std::uint32_t kReload = 0x0C;  ///< The compare value of timers 2 and 3.
inline constexpr std::uint32_t kStatus = 0x10;
inline constexpr std::uint32_t kRun = 1u << 3;
inline constexpr std::uint32_t kInterruptEnable = 1u << 4;
inline constexpr std::uint32_t kClockHz = 2760000;
/// The tick's reload for 100 us, and under the MPI protocol's timings.
inline constexpr std::uint16_t kTickReload = 276;
inline constexpr std::uint16_t kMpiTickReload = 4423;
/// The rate timer's 1 ms, and on the MPI protocol's clock.
inline constexpr std::uint16_t kRateReload = 2750;
inline constexpr std::uint32_t kRateControl = 0x58;
inline constexpr std::uint16_t kMpiRateReload = 1375;
inline constexpr std::uint32_t kMpiRateControl = 0xB8;
constexpr std::uint32_t Address(unsigned timer, std::uint32_t reg) {
  return kBase + timer * kStride + reg;
}
}  // namespace timer

/// Serial port 1, a 16550-type UART, its registers 4 bytes apart.
namespace uart {
inline constexpr std::uint32_t kBase = 0xB7B00000;
inline constexpr std::uint32_t kData = 0x00;  ///< And the divisor's low byte under `kDivisorLatch`.
inline constexpr std::uint32_t kInterruptEnable = 0x04;  ///< And the divisor's high byte.
inline constexpr std::uint32_t kReceiveInterrupt = 0x01;
inline constexpr std::uint32_t kTransmitInterrupt = 0x02;
inline constexpr std::uint32_t kIdentification = 0x08;
inline constexpr std::uint32_t kNothingPending = 0x01;
inline constexpr std::uint32_t kIdentityMask = 0x0E;
inline constexpr std::uint32_t kTransmitterEmpty = 0x02;
inline constexpr std::uint32_t kDataReceived = 0x04;
inline constexpr std::uint32_t kLineStatusChange = 0x06;
inline constexpr std::uint32_t kCharacterTimeout = 0x0C;
inline constexpr std::uint32_t kLineControl = 0x0C;
inline constexpr std::uint32_t kDivisorLatch = 0x80;
inline constexpr std::uint32_t kEightBits = 0x03;  ///< 0x02 for seven.
inline constexpr std::uint32_t kTwoStopBits = 0x04;
inline constexpr std::uint32_t kParity = 0x08;
inline constexpr std::uint32_t kEvenParity = 0x10;
inline constexpr std::uint32_t kSendBreak = 0x40;  ///< Holds the transmit line low.
inline constexpr std::uint32_t kLineStatus = 0x14;
inline constexpr std::uint32_t kDataReady = 0x01;
inline constexpr std::uint32_t kOverrun = 0x02;
inline constexpr std::uint32_t kParityError = 0x04;
inline constexpr std::uint32_t kFramingError = 0x08;
inline constexpr std::uint32_t kHoldingEmpty = 0x20;
inline constexpr std::uint32_t kTransmitterIdle = 0x40;  ///< The last bit has left the line.
inline constexpr std::uint32_t kModemStatus = 0x18;
/// Baud = clock / (16 × divisor): divisor 6 gives 115200.
inline constexpr std::uint32_t kClockHz = 11059200;
}  // namespace uart

/// Serial port 2, the simple serial block, clocked by an 8-bit reload timer.
namespace serial {
inline constexpr std::uint32_t kBase = 0xB8002000;
inline constexpr std::uint32_t kBuffer = 0x00;
/// Bits are cleared by writing 1 to them.
inline constexpr std::uint32_t kStatus = 0x04;
inline constexpr std::uint32_t kFramingError = 0x01;
inline constexpr std::uint32_t kOverrun = 0x02;
inline constexpr std::uint32_t kParityError = 0x04;
inline constexpr std::uint32_t kReceiveReady = 0x10;
inline constexpr std::uint32_t kTransmitReady = 0x20;
/// Bit 0 seven data bits, bit 1 parity, bit 2 even parity, bit 3 one stop bit.
inline constexpr std::uint32_t kControl = 0x08;
inline constexpr std::uint32_t kSevenBits = 0x01;
inline constexpr std::uint32_t kParity = 0x02;
inline constexpr std::uint32_t kEvenParity = 0x04;
inline constexpr std::uint32_t kOneStopBit = 0x08;
inline constexpr std::uint32_t kBaudControl = 0x0C;
inline constexpr std::uint32_t kBaudRunning = 0x10;
/// The timer counts from its reload to 256: baud = clock / (16 × (256 - reload)).
inline constexpr std::uint32_t kBaudReload = 0x14;
inline constexpr std::uint32_t kClockHz = uart::kClockHz;
/// The clock-gear register; the standard system clock is 0x3C, then 0x20 written to it.
inline constexpr std::uint32_t kClockGear = 0xB8000008;
inline constexpr std::uint32_t kStandardClock = 0x3C;
inline constexpr std::uint32_t kStandardClockSet = 0x20;
}  // namespace serial

/// The GPIO ports A to E, 16 lines each: output, input and mode (1 = output) registers.
namespace gpio {
inline constexpr std::uint32_t kBase = 0xB7A01000;
inline constexpr std::uint32_t kStride = 0x20;
inline constexpr std::uint32_t kOutput = 0x00;
inline constexpr std::uint32_t kInput = 0x04;
inline constexpr std::uint32_t kMode = 0x08;
enum Port : unsigned { A, B, C, D, E };
inline constexpr unsigned kPorts = 5;
constexpr std::uint32_t Address(Port port, std::uint32_t reg) {
  return kBase + port * kStride + reg;
}
}  // namespace gpio

/// The processor's own converter: four 10-bit channels of 0 to 3.3 V, one conversion at a time.
namespace converter {
inline constexpr std::uint32_t kBase = 0xB6001000;
/// Writing `kStart` + n converts channel n; `kBusy` reads 1 until its result is in.
inline constexpr std::uint32_t kControl = 0xB6001004;
inline constexpr std::uint32_t kStart = 0x10;
inline constexpr std::uint32_t kBusy = 0x10;
inline constexpr std::uint32_t kMode = 0xB6001008;
inline constexpr std::uint32_t kResults = 0xB6001014;  ///< Channel n's at 4n above.
inline constexpr unsigned kChannels = 4;
inline constexpr std::int32_t kFullScaleMicrovolts = 3300000;
inline constexpr std::uint16_t kFullScale = 1023;
inline constexpr unsigned kConversionMicroseconds = 10;
/// Port B's line that powers the analog inputs, an output once set in its mode register.
inline constexpr std::uint32_t kPowerRegister = gpio::Address(gpio::B, gpio::kMode);
inline constexpr std::uint32_t kPowerLine = 1u << 2;

constexpr std::uint32_t Result(unsigned channel) { return kResults + 4 * channel; }
constexpr std::uint16_t Count(std::int32_t microvolts) {
  if (microvolts <= 0) return 0;
  if (microvolts >= kFullScaleMicrovolts) return kFullScale;
  return static_cast<std::uint16_t>(std::int64_t(microvolts) * kFullScale / kFullScaleMicrovolts);
}
}  // namespace converter

/// The analog board of the I/O units, on the external bus: a converter of eight channels, whose
/// last is the thermocouples' cold junction, and four analog outputs. The ladder image's
/// `ADC_WORD` converts a channel, and its `DAC_LATCH` sets an output.
namespace analog {
/// A chip select of its own, apart from the display controller's and the output latches'.
inline constexpr std::uint32_t kBase = 0xF0000000;
/// Writing a channel converts it; `kBusy` reads 1 until `kResult` holds its count.
inline constexpr std::uint32_t kSelect = kBase;
inline constexpr std::uint32_t kStatus = kBase + 0x04;
inline constexpr std::uint32_t kBusy = 0x01;
inline constexpr std::uint32_t kResult = kBase + 0x08;
/// Output n's latch, 4n above: it drives the count written until the next.
inline constexpr std::uint32_t kOutputs = kBase + 0x10;
inline constexpr std::uint32_t kSize = 0x20;
inline constexpr unsigned kChannels = 8;
inline constexpr unsigned kColdJunction = 7;
inline constexpr unsigned kOutputCount = 4;
inline constexpr unsigned kConversionMicroseconds = 100;
/// A count is 4 uV above a zero of 4096, so that an input below 0 V, a thermocouple colder than
/// its junction, still reads; the counts are 15 bits, as the analog source keeps them in shorts.
inline constexpr std::int32_t kMicrovoltsPerCount = 4;
inline constexpr std::int32_t kZero = 4096;
inline constexpr std::int32_t kFullScale = 0x7FFF;
/// A current input passes this shunt: 20 mA reads as 100 mV.
inline constexpr std::int32_t kShuntOhms = 5;
/// The cold junction's count is its temperature over this, in degrees Celsius.
inline constexpr double kColdJunctionDegreesPerCount = 0.06105;

constexpr std::uint32_t Output(unsigned n) { return kOutputs + 4 * n; }
constexpr std::uint16_t Count(std::int32_t microvolts) {
  const std::int64_t count = kZero + std::int64_t(microvolts) / kMicrovoltsPerCount;
  return static_cast<std::uint16_t>(count < 0 ? 0 : count > kFullScale ? kFullScale : count);
}
constexpr std::int32_t CurrentMicrovolts(std::int32_t microamps) { return microamps * kShuntOhms; }
constexpr std::uint16_t ColdJunctionCount(double celsius) {
  const double count = celsius / kColdJunctionDegreesPerCount + 0.5;
  return static_cast<std::uint16_t>(count < 0 ? 0 : count > kFullScale ? kFullScale : count);
}
}  // namespace analog

/// Board lines on the GPIO pins.
namespace line {
inline constexpr unsigned kBeeperOff = 0;     ///< Port B: high silences the I/O units' beeper.
inline constexpr unsigned kPort1Driver = 3;   ///< Port B: port 1's line driver.
inline constexpr unsigned kPort2Driver = 4;   ///< Port B: port 2's.
inline constexpr unsigned kBuzzerOff = 4;     ///< Port C: high silences the 230 line's buzzer.
inline constexpr unsigned kClockEnable = 7;   ///< Port D: the clock chip's enable.
inline constexpr unsigned kSerialData = 3;    ///< Port E: data of the EEPROM and the clock chip.
inline constexpr unsigned kSerialClock = 4;   ///< Port E: their clock.
inline constexpr unsigned kPowerGoodBit = 9;  ///< Port E.
/// Port E: the lines of the fast inputs X1 to X4, which the counters' code reads as levels.
inline constexpr unsigned kExternalLevel[4] = {5, 6, 7, 8};
}  // namespace line

/// How a unit's LEDs hang on port D: bit n of `LED_0` is LED n.
enum class LedWiring : std::uint8_t {
  None,
  /// Four LEDs on lines 0 to 3, each lit while its line is low.
  FourLow,
  /// Two LEDs on lines 0 and 1, lit while low.
  TwoLow,
  /// Eight LEDs in two rows of four on lines 0 to 3, lit while low; line 5 high selects row 0
  /// (LEDs 0 to 3), line 4 high row 1 (LEDs 4 to 7). The tick shows the rows in turn.
  TwoRowsLow,
  /// The same rows lit while their line is high, and a row selected while its line is low.
  TwoRowsHigh,
};
inline constexpr unsigned kLedRow0Select = 5;
inline constexpr unsigned kLedRow1Select = 4;

constexpr unsigned LedCount(LedWiring wiring) {
  switch (wiring) {
    case LedWiring::None:
      return 0;
    case LedWiring::FourLow:
      return 4;
    case LedWiring::TwoLow:
      return 2;
    case LedWiring::TwoRowsLow:
    case LedWiring::TwoRowsHigh:
      return 8;
  }
  return 0;
}

/// The watchdog: each write of its control register follows the unlock value.
namespace watchdog {
inline constexpr std::uint32_t kCounter = 0xB7E00000;
inline constexpr std::uint32_t kControl = 0xB7E00004;
inline constexpr std::uint32_t kUnlock = 0x5A;
inline constexpr std::uint32_t kRun = 0x43;
inline constexpr std::uint32_t kStop = 0xC3;
/// Either value restarts the count; the firmware writes them in turn.
inline constexpr std::uint32_t kRestartA = 0x3C;
inline constexpr std::uint32_t kRestartB = 0xC3;
inline constexpr std::uint32_t kPeriodMilliseconds = 1600;
}  // namespace watchdog

/// The processor cache, which a download switches off.
namespace cache {
inline constexpr std::uint32_t kBase = 0x78200000;
inline constexpr std::uint32_t kWay = 0x78200004;
inline constexpr std::uint32_t kAreas = 0x78200008;
inline constexpr std::uint32_t kControl = 0x7820001C;
inline constexpr std::uint32_t kApplicationAreas = 0x10004;
/// The way selections that a flush walks, written to `kWay`.
inline constexpr std::uint32_t kWays[] = {0x08000000, 0x18000000, 0x28000000, 0x38000000};
}  // namespace cache

/// The I2C block, whose pins the firmware gives back to the ports.
namespace i2c {
inline constexpr std::uint32_t kBase = 0xB7800000;
inline constexpr std::uint32_t kControl = 0xB7800008;
inline constexpr std::uint32_t kBaudCount = 0xB780001C;
}  // namespace i2c

/// The external bus set-up of the input buffers and the output latches.
namespace bus {
inline constexpr std::uint32_t kInputWidth = 0x78100000;
inline constexpr std::uint32_t kInputControl = 0x7810000C;
inline constexpr std::uint32_t kOutputWidth = 0x78300000;
inline constexpr std::uint32_t kOutputControl = 0x7830000C;
inline constexpr std::uint32_t kWidthEnable = 1u << 6;
inline constexpr std::uint32_t kControlEnable = 1u << 2;
}  // namespace bus

/// The two pulse outputs. A running channel counts its clock up from its counter register to
/// 0xFFFF and starts again there: its output is on from the start of a period up to and with the
/// compare value.
namespace pulse {
inline constexpr std::uint32_t kBase = 0xB7D00000;
inline constexpr std::uint32_t kStride = 0x20;
inline constexpr std::uint32_t kCompare = 0x00;
inline constexpr std::uint32_t kCounter = 0x08;
inline constexpr std::uint32_t kControl = 0x0C;
inline constexpr std::uint32_t kRun = 0x01;
/// Run, and interrupt at the end of every period, so that the periods are counted.
inline constexpr std::uint32_t kRunCounted = 0xC1;
inline constexpr std::uint32_t kInterruptStatus = 0xB7D0003C;  ///< Bit 0 channel 1, bit 1 2.
inline constexpr std::uint32_t kClockHz = 11000000;
/// The counter is 16 bits: below this frequency a period would not fit.
inline constexpr std::uint32_t kLowestHz = 168;
constexpr std::uint32_t Address(unsigned channel, std::uint32_t reg) {
  return kBase + (channel - 1) * kStride + reg;
}

struct Setting {
  std::uint16_t counter;
  std::uint16_t compare;
};
/// A period of `hz` with `percent` of it on. Frequencies below `kLowestHz` hold `kLowestHz`, so
/// that the period is never cut to its low 16 bits; a duty above 100 % counts as 100 %.
constexpr Setting SettingFor(std::uint32_t hz, std::uint32_t percent) {
  const std::uint32_t period = kClockHz / (hz < kLowestHz ? kLowestHz : hz);
  const std::uint32_t on = period * (percent > 100 ? 100 : percent) / 100;
  const auto counter = static_cast<std::uint16_t>(0x10000 - period);
  return {counter, static_cast<std::uint16_t>(counter + on - 1)};
}
}  // namespace pulse

}  // namespace orvek::formats::oki
