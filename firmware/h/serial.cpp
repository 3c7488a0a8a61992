// The two serial ports of the Oki board: port 1 on its 16550-type UART, port 2 on the simple
// serial block. Their set-up by the application's codes, the interrupt service that routes each
// byte to the PC link, the port's driver or the pass-through relay, and the byte routines.
#include <iterator>

#include "firmware/common/board.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/printing.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/time_base.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"
#include "firmware/h/units.h"
#include "formats/application_header.h"

namespace orvek::firmware::boardh {
namespace {

/// By baud code 0 to 5: 4800 to 115200 baud; code 6 writes the divisor 9216, 75 baud.
constexpr std::uint16_t kDivisors[] = {144, 72, 36, 18, 12, 6, 9216};
/// Port 2's timer reloads, 256 less the same divisors.
constexpr std::uint8_t kReloads[] = {0x70, 0xB8, 0xDC, 0xEE, 0xF4, 0xFA};
/// On the MPI driver's clock, codes 2 to 5 take these: 144, 72, 48 and 24 counts.
constexpr unsigned kFirstMpiCode = 2;
constexpr std::uint8_t kMpiReloads[] = {0x70, 0xB8, 0xD0, 0xE8};
/// Line control of port 1 and control of port 2, by data bits (7, 8), stop bits (1, 2) and parity
/// (none, even, odd).
constexpr std::uint8_t kLineControl[2][2][3] = {{{0x02, 0x1A, 0x0A}, {0x06, 0x1E, 0x0E}},
                                                {{0x03, 0x1B, 0x0B}, {0x07, 0x1F, 0x0F}}};
constexpr std::uint8_t kPort2Control[2][2][3] = {{{0x09, 0x0F, 0x0B}, {0x01, 0x07, 0x03}},
                                                 {{0x08, 0x0E, 0x0A}, {0x00, 0x06, 0x02}}};
/// The status bits that a received byte clears, and of them those that count it as damaged: an
/// overrun, and a parity or framing error on the units whose row says so.
constexpr std::uint32_t kPort2Errors =
    serial::kFramingError | serial::kOverrun | serial::kParityError;
std::uint32_t Port1Damaged() {
  return ThisUnit().flagsLineErrors ? uart::kOverrun | uart::kParityError | uart::kFramingError
                                    : uart::kOverrun;
}
std::uint32_t Port2Damaged() {
  return ThisUnit().flagsLineErrors ? kPort2Errors : serial::kOverrun;
}
constexpr std::uint8_t kPlcIdReadsItself = 77;

SerialPort& State(int port) { return serialPorts[port == 2 ? 1 : 0]; }
/// A byte written to port 2 whose transmit interrupt has not come yet.
volatile bool port2Sending = false;
volatile std::uint32_t& Port1(std::uint32_t reg) { return Reg(uart::kBase + reg); }
volatile std::uint32_t& Port2(std::uint32_t reg) { return Reg(serial::kBase + reg); }

/// A printer's baud code counts from 1200 baud, as Orvek32's printer list does, two steps below
/// the other devices' codes: so a printer that is printing runs from 1200 baud at code 0 on port
/// 1; port 2 has no rate below 4800, and codes 0 and 1 leave it as it was.
constexpr std::uint16_t kPrinterDivisors[] = {573, 287, 144, 72, 36, 18, 12, 6};
constexpr unsigned kPrinterSteps = 2;

bool PrintingAtPrinterRates(int port) {
  return State(port).protocol == static_cast<std::uint8_t>(formats::PortFunction::Printer) &&
         Print != 0;
}

void OpenPort1(const board::LineSettings& line, PortMode mode) {
  Port1(uart::kInterruptEnable) = 0;
  const bool printer = PrintingAtPrinterRates(1);
  const std::size_t rates = printer ? std::size(kPrinterDivisors) : std::size(kDivisors);
  // Another baud code leaves the divisor as it was.
  if (line.baudCode < rates) {
    Port1(uart::kLineControl) = uart::kDivisorLatch;
    const std::uint16_t divisor =
        printer ? kPrinterDivisors[line.baudCode] : kDivisors[line.baudCode];
    Port1(uart::kData) = divisor & 0xFF;
    Port1(uart::kInterruptEnable) = divisor >> 8;
  }
  if (line.parity <= 2) {
    Port1(uart::kLineControl) = kLineControl[line.eightBits][line.twoStopBits][line.parity];
  }
  Port1(uart::kInterruptEnable) = mode == PortMode::Device
                                      ? uart::kReceiveInterrupt | uart::kTransmitInterrupt
                                      : uart::kReceiveInterrupt;
  SetBits(pins::kFunction, pins::kPort1);
  MakeOutput(Port::B, 1u << line::kPort1Driver);
  SetLine(Port::B, line::kPort1Driver, true);
}

void OpenPort2(const board::LineSettings& line) {
  Port2(serial::kBaudControl) = 0;
  ClearBits(pins::kFunction, pins::kPort2);
  if (line.parity <= 2) {
    Port2(serial::kControl) = kPort2Control[line.eightBits][line.twoStopBits][line.parity];
  }
  const unsigned code =
      PrintingAtPrinterRates(2) ? unsigned(line.baudCode) - kPrinterSteps : line.baudCode;
  if (code < std::size(kReloads)) {
    Port2(serial::kBaudReload) =
        OnMpiClock() && code >= kFirstMpiCode ? kMpiReloads[code - kFirstMpiCode] : kReloads[code];
  }
  Port2(serial::kBaudControl) = serial::kBaudRunning;
  SetBits(pins::kFunction, pins::kPort2);
  MakeOutput(Port::B, 1u << line::kPort2Driver);
  SetLine(Port::B, line::kPort2Driver, true);
}

/// Reading a register clears the interrupt cause it holds.
void Discard(std::uint32_t reg) {
  const std::uint32_t value = Port1(reg);
  static_cast<void>(value);
}

void PcLinkByte(int port, std::uint8_t byte) {
  board::ToggleWdi();
  const int echo = pclink::Receive(pclink::handshakes[port - 1], byte);
  if (echo >= 0) board::SendNow(port, static_cast<std::uint8_t>(echo));
}

void DeviceByte(int port, std::uint8_t byte, bool damaged) {
  SerialPort& state = State(port);
  state.lastRead = byte;
  if (damaged) state.receiveError = 1;
  if (passThrough) {
    PassThroughReceived(port, byte);
    return;
  }
  if (state.plcId != kPlcIdReadsItself && !StoreReceived(state, byte)) return;
  if (port == 1) {
    PLC1ByteReceived();
  } else {
    PLC2ByteReceived();
  }
}

void Transmitted(int port) {
  if (State(port).mode != PortMode::Device) return;
  if (passThrough) {
    PassThroughTransmit(port);
  } else if (port == 1) {
    PLC1trmit();
  } else {
    PLC2trmit();
  }
}

void ServePort1() {
  const std::uint32_t cause = Port1(uart::kIdentification) & uart::kIdentityMask;
  if (cause == uart::kTransmitterEmpty) {
    Transmitted(1);
  } else if (cause == uart::kDataReceived) {
    const bool damaged = (Port1(uart::kLineStatus) & Port1Damaged()) != 0;
    const auto byte = static_cast<std::uint8_t>(Port1(uart::kData));
    if (State(1).mode == PortMode::PcLink) {
      PcLinkByte(1, byte);
    } else {
      DeviceByte(1, byte, damaged);
    }
  } else if (cause == uart::kCharacterTimeout) {
    Discard(uart::kData);
  } else if (cause == uart::kLineStatusChange) {
    Discard(uart::kLineStatus);
  } else {
    Discard(uart::kModemStatus);
  }
}

// Port 2 interrupts on every received byte and every byte sent, however it was opened.
void ServePort2() {
  const std::uint32_t status = Port2(serial::kStatus);
  if (status & serial::kReceiveReady) {
    Port2(serial::kStatus) = serial::kReceiveReady | kPort2Errors;
    const auto byte = static_cast<std::uint8_t>(Port2(serial::kBuffer));
    if (State(2).mode == PortMode::PcLink) {
      PcLinkByte(2, byte);
    } else {
      DeviceByte(2, byte, (status & Port2Damaged()) != 0);
    }
  } else if (status & serial::kTransmitReady) {
    Port2(serial::kStatus) = serial::kTransmitReady | kPort2Errors;
    port2Sending = false;
    Transmitted(2);
  } else {
    Port2(serial::kStatus) = serial::kReceiveReady | serial::kTransmitReady | kPort2Errors;
  }
}

}  // namespace

void InitComPort(int port, const board::LineSettings& line, PortMode mode) {
  if (port != 1 && port != 2) return;
  State(port).mode = mode;
  if (port == 1) {
    OpenPort1(line, mode);
  } else {
    port2Sending = false;
    OpenPort2(line);
  }
  SetLevel(port == 1 ? interrupts::Port1 : interrupts::Port2, interrupts::kSerialLevel);
}

bool PortServedHeld(int port) {
  return State(port).mode == PortMode::Device && State(port).plcId == kPlcIdReadsItself;
}

void ServePort(int port) {
  if (port == 1) {
    ServePort1();
  } else {
    ServePort2();
  }
}

}  // namespace orvek::firmware::boardh

