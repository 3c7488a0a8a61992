// The memory and register map of the 285/545 board, as its firmware and the emulated board both
// use it. See docs/formats/board-285.md.
#pragma once

#include <cstdint>

namespace orvek::formats::board285 {

// Memory.
inline constexpr std::uint32_t kFlashBase = 0x00000000;
inline constexpr std::uint32_t kFlashSize = 0x400000;
/// Battery-backed: it keeps the logger's pages and its control block while the panel is off.
inline constexpr std::uint32_t kRamBase = 0x04000000;
inline constexpr std::uint32_t kRamSize = 0x80000;
/// On the processor; the hand-over cells and the translation table lie here.
inline constexpr std::uint32_t kInternalRamBase = 0x60000000;
inline constexpr std::uint32_t kInternalRamSize = 0x8000;

/// What the boot loader keeps in its own flash.
namespace boot {
/// Its version word: the display and the inputs of the board follow from it.
inline constexpr std::uint32_t kVersionAddress = 0x38;
/// The version that the boot loader of the emulated boards reports.
inline constexpr std::uint32_t kVersion = 5;
}  // namespace boot

/// What the firmware leaves for the boot loader in internal RAM when it jumps to address 0.
namespace hand_over {
/// The `PcLinkCommand` to serve, or 0.
inline constexpr std::uint32_t kCommand = 0x60007004;
/// The serial port on which the PC waits: 1 or 2.
inline constexpr std::uint32_t kPort = 0x60007008;
inline constexpr std::uint8_t kPort1 = 1;
inline constexpr std::uint8_t kPort2 = 2;
/// `kEraseApplication` asks the boot loader to erase the application, 0 asks nothing.
inline constexpr std::uint32_t kEraseRequest = 0x600070A0;
inline constexpr std::uint8_t kEraseApplication = 0xFF;
}  // namespace hand_over

/// The touch calibration block: four bytes.
struct TouchCalibration {
  std::uint8_t xSpan;
  std::uint8_t xOffset;
  std::uint8_t ySpan;
  std::uint8_t yOffset;
};
static_assert(sizeof(TouchCalibration) == 4);

/// The vectored interrupt controller: 16 slots, each a vector and a control word, in front of 32
/// sources. A source's bit is set in the raw status while its device asks, and in the status when
/// it is also enabled. Reading `kVectorAddress` gives the vector of the most urgent enabled slot
/// whose source asks (the lowest), else the default vector; writing it ends the interrupt.
namespace vic {
inline constexpr std::uint32_t kBase = 0xFFFFF000;
inline constexpr std::uint32_t kIrqStatus = 0x000;
inline constexpr std::uint32_t kRawStatus = 0x008;
inline constexpr std::uint32_t kEnable = 0x010;  ///< Read: the enabled sources; write 1s: enable.
inline constexpr std::uint32_t kEnableClear = 0x014;
inline constexpr std::uint32_t kVectorAddress = 0x030;
inline constexpr std::uint32_t kDefaultVector = 0x034;
inline constexpr std::uint32_t kSlotVector = 0x100;   ///< + 4 × slot.
inline constexpr std::uint32_t kSlotControl = 0x200;  ///< + 4 × slot.
inline constexpr std::uint32_t kSlotEnabled = 0x20;   ///< With the source in bits 0-4.
inline constexpr unsigned kSlots = 16;
}  // namespace vic

/// The interrupt sources.
namespace source {
inline constexpr unsigned kExternal1 = 0;
inline constexpr unsigned kExternal4 = 5;
inline constexpr unsigned kExternal3 = 6;
inline constexpr unsigned kExternal2 = 7;
inline constexpr unsigned kTimer0 = 17;
inline constexpr unsigned kTimer1 = 18;
inline constexpr unsigned kTimer2 = 19;
inline constexpr unsigned kUart1 = 23;
inline constexpr unsigned kUart2 = 24;
/// Inputs 1 to 4 that may interrupt.
inline constexpr unsigned kExternal[4] = {kExternal1, kExternal2, kExternal3, kExternal4};
}  // namespace source

/// The timers. A timer counts its clock down from the load value; at 0 it interrupts and, when
/// periodic, starts again from the load value: a period of `load` cycles.
namespace timer {
inline constexpr std::uint32_t kTimer0Base = 0xFFFC4000;
inline constexpr std::uint32_t kTimer1Base = 0xFFFC4020;
inline constexpr std::uint32_t kTimer2Base = 0xFFFC5000;
inline constexpr std::uint32_t kLoad = 0x00;
inline constexpr std::uint32_t kValue = 0x04;
inline constexpr std::uint32_t kControl = 0x08;
inline constexpr std::uint32_t kClear = 0x0C;  ///< Any write ends the timer's interrupt.
inline constexpr std::uint32_t kEnable = 1u << 7;
inline constexpr std::uint32_t kPeriodic = 1u << 6;
inline constexpr unsigned kPrescaleShift = 2;  ///< 2 bits: the bus clock / 1, / 16, / 256.
inline constexpr std::uint32_t kBusClockHz = 51609600;
/// The clock of the divided setting, which the firmware uses.
inline constexpr std::uint32_t kDividedClockHz = kBusClockHz / 16;
static_assert(kDividedClockHz == 3225600);
}  // namespace timer

/// The two UARTs, with their receive and transmit FIFOs. Offsets from a UART's base.
namespace uart {
inline constexpr std::uint32_t kUart1Base = 0xFFFC0000;
inline constexpr std::uint32_t kUart2Base = 0xFFFC1000;
inline constexpr std::uint32_t kData = 0x00;  ///< Read: the byte, with the errors in bits 8-11.
inline constexpr std::uint32_t kReceiveStatus = 0x04;  ///< The errors of the last byte read.
inline constexpr std::uint32_t kFramingError = 1u << 0;
inline constexpr std::uint32_t kParityError = 1u << 1;
inline constexpr std::uint32_t kBreakError = 1u << 2;
inline constexpr std::uint32_t kOverrunError = 1u << 3;
inline constexpr unsigned kDataErrorShift = 8;
inline constexpr std::uint32_t kFlags = 0x18;
inline constexpr std::uint32_t kBusy = 1u << 3;
inline constexpr std::uint32_t kReceiveEmpty = 1u << 4;
inline constexpr std::uint32_t kTransmitFull = 1u << 5;
inline constexpr std::uint32_t kTransmitEmpty = 1u << 7;
inline constexpr std::uint32_t kIntegerDivisor = 0x24;  ///< Baud = clock / (16 × divisor).
inline constexpr std::uint32_t kFractionalDivisor = 0x28;
inline constexpr std::uint32_t kLineControl = 0x2C;
inline constexpr std::uint32_t kSendBreak = 1u << 0;
inline constexpr std::uint32_t kParityEnable = 1u << 1;
inline constexpr std::uint32_t kEvenParity = 1u << 2;
inline constexpr std::uint32_t kTwoStopBits = 1u << 3;
inline constexpr std::uint32_t kFifoEnable = 1u << 4;
inline constexpr unsigned kWordLengthShift = 5;  ///< 2 bits: the data bits less 5.
inline constexpr std::uint32_t kControl = 0x30;
inline constexpr std::uint32_t kUartEnable = 1u << 0;
inline constexpr std::uint32_t kTransmitEnable = 1u << 8;
inline constexpr std::uint32_t kReceiveEnable = 1u << 9;
inline constexpr std::uint32_t kInterruptMask = 0x38;  ///< 1 = enabled.
inline constexpr std::uint32_t kRawInterrupts = 0x3C;
inline constexpr std::uint32_t kMaskedInterrupts = 0x40;
inline constexpr std::uint32_t kInterruptClear = 0x44;
inline constexpr std::uint32_t kReceiveInterrupt = 1u << 4;
inline constexpr std::uint32_t kTransmitInterrupt = 1u << 5;
inline constexpr std::uint32_t kClockHz = 14745600;
inline constexpr std::uint32_t kFifoDepth = 16;
}  // namespace uart

/// The GPIO ports, two to a page: the data of the first at +0, of the second at +4, their
/// directions (1 = output) at +8 and +0xC. A data register reads the levels of the port's pins.
namespace gpio {
enum Port : unsigned { A, B, C, D, E, F, G, H };
inline constexpr unsigned kPorts = 8;
struct PortRegisters {
  std::uint32_t data;
  std::uint32_t direction;
};
inline constexpr PortRegisters kRegisters[kPorts] = {
    {0xFFFDF000, 0xFFFDF008}, {0xFFFDF004, 0xFFFDF00C},  // A, B
    {0xFFFDE000, 0xFFFDE008}, {0xFFFDE004, 0xFFFDE00C},  // C, D
    {0xFFFDD004, 0xFFFDD00C}, {0xFFFDD000, 0xFFFDD008},  // E, F
    {0xFFFDC000, 0xFFFDC008}, {0xFFFDC004, 0xFFFDC00C},  // G, H
};
inline constexpr std::uint32_t kFirstPage = 0xFFFDC000;
inline constexpr std::uint32_t kPages = 4;
inline constexpr std::uint32_t kPageSize = 0x1000;
}  // namespace gpio

/// Board lines on the GPIO pins.
namespace line {
/// Port A: the touch controller's chip select, low selects it.
inline constexpr unsigned kTouchSelect = 2;
/// Port A bit 7 and port B bit 0: the RS-485 direction of port 1 and 2, low sends. While a line
/// sends, its receiver hears nothing.
inline constexpr unsigned kRs485Port1 = 7;
inline constexpr unsigned kRs485Port2 = 0;
/// Port F: the backlight (high lights it), the run lamp, the buzzer (low sounds it), and the
/// three lines of the clock chip, whose clock and data also serve the EEPROM.
inline constexpr unsigned kBacklight = 1;
inline constexpr unsigned kRunLamp = 2;
inline constexpr unsigned kBuzzerOff = 4;
inline constexpr unsigned kClockEnable = 5;
inline constexpr unsigned kSerialData = 6;
inline constexpr unsigned kSerialClock = 7;
/// Port H: the levels of inputs 1 to 4 on boards whose boot loader version is 4 or more.
inline constexpr unsigned kInputLevel[4] = {2, 5, 6, 7};
/// Port D: low enables the output drivers.
inline constexpr unsigned kOutputEnable = 7;
}  // namespace line

/// The synchronous serial port of the touch controller.
namespace spi {
inline constexpr std::uint32_t kBase = 0xFFFC6000;
inline constexpr std::uint32_t kControl0 = 0x00;
inline constexpr std::uint32_t kControl1 = 0x04;
inline constexpr std::uint32_t kData = 0x08;
inline constexpr std::uint32_t kStatus = 0x0C;
inline constexpr std::uint32_t kReceiveNotEmpty = 1u << 2;
inline constexpr std::uint32_t kBusy = 1u << 4;
inline constexpr std::uint32_t kPrescale = 0x10;  ///< Bit rate = bus clock / (2 × prescale).
}  // namespace spi

/// The touch controller's commands in 8-bit mode: the byte clocked out after the command carries
/// the result's upper 7 bits, the next its lowest bit in bit 7.
namespace touch {
inline constexpr std::uint8_t kReadX = 0xDD;
inline constexpr std::uint8_t kReadY = 0x9D;
inline constexpr std::uint8_t kReadBattery = 0xAD;
}  // namespace touch

/// The system controller: clock gating, the inputs' trigger and latch registers, and the halt.
namespace system {
inline constexpr std::uint32_t kBase = 0xFFFE2000;
inline constexpr std::uint32_t kSize = 0x100;
/// Reading it sends the processor to sleep until the next interrupt.
inline constexpr std::uint32_t kHalt = 0xFFFE2010;
inline constexpr std::uint32_t kPeripheralClock = 0xFFFE2024;  ///< 1 = the clock is stopped.
inline constexpr std::uint32_t kPeripheralClock2 = 0xFFFE2028;
inline constexpr std::uint32_t kUartClock = 0xFFFE2030;
/// How inputs 1 to 4 trigger: two bits each (input 1 bits 0-1, 2 bits 14-15, 3 bits 12-13, 4
/// bits 10-11). 1 latches the input's release, 3 both edges, 0 and 2 the input going on, so that
/// an input whose bits the firmware cleared still latches what the input scan counts.
inline constexpr std::uint32_t kInputTrigger = 0xFFFE2080;
/// Writing an input's bit clears its latched edge.
inline constexpr std::uint32_t kLatchClear = 0xFFFE2084;
inline constexpr unsigned kTriggerShift[4] = {0, 14, 12, 10};
inline constexpr std::uint32_t kLatchBit[4] = {0x01, 0x80, 0x40, 0x20};
}  // namespace system

/// The pin routing registers.
inline constexpr std::uint32_t kPinConfiguration = 0xFFFE5000;
inline constexpr std::uint32_t kPinConfigurationSize = 0x20;

/// The watchdog: enabled by bit 0 of the control register; its time-out is 2 to the power of the
/// selection in bits 4-7, in milliseconds (the firmware's 0xD1 gives 8.2 s). Writing the restart
/// value restarts the count.
namespace watchdog {
inline constexpr std::uint32_t kControl = 0xFFFE3000;
inline constexpr std::uint32_t kCounterReset = 0xFFFE3004;
inline constexpr std::uint32_t kRestart = 0x1984;
}  // namespace watchdog

/// The PWM outputs.
inline constexpr std::uint32_t kPwmBase = 0xFFFC3000;
inline constexpr std::uint32_t kPwmSize = 0x40;

/// The LCD controller, laid out as the 760's.
inline constexpr std::uint32_t kLcdBase = 0xFFFF4000;

/// The external bus: 24 inputs and 16 outputs, both active low.
inline constexpr std::uint32_t kInputPort = 0x50000000;
inline constexpr std::uint32_t kOutputPort = 0x48000000;

}  // namespace orvek::formats::board285
