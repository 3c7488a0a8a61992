#include "firmware/common/serial_ports.h"

namespace orvek::firmware {

extern "C" {
std::uint8_t Comm1Buff[1500];
std::uint8_t Comm2Buff[256];
}

SerialPort serialPorts[2] = {{.buffer = Comm1Buff, .bufferSize = sizeof(Comm1Buff)},
                             {.buffer = Comm2Buff, .bufferSize = sizeof(Comm2Buff)}};
volatile std::uint8_t passThrough = 0;

}  // namespace orvek::firmware
