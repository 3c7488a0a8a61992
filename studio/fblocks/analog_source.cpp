/*
 * Writes, as one string, the C source that handles a model's analog inputs and outputs.
 * GenerateAnalogIOSource makes a Plan once, and the functions here append their pieces to one
 * Source in the order that C needs: defines, tables, declarations, bodies. Routines such as
 * LINEARIZE get a signature and braces even when the plan leaves them empty. The generated
 * routines work together through globals: INPUT_CHNL_NO and OUTPUT_CHNL_NO name the channel in
 * hand, adc and dac_val hold raw counts, and radc holds the converted input.
 */
#include "studio/fblocks/analog_source.h"

#include <array>
#include <functional>

#include "platform/os/text.h"
#include "studio/fblocks/analog_writer.h"

namespace orvek::fblocks {
namespace {

using namespace analog;

/// The C text of a register's value: its low byte, or both bytes.
std::string RegisterByte(char letter, int n) {
  // A register takes two bytes, the low one first, so register n starts at byte 2n: number 48 with
  // letter S gives Sys_Reg_Arry[96]. Any letter other than S means the data registers.
  return os::Format("%s[%d]", letter == 'S' ? "Sys_Reg_Arry" : "Data_Reg_Arry", 2 * n);
}
std::string RegisterWord(char letter, int n) {
  // Number 54 with letter S gives (Sys_Reg_Arry[108] | (Sys_Reg_Arry[109] << 8)).
  const char* area = letter == 'S' ? "Sys_Reg_Arry" : "Data_Reg_Arry";
  return os::Format("(%s[%d] | (%s[%d] << 8))", area, 2 * n, area, 2 * n + 1);
}

void Head(const Plan& plan, Source& out) {
  // Before the type letters are defined, which the header's names must not meet.
  if (plan.panel320) out.Line("#include <math.h>");
  TypeDefines(out);
  const ProductId id = plan.product;
  // LINEARIZE uses these two limits wherever HasTenBitChannels holds, so the products tested here
  // have to include all of those, or the generated source would not compile.
  if (id == 601 || id == 603 || id == 604 || id == 605 || model::IsZetaModel(id)) {
    out.Line("#define VMAX1\t3000000.0");
    out.Line("#define VMIN1\t300000.0");
  }
  out.Line("#define VMAX\t100000.0");
  out.Line("#define VMIN\t10000.0");
  out.Line("#define ALPHA_1_CONSTANT\t0.003848");
  out.Line("#define ALPHA_2_CONSTANT\t0.00392");
  // The two channel counts size the arrays in Declarations and bound the generated loops, so they
  // have to come before both.
  out.Line("#define NO_IP_CHANNEL\t%d", plan.channels);
  out.Line("#define NO_OP_CHANNEL\t%d", plan.outputCount);
  // The flash table of calibration counts. The other boards read their counts from EEPROM and need
  // no such addresses.
  if (!plan.panel320) {
    out.Line("#define CAL_START_ADDRESS\t0xC8005000");
    out.Line("#define CAL_END_ADDRESS\t0xC8005FF0");
    out.Line("#define CAL_CRC_ADDRESS\t0xC8005FF4");
  }
  out.Line("extern unsigned char *DataReg,Data_Reg_Arry[2000],CounterRegister[712];");
  out.Line("extern unsigned char SystemCoil[14];");
  out.Line("extern unsigned int SqrtPtr,ExpPtr;");
  out.Line("extern unsigned char Sys_Reg_Arry[256];");
}

// Prototypes come first because the generated routines call others that are defined further down,
// as READ_ADC calls LINEARIZE.
void Declarations(const Plan& plan, Source& out) {
  out.Line("void GET_CAL_COUNT(void);");
  out.Line("void DAC_WRITE(void);");
  out.Line("void READ_ADC(void);");
  out.Line("void PRODUCT_NAME(void);");
  out.Line("float (*sqrt_ptr)(float);");
  out.Line("float (*exp_ptr)(float);");
  // Linearize writes its call to this routine under the same flag.
  if (plan.inputCalibration) out.Line("void Input_Calibration(void);");
  if (plan.outputCalibration) out.Line("void Output_Calibration(void);");
  out.Line("void LINEARIZE(void);");
  out.Line("void Display_Channel_Data(void);");
  out.Line("void conv_slope(void);");
  out.Line("void Accept_Channel_Data(void);");
  if (plan.inputsEnabled) {
    out.Line("extern void ADC_INT(void);");
    out.Line("extern void ADC_WORD(void);");
  }
  if (plan.outputsEnabled) out.Line("extern void DAC_LATCH(void);");
  // The calibration's word is read on every board, whatever is configured.
  out.Line("int ReadEEP2By(void);");
  // Declared for all boards, but defined and called only on those where StoreCalibration writes to
  // EEPROM.
  out.Line("void WriteEEP2By(unsigned int value);");
  out.Line("extern void ToggleWdi(void);");
  out.Line(
      "extern unsigned char EEPROM_sequential_read(unsigned char *block, unsigned char HiAddr, "
      "unsigned char LoAddr, unsigned char size);");
  out.Line(
      "extern unsigned char eeprom_page_WriteBy(unsigned char *block, unsigned char HiAddr, "
      "unsigned char LoAddr, unsigned char size);");
  out.Line("extern unsigned char INPUT_CHNL_NO,OUTPUT_CHNL_NO,TIME_FOR_CJC;");
  out.Line("extern unsigned short adc,dac_val;");
  out.Line("extern short cjcount;");
  // For the 05 family the variable is defined in this source; for the others the line only refers
  // to one defined elsewhere.
  out.Line(model::IsModel05Family(plan.product) ? "unsigned int AnaEEPAddr;"
                                                : "extern unsigned int AnaEEPAddr;");
  out.Line(
      "short min_count_mA[NO_IP_CHANNEL],max_count_mA[NO_IP_CHANNEL],min_count_mV[NO_IP_CHANNEL],"
      "max_count_mV[NO_IP_CHANNEL];");
  // The output counts are sized by the input channels too, because the flash loop in GET_CAL_COUNT
  // fills all ten counts for each channel below NO_IP_CHANNEL.
  out.Line(
      "short min_count_Io[NO_IP_CHANNEL],max_count_Io[NO_IP_CHANNEL],min_count_Vo[NO_IP_CHANNEL],"
      "max_count_Vo[NO_IP_CHANNEL],current_count[NO_IP_CHANNEL];");
  out.Line("signed short CJCCalData[NO_IP_CHANNEL];");
  out.Line("unsigned short CH_CONFIG_I[NO_IP_CHANNEL];");
  out.Line("unsigned short CH_CONFIG_O[NO_OP_CHANNEL];");
  out.Line("float Thermo_Cal[NO_IP_CHANNEL];");
  out.Line("unsigned short radc;");
  out.Line("char tmpvar;");
  // The size of a channel's record in bytes, not a number of counts: ten counts of two bytes make
  // 20. GET_CAL_COUNT lowers it to 16 for the short records.
  out.Line("unsigned char Number_Of_Count=20;");
  out.Line("volatile unsigned int WriteCount;");
  out.Line("volatile unsigned short *Mem;");
}

/// A channel's calibration counts on the general boards, in the order of its record: six of the
/// input, then four of the output, the last two of which a record of 16 bytes leaves out.
constexpr std::array<const char*, 10> kCalibrationCounts = {
    "min_count_mV", "max_count_mV", "min_count_mA", "max_count_mA", "current_count",
    "CJCCalData",   "min_count_Io", "max_count_Io", "min_count_Vo", "max_count_Vo"};
// Splits the table above: entries 0 to 5 belong to the input, 6 to 9 to the output.
constexpr std::size_t kInputCounts = 6;
// Eight counts of two bytes fill a record of 16 bytes.
constexpr std::size_t kShortRecordCounts = 8;

/// Reads counts `first` to `last` - 1 of each channel below `channels` from its EEPROM record.
void ReadEepromCounts(Source& out, const char* channels, std::size_t first, std::size_t last) {
  out.Line("\tfor(channel=0;channel<%s;channel++)", channels);
  out.Line("\t{");
  // Records start at EEPROM address 3000 and are 20 bytes apart. The output counts begin at entry
  // 6, so channel 0 starts at 3012 and channel 1 at 3032.
  out.Line("\t\tAnaEEPAddr=%zu+20*channel;", 3000 + 2 * first);
  // ReadEEP2By does not move the address itself, so the generated code adds 2 after each count.
  for (std::size_t n = first; n < last; ++n) {
    out.Line("\t\t%s[channel]=ReadEEP2By();", kCalibrationCounts[n]);
    out.Line("\t\tAnaEEPAddr+=2;");
  }
  out.Line("\t}");
}

/// Sets the codes of the inputs, or of the outputs, that registers give from their registers; with
/// `all`, the others to their own codes too.
void ChannelCodes(const AnalogModuleConfig& config, const Plan& plan, bool inputs, bool all,
                  Source& out) {
  // GET_CAL_COUNT sets all the codes once. LINEARIZE and conv_slope repeat only those that come
  // from registers, so a change in a register takes effect at the next conversion.
  const Side& side = inputs ? config.inputs : config.outputs;
  const std::vector<int>& codes = inputs ? plan.inputCodes : plan.outputCodes;
  const int fromRegister = inputs ? kRegisterCode : kOutputRegisterCode;
  const char* name = inputs ? "CH_CONFIG_I" : "CH_CONFIG_O";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == fromRegister) {
      const char letter = side.letters[i];
      const int n = side.operand2[i].number;
      // An input's code is taken from the low byte alone, an output's from the whole word. Input 2
      // with letter S and number 50 gives CH_CONFIG_I[2]=Sys_Reg_Arry[100].
      out.Line("\t%s[%zu]=%s;", name, i,
               (inputs ? RegisterByte(letter, n) : RegisterWord(letter, n)).c_str());
    } else if (all) {
      out.Line("\t%s[%zu]=%d;", name, i, codes[i]);
    }
  }
}

