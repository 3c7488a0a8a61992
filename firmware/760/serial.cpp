// The two UARTs: their set-up, the interrupt entries that route each byte to the PC link, the
// port's driver or the pass-through relay, and the byte routines of the PC link.
#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/dh485_link.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/printing.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/time_base.h"
#include "firmware/common/variant.h"
#include "formats/application_header.h"

namespace orvek::firmware::board760 {
namespace {

struct UartWiring {
  std::uint32_t base;
  std::uint32_t source;
  /// Driven high while the port is in use; on the RS-485 boards, high turns the line to sending.
  std::uint8_t enablePinC;
};
constexpr UartWiring kUarts[] = {{uart::kUart1Base, source::kUart1, 1},
                                 {uart::kUart2Base, source::kUart2, 3}};

constexpr std::uint16_t kDivisors[] = {383, 191, 95, 47, 23, 11, 7, 3};
constexpr std::uint8_t kPlcIdReceiveOnly = 171;
constexpr std::uint8_t kPlcIdReadsItself = 77;

const UartWiring& Wiring(int port) { return kUarts[port == 2 ? 1 : 0]; }
/// The port engine's mark that a frame has ended, which the tick turns the line back on.
volatile unsigned char& FrameEnd(int port) { return port == 2 ? TXFrameEnd2 : TXFrameEnd1; }
SerialPort& State(int port) { return serialPorts[port == 2 ? 1 : 0]; }
volatile std::uint32_t& UartReg(int port, std::uint32_t offset) {
  return Reg(Wiring(port).base + offset);
}

void ReceiveOnDevice(int port) {
  SerialPort& state = State(port);
  if ((UartReg(port, uart::kInterruptStatus) & uart::kReceiveInterrupt) == 0) return;
  if (passThrough || state.plcId != kPlcIdReadsItself) {
    state.lastRead = UartReg(port, uart::kData);
    if (state.lastRead & kUartErrors) state.receiveError = 1;
  }
  if (passThrough) {
    PassThroughReceived(port, static_cast<std::uint8_t>(state.lastRead));
    return;
  }
  if (state.plcId != kPlcIdReadsItself &&
      !StoreReceived(state, static_cast<std::uint8_t>(state.lastRead))) {
    return;
  }
  if (port == 1) {
    PLC1ByteReceived();
  } else {
    PLC2ByteReceived();
  }
  // A DH-485 driver's whole frame goes to the link layer, in this interrupt.
  if (state.plcId == dh485::kPlcId && (port == 1 ? comp : comp1) == 1) {
    if (port == 1) {
      Service_DH485_frame();
    } else {
      Service_DH485_frame2();
    }
  }
}

}  // namespace

void InitComPort(int port, const board::LineSettings& line, PortMode mode) {
  const UartWiring& wiring = Wiring(port);
  SerialPort& state = State(port);
  INT_Disable(wiring.source);
  if (port == 2) SetBits(gpio::kPinMultiplex, 1u << 3);
  state.mode = mode;
  MakeOutput(gpio::C, 1u << wiring.enablePinC);
  // An RS-485 line listens until a frame is sent: turned to sending, it would hear nobody.
  SetPin(gpio::C, wiring.enablePinC, !ThisBuild().rs485);

  // The application's codes start at 4800 baud; only a printer that is printing runs slower.
  const bool printing =
      state.protocol == static_cast<std::uint8_t>(formats::PortFunction::Printer) && Print;
  unsigned code = line.baudCode + (printing ? 0u : 2u);
  if (code >= std::size(kDivisors)) code = std::size(kDivisors) - 1;

  UartReg(port, uart::kInterruptEnable) = 0;
  UartReg(port, uart::kControl) = uart::kUartEnable;
  while ((UartReg(port, uart::kStatus) & uart::kReceiveEmpty) == 0) {
    const std::uint32_t stale = UartReg(port, uart::kData);
    static_cast<void>(stale);
  }
  UartReg(port, uart::kInterruptClear) = 0xFFFFFFFF;
  UartReg(port, uart::kBaudDivisor) = kDivisors[code];

  std::uint32_t frame = line.eightBits ? kUart8Bits : kUart7Bits;
  if (line.twoStopBits) frame |= uart::kTwoStopBits;
  if (line.parity == 1) frame |= uart::kParityEnable | uart::kEvenParity;
  if (line.parity == 2) frame |= uart::kParityEnable;
  UartReg(port, uart::kFrameControl) = frame;

  const bool transmitToo =
      mode == PortMode::Device && !(port == 1 && state.plcId == kPlcIdReceiveOnly);
  UartReg(port, uart::kInterruptEnable) =
      uart::kReceiveInterrupt | (transmitToo ? uart::kTransmitInterrupt : 0);
  INT_Enable(wiring.source);
}

void SetDirectionPort(int port) {
  if (!ThisBuild().rs485) return;
  // A new frame: the turn back that the last one left pending would cut it off.
  FrameEnd(port) = 0;
  SetPin(gpio::C, Wiring(port).enablePinC, true);
  ClearBits(Wiring(port).base + uart::kInterruptEnable, uart::kReceiveInterrupt);
}

// Once the frame's last stop bit has gone, or at once when the Modbus slave asks: the line
// listens again, without the echo of the frame.
void SwitchDirection(int port, volatile unsigned char& frameEnd, volatile unsigned char& reset) {
  SerialPort& state = State(port);
  state.counter = 0;
  const bool now = reset != 0;
  if (!now && (UartReg(port, uart::kStatus) & uart::kBusy)) return;
  frameEnd = 0;
  SetPin(gpio::C, Wiring(port).enablePinC, false);
  ClearBits(Wiring(port).base + uart::kInterruptEnable, uart::kTransmitInterrupt);
  // The relay keeps its place in the other port's bytes, or it would send them again.
  if (!passThrough) state.sendCount = 0;
  const std::uint32_t echo = UartReg(port, uart::kData);
  static_cast<void>(echo);
  (port == 2 ? NoSend2 : NoSend1) = 0;
  SetBits(Wiring(port).base + uart::kInterruptEnable, uart::kReceiveInterrupt);
  if (now) reset = 0;
}

// A byte outside a driver's frame. On the RS-485 boards it turns the line to sending, and back
// to listening once its last stop bit has gone: the line hears nothing meanwhile.
void SendTurned(int port, std::uint8_t byte) {
  const bool turn = ThisBuild().rs485;
  if (turn) SetPin(gpio::C, Wiring(port).enablePinC, true);
  UartReg(port, uart::kData) = byte;
  while ((UartReg(port, uart::kStatus) & uart::kTransmitEmpty) == 0) {
  }
  if (!turn) return;
  while (UartReg(port, uart::kStatus) & uart::kBusy) {
  }
  SetPin(gpio::C, Wiring(port).enablePinC, false);
}

void ServeUart(int port) {
  SerialPort& state = State(port);
  const std::uint32_t status = UartReg(port, uart::kInterruptStatus);
  if (status & uart::kReceiveInterrupt) {
    UartReg(port, uart::kInterruptClear) = 0xFFFFFFFF;
    if (state.mode == PortMode::PcLink) {
      board::ToggleWdi();
      const auto byte = static_cast<std::uint8_t>(UartReg(port, uart::kData));
      const int echo = pclink::Receive(pclink::handshakes[port - 1], byte);
      if (echo < 0) return;
      if (ThisBuild().rs485) {
        SendTurned(port, static_cast<std::uint8_t>(echo));
      } else {
        UartReg(port, uart::kData) = static_cast<std::uint32_t>(echo);
      }
      return;
    }
    ReceiveOnDevice(port);
    return;
  }
  if (status & uart::kTransmitInterrupt) {
    UartReg(port, uart::kInterruptClear) = 0xFFFFFFFF;
    if (state.mode != PortMode::Device) return;
    if (passThrough) {
      PassThroughTransmit(port);
    } else if (port == 1) {
      PLC1trmit();
    } else {
      PLC2trmit();
    }
  }
}

}  // namespace orvek::firmware::board760

