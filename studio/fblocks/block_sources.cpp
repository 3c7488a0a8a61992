/*
 * Writes the C sources of the linearization, PID, time-proportional PWM and totalizer blocks from
 * their records. A generator joins fixed text with pieces made for the channels in use, after
 * clamping the channel count to the record's room. Several fixed texts start or stop in the middle
 * of a C function, so the order in which they are joined is part of the program. Up to eight
 * channels share a flag byte: channel 9 uses element 1 with mask 2 to set and 253 to clear.
 * Operand kinds are numbered differently from block to block, so the readers of operands are not
 * interchangeable.
 */
#include "studio/fblocks/block_sources.h"

#include <algorithm>
#include <cstring>

#include "platform/os/text.h"
#include "studio/fblocks/c_text.h"

namespace orvek::fblocks {
namespace {

// Stops inside Linearization, after the declarations. The generator continues with the channel
// count and the table assignments, then the loop, then the writes to the output registers, and
// closes the function itself.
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

// The loop calls SlopeOfLine only when the input is at or above X1 and below X2, so X2 is larger
// than X1 and the divisor is not 0. For points (100,0) and (200,1000) the slope is 10 and the
// intercept -1000, so an input of 150 gives 500.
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
  // The target arrives without its closing bracket, as in "InputVal[2][5", and the text here adds
  // it. Kind 0 is the constant and kind 1 the register.
  if (operand.kind == 0) {
    return os::Format("\tVal=(unsigned short)%d;\n\t%s]=Val;\n", operand.number, target.c_str());
  }
  // An unknown kind yields no statement, so the target keeps the value it had.
  if (operand.kind != 1) return "";
  const int n = operand.number;
  // Joins the register from its two bytes, low byte first: register 10 comes from bytes 20 and 21.
  // The output argument changes only the spacing of the generated text.
  return os::Format(
      "\tTemp  = (Data_Reg_Arry[((%d)*2)+1]);\n\tVal = (Temp << 8) & (0xff00);\n"
      "\tTemp = (Data_Reg_Arry[((%d)*2)]) & (0x00ff);\n\tVal %s(unsigned short)((Val) | (Temp));\n"
      "\t%s]=Val;\n\n",
      n, n, output ? "=" : "= ", target.c_str());
}

// Ends inside PID_CALL, to which the generator adds the sampling countdown of the blocks. PidFloat
// takes a byte offset while PidRegister takes a register number; mixing them up reads the wrong
// data without any error. Both give 0 for what lies outside the 2000 bytes.
constexpr const char* kPidHead = R"(#include "math.h"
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

/* The float in two data registers, a byte at a time: a register pair need not be word aligned. */
static float PidFloat(unsigned int Offset)
{
	union { float Value; unsigned char Bytes[4]; } Float;
	unsigned int k;
	for(k=0;k<4;k++)
		Float.Bytes[k]=(Offset+k<2000) ? Data_Reg_Arry[Offset+k] : 0;
	return Float.Value;
}

/* A 16-bit data register; one outside D0000 to D0999 reads as 0. */
static unsigned int PidRegister(unsigned int Number)
{
	if(Number>=1000)
		return 0;
	return Data_Reg_Arry[Number*2] | (Data_Reg_Arry[(Number*2)+1]<<8);
}

//------START OF FUNCTION PID_CALL()-----------
void PID_CALL(void)
{
	int PID_VAR;
	unsigned int temp1;

)";

// The loop acts in velocity form while the error lies within the band, in percent of the set
// point, and drives its output fully on or off outside it: on when the process must rise for a
// forward loop, when it must fall for a reverse one.
constexpr const char* kPidCalculation = R"(	if(FOR_REV[BlockNumber]!=0)
	{
	PID_ferror[BlockNumber][4]=(float)processvariable - (float)setpoint;
	temperror=(float)processvariable - (float)setpoint;
	}
	else
	{
	PID_ferror[BlockNumber][4]=(float)setpoint-(float)processvariable;
	temperror=(float)setpoint-(float)processvariable;
	}
	deadbandvalue=(float)deadband*(float)setpoint*(float)0.01;
	Tempiterm=0.0;
	iterm[BlockNumber]=0.0;
	if(fabsf((float)temperror)<(float)deadbandvalue)
	{
		pterm[BlockNumber]=((float)PID_ferror[BlockNumber][4]-(float)PID_ferror[BlockNumber][3])*(float)constantgain;
		if((float)resettime==0.0)
			IntegralComp=0.0;
		else
			IntegralComp=((float)constantgain/(float)resettime)*((float)(S[BlockNumber]+1.0));
		if((float)setpoint==(float)processvariable)
			PID_ferror[BlockNumber][4]=0.0;
		iterm[BlockNumber]=((float)PID_ferror[BlockNumber][4]*(float)IntegralComp);
		if((float)iterm[BlockNumber]>4095.0)
			iterm[BlockNumber]=4095.0;
		Tempiterm=iterm[BlockNumber];
		DerivativeComp=((float)PID_ferror[BlockNumber][4]+(float)PID_ferror[BlockNumber][2]);
		DerivativeComp=((float)DerivativeComp-((2.0)*(float)PID_ferror[BlockNumber][3]));
		dterm[BlockNumber]=(float)derivativegain*(float)DerivativeComp;

		if(BlockNumber<=7)
			BlockRegNo=0;
		else
			BlockRegNo=1;
		if((PID_Enablebit[BlockRegNo] & BitSetArray[BlockBitNo]) && !(Prev_PID_Enablebit[BlockRegNo] & BitSetArray[BlockBitNo]))
		{
				Temp_Result1=PidRegister(manipulatedvar);
				result1[BlockNumber]=(float)Temp_Result1;
		}
		result1[BlockNumber]=(float)result1[BlockNumber]+((float)pterm[BlockNumber]);
		result1[BlockNumber]=(float)result1[BlockNumber]+(float)iterm[BlockNumber]+(float)dterm[BlockNumber];

	}
	else
	{
		if(((float)setpoint>(float)processvariable) != (FOR_REV[BlockNumber]!=0))
			result1[BlockNumber]=4095.0;
		else
			result1[BlockNumber]=0.0;
	}
	if((float)result1[BlockNumber]>4095.0)
	{
		result1[BlockNumber]=4095.0;
		iterm[BlockNumber]=Tempiterm;
	}
	else if((float)result1[BlockNumber]<=0.0)
	{
		result1[BlockNumber]=0.0;
		iterm[BlockNumber]=0.0;
	}
	PID_ferror[BlockNumber][0]=PID_ferror[BlockNumber][1];
	PID_ferror[BlockNumber][1]=PID_ferror[BlockNumber][2];
	PID_ferror[BlockNumber][2]=PID_ferror[BlockNumber][3];
	PID_ferror[BlockNumber][3]=PID_ferror[BlockNumber][4];
	if(FOR_REV[BlockNumber]==0 && (FWD_REV[BlockRegNo] & BitSetArray[BlockBitNo]))
			result1[BlockNumber]=4095.0-(float)result1[BlockNumber];
//------CALCULATIONS-----------

//------OUTPUT-----------
	tempoutput=(signed int)result1[BlockNumber];
	return tempoutput;
//------OUTPUT-----------

}
//------END OF FUNCTION NewPID_Cal()-----------

)";

