/*
 * Generates the C files that carry a project's ladder logic and writes them to a folder.
 * GenerateLadderSources picks the set by the kind of write and by whether the project needs ladder
 * code, collecting the code and timers of each block on the way. The generated files depend on
 * each other: ExecuteLogic.c calls the dispatcher in Ladder.c and the tick in tuktimerisr.c, and
 * coilinit.c resets arrays that the tick file defines. Array sizes and prescaler values are
 * repeated across the templates and have to be changed together. WriteSourceSet then stores the
 * texts and removes files that are out of date.
 */
#include "studio/build/ladder_sources.h"

#include <algorithm>

#include "ladder/block/block_file.h"
#include "ladder/block/operand.h"
#include "platform/os/text.h"
#include "studio/build/family_routines.h"
#include "studio/build/ladder_helpers.h"
#include "studio/fblocks/c_text.h"

namespace orvek::build {
namespace {

// Two bytes each make up the 256 of TimerRegister, and one bit each the 16 bytes of TimerON.
constexpr int kTimerCount = 128;
// Four bytes each make up the 712 of CounterRegister.
constexpr int kCounterCount = 178;

// The low eight bits of command choose the action. From 30 to 99 they also carry an output's
// position, and from 100 an input's: 45 less 30 is 15, which is byte 1 and bit 7, and 113 less 100
// is 13, which is byte 1 and bit 5. The hole for more commands stands inside the if chain, so any
// text put there must go on with else if and use numbers from 4 to 29.
constexpr const char* kExecuteLogic =
    R"(extern void SERV_EXECUTE_PLC_LOGIC_BLOCK(unsigned char *BlockName);
extern void TukLogicTimerISR();
extern void Copy_data_section(void);
extern void Quicktick(void);
extern void ImmediateOutputs(unsigned char ByteIndex,unsigned char BitIndex);
extern void ImmediateInputs(unsigned char ByteIndex,unsigned char BitIndex);
{{ANALOG_DECLARATIONS}}void ExecuteLogic(unsigned int command, unsigned char *BlockName)
{
		unsigned char opr1,opr2;
		unsigned char flag=(unsigned char)command;
		if(flag==0)
			Copy_data_section();
		else if(flag==1)
			SERV_EXECUTE_PLC_LOGIC_BLOCK(BlockName);
		else if(flag==2)
			TukLogicTimerISR();
		else if(flag==3)
			Quicktick();
{{ANALOG_COMMANDS}}		else if(flag>=30 && flag<100)
		{
		flag=flag-30;
		opr1=flag/8;
		opr2=flag%8;
		ImmediateOutputs(opr1,opr2);
		}
		else if(flag>=100)
		{
		flag=flag-100;
		opr1=flag/8;
		opr2=flag%8;
		ImmediateInputs(opr1,opr2);
		}
}
)";

constexpr const char* kAnalogCommands = R"(		else if(flag==4)
			Initanalog();
		else if(flag==5)
			READ_ADC();
		else if(flag==6)
			DAC_WRITE();
)";

constexpr const char* kCoilInit = R"(extern unsigned char CounterCoil[16],DnCoil[16];
extern unsigned char TimerOut[16],TimerON[16],Delay100ms[68],Delay1sec[40];
extern volatile unsigned char SLV_REN;
extern unsigned char TimerState[128],TimerDecrement[128],CntState[178],CntInputFlag[23],CntInputPrevFlag[23],CntDnInputFlag[23],CntDnInputPrevFlag[23],CntrCarry[178],UDCntDnPulseFlag[23];
unsigned char i;

void InitTuk(void)
{
{{BODY}}}
)";

// The prescalers get the same values that the tick reloads, 10 and 100. With ticks of 10 ms these
// make 100 ms and 1 s; a different value here would change the length of the first period.
constexpr const char* kCoilInitBody = R"(		for(i=0;i<16;i++)
		{
		CounterCoil[i]=0;
		DnCoil[i]=0;
		TimerOut[i]=0;
		TimerON[i]=0;
		}
		for(i=0;i<68;i++)
		Delay100ms[i]=10;
		for(i=0;i<40;i++)
		Delay1sec[i]=100;
)";

