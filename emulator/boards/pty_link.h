// A serial port of the board as a pseudo-terminal, reached through a symbolic link that a PC
// program opens as its serial port. The link survives its peer closing and reopening it. Like a
// real line, it loses what the board sends while no program has the port open, so that a program
// opening it later does not read old requests.
#pragma once

#include <cstdint>
#include <filesystem>

#include "emulator/devices/serial_link.h"
#include "emulator/devices/uart.h"

namespace orvek::emulator {

class PtyLink : public SerialPeer {
 public:
  /// Throws `std::runtime_error` with a message when the terminal or the link cannot be made. An
  /// existing symbolic link at `link` is replaced; any other file there is refused.
  PtyLink(Uart& uart, std::filesystem::path link);
  ~PtyLink() override;
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  /// Hands what the peer has sent to the UART; returns the number of bytes.
  std::size_t Poll();
  int Descriptor() const { return master_; }

  void Transmitted(std::uint8_t byte, const SerialFrame& frame) override;

 private:
  /// Whether a program has the port open. When the last one has closed it, what it left unread
  /// is thrown away.
  bool Heard();

  Uart& uart_;
  std::filesystem::path link_;
  int master_ = -1;
  bool heard_ = false;
};

}  // namespace orvek::emulator
