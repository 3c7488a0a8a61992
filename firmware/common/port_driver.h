// The entries of the protocol driver object that the build links for each serial port, as the
// port engine and the serial interrupts call them. A port without a device links the empty driver.
#pragma once

// clang-format off
#define ORVEK_PORT_DRIVER_ENTRIES(X, n) \
  X(StartCommPlc##n)                    \
  X(PLC##n##ByteReceived)               \
  X(PLC##n##trmit)                      \
  X(ServPlc##n##RdHeap)                 \
  X(ServPlc##n##WrHeap)                 \
  X(Com##n##DelayTask)                  \
  X(Driver##n##Retry)                   \
  X(UpdateTag##n##Data)                 \
  X(UpdateReadCommandQ##n)              \
  X(CheckPlc##n##WrResp)                \
  X(CheckDummyHeapResponse##n)          \
  X(GetNextByteInResponse##n)           \
  X(MonitorMode##n)                     \
  X(SendFirstAttachFrame##n)            \
  X(SendNextAttachFrame##n)             \
  X(SendCpuId##n)                       \
  X(CheckResponse##n)
// clang-format on

#define ORVEK_DECLARE_DRIVER_ENTRY(name) void name();

extern "C" {
ORVEK_PORT_DRIVER_ENTRIES(ORVEK_DECLARE_DRIVER_ENTRY, 1)
ORVEK_PORT_DRIVER_ENTRIES(ORVEK_DECLARE_DRIVER_ENTRY, 2)
ORVEK_PORT_DRIVER_ENTRIES(ORVEK_DECLARE_DRIVER_ENTRY, 3)
void DummyCommunication1();
void DummyCommunication();
void DummyCommunication3();
/// Raised by port 1's and port 2's driver when a received frame is complete.
extern volatile unsigned char comp;
extern volatile unsigned char comp1;
}
