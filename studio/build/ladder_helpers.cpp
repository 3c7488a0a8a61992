/*
 * Builds C source text for ladder block code from constant templates whose holes are filled here.
 * The definitions text opens Ladder.c, and the helper functions come later in it. The templates
 * lean on each other: LadderArea repeats the header's array sizes as limits, and one list of
 * prototypes feeds both the header and the helpers. The header and the helpers must get the same
 * settings, because the word form of the counter code names a variable that the header declares
 * under that setting. The helper text ends inside an open function, which the caller has to close.
 */
#include "studio/build/ladder_helpers.h"

#include "platform/os/text.h"
#include "studio/fblocks/c_text.h"

namespace orvek::build {
namespace {

// The hooks through which the simulation watches every access. Block code built for a panel calls
// none of them.
constexpr const char* kAccessHooks[] = {
    "WriteInternalCoil",  "ReadInternalCoil",  "WriteSystemCoil",      "ReadSystemCoil",
    "WriteInputCoil",     "ReadInputCoil",     "WriteOutputCoil",      "ReadOutputCoil",
    "WriteDataRegister",  "ReadDataRegister",  "WriteSystemRegister",  "ReadSystemRegister",
    "WriteTimerRegister", "ReadTimerRegister", "WriteCounterRegister", "ReadCounterRegister",
};

// One declaration per line, because LadderHeaderSource puts extern before each line it keeps. A
// signature changed here has to change in kHelpers too, or the C compiler meets conflicting
// declarations. TagType 1 moves two bytes and other values four; with 3 the four bytes are handled
// as a float. Operand numbers for the memory areas are byte offsets, so data register 12 is offset
// 24.
constexpr const char* kHelperPrototypes =
    R"(unsigned char EEPROM_sequential_read(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr, unsigned char size);
unsigned char eeprom_page_WriteBy(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr,unsigned char size);
unsigned int GetBytes(unsigned char TypeOfOp1, unsigned int Op1, unsigned char TagType );
void WriteBytes(unsigned char TypeOfOp2, unsigned int Op2, unsigned int WriteData, unsigned char TagType  );
void Move(unsigned char TypeOfOp1, unsigned int Op1, unsigned char TypeOfOp2, unsigned int Op2, unsigned char TagType);
unsigned int DataCompare ( unsigned char TypeOfOp1, unsigned int Op1, unsigned char TypeOfOp2, unsigned int Op2, unsigned char TagType, unsigned char Operation );
void BitOnOff(unsigned char BitType,unsigned int RegisterNumber,unsigned int TurnOn,unsigned char OutputType,unsigned char BitStatus,unsigned char HSTimerFlag);
void Math(unsigned char TypeOfOp1, unsigned int Op1, unsigned char TypeOfOp2, unsigned int Op2, unsigned char TypeOfOp3, unsigned int Op3,unsigned char TagType, unsigned char Operation);
void Data_Conversion(unsigned char TypeOfOp1, unsigned int Op1, unsigned char TypeOfOp2, unsigned int Op2, unsigned char TagTypeOp1, unsigned char TagTypeOp2,unsigned char Operation);
)";

// The hook declarations must come before the hook macros: a macro defined first would expand
// inside the declaration of the same name and break it. Each text put into a hole ends its own
// last line, so an empty one leaves no gap. The array sizes must equal those of the definitions:
// CounterRegister has 712 bytes, which is 178 counters of four bytes, and TimerRegister 256, which
// is 128 timers of two.
constexpr const char* kHeader = R"(#ifndef LADDER_H
#define LADDER_H
extern unsigned char *DataReg,Data_Reg_Arry[2000],TimerRegister[256];
extern unsigned char *Coil;
extern unsigned char Carry,CounterCoil[16],DnCoil[16],OutputCoil[14],SystemCoil[14],InputCoil[14],InternalCoil[626];
extern unsigned char TimerOut[16],TimerON[16],Delay100ms[68],Delay1sec[40];
extern unsigned char Sys_Reg_Arry[256];
extern volatile unsigned char SLV_REN;
extern float SpFloatReg[5];
extern float *SpShFloatPtr;

extern unsigned char ReadEEPTemp_Cnt[2];
extern unsigned char TimerState[128],TimerDecrement[128],CntState[178],CntInputFlag[23],CntInputPrevFlag[23],CntDnInputFlag[23],CntDnInputPrevFlag[23],CntrCarry[178],UDCntDnPulseFlag[23],DataConversionCarry;
extern float* SpFloatVal;
extern unsigned char FastTimer;
extern unsigned int Temp,TimerCount;
extern unsigned short TempVal,*TempPtr,*SpShPtr;
extern unsigned int BitSet[32];
extern unsigned int BitReSet[16];

extern const unsigned int RotateLeft32[32];
extern const unsigned int RotateLeft16[16];
extern const unsigned int RotateRight16[16];
extern const unsigned int RotateRight32[32];
extern unsigned char Temp_Log[4],Temp_Result[4];
extern float Log_Var;

extern int Log_Result;

extern float Log_Temp;

extern unsigned char CounterRegister[712];
{{WORD_COUNTERS}}{{HOOK_DECLARATIONS}}{{HOOK_MACROS}}extern unsigned char ReadEEPROM(unsigned char HiAddr,unsigned char LoAddr);
extern void WriteEEPROM(unsigned char HiAddr,unsigned char LoAddr,unsigned char Byte);
extern void QuicktickInit(void);
extern void Quicktick(void);
extern void SERV_EXECUTE_PLC_LOGIC_BLOCK(unsigned char *BlockName);
extern void ExecuteLogic(unsigned int command, unsigned char *BlockName);
{{PROTOTYPES}}#endif
)";

