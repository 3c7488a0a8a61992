/*
 * Lets the boot loader run on a Board760, over its two UARTs and, on models that have it, the USB
 * device as a third port. Bytes from all of these reach the one `received` function with their
 * port number, and `Send` picks the way back by the same number. On models with RS-485, `Send`
 * turns the line to sending and the UART's sent callback turns it back. The hand-over comes from
 * the scratch registers, and the Ethernet one from memory that the firmware filled.
 */
#include "emulator/boards/board_760.h"
#include "emulator/bootloader/loader_board.h"
#include "emulator/devices/lan_controller.h"
#include "formats/board_760.h"
#include "formats/hand_over.h"
#include "formats/pc_link.h"
#include "formats/usb_device.h"

namespace orvek::emulator {
namespace {

namespace uart = formats::board760::uart;

// The register takes one less than the ratio of the clock to 16 times the baud rate: a ratio of 24
// would be written as 23.
constexpr std::uint32_t kPcLinkDivisor = uart::kClockHz / (16 * formats::kPcLinkBaudRate) - 1;
constexpr std::uint16_t kProductCodes[] = {522, 523, 524, 525};
/// What the boot loader names itself to the PC in string 2.
constexpr std::string_view kLoaderProduct = "Orvek760E";

/// The hand-over lies in the two scratch registers, which keep their contents over the jump.
class Loader760 final : public LoaderBoard {
 public:
  explicit Loader760(Board760& board) : board_(board), uarts_{&board.Uart1(), &board.Uart2()} {}

  const formats::FlashMap& Map() const override { return *board_.Model().flash; }
  NorFlash& Flash() override { return board_.Flash(); }
  EventQueue& Queue() override { return board_.Queue(); }
  bool Powered() const override { return board_.Powered(); }
  void SetHost(BoardHost* host) override { board_.SetHost(host); }

  void Listen(std::function<void(unsigned, std::uint8_t)> received) override {
    // Runs for an empty `received` as well, because that is how the USB device is taken off the
    // bus again.
    if (board_.Model().usb) ServeUsb(received);
    for (unsigned n = 0; n < 2; ++n) {
      Uart& port = *uarts_[n];
      if (!received) {
        port.OnReceived(nullptr);
        port.OnSent(nullptr);
        continue;
      }
      port.Write(uart::kInterruptEnable, 4, 0);
      port.Write(uart::kControl, 4, uart::kUartEnable);
      port.Write(uart::kFrameControl, 4, 3u << uart::kWordLengthShift);
      port.Write(uart::kBaudDivisor, 4, kPcLinkDivisor);
      port.OnReceived([&port, n, received] {
        std::uint32_t value = 0;
        port.Read(uart::kData, 4, value);
        received(n, std::uint8_t(value));
      });
      // The line goes back to receiving once the transmitter is idle. Turning it after each byte
      // would cut off bytes that are still on their way out.
      port.OnSent([this, &port, n] {
        if (port.TransmitterIdle()) TurnLine(n, false);
      });
    }
  }

  void Send(unsigned port, std::uint8_t byte) override {
    // USB must leave here: its port number 2 lies past the end of `uarts_` and has no RS-485 line.
    if (port == kUsbPort) return board_.Usb().Answer({byte});
    // The line has to be sending before the byte is written, or the beginning of the byte would be
    // lost.
    TurnLine(port, true);
    uarts_[port]->Write(uart::kData, 4, byte);
  }

  HandOver TakeHandOver() override {
    // Both registers are read before they are overwritten, so a second call finds nothing to
    // serve.
    const std::uint32_t command = board_.Control().Scratch(0);
    const std::uint32_t port = board_.Control().Scratch(1);
    board_.Control().SetScratch(0, formats::kHandOverNothing);
    board_.Control().SetScratch(1, formats::kHandOverNothing);
    HandOver handOver{.command = command};
    if (port == std::uint32_t(formats::HandOverPort::Com1)) handOver.port = 0;
    if (port == std::uint32_t(formats::HandOverPort::Com2)) handOver.port = 1;
    // A USB request counts only on a model with USB; elsewhere `port` stays empty, as it does for
    // an unknown value.
    if (port == std::uint32_t(formats::HandOverPort::Usb) && board_.Model().usb) {
      handOver.port = kUsbPort;
    }
    return handOver;
  }