// The cycle is counted in 32 bits: a cycle time above 655 would overflow 16 bits of ticks.
constexpr const char* kTimePropPwmHead = R"(unsigned char PWM_EnableBit[2],PWM_OutputBit[2];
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
)";

// Part of PWM_Call for one channel. A cycle time of 10 makes 1000 ticks, and a duty of 2048 out of
// 4095 puts the switch-off at tick 500. From 4095 on, the compare value is one above the cycle
// length, which the tick counter does not reach, so the output stays on. The lower limit of 1
// makes a duty of 0 switch off in the same tick that switches on.
constexpr const char* kPwmCallChannel =
    R"(	//--------------------------------------------------------------------
	//----------------ENABLE BIT----------------------
{{ENABLE}}	//----------------ENABLE BIT----------------------

	//----------------CYCLE TIME----------------------
{{CYCLE}}	//----------------CYCLE TIME----------------------

	//----------------DUTY CYCLE----------------------
{{DUTY}}	//----------------DUTY CYCLE----------------------

	//----------------CALCULATION----------------------
		Ramp_Time[{{I}}]=((unsigned int)Cycle_Time[{{I}}]*100);

		if(Duty_Cycle_Time[{{I}}]>=4095)
		{
		PWM_Compare[{{I}}]=(float)Ramp_Time[{{I}}]+1;

		}
		else
		{
		PWM_Compare[{{I}}]=((float)Cycle_Time[{{I}}]*(float)100.0*(float)Duty_Cycle_Time[{{I}}])/((float)4095.0);

		}
		if(PWM_Compare[{{I}}]<=1)
		{
			PWM_Compare[{{I}}]=1;
		}
	//----------------CALCULATION----------------------

	//----------------OUTPUT BIT----------------------
{{OUTPUT}}	//----------------OUTPUT BIT----------------------

	//--------------------------------------------------------------------

)";

