/*
 * Generates the C sources and settings headers that the firmware needs for its fast inputs.
 * GenerateCounterSources first checks the whole channel table, then collects interrupt routines,
 * start-up calls and the rate timer's span in one pass, and the reset check and the totaliser
 * start in a second. The rate functions come after these passes because they need the final span.
 * GenerateCounterConfigHeaders reads the same table but describes only the hardware counters and
 * which inputs they take. Channels are looked up by input number, from 1 to 4.
 */
#include "studio/build/counter_sources.h"

#include <cstring>

#include "platform/os/text.h"
#include "studio/build/counter_channel_code.h"
#include "studio/build/firmware_build.h"
#include "studio/fblocks/c_text.h"

namespace orvek::build {
namespace {

using model::HscChannel;

// Fills the SHARED hole of both source heads. The 712 bytes of CounterRegister hold 178 counters
// of four bytes each, which is where the limit of C0177 in GenerateCounterSources comes from.
constexpr const char* kSharedDeclarations =
    R"(extern unsigned char *DataReg,Data_Reg_Arry[2000],CounterRegister[712];
extern unsigned char *Coil;
extern unsigned int Temp;
extern unsigned char Carry,CounterCoil[16],DnCoil[16],OutputCoil[14],InputCoil[14],SystemCoil[14];
extern unsigned char TimerOut[16],TimerON[16],Delay100ms[68],Delay1sec[40];
extern volatile unsigned char SLV_REN;

extern unsigned char TimerState[128],TimerDecrement[128],CntState[178],CntInputFlag[23],CntInputPrevFlag[23],CntDnInputFlag[23],CntDnInputPrevFlag[23],CntrCarry[178],UDCntDnPulseFlag[23];
extern unsigned char EEPROM_sequential_read(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr, unsigned char size);
extern unsigned char eeprom_page_WriteBy(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr,unsigned char size);


extern void (*ExecuteLogic)(unsigned int command, unsigned char *BlockName);
extern void EnExInt(unsigned char IntNo,unsigned char Detect);
extern void DisExInt(unsigned char IntNo);
)";

// The head of "ExIntr.c". `PHDR`, `InternalCoil` and `preset_flag` are declared here because the
// text of CountingBody uses them; `preset_flag` is indexed by input and then by preset.
constexpr const char* kInterruptHead =
    R"({{SHARED}}void Rate_Timer(void);
extern unsigned char Rate_Counter_Elapse_Flag,Rate_Timer_Elapse_Flag;
extern unsigned int Totaliser_Count[5],Rate_Counter_Count[5],Rate_Timer_Count;
float *AlarmRateResult[5];
unsigned int *RateAlarm_Lo[5],*RateAlarm_Hi[5];
extern volatile unsigned int *PHDR ;
extern unsigned char InternalCoil[626];

{{FAR_CODE}}extern unsigned char preset_flag[6][5];
)";

// Declares the four interrupt routines with their placement ahead of their definitions. The names
// must match those that InterruptRoutine writes.
constexpr const char* kFarCode = R"(#pragma import(__use_no_semihosting_swi)
#include"longcalls.h"
void ExIntr1ISR(void)CODE_IN_IWRAM;
void ExIntr2ISR(void)CODE_IN_IWRAM;
void ExIntr3ISR(void)CODE_IN_IWRAM;
void ExIntr4ISR(void)CODE_IN_IWRAM;
)";

// The head of "Cntr.c". Its arrays of five are indexed by input number, so the generated code uses
// elements 1 to 4.
constexpr const char* kCounterHead =
    R"({{SHARED}}extern void InitExInt(char,char,char);
extern void InitTimer3(void);
extern void DisTimer3(void);


extern unsigned int CurrentRateVal[5],PrevRateVal[5];
int RateCal;
void Rate_Timer(void);
extern unsigned char Rate_Counter_Elapse_Flag,Rate_Timer_Elapse_Flag;
extern unsigned int Totaliser_Count[5],Rate_Counter_Count[5],Rate_Timer_Count;
extern float RateVal[5];
float *RateResult[5];
extern unsigned char preset_flag[6][5];
)";

