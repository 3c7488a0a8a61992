// The two UARTs on their RS-485 lines: their set-up, the interrupt entries of the download wait
// and of PLC mode, which route each byte to the PC link, the port's driver or the pass-through
// relay, and the board's serial routines.
#include "firmware/285/board_285.h"
#include "firmware/285/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/dh485_link.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/printing.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/time_base.h"
#include "formats/application_header.h"

extern "C" {
std::uint32_t Ser1IRQHandler();
std::uint32_t Ser2IRQHandler();
std::uint32_t Plc1ir();
std::uint32_t Plc2ir();
}

namespace orvek::firmware::board285 {
namespace {

struct UartWiring {
  std::uint32_t base;
  unsigned source;
  unsigned slot;
  /// The RS-485 direction line: low sends.
  Port directionPort;
  unsigned directionPin;
  std::uint32_t clockBit;  ///< Of the peripheral and UART clock registers.
  std::uint32_t pins;      ///< Of the pin routing.
  std::uint32_t (*waitHandler)();
  std::uint32_t (*plcHandler)();
};
constexpr UartWiring kUarts[] = {{uart::kUart1Base, source::kUart1, slot::kUart1, gpio::A,
                                  line::kRs485Port1, 1u << 0, 0x03, Ser1IRQHandler, Plc1ir},
                                 {uart::kUart2Base, source::kUart2, slot::kUart2, gpio::B,
                                  line::kRs485Port2, 1u << 1, 0x0C, Ser2IRQHandler, Plc2ir}};

/// Baud = 14.7456 MHz / (16 × divisor): 1200 to 115200, then 75.
constexpr std::uint16_t kDivisors[] = {768, 384, 192, 96, 48, 24, 16, 8, 12288};
constexpr std::uint8_t kPlcIdReceiveOnly = 171;
constexpr std::uint8_t kPlcIdReadsItself = 77;
constexpr std::uint32_t kUartErrors =
    uart::kFramingError | uart::kParityError | uart::kBreakError | uart::kOverrunError;
constexpr std::uint32_t kUartOn = uart::kUartEnable | uart::kTransmitEnable | uart::kReceiveEnable;
constexpr std::uint32_t kIoConfiguration = kPinConfiguration + 0x10;

const UartWiring& Wiring(int port) { return kUarts[port == 2 ? 1 : 0]; }
SerialPort& State(int port) { return serialPorts[port == 2 ? 1 : 0]; }
volatile std::uint32_t& UartReg(int port, std::uint32_t offset) {
  return Reg(Wiring(port).base + offset);
}

void Direction(int port, bool sending) {
  SetPin(Wiring(port).directionPort, Wiring(port).directionPin, !sending);
}

// A byte outside a driver's frame: the line turns to sending for it alone, and back to listening
// once its last stop bit has gone, since the line hears nothing meanwhile.
void SendTurned(int port, std::uint8_t byte) {
  Direction(port, true);
  while (UartReg(port, uart::kFlags) & uart::kTransmitFull) {
  }
  UartReg(port, uart::kData) = byte;
  while ((UartReg(port, uart::kFlags) & uart::kTransmitEmpty) == 0) {
  }
  while (UartReg(port, uart::kFlags) & uart::kBusy) {
  }
  Direction(port, false);
}

void ReceiveOnDevice(int port) {
  SerialPort& state = State(port);
  if (passThrough || state.plcId != kPlcIdReadsItself) {
    state.lastRead = UartReg(port, uart::kData);
    if (state.lastRead & (kUartErrors << uart::kDataErrorShift)) {
      state.receiveError = 1;
      UartReg(port, uart::kReceiveStatus) = 0;
    }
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
    return;
  }
  PLC2ByteReceived();
  // Port 2's DH-485 driver hands its whole frame to the link layer, in this interrupt.
  if (state.plcId == dh485::kPlcId && comp1 == 1) Service_DH485_frame2();
}

// Every byte of the download wait: a command byte of the PC link is echoed, the handshake
// collected.
void ServePcLink(int port) {
  UartReg(port, uart::kInterruptClear) = 0xFFFFFFFF;
  while ((UartReg(port, uart::kFlags) & uart::kReceiveEmpty) == 0) {
    board::ToggleWdi();
    const auto byte = static_cast<std::uint8_t>(UartReg(port, uart::kData));
    const int echo = pclink::Receive(pclink::handshakes[port - 1], byte);
    if (echo >= 0) SendTurned(port, static_cast<std::uint8_t>(echo));
  }
}

/// The transmitter has room: the relay or the port's driver sends its next byte.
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

void ServeDevice(int port) {
  const std::uint32_t status = UartReg(port, uart::kMaskedInterrupts);
  if (status & uart::kReceiveInterrupt) {
    UartReg(port, uart::kInterruptClear) = uart::kReceiveInterrupt;
    while ((UartReg(port, uart::kFlags) & uart::kReceiveEmpty) == 0) ReceiveOnDevice(port);
    return;
  }
  if (status & uart::kTransmitInterrupt) {
    UartReg(port, uart::kInterruptClear) = uart::kTransmitInterrupt;
    Transmitted(port);
  }
}

}  // namespace

void InitComPort(int port, const board::LineSettings& settings, PortMode mode) {
  const UartWiring& wiring = Wiring(port);
  SerialPort& state = State(port);
  DisableSource(wiring.source);
  state.mode = mode;
  InstallSlot(wiring.slot, wiring.source,
              reinterpret_cast<std::uint32_t>(mode == PortMode::PcLink ? wiring.waitHandler
                                                                       : wiring.plcHandler));
  DisableSource(wiring.source);
  UartReg(port, uart::kControl) = 0;
  ClearBits(system::kPeripheralClock, wiring.clockBit);
  ClearBits(system::kUartClock, wiring.clockBit);
  // An RS-485 line listens until something is sent: turned to sending, it would hear nobody.
  MakeOutput(wiring.directionPort, 1u << wiring.directionPin);
  Direction(port, false);

  // The application's codes start at 4800 baud; only a printer that is printing runs slower.
  const bool printing =
      state.protocol == static_cast<std::uint8_t>(formats::PortFunction::Printer) && Print;
  const unsigned index = settings.baudCode + (printing ? 0u : 2u);
  if (index < std::size(kDivisors)) {
    UartReg(port, uart::kIntegerDivisor) = kDivisors[index];
    UartReg(port, uart::kFractionalDivisor) = 0;
  }
  std::uint32_t frame = (settings.eightBits ? 3u : 2u) << uart::kWordLengthShift;
  if (settings.twoStopBits) frame |= uart::kTwoStopBits;
  if (settings.parity == 1) frame |= uart::kParityEnable | uart::kEvenParity;
  if (settings.parity == 2) frame |= uart::kParityEnable;
  UartReg(port, uart::kLineControl) = frame;

  UartReg(port, uart::kInterruptClear) = 0xFFFFFFFF;
  const bool transmitToo =
      mode == PortMode::Device && !(port == 1 && state.plcId == kPlcIdReceiveOnly);
  UartReg(port, uart::kInterruptMask) =
      uart::kReceiveInterrupt | (transmitToo ? uart::kTransmitInterrupt : 0);
  SetBits(kIoConfiguration, wiring.pins);
  UartReg(port, uart::kControl) = kUartOn;
  while ((UartReg(port, uart::kFlags) & uart::kReceiveEmpty) == 0) {
    const std::uint32_t stale = UartReg(port, uart::kData);
    static_cast<void>(stale);
  }
  EnableSource(wiring.source);
}

void PortsToDownloadWait() {
  InitComPort(2, board::LineSettings{}, PortMode::PcLink);
  InitComPort(1, board::LineSettings{}, PortMode::PcLink);
}

void SetDirectionPort(int port) {
  // A new frame: the turn back that the last one left pending would cut it off.
  (port == 2 ? TXFrameEnd2 : TXFrameEnd1) = 0;
  ClearBits(Wiring(port).base + uart::kInterruptMask, uart::kReceiveInterrupt);
  Direction(port, true);
}

// Once the frame's last stop bit has gone, or at once when the Modbus slave asks: the line
// listens again, without the echo of the frame.
void SwitchDirection(int port, volatile unsigned char& frameEnd, volatile unsigned char& reset) {
  SerialPort& state = State(port);
  state.counter = 0;
  const bool now = reset != 0;
  if (!now && (UartReg(port, uart::kFlags) & (uart::kBusy | uart::kTransmitEmpty)) !=
                  uart::kTransmitEmpty) {
    return;
  }
  frameEnd = 0;
  Direction(port, false);
  ClearBits(Wiring(port).base + uart::kInterruptMask, uart::kTransmitInterrupt);
  // The relay keeps its place in the other port's bytes, or it would send them again.
  if (!passThrough) state.sendCount = 0;
  while ((UartReg(port, uart::kFlags) & uart::kReceiveEmpty) == 0) {
    const std::uint32_t echo = UartReg(port, uart::kData);
    static_cast<void>(echo);
  }
  (port == 2 ? NoSend2 : NoSend1) = 0;
  SetBits(Wiring(port).base + uart::kInterruptMask, uart::kReceiveInterrupt);
  if (now) reset = 0;
}

}  // namespace orvek::firmware::board285

