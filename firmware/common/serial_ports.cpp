#include "firmware/common/serial_ports.h"

namespace orvek::firmware {

SerialPort serialPorts[2] = {{}, {.bufferSize = 256}};
volatile std::uint8_t passThrough = 0;
volatile std::uint8_t printingNow = 0;

}  // namespace orvek::firmware