constexpr int kInputs = 4;

// The bare name, bounded by the array in case no zero ends it. InterruptRoutine compares it with
// "None" before turning it into a C literal.
std::string NameOf(const model::BlockName& name) {
  return std::string(name.data(), strnlen(name.data(), name.size()));
}

// An input set up as a plain interrupt does not count, even if its counterEnabled is still set.
bool Counts(const HscChannel& channel) {
  return channel.function != HscChannel::Interrupt && channel.counterEnabled;
}

/// The ticks of the rate timer in a counter wizard's time span: 3 s, 1 s, 100 ms or 10 ms.
int RateSpan(std::uint8_t timeSpan) {
  // An unknown time span gives 0, which the callers take as no span at all. Time span 2 gives 100
  // ticks.
  constexpr int kSpans[] = {3000, 1000, 100, 10};
  return timeSpan < std::size(kSpans) ? kSpans[timeSpan] : 0;
}

// The function is written even when it has nothing to do, so ExIntr1ISR to ExIntr4ISR are all
// defined. Otherwise its body either counts the pulse or runs the input's ladder block.
Result<std::string> InterruptRoutine(const HscChannel& channel, int b, model::ProductId product) {
  std::string body;
  const std::string name = NameOf(channel.interruptBlock);
  if (channel.function == HscChannel::CountedByInterrupt && channel.counterEnabled) {
    // These are the names that CountingBody writes. The pointer sees CounterRegister as 32-bit
    // words, so adding c reaches counter c, whereas the code in "Cntr.c" works with the byte
    // offset 4 * c.
    body =
        "\tvolatile unsigned int *pdwCounterRegister = (volatile unsigned int*)CounterRegister;\n"
        "\tvolatile unsigned int dwCounterValue, dwTemp, dwCompareValue, dwResetValue;\n";
    if (model::IsLargeScreenModel(product)) {
      body += "\tunsigned int temp1=0;\n";
    } else {
      body += "\tvolatile unsigned short *GPPIE = (unsigned short *)0xB7A01084;\n";
    }
    const auto counting = CountingBody(channel, b, product);
    ORVEK_TRY(counting);
    body += *counting;
  } else if (channel.function != HscChannel::CountedByInterrupt && channel.interruptEnabled &&
             name != "None") {
    // The input's interrupt is off while its block runs and is turned on again afterwards with the
    // chosen edge.
    body = os::Format("\t\tDisExInt(%d);\n", b) + "\t\tExecuteLogic(1,(unsigned char *)" +
           fblocks::CStringLiteral(name) + ");\n" +
           os::Format("\t\tEnExInt(%d,%d);\n", b, channel.interruptEdge == 1 ? 1 : 0);
  }
  return os::Format("void ExIntr%dISR(void)\n{\n", b) + body + "}\n";
}

std::string InitCalls(const HscChannel& channel, int b, model::ProductId product) {
  const bool sharp = model::GetDisplayClass(product) == model::DisplayClass::Graphic320x240;
  if (channel.function == HscChannel::Interrupt) {
    if (!channel.interruptEnabled) return os::Format("InitExInt(%d,0,0);\n", b);
    // The last argument is reversed on 320x240 displays: edge 0 gives 1 there and 0 on other
    // models.
    const bool first = sharp ? channel.interruptEdge == 0 : channel.interruptEdge != 0;
    return os::Format("InitExInt(%d,1,%d);\n", b, first ? 1 : 0);
  }
  if (channel.function == HscChannel::CountedByInterrupt) {
    // Measuring a rate also needs the interrupt, so the input is started for it even when the
    // counter itself is off.
    const bool used = channel.rateEnabled || channel.counterEnabled;
    return os::Format("InitExInt(%d,%d,%d);\n", b, used ? 1 : 0, used ? 1 : 0);
  }
  // A hardware counter of one input takes that input, and a quadrature counter its second input
  // too; a counter of another type takes none.
  if (!channel.counterEnabled) return "";
  const bool quadrature = channel.counterType == 1;
  const bool single = channel.counterType == 0 && channel.function == HscChannel::HardwareCounter;
  if (!quadrature && !single) return "";
  std::string calls = os::Format("InitExInt(%d,1,1);\n", b);
  if (quadrature) calls += os::Format("InitExInt(%d,1,1);\n", channel.directionInput);
  return calls;
}