extern "C" {

using namespace orvek::firmware;
using namespace orvek::firmware::board285;

volatile unsigned char TXFrameEnd1 = 0;
volatile unsigned char TXFrameEnd2 = 0;
volatile unsigned char ModSlaveReset1 = 0;
volatile unsigned char ModSlaveReset2 = 0;

// The interrupt entries: the download wait, and PLC mode. Each is served whole with interrupts
// off, and ends its interrupt.
std::uint32_t Ser1IRQHandler() {
  ServePcLink(1);
  EndOfInterrupt();
  return 0;
}
std::uint32_t Ser2IRQHandler() {
  ServePcLink(2);
  EndOfInterrupt();
  return 0;
}
std::uint32_t Plc1ir() {
  ServeDevice(1);
  EndOfInterrupt();
  return 0;
}
std::uint32_t Plc2ir() {
  ServeDevice(2);
  EndOfInterrupt();
  return 0;
}

void SetDirectionPort1() { board285::SetDirectionPort(1); }
void SetDirectionPort2() { board285::SetDirectionPort(2); }
void SwitchDirection1() { board285::SwitchDirection(1, TXFrameEnd1, ModSlaveReset1); }
void SwitchDirection2() { board285::SwitchDirection(2, TXFrameEnd2, ModSlaveReset2); }

/// Every interrupt source off but the 1-ms timer.
void dis_irq() { Reg(vic::kBase + vic::kEnableClear) = ~(1u << source::kTimer0); }

/// The PC-link byte routines use the port of the hand-over cell.
void DisableRXCOM1() {}
void EnableRXCOM1() {}
}

