#include "platform/os/serial_port.h"

#include <QDeadlineTimer>
#include <QSerialPort>

#include "platform/os/text.h"

namespace orvek::os {
namespace {

QSerialPort::Parity QtParity(Parity parity) {
  if (parity == Parity::None) return QSerialPort::NoParity;
  return parity == Parity::Odd ? QSerialPort::OddParity : QSerialPort::EvenParity;
}

Refusal PortFailure(const char* verb, const QSerialPort& port) {
  return Failure(Format("Can not %s %s: %s.", verb, qPrintable(port.portName()),
                        qPrintable(port.errorString())));
}

int MillisecondsLeft(const QDeadlineTimer& deadline) {
  return static_cast<int>(deadline.remainingTime());
}

}  // namespace

SerialPort::SerialPort() : port_(std::make_unique<QSerialPort>()) {}
SerialPort::SerialPort(SerialPort&&) noexcept = default;
SerialPort& SerialPort::operator=(SerialPort&&) noexcept = default;
SerialPort::~SerialPort() = default;

Result<SerialPort> SerialPort::Open(const Path& device, const LineSettings& settings) {
  // Qt locks a port by its name, so a link must lead to the name that other programs use.
  std::error_code error;
  const Path real = std::filesystem::canonical(device, error);

  SerialPort serial;
  QSerialPort& port = *serial.port_;
  port.setPortName(QString::fromStdString(error ? device : real));
  port.setBaudRate(settings.baudRate);
  port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
  port.setParity(QtParity(settings.parity));
  port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  if (!port.open(QIODevice::ReadWrite)) return PortFailure("open", port);

  // A pseudo-terminal has no such lines, and refuses.
  port.setDataTerminalReady(false);
  port.setRequestToSend(false);
  port.clearError();
  return serial;
}

Status SerialPort::Write(ByteView bytes, Duration timeout) {
  const QDeadlineTimer deadline(timeout);
  if (port_->write(AsText(bytes).data(), std::ssize(bytes)) < 0) {
    return PortFailure("write to", *port_);
  }
  while (port_->bytesToWrite() > 0) {
    if (!port_->waitForBytesWritten(MillisecondsLeft(deadline))) {
      return PortFailure("write to", *port_);
    }
  }
  return {};
}

Bytes SerialPort::Read(std::size_t count, Duration timeout) {
  const QDeadlineTimer deadline(timeout);
  const auto wanted = static_cast<qint64>(count);
  while (port_->bytesAvailable() < wanted && port_->waitForReadyRead(MillisecondsLeft(deadline))) {
  }
  const QByteArray received = port_->read(wanted);
  return Bytes(received.begin(), received.end());
}

void SerialPort::DiscardInput() { port_->clear(QSerialPort::Input); }

}  // namespace orvek::os
