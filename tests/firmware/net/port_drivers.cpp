// The stack's tests run without PLC port drivers; the port engine that the shared tick reaches
// still names the drivers that a build links for each port.
extern "C" {
void StartCommPlc1() {}
void StartCommPlc2() {}
void StartCommPlc3() {}
void Com1DelayTask() {}
void Com2DelayTask() {}
void Driver1Retry() {}
void Driver2Retry() {}
void ASCIICommunication_Call() {}
}