/// The rate of every input that measures one. One timer serves them all, so each divides by the
/// span the timer runs for: that of the last such input.
std::string CalculateRate(const model::HscChannelTable& table, model::ProductId product, int span) {
  // The rate is count * factor / span, worked out in floating point. On a large-screen model, 50
  // pulses with a span of 1000 give 50 * 1003 / 1000 = 50.15, and so do 5 pulses with a span of
  // 100. The result also goes to the rate register, where the alarm test of the interrupt routine
  // reads it.
  const int factor = model::IsLargeScreenModel(product) ? 1003 : 1005;
  std::string text =
      "void CalculateRate(void)\n{\n\t\tunsigned int TempRateVal;\n\tif(Rate_Timer_Elapse_Flag==0)"
      "\n\t{\n\t\tif(Rate_Timer_Count!=0)\n\t\t{\n";
  for (int b = 1; b <= kInputs; ++b) {
    const HscChannel& channel = table.channels[b];
    // A span of 0 must write no rate, since the generated code would divide by it.
    if (channel.function == HscChannel::Interrupt || !channel.rateEnabled || span == 0) continue;
    text += os::Format(
        "\t\t\tRateVal[%d]=(float)Rate_Counter_Count[%d]*(%d);\n"
        "\t\t\tRateVal[%d]=RateVal[%d]/(float)(%d);\n"
        "\t\t\tCounterStoreFloat(%u,RateVal[%d]);\n\t\t\tRate_Counter_Count[%d]=0;\n",
        b, b, factor, b, b, span, static_cast<unsigned>(channel.rateRegister), b, b);
  }
  text += "\t\t}\n";
  const bool anyRate = std::any_of(table.channels.begin(), table.channels.end(), [](const auto& c) {
    return c.function != HscChannel::Interrupt && c.rateEnabled;
  });
  // Rate_Timer sets Rate_Timer_Elapse_Flag to 0 when the span is over. Setting it back to 1 makes
  // later calls do nothing until the next span ends, and the timer starts again only after the
  // pulse counts have been read and cleared.
  if (anyRate)
    text += "\t\tRate_Timer_Elapse_Flag=1;\n\t\tRate_Timer_Count=0;\n\t\tInitTimer3();\n";
  return text + "\t}\n}\n\n";
}

