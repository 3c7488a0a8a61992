// The memory and register map of the 760 board, as its firmware and the emulated board both use
// it. See docs/formats/board-760.md.
#pragma once

#include <cstdint>

#include "formats/flash_map.h"

namespace orvek::formats::board760 {

// Memory.
inline constexpr std::uint32_t kFlashBase = 0x00000000;
inline constexpr std::uint32_t kBatteryRamBase = 0x30000000;  ///< Static memory bank 3.
inline constexpr std::uint32_t kBatteryRamSize = 0x80000;
inline constexpr std::uint32_t kInternalRamBase = 0xB0000000;
inline constexpr std::uint32_t kInternalRamSize = 0x14000;
inline constexpr std::uint32_t kSdramBase = 0xC0000000;
inline constexpr std::uint32_t kSdramSize = 0x4000000;

/// Where the firmware leaves an `EthernetHandOver` for the boot loader, on the builds with 32 MB
/// of flash and on those with 4 MB.
constexpr std::uint32_t EthernetHandOverAt(std::uint32_t flashSize) {
  return kSdramBase + (flashSize > 0x400000 ? 0xC00000 : 0xC8000);
}

/// The board setting that the boot loader keeps in flash for the grey displays.
inline constexpr std::uint32_t kBoardSettingAddress = 0x3C;

/// The NOR flash answers on a 16-bit bus: it takes commands and data as halfword writes, at
/// these byte offsets from the start of the chip.
namespace flash {
inline constexpr std::uint32_t kUnlockAddress1 = 0xAAA;
inline constexpr std::uint32_t kUnlockAddress2 = 0x554;
inline constexpr std::uint16_t kUnlockData1 = 0xAA;
inline constexpr std::uint16_t kUnlockData2 = 0x55;
/// After the two unlock cycles, written at `kUnlockAddress1`.
inline constexpr std::uint16_t kAutoSelect = 0x90;  ///< Then halfword 0 manufacturer, 1 device.
inline constexpr std::uint16_t kProgram = 0xA0;     ///< Then one halfword at its address.
inline constexpr std::uint16_t kEraseSetup = 0x80;  ///< Then two unlock cycles and `kBlockErase`.
inline constexpr std::uint16_t kBlockErase = 0x30;  ///< Written at the block's address.
/// Written anywhere, it returns the chip to reading its contents.
inline constexpr std::uint16_t kReset = 0xF0;
inline constexpr std::uint16_t kManufacturer = 0x0004;
/// The device halfword is this plus a `FlashDevice`.
inline constexpr std::uint16_t kDeviceFamily = 0x2200;
/// While an operation runs, reads return bit 7 inverted (programming) or 0 (erasing), and bit 6
/// changes with every read. Once the operation is over, reads return the contents again.
inline constexpr std::uint16_t kPollingBit = 0x80;
inline constexpr std::uint16_t kToggleBit = 0x40;
inline constexpr std::uint32_t kProgramMicroseconds = 10;
inline constexpr std::uint32_t kEraseMilliseconds = 500;
}  // namespace flash

// The clock and state controller.
inline constexpr std::uint32_t kResetStatus = 0x80000400;
inline constexpr std::uint32_t kResetStatusPowerOn = 1u << 13;
inline constexpr std::uint32_t kResetStatusWatchdog = 1u << 15;
/// Set while the USB device controller's clock runs.
inline constexpr std::uint32_t kUsbClockReady = 1u << 14;
/// Reading it sends the processor to sleep until the next interrupt.
inline constexpr std::uint32_t kHalt = 0x80000408;
/// Writing 1 clears `kResetStatusPowerOn`, 2 clears `kResetStatusWatchdog`.
inline constexpr std::uint32_t kResetStatusClear = 0x8000041C;
/// Two registers that keep their contents when the firmware jumps to address 0 (see hand_over.h).
inline constexpr std::uint32_t kScratch0 = 0x80000440;
inline constexpr std::uint32_t kScratch1 = 0x80000444;
/// Bit 1 holds the USB device controller in reset.
inline constexpr std::uint32_t kUsbReset = 0x8000044C;

// The interrupt controller. A source is a bit; the status shows the enabled sources that are
// active, and any of them drives the processor's IRQ line.
inline constexpr std::uint32_t kInterruptStatus = 0x80000500;
inline constexpr std::uint32_t kInterruptRawStatus = 0x80000504;
inline constexpr std::uint32_t kInterruptEnableSet = 0x80000508;
inline constexpr std::uint32_t kInterruptEnableClear = 0x8000050C;
namespace source {
inline constexpr std::uint32_t kTimer1 = 1u << 8;
inline constexpr std::uint32_t kTimer2 = 1u << 9;
inline constexpr std::uint32_t kUart1 = 1u << 13;
inline constexpr std::uint32_t kSsp = 1u << 15;
inline constexpr std::uint32_t kUart2 = 1u << 16;
inline constexpr std::uint32_t kUsb = 1u << 20;
inline constexpr std::uint32_t kTimer3 = 1u << 22;
inline constexpr std::uint32_t kGpioPen = 1u << 23;       ///< Port F pin 4.
inline constexpr std::uint32_t kGpioEthernet = 1u << 24;  ///< Port F pin 5.
}  // namespace source

/// The two UARTs, without their FIFOs. Offsets from a UART's base.
namespace uart {
inline constexpr std::uint32_t kUart1Base = 0x80000700;
inline constexpr std::uint32_t kUart2Base = 0x80000800;
inline constexpr std::uint32_t kData = 0x00;  ///< Read: the byte in bits 0-7, errors in 8-11.
inline constexpr std::uint32_t kFramingError = 1u << 8;
inline constexpr std::uint32_t kParityError = 1u << 9;
inline constexpr std::uint32_t kBreakError = 1u << 10;
inline constexpr std::uint32_t kOverrunError = 1u << 11;
inline constexpr std::uint32_t kFrameControl = 0x04;
inline constexpr std::uint32_t kSendBreak = 1u << 0;
inline constexpr std::uint32_t kParityEnable = 1u << 1;
inline constexpr std::uint32_t kEvenParity = 1u << 2;
inline constexpr std::uint32_t kTwoStopBits = 1u << 3;
inline constexpr std::uint32_t kFifoEnable = 1u << 4;
inline constexpr unsigned kWordLengthShift = 5;      ///< 2 bits: the data bits less 5.
inline constexpr std::uint32_t kBaudDivisor = 0x08;  ///< Baud = clock / (16 × (divisor + 1)).
inline constexpr std::uint32_t kControl = 0x0C;
inline constexpr std::uint32_t kUartEnable = 1u << 0;
inline constexpr std::uint32_t kStatus = 0x10;
inline constexpr std::uint32_t kBusy = 1u << 3;
inline constexpr std::uint32_t kReceiveEmpty = 1u << 4;
inline constexpr std::uint32_t kReceiveFull = 1u << 6;
inline constexpr std::uint32_t kTransmitEmpty = 1u << 7;
inline constexpr std::uint32_t kInterruptClear = 0x14;
inline constexpr std::uint32_t kInterruptEnable = 0x18;
inline constexpr std::uint32_t kInterruptStatus = 0x1C;
inline constexpr std::uint32_t kReceiveInterrupt = 1u << 0;
inline constexpr std::uint32_t kTransmitInterrupt = 1u << 1;
inline constexpr std::uint32_t kClockHz = 7372800;
}  // namespace uart

/// The synchronous serial port of the touch controller.
namespace ssp {
inline constexpr std::uint32_t kBase = 0x80000B00;
inline constexpr std::uint32_t kControl0 = 0x00;
inline constexpr std::uint32_t kControl1 = 0x04;
inline constexpr std::uint32_t kReceiveInterruptEnable = 1u << 0;
inline constexpr std::uint32_t kData = 0x0C;
inline constexpr std::uint32_t kPrescale = 0x10;  ///< Bit rate = clock / (2 × prescale).
inline constexpr std::uint32_t kStatus = 0x14;
inline constexpr std::uint32_t kReceiveDataPresent = 1u << 2;
inline constexpr std::uint32_t kClockHz = 7372800;
}  // namespace ssp

/// The three timers. Offsets from a timer's base.
namespace timer {
inline constexpr std::uint32_t kTimer1Base = 0x80000C00;
inline constexpr std::uint32_t kTimer2Base = 0x80000C20;
inline constexpr std::uint32_t kTimer3Base = 0x80000C80;
inline constexpr std::uint32_t kLoad = 0x00;
inline constexpr std::uint32_t kValue = 0x04;
inline constexpr std::uint32_t kControl = 0x08;
inline constexpr std::uint32_t kEndOfInterrupt = 0x0C;
inline constexpr std::uint32_t kEnable = 1u << 7;
inline constexpr std::uint32_t kPeriodic = 1u << 6;  ///< Else it runs on from the largest count.
inline constexpr std::uint32_t kFastClock = 1u << 3;
inline constexpr std::uint32_t kFastClockHz = 508469;
inline constexpr std::uint32_t kSlowClockHz = 1984;
inline constexpr std::uint32_t kLargestCount = 0xFFFF;
/// A timer counts down from its load value to 0 and interrupts on the clock cycle after 0: a
/// period lasts load + 1 cycles of its clock, and a load of 0 interrupts after one cycle.
constexpr std::uint32_t PeriodCycles(std::uint32_t load) { return load + 1; }
}  // namespace timer

/// The GPIO ports A to H, and the interrupts of port F.
namespace gpio {
inline constexpr unsigned kPorts = 8;
/// Data and direction (1 = output) register of each port. A data register reads the levels of
/// the port's input pins and the latched values of its outputs.
inline constexpr std::uint32_t kData[kPorts] = {0x80000E00, 0x80000E04, 0x80000E08, 0x80000E0C,
                                                0x80000E20, 0x80000E30, 0x80000E38, 0x80000E40};
inline constexpr std::uint32_t kDirection[kPorts] = {
    0x80000E10, 0x80000E14, 0x80000E18, 0x80000E1C, 0x80000E24, 0x80000E34, 0x80000E3C, 0x80000E44};
/// The level on each port's pins, whatever drives them.
inline constexpr std::uint32_t kPinLevel[kPorts] = {0x80000E68, 0x80000E6C, 0x80000E70, 0x80000E74,
                                                    0x80000E78, 0x80000E7C, 0x80000E80, 0x80000E84};
inline constexpr std::uint32_t kPinMultiplex = 0x80000E2C;
inline constexpr std::uint32_t kInterruptType = 0x80000E4C;      ///< 1 = edge, 0 = level.
inline constexpr std::uint32_t kInterruptPolarity = 0x80000E50;  ///< 1 = rising or high.
inline constexpr std::uint32_t kEndOfInterrupt = 0x80000E54;     ///< Clears latched edges.
inline constexpr std::uint32_t kInterruptEnable = 0x80000E58;
inline constexpr std::uint32_t kInterruptStatus = 0x80000E5C;
inline constexpr std::uint32_t kRawInterruptStatus = 0x80000E60;
inline constexpr std::uint32_t kDebounce = 0x80000E64;
enum Port : unsigned { A, B, C, D, E, F, G, H };
/// Port F pins that interrupt, with their controller sources.
inline constexpr unsigned kPenPin = 4;
inline constexpr unsigned kEthernetPin = 5;
}  // namespace gpio

/// Board lines on the GPIO pins.
namespace line {
inline constexpr unsigned kClockEnable = 2;   ///< Port A: the clock chip's enable.
inline constexpr unsigned kSerialClock = 3;   ///< Port A: clock of the EEPROM and the clock chip.
inline constexpr unsigned kSerialData = 4;    ///< Port A: their data.
inline constexpr unsigned kBacklightOff = 6;  ///< Port A: high switches the backlight off.
inline constexpr unsigned kBuzzerOff = 0;     ///< Port B: low sounds the buzzer.
inline constexpr unsigned kUsbPullUp = 7;     ///< Port B: high shows the USB device to the bus.
/// Port C on the boards with RS-485 lines: high turns the line driver of port 1 or 2 to sending,
/// and its receiver hears nothing.
inline constexpr unsigned kRs485Send[2] = {1, 3};
}  // namespace line

inline constexpr std::uint32_t kLcdInterface = 0x80001000;  ///< Two registers, set once.
inline constexpr std::uint32_t kLcdInterfaceSize = 0x100;

/// The watchdog: enabled by bit 0 of the control register; its time-out is 2 to the power of
/// the selection, in milliseconds. Writing the restart value restarts the count.
namespace watchdog {
inline constexpr std::uint32_t kControl = 0x80001400;
inline constexpr std::uint32_t kEnable = 1u << 0;
inline constexpr unsigned kSelectionShift = 4;
inline constexpr std::uint32_t kCounterReset = 0x80001404;
inline constexpr std::uint32_t kRestart = 0x1984;
}  // namespace watchdog

/// The static memory controller: one configuration register a bank.
inline constexpr std::uint32_t kStaticMemoryConfiguration = 0x80002000;

/// The LCD controller. The display's size follows from the timing words.
namespace lcd {
inline constexpr std::uint32_t kBase = 0x80003000;
inline constexpr std::uint32_t kTiming0 = 0x00;
inline constexpr std::uint32_t kTiming1 = 0x04;  ///< Bits 0-9: lines less 1.
inline constexpr std::uint32_t kTiming2 = 0x08;  ///< Bits 16-25: clocks per line less 1.
inline constexpr std::uint32_t kUpperBase = 0x10;
inline constexpr std::uint32_t kControl = 0x1C;
inline constexpr std::uint32_t kSecondBase = 0x30;
inline constexpr std::uint32_t kPalette = 0x200;  ///< 256 halfwords, two to a word.
inline constexpr std::uint32_t kEnable = 1u << 0;
inline constexpr unsigned kBitsPerPixelShift = 1;  ///< 3 bits: 2 = 4, 3 = 8, 4 = 16 bits.
inline constexpr std::uint32_t kGrey = 1u << 4;
inline constexpr std::uint32_t kTft = 1u << 5;
inline constexpr std::uint32_t kPower = 1u << 11;
}  // namespace lcd

/// The touch controller's commands, sent over the synchronous serial port. A conversion is the
/// command and two bytes that clock back the result: 12 bits in bits 3-14 of the two, or the
/// 8-bit battery value in the second.
namespace touch {
inline constexpr std::uint8_t kStart = 0x80;
inline constexpr unsigned kChannelShift = 4;
inline constexpr std::uint8_t kEightBit = 0x08;
enum Channel : std::uint8_t { Y = 1, Battery = 2, Z1 = 3, Z2 = 4, X = 5 };
inline constexpr std::uint32_t kMaximum = 0xFFF;
}  // namespace touch

/// The serial EEPROM on the two-wire bus, and the clock chip's registers.
inline constexpr std::uint8_t kEepromAddress = 0xA0;
inline constexpr std::uint32_t kEepromSize = 0x10000;
inline constexpr std::uint32_t kEepromPageSize = 128;
namespace clock {
/// Read commands; the write command of a register is one less.
enum Register : std::uint8_t {
  Seconds = 0x81,  ///< Bit 7 halts the oscillator.
  Minutes = 0x83,
  Hours = 0x85,
  Date = 0x87,
  Month = 0x89,
  DayOfWeek = 0x8B,
  Year = 0x8D,
  WriteProtect = 0x8F,
};
inline constexpr std::uint8_t kHalt = 0x80;
}  // namespace clock

}  // namespace orvek::formats::board760