/// The calibration of the channel in hand when the panel asks for it through system coil 24 and
/// names the channel, from 1, in system register byte `named`; otherwise the block that follows.
void UnlessCalibrating(Source& out, const char* channel, int named, const char* routine) {
  // Coil 24 is bit 0 of byte 3, as 24 / 8 = 3. The register counts channels from 1, so 1 means
  // channel 0, while 0 becomes -1 and matches no channel.
  out.Line("\tif((SystemCoil[3] & 0x01) && %s==Sys_Reg_Arry[%d]-1)", channel, named);
  out.Line("\t\t%s();", routine);
  // Ends on an open else. The caller has to write a statement or block next, or the else would
  // take in whatever comes after.
  out.Line("\telse");
}

// Writes the routine that prepares the channel codes, the channel counters and the calibration
// counts. The boards differ in the source of the counts: EEPROM when plan.panel320 is set,
// otherwise the flash table.
void GetCalCount(const AnalogModuleConfig& config, const Plan& plan, Source& out) {
  out.Line("void GET_CAL_COUNT(void)");
  out.Line("{");
  out.Line("\tint channel,word;");
  const bool either = plan.inputsEnabled || plan.outputsEnabled;
  if (plan.inputsConfigured || plan.outputsConfigured) {
    if (either && !plan.panel320) {
      // The square root and exponential are reached through addresses that SqrtPtr and ExpPtr hold
      // at run time.
      out.Line("\tsqrt_ptr=(float (*)(float))(unsigned long)SqrtPtr;");
      out.Line("\texp_ptr=(float (*)(float))(unsigned long)ExpPtr;");
    }
    if (plan.inputsEnabled) {
      ChannelCodes(config, plan, true, true, out);
      out.Line("\tINPUT_CHNL_NO=0;");
      // Starting at 0 makes the first READ_ADC measure the cold junction before any thermocouple
      // is converted.
      out.Line("\tTIME_FOR_CJC=0;");
      if (plan.panel320) ReadEepromCounts(out, "NO_IP_CHANNEL", 0, kInputCounts);
    }
    if (plan.outputsEnabled) {
      out.Line("\tOUTPUT_CHNL_NO=0;");
      ChannelCodes(config, plan, false, true, out);
      if (plan.panel320) {
        ReadEepromCounts(out, "NO_OP_CHANNEL", kInputCounts, kCalibrationCounts.size());
      }
    }
    if (either && !plan.panel320) {
      if (plan.inputCalibration || plan.outputCalibration) {
        // Copies 100 words, or 200 bytes, into the data registers, low byte first.
        // StoreCalibration changes single fields of this image, so the fields it leaves alone have
        // to be there already. The watchdog is toggled after every tenth word.
        out.Line("\tMem=(volatile unsigned short *)CAL_START_ADDRESS;");
        out.Line("\tfor(word=0;word<100;word++)");
        out.Line("\t{");
        out.Line("\t\tData_Reg_Arry[2*word]=Mem[word] & 0xff;");
        out.Line("\t\tData_Reg_Arry[2*word+1]=Mem[word] >> 8;");
        out.Line("\t\tif(word%%10==9)");
        out.Line("\t\t\tToggleWdi();");
        out.Line("\t}");
      }
      // Address 3016 is where a 20 byte record of channel 0 holds its ninth count. Any value but
      // 0xFFFF there selects records of 16 bytes; 0xFFFF leaves the size at 20.
      out.Line("\tAnaEEPAddr=3016;");
      out.Line("\tif(ReadEEP2By()!=0xFFFF)");
      out.Line("\t\tNumber_Of_Count=16;");
      // Set here in any case, since the copy above is written only when there is a calibration.
      // The loop then moves Mem through the records without a gap.
      out.Line("\tMem=(volatile unsigned short *)CAL_START_ADDRESS;");
      out.Line("\tfor(channel=0;channel<NO_IP_CHANNEL;channel++)");
      out.Line("\t{");
      for (std::size_t n = 0; n < kCalibrationCounts.size(); ++n) {
        // Opens a C block before the ninth count; the brace after this loop closes it. With short
        // records Mem is not advanced over the last two counts, so it stands at the next channel's
        // record.
        if (n == kShortRecordCounts) {
          out.Line("\t\tif(Number_Of_Count==20)");
          out.Line("\t\t{");
        }
        out.Line(n < kShortRecordCounts ? "\t\t%s[channel]=*Mem++;" : "\t\t\t%s[channel]=*Mem++;",
                 kCalibrationCounts[n]);
      }
      out.Line("\t\t}");
      out.Line("\t\tToggleWdi();");
      out.Line("\t}");
    }
  }
  out.Line("}");
}

