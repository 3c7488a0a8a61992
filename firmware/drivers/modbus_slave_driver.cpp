// The Modbus RTU slave on one serial port: a master's requests are collected until the silence
// that ends them and answered from the panel's memory. The build compiles this once a port.
#include "firmware/common/slave_port.h"
#include "firmware/drivers/driver_names.h"

namespace {

orvek::firmware::SlavePort& Slave() { return orvek::firmware::SlavePortOf(ORVEK_DRIVER_PORT); }

}  // namespace

extern "C" {

#if ORVEK_DRIVER_PORT == 1
volatile unsigned char comp = 0;
#else
volatile unsigned char comp1 = 0;
#endif

void ORVEK_ENTRY(StartCommPlc, )() { orvek::firmware::StartSlave(Slave()); }

void ORVEK_ENTRY(PLC, ByteReceived)() {
  const auto received = orvek::firmware::driver::TakeByte();
  orvek::firmware::SlaveByteReceived(Slave(), received.byte, received.damaged);
}

void ORVEK_ENTRY(PLC, trmit)() { orvek::firmware::SlaveTransmitEmpty(Slave()); }

/// Every tick: the silence that ends a request.
void ORVEK_ENTRY(Com, DelayTask)() { orvek::firmware::SlaveTick(Slave()); }

unsigned char ORVEK_ENTRY(CheckResponse, )() {
  const orvek::firmware::SlavePort& port = Slave();
  const std::size_t length =
      port.received < sizeof(port.frame) ? port.received : sizeof(port.frame);
  return orvek::firmware::modbus::CrcMatches({port.frame, length}) ? 0 : 1;
}

/// Every 10 ms: a PC that starts a download on the slave's line.
void ORVEK_ENTRY(Driver, Retry)() { orvek::firmware::SlaveTenMilliseconds(Slave()); }

ORVEK_UNUSED_DRIVER_ENTRIES()
}
