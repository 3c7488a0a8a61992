// The data of the function blocks that the generated sources of a unit's build use and that no
// generated source defines, with C linkage, as those sources name them. A panel without the blocks
// links with them as they are: zero, and the pulse-output hardware entries do nothing.

#include "formats/ascii_port_symbols.h"

extern "C" {

// The data registers as the generated sources reach them, through a pointer to the first byte.
extern unsigned char Data_Reg_Arry[2000];
unsigned char* DataReg = Data_Reg_Arry;
// The internal coils likewise, for the counters' code.
extern unsigned char InternalCoil[626];
unsigned char* Coil = InternalCoil;

// PID loops: the direction, enable and sampling bits of the twelve blocks, blocks 0 to 7 in the
// first byte, and the state of each loop.
unsigned char FWD_REV[2], PID_Enablebit[2], Prev_PID_Enablebit[2], SamplingTime_Enablebit[2];
unsigned short S[12];
unsigned short Bumpless_Transfer;
float PID_ferror[12][5];

// The rate of the counter inputs, counted by the inputs' interrupts and the rate timer.
unsigned int Rate_Counter_Count[5];
unsigned int Totaliser_Count[5];
unsigned int Rate_Timer_Count;
unsigned char Rate_Counter_Elapse_Flag;
unsigned char Rate_Timer_Elapse_Flag;
float RateVal[5];

// The two channels of high-speed pulse and PWM output.
unsigned char HSPWM_RunBit, HSPWM_STOP_RunBit, HSPWM_Channel_Config;
unsigned short HSPWM_TempDecTime[2];
float HSPWM_TotalTime[2];
unsigned int HSPWM_Channel1_NoOfPulses, HSPWM_Channel2_NoOfPulses;

// The 760 line has no pulse-output hardware; a board that has some defines its own.
[[gnu::weak]] void HSPWM_Hardware_Config(void) {}
[[gnu::weak]] void HSPWM_Hardware_Channel_Config(unsigned short, unsigned short, unsigned char) {}

// The settings of the universal serial driver of ports 1 and 2.
#define ORVEK_DEFINE_PORT_VARIABLE(type, prefix, suffix, dimension) \
  type prefix##1##suffix dimension;                                 \
  type prefix##2##suffix dimension;
ORVEK_ASCII_PORT_VARIABLES(ORVEK_DEFINE_PORT_VARIABLE)
#undef ORVEK_DEFINE_PORT_VARIABLE
#define ORVEK_DEFINE_SHARED_VARIABLE(type, name) type name;
ORVEK_ASCII_SHARED_VARIABLES(ORVEK_DEFINE_SHARED_VARIABLE)
#undef ORVEK_DEFINE_SHARED_VARIABLE

// The logger's frequency of run-time entries; this line keeps none.
void RunTimeLogFreq(void) {}

}  // extern "C"