// Gives storage to names that the header declares extern, such as Temp and FastTimer. SpRegister
// is itself extern here, so its storage lies elsewhere. Each union lays a four-byte array over
// integers, so that a 32-bit value can be put together or taken apart byte by byte.
constexpr const char* kDefinitions = R"(#include "string.h"
#include "math.h"
#include "Ladder.h"
float SpFloatReg[5];
float *SpShFloatPtr;
unsigned char ReadEEPTemp_Cnt[2];
extern unsigned int SpRegister[20];
unsigned char FastTimer;
unsigned int Temp,TimerCount;
unsigned short TempVal,*TempPtr,*SpShPtr;
{{ROTATE_TABLES}}unsigned char Temp_Log[4],Temp_Result[4];
float Log_Var;
int Log_Result;
float Log_Temp;
union Log_Convertor
{
	 unsigned char Temp_Log[4];
	 unsigned int Log_Var;
	 unsigned int Temp_Const;
};

union Log_Convertor LogObj;

union Result_Convertor
{
	 unsigned char Temp_Result[4];
	 int Log_Result;
};

union Result_Convertor ResultObj;

void SERV_EXECUTE_PLC_LOGIC_BLOCK(unsigned char *BlockName);
)";

// Every operand is reached a byte at a time, so no access is misaligned, and a byte outside its
// area reads as 0 and is not written: no pointer or double word can reach a neighbouring area.
constexpr const char* kHelpers = R"(
union LadderValue
{
	float FloatData;
	unsigned int IntData;
};

static unsigned char *LadderArea(unsigned char Type, unsigned int *Size)
{
	switch(Type)
	{
	case 'D': *Size=2000; return DataReg;
	case 'T': *Size=256; return TimerRegister;
	case 'S': *Size=256; return Sys_Reg_Arry;
	case 'J': *Size=626; return Coil;
	case 'U': *Size=14; return InputCoil;
	case 'L': *Size=14; return OutputCoil;
	case 'C': *Size=712; return CounterRegister;
	}
	*Size=0;
	return 0;
}

static void LadderReadArea(unsigned char Type, unsigned int Offset, unsigned char *Data, unsigned int Count)
{
	unsigned int Size,i;
	unsigned char *Area=LadderArea(Type,&Size);
	for(i=0;i<Count;i++)
		Data[i]=(Area!=0 && Offset+i<Size && Offset+i>=Offset) ? Area[Offset+i] : 0;
}

