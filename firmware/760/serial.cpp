// The two UARTs: their set-up, the interrupt entries that route each byte to the PC link, the
// port's driver or the pass-through relay, and the byte routines of the PC link.
#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/printing.h"
#include "firmware/common/serial_ports.h"
#include "formats/application_header.h"

namespace orvek::firmware::board760 {
namespace {

struct UartWiring {
  std::uint32_t base;
  Source source;
  std::uint8_t enablePinC;  ///< Driven high while the port is in use.
};
constexpr UartWiring kUarts[] = {{kUart1, Source::Uart1, 1}, {kUart2, Source::Uart2, 3}};

constexpr std::uint16_t kDivisors[] = {383, 191, 95, 47, 23, 11, 7, 3};
constexpr std::uint8_t kPlcIdReceiveOnly = 171;
constexpr std::uint8_t kPlcIdReadsItself = 77;

const UartWiring& Wiring(int port) { return kUarts[port == 2 ? 1 : 0]; }
SerialPort& State(int port) { return serialPorts[port == 2 ? 1 : 0]; }
volatile std::uint32_t& UartReg(int port, std::uint32_t offset) {
  return Reg(Wiring(port).base + offset);
}

void ReceiveOnDevice(int port) {
  SerialPort& state = State(port);
  if ((UartReg(port, kUartInterruptStatus) & kUartReceiveInterrupt) == 0) return;
  if (state.plcId != kPlcIdReadsItself) {
    state.lastRead = UartReg(port, kUartData);
    if (state.lastRead & kUartErrorBits) state.receiveError = 1;
    if (!StoreReceived(state, static_cast<std::uint8_t>(state.lastRead))) return;
  }
  if (passThrough) {
    state.counter = static_cast<std::uint16_t>(state.counter + 1);
  } else if (port == 1) {
    PLC1ByteReceived();
  } else {
    PLC2ByteReceived();
  }
}

/// Relays what one port received to the other port's transmitter.
void StartRelay(int from) {
  SerialPort& source = State(from);
  SerialPort& target = State(3 - from);
  source.passThroughCountdown = kPassThroughSilence;
  source.passThroughTimedOut = 0;
  if (target.passThroughIdle && source.counter > target.sendCount) {
    target.passThroughIdle = 0;
    SetBits(Wiring(3 - from).base + kUartInterruptEnable, kUartTransmitInterrupt);
  }
  // What the other port received and had not yet relayed is dropped.
  source.sendCount = 0;
  target.counter = 0;
}

void RelayNext(int port) {
  SerialPort& target = State(port);
  const SerialPort& source = State(3 - port);
  if (target.sendCount < source.counter) {
    UartReg(port, kUartData) = source.buffer[target.sendCount];
    target.sendCount = static_cast<std::uint16_t>(target.sendCount + 1);
    target.passThroughIdle = 0;
  } else {
    target.passThroughIdle = 1;
    ClearBits(Wiring(port).base + kUartInterruptEnable, kUartTransmitInterrupt);
  }
}

}  // namespace

void InitComPort(int port, const board::LineSettings& line, PortMode mode) {
  const UartWiring& wiring = Wiring(port);
  SerialPort& state = State(port);
  INT_Disable(MaskOf(wiring.source));
  if (port == 2) SetBits(kPinMux, 1u << 3);
  state.mode = mode;
  MakeOutput(Port::C, 1u << wiring.enablePinC);
  SetPin(Port::C, wiring.enablePinC, true);

  // The application's codes start at 4800 baud; only a printer that is printing runs slower.
  const bool printing =
      state.protocol == static_cast<std::uint8_t>(formats::PortFunction::Printer) && Print;
  unsigned code = line.baudCode + (printing ? 0u : 2u);
  if (code >= std::size(kDivisors)) code = std::size(kDivisors) - 1;

  UartReg(port, kUartInterruptEnable) = 0;
  UartReg(port, kUartControl) = kUartEnable;
  while ((UartReg(port, kUartStatus) & kUartReceiveEmpty) == 0) {
    const std::uint32_t stale = UartReg(port, kUartData);
    static_cast<void>(stale);
  }
  UartReg(port, kUartInterruptClear) = 0xFFFFFFFF;
  UartReg(port, kUartBaudDivisor) = kDivisors[code];

  std::uint32_t frame = line.eightBits ? kUartFrame8Bits : kUartFrame7Bits;
  if (line.twoStopBits) frame |= kUartFrameTwoStops;
  if (line.parity == 1) frame |= kUartFrameParity | kUartFrameEven;
  if (line.parity == 2) frame |= kUartFrameParity;
  UartReg(port, kUartFrame) = frame;

  const bool transmitToo =
      mode == PortMode::Device && !(port == 1 && state.plcId == kPlcIdReceiveOnly);
  UartReg(port, kUartInterruptEnable) =
      kUartReceiveInterrupt | (transmitToo ? kUartTransmitInterrupt : 0);
  INT_Enable(MaskOf(wiring.source));
}

void HoldLineLow(int port, bool low) {
  const std::uint32_t frame = UartReg(port, kUartFrame) & 0xFF;
  UartReg(port, kUartFrame) = low ? frame | kUartFrameBreak : frame & ~kUartFrameBreak;
  if (!low) State(port).breakComplete = 1;
}

void ServeUart(int port) {
  SerialPort& state = State(port);
  const std::uint32_t status = UartReg(port, kUartInterruptStatus);
  if (status & kUartReceiveInterrupt) {
    UartReg(port, kUartInterruptClear) = 0xFFFFFFFF;
    if (state.mode == PortMode::PcLink) {
      board::ToggleWdi();
      const auto byte = static_cast<std::uint8_t>(UartReg(port, kUartData));
      const int echo = pclink::Receive(pclink::handshakes[port - 1], byte);
      if (echo >= 0) UartReg(port, kUartData) = static_cast<std::uint32_t>(echo);
      return;
    }
    ReceiveOnDevice(port);
    if (passThrough) {
      StartRelay(port);
    }
    return;
  }
  if (status & kUartTransmitInterrupt) {
    UartReg(port, kUartInterruptClear) = 0xFFFFFFFF;
    if (state.mode != PortMode::Device) return;
    if (passThrough) {
      RelayNext(port);
    } else if (port == 1) {
      PLC1trmit();
    } else {
      PLC2trmit();
    }
  }
}

}  // namespace orvek::firmware::board760

