// The numbered names of a port's driver entries, for the port that `ORVEK_DRIVER_PORT` names.
#pragma once

#include "firmware/common/port_driver.h"
#include "firmware/common/serial_ports.h"

#ifndef ORVEK_DRIVER_PORT
#error "A driver object is compiled for one port: define ORVEK_DRIVER_PORT as 1 or 2."
#endif

#define ORVEK_JOIN3(a, n, b) a##n##b
#define ORVEK_NAMED(a, n, b) ORVEK_JOIN3(a, n, b)
/// `ORVEK_ENTRY(PLC, ByteReceived)` is `PLC1ByteReceived` on port 1.
#define ORVEK_ENTRY(before, after) ORVEK_NAMED(before, ORVEK_DRIVER_PORT, after)

namespace orvek::firmware::driver {

inline constexpr int kPort = ORVEK_DRIVER_PORT;
static_assert(kPort == 1 || kPort == 2);

inline SerialPort& Line() { return serialPorts[kPort - 1]; }

/// The byte that the receive interrupt has just read, and whether the receiver reported it
/// damaged; the report is taken with it.
struct Received {
  std::uint8_t byte;
  bool damaged;
};
inline Received TakeByte() {
  SerialPort& line = Line();
  const Received received{static_cast<std::uint8_t>(line.lastRead), line.receiveError != 0};
  line.receiveError = 0;
  return received;
}

}  // namespace orvek::firmware::driver

/// The entries that neither Modbus driver needs: log-ons, monitor modes, CPU identities and
/// answers of several frames belong to other protocols.
#define ORVEK_UNUSED_DRIVER_ENTRIES()             \
  void ORVEK_ENTRY(ServPlc, RdHeap)() {}          \
  void ORVEK_ENTRY(ServPlc, WrHeap)() {}          \
  void ORVEK_ENTRY(UpdateTag, Data)() {}          \
  void ORVEK_ENTRY(UpdateReadCommandQ, )() {}     \
  void ORVEK_ENTRY(CheckPlc, WrResp)() {}         \
  void ORVEK_ENTRY(CheckDummyHeapResponse, )() {} \
  void ORVEK_ENTRY(GetNextByteInResponse, )() {}  \
  void ORVEK_ENTRY(MonitorMode, )() {}            \
  void ORVEK_ENTRY(SendFirstAttachFrame, )() {}   \
  void ORVEK_ENTRY(SendNextAttachFrame, )() {}    \
  void ORVEK_ENTRY(SendCpuId, )() {}
