// The Modbus TCP slave on the Ethernet port: its start listens for clients, which the network
// stack serves from then on; the requests on the EEPROM registers are answered by the main loop.
// The Ethernet port has no line of its own, so the serial entries stay empty.
#include "firmware/common/plc_engine.h"
#include "firmware/common/port_driver.h"
#include "firmware/net/dns.h"
#include "firmware/net/link.h"
#include "firmware/net/modbus_tcp.h"

#define ORVEK_EMPTY_ENTRY(name) \
  void name() {}

// The start, the delay task and the answer's time-out are this driver's own.
#define StartCommPlc3 UnusedStartCommPlc3
#define Com3DelayTask UnusedCom3DelayTask
#define Driver3Retry UnusedDriver3Retry
extern "C" {
ORVEK_PORT_DRIVER_ENTRIES(ORVEK_EMPTY_ENTRY, 3)
#undef StartCommPlc3
#undef Com3DelayTask
#undef Driver3Retry

void StartCommPlc3() {
  orvek::firmware::SetDriverTexts(3, "MODBUS TCP on port3", "Driver Version 131.00B");
  orvek::firmware::net::StartModbusTcpSlave();
}

/// The tick's 100-us count, which the name and mail clients wait on.
void Com3DelayTask() {
  if (Com3Delay != 1) return;
  Com3Timespan = static_cast<unsigned short>(Com3Timespan - 1);
  if (Com3Timespan == 0) Com3Delay = 0;
}

/// An answer's time ran out. TCP repeats a lost answer and the client asks again, so there is
/// nothing to send: the time-out is marked until the next answer.
void Driver3Retry() { orvek::firmware::net::Drv3Timeout = 1; }

unsigned char CheckResponse3() { return 0; }
}