namespace orvek::firmware::board {

using namespace board760;

void SendNow(int port, std::uint8_t byte) { Reg(Wiring(port).base + kUartData) = byte; }

void SendAndDrain(int port, std::uint8_t byte) {
  SendNow(port, byte);
  while ((Reg(Wiring(port).base + kUartStatus) & kUartTransmitEmpty) == 0) {
  }
}

int TakeReceived(int port) {
  if (Reg(Wiring(port).base + kUartStatus) & kUartReceiveEmpty) return -1;
  return static_cast<int>(Reg(Wiring(port).base + kUartData) & 0xFF);
}

void SilencePort(int port) { ClearBits(Wiring(port).base + kUartInterruptEnable, 0x0F); }

void OpenPort(int port, const LineSettings& line, bool pcLinkMode) {
  InitComPort(port, line, pcLinkMode ? PortMode::PcLink : PortMode::Device);
}

}  // namespace orvek::firmware::board

namespace orvek::firmware::board760 {

/// Starts a driver's frame: its first byte goes at once, and the transmit interrupt sends the rest.
void KickStart(int port) {
  SerialPort& state = State(port);
  state.responseCountdown = static_cast<std::uint16_t>(state.responseTimeout + 5);
  state.responseTimedOut = 0;
  board::SendNow(port, state.byteToSend);
  SetBits(Wiring(port).base + kUartInterruptEnable, kUartTransmitInterrupt);
}

}  // namespace orvek::firmware::board760

extern "C" {

void KickStart1() { orvek::firmware::board760::KickStart(1); }
void KickStart2() { orvek::firmware::board760::KickStart(2); }

void write_serial_byte1(unsigned char byte) { orvek::firmware::board::SendNow(1, byte); }
void write_serial_byte2(unsigned char byte) { orvek::firmware::board::SendNow(2, byte); }
}
