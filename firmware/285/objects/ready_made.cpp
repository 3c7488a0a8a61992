// What the code generated for an application without function blocks provides, for the firmware
// that the installation ships ready-made: the standard builds run any application of their
// model, and none of them has I/O of its own.
#include <cstdint>

#include "firmware/common/messages.h"

extern "C" {
unsigned int NewTime = 0;
unsigned char ModelTuk = 0, AnaModel = 0;

void PRODUCT_NAME() {}
void AnalogTotaliser() {}
void Linearization() {}
void PWM_Call() {}
void PID_Main() {}
void ASCIICommunication_Call() {}
void Update_totaliser_values() {}
void PWM_Ramp_Time() {}
void PID_CALL() {}
void HSPWM_Init() {}
void HSPWM_Channel1_Pulse() {}
void HSPWM_Channel1_Frequency() {}
void HSPWM_Channel2_Pulse() {}
void HSPWM_Channel2_Frequency() {}
void InitTotaliser() {}
void InitHiSpeedCntrs() {}
void CheckReset() {}
void CalculateRate() {}
void Rate_Timer() {}
std::uint32_t Ex1_Isr() { return 0; }
std::uint32_t Ex2_Isr() { return 0; }
std::uint32_t Ex3_Isr() { return 0; }
std::uint32_t Ex4_Isr() { return 0; }
}