// Declares what it needs itself, because no Ladder.h is written for a project without ladder code.
constexpr const char* kLogicFreeDeclarations = R"(#include "string.h"
#include "math.h"

extern unsigned char *DataReg,Data_Reg_Arry[2000],TimerRegister[256],CounterRegister[712];
extern unsigned char *Coil;
extern unsigned int Temp;
extern unsigned char Carry,CounterCoil[16],DnCoil[16],OutputCoil[14],SystemCoil[14];
extern unsigned char TimerOut[16],TimerON[16],Delay100ms[68],Delay1sec[40];

extern unsigned char Sys_Reg_Arry[256];
extern volatile unsigned char SLV_REN;

extern unsigned char TimerState[128],TimerDecrement[128],CntState[178],CntInputFlag[23],CntInputPrevFlag[23],CntDnInputFlag[23],CntDnInputPrevFlag[23],CntrCarry[178],UDCntDnPulseFlag[23],DataConversionCarry;
extern float* SpFloatVal;
extern unsigned char EEPROM_sequential_read(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr, unsigned char size);
extern unsigned char eeprom_page_WriteBy(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr,unsigned char size);
extern void ExecuteLogic(unsigned int command, unsigned char *BlockName);
void SERV_EXECUTE_PLC_LOGIC_BLOCK(unsigned char *BlockName);


unsigned char FastTimer;
)";

// Each block is an if of its own inside the dispatcher, and its braces keep the Ladder_Var locals
// apart from those of the other blocks. A block with empty code leaves a branch that does nothing.
constexpr const char* kBlockBranch = R"(
  if(strcmp((const char *)BlockName,{{NAME}})==0)
  {

unsigned int Ladder_Var0,Ladder_Var1,Ladder_Var2,Ladder_Var3,Ladder_Var4,Ladder_Var5;
unsigned int Ladder_Var10,Ladder_Var11,Ladder_Var12,Ladder_Var13,Ladder_Var14,Ladder_Var15;
{{CODE}}

  }

)";

// The pieces that both forms of the timer tick share: the routine's start, the loop over the
// listed timers that are enabled, the read of a timer's register and the store of what is left.
constexpr const char* kTickOpening = R"(extern void ReadTimerRegister(unsigned int TagAddr);
extern void WriteTimerRegister(unsigned int TagAddr);
void TukLogicTimerISR()
{
unsigned int Ladder_Var0,Ladder_Var10,Ladder_Var11,Ladder_Var12,Ladder_Var13,Ladder_Var14,Ladder_Var19;
	unsigned char RegisterNumber;
	unsigned char BitNumberInRegister;
	unsigned int Data,Data1;
	int i;
)";
// Timer 13 gives byte 1 and bit 5, so TimerON[1] is tested with 0x20. The loop and the if stay
// open here, and kStoreTimerBack closes both.
constexpr const char* kEachEnabledTimer = R"(	for(i=0; i<TimerIndex;i++)
	{
	RegisterNumber = Timers[i]/BitsPerRegister;
	BitNumberInRegister = (Timers[i]%BitsPerRegister);
	if(TimerON[RegisterNumber] & BitSet[BitNumberInRegister])
	{
)";
// Timer 5 lies in bytes 10 and 11, low byte first. The read hook is called for both bytes before
// either is used.
constexpr const char* kReadTimer = R"(	ReadTimerRegister(Timers[i]*2);
	ReadTimerRegister((Timers[i]*2)+1);
	Data=0;
	Data=*(TimerRegister+(Timers[i]*2)+1);
	Data=Data<<8;
	Data1=*(TimerRegister+(Timers[i]*2));
	Data=Data | Data1;
)";
// Starts with else, so the text before it must end with the complete if on Data. A value of 300 is
// stored as 0x2C and then 0x01, and the write hooks follow the store.
constexpr const char* kStoreTimerBack = R"(	else
	{
	*(TimerRegister+(Timers[i]*2))= Data  & 0x000000FF;
	*(TimerRegister+(Timers[i]*2)+1)= (Data  & 0x0000FF00)>>8;
	WriteTimerRegister(Timers[i]*2);
	WriteTimerRegister((Timers[i]*2)+1);
	}
	}
	}
)";