// Part of PWM_Ramp_Time for one channel; a call is one tick. When the counter has reached the
// cycle length it returns to 0 and the output bit goes on; it is then advanced, and the bit goes
// off in the call where it equals the compare value. Advancing before comparing is what lets a
// compare value of 1 cancel the switch-on. A disabled channel, or one with a cycle time of 0, is
// held off.
constexpr const char* kPwmTickChannel =
    R"(	//START--------------------------------------------------------------------
		if((PWM_EnableBit{{AT}} & {{SET}}) && (Cycle_Time[{{I}}]>0))
		{
			if(Temp_Ramp_Time[{{I}}]>=Ramp_Time[{{I}}])
			{
				Temp_Ramp_Time[{{I}}]=0;
				PWM_OutputBit{{AT}}=PWM_OutputBit{{AT}} | {{SET}} ;
			}

			Temp_Ramp_Time[{{I}}]+=1;

			if(Temp_Ramp_Time[{{I}}]==(unsigned int)PWM_Compare[{{I}}])
			{
				PWM_OutputBit{{AT}}=PWM_OutputBit{{AT}} & {{CLEAR}} ;
			}
		}
		else
		{
			PWM_OutputBit{{AT}}=PWM_OutputBit{{AT}} & {{CLEAR}} ;
		}
	//END--------------------------------------------------------------------

)";

// Totals are summed in double: a float stops growing once a step is below its resolution. A
// total is a double word, low word first, in two data registers or a counter register.
constexpr const char* kTotalizerHead =
    R"(extern unsigned char Data_Reg_Arry[2000],CounterRegister[712],OutputCoil[14],InputCoil[14],InternalCoil[14];
unsigned int NewTime,OldTime,AnalogTotalOutput[12],PrevAnalogInput[12];
double AnalogTotal[12];
unsigned short AnalogTotalInput[12];
unsigned char analogresetflag[2],Total_Enablebit[2];

extern unsigned short *Access_Counter;
void Update_totaliser_values(void);
void AnalogTotaliser(void);

{{HELPERS}}void Update_totaliser_values(void)
{
	unsigned int Temp;
	unsigned short Val;
	unsigned short *TempPtr1,*SpShPtr1;
)";

// The limit of 178 counters follows from the 712 bytes of CounterRegister at four bytes each.
// TotalDouble takes the low word from the named register and the high word from the next; at D0999
// the high word reads as 0 and the store writes just the two bytes that exist. The inserted
// counter statements must end in a newline, since the closing brace follows them directly.
constexpr const char* kTotalHelpers =
    R"(/* A data register; one outside D0000 to D0999 reads as 0 and is not written. */
static unsigned int TotalRegister(unsigned int Number)
{
	if(Number>=1000)
		return 0;
	return Data_Reg_Arry[Number*2] | (Data_Reg_Arry[(Number*2)+1]<<8);
}

static unsigned int TotalDouble(unsigned int Number)
{
	return TotalRegister(Number) | (TotalRegister(Number+1)<<16);
}

static void TotalStoreDouble(unsigned int Number, unsigned int Value)
{
	unsigned int k;
	for(k=0;k<4;k++)
		if(Number*2+k<2000)
			Data_Reg_Arry[Number*2+k]=(Value>>(8*k)) & 0xFF;
}

static unsigned int TotalCounter(unsigned int Number)
{
	if(Number>=178)
		return 0;
{{COUNTER_READ}}}

static void TotalStoreCounter(unsigned int Number, unsigned int Value)
{
	if(Number>=178)
		return;
{{COUNTER_WRITE}}}

)";

// Counter n is the words 2n and 2n+1, low word first, so counter 5 is words 10 and 11. The cast
// makes the shift into the top bit an unsigned one.
constexpr const char* kWordCounterRead =
    "\treturn Access_Counter[Number*2] | ((unsigned int)Access_Counter[Number*2+1]<<16);\n";
constexpr const char* kWordCounterWrite =
    "\tAccess_Counter[Number*2]=Value & 0xFFFF;\n\tAccess_Counter[Number*2+1]=Value>>16;\n";
// The same value taken a byte at a time, low byte first: counter 5 is bytes 20 to 23. The top byte
// is made unsigned before it is shifted into the sign position.
constexpr const char* kByteCounterRead =
    "\treturn CounterRegister[Number*4] | (CounterRegister[Number*4+1]<<8) |\n"
    "\t\t(CounterRegister[Number*4+2]<<16) | ((unsigned int)CounterRegister[Number*4+3]<<24);\n";
constexpr const char* kByteCounterWrite =
    "\tunsigned int k;\n\tfor(k=0;k<4;k++)\n\t\tCounterRegister[Number*4+k]=(Value>>(8*k)) & "
    "0xFF;\n";

// The first brace closes Update_totaliser_values, so the restore statements have to come directly
// before this text. The time step is taken once and shared by the channels of the pass. It is
// computed before the clock is set back above 0xEE6B2800 (4000000000), so the pass that resets the
// clock still counts its own time.
constexpr const char* kTotaliserHead = R"(}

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

)";

// Clears the total once when its registers read 0, and then not again until they have read
// something else. The flag is needed because the registers hold whole numbers: a running total of
// 0.4 also reads as 0, and clearing it in every pass would throw the fraction away, so that a slow
// total might never reach 1.
constexpr const char* kTotalResetCheck = R"(		TempOutputVal={{READ_TOTAL}};
		if(TempOutputVal==0)
		{
			if(!(analogresetflag{{AT}} & {{SET}}))
			{
				AnalogTotal[{{I}}]=0.0;
				AnalogTotalOutput[{{I}}]=0;
				analogresetflag{{AT}}=analogresetflag{{AT}} | {{SET}};
			}
		}
		else
		{
			analogresetflag{{AT}}=analogresetflag{{AT}} & {{CLEAR}};
		}
)";