/// The settings of one hardware counter, its names ending in the suffix: "NC" and the input for a
/// counter of one input, "Q" and its number for a quadrature counter.
std::string CounterBlock(const HscChannel& c, const std::string& suffix, bool normal) {
  // The macros with and without the direction bit follow `normal`: a counter of one input has a
  // fixed direction, while a quadrature counter reports its direction in an output bit. Only the
  // first preset is written.
  std::string text;
  if (normal)
    text +=
        os::Format("#define\t\tDIRTN_%s\t%s\n", suffix.c_str(), c.direction != 0 ? "0xBB" : "0xAA");
  text += os::Format("#define\t\tCNT_REG_OFFSET_%s  %d\n", suffix.c_str(), c.counterRegister);
  if (!normal) {
    text += os::Format("#define\t\tDIRCTN_BIT_%s  %d\n", suffix.c_str(), c.directionOutputBit);
  }
  if (c.resetBitKind <= 1) {
    text += os::Format("#define\t\tRESET_REG_%s  %s\n", suffix.c_str(),
                       c.resetBitKind == 0 ? "B" : "X");
  }
  text += os::Format("#define\t\tRESET_BIT_%s  %d\n", suffix.c_str(), c.resetBit);
  // A register is given by its number and halved in the macro, because pdwDataRegister steps in
  // double words: register 100 is read at pdwDataRegister + 50.
  if (c.resetValueKind == 0) {
    text += os::Format("#define\t\tRESET_CNT_REG_OFFSET_%s  %d\n", suffix.c_str(), c.resetValue);
    text +=
        os::Format("#define\t\tRST_COUNT_%s  *(pdwDataRegister + (RESET_CNT_REG_OFFSET_%s/2))\n",
                   suffix.c_str(), suffix.c_str());
  } else {
    text += os::Format("#define\t\tRESET_CNT_REG_OFFSET_%s  0\n", suffix.c_str());
    text += os::Format("#define\t\tRST_COUNT_%s  %d\n", suffix.c_str(), c.resetValue);
  }
  const unsigned preset = static_cast<unsigned>(c.presetValues[0]);
  // No check for an EEPROM preset is made here; GenerateCounterSources refuses one where the
  // hardware counters run.
  if (c.presetValueKinds[0] == 0) {
    text += os::Format("#define\t\tCOMP_REG_OFFSET_%s  %u\n", suffix.c_str(), preset);
    text += os::Format("#define\t\tCOMP_VAL_%s  *(pdwDataRegister + (COMP_REG_OFFSET_%s/2))\n",
                       suffix.c_str(), suffix.c_str());
  } else {
    text += os::Format("#define\t\tCOMP_REG_OFFSET_%s  0\n", suffix.c_str());
    text += os::Format("#define\t\tCOMP_VAL_%s  %u\n", suffix.c_str(), preset);
  }
  text += os::Format("#define\t\tPRESET_OP_REG_%s  %s\n", suffix.c_str(),
                     c.presetOutputKinds[0] != 0 ? "Y" : "B");
  text += os::Format("#define\t\tPRESET_OP_BIT_%s  %d\n%s", suffix.c_str(), c.presetOutputBits[0],
                     normal ? "\n" : "");
  return text;
}

}  // namespace

// The id lists have gaps: 506, 510 and 515 to 520, for example, take no counter sources.
// GenerateCounterSources also asks this function before it refuses an EEPROM preset.
bool HasCounterSources(model::ProductId product) {
  // 821 keeps its own id for its scripts, but its firmware is the 10 family's, whose interrupt
  // and counter code it links as 501 does.
  const model::ProductId id = product == 821 ? 501 : EffectiveModelId(product);
  return (id >= 501 && id <= 505) || (id >= 507 && id <= 509) || (id >= 511 && id <= 514) ||
         (id >= 521 && id <= 525) || id == 646 || id == 647 || (id >= 686 && id <= 688) ||
         id == 721 || id == 722 || id == 921;
}

