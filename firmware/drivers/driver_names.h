// The numbered names of a port's driver entries, for the port that `ORVEK_DRIVER_PORT` names, and
// the one way both Modbus drivers give them: each entry hands its event to the driver's hooks.
#pragma once

#include <span>

#include "firmware/common/modbus_rtu.h"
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

/// What a driver does with the line's events; the entries below call them.
struct Hooks {
  void (*start)();
  void (*byteReceived)(std::uint8_t byte, bool damaged);
  void (*transmitEmpty)();
  void (*everyTick)();
  void (*everyTenMilliseconds)();
  /// The frame received so far, for the answer's check.
  std::span<const std::uint8_t> (*received)();
};

/// 1 when the frame received has a bad checksum.
inline unsigned char BadChecksum(std::span<const std::uint8_t> frame) {
  return modbus::CrcMatches(frame) ? 0 : 1;
}

}  // namespace orvek::firmware::driver

/// The flag of a completed frame: `comp` on port 1, `comp1` on port 2.
#if ORVEK_DRIVER_PORT == 1
#define ORVEK_FRAME_COMPLETE comp
#else
#define ORVEK_FRAME_COMPLETE comp1
#endif

/// Defines the port's entries over `hooks`, a `driver::Hooks`. The entries that neither Modbus
/// driver needs are empty: log-ons, monitor modes, CPU identities and answers of several frames
/// belong to other protocols.
// clang-format off
#define ORVEK_DRIVER_ENTRIES(hooks)                                                            \
  void ORVEK_ENTRY(StartCommPlc, )() { hooks.start(); }                                        \
  void ORVEK_ENTRY(PLC, ByteReceived)() {                                                      \
    const auto received = orvek::firmware::driver::TakeByte();                                 \
    hooks.byteReceived(received.byte, received.damaged);                                       \
  }                                                                                            \
  void ORVEK_ENTRY(PLC, trmit)() { hooks.transmitEmpty(); }                                    \
  void ORVEK_ENTRY(Com, DelayTask)() { hooks.everyTick(); }                                    \
  void ORVEK_ENTRY(Driver, Retry)() { hooks.everyTenMilliseconds(); }                          \
  unsigned char ORVEK_ENTRY(CheckResponse, )() {                                               \
    return orvek::firmware::driver::BadChecksum(hooks.received());                             \
  }                                                                                            \
  void ORVEK_ENTRY(ServPlc, RdHeap)() {}                                                       \
  void ORVEK_ENTRY(ServPlc, WrHeap)() {}                                                       \
  void ORVEK_ENTRY(UpdateTag, Data)() {}                                                       \
  void ORVEK_ENTRY(UpdateReadCommandQ, )() {}                                                  \
  void ORVEK_ENTRY(CheckPlc, WrResp)() {}                                                      \
  void ORVEK_ENTRY(CheckDummyHeapResponse, )() {}                                              \
  void ORVEK_ENTRY(GetNextByteInResponse, )() {}                                               \
  void ORVEK_ENTRY(MonitorMode, )() {}                                                         \
  void ORVEK_ENTRY(SendFirstAttachFrame, )() {}                                                \
  void ORVEK_ENTRY(SendNextAttachFrame, )() {}                                                 \
  void ORVEK_ENTRY(SendCpuId, )() {}                                                           \
  volatile unsigned char ORVEK_FRAME_COMPLETE = 0;
// clang-format on