void DacWrite(const Plan& plan, Source& out) {
  out.Line("void DAC_WRITE(void)");
  out.Line("{");
  if (plan.Drives()) DriveOneOutput(out);
  out.Line("}");
}

// One call handles one input. Display_Channel_Data moves INPUT_CHNL_NO on at the end, so repeated
// calls go round the channels.
void ReadAdc(const Plan& plan, Source& out) {
  const ProductId id = plan.product;
  out.Line("void READ_ADC(void)");
  out.Line("{");
  if (plan.Converts()) {
    if (!model::IsZetaModel(id)) {
      // The cold junction, again after a hundred thermocouple conversions.
      out.Line("\tif(TIME_FOR_CJC==0)");
      out.Line("\t{");
      // The conversion works on INPUT_CHNL_NO, so the channel in hand is set aside while the cold
      // junction is read, and put back afterwards.
      out.Line("\t\ttmpvar=INPUT_CHNL_NO;");
      out.Line("\t\tINPUT_CHNL_NO=%d;", id == 821 ? 2 : 7);
      out.Line("\t\tADC_WORD();");
      out.Line("\t\tcjcount=adc;");
      out.Line("\t\tINPUT_CHNL_NO=tmpvar;");
      out.Line("\t\tTIME_FOR_CJC=100;");
      out.Line("\t}");
    }
    if (HasTenBitChannels(id)) {
      // Channels 0 to 3 are converted by a different routine here. LINEARIZE splits at the same
      // channel when it picks the limits, so the two tests belong together.
      out.Line("\tif(INPUT_CHNL_NO<4)");
      out.Line("\t\tADC_INT();");
      out.Line("\telse");
      out.Line("\t\tADC_WORD();");
    } else {
      out.Line("\tADC_WORD();");
    }
    // The order matters: LINEARIZE turns adc into radc, and the next call stores radc and leaves
    // the channel.
    out.Line("\tLINEARIZE();");
    out.Line("\tDisplay_Channel_Data();");
  } else if (plan.outputsConfigured && (plan.panel320 || model::IsModel140Family(id))) {
    // With no inputs to convert, a conversion still runs, but this routine does not pass its
    // result on.
    out.Line("\tADC_WORD();");
  }
  out.Line("}");
}

