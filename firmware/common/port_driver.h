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
  X(SendCpuId##n)
// clang-format on

#define ORVEK_DECLARE_DRIVER_ENTRY(name) void name();

extern "C" {
ORVEK_PORT_DRIVER_ENTRIES(ORVEK_DECLARE_DRIVER_ENTRY, 1)
ORVEK_PORT_DRIVER_ENTRIES(ORVEK_DECLARE_DRIVER_ENTRY, 2)
ORVEK_PORT_DRIVER_ENTRIES(ORVEK_DECLARE_DRIVER_ENTRY, 3)
/// 1 when the answer that has just come has a bad checksum: the engine then treats it as damaged.
unsigned char CheckResponse1();
unsigned char CheckResponse2();
unsigned char CheckResponse3();
void DummyCommunication1();
void DummyCommunication();
void DummyCommunication3();
/// Raised by port 1's and port 2's driver when a received frame is complete.
extern volatile unsigned char comp;
extern volatile unsigned char comp1;
/// The first byte of the frame that a driver starts; `KickStart1` sends it.
extern volatile unsigned char ByteToBeSend1;
extern volatile unsigned char ByteToBeSend2;
/// Set when the generated ASCII code sends a frame of one byte.
extern volatile unsigned char TempFlag1;
extern volatile unsigned char TempFlag2;

/// The firmware's side of a driver's frame: the response time-out starts, the first byte goes
/// out, and the transmit interrupt sends the rest.
void KickStart1();
void KickStart2();
/// A frame's first byte from a driver that sends the rest from its transmit entry: handed to it
/// in `SendFirstByte` and `FirstDataByte`, or sent at once where the board's firmware sends it.
void Load_1st_byte(unsigned char byte);
void Load_1st_byte2(unsigned char byte);
extern volatile unsigned char SendFirstByte, FirstDataByte;
extern volatile unsigned char SendFirstByte2, FirstDataByte2;
/// The same for the generated ASCII code.
/// The generated source passes the data's address, which the interrupt transmitter does not need.
void ASCII_Transmit1_760(unsigned int address);
void ASCII_Transmit2_760(unsigned int address);
}

#include "formats/ascii_port_symbols.h"

// The port settings and timing that the generated code and the drivers share with the firmware.
#define ORVEK_DECLARE_PORT_VARIABLE(type, prefix, suffix, dimension) \
  extern type prefix##1##suffix dimension;                           \
  extern type prefix##2##suffix dimension;
extern "C" {
ORVEK_ASCII_PORT_VARIABLES(ORVEK_DECLARE_PORT_VARIABLE)
}
#undef ORVEK_DECLARE_PORT_VARIABLE