namespace orvek::firmware {

void HoldLineLow(int port, bool low) {
  using namespace board285;
  if (low) {
    SetBits(Wiring(port).base + uart::kLineControl, uart::kSendBreak);
  } else {
    ClearBits(Wiring(port).base + uart::kLineControl, uart::kSendBreak);
    State(port).breakComplete = 1;
  }
}

}  // namespace orvek::firmware

namespace orvek::firmware::board {

using namespace board285;

void SendNow(int port, std::uint8_t byte) { UartReg(port, uart::kData) = byte; }

void SendAndDrain(int port, std::uint8_t byte) { SendTurned(port, byte); }

int TakeReceived(int port) {
  if (UartReg(port, uart::kFlags) & uart::kReceiveEmpty) return -1;
  return static_cast<int>(UartReg(port, uart::kData) & 0xFF);
}

// The receive FIFO holds what comes while the tick's work runs longer than a byte's time.
void HoldArrivingBytes(int port) {
  SetBits(Wiring(port).base + uart::kLineControl, uart::kFifoEnable);
}

// This UART raises its transmit interrupt only as its transmitter gains room, never for a
// transmitter that stands empty. So a transmitter let in with room and nothing raised would wait
// for ever: what its interrupt would do is done here, once, as the frame's first byte.
void SetTransmitInterrupt(int port, bool on) {
  if (!on) {
    ClearBits(Wiring(port).base + uart::kInterruptMask, uart::kTransmitInterrupt);
    return;
  }
  const board::InterruptsHeld held;
  SetBits(Wiring(port).base + uart::kInterruptMask, uart::kTransmitInterrupt);
  static volatile std::uint8_t starting[2] = {};
  volatile std::uint8_t& busy = starting[port == 2 ? 1 : 0];
  if (busy || (UartReg(port, uart::kRawInterrupts) & uart::kTransmitInterrupt) ||
      (UartReg(port, uart::kFlags) & uart::kTransmitFull)) {
    return;
  }
  busy = 1;
  Transmitted(port);
  busy = 0;
}

void BeginFrame(int port) { board285::SetDirectionPort(port); }

bool FirmwareSendsFirstByte() { return true; }

void EndFrame(int port) { (port == 2 ? TXFrameEnd2 : TXFrameEnd1) = 1; }

void SilencePort(int port) { UartReg(port, uart::kInterruptMask) = 0; }

void OpenPort(int port, const LineSettings& line, bool pcLinkMode) {
  InitComPort(port, line, pcLinkMode ? PortMode::PcLink : PortMode::Device);
}

}  // namespace orvek::firmware::board
