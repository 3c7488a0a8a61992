#include "studio/fblocks/block_sources.h"

#include <algorithm>

#include "platform/os/text.h"
#include "studio/fblocks/c_text.h"

namespace orvek::fblocks {
namespace {

Refusal NotYet(const char* blocks) {
  return Failure(
      os::Format("%s can not be built into the firmware yet. Remove them from the "
                 "project to build it.",
                 blocks));
}

constexpr const char* kLinearizationHead = R"(#include "math.h"

extern unsigned char Data_Reg_Arry[2000];

void Linearization(void);
float SlopeOfLine(unsigned short X1Pt,unsigned short Y1Pt,unsigned short X2Pt,unsigned short Y2Pt);
float YIntercept(unsigned short XPt,unsigned short YPt,float Slope);

unsigned short Mode[32]={0};
unsigned short NoOfPts[32]={0};
unsigned short DType[32]={0};

unsigned short InputTagVal[32]={0};
unsigned short OutputTagVal[32]={0};

unsigned short InputVal[32][16]={0};
unsigned short EnggVal[32][16]={0};

void Linearization(void)
{
	unsigned int Temp,x,y;
	unsigned short NoOfChannels,Val;
	float SlopeVal,YIntVal;
	unsigned int ResultVal[32]={0};
	unsigned short TempVal[32]={0};
	unsigned int OutputVal;
)";

// Below the first point a value takes the first engineering value, from the last point on the
// last, and between two points it is interpolated on the line through them.
constexpr const char* kLinearizationLoop = R"(	for(x=0;x<NoOfChannels;x++)
	{
	if(Mode[x]!=0)
	{
		for(y=0;y<=NoOfPts[x];y++)
			{
				if(y==NoOfPts[x])
				{
					if(InputTagVal[x]>=InputVal[x][y-1])
					{
						OutputTagVal[x]=EnggVal[x][y-1];
					}
				}
				else if(y==0)
				{
					if(InputTagVal[x]<InputVal[x][y])
					{
						OutputTagVal[x]=EnggVal[x][y];
					}
				}
				else
				{
				if((InputTagVal[x]>=InputVal[x][y-1]) && (InputTagVal[x]<InputVal[x][y]))
				{
						SlopeVal=SlopeOfLine(InputVal[x][y-1],EnggVal[x][y-1],InputVal[x][y],EnggVal[x][y]);
						YIntVal=YIntercept(InputVal[x][y-1],EnggVal[x][y-1],(float)SlopeVal);
						ResultVal[x]=(unsigned int)(((float)SlopeVal*((float)InputTagVal[x]))+(float)YIntVal);
						OutputTagVal[x]=(unsigned short)ResultVal[x];
				}
				}
			}
	}
	}
)";

constexpr const char* kLinearizationHelpers =
    R"(float SlopeOfLine(unsigned short X1Pt,unsigned short Y1Pt,unsigned short X2Pt,unsigned short Y2Pt)
{
	float Result=0.0;
	Result=((float)Y2Pt-(float)Y1Pt)/((float)X2Pt-(float)X1Pt);
	return (float)Result;
}

float YIntercept(unsigned short XPt,unsigned short YPt,float Slope)
{
	float Result=0.0;
	Result=(float)YPt-(((float)XPt)*(float)Slope);
	return (float)Result;
}

)";

/// A constant, or data register n, into the target.
std::string LinearizationValue(const std::string& target, const model::Operand& operand,
                               bool output) {
  if (operand.kind == 0) {
    return os::Format("\tVal=(unsigned short)%d;\n\t%s]=Val;\n", operand.number, target.c_str());
  }
  if (operand.kind != 1) return "";
  const int n = operand.number;
  return os::Format(
      "\tTemp  = (Data_Reg_Arry[((%d)*2)+1]);\n\tVal = (Temp << 8) & (0xff00);\n"
      "\tTemp = (Data_Reg_Arry[((%d)*2)]) & (0x00ff);\n\tVal %s(unsigned short)((Val) | (Temp));\n"
      "\t%s]=Val;\n\n",
      n, n, output ? "=" : "= ", target.c_str());
}