static void LadderWriteArea(unsigned char Type, unsigned int Offset, const unsigned char *Data, unsigned int Count)
{
	unsigned int Size,i;
	unsigned char *Area=LadderArea(Type,&Size);
	for(i=0;i<Count;i++)
		if(Area!=0 && Offset+i<Size && Offset+i>=Offset)
			Area[Offset+i]=Data[i];
}

/* The byte offset of the data register whose number the data register at Offset holds. */
static unsigned int LadderPointer(unsigned int Offset)
{
	unsigned char Data[2];
	LadderReadArea('D',Offset,Data,2);
	return ((Data[1]<<8)|Data[0])*2;
}

static void LadderSetStatus(unsigned char Failed)
{
	if(Failed)
		*(SystemCoil+0)=*(SystemCoil+0) | 1;
	else
		*(SystemCoil+0)=*(SystemCoil+0) & 254;
}

static void LadderStartFastTimer(unsigned char Start)
{
	if(FastTimer!=Start)
	{
		FastTimer=Start;
		QuicktickInit();
	}
}

void BitOnOff(unsigned char BitType,unsigned int RegisterNumber,unsigned int TurnOn,unsigned char OutputType,unsigned char BitStatus,unsigned char HSTimerFlag)
{
	unsigned int TurnOff=~(TurnOn);
	unsigned char *Target=0;
	if(BitType=='0' && RegisterNumber<626)
		Target=Coil+RegisterNumber;
	else if(BitType=='1' && RegisterNumber<14)
		Target=OutputCoil+RegisterNumber;
	else if(BitType=='2' && RegisterNumber<14)
		Target=SystemCoil+RegisterNumber;
	if(BitStatus==1 && OutputType!='2')
	{
		if(Target)
			*Target=*Target | TurnOn;
		if(HSTimerFlag=='1')
			LadderStartFastTimer(1);
	}
	else if(BitStatus==1 || OutputType=='0')
	{
		if(Target)
			*Target=*Target & TurnOff;
		if(HSTimerFlag=='1')
			LadderStartFastTimer(0);
	}
}

unsigned int GetBytes(unsigned char TypeOfOp1, unsigned int Op1, unsigned char TagType )
{
	unsigned char Data[4]={0,0,0,0};
	unsigned int TagSize=(TagType==1) ? 2 : 4;
	unsigned int ReturnValue;
	union LadderValue ValObj;
	switch(TypeOfOp1)
	{
	case 'D': case 'T': case 'S': case 'J': case 'U': case 'L':
		LadderReadArea(TypeOfOp1,Op1,Data,TagSize);
		break;
	case 'R':
		EEPROM_sequential_read(&Data[0],(Op1>>8)&0xFF,Op1&0xFF,TagSize);
		break;
	case 'C':
{{COUNTER_READ}}		break;
	case 'K': case 'H':
		if(TagType==3)
		{
			ValObj.FloatData=(float)(int)Op1;
			return ValObj.IntData;
		}
		return Op1;
	case '@':
		LadderReadArea('D',LadderPointer(Op1),Data,TagSize);
		break;
	default:
		return 0;
	}
		ReturnValue = ( (unsigned int)Data[3] << 24 ) | ( Data[2] << 16 ) | ( Data[1] << 8 ) | Data[0];
	return ReturnValue;
}

void WriteBytes(unsigned char TypeOfOp2, unsigned int Op2, unsigned int WriteData, unsigned char TagType  )
{
	unsigned char Data[4];
	unsigned int TagSize=(TagType==1) ? 2 : 4;
	Data[0]=WriteData & 0xFF;
	Data[1]=(WriteData>>8) & 0xFF;
	Data[2]=(WriteData>>16) & 0xFF;
	Data[3]=(WriteData>>24) & 0xFF;
	switch(TypeOfOp2)
	{
	case 'D': case 'T': case 'S': case 'J': case 'L':
		LadderWriteArea(TypeOfOp2,Op2,Data,TagSize);
		break;
	case 'R':
		/* A page write wraps at the end of its page, so each register is written alone. */
		eeprom_page_WriteBy(&Data[0],(Op2>>8)&0xFF,Op2&0xFF,2);
		if(TagSize==4)
			eeprom_page_WriteBy(&Data[2],((Op2+2)>>8)&0xFF,(Op2+2)&0xFF,2);
		break;
	case 'C':
{{COUNTER_WRITE}}		break;
	case '@':
		LadderWriteArea('D',LadderPointer(Op2),Data,TagSize);
		break;
	}
}