// A total that reads 0 in its registers starts again from 0. The total grows by the trapezoid of
// the last two input samples over the time since the last pass, in units of 100 us: an input of
// 3600 adds 1 a second.
constexpr const char* kTotaliserChannel =
    R"(	//****************************************************************

{{RESET_CHECK}}	//****************************************************************


	//****************************************************************

	//----------------ENABLE BIT----------------------
{{ENABLE}}	//----------------ENABLE BIT----------------------

		if(Total_Enablebit{{AT}} & {{SET}})
		{
		//----------------INPUT TAG----------------------
			AnalogTotalInput[{{I}}]=(unsigned short)({{READ_INPUT}});

		//----------------INPUT TAG----------------------

		//----------------CALCULATION----------------------
			DeltaTotal=((((double)PrevAnalogInput[{{I}}] + (double)AnalogTotalInput[{{I}}])*((double)DeltaTime))/(72000000.0));
			PrevAnalogInput[{{I}}]=AnalogTotalInput[{{I}}];
			AnalogTotal[{{I}}]=AnalogTotal[{{I}}] + DeltaTotal;
			AnalogTotalOutput[{{I}}]=(unsigned int)AnalogTotal[{{I}}];
		//----------------CALCULATION----------------------

		//----------------OUTPUT TAG----------------------
			{{STORE_TOTAL}};
		//----------------OUTPUT TAG----------------------

		}
)";

// The firmware's timer samples the inputs into `AnalogTotalInput`, and each channel keeps its own
// time stamps.
constexpr const char* kTimerDrivenTotalizerHead =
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

{{HELPERS}})";

// The time step is the channel's own, so channels may be enabled at different moments. An input of
// 3600 over a step of 100 adds 3600*100*1.00174*10/3600000 = 1.00174. While disabled, the channel
// keeps moving OldTime along, so the idle time is not added when it is enabled again, and it
// reloads the total from its registers, so a value written there meanwhile becomes the new
// starting total.
constexpr const char* kTimerDrivenChannel =
    R"(	//****************************************************************

{{RESET_CHECK}}	//****************************************************************

{{ENABLE}}		if(Total_Enablebit{{AT}} & {{SET}})
		{
			TempNewTime[{{I}}]=NewTime;
			DeltaTime[{{I}}]=TempNewTime[{{I}}]-OldTime[{{I}}];
			OldTime[{{I}}]=TempNewTime[{{I}}];
			DeltaTotal=((double)AnalogTotalInput[{{I}}])*(((double)DeltaTime[{{I}}]* 1.00174 )*10.00000/3600000.0);
			AnalogTotal[{{I}}]=(AnalogTotal[{{I}}] + DeltaTotal);
			AnalogTotalOutput[{{I}}]=(unsigned int)AnalogTotal[{{I}}];
			{{STORE_TOTAL}};
		}
		else
		{
			OldTime[{{I}}]=NewTime;
			PrevAnalogInput[{{I}}]=(double){{READ_TOTAL}};
			AnalogTotal[{{I}}]=(PrevAnalogInput[{{I}}]);
			PrevAnalogInput[{{I}}]=0;
		}
)";

}  // namespace

std::string GenerateLinearizationSource(const model::LinearizationTable& table) {
  const int count = std::clamp(table.count, 0, model::kLinearizationChannels);
  std::string text = kLinearizationHead + os::Format("\tNoOfChannels=%d;\n", count);
  for (int i = 0; i < count; ++i) {
    text += os::Format("\tMode[%d]=(unsigned short)%d;\n", i, table.modes[i]);
    // A channel with mode 0 needs nothing further: the generated loop skips it, and no output is
    // written for it below.
    if (table.modes[i] == 0) continue;
    // At least two points are guaranteed here, and the generated loop depends on it, because it
    // looks at point y-1 when y equals the number of points. A stored 3 gives 5 points.
    const int points = std::clamp(table.extraPoints[i], 0, model::kLinearizationPoints - 2) + 2;
    text += os::Format("\tNoOfPts[%d]=(unsigned short)%d;\n", i, points);
    text += LinearizationValue(os::Format("InputTagVal[%d", i), table.inputs[i], false);
    // The output starts from the present content of its register. If no branch of the loop matches
    // the input, the write at the end puts that same value back.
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
    // A constant can not be written to, so only an output of kind 1 gets the two statements that
    // store it, low byte first. The mode test matches the one above.
    if (table.modes[i] == 0 || table.outputs[i].kind != 1) continue;
    const int n = table.outputs[i].number;
    text += os::Format("\t\tData_Reg_Arry[((%d)*2)]=OutputTagVal[%d];\n", n, i);
    text += os::Format("\t\tData_Reg_Arry[((%d)*2)+1]=OutputTagVal[%d]>>8;\n", n, i);
  }
  return text + "}\n\n" + kLinearizationHelpers;
}