// Writes the routine that turns the raw count in adc into the value in radc. Only the steps that
// some channel of the plan can need are written, and a code that comes from a register counts as a
// possible need.
void Linearize(const AnalogModuleConfig& config, const Plan& plan, Source& out) {
  out.Line("void LINEARIZE(void)");
  out.Line("{");
  out.Line("\tfloat Ev,ee,mm,jj,sd;");
  out.Line("\tint equ;");
  out.Line("\tfloat vmax,vmin;");
  if (!plan.Converts()) {
    out.Line("}");
    return;
  }
  out.Line("\tunsigned char c=INPUT_CHNL_NO;");
  // Casting to void keeps the C compiler from warning about variables that a given plan leaves
  // unused.
  out.Line("\t(void)mm;(void)jj;(void)sd;(void)equ;");
  // Has to come before the tests below, which all read CH_CONFIG_I.
  ChannelCodes(config, plan, true, false, out);
  if (plan.inputCalibration) {
    UnlessCalibrating(out, "c", 126, "Input_Calibration");
    out.Line("\t{");
  }
  out.Line("\tee=adc;");
  out.Line("\tvmax=VMAX;");
  out.Line("\tvmin=VMIN;");
  if (HasTenBitChannels(plan.product)) {
    out.Line("\tif(c<4)");
    out.Line("\t{");
    out.Line("\t\tvmax=VMAX1;");
    out.Line("\t\tvmin=VMIN1;");
    out.Line("\t}");
  }
  out.Line("\tToggleWdi();");
  out.Line("\tEv=0;");
  // True when some channel may use a code other than 0 and 5 to 7. A code given by a register is
  // known only at run time, so it counts as well.
  const bool outsideCurrent = plan.used[kRegisterCode] || [&] {
    for (int code = 0; code <= kCodes; ++code) {
      if (plan.used[std::size_t(code)] && code != 0 && (code < 5 || code > 7)) return true;
    }
    return false;
  }();
  if (outsideCurrent) {
    out.Line("\tif(CH_CONFIG_I[c]<A0_20mA_Lin || CH_CONFIG_I[c]>A4_20mA_Lin)");
    // A straight line through the two calibration points: the minimum count gives vmin and the
    // maximum count vmax. With 10000 and 100000, a count halfway between gives 55000.
    out.Line(
        "\t\tEv=(ee-min_count_mV[c])*(vmax-vmin)/(float)(max_count_mV[c]-min_count_mV[c])+vmin;");
  }
  if (plan.UsesAny(11, 18)) {
    out.Line("\tif(CH_CONFIG_I[c]>=B && CH_CONFIG_I[c]<=T)");
    out.Line("\t{");
    // Counts down to the next cold junction measurement and stops at 0, which is the value
    // READ_ADC waits for.
    out.Line("\t\tif(TIME_FOR_CJC!=0)");
    out.Line("\t\t\tTIME_FOR_CJC--;");
    out.Line("\t\tsd=cjcount*0.06105;");
    out.Line("\t\tToggleWdi();");
    out.Line("\t}");
  }
  const char* root = plan.libraryMaths ? "sqrt" : "sqrt_ptr";
  if (plan.UsesAny(9, 10)) {
    out.Line("\tif(CH_CONFIG_I[c]==ALPHA1 || CH_CONFIG_I[c]==ALPHA2)");
    out.Line("\t{");
    // Compares the reading with current_count, scaled along the same line. When both are equal, Ev
    // / ee is 100 and the difference 0; the root of 10300.2201 is 101.49, so the result is 0 as
    // well. A higher reading gives a smaller root and a result above 0.
    out.Line("\t\tEv=2*Ev;");
    out.Line(
        "\t\tee=(current_count[c]-min_count_mV[c])*(vmax-vmin)/"
        "(float)(max_count_mV[c]-min_count_mV[c])+vmin;");
    out.Line("\t\tee=ee*2/100;");
    out.Line("\t\tEv=Ev/ee-100;");
    out.Line("\t\tif(CH_CONFIG_I[c]==ALPHA1)");
    out.Line("\t\t\tEv=Ev/ALPHA_1_CONSTANT;");
    out.Line("\t\telse");
    out.Line("\t\t\tEv=Ev/ALPHA_2_CONSTANT;");
    out.Line("\t\tEv=(101.49-%s(10300.2201-0.0596*Ev))/0.0298;", root);
    out.Line("\t}");
  }
  ConversionCases(plan, "CH_CONFIG_I[c]", out);
  // Through int, so that a temperature below zero keeps its sign in the register.
  out.Line("\tif(CH_CONFIG_I[c]==0)");
  out.Line("\t\tradc=0;");
  out.Line("\telse");
  // Converting a negative float straight to an unsigned type is undefined in C. By way of int,
  // -5.0 becomes 0xFFFB.
  out.Line("\t\tradc=(unsigned short)(int)Ev;");
  out.Line("\tToggleWdi();");
  if (plan.inputCalibration) out.Line("\t}");
  out.Line("}");
}

