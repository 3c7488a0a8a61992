// The Modbus RTU slave on one serial port: a master's requests are collected until the silence
// that ends them and answered from the panel's memory. The build compiles this once a port.
#include "firmware/common/slave_port.h"
#include "firmware/drivers/driver_names.h"

namespace {

using namespace orvek::firmware;

SlavePort& Slave() { return SlavePortOf(ORVEK_DRIVER_PORT); }

constexpr driver::Hooks kSlave = {
    .start = [] { StartSlave(Slave()); },
    .byteReceived = [](std::uint8_t byte,
                       bool damaged) { SlaveByteReceived(Slave(), byte, damaged); },
    .transmitEmpty = [] { SlaveTransmitEmpty(Slave()); },
    // The silence that ends a request.
    .everyTick = [] { SlaveTick(Slave()); },
    // A PC that starts a download on the slave's line.
    .everyTenMilliseconds = [] { SlaveTenMilliseconds(Slave()); },
    .received = []() -> std::span<const std::uint8_t> {
      const SlavePort& port = Slave();
      return {port.frame, port.received < sizeof(port.frame) ? port.received : sizeof(port.frame)};
    },
};

}  // namespace

extern "C" {
ORVEK_DRIVER_ENTRIES(kSlave)
}
