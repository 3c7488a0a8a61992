#pragma once

#include <cstdint>
#include <memory>

#include "platform/os/bytes.h"
#include "platform/os/clock.h"
#include "platform/os/status.h"

class QTcpSocket;

namespace orvek::os {

/// A TCP connection of the thread that made it, which blocks that thread as long as each call's
/// time allows.
class TcpConnection {
 public:
  /// Connects to `address` (its first octet in the most significant byte) and `port` directly,
  /// whatever proxy the system names.
  static Result<TcpConnection> Connect(std::uint32_t address, std::uint16_t port, Duration timeout);

  TcpConnection(TcpConnection&&) noexcept;
  TcpConnection& operator=(TcpConnection&&) noexcept;
  ~TcpConnection();

  /// Returns once the system has taken all the bytes.
  Status Write(ByteView bytes, Duration timeout);
  /// Collects `count` bytes; fewer come back only when the time runs out or the peer closes.
  Bytes Read(std::size_t count, Duration timeout);
  /// Whether the peer has closed its side, and nothing of it is left unread.
  bool Closed() const;
  /// Ends the sending side, then the connection.
  void Close();

 private:
  TcpConnection();

  std::unique_ptr<QTcpSocket> socket_;
};

}  // namespace orvek::os