void Move(unsigned char TypeOfOp1, unsigned int Op1, unsigned char TypeOfOp2, unsigned int Op2, unsigned char TagType)
{
	unsigned int Data;
	Data = (unsigned int)GetBytes ( TypeOfOp1, Op1, TagType );
	WriteBytes ( TypeOfOp2, Op2, Data, TagType );
}

void Data_Conversion(unsigned char TypeOfOp1, unsigned int Op1, unsigned char TypeOfOp2, unsigned int Op2, unsigned char TagTypeOp1, unsigned char TagTypeOp2,unsigned char Operation)
{
	union LadderValue ValObj;
	unsigned int Data;
	if(Operation==0 || Operation==2)
	{
		Data=GetBytes(TypeOfOp1,Op1,TagTypeOp1);
		ValObj.FloatData=(float)Data;
		WriteBytes(TypeOfOp2,Op2,ValObj.IntData,TagTypeOp2);
	}
	else if(Operation==1 || Operation==3)
	{
		ValObj.IntData=GetBytes(TypeOfOp1,Op1,TagTypeOp1);
		ValObj.FloatData=ValObj.FloatData+(float)0.5;
		if(ValObj.FloatData<0)
			Data=(unsigned int)(int)ValObj.FloatData;
		else
			Data=(unsigned int)ValObj.FloatData;
		WriteBytes(TypeOfOp2,Op2,Data,TagTypeOp2);
	}
}

unsigned int DataCompare ( unsigned char TypeOfOp1, unsigned int Op1, unsigned char TypeOfOp2, unsigned int Op2, unsigned char TagType, unsigned char Operation )
{
	union LadderValue First,Second;
	First.IntData=GetBytes(TypeOfOp1,Op1,TagType);
	Second.IntData=GetBytes(TypeOfOp2,Op2,TagType);
	if(TagType==3)
	{
		switch(Operation)
		{
		case 0: return First.FloatData==Second.FloatData;
		case 1: return First.FloatData>Second.FloatData;
		case 2: return First.FloatData<Second.FloatData;
		case 3: return First.FloatData>=Second.FloatData;
		case 4: return First.FloatData<=Second.FloatData;
		}
		return 0;
	}
	switch(Operation)
	{
	case 0: return First.IntData==Second.IntData;
	case 1: return First.IntData>Second.IntData;
	case 2: return First.IntData<Second.IntData;
	case 3: return First.IntData>=Second.IntData;
	case 4: return First.IntData<=Second.IntData;
	}
	return 0;
}

