#include "tools/scrwatch/monitor/modbus_master.h"

#include <algorithm>
#include <array>
#include <condition_variable>

#include <QThread>

#include "formats/modbus_crc.h"

namespace orvek::scrwatch {
namespace {

using std::chrono::milliseconds;

constexpr std::uint8_t kReadCoils = 1;
constexpr std::uint8_t kReadHoldingRegisters = 3;
constexpr std::uint8_t kWriteSingleCoil = 5;
constexpr std::uint8_t kWriteSingleRegister = 6;
constexpr std::uint8_t kExceptionBit = 0x80;
constexpr std::uint16_t kCoilOn = 0xFF00;

/// An answer is read in two steps: its first bytes, then whatever follows until the line falls
/// silent, all within one area.
constexpr std::size_t kFirstRead = 4;
constexpr std::size_t kReceiveArea = 512;
constexpr std::size_t kEchoLength = 6;

bool CrcMatches(const Bytes& bytes, std::size_t length) {
  if (bytes.size() < length + 2) return false;
  const auto crc = Crc16(ByteView(bytes).first(length));
  return bytes[length] == crc[0] && bytes[length + 1] == crc[1];
}

}  // namespace

std::string DescribeStatus(std::uint16_t status) {
  switch (status) {
    case kOk:
      return "Ok";
    case kTimeOut:
      return "Time Out Error";
    case kInvalidResponse:
      return "invalid returned device response";
    case kCrcError:
      return "crc error";
    case kWriteError:
      return "Write communication error";
    case kReadError:
      return "Read communication error";
    case kPortNotOpen:
      return "Comm port not opened";
    case kLockTimeOut:
      return "Critical section lock time-out error";
    default:
      break;
  }
  if ((status & kException) != 0) {
    return "Modbus device return an exception code " + std::to_string(status - kException);
  }
  return {};
}

std::array<std::uint8_t, 2> Crc16(ByteView bytes) {
  const std::uint16_t crc = formats::ModbusCrc(bytes);
  return {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8)};
}

void ModbusMaster::SetCharacterTimeout(os::Duration timeout) {
  if (timeout.count() != 0) timeouts_.character = timeout;
}

bool ModbusMaster::OpenPort(int port, int baudRate, std::optional<os::Parity> parity) {
  const std::lock_guard lock(lock_);
  line_.reset();
  if (port == 0) port = port_;
  if (port < kLowestPort || port > kHighestPort) return false;
  port_ = port;
  if (baudRate != 0) settings_.baudRate = baudRate;
  if (parity) settings_.parity = *parity;

  // Times in whole milliseconds, as the line counts them: a character is its data bits and four
  // more, and an answer ends after the silence of four characters, 20 ms at the least.
  const int bits = settings_.dataBits + 4;
  const auto wholeMs = [&](int per) { return milliseconds(bits * per / settings_.baudRate); };
  timeouts_.character = std::max<os::Duration>(timeouts_.character, wholeMs(4000));
  characterTime_ = std::max<os::Duration>(wholeMs(1000), milliseconds(1));

  auto line = opener_(port, settings_);
  if (!line) return false;
  line_ = std::move(*line);
  return true;
}

bool ModbusMaster::ClosePort() {
  const std::lock_guard lock(lock_);
  line_.reset();
  return true;
}

bool ModbusMaster::IsPortOpen() const {
  const std::lock_guard lock(lock_);
  return line_ != nullptr;
}

std::uint16_t ModbusMaster::Transact(const Bytes& request, Bytes& response, std::size_t expected) {
  const std::lock_guard lock(lock_);
  if (line_ == nullptr) return kPortNotOpen;

  Bytes frame = request;
  const auto crc = Crc16(frame);
  frame.insert(frame.end(), crc.begin(), crc.end());
  line_->Discard();
  const auto count = static_cast<long>(frame.size());
  if (!line_->Write(frame, count * timeouts_.character + timeouts_.response)) return kWriteError;

  const auto allowance = [&](std::size_t characters) {
    return static_cast<long>(characters) * characterTime_ + timeouts_.response;
  };
  auto received = line_->Read(kFirstRead, allowance(kFirstRead), timeouts_.character);
  if (!received) return kReadError;
  if (received->size() == kFirstRead) {
    const std::size_t rest = kReceiveArea - kFirstRead;
    const auto more = line_->Read(rest, allowance(rest), timeouts_.character);
    if (!more) return kReadError;
    received->insert(received->end(), more->begin(), more->end());
  }
  if (received->empty()) return kTimeOut;

  // The answer must come from the station asked, to the request asked: a late answer to an
  // earlier request would otherwise show as this one's values.
  const bool fromThisRequest = request.size() >= 2 && (*received)[0] == request[0];
  const std::uint8_t function = received->size() >= 2 ? (*received)[1] : 0;
  if (function > kExceptionBit) {
    if (!CrcMatches(*received, 3)) return kCrcError;
    if (!fromThisRequest || (function & ~kExceptionBit) != request[1]) return kInvalidResponse;
    return static_cast<std::uint16_t>(kException + (*received)[2]);
  }

  std::size_t n = expected != 0 ? expected : received->size();
  if (!CrcMatches(*received, n)) {
    if (expected != 0 || n < 2 || !CrcMatches(*received, n - 2)) return kCrcError;
    n -= 2;
  }
  if (!fromThisRequest || function != request[1]) return kInvalidResponse;
  response.assign(received->begin(), received->begin() + static_cast<long>(n));
  return kOk;
}