std::string GeneratePidSource(const model::PidBlockTable& table) {
  const int count = std::clamp(table.count, 0, model::kPidBlocks);
  // Turns an address text into its number by dropping the first character: D0100 gives 100. The
  // letter is not examined, and a text shorter than two characters gives 0. The field argument is
  // the position in table.addresses; the calls below fix that order, from 0 for the enable coil
  // through 8 for the sampling time to 9 for the bumpless factor.
  const auto number = [&table](int field, int block) {
    const auto& text = table.addresses[field].texts[block];
    const std::size_t length = std::min<std::size_t>(
        std::clamp(table.addresses[field].lengths[block], 0, 5), strnlen(text.data(), text.size()));
    return length < 2 ? 0 : static_cast<int>(os::LeadingInteger({text.data() + 1, length - 1}));
  };
  std::string text = kPidHead;
  for (int i = 0; i < count; ++i) {
    const char* at = i < 8 ? "[0]" : "[1]";
    const int set = 1 << (i % 8);
    // The countdown of one block in PID_CALL. At 0 it raises the sampling flag and reloads, and
    // the same call already takes one off. With a sampling time of 5 the count goes to 4, 3, 2, 1,
    // 0 and the sixth call raises the flag again, so the period is 5 calls; 0 and 1 both raise it
    // on each call.
    text += FillHoles(R"(	if(PID_Enablebit{{AT}} & {{SET}})
	{
		PID_VAR=0;
		if(S[{{I}}]==0)
		{
			if(!(SamplingTime_Enablebit{{AT}} & {{SET}}))
			{
				SamplingTime_Enablebit{{AT}}=SamplingTime_Enablebit{{AT}} | {{SET}};
			}
			PID_VAR=1;
			stime = PidRegister({{SAMPLING}});

			S[{{I}}]=stime;

		}
		if(S[{{I}}]>0)
		{
			S[{{I}}]--;
		}
	}
)",
                      {{"AT", at},
                       {"SET", std::to_string(set)},
                       {"I", std::to_string(i)},
                       {"SAMPLING", std::to_string(number(8, i))}});
  }
  // Closes PID_CALL and opens PID_Main. The two work together through the flag bits: PID_CALL
  // raises the sampling flag, PID_Main takes it down and calculates.
  text +=
      "}\n//------END OF FUNCTION PID_CALL()-----------\n\n"
      "//------START OF FUNCTION PID_Main()-----------\nvoid PID_Main(void)\n{\n"
      "\tunsigned int temp1;\n\n";
  for (int i = 0; i < count; ++i) {
    const char* at = i < 8 ? "[0]" : "[1]";
    const int set = 1 << (i % 8);
    const int enable = number(0, i);
    const bool reverse = table.directions[i] != 0;
    // One block's part of PID_Main. The enable coil is copied into PID_Enablebit, which PID_CALL
    // tests before it counts. The sampling flag is cleared before the calculation, so one raised
    // flag leads to one calculation. The parameters go through global variables that the blocks
    // share, so they have to be loaded in full right before NewPID_Cal is called.
    text +=
        FillHoles(R"(		if(InternalCoil[{{ENABLE_BYTE}}] & {{ENABLE_MASK}})
		{
			PID_Enablebit{{AT}}=PID_Enablebit{{AT}} | {{SET}};
		}
		else
		{
			PID_Enablebit{{AT}}=PID_Enablebit{{AT}} & {{CLEAR}};
		}
		if((SamplingTime_Enablebit{{AT}} & {{SET}}) && (PID_Enablebit{{AT}} & {{SET}}))
		{
		//-----------------RESET SamplingTime_Enablebit---------------
			SamplingTime_Enablebit{{AT}}=SamplingTime_Enablebit{{AT}} & {{CLEAR}};
		//-----------------RESET SamplingTime_Enablebit---------------

		//-----------------MODE---------------
			mode = {{MODE}};

		//-----------------MODE---------------

		//-----------------FORWARD - REVERSE---------------
			FWD_REV{{AT}}=FWD_REV{{AT}} {{DIRECTION}};
		//-----------------FORWARD - REVERSE---------------

		//-----------------SET POINT---------------
			setpoint = PidFloat({{SET_POINT}});

		//-----------------SET POINT---------------

		//-----------------PROCESS VARIABLE---------------
			processvarint = PidRegister({{PROCESS}});

			processvariable = (float)processvarint;

		//-----------------PROCESS VARIABLE---------------

		//-----------------DEAD BAND---------------
			deadband = PidFloat({{DEAD_BAND}});

		//-----------------DEAD BAND---------------

		//-----------------PROPORTIONAL GAIN---------------
			constantgain = PidFloat({{GAIN}});

		//-----------------PROPORTIONAL GAIN---------------

		//-----------------INTEGRAL GAIN---------------
			resettime = PidFloat({{RESET}});

		//-----------------INTEGRAL GAIN---------------

		//-----------------DERIVATIVE GAIN---------------
			derivativegain = PidFloat({{DERIVATIVE}});

		//-----------------DERIVATIVE GAIN---------------

		//-----------------MANIPULATED VARIABLE---------------
			manipulatedvar = {{MANIPULATED}};

		//-----------------MANIPULATED VARIABLE---------------

		//-----------------BUMPLESS SCALING FACTOR---------------
			bumplessfactor = {{BUMPLESS}};

		//-----------------BUMPLESS SCALING FACTOR---------------

		//-----------------CALL TO FUNCTION New_PID_Cal()---------------
			BlockNumber={{I}};
			output1=NewPID_Cal(BlockNumber);

		//-----------------CALL TO FUNCTION New_PID_Cal()---------------

		//-----------------DISPLAY CALCULATED MV---------------
			if(manipulatedvar<1000)
			{
			Data_Reg_Arry[((manipulatedvar)*2)] = (output1) & (0x00ff);
			Data_Reg_Arry[((manipulatedvar)*2)+1] = output1 >> 8;
			}

		//-----------------DISPLAY CALCULATED MV---------------

		}
			if((PID_Enablebit{{AT}} & {{SET}}))
			{
				Prev_PID_Enablebit{{AT}}=Prev_PID_Enablebit{{AT}} | {{SET}};
			}
			else
			{
				Prev_PID_Enablebit{{AT}}=Prev_PID_Enablebit{{AT}} & {{CLEAR}};
			}
)",
                  {{"AT", at},
                   {"SET", std::to_string(set)},
                   {"CLEAR", std::to_string(255 - set)},
                   {"I", std::to_string(i)},
                   {"ENABLE_BYTE", std::to_string(enable / 8)},
                   {"ENABLE_MASK", std::to_string(1 << (enable % 8))},
                   {"MODE", std::to_string(table.modes[i])},
                   {"DIRECTION", reverse ? os::Format("| %d", set) : os::Format("& %d", 255 - set)},
                   {"SET_POINT", std::to_string(2 * number(1, i))},
                   {"PROCESS", std::to_string(number(2, i))},
                   {"MANIPULATED", std::to_string(number(3, i))},
                   {"DEAD_BAND", std::to_string(2 * number(4, i))},
                   {"GAIN", std::to_string(2 * number(5, i))},
                   {"RESET", std::to_string(2 * number(6, i))},
                   {"DERIVATIVE", std::to_string(2 * number(7, i))},
                   {"BUMPLESS", std::to_string(number(9, i))}});
  }
  text +=
      "}\n//------END OF FUNCTION PID_Main()-----------\n\n"
      "//------START OF FUNCTION NewPID_Cal()-----------\n"
      "int NewPID_Cal(unsigned char BlockNumber)\n{\n//------VARIABLE DELARATION-----------\n"
      "float pterm[12],dterm[12],iterm[12],deadbandvalue;\n"
      "\tsigned int BlockRegNo,BlockBitNo,tempoutput,Bumpless_iterm;\n"
      "\tfloat tempresult1,Tempiterm,temperror,IntegralComp,DerivativeComp;\n"
      "\tunsigned short Temp_Result1;\n\tBlockRegNo=BlockNumber/8;\n\tBlockBitNo=BlockNumber%8;\n"
      "//------VARIABLE DELARATION-----------\n\n//------CALCULATIONS-----------\n";
  // A reversed block gets a nonzero entry, such as 8 for block 3, and a forward block 0. The
  // calculation tests only for nonzero: then the error is process value minus set point, otherwise
  // the opposite. The assignments stand inside NewPID_Cal and so run at each call, replacing the
  // values in the head.
  for (int i = 0; i < count; ++i) {
    text += os::Format("\tFOR_REV[%d]=%d;\n", i, table.directions[i] != 0 ? 1 << i : 0);
  }
  return text + kPidCalculation;
}

