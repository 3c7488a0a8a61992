#include "studio/fblocks/analog_source.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <tuple>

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
  void Text(std::string_view text) { text_ += text; }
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
  std::array<bool, kCodes + 1> used{};  ///< By input code; a register's code uses them all.

  bool Uses(int code) const { return used[kRegisterCode] || used[std::size_t(code)]; }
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
  return plan;
}

constexpr const char* kTypeDefines = R"(#define V0_100mV_Lin	   1
#define V0_50mV_Lin	   3
#define A0_20mA_Lin	   5
#define A4_20mA_Lin	   7
#define ALPHA1	   9
#define ALPHA2	   10
#define B	   11
#define R	   12
#define S	   13
#define E	   14
#define J	   15
#define K	   16
#define N	   17
#define T	   18
#define MA_O	   1
#define MV_O	   2
)";

void Head(const Plan& plan, Source& out) {
  // Before the type letters are defined, which the header's names must not meet.
  if (plan.panel320) out.Line("#include <math.h>");
  out.Text(kTypeDefines);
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
  if (!plan.inputsEnabled) return;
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
      for (int i = 0; i < plan.inputCount; ++i) {
        const int code = plan.inputCodes[std::size_t(i)];
        if (code == kRegisterCode) {
          out.Line(
              "\tCH_CONFIG_I[%d]=%s;", i,
              RegisterByte(config.inputs.letters[i], config.inputs.operand2[i].number).c_str());
        } else {
          out.Line("\tCH_CONFIG_I[%d]=%d;", i, code);
        }
      }
      out.Line("\tINPUT_CHNL_NO=0;");
      out.Line("\tTIME_FOR_CJC=0;");
      if (plan.panel320) {
        out.Line("\tfor(channel=0;channel<NO_IP_CHANNEL;channel++)");
        out.Line("\t{");
        out.Line("\t\tAnaEEPAddr=3000+20*channel;");
        for (const char* field : {"min_count_mV", "max_count_mV", "min_count_mA", "max_count_mA",
                                  "current_count", "CJCCalData"}) {
          out.Line("\t\t%s[channel]=ReadEEP2By();", field);
          out.Line("\t\tAnaEEPAddr+=2;");
        }
        out.Line("\t}");
      }
    }
    if (plan.outputsEnabled) {
      out.Line("\tOUTPUT_CHNL_NO=0;");
      for (int j = 0; j < plan.outputCount; ++j) {
        const int code = plan.outputCodes[std::size_t(j)];
        if (code == kOutputRegisterCode) {
          out.Line(
              "\tCH_CONFIG_O[%d]=%s;", j,
              RegisterWord(config.outputs.letters[j], config.outputs.operand2[j].number).c_str());
        } else {
          out.Line("\tCH_CONFIG_O[%d]=%d;", j, code);
        }
      }
      if (plan.panel320) {
        out.Line("\tfor(channel=0;channel<NO_OP_CHANNEL;channel++)");
        out.Line("\t{");
        out.Line("\t\tAnaEEPAddr=3012+20*channel;");
        for (const char* field : {"min_count_Io", "max_count_Io", "min_count_Vo", "max_count_Vo"}) {
          out.Line("\t\t%s[channel]=ReadEEP2By();", field);
          out.Line("\t\tAnaEEPAddr+=2;");
        }
        out.Line("\t}");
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
      for (const char* field : {"min_count_mV", "max_count_mV", "min_count_mA", "max_count_mA",
                                "current_count", "CJCCalData", "min_count_Io", "max_count_Io"}) {
        out.Line("\t\t%s[channel]=*Mem++;", field);
      }
      out.Line("\t\tif(Number_Of_Count==20)");
      out.Line("\t\t{");
      out.Line("\t\t\tmin_count_Vo[channel]=*Mem++;");
      out.Line("\t\t\tmax_count_Vo[channel]=*Mem++;");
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
  if (plan.Drives()) {
    out.Line("\tAccept_Channel_Data();");
    out.Line("\tconv_slope();");
    out.Line("\tif(CH_CONFIG_O[OUTPUT_CHNL_NO]!=0)");
    out.Line("\t\tDAC_LATCH();");
    out.Line("\tOUTPUT_CHNL_NO++;");
    out.Line("\tif(OUTPUT_CHNL_NO>=NO_OP_CHANNEL)");
    out.Line("\t\tOUTPUT_CHNL_NO=0;");
  }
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
             plan.panel320 ? "exp" : "exp_ptr", type.exponential[1]);
  }
}

