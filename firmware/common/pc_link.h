// The panel's side of the PC link on the serial ports: command bytes, echoes, the handshake word,
// and the hand-over to the boot loader, which receives every download.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/hand_over.h"

namespace orvek::firmware::pclink {

/// What one serial port has received since its last command byte. Its receive interrupt is its
/// only writer; `IBM_Download_Check` reads it.
struct Handshake {
  std::uint8_t count = 5;  ///< No handshake can complete before a command byte.
  std::uint8_t characters[4] = {};
  std::uint8_t command = 0;
};

/// The handshakes of serial ports 1 and 2.
extern volatile Handshake handshakes[2];

/// Takes a byte that a port received in PC-link mode. Returns the echo that the port sends at
/// once, or -1 for a byte that is no command.
int Receive(volatile Handshake& handshake, std::uint8_t byte);

struct Request {
  std::uint8_t command;
  formats::HandOverPort port;
};

/// The request of the first port, 1 before 2, whose handshake is complete. That port is silenced.
std::optional<Request> IBM_Download_Check();

/// The PC-link check of the main loop and of every wait: acts on a complete handshake, and then
/// never returns.
void IbmComm();

}  // namespace orvek::firmware::pclink
