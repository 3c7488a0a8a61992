// The processor registers and board devices of the 760 line, as its firmware drives them and the
// emulated board answers. Addresses are absolute; offsets are from their block's base.
#pragma once

#include <cstdint>

namespace orvek::formats::board760 {

// Memory.
inline constexpr std::uint32_t kFlashBase = 0x00000000;
inline constexpr std::uint32_t kExternalRamBase = 0x30000000;  ///< Static bank 3, battery-backed.
inline constexpr std::uint32_t kExternalRamSize = 0x80000;
inline constexpr std::uint32_t kInternalRamBase = 0xB0000000;
inline constexpr std::uint32_t kInternalRamSize = 0x14000;
inline constexpr std::uint32_t kSdramBase = 0xC0000000;
inline constexpr std::uint32_t kSdramSize = 0x2000000;

/// The firmware area starts with this block. The boot loader starts the firmware at its first word
/// and forwards the processor's exception vectors through `handlers`.
struct FirmwareVectors {
  std::uint32_t branches[5];  ///< Reset to data abort: each loads the PC from its handler word.
  std::uint32_t reset;
  std::uint32_t undefinedInstruction;
  std::uint32_t softwareInterrupt;
  std::uint32_t prefetchAbort;
  std::uint32_t dataAbort;
  std::uint32_t irq;
  std::uint32_t fiq;
};
static_assert(sizeof(FirmwareVectors) == 0x30);

// Clock and state controller.
inline constexpr std::uint32_t kResetStatus = 0x80000400;
inline constexpr std::uint32_t kResetStatusClear = 0x8000041C;
inline constexpr std::uint32_t kResetByWatchdog = 1u << 13;  ///< Also the clear bit value 1.
inline constexpr std::uint32_t kResetByPowerOn = 1u << 15;   ///< Also the clear bit value 2.
inline constexpr std::uint32_t kScratch0 = 0x80000440;       ///< See formats/hand_over.h.
inline constexpr std::uint32_t kScratch1 = 0x80000444;

// Static memory controller.
inline constexpr std::uint32_t kStaticBank3Config = 0x8000200C;
inline constexpr std::uint32_t kStaticBank3Value = 0x10004101;

// Interrupt controller, and the source bits of its registers.
inline constexpr std::uint32_t kInterruptStatus = 0x80000500;
inline constexpr std::uint32_t kInterruptEnableSet = 0x80000508;
inline constexpr std::uint32_t kInterruptEnableClear = 0x8000050C;
inline constexpr std::uint32_t kAllSources = 0x0FFFFFFF;

enum class Source : std::uint8_t {
  Timer1 = 8,
  Timer2 = 9,
  Uart1 = 13,
  Ssp = 15,
  Uart2 = 16,
  Usb = 20,
  Timer3 = 22,
  GpioF4 = 23,  ///< The touch pen.
  GpioF5 = 24,  ///< The Ethernet controller.
};
constexpr std::uint32_t MaskOf(Source source) { return 1u << static_cast<unsigned>(source); }

// Timers 1 to 3.
inline constexpr std::uint32_t kTimer1 = 0x80000C00;
inline constexpr std::uint32_t kTimer2 = 0x80000C20;
inline constexpr std::uint32_t kTimer3 = 0x80000C80;
inline constexpr std::uint32_t kTimerLoad = 0x00;
inline constexpr std::uint32_t kTimerValue = 0x04;
inline constexpr std::uint32_t kTimerControl = 0x08;
inline constexpr std::uint32_t kTimerClear = 0x0C;  ///< Any write ends the interrupt.
inline constexpr std::uint32_t kTimerEnable = 0x80;
inline constexpr std::uint32_t kTimerPeriodic = 0x40;
inline constexpr std::uint32_t kTimerClock508kHz = 0x08;  ///< Else the 2-kHz clock.
inline constexpr std::uint32_t kTimerClock508kHzHz = 508000;
inline constexpr std::uint32_t kTimerClock2kHzHz = 2000;

/// A timer interrupts every load + 1 clocks, so the tick's load of 50 gives about 100 us.
inline constexpr std::uint32_t kTickLoad = 50;

// GPIO: data and direction (1 = output) of ports A to H, then port F's interrupt registers.
inline constexpr std::uint32_t kGpioBase = 0x80000E00;
enum class Port : std::uint8_t { A, B, C, D, E, F, G, H };
constexpr std::uint32_t DataOf(Port port) {
  constexpr std::uint32_t kData[] = {0x00, 0x04, 0x08, 0x0C, 0x20, 0x30, 0x38, 0x40};
  return kGpioBase + kData[static_cast<unsigned>(port)];
}
constexpr std::uint32_t DirectionOf(Port port) {
  constexpr std::uint32_t kDirection[] = {0x10, 0x14, 0x18, 0x1C, 0x24, 0x34, 0x3C, 0x44};
  return kGpioBase + kDirection[static_cast<unsigned>(port)];
}
inline constexpr std::uint32_t kPinMux = 0x80000E2C;
inline constexpr std::uint32_t kPortFInterruptType = 0x80000E4C;  ///< 1 = edge.
inline constexpr std::uint32_t kPortFPolarity = 0x80000E50;       ///< 1 = rising or high.
inline constexpr std::uint32_t kPortFInterruptClear = 0x80000E54;
inline constexpr std::uint32_t kPortFInterruptEnable = 0x80000E58;
inline constexpr std::uint32_t kPortFDebounce = 0x80000E64;
inline constexpr std::uint32_t kPortFPinLevel = 0x80000E7C;  ///< Also the keypad return lines.

// What the pins are wired to.
inline constexpr std::uint8_t kBacklightPinA = 6;  ///< Low: backlight on.
inline constexpr std::uint8_t kBuzzerPinB = 0;     ///< Low: buzzer sounds.
inline constexpr std::uint8_t kUsbPullUpPinB = 7;
inline constexpr std::uint8_t kClockEnablePinA = 2;  ///< The clock chip's chip enable.
inline constexpr std::uint8_t kSerialClockPinA = 3;  ///< Shared by the EEPROM and the clock chip.
inline constexpr std::uint8_t kSerialDataPinA = 4;
inline constexpr std::uint8_t kTouchPenPinF = 4;  ///< Low while the screen is touched.
inline constexpr std::uint8_t kEthernetPinF = 5;

// Watchdog.
inline constexpr std::uint32_t kWatchdogControl = 0x80001400;
inline constexpr std::uint32_t kWatchdogReset = 0x80001404;
inline constexpr std::uint32_t kWatchdogStart = 0xD1;
inline constexpr std::uint32_t kWatchdogKick = 0x1984;

// UARTs. The FIFOs stay off, so each direction holds one byte.
inline constexpr std::uint32_t kUart1 = 0x80000700;
inline constexpr std::uint32_t kUart2 = 0x80000800;
inline constexpr std::uint32_t kUartData = 0x00;  ///< Bits 8 to 11 of a read: the error flags.
inline constexpr std::uint32_t kUartFrame = 0x04;
inline constexpr std::uint32_t kUartBaudDivisor = 0x08;
inline constexpr std::uint32_t kUartControl = 0x0C;
inline constexpr std::uint32_t kUartStatus = 0x10;
inline constexpr std::uint32_t kUartInterruptClear = 0x14;
inline constexpr std::uint32_t kUartInterruptEnable = 0x18;
inline constexpr std::uint32_t kUartInterruptStatus = 0x1C;
inline constexpr std::uint32_t kUartErrorBits = 0xF00;
inline constexpr std::uint32_t kUartFrameBreak = 0x01;
inline constexpr std::uint32_t kUartFrameParity = 0x02;
inline constexpr std::uint32_t kUartFrameEven = 0x04;
inline constexpr std::uint32_t kUartFrameTwoStops = 0x08;
inline constexpr std::uint32_t kUartFrame7Bits = 0x40;
inline constexpr std::uint32_t kUartFrame8Bits = 0x60;
inline constexpr std::uint32_t kUartEnable = 0x01;
inline constexpr std::uint32_t kUartBusy = 0x08;
inline constexpr std::uint32_t kUartReceiveEmpty = 0x10;
inline constexpr std::uint32_t kUartReceiveFull = 0x40;
inline constexpr std::uint32_t kUartTransmitEmpty = 0x80;
inline constexpr std::uint32_t kUartReceiveInterrupt = 0x01;
inline constexpr std::uint32_t kUartTransmitInterrupt = 0x02;
inline constexpr std::uint32_t kUartClockHz = 7372800;  ///< Baud = clock / (16 (divisor + 1)).

// Synchronous serial port, with the touch controller on it.
inline constexpr std::uint32_t kSsp = 0x80000B00;
inline constexpr std::uint32_t kSspControl0 = 0x00;
inline constexpr std::uint32_t kSspControl1 = 0x04;
inline constexpr std::uint32_t kSspData = 0x0C;
inline constexpr std::uint32_t kSspPrescale = 0x10;
inline constexpr std::uint32_t kSspStatus = 0x14;
inline constexpr std::uint32_t kSspReceivePresent = 0x04;
inline constexpr std::uint32_t kSspControl0Value = 647;  ///< 8-bit frames.
inline constexpr std::uint32_t kSspPrescaleValue = 73;
inline constexpr std::uint32_t kSspReceiveInterrupt = 1;

/// A conversion is the command and two zero bytes, which clock back the result's high and low
/// byte: ((high << 8 | low) >> 3) & 0xFFF. The battery's 8-bit result is the third byte alone.
enum class TouchCommand : std::uint8_t {
  PenInterrupt = 0x90,
  Y = 0x93,
  Battery = 0xAD,
  Z1 = 0xB3,
  Z2 = 0xC3,
  X = 0xD3,
};
inline constexpr std::uint16_t kTouchFullScale = 0xFFF;

// LCD controller and its interface block.
inline constexpr std::uint32_t kLcd = 0x80003000;
inline constexpr std::uint32_t kLcdTiming0 = 0x00;
inline constexpr std::uint32_t kLcdTiming1 = 0x04;
inline constexpr std::uint32_t kLcdTiming2 = 0x08;
inline constexpr std::uint32_t kLcdUpperBase = 0x10;
inline constexpr std::uint32_t kLcdControl = 0x1C;
inline constexpr std::uint32_t kLcdSecondBase = 0x30;
inline constexpr std::uint32_t kLcdPalette = 0x200;  ///< Two 16-bit entries a word.
inline constexpr std::uint32_t kLcdControlEnable = 0x01;
inline constexpr std::uint32_t kLcdInterface = 0x80001000;

// Ethernet controller, on static bank 1.
inline constexpr std::uint32_t kEthernet = 0x20000000;
inline constexpr std::uint32_t kEthernetInterrupt = 0x0C;
inline constexpr std::uint32_t kEthernetBankSelect = 0x0E;

/// The NOR flash, 16 bits wide, with uniform erase blocks whose size its device code gives
/// (`formats::FlashDevice`). Commands are 16-bit writes of the unlock pair and then the command.
/// Programming and erasing finish when a read of the address gives what was written (erased: all
/// ones); before that the device answers reads with anything else. Bits are only ever cleared.
namespace flash {
inline constexpr std::uint32_t kUnlock1Address = 0xAAA;
inline constexpr std::uint16_t kUnlock1 = 0xAA;
inline constexpr std::uint32_t kUnlock2Address = 0x554;
inline constexpr std::uint16_t kUnlock2 = 0x55;
inline constexpr std::uint16_t kReadIdentifier = 0x90;  ///< Then the device code at address 2.
inline constexpr std::uint32_t kDeviceCodeAddress = 0x002;
inline constexpr std::uint16_t kReadArray = 0xF0;
inline constexpr std::uint16_t kProgram = 0xA0;     ///< Then the half-word, at its address.
inline constexpr std::uint16_t kErase = 0x80;       ///< Then the unlock pair again and:
inline constexpr std::uint16_t kEraseBlock = 0x30;  ///< written at the block's first address.
}  // namespace flash

/// The serial EEPROM on the two-wire bus: 16-bit addresses, high byte first. A page write that
/// runs past the end of its page wraps to the page's start.
namespace eeprom {
inline constexpr std::uint8_t kWriteAddress = 0xA0;
inline constexpr std::uint8_t kReadAddress = 0xA1;
inline constexpr std::uint32_t kSize = 0x8000;
inline constexpr std::uint32_t kPageSize = 64;
}  // namespace eeprom

/// The three-wire clock chip: a command byte, least significant bit first, then the data byte.
/// Registers hold packed BCD; bit 7 of the seconds halts the oscillator.
enum class ClockRegister : std::uint8_t { Seconds, Minutes, Hours, Date, Month, DayOfWeek, Year };
constexpr std::uint8_t ClockWriteCommand(ClockRegister r) {
  return static_cast<std::uint8_t>(0x80 + 2 * static_cast<unsigned>(r));
}
constexpr std::uint8_t ClockReadCommand(ClockRegister r) {
  return static_cast<std::uint8_t>(ClockWriteCommand(r) + 1);
}

}  // namespace orvek::formats::board760