// The prescalers start loaded, so that a timer's first period is as long as every other.
constexpr const char* kTimerTick = R"(
const int Timers[200]{{TIMERS}};
int TimerIndex={{TIMER_COUNT}};
extern unsigned char *DataReg,Data_Reg_Arry[2000],TimerRegister[256],CounterRegister[712];
extern unsigned char *Coil;
unsigned char TimerOut[16],TimerON[16];
unsigned char TimerState[128]={0};
unsigned char TimerDecrement[128]={0};
unsigned char CntState[178]={0};
unsigned char CntInputFlag[23]={0};
unsigned char CntInputPrevFlag[23]={0};
unsigned char CntDnInputFlag[23]={0};
unsigned char CntDnInputPrevFlag[23]={0};
unsigned char CntrCarry[178]={0};
unsigned char UDCntDnPulseFlag[23]={0};
unsigned char DataConversionCarry=0;
float* SpFloatVal;
char BitsPerRegister= 8;
unsigned char Delay100ms[68]={{PRESCALERS_100MS}};
unsigned char Delay1sec[40]={{PRESCALERS_1S}};
unsigned char Flag=0;
{{BIT_SET}}unsigned int BitReSet[16] = {254,253,251,247,239,223,191,127};

extern unsigned int CurrentRateVal[5],PrevRateVal[5];
unsigned short MyRateFlag[5];
{{OPENING}}
{{EACH_ENABLED_TIMER}}	Flag=0;
	if(Timers[i]>=0 && Timers[i]<=30)
	{
	Flag=1;
	}
	else if(Timers[i]>=31 && Timers[i]<=95)
	{
	Delay100ms[Timers[i]-31]--;
	if(Delay100ms[Timers[i]-31]==0)
	{
	Delay100ms[Timers[i]-31]=10;
	Flag=1;
	}
	}
	else if(Timers[i]>=96 && Timers[i]<=127)
	{
	Delay1sec[Timers[i]-96]--;
	if(Delay1sec[Timers[i]-96]==0)
	{
	Delay1sec[Timers[i]-96]=100;
	Flag=1;
	}
	}
{{READ}}	if(Flag==1)
	if(Data>0)
	Data=Data-1;
	if(Data==0)
	{
	*(TimerRegister+(Timers[i]*2))= Data;
	*(TimerRegister+(Timers[i]*2)+1)= Data;
	WriteTimerRegister(Timers[i]*2);
	WriteTimerRegister((Timers[i]*2)+1);
	TimerDecrement[Timers[i]]=1;
	}
{{STORE_BACK}}{{RATE_SAMPLING}}}
)";

// TimerIndex is 0, so the loop over timers has no rounds and the rate sampling is what the tick
// does.
constexpr const char* kLogicFreeTimerTick = R"(
int Timers[200];
int TimerIndex=0;
extern unsigned char *DataReg,Data_Reg_Arry[2000],TimerRegister[256],CounterRegister[712];
extern unsigned char *Coil;
unsigned char TimerOut[16],TimerON[16];
char BitsPerRegister= 8;
unsigned char Delay100ms[40];
unsigned char Delay1sec[40];
{{BIT_SET}}unsigned int BitReSet[16] = {254,253,251,247,239,223,191,127};

extern unsigned int CurrentRateVal[5],PrevRateVal[5];
unsigned char MyRateFlag[5];
{{OPENING}}{{RATE_SAMPLING}}
{{EACH_ENABLED_TIMER}}{{READ}}	Data=Data-1;
	if(Data==0)
	{
	*(TimerRegister+(Timers[i]*2))= Data;
	*(TimerRegister+(Timers[i]*2)+1)= Data;
	TimerOut[RegisterNumber]=TimerOut[RegisterNumber] | BitSet[BitNumberInRegister];
	WriteTimerRegister(Timers[i]*2);
	WriteTimerRegister((Timers[i]*2)+1);
	}
{{STORE_BACK}}}
)";

