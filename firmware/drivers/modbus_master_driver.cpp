// The Modbus RTU master on one serial port: the port's entries hand the line's events to the port
// engine, which asks the master's part of it for the frames and their verdicts. The build
// compiles this once a port.
#include "firmware/common/modbus_master.h"
#include "firmware/drivers/driver_names.h"

namespace {

orvek::firmware::PlcPort& Engine() { return orvek::firmware::PlcPortOf(ORVEK_DRIVER_PORT); }

}  // namespace

extern "C" {

#if ORVEK_DRIVER_PORT == 1
volatile unsigned char comp = 0;
#else
volatile unsigned char comp1 = 0;
#endif

void ORVEK_ENTRY(StartCommPlc, )() { orvek::firmware::modbus::StartMaster(Engine()); }

void ORVEK_ENTRY(PLC, ByteReceived)() {
  const auto received = orvek::firmware::driver::TakeByte();
  orvek::firmware::PlcByteReceived(Engine(), received.byte, received.damaged);
}

void ORVEK_ENTRY(PLC, trmit)() { orvek::firmware::PlcTransmitEmpty(Engine()); }

/// Every tick: the gap before the next frame.
void ORVEK_ENTRY(Com, DelayTask)() { orvek::firmware::PlcTick(Engine()); }

unsigned char ORVEK_ENTRY(CheckResponse, )() {
  const orvek::firmware::PlcPort& port = Engine();
  const std::size_t length =
      port.received < sizeof(port.frame) ? port.received : sizeof(port.frame);
  return orvek::firmware::modbus::CrcMatches({port.frame, length}) ? 0 : 1;
}

/// Every 10 ms: the answer's time-out, which repeats the frame or gives the node up.
void ORVEK_ENTRY(Driver, Retry)() { orvek::firmware::PlcTenMilliseconds(Engine()); }

ORVEK_UNUSED_DRIVER_ENTRIES()
}