Result<std::vector<GeneratedFile>> GenerateCounterSources(const model::HscChannelTable& table,
                                                          model::ProductId product) {
  // The table is checked in full before any text is written. A register is checked only where the
  // input counts, because an unused channel's register reaches no generated offset.
  for (int b = 1; b <= kInputs; ++b) {
    const HscChannel& channel = table.channels[b];
    if (Counts(channel) && (channel.counterRegister < 0 || channel.counterRegister >= 178)) {
      return Failure(
          os::Format("The high-speed counter of input X%d must count in C0000 to C0177.", b));
    }
    // The counting of a hardware counter runs in its interrupt, where the EEPROM can not be read
    // (on a unit whose counters run at all: the others build with a notice).
    if (HasCounterSources(product) && !model::IsModelWithoutBuiltInIO(product) &&
        channel.function == HscChannel::HardwareCounter && channel.counterEnabled &&
        channel.counterType <= 1 && channel.presetValueKinds[0] == 1) {
      return Failure(
          os::Format("The preset of the hardware counter of input X%d can not be kept in the "
                     "EEPROM: give it as a data register or a constant.",
                     b));
    }
    const int q = channel.directionInput;
    // This covers the hardware side only. For an input counted in its interrupt routine,
    // DirectionTest checks the second input.
    const bool quadrature = channel.function >= HscChannel::HardwareCounter &&
                            channel.counterEnabled && channel.counterType == 1;
    if (quadrature && (q < 1 || q > kInputs || q == b)) {
      return Failure(
          os::Format("The second input of the quadrature counter of input X%d must be another "
                     "of X1 to X4.",
                     b));
    }
  }
  // This goes by the product id itself and not by EffectiveModelId.
  const bool far = (product >= 641 && product <= 644) || (product >= 681 && product <= 684);
  std::string interrupts = fblocks::FillHoles(
      kInterruptHead, {{"SHARED", kSharedDeclarations}, {"FAR_CODE", far ? kFarCode : ""}});
  // The helpers follow the head because they use Data_Reg_Arry, which C needs declared first.
  interrupts += CounterAccessHelpers();
  std::string counters = fblocks::FillHoles(kCounterHead, {{"SHARED", kSharedDeclarations}});
  counters += CounterAccessHelpers();
  counters += "void InitHiSpeedCntrs(void)\n{\n";
  int span = 0;
  for (int b = 1; b <= kInputs; ++b) {
    const HscChannel& channel = table.channels[b];
    const auto routine = InterruptRoutine(channel, b, product);
    ORVEK_TRY(routine);
    interrupts += *routine;
    counters += InitCalls(channel, b, product);
    // A later input overrides an earlier one: X1 with 1000 and X3 with 100 leave 100 for both. An
    // unknown time span leaves the earlier value in place.
    if (channel.rateEnabled && RateSpan(channel.timeSpan) != 0) span = RateSpan(channel.timeSpan);
  }
  counters +=
      "}\nvoid CheckReset(void)\n{\n"
      "unsigned int Ladder_Var0,Ladder_Var10,Ladder_Var11,Ladder_Var12,Ladder_Var13,"
      "Ladder_Var14,Ladder_Var19;\n";
  // Gathered in the same loop as CheckReset but kept apart, since C functions can not nest; it is
  // appended once the functions before it are closed.
  std::string totaliser = "void InitTotaliser(void)\n{\n";
  for (int b = 1; b <= kInputs; ++b) {
    const HscChannel& channel = table.channels[b];
    if (!Counts(channel)) continue;
    counters += ResetShare(channel, b);
    const int c = channel.counterRegister;
    // Joins the stored count from its four bytes, lowest byte at the lowest address, as ResetShare
    // writes them. For C0002 the bytes 11, 10, 9 and 8 are shifted by 24, 16, 8 and 0.
    totaliser += os::Format(
        "\t\tTotaliser_Count[%d]=((unsigned int)*(CounterRegister+%d)<<24);\n"
        "\t\tTotaliser_Count[%d]|=(*(CounterRegister+%d)<<16);\n"
        "\t\tTotaliser_Count[%d]|=(*(CounterRegister+%d)<<8);\n"
        "\t\tTotaliser_Count[%d]|=(*(CounterRegister+%d));\n",
        b, 4 * c + 3, b, 4 * c + 2, b, 4 * c + 1, b, 4 * c);
  }
  counters += "\n}\n";
  counters += CalculateRate(table, product, span);
  // Rate_Counter_Elapse_Flag stays 1 while the span runs and drops to 0 at its end, when the timer
  // also stops itself. With a span of 100 that happens at a count of 101; with no span the limit
  // is 0, so the first tick stops it.
  counters += os::Format(
      "void Rate_Timer(void)\n{\n\t\tRate_Counter_Elapse_Flag=1;\n\t\tRate_Timer_Count+=1;\n"
      "\t\tif(Rate_Timer_Count>=(%d))\n\t\t{\n\t\t\tRate_Counter_Elapse_Flag=0;\n"
      "\t\t\tDisTimer3();\n\t\t\tRate_Timer_Elapse_Flag=0;\n\t\t}\n}\n\n",
      span == 0 ? 0 : span + 1);
  counters += totaliser + "}\n";
  return std::vector<GeneratedFile>{{"ExIntr.c", interrupts}, {"Cntr.c", counters}};
}

