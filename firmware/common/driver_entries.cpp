// The C entries that the port drivers and the generated code call on every board: a driver's
// frame started with its response time-out, the first byte of a frame, the ASCII ports' frames,
// line breaks and the MPI driver's set-up. Each reaches its port through the board.
#include "firmware/common/board.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/time_base.h"

namespace orvek::firmware {
namespace {

struct DriverTiming {
  volatile unsigned short& countdown;
  volatile unsigned char& timedOut;
  const unsigned short& timeout;
  volatile unsigned char& firstByte;
};

/// The response time-out starts, the frame's first byte goes out where there is one (the line
/// turned to sending first), and the transmit interrupt is let in for the rest.
void StartTransmitter(int port, const DriverTiming& timing, bool firstByte) {
  // The five extra steps cover the sending itself.
  timing.countdown = static_cast<unsigned short>(timing.timeout + 5);
  timing.timedOut = 0;
  if (firstByte) {
    board::BeginFrame(port);
    board::SendNow(port, timing.firstByte);
  }
  board::SetTransmitInterrupt(port, true);
}

void KickStart(int port, const DriverTiming& timing) { StartTransmitter(port, timing, true); }

void LoadFirstByte(int port, std::uint8_t byte, volatile unsigned char& handed,
                   volatile unsigned char& first) {
  if (board::FirmwareSendsFirstByte()) {
    board::BeginFrame(port);
    board::SendNow(port, byte);
  } else {
    first = byte;
    handed = 1;
    board::BeginFrame(port);
  }
  board::SetTransmitInterrupt(port, true);
}

DriverTiming TimingOf(int port) {
  if (port == 2) {
    return {reinterpret_cast<volatile unsigned short&>(Drv2Del1S),
            reinterpret_cast<volatile unsigned char&>(Drv2Timeout), TimeOut2, ByteToBeSend2};
  }
  return {reinterpret_cast<volatile unsigned short&>(Drv1Del1S),
          reinterpret_cast<volatile unsigned char&>(Drv1Timeout), TimeOut1, ByteToBeSend1};
}

}  // namespace
}  // namespace orvek::firmware

extern "C" {

volatile unsigned char ByteToBeSend1 = 0;
volatile unsigned char ByteToBeSend2 = 0;
volatile unsigned char TempFlag1 = 0;
volatile unsigned char TempFlag2 = 0;

void KickStart1() {
  using namespace orvek::firmware;
  KickStart(1, TimingOf(1));
}

void KickStart2() {
  using namespace orvek::firmware;
  KickStart(2, TimingOf(2));
}

// The generated ASCII source starts a frame here; the transmit interrupt then sends it whole,
// from its first byte, as the port's driver makes it.
void ASCII_Transmit1_760(unsigned int) {
  using namespace orvek::firmware;
  StartTransmitter(1, TimingOf(1), false);
  if (TxNoBytes1 == 1) TempFlag1 = 1;
}

void ASCII_Transmit2_760(unsigned int) {
  using namespace orvek::firmware;
  StartTransmitter(2, TimingOf(2), false);
  if (TxNoBytes2 == 1) TempFlag2 = 1;
}

// A frame whose first byte the generated source sends itself: the driver sends the rest. While
// the line rests after its last frame, the driver sends the whole frame once the rest is over.
void write_serial_byte1(unsigned char byte) {
  if (AsciiResting1 == 0) {
    orvek::firmware::board::SendNow(1, byte);
    AsciiFirstSent1 = 1;
  }
  orvek::firmware::board::SetTransmitInterrupt(1, true);
}
void write_serial_byte2(unsigned char byte) {
  if (AsciiResting2 == 0) {
    orvek::firmware::board::SendNow(2, byte);
    AsciiFirstSent2 = 1;
  }
  orvek::firmware::board::SetTransmitInterrupt(2, true);
}

// The entries that protocol drivers linked with the firmware call.

volatile unsigned char SendFirstByte = 0, FirstDataByte = 0;
volatile unsigned char SendFirstByte2 = 0, FirstDataByte2 = 0;
unsigned char MPIonComm1 = 0, MPI187kCom2 = 0;
unsigned char TimeSpan1 = 0, TimeSpan2 = 0;

/// A frame's first byte, sent or handed to the transmit interrupt as the board's drivers expect.
void Load_1st_byte(unsigned char byte) {
  orvek::firmware::LoadFirstByte(1, byte, SendFirstByte, FirstDataByte);
}

void Load_1st_byte2(unsigned char byte) {
  orvek::firmware::LoadFirstByte(2, byte, SendFirstByte2, FirstDataByte2);
}

void ClearTxd1() { orvek::firmware::HoldLineLow(1, true); }
void ClearTxd2() { orvek::firmware::HoldLineLow(2, true); }
void SetTxd1() { orvek::firmware::HoldLineLow(1, false); }
void SetTxd2() { orvek::firmware::HoldLineLow(2, false); }

/// The set-up of the MPI driver, with the port's own settings.
void InitComPortMPI(unsigned char port) {
  using namespace orvek::firmware;
  if (port == 1) MPIonComm1 = 0;
  if (port == 2) MPI187kCom2 = 0;
  board::OpenPort(port, serialPorts[port == 2 ? 1 : 0].line, false);
  if (port == 1) TimeSpan1 = MPIonComm1 != 0 ? 4 : 20;
  if (port == 2) TimeSpan2 = 20;
}
}