void Math(unsigned char TypeOfOp1, unsigned int Op1, unsigned char TypeOfOp2, unsigned int Op2, unsigned char TypeOfOp3, unsigned int Op3,unsigned char TagType, unsigned char Operation)
{
	union LadderValue First,Second,Result;
	unsigned int Remainder=0;
	unsigned int TagSize=(TagType==1) ? 2 : 4;
	if(Operation<'0' || Operation>'3')
		return;
	First.IntData=GetBytes(TypeOfOp1,Op1,TagType);
	Second.IntData=GetBytes(TypeOfOp2,Op2,TagType);
	/* The pointer is resolved once, so that the remainder lands right after the quotient. */
	if(TypeOfOp3=='@')
	{
		Op3=LadderPointer(Op3);
		TypeOfOp3='D';
	}
	if(Operation=='0' || Operation=='2')
	{
		if(TagType==3)
		{
			Result.FloatData=(Operation=='0') ? First.FloatData+Second.FloatData : First.FloatData*Second.FloatData;
			WriteBytes(TypeOfOp3,Op3,Result.IntData,3);
		}
		else
		{
			Result.IntData=(Operation=='0') ? First.IntData+Second.IntData : First.IntData*Second.IntData;
			WriteBytes(TypeOfOp3,Op3,Result.IntData,2);
			LadderSetStatus(Result.IntData==0xFFFFFFFF);
		}
	}
	else if(Operation=='1')
	{
		if(TagType==3)
		{
			Result.FloatData=First.FloatData-Second.FloatData;
			WriteBytes(TypeOfOp3,Op3,Result.IntData,3);
		}
		else
		{
			Result.IntData=First.IntData-Second.IntData;
			WriteBytes(TypeOfOp3,Op3,Result.IntData,TagType);
			LadderSetStatus(First.IntData<Second.IntData);
		}
	}
	else if(TagType==3)
	{
		LadderSetStatus(Second.FloatData==(float)0.0);
		Result.IntData=0;
		if(Second.FloatData!=(float)0.0)
			Result.FloatData=First.FloatData/Second.FloatData;
		WriteBytes(TypeOfOp3,Op3,Result.IntData,3);
	}
	else
	{
		LadderSetStatus(Second.IntData==0);
		Result.IntData=0;
		if(Second.IntData!=0)
		{
			Result.IntData=First.IntData/Second.IntData;
			Remainder=First.IntData%Second.IntData;
		}
		WriteBytes(TypeOfOp3,Op3,Result.IntData,TagType);
		WriteBytes(TypeOfOp3,Op3+TagSize,Remainder,TagType);
	}
}

)";

// Fills Data and then leaves the switch, so that GetBytes joins the bytes, low byte first: 0x34
// and 0x12 give 0x1234. TagType 1 reads just two bytes of a four-byte counter.
constexpr const char* kByteCounterRead = "\t\tLadderReadArea('C',Op1,Data,TagSize);\n";
// WriteBytes has already split the value into Data, low byte first. Bytes past the end of the area
// are dropped one by one, while those before it are still written.
constexpr const char* kByteCounterWrite = "\t\tLadderWriteArea('C',Op2,Data,TagSize);\n";
// These units keep a counter as two 16-bit words, and always move all 32 bits of it.
constexpr const char* kWordCounterRead = R"(		if(Op1/2+1<356)
			return Access_Counter[Op1/2] | ((unsigned int)Access_Counter[Op1/2+1]<<16);
		return 0;
)";
// Op2 is a byte offset, and halving it gives the word index. The limit of 356 words equals 712
// bytes: offset 708 gives words 354 and 355 and is written, while 710 would need word 356, so
// neither half is stored. The read form has the same test and returns straight from GetBytes, past
// the joining of Data.
constexpr const char* kWordCounterWrite = R"(		if(Op2/2+1<356)
		{
			Access_Counter[Op2/2]=WriteData & 0xFFFF;
			Access_Counter[Op2/2+1]=(WriteData>>16) & 0xFFFF;
		}
)";

// The extern names serve as addresses that bound the sections; _bend and _edata lie just past the
// last byte. The start values are copied from the address of end onward. Running this puts the
// variables of those sections back to their start values, so it belongs before block code that
// keeps state there, and a later call loses that state.
constexpr const char* kCopyDataSection = R"(void Copy_data_section(void)
{
extern char _bstart,_bend,_data,_edata,end;
char *src,*dst;
for(dst = &_bstart;dst< &_bend;dst++)
*dst=0;
src = &end;
dst = &_data;
while (dst < &_edata)
{
*dst++ = *src++;
}
}
)";

