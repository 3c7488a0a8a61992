#include "studio/fblocks/pulse_output_source.h"

#include "platform/os/text.h"
#include "studio/fblocks/c_text.h"

namespace orvek::fblocks {
namespace {

using model::Operand;

constexpr const char* kHead =
    R"(extern unsigned char Data_Reg_Arry[2000],Sys_Reg_Arry[256],OutputCoil[14],InputCoil[14],InternalCoil[626];
extern unsigned char HSPWM_RunBit,HSPWM_STOP_RunBit,HSPWM_Channel_Config;
extern unsigned short HSPWM_TempDecTime[2];
extern float HSPWM_TotalTime[2];
extern unsigned int HSPWM_Channel1_NoOfPulses,HSPWM_Channel2_NoOfPulses;

void HSPWM_Init(void);
void HSPWM_Channel1_Pulse(void);
void HSPWM_Channel1_Frequency(void);
void HSPWM_Channel2_Pulse(void);
void HSPWM_Channel2_Frequency(void);
extern void HSPWM_Hardware_Channel_Config(unsigned short Freq,unsigned short DutyCycle,unsigned char Channel_No);
extern void HSPWM_Hardware_Config(void);

/* A data register; one outside D0000 to D0999 reads as 0. */
static unsigned short PulseRegister(unsigned int Number)
{
	if(Number>=1000)
		return 0;
	return Data_Reg_Arry[Number*2] | (Data_Reg_Arry[(Number*2)+1]<<8);
}

)";

// T is the ramp timer's count since the train started. Up to the acceleration time the frequency
// rises, through the maximum-frequency time it holds, through the deceleration time it falls, and
// then it stays at the minimum. A zero time makes its ramp a step.
constexpr const char* kProfile = R"(	//----------------CALCULATIONS----------------------
			if(HSPWM_TotalTime[{{I}}]==0.0)
			{
				HSPWM_Frequency=(unsigned short)(Acc_Time ? Max_Freq/(Acc_Time) : Max_Freq);
			}

		else
		{
			if(HSPWM_TotalTime[{{I}}]<=(float)Acc_Time)
			{
				HSPWM_Frequency=(unsigned short)(Acc_Time ? HSPWM_TotalTime[{{I}}]*((float)Max_Freq/(float)Acc_Time) : Max_Freq);
			}
			else if((HSPWM_TotalTime[{{I}}]>(float)((float)Acc_Time+(float)MaxFreq_Time)) && (HSPWM_TotalTime[{{I}}]<(float)((float)Acc_Time+(float)MaxFreq_Time+(float)Dec_Time)))
			{
				HSPWM_TempDecTime[{{I}}]=(unsigned short)(HSPWM_TotalTime[{{I}}]-(float)((float)Acc_Time+(float)MaxFreq_Time));
				Temp_Dec_Freq=(unsigned short)(Dec_Time ? ((Max_Freq-Min_Freq))/(Dec_Time) : 0);
				Dec_Step=(unsigned short)((HSPWM_TempDecTime[{{I}}]*Temp_Dec_Freq));
				if(Max_Freq>=Dec_Step)
				{
				HSPWM_Frequency=(unsigned short)(Max_Freq-Dec_Step);
				}
				else
				{
				HSPWM_Frequency=(unsigned short)Min_Freq;
				}
				if(HSPWM_Frequency<=Min_Freq)
				{
				HSPWM_Frequency=(unsigned short)Min_Freq;
				}
			}
			else if((HSPWM_TotalTime[{{I}}]>(float)Acc_Time) && (HSPWM_TotalTime[{{I}}]<=(float)((float)Acc_Time+(float)MaxFreq_Time)))
			{
				HSPWM_Frequency=(unsigned short)(Max_Freq);
			}
			else if(HSPWM_TotalTime[{{I}}]>=(float)((float)Acc_Time+(float)MaxFreq_Time+(float)Dec_Time))
			{
				HSPWM_Frequency=(unsigned short)(Min_Freq);
			}
		}