std::string GenerateTimePropPwmSource(const model::TimePropPwmTable& table) {
  const int count = std::clamp(table.count, 0, model::kTimePropPwmChannels);
  // Kind 0 is a register and kind 1 a constant, the reverse of LinearizationValue. The assignment
  // in target is attached only to a known kind; otherwise the variable keeps its initial 0, and
  // with a cycle time of 0 the tick function holds the output off.
  const auto value = [](const model::Operand& operand, const std::string& target) -> std::string {
    if (operand.kind == 0) {
      return os::Format(
          "\t\tTemp  = (Data_Reg_Arry[((%d)*2)+1]);\n\t\tVal = (Temp << 8) & (0xff00);\n"
          "\t\tTemp = (Data_Reg_Arry[((%d)*2)]) & (0x00ff);\n"
          "\t\tVal = (unsigned short)((Val) | (Temp));\n%s",
          operand.number, operand.number, target.c_str());
    }
    if (operand.kind == 1)
      return os::Format("\t\tVal=(unsigned short)%d;\n%s", operand.number, target.c_str());
    return "";
  };
  std::string call = kTimePropPwmHead;
  // The closing brace in front ends PWM_Call. Collecting the second function separately lets one
  // pass over the channels fill both.
  std::string tick =
      "}\n\nvoid PWM_Ramp_Time(void)\n{\n\tunsigned int Temp;\n\tunsigned short Val;\n"
      "\tfloat PWM_SlopeofLine[12];\n";
  for (int i = 0; i < count; ++i) {
    const std::string at = i < 8 ? "[0]" : "[1]";
    const int set = 1 << (i % 8);
    const model::Operand& enable = table.enableBits[i];
    // The kind is the index into this list, so the range test below has to fit its length. An
    // unknown kind produces no statements, and the enable bit is then not set by this source.
    constexpr const char* kEnableAreas[] = {"InternalCoil", "OutputCoil", "InputCoil"};
    std::string enableText;
    if (enable.kind >= 0 && enable.kind <= 2) {
      enableText = os::Format(
          "\t\tVal=(%s[%d])&(%d);\n\t\tif(Val)\n\t\t{\n\t\t\tPWM_EnableBit%s=PWM_EnableBit%s | "
          "%d;\n"
          "\t\t}\n\t\telse\n\t\t{\n\t\t\tPWM_EnableBit%s=PWM_EnableBit%s & %d;\n\t\t}\n",
          kEnableAreas[enable.kind], enable.number / 8, 1 << (enable.number % 8), at.c_str(),
          at.c_str(), set, at.c_str(), at.c_str(), 255 - set);
    }
    const model::Operand& output = table.outputBits[i];
    std::string outputText;
    if (output.kind == 0 || output.kind == 1) {
      const char* area = output.kind == 0 ? "InternalCoil" : "OutputCoil";
      const int byte = output.number / 8;
      const int mask = 1 << (output.number % 8);
      // Copies the channel's output bit to its coil without touching the rest of the byte: number
      // 10 is byte 1, set with mask 4 and cleared with 251. Input coils are not accepted as an
      // output.
      outputText = os::Format(
          "\t\tif(PWM_OutputBit%s & %d)\n\t\t{\n\t\t\t(%s[%d])=(%s[%d])|(%d);\n\t\t}\n\t\telse\n"
          "\t\t{\n\t\t\t(%s[%d])=(%s[%d])&(%d);\n\t\t}\n",
          at.c_str(), set, area, byte, area, byte, mask, area, byte, area, byte, 255 - mask);
    }
    const std::string index = std::to_string(i);
    call += FillHoles(
        kPwmCallChannel,
        {{"ENABLE", enableText},
         {"CYCLE", value(table.cycleTimes[i], "\t\tCycle_Time[" + index + "]=Val;\n\n")},
         {"DUTY", value(table.dutyCycles[i], "\t\tDuty_Cycle_Time[" + index + "]=Val;\n\n")},
         {"I", index},
         {"OUTPUT", outputText}});
    tick += FillHoles(kPwmTickChannel, {{"AT", at},
                                        {"SET", std::to_string(set)},
                                        {"CLEAR", std::to_string(255 - set)},
                                        {"I", index}});
  }
  return call + tick + "}\n";
}

