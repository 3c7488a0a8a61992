// The driver of a port that serves no PLC. The engine never calls it, since the port's protocol
// is no PLC protocol, but the link needs its entries. The build compiles it once a port.
#include "firmware/common/port_driver.h"

#define ORVEK_EMPTY_ENTRY(name) \
  void name() {}

#define ORVEK_EMPTY_DRIVER(n) ORVEK_PORT_DRIVER_ENTRIES(ORVEK_EMPTY_ENTRY, n)
#define ORVEK_EXPAND(macro, n) macro(n)

#define ORVEK_JOIN(a, n) a##n
#define ORVEK_NAMED(a, n) ORVEK_JOIN(a, n)

// Port 3's delay task is not empty: it also ends the name client's waits.
#define Com3DelayTask EmptyCom3DelayTask
extern "C" {
ORVEK_EXPAND(ORVEK_EMPTY_DRIVER, ORVEK_DRIVER_PORT)
#undef Com3DelayTask
unsigned char ORVEK_NAMED(CheckResponse, ORVEK_DRIVER_PORT)() { return 0; }

// Ports 1 and 2 also have a flag that their driver raises when a frame is complete.
#if ORVEK_DRIVER_PORT == 3
extern volatile unsigned char Com3Delay;
extern volatile unsigned short Com3Timespan;
void Com3DelayTask() {
  if (Com3Delay != 1) return;
  Com3Timespan = static_cast<unsigned short>(Com3Timespan - 1);
  if (Com3Timespan == 0) Com3Delay = 0;
}
#endif

#if ORVEK_DRIVER_PORT == 1
volatile unsigned char comp = 0;
#elif ORVEK_DRIVER_PORT == 2
volatile unsigned char comp1 = 0;
#endif
}