// Entry k of a left table has the top k + 1 bits of a word of `bits` set, of a right table the
// bottom k + 1.
std::string RotateTable(const char* name, int bits, bool left) {
  std::string table = os::Format("const unsigned int %s[%d]={", name, bits);
  // The 64-bit type is needed because bits can be 32, and shifting a 32-bit one by 32 places is
  // undefined.
  const unsigned long long all = (1ULL << bits) - 1;
  for (int k = 0; k < bits; ++k) {
    const unsigned long long low = (1ULL << (k + 1)) - 1;
    // For 16 bits and k = 3, low is 0x000F and all >> 4 is 0x0FFF; clearing the latter from all
    // leaves 0xF000. The outer mask also cuts off the bits that the complement sets above the
    // word. At the last k the shift gives 0, so the whole word is set.
    const unsigned long long mask = left ? all & ~(all >> (k + 1)) : low;
    // The star takes bits / 4 as the number of digits, so a 16-bit entry has four and a 32-bit one
    // eight. The mask must stay an unsigned long long to match llX.
    table += os::Format("%s0x%0*llX", k ? "," : "", bits / 4, mask);
  }
  return table + "};\n";
}

}  // namespace

// Makes a declaration and an empty macro for each hook, then lets the kind of write decide whether
// the macros go in. Where they do, a hook call in a source that includes this header vanishes and
// its argument is not evaluated. A saved project gets the macros as well, since the test is for
// Simulation alone.
std::string LadderHeaderSource(const LadderSourceSettings& settings) {
  std::string declarations;
  std::string macros;
  for (const char* hook : kAccessHooks) {
    declarations += os::Format("extern void %s(unsigned int TagAddr);\n", hook);
    macros += os::Format("#define %s(S) \n", hook);
  }
  std::string prototypes;
  for (const std::string_view line : os::Lines(kHelperPrototypes)) {
    // The two names differ in case, so each needs its own test. Both routines stay out of the
    // header but are declared in Ladder.c, where LadderHelpersSource writes the whole list.
    if (line.starts_with("unsigned char EEPROM") || line.starts_with("unsigned char eeprom")) {
      continue;
    }
    prototypes += "extern " + std::string(line) + "\n";
  }
  const bool simulation = settings.kind == WriteKind::Simulation;
  return fblocks::FillHoles(
      kHeader,
      {{"WORD_COUNTERS", settings.wordCounters ? "extern unsigned short *Access_Counter;\n" : ""},
       {"HOOK_DECLARATIONS", declarations},
       {"HOOK_MACROS", simulation ? "" : macros},
       {"PROTOTYPES", prototypes}});
}

// Takes no settings, as the text is the same for any project. The names and lengths of the tables
// must match the extern lines of kHeader, which Ladder.c includes.
std::string LadderDefinitionsSource() {
  const std::string tables =
      RotateTable("RotateLeft32", 32, true) + RotateTable("RotateLeft16", 16, true) +
      RotateTable("RotateRight16", 16, false) + RotateTable("RotateRight32", 32, false);
  return fblocks::FillHoles(kDefinitions, {{"ROTATE_TABLES", tables}});
}

// The prototypes go first because the helpers call one another, and an EEPROM routine, by these
// declarations. Among the helpers, an operand of type '@' is followed once: if the data register
// at the given offset holds 12, the access goes to byte 24 of the data area. Integer division
// stores the remainder TagSize bytes after the quotient; a zero divisor stores 0 for both and sets
// bit 0 of the first system coil byte.
std::string LadderHelpersSource(const LadderSourceSettings& settings) {
  const bool words = settings.wordCounters;
  // The last piece opens the dispatcher and leaves its brace open, so whatever the caller appends
  // lands inside that function until it writes the closing brace.
  return kHelperPrototypes +
         fblocks::FillHoles(kHelpers,
                            {{"COUNTER_READ", words ? kWordCounterRead : kByteCounterRead},
                             {"COUNTER_WRITE", words ? kWordCounterWrite : kByteCounterWrite}}) +
         CopyDataSectionSource() +
         "void SERV_EXECUTE_PLC_LOGIC_BLOCK(unsigned char *BlockName)\n{\n";
}

// A function of its own because the Ladder.c without logic needs the same text but none of the
// helpers.
std::string CopyDataSectionSource() { return kCopyDataSection; }

}  // namespace orvek::build