  void StartProcessor(std::uint32_t address) override { board_.StartProcessor(address); }
  std::span<const std::uint16_t> ProductCodes() const override { return kProductCodes; }
  LanController* Lan() override { return &board_.Lan(); }

  std::optional<formats::EthernetHandOver> EthernetHandOver() const override {
    formats::EthernetHandOver handOver;
    // The place depends on the model's flash size. The result is empty when the memory cannot be
    // read; what the bytes say is not judged here.
    const std::uint32_t at = formats::board760::EthernetHandOverAt(board_.Model().flash->flashSize);
    if (!board_.Peek(at, {reinterpret_cast<std::uint8_t*>(&handOver), sizeof handOver})) {
      return std::nullopt;
    }
    return handOver;
  }

 private:
  /// The loader answers the PC's enumeration itself, and shows the device to the bus while it
  /// listens; each OUT packet is taken byte by byte, as a serial port's bytes are.
  void ServeUsb(const std::function<void(unsigned, std::uint8_t)>& received) {
    if (!received) return board_.Usb().Serve(std::nullopt);
    namespace usb = formats::usb;
    UsbController::Function function;
    const usb::DeviceDescriptor device;
    const usb::ConfigurationSet configuration;
    // The descriptors go out as they lie in memory, so the layout of these structures is the
    // layout on the bus.
    const auto* deviceBytes = reinterpret_cast<const std::uint8_t*>(&device);
    const auto* configurationBytes = reinterpret_cast<const std::uint8_t*>(&configuration);
    function.device.assign(deviceBytes, deviceBytes + sizeof device);
    function.configuration.assign(configurationBytes, configurationBytes + sizeof configuration);
    // The position in this list is the string's index. Index 0 is the list of languages: length 4,
    // type 3, then 0x0409, US English, low byte first.
    function.strings = {{4, 3, 0x09, 0x04},
                        StringDescriptor("Orvek545E"),
                        StringDescriptor(kLoaderProduct),
                        StringDescriptor("00000011")};
    // Captured by value, since the parameter is a reference that may not outlive this call while
    // the callback does.
    function.received = [received](std::span<const std::uint8_t> packet) {
      for (const std::uint8_t byte : packet) received(kUsbPort, byte);
    };
    // The function is in place before the pull-up shows the device to the PC, which may start its
    // enumeration at once.
    board_.Usb().Serve(std::move(function));
    namespace gpio = formats::board760::gpio;
    const std::uint32_t pin = 1u << formats::board760::line::kUsbPullUp;
    AddressSpace& bus = board_.Bus();
    // Reading first and setting one bit keeps the port's other pins as they are.
    bus.Write32(gpio::kDirection[gpio::B], bus.Read32(gpio::kDirection[gpio::B]) | pin);
    bus.Write32(gpio::kData[gpio::B], bus.Read32(gpio::kData[gpio::B]) | pin);
  }

  static std::vector<std::uint8_t> StringDescriptor(std::string_view text) {
    // Two header bytes and two per character: the 9 characters of "Orvek760E" give a length of 20.
    // The length is one byte, so a text may have at most 126 characters.
    std::vector<std::uint8_t> bytes = {std::uint8_t(2 + 2 * text.size()), 3};
    // A zero high byte makes UTF-16 of a character only if it is ASCII.
    for (const char c : text) bytes.insert(bytes.end(), {std::uint8_t(c), 0});
    return bytes;
  }

  /// On a board with RS-485 lines the loader, too, turns a line to sending for its answers only.
  void TurnLine(unsigned port, bool sending) {
    if (!board_.Model().rs485) return;
    namespace gpio = formats::board760::gpio;
    // The index is 0 or 1, one sending pin for each UART; `Send` has already dealt with the USB
    // port.
    const std::uint32_t pin = 1u << formats::board760::line::kRs485Send[port];
    AddressSpace& bus = board_.Bus();
    bus.Write32(gpio::kDirection[gpio::C], bus.Read32(gpio::kDirection[gpio::C]) | pin);
    const std::uint32_t data = bus.Read32(gpio::kData[gpio::C]);
    bus.Write32(gpio::kData[gpio::C], sending ? data | pin : data & ~pin);
  }

  Board760& board_;
  Uart* uarts_[2];
};

}  // namespace

std::unique_ptr<LoaderBoard> LoaderOf(Board760& board) {
  return std::make_unique<Loader760>(board);
}

}  // namespace orvek::emulator