// The output side's counterpart of LINEARIZE: it refreshes the codes that come from registers,
// then either calibrates or scales the channel in hand.
void ConvSlope(const AnalogModuleConfig& config, const Plan& plan, Source& out) {
  out.Line("void conv_slope(void)");
  out.Line("{");
  if (plan.Drives()) {
    out.Line("\tunsigned char j=OUTPUT_CHNL_NO;");
    ChannelCodes(config, plan, false, false, out);
    std::string indent = "\t";
    if (plan.outputCalibration) {
      // Outputs are named in byte 124 and inputs in byte 126, while coil 24 serves both.
      UnlessCalibrating(out, "j", 124, "Output_Calibration");
      indent = "\t\t";
      out.Line("\t{");
    }
    ScaleOutput(out, indent);
    if (plan.outputCalibration) out.Line("\t}");
  }
  out.Line("}");
}

/// Stores `value` as the field at `offset` of channel `channel`'s record: in EEPROM on the 320 x
/// 240 boards, else in the image of the flash table that the calibration writes back.
void StoreCalibration(const Plan& plan, Source& out, const char* indent, const char* value,
                      const char* channel, int offset, const char* recordSize) {
  // EEPROM is written at once. On the other boards only the image in the data registers changes
  // here, and the flash table stays as it is.
  if (plan.panel320) {
    // Channel 1 and offset 12 give 3032, the address from which ReadEepromCounts takes the same
    // count.
    out.Line("%sAnaEEPAddr=3000+20*%s+%d;", indent, channel, offset);
    out.Line("%sWriteEEP2By((unsigned short)%s);", indent, value);
  } else {
    // Low byte first, as GET_CAL_COUNT laid the image out. The record size is C text and not a
    // number, because Number_Of_Count is known only at run time.
    out.Line("%sData_Reg_Arry[%s*%s+%d]=(unsigned short)%s & 0xff;", indent, recordSize, channel,
             offset, value);
    out.Line("%sData_Reg_Arry[%s*%s+%d]=(unsigned short)%s >> 8;", indent, recordSize, channel,
             offset + 1, value);
  }
}