// Puts the same channel pieces into one of two programs. In the ordinary form AnalogTotaliser
// reads the inputs itself and the clock step is common to the channels. In the timer-driven form
// the inputs are fetched by a separate MoveAnalogInput, AnalogTotaliser uses what that left in
// AnalogTotalInput, and DeltaTimeCalculation is added.
std::string GenerateTotalizerSource(const model::TotalizerTable& table, bool timerDrivenForm,
                                    bool wordCounters) {
  const int count = std::clamp(table.count, 0, model::kTotalizerChannels);
  // The timer-driven form always reaches counters a byte at a time.
  const bool words = wordCounters && !timerDrivenForm;
  // Kind 1 is a counter, kind 2 a register that holds the number of the register pair, and other
  // kinds name the pair directly. storeTotal must treat the kinds in the same way, or a total
  // would be read from one place and written to another.
  const auto readTotal = [](const model::Operand& output) {
    switch (output.kind) {
      case 1:
        return os::Format("TotalCounter(%d)", output.number);
      case 2:
        return os::Format("TotalDouble(TotalRegister(%d))", output.number);
    }
    return os::Format("TotalDouble(%d)", output.number);
  };
  const auto storeTotal = [](const model::Operand& output, int i) {
    switch (output.kind) {
      case 1:
        return os::Format("TotalStoreCounter(%d,AnalogTotalOutput[%d])", output.number, i);
      case 2:
        return os::Format("TotalStoreDouble(TotalRegister(%d),AnalogTotalOutput[%d])",
                          output.number, i);
    }
    return os::Format("TotalStoreDouble(%d,AnalogTotalOutput[%d])", output.number, i);
  };
  // For an input, kind 1 is the indirect form: with 40 in the named register the sample is taken
  // from D0040. For an output the same kind number means a counter.
  const auto readInput = [](const model::Operand& input) {
    return input.kind == 1 ? os::Format("TotalRegister(TotalRegister(%d))", input.number)
                           : os::Format("TotalRegister(%d)", input.number);
  };
  std::string restore, channels, samples, times;
  for (int i = 0; i < count; ++i) {
    const std::string at = i < 8 ? "[0]" : "[1]";
    const int set = 1 << (i % 8);
    const model::Operand& enable = table.enableBits[i];
    // Resumes the total from the whole number kept in its output place. PrevAnalogInput serves as
    // a carrier and is set back to 0 afterwards, because the first trapezoid of the ordinary form
    // would otherwise average the old total in as if it were an input sample.
    restore += os::Format(
        "\t//--------------------------------------------------------------------\n"
        "\t\tPrevAnalogInput[%d]=%s;\n\tAnalogTotal[%d]=(double)(PrevAnalogInput[%d]);\n"
        "\tPrevAnalogInput[%d]=0;\n"
        "\t//--------------------------------------------------------------------\n\n",
        i, readTotal(table.outputs[i]).c_str(), i, i, i);
    // Only kind 0, an internal coil, produces the statements that set or clear the channel's
    // enable bit.
    const std::string enableText =
        enable.kind != 0
            ? ""
            : os::Format(
                  "\t\tVal=(InternalCoil[%d])&(%d);\n\t\tif(Val)\n\t\t{\n"
                  "\t\t\tTotal_Enablebit%s=Total_Enablebit%s | %d;\n\t\t}\n"
                  "\t\telse\n\t\t{\n\t\t\tTotal_Enablebit%s=Total_Enablebit%s & %d;\n\t\t}\n",
                  enable.number / 8, 1 << (enable.number % 8), at.c_str(), at.c_str(), set,
                  at.c_str(), at.c_str(), 255 - set);
    const std::string total = readTotal(table.outputs[i]);
    const std::string store = storeTotal(table.outputs[i], i);
    const std::string input = readInput(table.inputs[i]);
    // Filled in two steps because the reset check has holes of its own. This step inserts it and
    // leaves the other holes standing; the next one fills those of the channel and of the inserted
    // check together.
    const std::string channel = FillHoles(timerDrivenForm ? kTimerDrivenChannel : kTotaliserChannel,
                                          {{"RESET_CHECK", kTotalResetCheck}});
    channels += FillHoles(channel, {{"AT", at},
                                    {"SET", std::to_string(set)},
                                    {"CLEAR", std::to_string(255 - set)},
                                    {"I", std::to_string(i)},
                                    {"READ_TOTAL", total},
                                    {"ENABLE", enableText},
                                    {"READ_INPUT", input},
                                    {"STORE_TOTAL", store}});
    // Collected on each pass but used in the timer-driven form alone, as the bodies of its two
    // extra functions.
    samples += os::Format("\t\t\tAnalogTotalInput[%d]=(unsigned short)(%s);\n", i, input.c_str());
    times += os::Format("\t\t\tDeltaTime[%d]=NewTime-OldTime[%d];\n", i, i);
  }
  const std::string helpers =
      FillHoles(kTotalHelpers, {{"COUNTER_READ", words ? kWordCounterRead : kByteCounterRead},
                                {"COUNTER_WRITE", words ? kWordCounterWrite : kByteCounterWrite}});
  if (!timerDrivenForm) {
    return FillHoles(kTotalizerHead, {{"HELPERS", helpers}}) + restore + kTotaliserHead + channels +
           "\t//****************************************************************\n\n\n}\n";
  }
  // The head of this form ends before Update_totaliser_values, so that function is opened here,
  // whereas the ordinary head already contains its opening and declarations.
  return FillHoles(kTimerDrivenTotalizerHead, {{"HELPERS", helpers}}) +
         "void Update_totaliser_values(void)\n{\n" + restore +
         "}\n\nvoid AnalogTotaliser(void)\n{\n"
         "//****************************************************************\n"
         "\tunsigned int Temp,TempOutputVal;\n\tunsigned short Val;\n" +
         channels + "}\n\nvoid MoveAnalogInput(void)\n{\n" + samples +
         "}\n\nvoid DeltaTimeCalculation(void)\n{\n" + times + "}\n";
}

// True for the 800x600 graphic class, for models with an Ethernet port and for the 721.
// GenerateTotalizerSource does not ask this itself: its caller passes the choice in as
// wordCounters, and the timer-driven form overrides it.
bool KeepsCountersAsWords(model::ProductId id) {
  return model::GetDisplayClass(id) == model::DisplayClass::Graphic800x600 ||
         model::ModelHasEthernetPort(id) || id == 721;
}

}  // namespace orvek::fblocks