	//----------------CALCULATIONS----------------------

	if(HSPWM_Frequency==0)
	{
	}
	else
	{
	HSPWM_Hardware_Channel_Config(HSPWM_Frequency,50,{{C}});

	}
)";

/// Statements that leave a value operand in `Val`, then the target line; nothing for a kind that
/// names no value.
std::string Value(const Operand& operand, const std::string& target) {
  switch (operand.kind) {
    case 0:
      return os::Format("\t\tVal=PulseRegister(%d);\n%s", operand.number, target.c_str());
    case 1:
      return os::Format("\t\tVal=(unsigned short)%d;\n%s", operand.number, target.c_str());
    case 2:
      return os::Format("\t\tVal=PulseRegister(PulseRegister(%d));\n%s", operand.number,
                        target.c_str());
  }
  return "";
}

/// The pulse count: two registers, low word first; for an indirect count the two registers from
/// the one that the given register names.
std::string PulseCount(const Operand& operand, const std::string& target) {
  switch (operand.kind) {
    case 0:
      return os::Format("\t\tTemp=PulseRegister(%d) | (PulseRegister(%d)<<16);\n%s", operand.number,
                        operand.number + 1, target.c_str());
    case 1:
      return os::Format("\t\tTemp=%u;\n%s", static_cast<unsigned>(operand.number), target.c_str());
    case 2:
      return os::Format(
          "\t\tTemp=PulseRegister(%d);\n\t\tTemp=PulseRegister(Temp) | (PulseRegister(Temp+1)<<16);"
          "\n%s",
          operand.number, target.c_str());
  }
  return "";
}

std::string Section(const char* title, const std::string& body) {
  const std::string line = os::Format("\t//----------------%s----------------------\n", title);
  return line + body + line + "\n";
}

std::string EnableBlock(const Operand& bit, int channel, bool train) {
  if (bit.kind != 0 && bit.kind != 1) return "";
  const int run = channel == 1 ? 1 : 16;
  const int clear = 255 - run;
  std::string text =
      os::Format("\t\tVal=(%s[%d])&(%d);\n", bit.kind == 0 ? "InternalCoil" : "InputCoil",
                 bit.number / 8, 1 << (bit.number % 8));
  text += os::Format(
      "\t\tif(Val)\n\t\t{\n\t\t\tHSPWM_RunBit=HSPWM_RunBit | %d;\n\t\t}\n\t\telse\n"
      "\t\t{\n\t\t\tHSPWM_RunBit=HSPWM_RunBit & %d;\n",
      run, clear);
  if (train) text += os::Format("\t\t\tHSPWM_STOP_RunBit=HSPWM_STOP_RunBit & %d;\n", clear);
  return text + "\t\t}\n";
}

std::string PwmBody(const model::PulseOutputConfig& config, int c) {
  const int i = c - 1;
  std::string text =
      "\tunsigned int Temp;\n\tunsigned short Val;\n\tunsigned short *TempPtr1,*SpShPtr1;\n"
      "\tunsigned short HSPWM_Pulse_Frequency,HSPWM_Pulse_DutyCycle;\n";
  text += Section("ENABLE BIT", EnableBlock(config.pwmEnableBits[i], c, false));
  text +=
      Section("FREQUENCY", Value(config.pwmFrequencies[i], "\t\tHSPWM_Pulse_Frequency=Val;\n\n"));
  text +=
      Section("DUTY CYCLE", Value(config.pwmDutyCycles[i], "\t\tHSPWM_Pulse_DutyCycle=Val;\n\n"));
  return text + os::Format(
                    "\tif(HSPWM_Pulse_Frequency==0 || HSPWM_Pulse_DutyCycle==0)\n\t{\n\t}\n\telse\n"
                    "\t{\n\t\tHSPWM_Hardware_Channel_Config(HSPWM_Pulse_Frequency,"
                    "HSPWM_Pulse_DutyCycle,%d);\n\n\t}\n",
                    c);
}

