// The interrupt handlers of the board's devices, which the dispatcher calls.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "firmware/common/board.h"
#include "firmware/common/serial_ports.h"

namespace orvek::firmware::board760 {

void ServeUart(int port);
void ExInt_Handler();
void SSP_IntHandler();
/// The Ethernet controller's source: acknowledges it and tells whether a frame waits, in which
/// case `ServeEthernet` runs the stack with interrupts on.
bool TakeEthernetInterrupt();
void ServeEthernet();
void Timer2_Enable_Eth();
void Timer2_Disable_Eth();
/// Starts the USB device controller: its interrupts, and the board's USB source.
void USB_ControllerInit();
/// The USB source: a bus reset, then the control endpoint, then the bulk endpoints.
void USB_DecodeISR();
/// Puts a packet on endpoint 1 for the host to take.
void USB_EP1Tx(std::span<const std::uint8_t> bytes);
/// A packet of the PC's commands; the one-byte answer, when the command has one. A command that
/// hands over to the boot loader or restarts does not return.
std::optional<std::uint8_t> USB_Command(std::span<const std::uint8_t> packet);
/// The host has taken endpoint 1's packet: an upload in progress puts its next one there.
void USB_EP1Load();

}  // namespace orvek::firmware::board760

namespace orvek::firmware::board760 {

/// Arms port F's interrupts of `pins`: `edge` 1 on an edge, 0 on a level; `polarity` 0 rising or
/// high, 1 falling or low; any other value leaves that setting.
void ExInt_Enable(std::uint8_t pins, std::uint8_t edge, std::uint8_t polarity);
void ExInt_Disable(std::uint8_t pins);
/// On a screen change the finger counts as lifted, and the pen is not heard while the new screen
/// is prepared. Once it is drawn the pen interrupts again on the edge that its line waits for: a
/// finger held across the change must lift and press again, while one that pressed meanwhile is
/// measured at once.
void HoldPenForScreenChange();
void RearmPenAfterScreenChange();
/// The synchronous serial port for the touch controller: by interrupt, or polled.
void SSP_Init();
void SPI_Init();
/// Drops what the touch controller's receive register holds, unless a measurement runs.
void Spi_FlushRxFifo();
/// One polled conversion of the touch controller: the 12-bit result of a command byte.
std::uint16_t SPI_ReadScreen(std::uint8_t command);
/// The battery, in tenths of a volt, as the last touch measured it.
std::uint32_t BatteryReading();
void InitScreen();
/// Sets a port up with its line settings for the PC link or for its device.
void InitComPort(int port, const board::LineSettings& line, PortMode mode);
/// On the RS-485 boards: the line to sending, its receiver off, before a frame.
void SetDirectionPort(int port);
/// On the RS-485 boards, every tick once a frame has ended: the line back to listening once the
/// UART has sent its last bit, or at once when `reset` is set (and then `reset` is cleared).
void SwitchDirection(int port, volatile unsigned char& frameEnd, volatile unsigned char& reset);
/// A byte outside a driver's frame, waited for until it has left; on the RS-485 boards the line
/// is turned to sending for it alone.
void SendTurned(int port, std::uint8_t byte);

/// Every 10 ms on the keypad boards: the keys held now into the key buffer.
void KeyScan();
/// Every tick on the board with key LEDs: the LEDs from `LED_0`.
void RefreshLed();

}  // namespace orvek::firmware::board760

extern "C" {
/// Set by the port engine after a frame's last byte on the RS-485 boards.
extern volatile unsigned char TXFrameEnd1;
extern volatile unsigned char TXFrameEnd2;
/// Set by a slave driver that drops its answer, an outside one (no driver of ours sets it): the
/// line listens again at the next tick, without waiting for the UART.
extern volatile unsigned char ModSlaveReset1;
extern volatile unsigned char ModSlaveReset2;
void SwitchDirection1();
void SwitchDirection2();
}

namespace orvek::firmware::board760 {

/// Enters the calibration when a finger is held in the middle of the screen, stores it and
/// restarts; otherwise returns.
void SPI_TouchScreenCalibration();

}  // namespace orvek::firmware::board760