// Takes the second inputs as the table gives them; GenerateCounterSources is where their range is
// checked.
std::vector<GeneratedFile> GenerateCounterConfigHeaders(const model::HscChannelTable& table,
                                                        model::ProductId product) {
  std::string h = model::GetDisplayClass(product) == model::DisplayClass::Graphic320x240
                      ? "#define\t\tSHARP\n\n"
                      : "#define\t\tOKI\n\n";
  std::string irq;
  if (!model::IsModelWithoutBuiltInIO(product)) {
    h += "#define\t\tTuk\n\n";
    irq += "Tuk=1;\n\n";
  }
  // True for an enabled hardware counter of the given type: 0 for one input, 1 for quadrature.
  const auto hardware = [&](int b, int type) {
    const HscChannel& c = table.channels[b];
    return c.function == HscChannel::HardwareCounter && c.counterType == type && c.counterEnabled;
  };
  for (int b = 1; b <= kInputs; ++b) {
    if (hardware(b, 0)) h += os::Format("#define\t\tNORMAL_CNTR%d\n\n", b);
  }
  // A quadrature counter is numbered by its place in this list and not by its input. With counters
  // on X2 and X4, X2 becomes number 1 and X4 number 2.
  std::vector<int> quadInputs;
  for (int b = 1; b <= kInputs; ++b) {
    if (hardware(b, 1)) {
      quadInputs.push_back(b);
      h += os::Format("#define\t\tQUAD_CNTR%zu\n\n", quadInputs.size());
    }
  }
  for (int b = 1; b <= kInputs; ++b) {
    if (!hardware(b, 0)) continue;
    h += os::Format("volatile unsigned char X%d_FUNC =NC;\n", b);
    irq += os::Format("X%d_HSC =1;\n", b);
  }
  std::vector<int> secondInputs;
  for (std::size_t m = 0; m < quadInputs.size(); ++m) {
    const int b = quadInputs[m];
    const int q = table.channels[b].directionInput;
    // Both inputs of a pair carry the number of their counter: X1 with second input X3 as the
    // first pair gives QC1 to both.
    for (const int input : {b, q}) {
      h += os::Format("volatile unsigned char X%d_FUNC =QC%zu;\n", input, m + 1);
      irq += os::Format("X%d_HSC =1;\n", input);
    }
    // Four inputs make at most two separate pairs, so two second inputs are enough to remember.
    if (secondInputs.size() < 2) secondInputs.push_back(q);
  }
  for (int b = 1; b <= kInputs; ++b) {
    const HscChannel& c = table.channels[b];
    if (c.function > HscChannel::HardwareCounter) continue;
    const bool second =
        std::find(secondInputs.begin(), secondInputs.end(), b) != secondInputs.end();
    // An input is unused by the hardware when it counts in another way, or when its counter is off
    // and no pair needs it. The test on `second` matters because such an input already has its
    // X_FUNC line above, and C rejects a second initialised definition of the same variable.
    const bool unused = (c.counterEnabled && c.function != HscChannel::HardwareCounter) ||
                        (!c.counterEnabled && c.counterType <= 1 && !second);
    if (unused) {
      h += os::Format("volatile unsigned char X%d_FUNC =NA;\n", b);
      irq += os::Format("X%d_HSC =0;\n", b);
    }
  }
  h += "\n";
  for (int b = 1; b <= kInputs; ++b) {
    // Here the suffix follows the input, so X3 gives NC3, unlike the running number of the
    // quadrature counters.
    if (hardware(b, 0)) h += CounterBlock(table.channels[b], "NC" + std::to_string(b), true);
    h += "\n";
  }
  for (std::size_t m = 0; m < quadInputs.size(); ++m) {
    const int b = quadInputs[m];
    const HscChannel& c = table.channels[b];
    // INPUTA names the channel's own input and INPUTB its second one. The block stands inside the
    // #ifdef of the QUAD_CNTR macro defined earlier, so the numbers in both places must agree.
    h += os::Format(
        "#ifdef\t\tQUAD_CNTR%zu\n#define\t\tX%d_INPUTA_Q%zu\n#define\t\tX%d_INPUTB_Q%zu\n", m + 1,
        b, m + 1, c.directionInput, m + 1);
    h += CounterBlock(c, "Q" + std::to_string(m + 1), false) + "#endif\n\n";
  }
  return {{"HSC_Config_Params.h", h}, {"IRQ_Config_Params.h", irq}};
}

}  // namespace orvek::build
