// The DH-485 link of port 2, in a build whose application has a DH-485 node: the entries that the
// port's receive interrupt and the tick call.
#include "firmware/common/dh485_link.h"

extern "C" {
void Service_DH485_frame2() { orvek::firmware::dh485::ServiceFrame(2); }
void DH485_Timer_Function2() { orvek::firmware::dh485::TimerFunction(2); }
}
