// The universal serial driver on one serial port: free-format frames of the panel's data
// registers, sent when the application sets the port's start bit and taken in as they come. The
// build compiles this once a port, and each port's object holds that port's line: a firmware
// carries the line of each port that runs the driver, and no other.
#include "firmware/common/ascii_line.h"
#include "firmware/drivers/driver_names.h"

namespace {

using namespace orvek::firmware;

ascii::AsciiLine asciiLine;

ascii::AsciiLine& Line() {
  asciiLine.port = ORVEK_DRIVER_PORT;
  return asciiLine;
}

constexpr driver::Hooks kAscii = {
    .start = [] { ascii::StartAsciiLine(asciiLine, ORVEK_DRIVER_PORT); },
    .byteReceived = [](std::uint8_t byte,
                       bool damaged) { ascii::AsciiByteReceived(Line(), byte, damaged); },
    .transmitEmpty = [] { ascii::AsciiTransmitEmpty(Line()); },
    // The silences around a frame, and the break that ends one received.
    .everyTick = [] { ascii::AsciiTick(Line()); },
    // The answer's time-out, which sends the frame again while retries are left.
    .everyTenMilliseconds = [] { ascii::AsciiTenMilliseconds(Line()); },
    // What the port has of a frame. The entries' answer check, a Modbus CRC, is never asked for
    // here: the line judges its frames by the port's own checksum.
    .received = []() -> std::span<const std::uint8_t> {
      return {driver::Line().buffer, Line().receivedLength};
    },
};

}  // namespace

extern "C" {
ORVEK_DRIVER_ENTRIES(kAscii)
}
