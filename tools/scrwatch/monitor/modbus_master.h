// The screen monitor's Modbus RTU master: one request and its answer at a time, over a line that
// any thread may use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/clock.h"
#include "platform/os/serial_port.h"
#include "platform/os/status.h"

namespace orvek::scrwatch {

/// What an exchange came to. An exception answer is `kException` plus its code.
enum ModbusStatus : std::uint16_t {
  kOk = 0,
  kTimeOut = 1,
  kInvalidResponse = 2,
  kCrcError = 3,
  kWriteError = 8,
  kReadError = 9,
  kPortNotOpen = 10,
  kLockTimeOut = 11,
  kException = 0x8000,
};

std::string DescribeStatus(std::uint16_t status);

/// The CRC of Modbus RTU as it travels: its low byte first.
std::array<std::uint8_t, 2> Crc16(ByteView bytes);

/// A serial line as the master needs it.
class ModbusLine {
 public:
  virtual ~ModbusLine() = default;
  /// Drops whatever waits to be read or sent.
  virtual void Discard() = 0;
  /// False when the bytes could not all be handed to the line in time.
  virtual bool Write(ByteView bytes, os::Duration allowance) = 0;
  /// Up to `count` bytes: fewer once `allowance` has passed, or once the line has been silent for
  /// `gap` after a byte. None when the line failed.
  virtual std::optional<Bytes> Read(std::size_t count, os::Duration allowance,
                                    os::Duration gap) = 0;
};

/// Opens the line of COM`port` with the given settings.
using LineOpener =
    std::function<Result<std::unique_ptr<ModbusLine>>(int port, const os::LineSettings&)>;

struct MasterTimeouts {
  os::Duration response = std::chrono::milliseconds(1000);  ///< The first byte's wait.
  os::Duration character = std::chrono::milliseconds(0);    ///< The silence that ends an answer.
};

/// A Modbus RTU master on one serial line. Every exchange and every opening holds the one lock,
/// so that the window and the polling thread never mix their requests.
class ModbusMaster {
 public:
  static constexpr int kLowestPort = 1;
  static constexpr int kHighestPort = 8;

  explicit ModbusMaster(LineOpener opener) : opener_(std::move(opener)) {}

  void SetDataBits(int bits) { settings_.dataBits = bits; }
  void SetStopBits(int bits) { settings_.stopBits = bits; }
  void SetResponseTimeout(os::Duration timeout) { timeouts_.response = timeout; }
  /// 0 keeps the character time-out as it is.
  void SetCharacterTimeout(os::Duration timeout);
  void SetSlave(int slave) { slave_ = static_cast<std::uint8_t>(slave); }

  /// Port 0 and baud rate 0 keep the stored ones, and so does a parity that is not given. Closes
  /// a port that is open first; fails for a port outside COM1 to COM8.
  bool OpenPort(int port, int baudRate, std::optional<os::Parity> parity);
  bool ClosePort();
  bool IsPortOpen() const;

  /// Sends the request with its CRC and takes an answer of `expected` bytes before the CRC (any
  /// length when 0). An answer of another station or another request is `kInvalidResponse`.
  std::uint16_t Transact(const Bytes& request, Bytes& response, std::size_t expected);

  /// One value a register; retried up to `tries` times.
  std::uint16_t ReadHoldingRegisters(int address, int quantity, std::vector<std::uint16_t>& values,
                                     int tries);
  /// Exactly `quantity` coils, packed as they travel, the first in bit 0 of the first byte.
  std::uint16_t ReadCoils(int address, int quantity, Bytes& bits, int tries);
  std::uint16_t WriteSingleRegister(int address, int value);
  /// 1 sets the coil; anything else clears it.
  std::uint16_t WriteSingleCoil(int address, int value);

  /// As the last opening worked them out from the line settings.
  const MasterTimeouts& Timeouts() const { return timeouts_; }
  os::Duration CharacterTime() const { return characterTime_; }

 private:
  Bytes Request(std::uint8_t function, int address, int word) const;
  std::uint16_t Exchange(Bytes request, Bytes& response, std::size_t expected);

  LineOpener opener_;
  mutable std::mutex lock_;
  std::unique_ptr<ModbusLine> line_;
  os::LineSettings settings_;
  MasterTimeouts timeouts_;
  os::Duration characterTime_{std::chrono::milliseconds(1)};
  int port_ = 2;
  std::uint8_t slave_ = 1;
};

/// Lines on the serial ports of the system, each served by a thread of its own, since a port
/// belongs to the thread that opened it. `device` names the device of COM`n`.
LineOpener SerialLineOpener(std::function<Path(int port)> device);

}  // namespace orvek::scrwatch