namespace orvek::firmware::board {

using namespace boardh;

namespace {

void WriteByte(int port, std::uint8_t byte) {
  if (port == 1) {
    Port1(uart::kData) = byte;
  } else {
    port2Sending = true;
    Port2(serial::kStatus) = serial::kTransmitReady;
    Port2(serial::kBuffer) = byte;
  }
}

}  // namespace

// The port sends at the highest level, and on the MPI driver's clock it stays there.
void SendNow(int port, std::uint8_t byte) {
  const std::uint32_t source = port == 1 ? interrupts::Port1 : interrupts::Port2;
  SetLevel(source, interrupts::kMpiLevel);
  if (!OnMpiClock()) SetLevel(source, interrupts::kSerialLevel);
  WriteByte(port, byte);
}

void SendAndDrain(int port, std::uint8_t byte) {
  if (port == 1) {
    while ((Port1(uart::kLineStatus) & uart::kHoldingEmpty) == 0) {
    }
    Port1(uart::kData) = byte;
    while ((Port1(uart::kLineStatus) & uart::kTransmitterIdle) == 0) {
    }
  } else {
    // Where the port's interrupt is in, it takes the status bit first and says so.
    WriteByte(2, byte);
    while (port2Sending && (Port2(serial::kStatus) & serial::kTransmitReady) == 0) {
    }
  }
}

int TakeReceived(int port) {
  if (port == 1) {
    if ((Port1(uart::kLineStatus) & uart::kDataReady) == 0) return -1;
    return static_cast<int>(Port1(uart::kData) & 0xFF);
  }
  if ((Port2(serial::kStatus) & serial::kReceiveReady) == 0) return -1;
  Port2(serial::kStatus) = serial::kReceiveReady | kPort2Errors;
  return static_cast<int>(Port2(serial::kBuffer) & 0xFF);
}

// The units' ports keep one byte each for the poll.
void HoldArrivingBytes(int) {}

// Port 2 has no interrupt enables; its transmit interrupts reach a driver only in device mode.
void SetTransmitInterrupt(int port, bool on) {
  if (port != 1) {
    // Its interrupt comes once for each byte sent. Letting it in while no byte is on its way
    // serves the transmitter at once, as port 1's UART raises its interrupt at once when its
    // holding register is empty: a frame that a driver held back for a silence goes on, and a
    // relay starts. As in the port's interrupt, the others are held meanwhile.
    if (!on || port2Sending) return;
    const InterruptsHeld held;
    Transmitted(2);
    return;
  }
  if (on) {
    SetBits(uart::kBase + uart::kInterruptEnable, uart::kTransmitInterrupt);
  } else {
    ClearBits(uart::kBase + uart::kInterruptEnable, uart::kTransmitInterrupt);
  }
}

/// The Oki boards' line drivers turn themselves.
void BeginFrame(int) {}
void EndFrame(int) {}

bool FirmwareSendsFirstByte() { return false; }

void SilencePort(int port) {
  SetLevel(port == 1 ? interrupts::Port1 : interrupts::Port2, 0);
  if (port == 1) Port1(uart::kInterruptEnable) = 0;
}

void OpenPort(int port, const LineSettings& line, bool pcLinkMode) {
  InitComPort(port, line, pcLinkMode ? PortMode::PcLink : PortMode::Device);
}

}  // namespace orvek::firmware::board

namespace orvek::firmware::boardh {

void Setclk() {
  Reg(serial::kClockGear) = serial::kStandardClock;
  Reg(serial::kClockGear) = serial::kStandardClockSet;
}

void LeaveMpiClock() {
  if (!OnMpiClock()) return;
  MPIonComm1 = 0;
  Setclk();
  board::OpenForPcLink(2);
}

}  // namespace orvek::firmware::boardh

namespace orvek::firmware {

// Port 1's UART sends a break while its line control asks for one; port 2's serial block has no
// such control, and its line stays as it is.
void HoldLineLow(int port, bool low) {
  using namespace boardh;
  if (port != 1) return;
  if (low) {
    SetBits(uart::kBase + uart::kLineControl, uart::kSendBreak);
  } else {
    ClearBits(uart::kBase + uart::kLineControl, uart::kSendBreak);
  }
}

}  // namespace orvek::firmware

// The Oki boards' line drivers turn themselves: a frame switches no transmit direction.
extern "C" {
void SetDirectionPort1() {}
void SetDirectionPort2() {}
void SwitchDirection1() {}
void SwitchDirection2() {}
}
