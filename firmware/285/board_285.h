// What the parts of the 285/545 board support call of each other.
#pragma once

#include <cstdint>

#include "firmware/common/board.h"
#include "firmware/common/serial_ports.h"
#include "formats/board_285.h"

extern "C" {
/// Set by the port engine after a frame's last byte: the line turns back to listening once the
/// byte has gone.
extern volatile unsigned char TXFrameEnd1;
extern volatile unsigned char TXFrameEnd2;
/// Set by a Modbus slave driver that drops its answer: the line listens again at the next tick.
extern volatile unsigned char ModSlaveReset1;
extern volatile unsigned char ModSlaveReset2;
}

namespace orvek::firmware::board285 {

/// 0 at power-up, 0xFF once the memory management is on.
extern volatile std::uint8_t MMUFlag;

/// The boot loader's version word, from which the display's mounting and the inputs follow.
inline std::uint32_t BootVersion() {
  return *reinterpret_cast<const volatile std::uint32_t*>(formats::board285::boot::kVersionAddress);
}

/// Sets a port up with its line settings for the PC link or for its device. The first
/// interrupts of a port in `PortMode::PcLink` go to the download-wait handler.
void InitComPort(int port, const board::LineSettings& line, PortMode mode);
/// Both ports back to waiting for a download.
void PortsToDownloadWait();
/// Turns a port's RS-485 line to sending, its receiver off.
void SetDirectionPort(int port);
/// Every tick once a frame has ended: the line back to listening once the UART has sent its
/// last bit, or at once when `reset` is set (and then `reset` is cleared).
void SwitchDirection(int port, volatile unsigned char& frameEnd, volatile unsigned char& reset);

/// The display: the controller, the palette or grey ramp, and the surfaces drawn on.
void InitScreen();

/// The touch controller's port, its 5-ms scan, and the calibration and erase offered at
/// power-up.
void InitSPIPort();
void TchScan();
void HardwareInit();
/// The battery, in tenths of a volt, as the scan measured it last.
std::uint32_t BatteryVoltage();

/// The tick of timer 1, started and stopped.
void InitTimerInt();
void DisDealyTimer();

/// The units' own I/O.
void IOInit();
void DisHSPWM();

}  // namespace orvek::firmware::board285
