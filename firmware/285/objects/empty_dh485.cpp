// Stands in for the DH-485 link of port 2 in a build whose application has no DH-485 node.
extern "C" {
void DH485_Timer_Function2() {}
void Service_DH485_frame2() {}
}