// While the firmware has taken the last sample of channel J, every RELOAD-th tick takes the next:
// the counter's double word, a byte at a time.
constexpr const char* kRateSampling = R"(	if(PrevRateVal[{{J}}]==CurrentRateVal[{{J}}])
	{
	if(MyRateFlag[{{J}}]==0)
	{
	MyRateFlag[{{J}}]={{RELOAD}};
	}
	MyRateFlag[{{J}}]=MyRateFlag[{{J}}]-1;
	if(MyRateFlag[{{J}}]==0)
	{
	Ladder_Var10=*(CounterRegister+{{BYTE2}});
	Ladder_Var11=*(CounterRegister+{{BYTE3}});
	Ladder_Var11=Ladder_Var11<<8;
	Ladder_Var12=Ladder_Var10|Ladder_Var11;

	Ladder_Var12=Ladder_Var12<<16;

	Ladder_Var10=*(CounterRegister+{{BYTE0}});
	Ladder_Var11=*(CounterRegister+{{BYTE1}});
	Ladder_Var11=Ladder_Var11<<8;
	Ladder_Var10=Ladder_Var10|Ladder_Var11;

	Ladder_Var10=Ladder_Var10|Ladder_Var12;

	CurrentRateVal[{{J}}]=Ladder_Var10;
	}
	}
)";

/// The ticks of 10 ms in the time span of a counter wizard's code; 0 for a code it does not offer.
int RateReload(std::uint8_t timeSpan) {
  // At 10 ms a tick, the entries stand for 3 s, 1 s, 100 ms and 10 ms.
  constexpr int kReloads[] = {300, 100, 10, 1};
  return timeSpan < std::size(kReloads) ? kReloads[timeSpan] : 0;
}

std::string RepeatedList(int value, int count) {
  std::string list = "{";
  for (int k = 0; k < count; ++k) list += (k ? "," : "") + std::to_string(value);
  return list + "}";
}

std::string BitSetTable() {
  std::string table = "unsigned int BitSet[32] = {";
  // The unsigned one lets k reach 31 without overflowing a signed int. Entry 5 is 0x00000020.
  for (int k = 0; k < 32; ++k) table += os::Format("%s0x%08X", k ? "," : "", 1U << k);
  return table + "};\n";
}

// Writes a sampling step for each channel that has a rate to measure. With a reload of 10, the
// first tick sets MyRateFlag to 10 and takes it down to 9, and the tenth brings it to 0 and takes
// the sample; a reload of 1 samples on each tick. The emitted rate arrays have five entries, so j
// must stay below 5.
std::string RateSampling(const LadderSourceSettings& settings) {
  std::string text;
  for (std::size_t j = 0; j < kCounterChannels; ++j) {
    const CounterChannelSettings& channel = settings.channels[j];
    const int reload = RateReload(channel.timeSpan);
    const int n = channel.counterRegister;
    // Counter 177 is the last allowed, at bytes 708 to 711. A reload of 0 is skipped because the
    // emitted count would go below zero.
    if (!channel.SamplesRate() || reload == 0 || n < 0 || n >= kCounterCount) continue;
    const std::string jText = std::to_string(j);
    const std::string bytes[] = {std::to_string(4 * n), std::to_string(4 * n + 1),
                                 std::to_string(4 * n + 2), std::to_string(4 * n + 3)};
    text += fblocks::FillHoles(kRateSampling, {{"J", jText},
                                               {"RELOAD", std::to_string(reload)},
                                               {"BYTE0", bytes[0]},
                                               {"BYTE1", bytes[1]},
                                               {"BYTE2", bytes[2]},
                                               {"BYTE3", bytes[3]}});
  }
  return text;
}

}  // namespace

std::string ExecuteLogicSource(const LadderSourceSettings& settings) {
  std::string declarations;
  std::string commands;
  if (settings.builtInAnalog) {
    declarations =
        "extern void Initanalog(void);\nextern void READ_ADC(void);\n"
        "extern void DAC_WRITE(void);\n";
    commands = kAnalogCommands;
  }
  // The simulation gets neither the declaration nor the command, so its program does not refer to
  // the handler.
  if (settings.converterInterrupt && settings.kind != WriteKind::Simulation) {
    declarations += "extern void ADC_Handler(void);\n";
    commands += "\t\telse if(flag==7)\n\t\t\tADC_Handler();\n";
  }
  if (settings.immediateLines > 0) {
    declarations +=
        os::Format("const unsigned char ImmediateIOLines=%d;\n", settings.immediateLines);
  }
  return fblocks::FillHoles(kExecuteLogic,
                            {{"ANALOG_DECLARATIONS", declarations}, {"ANALOG_COMMANDS", commands}});
}

