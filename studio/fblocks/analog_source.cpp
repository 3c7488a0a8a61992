#include "studio/fblocks/analog_source.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <functional>

#include "platform/os/text.h"
#include "studio/fblocks/thermocouples.h"

namespace orvek::fblocks {
namespace {

using model::AnalogModuleConfig;
using model::ProductId;
using Side = AnalogModuleConfig::Side;

constexpr int kRegisterCode = 19;
constexpr int kOutputRegisterCode = 3;
/// Every code an input can have, below the one that a register gives.
constexpr int kCodes = 19;

int CountOf(const Side& side) { return std::clamp(side.count, 0, model::kAnalogChannels); }

bool AnyEnabled(const Side& side) {
  for (int i = 0; i < CountOf(side); ++i) {
    if (side.enables[i] != 0) return true;
  }
  return false;
}

/// The converter's 10-bit channels: the first four of these products.
bool HasTenBitChannels(ProductId id) {
  return id == 601 || id == 603 || id == 604 || model::IsZetaModel(id);
}

/// The C text of a register's value: its low byte, or both bytes.
std::string RegisterByte(char letter, int n) {
  return os::Format("%s[%d]", letter == 'S' ? "Sys_Reg_Arry" : "Data_Reg_Arry", 2 * n);
}
std::string RegisterWord(char letter, int n) {
  const char* area = letter == 'S' ? "Sys_Reg_Arry" : "Data_Reg_Arry";
  return os::Format("(%s[%d] | (%s[%d] << 8))", area, 2 * n, area, 2 * n + 1);
}

/// A kind of input channel: its type code, its name in the generated C, and the letter and range
/// of the configuration that give it. The last two are the MURA board's alone.
struct InputKind {
  int code;
  const char* name;
  char letter;
  int range;
  bool muraOnly = false;
};
constexpr InputKind kInputKinds[] = {
    {1, "V0_100mV_Lin", 'V', 0},
    {3, "V0_50mV_Lin", 'V', 1},
    {5, "A0_20mA_Lin", 'A', 0},
    {7, "A4_20mA_Lin", 'A', 1},
    {9, "ALPHA1", 'R', 0},
    {10, "ALPHA2", 'R', 1},
    {11, "B", 'T', 0},
    {12, "R", 'T', 1},
    {13, "S", 'T', 2},
    {14, "E", 'T', 3},
    {15, "J", 'T', 4},
    {16, "K", 'T', 5},
    {17, "N", 'T', 6},
    {18, "T", 'T', 7},
    {19, "V0_10V_Lin", 'Z', 0, true},
    {20, "V1_5V_Lin", 'Z', 1, true},
};

const InputKind& KindOf(int code) {
  return *std::find_if(std::begin(kInputKinds), std::end(kInputKinds),
                       [code](const InputKind& kind) { return kind.code == code; });
}

/// The code of a letter and range; 0 for one that gives none.
int KindCode(char letter, int range, bool mura) {
  for (const InputKind& kind : kInputKinds) {
    if (kind.letter == letter && kind.range == range && (mura || !kind.muraOnly)) return kind.code;
  }
  return 0;
}

/// A kind of output: its code and name, the letter that gives it at range 0, and its two
/// calibration points: their variables, the offset of the first in a channel's record on the
/// other boards and its word in the MURA board's record.
struct OutputKind {
  int code;
  const char* name;
  char letter;
  const char* low;
  const char* high;
  int offset;
  int muraWord;
};
constexpr OutputKind kOutputKinds[] = {
    {1, "MA_O", 'A', "min_count_Io", "max_count_Io", 12, 11},
    {2, "MV_O", 'V', "min_count_Vo", "max_count_Vo", 16, 13},
};

/// An input or output that the configuration lists at its own place and enables.
bool Configured(const Side& side, int i) {
  return i >= 0 && i < CountOf(side) && side.numbers[i] == i && side.enables[i] != 0;
}

/// The code of an output by its letter; 0 for a range but the first.
int OutputKindCode(const Side& out, int j) {
  if (out.ranges[j] != 0) return 0;
  for (const OutputKind& kind : kOutputKinds) {
    if (kind.letter == out.letters[j]) return kind.code;
  }
  return 0;
}

class Source {
 public:
  [[gnu::format(printf, 2, 3)]] void Line(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    text_ += buffer;
    text_ += '\n';
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

/// What the configuration asks of the generated program.
struct Plan {
  ProductId product;
  bool panel320;  ///< Display class 52: calibration in EEPROM, the library's maths.
  int inputCount, outputCount, channels;
  bool inputsEnabled, outputsEnabled;
  bool inputCalibration, outputCalibration;
  bool inputsConfigured, outputsConfigured;
  std::vector<int> inputCodes, outputCodes;
  std::array<bool, kCodes + 2> used{};  ///< By input code.
  /// Every table and case is written: an input takes its code from a register (or, on the MURA
  /// board, from the PLC while it calibrates).
  bool everything = false;
  bool libraryMaths = false;  ///< `sqrt` and `exp` of the library, not the firmware's pointers.
  bool mura = false;

  bool Uses(int code) const { return everything || used[std::size_t(code)]; }
  bool UsesAny(int first, int last) const {
    for (int code = first; code <= last; ++code) {
      if (Uses(code)) return true;
    }
    return false;
  }
  bool Converts() const { return inputsConfigured && inputsEnabled; }
  bool Drives() const { return outputsConfigured && outputsEnabled; }
};

Plan PlanOf(const AnalogModuleConfig& config, ProductId product) {
  Plan plan{.product = product,
            .panel320 = model::GetDisplayClass(product) == model::DisplayClass::Graphic320x240,
            .inputCount = CountOf(config.inputs),
            .outputCount = CountOf(config.outputs),
            .channels = std::max(CountOf(config.inputs), CountOf(config.outputs)),
            .inputsEnabled = config.inputs.enabled != 0,
            .outputsEnabled = config.outputs.enabled != 0,
            .inputCalibration = config.inputs.calibration == 1,
            .outputCalibration = config.outputs.calibration == 1,
            .inputsConfigured = AnyEnabled(config.inputs),
            .outputsConfigured = AnyEnabled(config.outputs),
            .inputCodes = {},
            .outputCodes = {}};
  for (int i = 0; i < plan.inputCount; ++i) {
    plan.inputCodes.push_back(InputTypeCode(config, product, i));
    plan.used[std::size_t(plan.inputCodes.back())] = true;
  }
  for (int j = 0; j < plan.outputCount; ++j) plan.outputCodes.push_back(OutputTypeCode(config, j));
  plan.everything = plan.used[kRegisterCode];
  plan.libraryMaths = plan.panel320;
  return plan;
}

/// The names of the codes that both boards have; the MURA board's own follow.
void TypeDefines(Source& out) {
  for (const InputKind& kind : kInputKinds) {
    if (!kind.muraOnly) out.Line("#define %s\t   %d", kind.name, kind.code);
  }
  for (const OutputKind& kind : kOutputKinds) out.Line("#define %s\t   %d", kind.name, kind.code);
}

void Head(const Plan& plan, Source& out) {
  // Before the type letters are defined, which the header's names must not meet.
  if (plan.panel320) out.Line("#include <math.h>");
  TypeDefines(out);
  const ProductId id = plan.product;
  if (id == 601 || id == 603 || id == 604 || id == 605 || model::IsZetaModel(id)) {
    out.Line("#define VMAX1\t3000000.0");
    out.Line("#define VMIN1\t300000.0");
  }
  out.Line("#define VMAX\t100000.0");
  out.Line("#define VMIN\t10000.0");
  out.Line("#define ALPHA_1_CONSTANT\t0.003848");
  out.Line("#define ALPHA_2_CONSTANT\t0.00392");
  out.Line("#define NO_IP_CHANNEL\t%d", plan.channels);
  out.Line("#define NO_OP_CHANNEL\t%d", plan.outputCount);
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

/// The inverse tables of the types in use, for microvolts.
void Tables(const Plan& plan, Source& out) {
  if (!plan.inputsEnabled && !(plan.mura && plan.inputCalibration)) return;
  for (const Thermocouple& type : Thermocouples()) {
    if (!plan.Uses(type.code)) continue;
    for (std::size_t k = 0; k < type.inverse.size(); ++k) {
      const std::vector<const char*>& d = type.inverse[k].d;
      std::string entries;
      for (std::size_t n = 0; n < 11; ++n) {
        if (n > 0) entries += ",";
        entries += n < d.size() ? Rescaled(d[n], -3 * int(n)) : "0.0";
      }
      out.Line("float const CONST_%c_TYPE_EQU%zu [11] = {%s};", type.letter, k, entries.c_str());
    }
  }
}

void Declarations(const Plan& plan, Source& out) {
  out.Line("void GET_CAL_COUNT(void);");
  out.Line("void DAC_WRITE(void);");
  out.Line("void READ_ADC(void);");
  out.Line("void PRODUCT_NAME(void);");
  out.Line("float (*sqrt_ptr)(float);");
  out.Line("float (*exp_ptr)(float);");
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
  out.Line(model::IsModel05Family(plan.product) ? "unsigned int AnaEEPAddr;"
                                                : "extern unsigned int AnaEEPAddr;");
  out.Line(
      "short min_count_mA[NO_IP_CHANNEL],max_count_mA[NO_IP_CHANNEL],min_count_mV[NO_IP_CHANNEL],"
      "max_count_mV[NO_IP_CHANNEL];");
  out.Line(
      "short min_count_Io[NO_IP_CHANNEL],max_count_Io[NO_IP_CHANNEL],min_count_Vo[NO_IP_CHANNEL],"
      "max_count_Vo[NO_IP_CHANNEL],current_count[NO_IP_CHANNEL];");
  out.Line("signed short CJCCalData[NO_IP_CHANNEL];");
  out.Line("unsigned short CH_CONFIG_I[NO_IP_CHANNEL];");
  out.Line("unsigned short CH_CONFIG_O[NO_OP_CHANNEL];");
  out.Line("float Thermo_Cal[NO_IP_CHANNEL];");
  out.Line("unsigned short radc;");
  out.Line("char tmpvar;");
  out.Line("unsigned char Number_Of_Count=20;");
  out.Line("volatile unsigned int WriteCount;");
  out.Line("volatile unsigned short *Mem;");
}

/// A channel's calibration counts on the general boards, in the order of its record: six of the
/// input, then four of the output, the last two of which a record of 16 bytes leaves out.
constexpr std::array<const char*, 10> kCalibrationCounts = {
    "min_count_mV", "max_count_mV", "min_count_mA", "max_count_mA", "current_count",
    "CJCCalData",   "min_count_Io", "max_count_Io", "min_count_Vo", "max_count_Vo"};
constexpr std::size_t kInputCounts = 6;
constexpr std::size_t kShortRecordCounts = 8;

/// Reads counts `first` to `last` - 1 of each channel below `channels` from its EEPROM record.
void ReadEepromCounts(Source& out, const char* channels, std::size_t first, std::size_t last) {
  out.Line("\tfor(channel=0;channel<%s;channel++)", channels);
  out.Line("\t{");
  out.Line("\t\tAnaEEPAddr=%zu+20*channel;", 3000 + 2 * first);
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
  const Side& side = inputs ? config.inputs : config.outputs;
  const std::vector<int>& codes = inputs ? plan.inputCodes : plan.outputCodes;
  const int fromRegister = inputs ? kRegisterCode : kOutputRegisterCode;
  const char* name = inputs ? "CH_CONFIG_I" : "CH_CONFIG_O";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == fromRegister) {
      const char letter = side.letters[i];
      const int n = side.operand2[i].number;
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
  out.Line("\tif((SystemCoil[3] & 0x01) && %s==Sys_Reg_Arry[%d]-1)", channel, named);
  out.Line("\t\t%s();", routine);
  out.Line("\telse");
}

void GetCalCount(const AnalogModuleConfig& config, const Plan& plan, Source& out) {
  out.Line("void GET_CAL_COUNT(void)");
  out.Line("{");
  out.Line("\tint channel,word;");
  const bool either = plan.inputsEnabled || plan.outputsEnabled;
  if (plan.inputsConfigured || plan.outputsConfigured) {
    if (either && !plan.panel320) {
      out.Line("\tsqrt_ptr=(float (*)(float))(unsigned long)SqrtPtr;");
      out.Line("\texp_ptr=(float (*)(float))(unsigned long)ExpPtr;");
    }
    if (plan.inputsEnabled) {
      ChannelCodes(config, plan, true, true, out);
      out.Line("\tINPUT_CHNL_NO=0;");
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
        out.Line("\tMem=(volatile unsigned short *)CAL_START_ADDRESS;");
        out.Line("\tfor(word=0;word<100;word++)");
        out.Line("\t{");
        out.Line("\t\tData_Reg_Arry[2*word]=Mem[word] & 0xff;");
        out.Line("\t\tData_Reg_Arry[2*word+1]=Mem[word] >> 8;");
        out.Line("\t\tif(word%%10==9)");
        out.Line("\t\t\tToggleWdi();");
        out.Line("\t}");
      }
      out.Line("\tAnaEEPAddr=3016;");
      out.Line("\tif(ReadEEP2By()!=0xFFFF)");
      out.Line("\t\tNumber_Of_Count=16;");
      out.Line("\tMem=(volatile unsigned short *)CAL_START_ADDRESS;");
      out.Line("\tfor(channel=0;channel<NO_IP_CHANNEL;channel++)");
      out.Line("\t{");
      for (std::size_t n = 0; n < kCalibrationCounts.size(); ++n) {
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

/// Fetches, scales and latches the output in hand, and goes on to the next.
void DriveOneOutput(Source& out) {
  out.Line("\tAccept_Channel_Data();");
  out.Line("\tconv_slope();");
  out.Line("\tif(CH_CONFIG_O[OUTPUT_CHNL_NO]!=0)");
  out.Line("\t\tDAC_LATCH();");
  out.Line("\tOUTPUT_CHNL_NO++;");
  out.Line("\tif(OUTPUT_CHNL_NO>=NO_OP_CHANNEL)");
  out.Line("\t\tOUTPUT_CHNL_NO=0;");
}

/// Scales the output's `dac_val` between the calibration points of its kind.
void ScaleOutput(Source& out, const std::string& indent) {
  for (const OutputKind& kind : kOutputKinds) {
    out.Line("%s%sif(CH_CONFIG_O[j]==%s)", indent.c_str(), &kind == kOutputKinds ? "" : "else ",
             kind.name);
    out.Line("%s\tdac_val=(unsigned short)(int)((float)(%s[j]-%s[j])/4095*dac_val+%s[j]);",
             indent.c_str(), kind.high, kind.low, kind.low);
  }
}

/// The calibration points of the kinds of input that share them: their variables, the byte
/// offset of the first in a channel's record on the general boards (-1: none there), and its word
/// in the MURA board's record. A resistance thermometer keeps one reading on the general boards.
struct InputPoints {
  int codes[2];
  const char* low;
  const char* high;
  int offset;
  int muraWord;
};
constexpr InputPoints kInputPoints[] = {
    {{9, 10}, "current_count", nullptr, 8, 6},
    {{1, 3}, "min_count_mV", "max_count_mV", 0, 0},
    {{5, 7}, "min_count_mA", "max_count_mA", 4, 2},
    {{19, 20}, nullptr, nullptr, -1, 4},
};

/// The test of a code, `code` in C, for the kinds that share points.
std::string IsEither(const char* code, const int (&codes)[2]) {
  return os::Format("%s==%s || %s==%s", code, KindOf(codes[0]).name, code, KindOf(codes[1]).name);
}

/// The upper point when `maximum`, else the lower: each written one indent in.
void EitherPoint(Source& out, const std::string& indent,
                 const std::function<void(const std::string&)>& upper,
                 const std::function<void(const std::string&)>& lower) {
  const std::string inner = indent + "\t";
  out.Line("%sif(maximum)", indent.c_str());
  out.Line("%s{", indent.c_str());
  upper(inner);
  out.Line("%s}", indent.c_str());
  out.Line("%selse", indent.c_str());
  out.Line("%s{", indent.c_str());
  lower(inner);
  out.Line("%s}", indent.c_str());
}

void DacWrite(const Plan& plan, Source& out) {
  out.Line("void DAC_WRITE(void)");
  out.Line("{");
  if (plan.Drives()) DriveOneOutput(out);
  out.Line("}");
}

void ReadAdc(const Plan& plan, Source& out) {
  const ProductId id = plan.product;
  out.Line("void READ_ADC(void)");
  out.Line("{");
  if (plan.Converts()) {
    if (!model::IsZetaModel(id)) {
      // The cold junction, again after a hundred thermocouple conversions.
      out.Line("\tif(TIME_FOR_CJC==0)");
      out.Line("\t{");
      out.Line("\t\ttmpvar=INPUT_CHNL_NO;");
      out.Line("\t\tINPUT_CHNL_NO=%d;", id == 821 ? 2 : 7);
      out.Line("\t\tADC_WORD();");
      out.Line("\t\tcjcount=adc;");
      out.Line("\t\tINPUT_CHNL_NO=tmpvar;");
      out.Line("\t\tTIME_FOR_CJC=100;");
      out.Line("\t}");
    }
    if (HasTenBitChannels(id)) {
      out.Line("\tif(INPUT_CHNL_NO<4)");
      out.Line("\t\tADC_INT();");
      out.Line("\telse");
      out.Line("\t\tADC_WORD();");
    } else {
      out.Line("\tADC_WORD();");
    }
    out.Line("\tLINEARIZE();");
    out.Line("\tDisplay_Channel_Data();");
  } else if (plan.outputsConfigured && (plan.panel320 || model::IsModel140Family(id))) {
    out.Line("\tADC_WORD();");
  }
  out.Line("}");
}

/// The cold junction's microvolts at `sd` degrees, into `jj`, by the type's reference function.
void ReferenceFunction(const Thermocouple& type, const Plan& plan, Source& out) {
  out.Line("\t\tjj=%sf;", Rescaled(type.reference[0], 3).c_str());
  out.Line("\t\tmm=1;");
  for (std::size_t n = 1; n < type.reference.size(); ++n) {
    out.Line("\t\tmm=mm*sd;");
    out.Line("\t\tjj=jj+%sf*mm;", Rescaled(type.reference[n], 3).c_str());
  }
  if (!type.exponential.empty()) {
    out.Line("\t\tmm=sd-(%sf);", type.exponential[2]);
    out.Line("\t\tjj=jj+%sf*%s((%sf)*mm*mm);", Rescaled(type.exponential[0], 3).c_str(),
             plan.libraryMaths ? "exp" : "exp_ptr", type.exponential[1]);
  }
}

const char* MuraLowerLimit(char letter) {
  switch (letter) {
    case 'J':
      return "-2431.2";
    case 'K':
      return "-1889";
    case 'R':
      return "-226";
    case 'S':
      return "-235";
    case 'T':
      return "-1819";
    case 'E':
      return "-2787.2";
    case 'N':
      return "-1268.6";
    default:
      return nullptr;
  }
}

/// The thermocouple types in use, in the order of their cases.
std::vector<const Thermocouple*> ThermocouplesInCaseOrder(const Plan& plan) {
  std::vector<const Thermocouple*> used;
  for (const char letter : {'J', 'K', 'R', 'S', 'T', 'E', 'N', 'B'}) {
    for (const Thermocouple& type : Thermocouples()) {
      if (type.letter == letter && plan.Uses(type.code)) used.push_back(&type);
    }
  }
  return used;
}

/// A thermocouple's reading: the marker of a reading beyond its ranges, or its temperature in 0.1
/// degree by the table of its range. A reading that is no number (a calibration without span)
/// gives the upper marker.
void ThermocoupleCase(const Thermocouple& type, const Plan& plan, Source& out) {
  out.Line("\tcase %c:", type.letter);
  ReferenceFunction(type, plan, out);
  out.Line("\t\tEv=Ev+jj;");
  // The MURA board reads every type but B from -50 degrees.
  const char* muraLower = MuraLowerLimit(type.letter);
  if (plan.mura && muraLower != nullptr) {
    out.Line("\t\tif(Ev<%s)", muraLower);
    out.Line("\t\t\treturn -510;");
  } else {
    out.Line("\t\tif(Ev<%d)", type.lower);
    out.Line("\t\t\treturn %d;", type.lowerMarker);
  }
  out.Line("\t\tif(Ev>%d || Ev!=Ev)", type.upper);
  out.Line("\t\t\treturn %d;", type.upperMarker);
  const char* below = type.nextAtLimit ? "<" : "<=";
  for (std::size_t k = 0; k < type.limits.size(); ++k) {
    out.Line("\t\t%sif(Ev%s%d)", k == 0 ? "" : "else ", below, type.limits[k]);
    out.Line("\t\t\ttable=CONST_%c_TYPE_EQU%zu;", type.letter, k);
  }
  out.Line("\t\telse");
  out.Line("\t\t\ttable=CONST_%c_TYPE_EQU%zu;", type.letter, type.limits.size());
  out.Line("\t\tbreak;");
}

/// The temperature of the thermocouple inputs, for `LINEARIZE`: microvolts at the junction
/// `Ev`, the cold junction at `sd` degrees.
void ThermocoupleFunction(const Plan& plan, Source& out) {
  if (!(plan.Converts() || (plan.mura && plan.inputCalibration)) || !plan.UsesAny(11, 18)) return;
  out.Line("static float THERMOCOUPLE(unsigned short code,unsigned char c,float Ev,float sd)");
  out.Line("{");
  out.Line("\tfloat ee,mm,jj;");
  out.Line("\tint equ;");
  out.Line("\tconst float *table;");
  out.Line("\tswitch(code)");
  out.Line("\t{");
  for (const Thermocouple* type : ThermocouplesInCaseOrder(plan)) {
    ThermocoupleCase(*type, plan, out);
  }
  out.Line("\tdefault:");
  out.Line("\t\treturn Ev;");
  out.Line("\t}");
  out.Line("\tee=Ev;");
  out.Line("\tmm=table[10];");
  out.Line("\tfor(equ=9;equ>=0;equ--)");
  out.Line("\t\tmm=mm*ee+table[equ];");
  out.Line("\tThermo_Cal[c]=mm;");
  out.Line("\treturn (mm-CJCCalData[c]/10.0f)*10;");
  out.Line("}");
}

/// A linear range: `ee` in the range's unit, 0 at or below 0, full scale from `full` up.
void LinearScale(Source& out, const char* full, const char* top, const char* factor,
                 const char* indent) {
  out.Line("%sif(ee!=ee)", indent);
  out.Line("%s\tEv=%s;", indent, top);
  out.Line("%selse if(ee<=0)", indent);
  out.Line("%s\tEv=0;", indent);
  out.Line("%selse if(ee>=%s)", indent, full);
  out.Line("%s\tEv=%s;", indent, top);
  out.Line("%selse", indent);
  out.Line("%s\tEv=(int)(ee*%s);", indent, factor);
}

/// A linear range's case: the microvolts in the range's unit, less its zero, scaled to 12 bits
/// (10 on the 10-bit channels). A current range scales the reading by its mA points first.
struct LinearRange {
  int code;
  bool current;
  const char* zero;  ///< In the range's unit; null for none.
  const char* tenBitZero;
  const char* full;  ///< The range's full scale, and its factor to the top count.
  const char* factor;
  const char* tenBitFull;
  const char* tenBitFactor;
};
constexpr LinearRange kLinearRanges[] = {
    {1, false, nullptr, nullptr, "100", "40.95", "100", "10.23"},
    {3, false, nullptr, nullptr, "50", "81.9", "50", "20.47"},
    {5, true, nullptr, nullptr, "100", "40.95", "3000", "0.341"},
    {7, true, "20", "600", "100", "40.95", "3000", "0.341"},
    {19, false, nullptr, nullptr, "100", "40.95", "100", "40.95"},
};

void LinearCase(const Plan& plan, const LinearRange& range, Source& out) {
  out.Line("\tcase %s:", KindOf(range.code).name);
  if (range.current) {
    out.Line(
        "\t\tEv=(ee-min_count_mA[c])*(vmax-vmin)/(float)(max_count_mA[c]-min_count_mA[c])+vmin;");
  }
  out.Line("\t\tee=Ev/1000;");
  const auto scale = [&](const char* zero, const char* full, const char* top, const char* factor,
                         const char* indent) {
    if (zero != nullptr) out.Line("%see=1.25*(ee-%s);", indent, zero);
    LinearScale(out, full, top, factor, indent);
  };
  // The first four voltage inputs of the 1612 take 3 V.
  const bool volts = !range.current && (plan.product == 921 || plan.product == 922);
  if (volts || HasTenBitChannels(plan.product)) {
    out.Line("\t\tif(c<4)");
    out.Line("\t\t{");
    scale(range.tenBitZero, volts ? "3000" : range.tenBitFull, "1023",
          volts ? "0.341" : range.tenBitFactor, "\t\t\t");
    out.Line("\t\t}");
    out.Line("\t\telse");
    out.Line("\t\t{");
    scale(range.zero, range.full, "4095", range.factor, "\t\t\t");
    out.Line("\t\t}");
  } else {
    scale(range.zero, range.full, "4095", range.factor, "\t\t");
  }
  out.Line("\t\tbreak;");
}

/// A resistance thermometer's range, in degrees.
struct RtdRange {
  int code;
  int top, bottom;
};
constexpr RtdRange kRtdRanges[] = {{9, 850, -200}, {10, 457, -100}};

/// The switch of `LINEARIZE` on the channel's code, `code` in C: a case for each kind in use.
void ConversionCases(const Plan& plan, const char* code, Source& out) {
  out.Line("\tswitch(%s)", code);
  out.Line("\t{");
  const std::vector<const Thermocouple*> thermocouples = ThermocouplesInCaseOrder(plan);
  for (const Thermocouple* type : thermocouples) out.Line("\tcase %c:", type->letter);
  if (!thermocouples.empty()) {
    out.Line("\t\tEv=THERMOCOUPLE(%s,c,Ev,sd);", code);
    out.Line("\t\tbreak;");
  }
  // An open sensor leaves no root: the range's top.
  for (const RtdRange& rtd : kRtdRanges) {
    if (!plan.Uses(rtd.code)) continue;
    out.Line("\tcase %s:", KindOf(rtd.code).name);
    if (plan.mura) {
      out.Line("\t\tEv=(Ev!=Ev || Ev>%d) ? %d : Ev<%d ? %d : Ev*10;", rtd.top, 10 * rtd.top,
               rtd.bottom, 10 * rtd.bottom);
    } else {
      out.Line("\t\tif(Ev!=Ev || Ev>%d)", rtd.top);
      out.Line("\t\t\tEv=%d;", rtd.top);
      out.Line("\t\telse if(Ev<%d)", rtd.bottom);
      out.Line("\t\t\tEv=%d;", rtd.bottom);
      out.Line("\t\tEv=Ev*10;");
    }
    out.Line("\t\tbreak;");
  }
  for (const LinearRange& range : kLinearRanges) {
    if (plan.Uses(range.code) && (plan.mura || !KindOf(range.code).muraOnly)) {
      LinearCase(plan, range, out);
    }
  }
  if (plan.mura && plan.Uses(20)) {
    out.Line("\tcase V1_5V_Lin:");
    out.Line("\t\tee=Ev/1000;");
    out.Line("\t\tif(ee!=ee || ee>=50)");
    out.Line("\t\t\tEv=4095;");
    out.Line("\t\telse if(ee<=10)");
    out.Line("\t\t\tEv=0;");
    out.Line("\t\telse");
    out.Line("\t\t\tEv=(int)(102.375*ee-1023.75);");
    out.Line("\t\tbreak;");
  }
  out.Line("\tdefault:");
  out.Line("\t\tbreak;");
  out.Line("\t}");
}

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
  out.Line("\t(void)mm;(void)jj;(void)sd;(void)equ;");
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
  const bool outsideCurrent = plan.used[kRegisterCode] || [&] {
    for (int code = 0; code <= kCodes; ++code) {
      if (plan.used[std::size_t(code)] && code != 0 && (code < 5 || code > 7)) return true;
    }
    return false;
  }();
  if (outsideCurrent) {
    out.Line("\tif(CH_CONFIG_I[c]<A0_20mA_Lin || CH_CONFIG_I[c]>A4_20mA_Lin)");
    out.Line(
        "\t\tEv=(ee-min_count_mV[c])*(vmax-vmin)/(float)(max_count_mV[c]-min_count_mV[c])+vmin;");
  }
  if (plan.UsesAny(11, 18)) {
    out.Line("\tif(CH_CONFIG_I[c]>=B && CH_CONFIG_I[c]<=T)");
    out.Line("\t{");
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
  out.Line("\t\tradc=(unsigned short)(int)Ev;");
  out.Line("\tToggleWdi();");
  if (plan.inputCalibration) out.Line("\t}");
  out.Line("}");
}

void ConvSlope(const AnalogModuleConfig& config, const Plan& plan, Source& out) {
  out.Line("void conv_slope(void)");
  out.Line("{");
  if (plan.Drives()) {
    out.Line("\tunsigned char j=OUTPUT_CHNL_NO;");
    ChannelCodes(config, plan, false, false, out);
    std::string indent = "\t";
    if (plan.outputCalibration) {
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
  if (plan.panel320) {
    out.Line("%sAnaEEPAddr=3000+20*%s+%d;", indent, channel, offset);
    out.Line("%sWriteEEP2By((unsigned short)%s);", indent, value);
  } else {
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
    out.Line("\tunsigned char maximum=(SystemCoil[3] & 0x02)!=0;");
    out.Line("\tradc=adc;");
    out.Line("\tif(CH_CONFIG_I[c]>=B && CH_CONFIG_I[c]<=T)");
    out.Line("\t{");
    out.Line(
        "\t\toffset=(signed short)(int)(Thermo_Cal[c]*10-(signed short)(Sys_Reg_Arry[120] | "
        "(Sys_Reg_Arry[121] << 8)));");
    out.Line("\t\tradc=offset;");
    out.Line("\t\tCJCCalData[c]=offset;");
    StoreCalibration(plan, out, "\t\t", "offset", "c", 10, "Number_Of_Count");
    out.Line("\t}");
    for (const InputPoints& points : kInputPoints) {
      if (points.offset < 0) continue;
      out.Line("\telse if(%s)", IsEither("CH_CONFIG_I[c]", points.codes).c_str());
      out.Line("\t{");
      const auto point = [&](const char* field, int offset) {
        return RecordPoint(plan, out, field, "c", "adc", offset, "Number_Of_Count");
      };
      if (points.high == nullptr) {
        point(points.low, points.offset)("\t\t");
      } else {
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
    const auto pair = [&](const OutputKind& kind, const char* size, const std::string& indent) {
      out.Line("%sif(CH_CONFIG_O[j]==%s)", indent.c_str(), kind.name);
      out.Line("%s{", indent.c_str());
      EitherPoint(out, indent + "\t",
                  RecordPoint(plan, out, kind.high, "j", "dac_val", kind.offset + 2, size),
                  RecordPoint(plan, out, kind.low, "j", "dac_val", kind.offset, size));
      out.Line("%s}", indent.c_str());
    };
    if (plan.panel320) {
      for (const OutputKind& kind : kOutputKinds) pair(kind, "20", "\t");
    } else {
      // A table without the voltage outputs' words calibrates only the current outputs.
      out.Line("\tif(Number_Of_Count==16)");
      out.Line("\t{");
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
      if (plan.inputCodes[std::size_t(i)] == 0) continue;
      const int n = config.inputs.operand4[i].number;
      out.Line("\tif(INPUT_CHNL_NO==%d)", i);
      out.Line("\t{");
      out.Line("\t\tif(CH_CONFIG_I[%d]==0)", i);
      out.Line("\t\t\tradc=0;");
      out.Line("\t\tData_Reg_Arry[%d]=radc & 0xff;", 2 * n);
      out.Line("\t\tData_Reg_Arry[%d]=radc >> 8;", 2 * n + 1);
      out.Line("\t}");
    }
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
      out.Line("\t\tdac_val=(Data_Reg_Arry[%d] << 8) | Data_Reg_Arry[%d];", 2 * n + 1, 2 * n);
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

// The MURA board (701): a PLC reads and writes its channels through the register area, high
// byte first, and its calibration lies in its own flash.

constexpr int kMuraRecord = 18;        ///< Words of a channel's calibration record.
constexpr int kMuraCalibration = 144;  ///< Words of the eight channels' records.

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
  out.Line("#define VMAX\t100000.0");
  out.Line("#define VMIN\t10000.0");
  out.Line("#define ALPHA_1_CONSTANT\t0.003848");
  out.Line("#define ALPHA_2_CONSTANT\t0.00392");
  out.Line("#define RTD_VMAX\t161700.0");
  out.Line("#define RTD_VMIN\t49000.0");
  out.Line("#define RTD1000_VMAX\t313708.0");
  out.Line("#define RTD1000_VMIN\t100000.0");
  out.Line("#define NO_IP_CHANNEL\t%d", plan.channels);
  out.Line("#define NO_OP_CHANNEL\t%d", plan.outputCount);
  out.Line("#define Product_MURA_0402_A\t701");
  out.Line("#define CAL_START_ADDRESS\t0x0000F000");
  out.Line("#define CAL_END_ADDRESS\t0x00000000");
  out.Line("#define CAL_CRC_ADDRESS\t0x0000F080");
  out.Line("#define GP1DAT\t(*(volatile unsigned long *)0XFFFFF430)");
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

void MuraGetCalCount(const AnalogModuleConfig& config, const Plan& plan, Source& out) {
  out.Line("void GET_CAL_COUNT(void)");
  out.Line("{");
  out.Line("\tint channel,word;");
  out.Line("\tnumber_of_channel=NO_IP_CHANNEL;");
  if (plan.inputsConfigured || plan.outputsConfigured) {
    if (plan.inputsEnabled) {
      for (int i = 0; i < plan.inputCount; ++i) {
        out.Line("\tCH_CONFIG_I[%d]=%d;", i, plan.inputCodes[std::size_t(i)]);
        if (plan.inputCalibration) out.Line("\tCH_CONFIG_I[%d]=Common_Area_strt[143];", i);
      }
      for (int i = 0; i < std::min(4, plan.inputCount); ++i) {
        const int code = plan.inputCodes[std::size_t(i)];
        out.Line("\tCHANNEL_OFFSET[%d]=%d;", i, code == 19 || code == 20 ? 4 : 0);
      }
      out.Line("\tINPUT_CHNL_NO=0;");
      out.Line("\tTIME_FOR_CJC=155;");
    }
  }
  // The filter takes at least two earlier readings with every new one.
  for (int i = 0; i < std::min(plan.inputCount, 8); ++i) {
    out.Line("\tNF[%d]=%d;", i, config.inputFilters[i]);
  }
  out.Line("\tfor(channel=0;channel<8;channel++)");
  out.Line("\t\tNF[channel]=NF[channel]>97 ? 99 : NF[channel]+2;");
  if (plan.inputCalibration || plan.outputCalibration) {
    out.Line("\tfor(word=0;word<%d;word++)", kMuraCalibration);
    out.Line("\t\tCalibration_buf[word]=load_from_flash(CAL_START_ADDRESS+2*word);");
  }
  if (plan.inputsEnabled || plan.outputsEnabled || plan.inputCalibration ||
      plan.outputCalibration) {
    out.Line("\tfor(channel=0;channel<NO_IP_CHANNEL;channel++)");
    out.Line("\t{");
    for (std::size_t w = 0; w < kMuraWords.size(); ++w) {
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
    out.Line("\tCommon_Area_strt[216]=Product_code >> 8;");
    out.Line("\tCommon_Area_strt[217]=Product_code & 0xff;");
  }
  out.Line("}");
}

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
        out.Line("\t\t\tADC_WORD();");
        out.Line("\t\t\tAvg=Avg+adc;");
        out.Line("\t\t}");
        out.Line("\t\t%s=Avg/3;", count);
      }
      out.Line("\t\tCJC_MODE_OFF;");
      out.Line("\t\tCHANNEL_OFFSET[2]=offset2;");
      out.Line("\t\tCHANNEL_OFFSET[3]=offset3;");
      out.Line("\t\tINPUT_CHNL_NO=tmpvar;");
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
    if (plan.inputCalibration) {
      for (int i = 0; i < plan.inputCount; ++i) {
        out.Line("\tCH_CONFIG_I[%d]=Common_Area_strt[143];", i);
      }
    }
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
    out.Line("\tif(INPUT_CHNL_NO>=4)");
    out.Line("\t\tINPUT_CHNL_NO=0;");
  }
  out.Line("}");
}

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
  out.Line("\tee=norm[c];");
  out.Line("\tEv=0;");
  out.Line("\tif(code<A0_20mA_Lin || (code>ALPHA2 && code<V0_10V_Lin))");
  out.Line(
      "\t\tEv=(ee-min_count_mV[c])*(VMAX-VMIN)/(float)(max_count_mV[c]-min_count_mV[c])+VMIN;");
  out.Line("\tif(code==V0_10V_Lin || code==V1_5V_Lin)");
  out.Line("\t\tEv=(ee-min_count_V[c])*(VMAX-VMIN)/(float)(max_count_V[c]-min_count_V[c])+VMIN;");
  if (plan.UsesAny(11, 18)) out.Line("\tsd=cjcount1*0.06105;");
  if (plan.UsesAny(9, 10)) {
    out.Line("\tif(code==ALPHA1 || code==ALPHA2)");
    out.Line("\t{");
    out.Line(
        "\t\tEv=(ee-min_count_rtd_PT100[c])*(RTD_VMAX-RTD_VMIN)/"
        "(float)(max_count_rtd_PT100[c]-min_count_rtd_PT100[c])+RTD_VMIN;");
    out.Line("\t\tEv=Ev/490-100;");
    out.Line("\t\tif(code==ALPHA1)");
    out.Line("\t\t\tEv=Ev/ALPHA_1_CONSTANT;");
    out.Line("\t\telse");
    out.Line("\t\t\tEv=Ev/ALPHA_2_CONSTANT;");
    out.Line("\t\tEv=(101.49-sqrt(10300.2201-0.0596*Ev))/0.0298;");
    out.Line("\t}");
  }
  ConversionCases(plan, "code", out);
  out.Line("\tradc=(signed short)(int)Ev;");
  out.Line("\tToggleWdi();");
  out.Line("}");
}
void MuraDisplayChannelData(const Plan& plan, Source& out) {
  out.Line("void Display_Channel_Data(void)");
  out.Line("{");
  if (plan.Converts()) {
    out.Line("\tif(fill_flag==1)");
    out.Line("\t{");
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
    out.Line("\tif(fill_flag2==1)");
    out.Line("\t{");
    out.Line("\t\tif(OUTPUT_CHNL_NO==0)");
    out.Line("\t\t\tdac_val=(Common_Area_strt[128] << 8) | Common_Area_strt[129];");
    out.Line("\t\telse if(OUTPUT_CHNL_NO==1)");
    out.Line("\t\t\tdac_val=(Common_Area_strt[130] << 8) | Common_Area_strt[131];");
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
  out.Line("%s%s[%s]=%s;", indent, kMuraWords[std::size_t(word)], channel, value);
  out.Line("%sCalibration_buf[%s*%d+%d]=(unsigned short)%s;", indent, channel, kMuraRecord, word,
           value);
}

/// The two points from `word` of the MURA record, the upper one when `maximum`.
void MuraPoints(Source& out, const char* channel, int word, const char* value) {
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
    out.Line("\tradc=adc;");
    out.Line("\tstop_watchdog();");
    out.Line("\tif(code>=B && code<=T)");
    out.Line("\t{");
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
      out.Line("\t%sif(CH_CONFIG_O[j]==%s)", &kind == kOutputKinds ? "" : "else ", kind.name);
      out.Line("\t{");
      MuraPoints(out, "j", kind.muraWord, "dac_val");
      out.Line("\t}");
    }
  }
  out.Line("}");
}

void MuraCalibration(Source& out) {
  out.Line("void CALIBRATION_MURA(void)");
  out.Line("{");
  out.Line("\tint word;");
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

int InputTypeCode(const AnalogModuleConfig& config, ProductId product, int i) {
  const Side& in = config.inputs;
  if (!Configured(in, i)) return 0;
  if (in.letters[i] == 'D' || in.letters[i] == 'S') return kRegisterCode;
  const int code = KindCode(in.letters[i], in.ranges[i], false);
  // Product 603's voltage inputs of the first range measure current.
  return product == 603 && code == 1 ? 5 : code;
}

int OutputTypeCode(const AnalogModuleConfig& config, int j) {
  const Side& out = config.outputs;
  if (!Configured(out, j)) return 0;
  if (out.letters[j] == 'D' || out.letters[j] == 'S') return kOutputRegisterCode;
  return OutputKindCode(out, j);
}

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