Bytes ModbusMaster::Request(std::uint8_t function, int address, int word) const {
  return {slave_,
          function,
          static_cast<std::uint8_t>(address >> 8),
          static_cast<std::uint8_t>(address),
          static_cast<std::uint8_t>(word >> 8),
          static_cast<std::uint8_t>(word)};
}

std::uint16_t ModbusMaster::ReadHoldingRegisters(int address, int quantity,
                                                 std::vector<std::uint16_t>& values, int tries) {
  std::uint16_t status = kTimeOut;
  const auto expected = static_cast<std::size_t>(2 * quantity + 3);
  for (int attempt = 0; attempt < tries; ++attempt) {
    Bytes response;
    status = Transact(Request(kReadHoldingRegisters, address, quantity), response, expected);
    // An answer whose count does not match is another request's.
    if (status == kOk && response[2] != expected - 3) status = kInvalidResponse;
    if (status != kOk) continue;
    values.resize(static_cast<std::size_t>(quantity));
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i] = static_cast<std::uint16_t>(response[3 + 2 * i] << 8 | response[4 + 2 * i]);
    }
    return kOk;
  }
  return status;
}

std::uint16_t ModbusMaster::ReadCoils(int address, int quantity, Bytes& bits, int tries) {
  std::uint16_t status = kTimeOut;
  const auto byteCount = static_cast<std::size_t>((quantity + 7) / 8);
  for (int attempt = 0; attempt < tries; ++attempt) {
    Bytes response;
    status = Transact(Request(kReadCoils, address, quantity), response, byteCount + 3);
    if (status == kOk && response[2] != byteCount) status = kInvalidResponse;
    if (status != kOk) continue;
    bits.assign(response.begin() + 3, response.end());
    return kOk;
  }
  return status;
}

std::uint16_t ModbusMaster::WriteSingleRegister(int address, int value) {
  const Bytes request = Request(kWriteSingleRegister, address, value & 0xFFFF);
  Bytes response;
  const std::uint16_t status = Transact(request, response, kEchoLength);
  return status == kOk && response != request ? std::uint16_t{kInvalidResponse} : status;
}

std::uint16_t ModbusMaster::WriteSingleCoil(int address, int value) {
  const Bytes request = Request(kWriteSingleCoil, address, value == 1 ? kCoilOn : 0);
  Bytes response;
  const std::uint16_t status = Transact(request, response, kEchoLength);
  return status == kOk && response != request ? std::uint16_t{kInvalidResponse} : status;
}

namespace {

/// A serial port that lives on a thread of its own; every call runs there, one at a time. The
/// thread is one that the port's own machinery knows.
class SerialLine final : public ModbusLine {
 public:
  SerialLine() : thread_(QThread::create([this] { Serve(); })) { thread_->start(); }
  ~SerialLine() override {
    Run([this] { port_.reset(); });
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_->wait();
  }

  Status Open(const Path& device, const os::LineSettings& settings) {
    Status opened;
    Run([&] {
      auto port = os::SerialPort::Open(device, settings);
      if (!port) {
        opened = port.Why();
        return;
      }
      port_.emplace(std::move(*port));
    });
    return opened;
  }

  void Discard() override {
    Run([this] { port_->DiscardInput(); });
  }

  bool Write(ByteView bytes, os::Duration allowance) override {
    bool written = false;
    Run([&] { written = static_cast<bool>(port_->Write(bytes, allowance)); });
    return written;
  }

  std::optional<Bytes> Read(std::size_t count, os::Duration allowance, os::Duration gap) override {
    Bytes received;
    Run([&] {
      const auto end = std::chrono::steady_clock::now() + allowance;
      while (received.size() < count) {
        const auto left =
            std::chrono::duration_cast<os::Duration>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const Bytes next = port_->Read(1, received.empty() ? left : std::min(left, gap));
        if (next.empty()) break;
        received.insert(received.end(), next.begin(), next.end());
      }
    });
    return received;
  }

 private:
  void Run(const std::function<void()>& job) {
    std::unique_lock lock(mutex_);
    job_ = &job;
    wake_.notify_all();
    done_.wait(lock, [&] { return job_ == nullptr; });
  }

  void Serve() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [&] { return job_ != nullptr || stop_; });
      if (job_ == nullptr) return;
      (*job_)();
      job_ = nullptr;
      done_.notify_all();
    }
  }

  std::optional<os::SerialPort> port_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void()>* job_ = nullptr;
  bool stop_ = false;
  std::unique_ptr<QThread> thread_;
};

}  // namespace

LineOpener SerialLineOpener(std::function<Path(int port)> device) {
  return [device = std::move(device)](
             int port, const os::LineSettings& settings) -> Result<std::unique_ptr<ModbusLine>> {
    auto line = std::make_unique<SerialLine>();
    ORVEK_TRY(line->Open(device(port), settings));
    return std::unique_ptr<ModbusLine>(std::move(line));
  };
}

}  // namespace orvek::scrwatch
