// The stack's tests run without the serial ports' drivers; the port engine that the shared tick
// reaches still names the drivers that a build links for each port. Port 3 runs the Modbus TCP
// master, as the build links it for a master on the Ethernet port.
#include "firmware/net/modbus_tcp_master.h"
#include "tests/firmware/net/frame_queue.h"

namespace orvek::firmware::net::test {
int driver3Retries = 0;
}

extern "C" {
void StartCommPlc1() {}
void StartCommPlc2() {}
void StartCommPlc3() { orvek::firmware::net::StartModbusTcpMaster(orvek::firmware::PlcPortOf(3)); }
void Com1DelayTask() {}
void Com2DelayTask() {}
void Driver1Retry() {}
void Driver2Retry() {}
void Driver3Retry() { ++orvek::firmware::net::test::driver3Retries; }
void ASCIICommunication_Call() {}
}
