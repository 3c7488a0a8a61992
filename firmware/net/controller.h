// The Ethernet controller as the stack needs it; the board that has one implements these, and
// the host tests a queue of frames.
#pragma once

#include <cstdint>

/// Copies the firmware to SDRAM and switches the memory management and caches on, once.
extern "C" void MMUEnable();

namespace orvek::firmware::net {

/// Starts the controller with the hardware address in `OURMACADDR`: 0 when its PHY negotiated a
/// link, 1 when it did not (the controller then runs at 10 Mbit/s, full duplex, all the same).
std::uint8_t InitLAN91c111();

/// Sends the first `length` bytes of `BUFFER` as a frame (the controller adds the CRC): 0 sent,
/// 1 failed. `length` is even and at least 60.
std::uint8_t TransmitFrame(std::uint16_t length);
/// Reads the next received frame into `BUFFER` and sets `FrameLength`: 0 a frame is there, 1
/// nothing to handle (none, a broadcast that is not wanted, or one longer than `BUFFER`).
std::uint8_t ReceiveFrame();
/// Frees every packet of the controller's memory, after a send that ran out of polls.
void EthMMUReset();

/// The controller's interrupts: all masked while a main-loop sender builds its frame, then the
/// receive interrupt alone unmasked again.
void MaskEthernetInterrupts();
void UnmaskEthernetReceive();

/// Enables the controller's interrupt line at the processor, and masks it again.
void InitEthernetInt();
void DisEthernetInt();

}  // namespace orvek::firmware::net