constexpr const char* kPidSource = R"(#include "math.h"
//------FUNCTION PROTOTYPE-----------
void PID_CALL(void);
void PID_Main(void);
int NewPID_Cal(unsigned char);
int OldPID_Cal(unsigned char);
//------FUNCTION PROTOTYPE-----------

//------VARIABLES AS EXTERN FROM FIRMWARE-----------
extern unsigned char Data_Reg_Arry[2000];
extern unsigned char *DataReg;
extern unsigned char InternalCoil[626];
extern unsigned char FWD_REV[2],PID_Enablebit[2],Prev_PID_Enablebit[2],SamplingTime_Enablebit[2];
extern unsigned short S[12],Bumpless_Transfer;
extern float PID_ferror[12][5];
//------VARIABLES AS EXTERN FROM FIRMWARE-----------

//------GLOBAL VARIABLES-----------
unsigned char action,BlockNumber;
signed int error,output1;
float result1[12];
unsigned int mode,enablebit,stime,manipulatedvar,bumplessfactor,processvarint;
float constantgain,resettime,derivativegain,deadband,setpoint,processvariable;
	const unsigned char BitSetArray[8]={1,2,4,8,16,32,64,128};
	const unsigned char BitReSetArray[8]={254,253,251,247,239,223,191,127};
	unsigned int FOR_REV[12] = {1,2,4,8,16,32,64,128,256,512,1024,2048};
//------GLOBAL VARIABLES-----------

//------START OF FUNCTION PID_CALL()-----------
void PID_CALL(void)
{
	int PID_VAR;
	unsigned int temp1;

}
//------END OF FUNCTION PID_CALL()-----------

//------START OF FUNCTION PID_Main()-----------
void PID_Main(void)
{
	unsigned int temp1;

float *PGainPtr,*IGainPtr,*DGainPtr,*DeadBandPtr,*SpPtr,*PvPtr;
float PGainVal,IGainVal,DGainVal,DeadBandVal,SpVal,PvVal;
}
//------END OF FUNCTION PID_Main()-----------

)";

constexpr const char* kTimePropPwmSource = R"(unsigned char PWM_EnableBit[2],PWM_OutputBit[2];
unsigned short Cycle_Time[12],Duty_Cycle_Time[12];
unsigned int Ramp_Time[12],Temp_Ramp_Time[12];
float PWM_Compare[12];
extern unsigned char Data_Reg_Arry[2000],OutputCoil[14],InputCoil[14],InternalCoil[626];

void PWM_Call(void);
void PWM_Ramp_Time(void);

void PWM_Call(void)
{
	unsigned int Temp;
	unsigned short Val;
	float PWM_SlopeofLine[12];
}

void PWM_Ramp_Time(void)
{
	unsigned int Temp;
	unsigned short Val;
	float PWM_SlopeofLine[12];
}
)";

// Totals are summed in double: a float stops growing once a step is below its resolution.
constexpr const char* kTotalizerSource =
    R"(extern unsigned char Data_Reg_Arry[2000],CounterRegister[712],OutputCoil[14],InputCoil[14],InternalCoil[14];
unsigned int NewTime,OldTime,AnalogTotalOutput[12],PrevAnalogInput[12];
double AnalogTotal[12];
unsigned short AnalogTotalInput[12];
unsigned char analogresetflag[2],Total_Enablebit[2];

extern unsigned short *Access_Counter;
void Update_totaliser_values(void);
void AnalogTotaliser(void);

void Update_totaliser_values(void)
{
	unsigned int Temp;
	unsigned short Val;
	unsigned short *TempPtr1,*SpShPtr1;
}

void AnalogTotaliser(void)
{
//****************************************************************
	unsigned int Temp,DeltaTime,TempOutputVal;
	unsigned short Val;
	double DeltaTotal;
	unsigned short *TempPtr1,*SpShPtr1;
	DeltaTime=NewTime-OldTime;
	OldTime=NewTime;

	if(NewTime>0xEE6B2800)
	{
		NewTime=0;
		OldTime=0;
	}

//****************************************************************

}
)";

