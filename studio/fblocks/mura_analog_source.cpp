// The analog source of the MURA board (701): a PLC reads and writes its channels through the
// register area, high byte first, and its calibration lies in its own flash.
#include <array>
#include <cstddef>
#include <string>

#include "studio/fblocks/analog_source.h"
#include "studio/fblocks/analog_writer.h"

namespace orvek::fblocks {
namespace {

using namespace analog;

// The first fifteen words have names in kMuraWords; words 15 to 17 have no variable and only pass
// through Calibration_buf.
constexpr int kMuraRecord = 18;        ///< Words of a channel's calibration record.
constexpr int kMuraCalibration = 144;  ///< Words of the eight channels' records.

// Code 0 stands for a channel that is not configured, and the generated READ_ADC passes over it.
int MuraInputCode(const Side& in, int i) {
  return Configured(in, i) ? KindCode(in.letters[i], in.ranges[i], true) : 0;
}

int MuraOutputCode(const Side& out, int j) {
  return Configured(out, j) ? OutputKindCode(out, j) : 0;
}

Plan MuraPlanOf(const AnalogModuleConfig& config) {
  Plan plan = PlanOf(config, 701);
  plan.mura = true;
  plan.libraryMaths = true;
  // The marks are cleared and set again from the codes worked out here, so they match what the
  // generated source will compare against. Code 0 is marked as well when a channel is not
  // configured.
  plan.used = {};
  for (int i = 0; i < plan.inputCount; ++i) {
    plan.inputCodes[std::size_t(i)] = MuraInputCode(config.inputs, i);
    plan.used[std::size_t(plan.inputCodes[std::size_t(i)])] = true;
  }
  for (int j = 0; j < plan.outputCount; ++j) {
    plan.outputCodes[std::size_t(j)] = MuraOutputCode(config.outputs, j);
  }
  // While it calibrates, the PLC chooses every input's type.
  plan.everything = plan.inputCalibration;
  return plan;
}

void MuraHead(const Plan& plan, Source& out) {
  out.Line("#include <math.h>");
  TypeDefines(out);
  for (const InputKind& kind : kInputKinds) {
    if (kind.muraOnly) out.Line("#define %s %d", kind.name, kind.code);
  }
  // VMIN to VMAX is the common scale to which LINEARIZE brings a reading that lies between its two
  // calibration points. ALPHA1 and ALPHA2 use RTD_VMIN to RTD_VMAX instead.
  out.Line("#define VMAX\t100000.0");
  out.Line("#define VMIN\t10000.0");
  out.Line("#define ALPHA_1_CONSTANT\t0.003848");
  out.Line("#define ALPHA_2_CONSTANT\t0.00392");
  out.Line("#define RTD_VMAX\t161700.0");
  out.Line("#define RTD_VMIN\t49000.0");
  out.Line("#define RTD1000_VMAX\t313708.0");
  out.Line("#define RTD1000_VMIN\t100000.0");
  // This count also sizes the arrays of the output points, such as min_count_Io, because inputs
  // and outputs share one record per channel.
  out.Line("#define NO_IP_CHANNEL\t%d", plan.channels);
  out.Line("#define NO_OP_CHANNEL\t%d", plan.outputCount);
  out.Line("#define Product_MURA_0402_A\t701");
  out.Line("#define CAL_START_ADDRESS\t0x0000F000");
  out.Line("#define CAL_END_ADDRESS\t0x00000000");
  out.Line("#define CAL_CRC_ADDRESS\t0x0000F080");
  out.Line("#define GP1DAT\t(*(volatile unsigned long *)0XFFFFF430)");
  // The mode switches change one bit each, 18 for V_MODE and 19 for CJC_MODE, and keep the rest of
  // the port as it was.
  out.Line("#define V_MODE_ON\t(GP1DAT |= 0X00040000)");
  out.Line("#define V_MODE_OFF\t(GP1DAT &= ~0X00040000)");
  out.Line("#define CJC_MODE_ON\t(GP1DAT |= 0X00080000)");
  out.Line("#define CJC_MODE_OFF\t(GP1DAT &= ~0X00080000)");
}

void MuraDeclarations(Source& out) {
  out.Line("extern unsigned char Common_Area_strt[260];");
  out.Line("extern unsigned short adc;");
  out.Line("extern void ADC_WORD(void);");
  out.Line("extern void DAC_LATCH(void);");
  out.Line("extern void ToggleWdi(void);");
  out.Line("extern void stop_watchdog(void);");
  out.Line("extern unsigned short load_from_flash(unsigned int address);");
  out.Line("extern void erase_page(void);");
  out.Line("extern void WriteToEeprom(void);");
  out.Line("extern unsigned int Address;");
  out.Line("extern unsigned short DataToEEprom;");
  out.Line("extern void Copy_Flash_to_Ram(void);");
  out.Line("extern void Restart_with_led(void);");
  out.Line("extern unsigned char baud_rate,Parity,No_of_bits,Stop_bits,My_addr;");
  // The prototypes let the generated functions call each other whatever their order: DAC_WRITE,
  // for one, calls CALIBRATION_MURA, which is defined last.
  for (const char* name : {"GET_CAL_COUNT", "READ_ADC", "DAC_WRITE", "LINEARIZE", "conv_slope",
                           "Input_Calibration", "Output_Calibration", "Display_Channel_Data",
                           "Accept_Channel_Data", "PLC_Comm_Settings", "CALIBRATION_MURA"}) {
    out.Line("void %s(void);", name);
  }
  out.Line("unsigned char INPUT_CHNL_NO,OUTPUT_CHNL_NO;");
  out.Line("unsigned int TIME_FOR_CJC;");
  out.Line("volatile unsigned char fill_flag,fill_flag2;");
  out.Line("unsigned short cjcount1,cjcount2,dac_val,Avg,Product_code;");
  out.Line("signed short radc;");
  out.Line("float norm[8];");
  out.Line("unsigned char NF[8];");
  out.Line("float Thermo_Cal[NO_IP_CHANNEL];");
  out.Line("volatile unsigned char CH_CONFIG_I[NO_IP_CHANNEL];");
  out.Line("volatile unsigned short CH_CONFIG_O[NO_OP_CHANNEL];");
  out.Line("volatile unsigned char CHANNEL_OFFSET[8];");
  out.Line("volatile unsigned short *Mem;");
  // The buffer mirrors the calibration block in flash word for word, so word w of channel c lies
  // at c * 18 + w in both.
  out.Line("unsigned short Calibration_buf[%d];", kMuraCalibration);
  out.Line("unsigned char Num_Of_Parameters=%d;", kMuraRecord);
  out.Line("unsigned char number_of_channel;");
  out.Line(
      "short min_count_mV[NO_IP_CHANNEL],max_count_mV[NO_IP_CHANNEL],min_count_mA[NO_IP_CHANNEL],"
      "max_count_mA[NO_IP_CHANNEL],min_count_V[NO_IP_CHANNEL],max_count_V[NO_IP_CHANNEL];");
  out.Line(
      "short min_count_rtd_PT100[NO_IP_CHANNEL],max_count_rtd_PT100[NO_IP_CHANNEL],"
      "min_count_rtd_PT1000[NO_IP_CHANNEL],max_count_rtd_PT1000[NO_IP_CHANNEL];");
  out.Line(
      "short min_count_Io[NO_IP_CHANNEL],max_count_Io[NO_IP_CHANNEL],min_count_Vo[NO_IP_CHANNEL],"
      "max_count_Vo[NO_IP_CHANNEL];");
  out.Line("signed short CJCCalData[NO_IP_CHANNEL];");
  out.Line("char tmpvar;");
}

/// The words of a channel's record, by their place in it.
constexpr std::array<const char*, 15> kMuraWords = {
    "min_count_mV",         "max_count_mV",         "min_count_mA",        "max_count_mA",
    "min_count_V",          "max_count_V",          "min_count_rtd_PT100", "max_count_rtd_PT100",
    "min_count_rtd_PT1000", "max_count_rtd_PT1000", "CJCCalData",          "min_count_Io",
    "max_count_Io",         "min_count_Vo",         "max_count_Vo"};

// Writes the start-up function: it sets the channel types, offsets and filters and loads the
// calibration points from flash. READ_ADC, LINEARIZE and the output functions work from these
// globals, so it has to run before them.
void MuraGetCalCount(const AnalogModuleConfig& config, const Plan& plan, Source& out) {
  out.Line("void GET_CAL_COUNT(void)");
  out.Line("{");
  out.Line("\tint channel,word;");
  out.Line("\tnumber_of_channel=NO_IP_CHANNEL;");
  if (plan.inputsConfigured || plan.outputsConfigured) {
    if (plan.inputsEnabled) {
      for (int i = 0; i < plan.inputCount; ++i) {
        out.Line("\tCH_CONFIG_I[%d]=%d;", i, plan.inputCodes[std::size_t(i)]);
        // During input calibration the configured code is replaced at once by the type that the
        // PLC puts in byte 143.
        if (plan.inputCalibration) out.Line("\tCH_CONFIG_I[%d]=Common_Area_strt[143];", i);
      }
      for (int i = 0; i < std::min(4, plan.inputCount); ++i) {
        const int code = plan.inputCodes[std::size_t(i)];
        // Codes 19 and 20 are read with an offset of 4, other codes with 0. In input calibration
        // READ_ADC makes this choice again, since the type can change while the unit runs.
        out.Line("\tCHANNEL_OFFSET[%d]=%d;", i, code == 19 || code == 20 ? 4 : 0);
      }
      out.Line("\tINPUT_CHNL_NO=0;");
      // READ_ADC counts this down by one a call when a thermocouple code is in use. From 155 the
      // first cold junction reading falls on the 156th call, instead of after a full round of
      // 10000.
      out.Line("\tTIME_FOR_CJC=155;");
    }
  }
  // The filter takes at least two earlier readings with every new one.
  for (int i = 0; i < std::min(plan.inputCount, 8); ++i) {
    out.Line("\tNF[%d]=%d;", i, config.inputFilters[i]);
  }
  // Two is added to the eight filters, with 99 as the ceiling: 0 becomes 2, 97 becomes 99, and 98
  // stays at 99 rather than going to 100.
  out.Line("\tfor(channel=0;channel<8;channel++)");
  out.Line("\t\tNF[channel]=NF[channel]>97 ? 99 : NF[channel]+2;");
  // The whole block is copied to RAM first because CALIBRATION_MURA erases the page and writes
  // back all 144 words. Without this copy, calibrating one channel would wipe the points of the
  // others.
  if (plan.inputCalibration || plan.outputCalibration) {
    out.Line("\tfor(word=0;word<%d;word++)", kMuraCalibration);
    out.Line("\t\tCalibration_buf[word]=load_from_flash(CAL_START_ADDRESS+2*word);");
  }
  // Outputs alone are enough to need this loop, since their points are words 11 to 14 of the same
  // records.
  if (plan.inputsEnabled || plan.outputsEnabled || plan.inputCalibration ||
      plan.outputCalibration) {
    out.Line("\tfor(channel=0;channel<NO_IP_CHANNEL;channel++)");
    out.Line("\t{");
    for (std::size_t w = 0; w < kMuraWords.size(); ++w) {
      // The address counts bytes and the record counts words, hence the factor of 2. Word 10 of
      // channel 2 lies at 0xF000 + 2 * (2 * 18 + 10) = 0xF05C.
      out.Line("\t\t%s[channel]=load_from_flash(CAL_START_ADDRESS+2*(channel*%d+%zu));",
               kMuraWords[w], kMuraRecord, w);
    }
    out.Line("\t\tToggleWdi();");
    out.Line("\t}");
  }
  if (plan.outputsEnabled) {
    out.Line("\tOUTPUT_CHNL_NO=0;");
    for (int j = 0; j < plan.outputCount; ++j) {
      out.Line("\tCH_CONFIG_O[%d]=%d;", j, plan.outputCodes[std::size_t(j)]);
      if (plan.outputCalibration) out.Line("\tCH_CONFIG_O[%d]=Common_Area_strt[141];", j);
    }
    out.Line("\tProduct_code=Product_MURA_0402_A;");
    // The product code goes out high byte first: 701 is 2 * 256 + 189, so byte 216 holds 2 and
    // byte 217 holds 189.
    out.Line("\tCommon_Area_strt[216]=Product_code >> 8;");
    out.Line("\tCommon_Area_strt[217]=Product_code & 0xff;");
  }
  out.Line("}");
}

// The settings become assignments to globals that are declared extern, so they take effect when
// the generated function is called, not when the unit's data is loaded.
void MuraCommSettings(const AnalogModuleConfig& config, Source& out) {
  out.Line("void PLC_Comm_Settings(void)");
  out.Line("{");
  out.Line("\tbaud_rate=%d;", config.baudRate);
  out.Line("\tParity=%d;", config.parity);
  out.Line("\tNo_of_bits=%d;", config.dataBits);
  out.Line("\tStop_bits=%d;", config.stopBits);
  out.Line("\tMy_addr=%d;", config.slaveAddress);
  out.Line("}");
}

// Writes the function that handles one input a call: read, convert, show, then step to the next
// channel. With nothing to convert the body stays empty, but the function is still defined for its
// callers.
void MuraReadAdc(const Plan& plan, Source& out) {
  out.Line("void READ_ADC(void)");
  out.Line("{");
  if (plan.Converts()) {
    out.Line("\tunsigned char offset2,offset3,k;");
    out.Line("\tToggleWdi();");
    if (plan.UsesAny(11, 18)) {
      // Channels 2 and 3 give way for a hundred calls before and after the cold junction's.
      const auto skipJunctionChannels = [&] {
        out.Line("\t\tif(INPUT_CHNL_NO==2 || INPUT_CHNL_NO==3)");
        out.Line("\t\t\tINPUT_CHNL_NO=0;");
      };
      // TIME_FOR_CJC runs downwards. V_MODE goes off at 149, CJC_MODE comes on at 99, and the
      // junction is read at 0, so the inputs have many calls to settle between the steps.
      // Meanwhile channels 0 and 1 take turns, because reaching 2 sends the round back to 0.
      out.Line("\tif(TIME_FOR_CJC<150)");
      out.Line("\t{");
      out.Line("\t\tV_MODE_OFF;");
      skipJunctionChannels();
      out.Line("\t}");
      out.Line("\tif(TIME_FOR_CJC<100)");
      out.Line("\t{");
      out.Line("\t\tCJC_MODE_ON;");
      skipJunctionChannels();
      out.Line("\t}");
      out.Line("\tif(TIME_FOR_CJC==0)");
      out.Line("\t{");
      // ADC_WORD takes no arguments and works from globals, so the current channel and the two
      // offsets are put aside here and restored after the junction is read.
      out.Line("\t\ttmpvar=INPUT_CHNL_NO;");
      out.Line("\t\toffset2=CHANNEL_OFFSET[2];");
      out.Line("\t\toffset3=CHANNEL_OFFSET[3];");
      out.Line("\t\tCHANNEL_OFFSET[2]=4;");
      out.Line("\t\tCHANNEL_OFFSET[3]=4;");
      for (const auto& [channel, count] : {std::pair{2, "cjcount1"}, std::pair{3, "cjcount2"}}) {
        out.Line("\t\tINPUT_CHNL_NO=%d;", channel);
        out.Line("\t\tAvg=0;");
        out.Line("\t\tfor(k=0;k<3;k++)");
        out.Line("\t\t{");
        // Three readings are added up in a 16-bit Avg before the division, so the sum fits as long
        // as the readings average no more than 21845.
        out.Line("\t\t\tADC_WORD();");
        out.Line("\t\t\tAvg=Avg+adc;");
        out.Line("\t\t}");
        out.Line("\t\t%s=Avg/3;", count);
      }
      out.Line("\t\tCJC_MODE_OFF;");
      out.Line("\t\tCHANNEL_OFFSET[2]=offset2;");
      out.Line("\t\tCHANNEL_OFFSET[3]=offset3;");
      out.Line("\t\tINPUT_CHNL_NO=tmpvar;");
      // The count restarts at 10000 within the same call, so the tests below it hold at once:
      // V_MODE is on for 50 calls, and channels 2 and 3 stay out for 100.
      out.Line("\t\tTIME_FOR_CJC=10000;");
      out.Line("\t}");
      out.Line("\tif(TIME_FOR_CJC>9950)");
      out.Line("\t\tV_MODE_ON;");
      out.Line("\tif(TIME_FOR_CJC>9900)");
      out.Line("\t{");
      skipJunctionChannels();
      out.Line("\t}");
      out.Line("\tTIME_FOR_CJC--;");
    }
    // The type is fetched again on every call, so a change by the PLC applies from the next
    // reading.
    if (plan.inputCalibration) {
      for (int i = 0; i < plan.inputCount; ++i) {
        out.Line("\tCH_CONFIG_I[%d]=Common_Area_strt[143];", i);
      }
    }
    // The range test has to come first, since it keeps CH_CONFIG_I from being read past its end
    // when there are fewer than four channels.
    out.Line("\tif(INPUT_CHNL_NO<NO_IP_CHANNEL && CH_CONFIG_I[INPUT_CHNL_NO]!=0)");
    out.Line("\t{");
    if (plan.inputCalibration) {
      out.Line("\t\tif(INPUT_CHNL_NO<4)");
      out.Line(
          "\t\t\tCHANNEL_OFFSET[INPUT_CHNL_NO]=(CH_CONFIG_I[INPUT_CHNL_NO]==V0_10V_Lin || "
          "CH_CONFIG_I[INPUT_CHNL_NO]==V1_5V_Lin) ? 4 : 0;");
    }
    out.Line("\t\tADC_WORD();");
    out.Line("\t\tLINEARIZE();");
    out.Line("\t\tDisplay_Channel_Data();");
    out.Line("\t}");
    out.Line("\tINPUT_CHNL_NO++;");
    // The round covers channels 0 to 3, and numbers that have no channel just use up a call.
    out.Line("\tif(INPUT_CHNL_NO>=4)");
    out.Line("\t\tINPUT_CHNL_NO=0;");
  }
  out.Line("}");
}

// Writes the function that turns the count in `adc` into the value `radc` for the current channel:
// filter, scale between the calibration points, then the conversion for its type.
void MuraLinearize(const Plan& plan, Source& out) {
  out.Line("void LINEARIZE(void)");
  out.Line("{");
  out.Line("\tfloat Ev,ee,sd;");
  out.Line("\tfloat vmax=VMAX,vmin=VMIN;");
  if (!plan.Converts()) {
    out.Line("}");
    return;
  }
  out.Line("\tunsigned char c=INPUT_CHNL_NO;");
  out.Line("\tunsigned char code=CH_CONFIG_I[c];");
  out.Line("\t(void)sd;(void)vmax;(void)vmin;");
  if (plan.inputCalibration) {
    // Bit 0x10 of byte 133 switches from converting to calibrating. With byte 213 at 0 the current
    // channel is always taken; with 1 it must be the one that byte 139 names, counted from 1, so 3
    // means c==2.
    out.Line("\tif(Common_Area_strt[133] & 0x10)");
    out.Line("\t{");
    out.Line(
        "\t\tif(Common_Area_strt[213]==0 || (Common_Area_strt[213]==1 && "
        "c==Common_Area_strt[139]-1))");
    out.Line("\t\t\tInput_Calibration();");
    out.Line("\t\treturn;");
    out.Line("\t}");
  }
  // The reading is filtered before it is converted.
  out.Line("\tnorm[c]=(norm[c]*NF[c]+adc)/(NF[c]+1);");
  // With NF at 2, an old value of 900 and a new reading of 1200 give (900 * 2 + 1200) / 3 = 1000.
  out.Line("\tee=norm[c];");
  out.Line("\tEv=0;");
  // These comparisons rest on the numeric order of the type codes. A new code placed between the
  // existing ones falls into whichever range surrounds it.
  out.Line("\tif(code<A0_20mA_Lin || (code>ALPHA2 && code<V0_10V_Lin))");
  out.Line(
      "\t\tEv=(ee-min_count_mV[c])*(VMAX-VMIN)/(float)(max_count_mV[c]-min_count_mV[c])+VMIN;");
  out.Line("\tif(code==V0_10V_Lin || code==V1_5V_Lin)");
  // With points of 2000 and 47000, a reading of 24500 gives 22500 * 90000 / 45000 + 10000 = 55000,
  // halfway between VMIN and VMAX.
  out.Line("\t\tEv=(ee-min_count_V[c])*(VMAX-VMIN)/(float)(max_count_V[c]-min_count_V[c])+VMIN;");
  // cjcount1 is the average that READ_ADC took from channel 2 at its last junction reading.
  if (plan.UsesAny(11, 18)) out.Line("\tsd=cjcount1*0.06105;");
  if (plan.UsesAny(9, 10)) {
    out.Line("\tif(code==ALPHA1 || code==ALPHA2)");
    out.Line("\t{");
    out.Line(
        "\t\tEv=(ee-min_count_rtd_PT100[c])*(RTD_VMAX-RTD_VMIN)/"
        "(float)(max_count_rtd_PT100[c]-min_count_rtd_PT100[c])+RTD_VMIN;");
    // Here 49000 becomes 0 and 161700 becomes 230. The steps below divide by the chosen alpha and
    // solve a quadratic: 0 stays 0, since 101.49 squared is 10300.2201, and 230 gives about 651
    // with ALPHA1.
    out.Line("\t\tEv=Ev/490-100;");
    out.Line("\t\tif(code==ALPHA1)");
    out.Line("\t\t\tEv=Ev/ALPHA_1_CONSTANT;");
    out.Line("\t\telse");
    out.Line("\t\t\tEv=Ev/ALPHA_2_CONSTANT;");
    out.Line("\t\tEv=(101.49-sqrt(10300.2201-0.0596*Ev))/0.0298;");
    out.Line("\t}");
  }
  ConversionCases(plan, "code", out);
  // The fraction is dropped in the step to int, before the value is narrowed to 16 bits. A result
  // of 40000 turns negative in radc, but its bytes 0x9C and 0x40 still read as 40000 when taken as
  // unsigned.
  out.Line("\tradc=(signed short)(int)Ev;");
  out.Line("\tToggleWdi();");
  out.Line("}");
}
// Writes the function that puts radc into the register area. It acts when fill_flag is 1 and
// clears the flag afterwards, so a value is stored once for each time the flag is set.
void MuraDisplayChannelData(const Plan& plan, Source& out) {
  out.Line("void Display_Channel_Data(void)");
  out.Line("{");
  if (plan.Converts()) {
    out.Line("\tif(fill_flag==1)");
    out.Line("\t{");
    // Channel 3 goes to bytes 6 and 7. The cast to unsigned comes before the shift, so a negative
    // value gives plain bytes: -2 is stored as 0xFF and 0xFE.
    out.Line("\t\tCommon_Area_strt[2*INPUT_CHNL_NO]=(unsigned short)radc >> 8;");
    out.Line("\t\tCommon_Area_strt[2*INPUT_CHNL_NO+1]=(unsigned short)radc & 0xff;");
    if (plan.inputCalibration) {
      out.Line("\t\tCommon_Area_strt[208]=cjcount1 >> 8;");
      out.Line("\t\tCommon_Area_strt[209]=cjcount1 & 0xff;");
    }
    out.Line("\t\tfill_flag=0;");
    out.Line("\t}");
  }
  out.Line("}");
}

void MuraAcceptChannelData(const Plan& plan, Source& out) {
  out.Line("void Accept_Channel_Data(void)");
  out.Line("{");
  if (plan.Drives()) {
    // The same handshake in the other direction: fill_flag2 at 1 lets one value in, and until it
    // is set again dac_val keeps what it has.
    out.Line("\tif(fill_flag2==1)");
    out.Line("\t{");
    out.Line("\t\tif(OUTPUT_CHNL_NO==0)");
    out.Line("\t\t\tdac_val=(Common_Area_strt[128] << 8) | Common_Area_strt[129];");
    out.Line("\t\telse if(OUTPUT_CHNL_NO==1)");
    out.Line("\t\t\tdac_val=(Common_Area_strt[130] << 8) | Common_Area_strt[131];");
    // The limit is the largest 12-bit value, so the bytes 0x10 and 0x00, which make 4096, come out
    // as 4095.
    out.Line("\t\tif(dac_val>4095)");
    out.Line("\t\t\tdac_val=4095;");
    out.Line("\t\tfill_flag2=0;");
    out.Line("\t}");
  }
  out.Line("}");
}

void MuraDacWrite(const Plan& plan, Source& out) {
  out.Line("void DAC_WRITE(void)");
  out.Line("{");
  if (plan.inputsConfigured || plan.outputsConfigured) {
    if (plan.outputsEnabled) {
      if (plan.outputCalibration) {
        for (int j = 0; j < std::min(2, plan.outputCount); ++j) {
          out.Line("\tCH_CONFIG_O[%d]=Common_Area_strt[141];", j);
        }
      }
      DriveOneOutput(out);
    }
    if (plan.inputCalibration || plan.outputCalibration) {
      // Both bits are needed, 0x10 for calibrating and 0x40 for storing, so points can be taken
      // one after another before they are written. The test stands last because CALIBRATION_MURA
      // ends in a restart.
      out.Line("\tif((Common_Area_strt[133] & 0x50)==0x50)");
      out.Line("\t\tCALIBRATION_MURA();");
    }
  }
  out.Line("}");
}

void MuraConvSlope(const Plan& plan, Source& out) {
  out.Line("void conv_slope(void)");
  out.Line("{");
  if (plan.Drives()) {
    out.Line("\tunsigned char j=OUTPUT_CHNL_NO;");
    if (plan.outputCalibration) {
      for (int j = 0; j < plan.outputCount; ++j) {
        out.Line("\tCH_CONFIG_O[%d]=Common_Area_strt[141];", j);
      }
      // Byte 137 counts outputs from 1, so 0 matches none. The chosen output returns before the
      // scaling, which leaves dac_val as the PLC sent it, and that raw value is what
      // Output_Calibration stores as the point.
      out.Line("\tif((Common_Area_strt[133] & 0x10) && j==Common_Area_strt[137]-1)");
      out.Line("\t{");
      out.Line("\t\tOutput_Calibration();");
      out.Line("\t\treturn;");
      out.Line("\t}");
    }
    ScaleOutput(out, "\t");
  }
  out.Line("}");
}

/// A calibration point into its variable and its word of the channel's record.
void MuraStore(Source& out, const char* indent, const char* channel, int word, const char* value) {
  // The variable makes the point count from the next reading on; the buffer holds it for the
  // flash. `value` is written out twice, so it has to be an expression without side effects.
  out.Line("%s%s[%s]=%s;", indent, kMuraWords[std::size_t(word)], channel, value);
  out.Line("%sCalibration_buf[%s*%d+%d]=(unsigned short)%s;", indent, channel, kMuraRecord, word,
           value);
}

/// The two points from `word` of the MURA record, the upper one when `maximum`.
void MuraPoints(Source& out, const char* channel, int word, const char* value) {
  // In kMuraWords a minimum is followed by its maximum, so `word` is the lower point and `word +
  // 1` the upper. Both generated callers declare `maximum` from bit 0x20 of byte 133.
  EitherPoint(
      out, "\t\t",
      [&](const std::string& indent) { MuraStore(out, indent.c_str(), channel, word + 1, value); },
      [&](const std::string& indent) { MuraStore(out, indent.c_str(), channel, word, value); });
}

void MuraInputCalibration(const Plan& plan, Source& out) {
  out.Line("void Input_Calibration(void)");
  out.Line("{");
  if (plan.inputCalibration) {
    out.Line("\tunsigned char c=INPUT_CHNL_NO;");
    out.Line("\tunsigned char code=CH_CONFIG_I[c];");
    out.Line("\tunsigned char maximum=(Common_Area_strt[133] & 0x20)!=0;");
    out.Line("\tsigned short offset;");
    // The PLC is shown the raw count while it calibrates, because LINEARIZE returns right after
    // this function and Display_Channel_Data then stores radc.
    out.Line("\tradc=adc;");
    out.Line("\tstop_watchdog();");
    // This test has to stay in front of the loop below, whose branches all begin with `else if`.
    out.Line("\tif(code>=B && code<=T)");
    out.Line("\t{");
    // The correction is kept in tenths: a Thermo_Cal of 25.5 against a reference of 250 in bytes
    // 148 and 149 gives 255 - 250 = 5.
    out.Line(
        "\t\toffset=(signed short)(int)(Thermo_Cal[c]*10-(signed short)((Common_Area_strt[148] << "
        "8) | Common_Area_strt[149]));");
    MuraStore(out, "\t\t", "c", 10, "offset");
    out.Line("\t}");
    for (const InputPoints& points : kInputPoints) {
      out.Line("\telse if(%s)", IsEither("code", points.codes).c_str());
      out.Line("\t{");
      MuraPoints(out, "c", points.muraWord, "adc");
      out.Line("\t}");
    }
  }
  out.Line("}");
}

void MuraOutputCalibration(const Plan& plan, Source& out) {
  out.Line("void Output_Calibration(void)");
  out.Line("{");
  if (plan.outputCalibration) {
    out.Line("\tunsigned char j=OUTPUT_CHNL_NO;");
    out.Line("\tunsigned char maximum=(Common_Area_strt[133] & 0x20)!=0;");
    out.Line("\tstop_watchdog();");
    for (const OutputKind& kind : kOutputKinds) {
      // The address tells the first kind, which opens the chain with a plain `if`. The loop
      // variable has to remain a reference, as a copy would never have that address.
      out.Line("\t%sif(CH_CONFIG_O[j]==%s)", &kind == kOutputKinds ? "" : "else ", kind.name);
      out.Line("\t{");
      MuraPoints(out, "j", kind.muraWord, "dac_val");
      out.Line("\t}");
    }
  }
  out.Line("}");
}

// Writes the function that replaces the calibration block in flash with Calibration_buf. Its call
// in DAC_WRITE is generated for the same options that make GET_CAL_COUNT fill the buffer, so the
// buffer is loaded before it can be written back.
void MuraCalibration(Source& out) {
  out.Line("void CALIBRATION_MURA(void)");
  out.Line("{");
  out.Line("\tint word;");
  // erase_page takes no argument, so the address must be in place before the call. The loop then
  // sets it again for every word, up to 0xF000 + 2 * 143 = 0xF11E.
  out.Line("\tAddress=CAL_START_ADDRESS;");
  out.Line("\terase_page();");
  out.Line("\tfor(word=0;word<%d;word++)", kMuraCalibration);
  out.Line("\t{");
  out.Line("\t\tAddress=CAL_START_ADDRESS+2*word;");
  out.Line("\t\tDataToEEprom=Calibration_buf[word];");
  out.Line("\t\tWriteToEeprom();");
  out.Line("\t}");
  out.Line("\tRestart_with_led();");
  out.Line("}");
}

}  // namespace

// Puts the source together in an order that C accepts: the defines size the arrays declared after
// them, and the tables and the thermocouple function stand ahead of the functions that convert.
// Every function is written for every configuration, some with an empty body, so the set of
// symbols stays the same.
std::string GenerateMuraAnalogIOSource(const AnalogModuleConfig& config) {
  const Plan plan = MuraPlanOf(config);
  Source out;
  MuraHead(plan, out);
  MuraDeclarations(out);
  Tables(plan, out);
  ThermocoupleFunction(plan, out);
  MuraGetCalCount(config, plan, out);
  MuraCommSettings(config, out);
  MuraReadAdc(plan, out);
  MuraLinearize(plan, out);
  MuraDisplayChannelData(plan, out);
  MuraAcceptChannelData(plan, out);
  MuraDacWrite(plan, out);
  MuraConvSlope(plan, out);
  MuraInputCalibration(plan, out);
  MuraOutputCalibration(plan, out);
  MuraCalibration(out);
  return out.Take();
}

}  // namespace orvek::fblocks