std::string TrainBody(const model::PulseOutputConfig& config, int c) {
  const int i = c - 1;
  const int run = c == 1 ? 1 : 16;
  std::string text =
      "\tunsigned int Temp;\n\tunsigned short Val,Min_Freq,Max_Freq,HSPWM_Frequency;\n"
      "\tunsigned int Acc_Time,Dec_Time,MaxFreq_Time;\n\tunsigned short Temp_Dec_Freq,Dec_Step;\n"
      "\tunsigned short *TempPtr1,*SpShPtr1;\n";
  text += EnableBlock(config.trainEnableBits[i], c, true);
  text += os::Format("\tif((HSPWM_RunBit & %d) && (!(HSPWM_STOP_RunBit & %d)))\n\t{\n", run, run);
  text += Section(
      "NO.OF PULSES",
      PulseCount(config.pulseCounts[i], os::Format("\t\tHSPWM_Channel%d_NoOfPulses=Temp;\n\n", c)));
  text += Section("ACCEL TIME",
                  Value(config.accelerationTimes[i], "\t\tAcc_Time=(unsigned int)(Val);\n\n"));
  text += Section("DECEL TIME",
                  Value(config.decelerationTimes[i], "\t\tDec_Time=(unsigned int)(Val);\n\n"));
  text += Section("MAX FREQUENCY",
                  Value(config.maximumFrequencies[i], "\t\tMax_Freq=(unsigned short)Val;\n\n"));
  text += Section("MIN FREQUENCY",
                  Value(config.minimumFrequencies[i], "\t\tMin_Freq=(unsigned short)Val;\n\n"));
  text += Section("MAX FREQUENCY TIME", Value(config.maximumFrequencyTimes[i],
                                              "\t\tMaxFreq_Time=(unsigned int)(Val);\n\n"));
  text += FillHoles(kProfile, {{"I", std::to_string(i)}, {"C", std::to_string(c)}});
  return text + "\t}\n\n";
}

std::string Function(const char* name, const std::string& body) {
  return os::Format("void %s(void)\n{\n", name) + body + "}\n\n";
}

}  // namespace

std::string GeneratePulseOutputSource(const model::PulseOutputConfig& config) {
  std::string init = "\tunsigned int Temp;\n\tunsigned short *TempPtr1,*SpShPtr1;\n";
  const bool anySelected = config.pwmSelectors[0] == 0 || config.pwmSelectors[1] == 0 ||
                           config.trainSelectors[0] == 0 || config.trainSelectors[1] == 0;
  if (anySelected) init += "\tHSPWM_Hardware_Config();\n";
  for (int c = 1; c <= 2; ++c) {
    const int i = c - 1;
    if (config.pwmSelectors[i] == 0) {
      init += os::Format("\tHSPWM_Channel_Config=HSPWM_Channel_Config | %d;\n", c == 1 ? 1 : 16);
    } else if (config.trainSelectors[i] == 0) {
      init += os::Format("\tHSPWM_Channel_Config=HSPWM_Channel_Config | %d;\n", c == 1 ? 2 : 32);
      init += os::Format("\tHSPWM_TotalTime[%d]=0;\n", i);
    }
  }
  std::string text = std::string(kHead) + Function("HSPWM_Init", init);
  for (int c = 1; c <= 2; ++c) {
    const int i = c - 1;
    text += Function(c == 1 ? "HSPWM_Channel1_Pulse" : "HSPWM_Channel2_Pulse",
                     config.pwmSelectors[i] == 0 ? PwmBody(config, c) : "");
    text += Function(c == 1 ? "HSPWM_Channel1_Frequency" : "HSPWM_Channel2_Frequency",
                     config.trainSelectors[i] == 0 ? TrainBody(config, c) : "");
  }
  return text;
}

}  // namespace orvek::fblocks