/// A point of the general boards: `value` into its variable and its place in the record.
std::function<void(const std::string&)> RecordPoint(const Plan& plan, Source& out,
                                                    const char* field, const char* channel,
                                                    const char* value, int offset,
                                                    const char* recordSize) {
  // Returns a writer that puts its lines in later, at the indent it is given. Plan and source are
  // held by reference, so it must not outlive them. Setting the variable as well lets a new point
  // count from the next conversion on.
  return [=, &plan, &out](const std::string& indent) {
    out.Line("%s%s[%s]=%s;", indent.c_str(), field, channel, value);
    StoreCalibration(plan, out, indent.c_str(), value, channel, offset, recordSize);
  };
}

void InputCalibration(const Plan& plan, Source& out) {
  out.Line("void Input_Calibration(void)");
  out.Line("{");
  out.Line("\tsigned short offset;");
  if (plan.inputsConfigured && plan.inputCalibration) {
    out.Line("\tunsigned char c=INPUT_CHNL_NO;");
    // Bit 1 of byte 3 is system coil 25.
    out.Line("\tunsigned char maximum=(SystemCoil[3] & 0x02)!=0;");
    out.Line("\tradc=adc;");
    out.Line("\tif(CH_CONFIG_I[c]>=B && CH_CONFIG_I[c]<=T)");
    out.Line("\t{");
    // Thermo_Cal is brought to tenths, and the word in bytes 120 and 121, register 60, is taken
    // off. 25.5 against a register value of 250 gives 255 - 250 = 5. The result goes to offset 10,
    // the place of the sixth count.
    out.Line(
        "\t\toffset=(signed short)(int)(Thermo_Cal[c]*10-(signed short)(Sys_Reg_Arry[120] | "
        "(Sys_Reg_Arry[121] << 8)));");
    out.Line("\t\tradc=offset;");
    out.Line("\t\tCJCCalData[c]=offset;");
    StoreCalibration(plan, out, "\t\t", "offset", "c", 10, "Number_Of_Count");
    out.Line("\t}");
    for (const InputPoints& points : kInputPoints) {
      // A negative offset means that the record has no place for these codes, so no branch is
      // written for them.
      if (points.offset < 0) continue;
      out.Line("\telse if(%s)", IsEither("CH_CONFIG_I[c]", points.codes).c_str());
      out.Line("\t{");
      const auto point = [&](const char* field, int offset) {
        return RecordPoint(plan, out, field, "c", "adc", offset, "Number_Of_Count");
      };
      // Without a high field there is one count to store, and the choice between minimum and
      // maximum falls away.
      if (points.high == nullptr) {
        point(points.low, points.offset)("\t\t");
      } else {
        // The maximum lies in the word after the minimum, hence the 2 bytes.
        EitherPoint(out, "\t\t", point(points.high, points.offset + 2),
                    point(points.low, points.offset));
      }
      out.Line("\t}");
    }
  }
  out.Line("}");
}

