// What the code generated for a project without function blocks provides.
#include "firmware/common/function_blocks.h"

extern "C" {
void PRODUCT_NAME() {}
void AnalogTotaliser() {}
void Linearization() {}
void PWM_Call() {}
void PID_Main() {}
void ASCIICommunication_Call() {}
void Update_totaliser_values() {}
void PWM_Ramp_Time() {}
void PID_CALL() {}
}
