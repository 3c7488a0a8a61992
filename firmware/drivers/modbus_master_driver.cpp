// The Modbus RTU master on one serial port: the port's entries hand the line's events to the port
// engine, which asks the master's part of it for the frames and their verdicts. The build
// compiles this once a port.
#include "firmware/common/modbus_master.h"
#include "firmware/drivers/driver_names.h"

namespace {

using namespace orvek::firmware;

PlcPort& Engine() { return PlcPortOf(ORVEK_DRIVER_PORT); }

constexpr driver::Hooks kMaster = {
    .start = [] { modbus::StartMaster(Engine()); },
    .byteReceived = [](std::uint8_t byte,
                       bool damaged) { PlcByteReceived(Engine(), byte, damaged); },
    .transmitEmpty = [] { PlcTransmitEmpty(Engine()); },
    // The gap before the next frame.
    .everyTick = [] { PlcTick(Engine()); },
    // The answer's time-out, which repeats the frame or gives the node up.
    .everyTenMilliseconds = [] { PlcTenMilliseconds(Engine()); },
    .received = []() -> std::span<const std::uint8_t> {
      const PlcPort& port = Engine();
      return {port.frame, port.received < sizeof(port.frame) ? port.received : sizeof(port.frame)};
    },
};

}  // namespace

extern "C" {
ORVEK_DRIVER_ENTRIES(kMaster)
}