// InitTuk is defined in both cases, with an empty body when there is no logic.
std::string CoilInitSource(bool withLogic) {
  return fblocks::FillHoles(kCoilInit, {{"BODY", withLogic ? kCoilInitBody : ""}});
}

std::string LogicFreeLadderSource(const LadderSourceSettings& settings) {
  // The timer routines get default settings and a fixed family whatever the project has; the
  // EEPROM routines below follow eepromFamily.
  const HighSpeedTimerSettings stopped;
  std::string text = kLogicFreeDeclarations;
  text += TimerStartRoutine(ProcessorFamily::Oki, stopped, settings.kind);
  text += TimerExpiryRoutine(ProcessorFamily::Oki, stopped);
  if (settings.kind != WriteKind::Simulation) text += EepromRoutines(settings.eepromFamily);
  text += CopyDataSectionSource();
  // The empty dispatcher gives ExecuteLogic a function to call for command 1.
  return text + "void SERV_EXECUTE_PLC_LOGIC_BLOCK(unsigned char *BlockName)\n{\n\n\n}\n";
}

std::string LadderProgramSource(const LadderSourceSettings& settings,
                                const std::vector<LadderBlockCode>& blocks) {
  std::string text = LadderDefinitionsSource();
  // Without a family the timer and EEPROM routines are left out, and the helpers follow the
  // definitions directly.
  if (settings.family != ProcessorFamily::None) {
    text += TimerStartRoutine(settings.family, settings.timer, settings.kind);
    text += TimerExpiryRoutine(settings.family, settings.timer);
    if (settings.kind != WriteKind::Simulation) text += EepromRoutines(settings.family);
  }
  text += LadderHelpersSource(settings);
  for (const LadderBlockCode& block : blocks) {
    text += fblocks::FillHoles(
        kBlockBranch, {{"NAME", fblocks::CStringLiteral(block.name)}, {"CODE", block.code}});
  }
  // Closes the dispatcher that LadderHelpersSource opened, so nothing but branches may be added
  // between the two.
  return text + "\n}\n";
}

/// One of the tick's forms with its shared pieces filled in, then the holes of its own.
std::string TickSource(const char* form, std::initializer_list<fblocks::Hole> holes) {
  // This pass has to leave the form's own holes as they are, because the second pass fills them.
  const std::string text = fblocks::FillHoles(form, {{"OPENING", kTickOpening},
                                                     {"EACH_ENABLED_TIMER", kEachEnabledTimer},
                                                     {"READ", kReadTimer},
                                                     {"STORE_BACK", kStoreTimerBack}});
  return fblocks::FillHoles(text, holes);
}

// Joins the timers of all blocks into one list for the tick. In the emitted code timers 0 to 30
// count on each tick, 31 to 95 on every tenth and 96 to 127 on every hundredth, with a prescaler
// for each slower timer. A timer that reaches 0 gets its TimerDecrement entry set to 1.
std::string TimerTickSource(const LadderSourceSettings& settings,
                            const std::vector<LadderBlockCode>& blocks) {
  std::vector<int> timers;
  for (const LadderBlockCode& block : blocks) {
    for (const int timer : block.timers) {
      // A timer listed twice would count down twice in a tick. With duplicates and numbers outside
      // 0 to 127 dropped, at most 128 entries go into the 200 of Timers.
      const bool known = std::find(timers.begin(), timers.end(), timer) != timers.end();
      if (timer >= 0 && timer < kTimerCount && !known) timers.push_back(timer);
    }
  }
  std::string list;
  // Timers 3 and 40 give ={3,40}. With no timers the text stays empty, so the array is declared
  // without an initialiser instead of with empty braces.
  for (const int timer : timers) list += (list.empty() ? "={" : ",") + std::to_string(timer);
  if (!list.empty()) list += "}";
  return TickSource(kTimerTick, {{"TIMERS", list},
                                 {"TIMER_COUNT", std::to_string(timers.size())},
                                 {"PRESCALERS_100MS", RepeatedList(10, 68)},
                                 {"PRESCALERS_1S", RepeatedList(100, 40)},
                                 {"BIT_SET", BitSetTable()},
                                 {"RATE_SAMPLING", RateSampling(settings)}});
}

