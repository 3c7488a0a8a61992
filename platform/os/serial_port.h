#pragma once

#include <memory>

#include "platform/os/bytes.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/status.h"

class QSerialPort;

namespace orvek::os {

enum class Parity { None, Odd, Even };

struct LineSettings {
  int baudRate = 9600;
  int dataBits = 8;
  Parity parity = Parity::None;
  int stopBits = 1;

  bool operator==(const LineSettings&) const = default;
};

/// A serial port without flow control, held exclusively and used by the thread that opened it.
class SerialPort {
 public:
  static Result<SerialPort> Open(const Path& device, const LineSettings& settings);

  SerialPort(SerialPort&&) noexcept;
  SerialPort& operator=(SerialPort&&) noexcept;
  ~SerialPort();

  /// Returns once the system has taken all the bytes.
  Status Write(ByteView bytes, Duration timeout);

  /// Collects `count` bytes; fewer come back only if the time runs out or the device goes away.
  Bytes Read(std::size_t count, Duration timeout);

  /// Drops what has arrived and not been read.
  void DiscardInput();

 private:
  SerialPort();

  std::unique_ptr<QSerialPort> port_;
};

}  // namespace orvek::os
