/*
 * Lets the boot loader run on a Board285, driving its two UARTs by register writes and passing the
 * rest on to the board. A received byte raises the port's callback, which reads the data register
 * and hands the byte on with port number 0 or 1. The hand-over is read from internal RAM and
 * cleared in the same call, so a request is served once.
 */
#include "emulator/boards/b285/board_285.h"
#include "emulator/bootloader/loader_board.h"
#include "formats/board_285.h"
#include "formats/pc_link.h"

namespace orvek::emulator {
namespace {

namespace board = formats::board285;
namespace uart = board::uart;

// Whole-number division drops the remainder, and `Listen` sets the fractional divisor to 0, so the
// rate is only as close as the integer part allows.
constexpr std::uint32_t kPcLinkDivisor = uart::kClockHz / (16 * formats::kPcLinkBaudRate);
constexpr std::uint32_t kEightBitsOneStop = 3u << uart::kWordLengthShift;
constexpr std::uint32_t kOn = uart::kUartEnable | uart::kTransmitEnable | uart::kReceiveEnable;

/// The hand-over lies in internal RAM, which keeps its contents over the jump: the command, the
/// port as 1 or 2, and the request to erase the application.
class Loader285 final : public LoaderBoard {
 public:
  explicit Loader285(line285::Board285& board)
      : board_(board), uarts_{&board.Uart1(), &board.Uart2()} {}

  const formats::FlashMap& Map() const override { return board_.FlashLayout(); }
  NorFlash& Flash() override { return board_.Flash(); }
  EventQueue& Queue() override { return board_.Queue(); }
  bool Powered() const override { return board_.Powered(); }
  void SetHost(BoardHost* host) override { board_.SetHost(host); }

  // Each callback holds its own copy of `received`, so the caller's function may go away after the
  // call. An empty function just detaches the callbacks and leaves the UART registers as they were
  // set.
  void Listen(std::function<void(unsigned, std::uint8_t)> received) override {
    for (unsigned n = 0; n < 2; ++n) {
      FifoUart& port = *uarts_[n];
      if (!received) {
        port.OnReceived(nullptr);
        continue;
      }
      port.Write(uart::kInterruptMask, 4, 0);
      port.Write(uart::kIntegerDivisor, 4, kPcLinkDivisor);
      port.Write(uart::kFractionalDivisor, 4, 0);
      port.Write(uart::kLineControl, 4, kEightBitsOneStop);
      port.Write(uart::kControl, 4, kOn);
      port.OnReceived([&port, n, received] {
        std::uint32_t value = 0;
        port.Read(uart::kData, 4, value);
        received(n, std::uint8_t(value));
      });
    }
  }

  void Send(unsigned port, std::uint8_t byte) override {
    uarts_[port]->Write(uart::kData, 4, byte);
  }

  HandOver TakeHandOver() override {
    std::uint8_t& command = Ram(board::hand_over::kCommand);
    std::uint8_t& port = Ram(board::hand_over::kPort);
    std::uint8_t& erase = Ram(board::hand_over::kEraseRequest);
    // The values must be copied before the clearing below, since the three names are references
    // into RAM. A port byte other than the two known values leaves `port` empty.
    HandOver handOver{.command = command,
                      .eraseApplication = erase == board::hand_over::kEraseApplication};
    if (port == board::hand_over::kPort1) handOver.port = 0;
    if (port == board::hand_over::kPort2) handOver.port = 1;
    command = 0;
    port = 0;
    erase = 0;
    return handOver;
  }

  void StartProcessor(std::uint32_t address) override { board_.StartProcessor(address); }
  std::span<const std::uint16_t> ProductCodes() const override {
    // The span points at the model's own field, so it is valid only as long as the model is.
    return {&board_.Model().productCode, 1};
  }

 private:
  // Takes a bus address and turns it into an index into the RAM.
  std::uint8_t& Ram(std::uint32_t address) {
    return board_.InternalRam()[address - board::kInternalRamBase];
  }

  line285::Board285& board_;
  FifoUart* uarts_[2];
};

}  // namespace

std::unique_ptr<LoaderBoard> LoaderOf(line285::Board285& board) {
  return std::make_unique<Loader285>(board);
}

}  // namespace orvek::emulator