constexpr const char* kTimerDrivenTotalizerSource =
    R"(extern unsigned char Data_Reg_Arry[2000],CounterRegister[712],OutputCoil[14],InputCoil[14],InternalCoil[14];
volatile unsigned long NewTime=0,TempNewTime[12]={0},OldTime[12]={0},DeltaTime[12]={0};
unsigned int AnalogTotalOutput[12],PrevAnalogInputInt[12]={0};
volatile double DeltaTotal,AnalogTotal[12],PrevAnalogInput[12]={0.0};
unsigned short AnalogTotalInput[12];
unsigned char analogresetflag[2],Total_Enablebit[2];
void Update_totaliser_values(void);
void MoveAnalogInput(void);
void DeltaTimeCalculation(void);
void AnalogTotaliser(void);

void Update_totaliser_values(void)
{
	unsigned int Temp;
	unsigned short Val;
	unsigned short *TempPtr1,*SpShPtr1;
}

void AnalogTotaliser(void)
{
//****************************************************************
	unsigned int Temp,TempOutputVal;
	unsigned short Val;
	unsigned short *TempPtr1,*SpShPtr1;
}

void MoveAnalogInput(void)
{
//****************************************************************
unsigned int Temp;
unsigned short Val;
	//****************************************************************


}

void DeltaTimeCalculation(void)
{
//****************************************************************
	//****************************************************************


}
)";

}  // namespace

std::string LinearizationSource(const model::LinearizationTable& table) {
  const int count = std::clamp(table.count, 0, model::kLinearizationChannels);
  std::string text = kLinearizationHead + os::Format("\tNoOfChannels=%d;\n", count);
  for (int i = 0; i < count; ++i) {
    text += os::Format("\tMode[%d]=(unsigned short)%d;\n", i, table.modes[i]);
    if (table.modes[i] == 0) continue;
    const int points = std::clamp(table.extraPoints[i], 0, model::kLinearizationPoints - 2) + 2;
    text += os::Format("\tNoOfPts[%d]=(unsigned short)%d;\n", i, points);
    text += LinearizationValue(os::Format("InputTagVal[%d", i), table.inputs[i], false);
    text += LinearizationValue(os::Format("OutputTagVal[%d", i), table.outputs[i], true);
    for (int j = 0; j < points; ++j) {
      const auto& input = table.inputPoints[i][j];
      const auto& engineering = table.engineeringPoints[i][j];
      text +=
          LinearizationValue(os::Format("InputVal[%d][%d", i, j), {input.kind, input.value}, false);
      text += LinearizationValue(os::Format("EnggVal[%d][%d", i, j),
                                 {engineering.kind, engineering.value}, false);
    }
  }
  text += kLinearizationLoop;
  for (int i = 0; i < count; ++i) {
    if (table.modes[i] == 0 || table.outputs[i].kind != 1) continue;
    const int n = table.outputs[i].number;
    text += os::Format("\t\tData_Reg_Arry[((%d)*2)]=OutputTagVal[%d];\n", n, i);
    text += os::Format("\t\tData_Reg_Arry[((%d)*2)+1]=OutputTagVal[%d]>>8;\n", n, i);
  }
  return text + "}\n\n" + kLinearizationHelpers;
}

Result<std::string> PidSource(const model::PidBlockTable& table) {
  if (table.count > 0) return NotYet("PID blocks");
  return std::string(kPidSource);
}

Result<std::string> TimePropPwmSource(const model::TimePropPwmTable& table) {
  if (table.count > 0) return NotYet("Time-proportional PWM channels");
  return std::string(kTimePropPwmSource);
}

Result<std::string> TotalizerSource(const model::TotalizerTable& table, bool timerDrivenForm) {
  if (table.count > 0) return NotYet("Analog totalizers");
  return std::string(timerDrivenForm ? kTimerDrivenTotalizerSource : kTotalizerSource);
}

}  // namespace orvek::fblocks