namespace orvek::firmware {

void HoldLineLow(int port, bool low) {
  using namespace board760;
  const std::uint32_t frame = UartReg(port, uart::kFrameControl) & 0xFF;
  UartReg(port, uart::kFrameControl) = low ? frame | uart::kSendBreak : frame & ~uart::kSendBreak;
  if (!low) State(port).breakComplete = 1;
}

}  // namespace orvek::firmware

namespace orvek::firmware::board {

using namespace board760;

void SendNow(int port, std::uint8_t byte) { Reg(Wiring(port).base + uart::kData) = byte; }

void SendAndDrain(int port, std::uint8_t byte) { SendTurned(port, byte); }

int TakeReceived(int port) {
  if (Reg(Wiring(port).base + uart::kStatus) & uart::kReceiveEmpty) return -1;
  return static_cast<int>(Reg(Wiring(port).base + uart::kData) & 0xFF);
}

// The line's UARTs run without their FIFOs: each byte waits in the one register for the poll.
void HoldArrivingBytes(int) {}

void SetTransmitInterrupt(int port, bool on) {
  const std::uint32_t enable = Wiring(port).base + uart::kInterruptEnable;
  if (on) {
    SetBits(enable, uart::kTransmitInterrupt);
  } else {
    ClearBits(enable, uart::kTransmitInterrupt);
  }
}

void BeginFrame(int port) { board760::SetDirectionPort(port); }

bool FirmwareSendsFirstByte() { return false; }

void EndFrame(int port) {
  if (!ThisBuild().rs485) return;
  board760::FrameEnd(port) = 1;
}

void SilencePort(int port) { ClearBits(Wiring(port).base + uart::kInterruptEnable, 0x0F); }

void OpenPort(int port, const LineSettings& line, bool pcLinkMode) {
  InitComPort(port, line, pcLinkMode ? PortMode::PcLink : PortMode::Device);
}

}  // namespace orvek::firmware::board

extern "C" {

volatile unsigned char TXFrameEnd1 = 0;
volatile unsigned char TXFrameEnd2 = 0;
volatile unsigned char ModSlaveReset1 = 0;
volatile unsigned char ModSlaveReset2 = 0;

void SetDirectionPort1() { orvek::firmware::board760::SetDirectionPort(1); }
void SetDirectionPort2() { orvek::firmware::board760::SetDirectionPort(2); }
void SwitchDirection1() {
  orvek::firmware::board760::SwitchDirection(1, TXFrameEnd1, ModSlaveReset1);
}
void SwitchDirection2() {
  orvek::firmware::board760::SwitchDirection(2, TXFrameEnd2, ModSlaveReset2);
}

/// The PC-link byte routines then use port 1.
void DisableRXCOM1() { orvek::firmware::board760::Reg(orvek::formats::board760::kScratch1) = 0x11; }
void EnableRXCOM1() { orvek::firmware::board760::Reg(orvek::formats::board760::kScratch1) = 0x11; }
}