/// A thermocouple's reading: the marker of a reading beyond its ranges, or its temperature in 0.1
/// degree by the table of its range. A reading that is no number (a calibration without span)
/// gives the upper marker.
void ThermocoupleCase(const Thermocouple& type, const Plan& plan, Source& out) {
  out.Line("\tcase %c:", type.letter);
  ReferenceFunction(type, plan, out);
  out.Line("\t\tEv=Ev+jj;");
  out.Line("\t\tif(Ev<%d)", type.lower);
  out.Line("\t\t\treturn %d;", type.lowerMarker);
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
  if (!plan.Converts() || !plan.UsesAny(11, 18)) return;
  out.Line("static float THERMOCOUPLE(unsigned short code,unsigned char c,float Ev,float sd)");
  out.Line("{");
  out.Line("\tfloat ee,mm,jj;");
  out.Line("\tint equ;");
  out.Line("\tconst float *table;");
  out.Line("\tswitch(code)");
  out.Line("\t{");
  for (const char letter : {'J', 'K', 'R', 'S', 'T', 'E', 'N', 'B'}) {
    const auto& types = Thermocouples();
    const auto type = std::find_if(types.begin(), types.end(),
                                   [letter](const Thermocouple& t) { return t.letter == letter; });
    if (plan.Uses(type->code)) ThermocoupleCase(*type, plan, out);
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

void VoltageCase(const Plan& plan, int code, Source& out) {
  const bool hundred = code == 1;
  const ProductId id = plan.product;
  out.Line("\tcase %s:", hundred ? "V0_100mV_Lin" : "V0_50mV_Lin");
  out.Line("\t\tee=Ev/1000;");
  const char* full = hundred ? "100" : "50";
  const char* factor = hundred ? "40.95" : "81.9";
  if (id == 921 || id == 922) {
    out.Line("\t\tif(c<4)");
    out.Line("\t\t{");
    LinearScale(out, "3000", "1023", "0.341", "\t\t\t");
    out.Line("\t\t}");
    out.Line("\t\telse");
    out.Line("\t\t{");
    LinearScale(out, full, "4095", factor, "\t\t\t");
    out.Line("\t\t}");
  } else if (HasTenBitChannels(id)) {
    out.Line("\t\tif(c<4)");
    out.Line("\t\t{");
    LinearScale(out, full, "1023", hundred ? "10.23" : "20.47", "\t\t\t");
    out.Line("\t\t}");
    out.Line("\t\telse");
    out.Line("\t\t{");
    LinearScale(out, full, "4095", factor, "\t\t\t");
    out.Line("\t\t}");
  } else {
    LinearScale(out, full, "4095", factor, "\t\t");
  }
  out.Line("\t\tbreak;");
}

void CurrentCase(const Plan& plan, int code, Source& out) {
  const bool fromFour = code == 7;
  out.Line("\tcase %s:", fromFour ? "A4_20mA_Lin" : "A0_20mA_Lin");
  out.Line(
      "\t\tEv=(ee-min_count_mA[c])*(vmax-vmin)/(float)(max_count_mA[c]-min_count_mA[c])+vmin;");
  out.Line("\t\tee=Ev/1000;");
  const auto scale = [&](const char* zero, const char* full, const char* top, const char* factor,
                         const char* indent) {
    if (fromFour) out.Line("%see=1.25*(ee-%s);", indent, zero);
    LinearScale(out, full, top, factor, indent);
  };
  if (HasTenBitChannels(plan.product)) {
    out.Line("\t\tif(c<4)");
    out.Line("\t\t{");
    scale("600", "3000", "1023", "0.341", "\t\t\t");
    out.Line("\t\t}");
    out.Line("\t\telse");
    out.Line("\t\t{");
    scale("20", "100", "4095", "40.95", "\t\t\t");
    out.Line("\t\t}");
  } else {
    scale("20", "100", "4095", "40.95", "\t\t");
  }
  out.Line("\t\tbreak;");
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
  for (int i = 0; i < plan.inputCount; ++i) {
    if (plan.inputCodes[std::size_t(i)] != kRegisterCode) continue;
    out.Line("\tCH_CONFIG_I[%d]=%s;", i,
             RegisterByte(config.inputs.letters[i], config.inputs.operand2[i].number).c_str());
  }
  std::string indent = "\t";
  if (plan.inputCalibration) {
    out.Line("\tif((SystemCoil[3] & 0x01) && c==Sys_Reg_Arry[126]-1)");
    out.Line("\t\tInput_Calibration();");
    out.Line("\telse");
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
  const char* root = plan.panel320 ? "sqrt" : "sqrt_ptr";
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
  out.Line("\tswitch(CH_CONFIG_I[c])");
  out.Line("\t{");
  for (const char letter : {'J', 'K', 'R', 'S', 'T', 'E', 'N', 'B'}) {
    const auto& types = Thermocouples();
    const auto type = std::find_if(types.begin(), types.end(),
                                   [letter](const Thermocouple& t) { return t.letter == letter; });
    if (plan.Uses(type->code)) out.Line("\tcase %c:", type->letter);
  }
  if (plan.UsesAny(11, 18)) {
    out.Line("\t\tEv=THERMOCOUPLE(CH_CONFIG_I[c],c,Ev,sd);");
    out.Line("\t\tbreak;");
  }
  // An open sensor leaves no root: the range's top.
  if (plan.Uses(9)) {
    out.Line("\tcase ALPHA1:");
    out.Line("\t\tif(Ev!=Ev || Ev>850)");
    out.Line("\t\t\tEv=850;");
    out.Line("\t\telse if(Ev<-200)");
    out.Line("\t\t\tEv=-200;");
    out.Line("\t\tEv=Ev*10;");
    out.Line("\t\tbreak;");
  }
  if (plan.Uses(10)) {
    out.Line("\tcase ALPHA2:");
    out.Line("\t\tif(Ev!=Ev || Ev>457)");
    out.Line("\t\t\tEv=457;");
    out.Line("\t\telse if(Ev<-100)");
    out.Line("\t\t\tEv=-100;");
    out.Line("\t\tEv=Ev*10;");
    out.Line("\t\tbreak;");
  }
  if (plan.Uses(1)) VoltageCase(plan, 1, out);
  if (plan.Uses(3)) VoltageCase(plan, 3, out);
  if (plan.Uses(5)) CurrentCase(plan, 5, out);
  if (plan.Uses(7)) CurrentCase(plan, 7, out);
  out.Line("\tdefault:");
  out.Line("\t\tbreak;");
  out.Line("\t}");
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
    for (int j = 0; j < plan.outputCount; ++j) {
      if (plan.outputCodes[std::size_t(j)] != kOutputRegisterCode) continue;
      out.Line("\tCH_CONFIG_O[%d]=%s;", j,
               RegisterWord(config.outputs.letters[j], config.outputs.operand2[j].number).c_str());
    }
    std::string indent = "\t";
    if (plan.outputCalibration) {
      out.Line("\tif((SystemCoil[3] & 0x01) && j==Sys_Reg_Arry[124]-1)");
      out.Line("\t\tOutput_Calibration();");
      out.Line("\telse");
      indent = "\t\t";
      out.Line("\t{");
    }
    out.Line("%sif(CH_CONFIG_O[j]==MA_O)", indent.c_str());
    out.Line(
        "%s\tdac_val=(unsigned short)(int)((float)(max_count_Io[j]-min_count_Io[j])/4095*dac_val+"
        "min_count_Io[j]);",
        indent.c_str());
    out.Line("%selse if(CH_CONFIG_O[j]==MV_O)", indent.c_str());
    out.Line(
        "%s\tdac_val=(unsigned short)(int)((float)(max_count_Vo[j]-min_count_Vo[j])/4095*dac_val+"
        "min_count_Vo[j]);",
        indent.c_str());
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
    out.Line("\telse if(CH_CONFIG_I[c]==ALPHA1 || CH_CONFIG_I[c]==ALPHA2)");
    out.Line("\t{");
    out.Line("\t\tcurrent_count[c]=adc;");
    StoreCalibration(plan, out, "\t\t", "adc", "c", 8, "Number_Of_Count");
    out.Line("\t}");
    for (const auto& [codes, low, high, offset] :
         {std::tuple{"CH_CONFIG_I[c]==V0_100mV_Lin || CH_CONFIG_I[c]==V0_50mV_Lin", "min_count_mV",
                     "max_count_mV", 0},
          std::tuple{"CH_CONFIG_I[c]==A0_20mA_Lin || CH_CONFIG_I[c]==A4_20mA_Lin", "min_count_mA",
                     "max_count_mA", 4}}) {
      out.Line("\telse if(%s)", codes);
      out.Line("\t{");
      out.Line("\t\tif(maximum)");
      out.Line("\t\t{");
      out.Line("\t\t\t%s[c]=adc;", high);
      StoreCalibration(plan, out, "\t\t\t", "adc", "c", offset + 2, "Number_Of_Count");
      out.Line("\t\t}");
      out.Line("\t\telse");
      out.Line("\t\t{");
      out.Line("\t\t\t%s[c]=adc;", low);
      StoreCalibration(plan, out, "\t\t\t", "adc", "c", offset, "Number_Of_Count");
      out.Line("\t\t}");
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
    const auto store = [&](const char* field, int offset, const char* size, const char* indent) {
      out.Line("%s%s[j]=dac_val;", indent, field);
      StoreCalibration(plan, out, indent, "dac_val", "j", offset, size);
    };
    const auto pair = [&](const char* code, const char* low, const char* high, int offset,
                          const char* size, const char* indent) {
      out.Line("%sif(CH_CONFIG_O[j]==%s)", indent, code);
      out.Line("%s{", indent);
      const std::string inner = std::string(indent) + "\t";
      out.Line("%sif(maximum)", inner.c_str());
      out.Line("%s{", inner.c_str());
      store(high, offset + 2, size, (inner + "\t").c_str());
      out.Line("%s}", inner.c_str());
      out.Line("%selse", inner.c_str());
      out.Line("%s{", inner.c_str());
      store(low, offset, size, (inner + "\t").c_str());
      out.Line("%s}", inner.c_str());
      out.Line("%s}", indent);
    };
    if (plan.panel320) {
      pair("MA_O", "min_count_Io", "max_count_Io", 12, "20", "\t");
      pair("MV_O", "min_count_Vo", "max_count_Vo", 16, "20", "\t");
    } else {
      // A table without the voltage outputs' words calibrates only the current outputs.
      out.Line("\tif(Number_Of_Count==16)");
      out.Line("\t{");
      pair("MA_O", "min_count_Io", "max_count_Io", 12, "16", "\t\t");
      out.Line("\t}");
      out.Line("\telse");
      out.Line("\t{");
      pair("MA_O", "min_count_Io", "max_count_Io", 12, "20", "\t\t");
      pair("MV_O", "min_count_Vo", "max_count_Vo", 16, "20", "\t\t");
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

}  // namespace

int InputTypeCode(const AnalogModuleConfig& config, ProductId product, int i) {
  const Side& in = config.inputs;
  if (i < 0 || i >= CountOf(in) || in.numbers[i] != i || in.enables[i] == 0) return 0;
  const int range = in.ranges[i];
  switch (in.letters[i]) {
    case 'A':
      return range == 0 ? 5 : range == 1 ? 7 : 0;
    case 'V':
      // Product 603's voltage inputs of the first range measure current.
      return range == 0 ? (product == 603 ? 5 : 1) : range == 1 ? 3 : 0;
    case 'R':
      return range == 0 ? 9 : range == 1 ? 10 : 0;
    case 'T':
      return range >= 0 && range <= 7 ? 11 + range : 0;
    case 'D':
    case 'S':
      return kRegisterCode;
    default:
      return 0;
  }
}

int OutputTypeCode(const AnalogModuleConfig& config, int j) {
  const Side& out = config.outputs;
  if (j < 0 || j >= CountOf(out) || out.numbers[j] != j || out.enables[j] == 0) return 0;
  switch (out.letters[j]) {
    case 'A':
      return out.ranges[j] == 0 ? 1 : 0;
    case 'V':
      return out.ranges[j] == 0 ? 2 : 0;
    case 'D':
    case 'S':
      return kOutputRegisterCode;
    default:
      return 0;
  }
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
