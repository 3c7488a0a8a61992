/*
 * Lets the boot loader run on a BoardOki, whose two serial ports are different devices: port 0 is
 * a 16550 and port 1 a serial block with its own baud generator. `Listen` sets up both for the
 * same link and brings their bytes together in one callback, while `Send` hides the difference on
 * the way out. Taking the hand-over also saves a finished touch calibration from RAM to flash,
 * before the command and port are read and cleared.
 */
#include <algorithm>

#include "emulator/boards/oki/board_oki.h"
#include "emulator/bootloader/loader_board.h"
#include "formats/board_oki.h"
#include "formats/pc_link.h"

namespace orvek::emulator {
namespace {

namespace board = formats::oki;
namespace uart = board::uart;
namespace serial = board::serial;

constexpr std::uint32_t kPcLinkDivisor = uart::kClockHz / (16 * formats::kPcLinkBaudRate);
// The reload is what is missing from the divisor to 256: a divisor of 20 would give 236.
constexpr std::uint32_t kPcLinkReload = 256 - kPcLinkDivisor;
constexpr std::uint32_t kEightBitsOneStop = serial::kOneStopBit;

/// The hand-over lies in two bytes of internal RAM, which keep their contents over the jump:
/// the command, and the port as 1 or 2.
class LoaderOki final : public LoaderBoard {
 public:
  explicit LoaderOki(oki::BoardOki& board) : board_(board) {}

  const formats::FlashMap& Map() const override { return *board_.Model().flash; }
  NorFlash& Flash() override { return board_.Flash(); }
  EventQueue& Queue() override { return board_.Queue(); }
  bool Powered() const override { return board_.Powered(); }
  void SetHost(BoardHost* host) override { board_.SetHost(host); }

  void Listen(std::function<void(unsigned, std::uint8_t)> received) override {
    oki::Uart16550& port1 = board_.Port1();
    oki::SerialBlock& port2 = board_.Port2();
    if (!received) {
      port1.OnReceived(nullptr);
      port2.OnReceived(nullptr);
      return;
    }
    port1.Write(uart::kInterruptEnable, 4, 0);
    // While the divisor latch is set, the data and interrupt enable registers are the low and high
    // byte of the divisor. So the next two writes set the rate, with a high byte of 0, and the
    // line control write after them selects 8 bits and closes the latch. Without that, the port
    // could not pass data.
    port1.Write(uart::kLineControl, 4, uart::kDivisorLatch);
    port1.Write(uart::kData, 4, kPcLinkDivisor);
    port1.Write(uart::kInterruptEnable, 4, 0);
    port1.Write(uart::kLineControl, 4, uart::kEightBits);
    port1.OnReceived([&port1, received] {
      std::uint32_t value = 0;
      port1.Read(uart::kData, 4, value);
      received(0, std::uint8_t(value));
    });
    // The baud generator is stopped while the format and reload change, and started last.
    port2.Write(serial::kBaudControl, 4, 0);
    port2.Write(serial::kControl, 4, kEightBitsOneStop);
    port2.Write(serial::kBaudReload, 4, kPcLinkReload);
    port2.Write(serial::kBaudControl, 4, serial::kBaudRunning);
    port2.OnReceived([&port2, received] {
      std::uint32_t value = 0;
      port2.Read(serial::kBuffer, 4, value);
      // The status is settled before `received` runs, since that may send an answer through this
      // same port.
      port2.Write(serial::kStatus, 4, serial::kReceiveReady | serial::kOverrun);
      received(1, std::uint8_t(value));
    });
  }

  void Send(unsigned port, std::uint8_t byte) override {
    if (port == 0) {
      board_.Port1().Write(uart::kData, 4, byte);
    } else {
      // The status write precedes the byte, so it cannot disturb what sending that byte reports.
      board_.Port2().Write(serial::kStatus, 4, serial::kTransmitReady);
      board_.Port2().Write(serial::kBuffer, 4, byte);
    }
  }

  HandOver TakeHandOver() override {
    KeepTouchCalibration();
    std::uint8_t& command = Ram(board::hand_over::kRequest);
    std::uint8_t& port = Ram(board::hand_over::kPort);
    HandOver handOver{.command = command};
    if (port == board::hand_over::kPort1) handOver.port = 0;
    if (port == board::hand_over::kPort2) handOver.port = 1;
    command = 0;
    port = 0;
    return handOver;
  }

  void StartProcessor(std::uint32_t address) override { board_.StartProcessor(address); }
  std::span<const std::uint16_t> ProductCodes() const override {
    return board_.Model().productCodes;
  }

 private:
  /// A calibration that the firmware finished before its restart goes into flash, once: the
  /// spans and offsets and the marker, a byte each for the first controller, and 16-bit words
  /// with the two points after them for the later one.
  void KeepTouchCalibration() {
    if (board_.TouchScreen() == nullptr) return;
    const bool first = board_.EarlierBootLoader();
    // The first layout is four single bytes and the marker at 4, 5 bytes in all. The later one is
    // four words, the marker word at 8 and two points of two words each: 8 + 2 + 8 = 18 bytes.
    const std::uint32_t recordBytes = first ? 5 : 18;
    const std::uint32_t marker = first ? 4 : 8;
    std::uint8_t* record = &Ram(board::hand_over::kTouchCalibration);
    // The later marker is a 16-bit word, low byte first, so its high byte has to be 0 as well.
    if (record[marker] != kCalibrationMarker || (!first && record[marker + 1] != 0)) return;
    const std::span<std::uint8_t> flash = board_.Flash().Contents();
    // The copy includes the marker, so the record in flash carries it too. Clearing it in RAM must
    // come afterwards, and keeps the next start from copying the record again.
    std::copy_n(record, recordBytes, flash.begin() + board::touch::kCalibration);
    record[marker] = 0;
  }
  static constexpr std::uint8_t kCalibrationMarker = board::touch::kRecordMarker;

  std::uint8_t& Ram(std::uint32_t address) {
    return board_.InternalRam()[address - board::kInternalRamBase];
  }

  oki::BoardOki& board_;
};

}  // namespace

std::unique_ptr<LoaderBoard> LoaderOf(oki::BoardOki& board) {
  return std::make_unique<LoaderOki>(board);
}

}  // namespace orvek::emulator