std::string LogicFreeTimerTickSource(const LadderSourceSettings& settings) {
  return TickSource(kLogicFreeTimerTick,
                    {{"BIT_SET", BitSetTable()}, {"RATE_SAMPLING", RateSampling(settings)}});
}

std::vector<int> CollectLadderBlockTimers(const ladder::LadderBlockStore& block) {
  std::vector<int> timers;
  const auto end = block.EndLine();
  // A block without an END gives no timers, unlike LadderOperands, which then scans the whole
  // grid.
  if (!end) return timers;
  for (int line = 0; line <= *end; ++line) {
    for (int column = 0; column < ladder::kColumnCount; ++column) {
      const ladder::LadderCell& cell = block.Cell(column, line);
      if (cell.Info().family != ladder::Family::Timer || !cell.TakesOperand()) continue;
      const ladder::Operand operand = ladder::ParseOperand(cell.operand);
      // Repeats and numbers out of range are kept here, and TimerTickSource sorts them out.
      if (operand.letter == 'T') timers.push_back(static_cast<int>(operand.number));
    }
  }
  return timers;
}

// A name that the library lacks still gets an entry, with no code and no timers, so the generated
// program has a branch for each name. An entry whose block file can not be read keeps its code but
// brings no timers.
std::vector<LadderBlockCode> CollectLadderBlocks(const LadderSourceSettings& settings,
                                                 const ladder::LibraryBlocks& library) {
  std::vector<LadderBlockCode> blocks;
  for (const std::string& name : LadderBlockNames(settings)) {
    LadderBlockCode block{.name = name};
    if (const ladder::LadderLibraryEntry* entry = library.Find(name)) {
      block.code = entry->block.capture.code;
      if (const auto store = ladder::ReadBlockFile(entry->block.blockFile)) {
        block.timers = CollectLadderBlockTimers(*store);
      }
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

LadderSourceSet GenerateLadderSources(const LadderSourceSettings& settings,
                                      const ladder::LibraryBlocks& library) {
  LadderSourceSet set;
  const bool saved = settings.kind == WriteKind::SavedProject;
  if (!saved) set.files.push_back({"ExecuteLogic.c", ExecuteLogicSource(settings)});
  if (!settings.NeedsLadderCode()) {
    // A saved project without ladder code yields an empty set, with nothing to write or remove.
    if (saved) return set;
    set.files.push_back({"Ladder.c", LogicFreeLadderSource(settings)});
    set.files.push_back({"tuktimerisr.c", LogicFreeTimerTickSource(settings)});
    set.files.push_back({"coilinit.c", CoilInitSource(false)});
    return set;
  }
  const std::vector<LadderBlockCode> blocks = CollectLadderBlocks(settings, library);
  // Missing names are gathered before the saved project returns, so they are reported for each
  // kind of write that needs ladder code.
  for (const LadderBlockCode& block : blocks) {
    if (!library.Find(block.name)) set.missingBlocks.push_back(block.name);
  }
  set.files.push_back({"Ladder.h", LadderHeaderSource(settings)});
  if (saved) {
    // A saved project keeps just the header, and the names given here are deleted by
    // WriteSourceSet.
    set.stale = {"Ladder.c", "tuktimerisr.c"};
    return set;
  }
  set.files.push_back({"Ladder.c", LadderProgramSource(settings, blocks)});
  set.files.push_back({"tuktimerisr.c", TimerTickSource(settings, blocks)});
  set.files.push_back({"coilinit.c", CoilInitSource(true)});
  return set;
}

// Stops at the first failure, and files replaced before it stay replaced. Removal comes last, so a
// failed write leaves the stale files where they are. The missing blocks are not looked at here,
// so the caller has to check them.
Status WriteSourceSet(const Path& folder, const LadderSourceSet& sources) {
  ORVEK_TRY(os::MakeFolder(folder));
  for (const GeneratedFile& file : sources.files) {
    ORVEK_TRY(os::ReplaceFile(folder / file.name, file.text));
  }
  for (const std::string& name : sources.stale) ORVEK_TRY(os::RemoveFile(folder / name));
  return {};
}

}  // namespace orvek::build
