// The DH-485 link's entries on the 760 boards' two serial ports, by the names the port driver
// of PLC id 7 knows.
#include "firmware/common/dh485_link.h"

extern "C" {
void Service_DH485_frame() { orvek::firmware::dh485::ServiceFrame(1); }
void Service_DH485_frame2() { orvek::firmware::dh485::ServiceFrame(2); }
void DH485_Timer_Function() { orvek::firmware::dh485::TimerFunction(1); }
void DH485_Timer_Function2() { orvek::firmware::dh485::TimerFunction(2); }
void Take_Our_node_address_from_switch() {
  using namespace orvek::firmware::dh485;
  TakeLinkTimes(LinkOf(1));
}
}