void OutputCalibration(const Plan& plan, Source& out) {
  out.Line("void Output_Calibration(void)");
  out.Line("{");
  if (plan.outputsConfigured && plan.outputCalibration) {
    out.Line("\tunsigned char j=OUTPUT_CHNL_NO;");
    out.Line("\tunsigned char maximum=(SystemCoil[3] & 0x02)!=0;");
    // Writes the branch for one kind of output. The size is a parameter because a board with a
    // flash table needs the branch for both record lengths.
    const auto pair = [&](const OutputKind& kind, const char* size, const std::string& indent) {
      out.Line("%sif(CH_CONFIG_O[j]==%s)", indent.c_str(), kind.name);
      out.Line("%s{", indent.c_str());
      EitherPoint(out, indent + "\t",
                  RecordPoint(plan, out, kind.high, "j", "dac_val", kind.offset + 2, size),
                  RecordPoint(plan, out, kind.low, "j", "dac_val", kind.offset, size));
      out.Line("%s}", indent.c_str());
    };
    if (plan.panel320) {
      // ReadEepromCounts steps by 20 bytes whatever is stored, so these boards need no test of the
      // record size.
      for (const OutputKind& kind : kOutputKinds) pair(kind, "20", "\t");
    } else {
      // A table without the voltage outputs' words calibrates only the current outputs.
      out.Line("\tif(Number_Of_Count==16)");
      out.Line("\t{");
      // Relies on the current outputs being the first entry of kOutputKinds.
      pair(kOutputKinds[0], "16", "\t\t");
      out.Line("\t}");
      out.Line("\telse");
      out.Line("\t{");
      for (const OutputKind& kind : kOutputKinds) pair(kind, "20", "\t\t");
      out.Line("\t}");
    }
  }
  out.Line("}");
}

