// The handlers of the board's devices, which the interrupt dispatcher calls, and the board
// routines that other board files share.
#pragma once

#include <cstdint>

#include "firmware/common/board.h"
#include "firmware/common/serial_ports.h"

extern "C" {
/// Set by the MPI driver while it runs: the board then runs on that driver's clock.
extern unsigned char MPIonComm1;
}

namespace orvek::firmware::boardh {

inline bool OnMpiClock() { return MPIonComm1 != 0; }
/// The standard system clock.
void Setclk();
/// A request of the PC link leaves the MPI driver's clock: the standard system clock again, and
/// port 2 as the PC link has it.
void LeaveMpiClock();

void TimerDelayHandler();
/// Copies the pin tables and sets the input buffers and output latches up.
void IOInit();
/// One interrupt of serial port 1 or 2, by the port's mode.
void ServePort(int port);
/// Whether the port's interrupts are served with interrupts disabled: while its PLC reads its own
/// frames.
bool PortServedHeld(int port);
/// Sets a port up with its line settings for the PC link or for its device.
void InitComPort(int port, const board::LineSettings& line, PortMode mode);
/// External input n (1 to 4) has counted a pulse.
void CountExternalPulse(int n);
/// Pulse output 1 or 2 has ended a period.
void PulseOutputPeriod(int channel);
/// Once a 10-ms slot: the key matrix of a unit that has one, into the key buffer.
void KeyScan();

/// The 230 line's touch screen: its select line and serial unit at start, the stored calibration
/// of the controller that the boot loader's generation says, one bit-driven reading of the later
/// controller, and the scan of each 10-ms slot on the first (`TchScan`) or the later one.
void InitTchScr();
void LoadTouchCalibration();
std::uint32_t TchCMD(std::uint8_t command);
void TchScan();
void TchScanNew();
/// The calibration that a touch held at the start asks for; a completed one restarts the board
/// for its boot loader to keep.
void TchCaliberation230();

}  // namespace orvek::firmware::boardh

extern "C" {
/// The 230's battery as its touch controller last measured it, 0 to 99.
extern volatile unsigned int BatVoltage;
/// Once a second, from the tick: the pulse outputs' running time.
void HSPWM_Ramp_Time();
/// The dispatcher's two parts: the sources served with interrupts disabled, which gives back
/// `kServedHeld` for them and the source for the others, and those served with interrupts
/// enabled. The interrupt entries in internal RAM call them and the power-fail handler.
inline constexpr std::uint32_t kServedHeld = 0xFFFFFFFF;
std::uint32_t IrqServeHeld(std::uint32_t source);
void IrqDispatch(std::uint32_t source);
[[noreturn]] void Firm_FIQ_Handler();
}
