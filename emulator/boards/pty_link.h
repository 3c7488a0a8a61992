// A serial port of the board as a pseudo-terminal, reached through a symbolic link that a PC
// program opens as its serial port. The link survives its peer closing and reopening it. Like a
// real line, it loses what the board sends while no program has the port open, so that a program
// opening it later does not read old requests, however soon it opens it after the last one closed
// it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "emulator/devices/serial_link.h"

namespace orvek::emulator {

class PtyLink : public SerialPeer {
 public:
  /// Throws `std::runtime_error` with a message when the terminal or the link cannot be made. An
  /// existing symbolic link at `link` is replaced, unless it leads to the port of a panel that
  /// still runs; any other file there is refused. The link goes with this object, unless another
  /// has taken its place.
  PtyLink(SerialPort& port, std::filesystem::path link);
  /// Throws `std::runtime_error` with the message that the constructor would give when it could
  /// not take `link`: another file, or the port of a panel that still runs.
  static void CheckFree(const std::filesystem::path& link);
  ~PtyLink() override;
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  /// Hands what the peer has sent to the UART; returns the number of bytes.
  std::size_t Poll();
  int Descriptor() const { return master_; }

  void Transmitted(std::uint8_t byte, const SerialFrame& frame) override;

  /// Whether a program has the port open. Each time the last one has closed it, what it left
  /// unread is thrown away.
  bool Heard();

 private:
  void Close();

  SerialPort& port_;
  std::filesystem::path link_;
  std::filesystem::path terminal_;
  int master_ = -1;
  /// This end's own hold on the terminal's other end, through which it throws away what nobody
  /// read; it keeps the terminal's settings between peers, and its lock tells other panels that
  /// the port is in use.
  int own_ = -1;
  /// Tells of every open and close of the other end by the programs that use the port.
  int opens_ = -1;
  int openers_ = 0;
};

}  // namespace orvek::emulator