/// A block a configured input: the value of the channel in hand goes into its data register.
void DisplayChannelData(const AnalogModuleConfig& config, const Plan& plan, Source& out) {
  out.Line("void Display_Channel_Data(void)");
  out.Line("{");
  if (plan.Converts()) {
    for (int i = 0; i < plan.inputCount; ++i) {
      // A channel without a code gets no block, so its register is left alone, but the counter
      // below still steps over it.
      if (plan.inputCodes[std::size_t(i)] == 0) continue;
      const int n = config.inputs.operand4[i].number;
      out.Line("\tif(INPUT_CHNL_NO==%d)", i);
      out.Line("\t{");
      // A code that comes from a register can turn to 0 at run time, which switches the channel
      // off and shows 0.
      out.Line("\t\tif(CH_CONFIG_I[%d]==0)", i);
      out.Line("\t\t\tradc=0;");
      // Register number 140 takes bytes 280 and 281, the low byte first.
      out.Line("\t\tData_Reg_Arry[%d]=radc & 0xff;", 2 * n);
      out.Line("\t\tData_Reg_Arry[%d]=radc >> 8;", 2 * n + 1);
      out.Line("\t}");
    }
    // The channel moves on here, after its value is stored, and goes back to 0 behind the last
    // one.
    out.Line("\tINPUT_CHNL_NO++;");
    out.Line("\tif(INPUT_CHNL_NO>=NO_IP_CHANNEL)");
    out.Line("\t\tINPUT_CHNL_NO=0;");
  }
  out.Line("}");
}

/// A block a configured output: its value from its own data register.
void AcceptChannelData(const AnalogModuleConfig& config, const Plan& plan, Source& out) {
  out.Line("void Accept_Channel_Data(void)");
  out.Line("{");
  if (plan.Drives()) {
    for (int j = 0; j < plan.outputCount; ++j) {
      if (plan.outputCodes[std::size_t(j)] == 0) continue;
      const int n = config.outputs.operand4[j].number;
      out.Line("\tif(OUTPUT_CHNL_NO==%d)", j);
      out.Line("\t{");
      // Register number 144 is read from bytes 289 and 288, the high one shifted up.
      out.Line("\t\tdac_val=(Data_Reg_Arry[%d] << 8) | Data_Reg_Arry[%d];", 2 * n + 1, 2 * n);
      // Larger register values are held at 4095, the highest twelve bit count, so they do not wrap
      // round to a low output.
      out.Line("\t\tif(dac_val>4095)");
      out.Line("\t\t\tdac_val=4095;");
      out.Line("\t}");
    }
  }
  out.Line("}");
}

void EepromWords(const Plan& plan, Source& out) {
  out.Line("int ReadEEP2By(void)");
  out.Line("{");
  out.Line("\tunsigned char bytes[2];");
  out.Line(
      "\tEEPROM_sequential_read(bytes,(unsigned char)(AnaEEPAddr >> 8),(unsigned "
      "char)(AnaEEPAddr & 0xff),2);");
  // The low byte comes first in EEPROM. Both bytes are unsigned, so the result runs from 0 to
  // 65535 and can be compared with 0xFFFF.
  out.Line("\treturn bytes[1]*256+bytes[0];");
  out.Line("}");
  if (!plan.panel320) return;
  out.Line("void WriteEEP2By(unsigned int value)");
  out.Line("{");
  out.Line("\tunsigned char bytes[2];");
  out.Line("\tbytes[0]=value & 0xff;");
  out.Line("\tbytes[1]=(value >> 8) & 0xff;");
  out.Line(
      "\teeprom_page_WriteBy(bytes,(unsigned char)(AnaEEPAddr >> 8),(unsigned char)(AnaEEPAddr & "
      "0xff),2);");
  out.Line("}");
}

}  // namespace

// The plan is made once and shared, so declarations, calls and bodies rest on the same decisions.
// Head has to come first, since its defines size the arrays that follow.
std::string GenerateAnalogIOSource(const AnalogModuleConfig& config, ProductId product) {
  const Plan plan = PlanOf(config, product);
  Source out;
  Head(plan, out);
  Tables(plan, out);
  Declarations(plan, out);
  ThermocoupleFunction(plan, out);
  GetCalCount(config, plan, out);
  DacWrite(plan, out);
  ReadAdc(plan, out);
  Linearize(config, plan, out);
  ConvSlope(config, plan, out);
  InputCalibration(plan, out);
  OutputCalibration(plan, out);
  DisplayChannelData(config, plan, out);
  AcceptChannelData(config, plan, out);
  EepromWords(plan, out);
  return out.Take();
}

}  // namespace orvek::fblocks
