// The Modbus TCP master on the Ethernet port: its start has the port engine poll the port's nodes
// over the network; the tick's entries run the scan delay and the answer time, which the
// network's interrupt owns while it runs. The port has no line, so the serial entries stay empty.
#include "firmware/common/plc_engine.h"
#include "firmware/common/port_driver.h"
#include "firmware/net/dns.h"
#include "firmware/net/link.h"
#include "firmware/net/modbus_tcp_master.h"

#define ORVEK_EMPTY_ENTRY(name) \
  void name() {}

// The start, the tick's entries and the retry are this driver's own.
#define StartCommPlc3 UnusedStartCommPlc3
#define Com3DelayTask UnusedCom3DelayTask
#define Driver3Retry UnusedDriver3Retry
extern "C" {
ORVEK_PORT_DRIVER_ENTRIES(ORVEK_EMPTY_ENTRY, 3)
#undef StartCommPlc3
#undef Com3DelayTask
#undef Driver3Retry

void StartCommPlc3() { orvek::firmware::net::StartModbusTcpMaster(orvek::firmware::PlcPortOf(3)); }

/// Every 100 us: the count that the name and mail clients wait on, and the scan delay before the
/// next request.
void Com3DelayTask() {
  if (Com3Delay == 1) {
    Com3Timespan = static_cast<unsigned short>(Com3Timespan - 1);
    if (Com3Timespan == 0) Com3Delay = 0;
  }
  if (orvek::firmware::net::IsEthernetISR == 0)
    orvek::firmware::PlcTick(orvek::firmware::PlcPortOf(3));
}

/// Every 10 ms: the answer's time, which sends the request again or gives its node up.
void Driver3Retry() { orvek::firmware::PlcTenMilliseconds(orvek::firmware::PlcPortOf(3)); }

unsigned char CheckResponse3() { return 0; }
}
