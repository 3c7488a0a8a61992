/*
 * Turns an analog module's configuration into a plan for the generated C program, and writes the
 * pieces of that program that both boards share. A channel that is not configured gets code 0, one
 * whose type a register gives gets a code set apart for that, and the others are looked up by
 * letter and range. PlanOf gathers these codes and marks the input kinds in use. The writing
 * functions only append text to a Source, so the conditions in their strings are tested later, by
 * the generated program.
 */
#include "studio/fblocks/analog_writer.h"

#include <algorithm>

#include "platform/os/text.h"
#include "studio/fblocks/analog_source.h"

namespace orvek::fblocks {
namespace analog {
namespace {

// Looks at the enable flags alone, without the place check of Configured, so a side can count as
// configured while its channel codes are 0.
bool AnyEnabled(const Side& side) {
  for (int i = 0; i < CountOf(side); ++i) {
    if (side.enables[i] != 0) return true;
  }
  return false;
}

}  // namespace

int CountOf(const Side& side) { return std::clamp(side.count, 0, model::kAnalogChannels); }

bool HasTenBitChannels(ProductId id) {
  return id == 601 || id == 603 || id == 604 || model::IsZetaModel(id);
}

// The code must be in the table, since the search result is used without a test for the end. Code
// 0, an unconfigured channel, has no entry.
const InputKind& KindOf(int code) {
  return *std::find_if(std::begin(kInputKinds), std::end(kInputKinds),
                       [code](const InputKind& kind) { return kind.code == code; });
}

int KindCode(char letter, int range, bool mura) {
  for (const InputKind& kind : kInputKinds) {
    if (kind.letter == letter && kind.range == range && (mura || !kind.muraOnly)) return kind.code;
  }
  return 0;
}

bool Configured(const Side& side, int i) {
  return i >= 0 && i < CountOf(side) && side.numbers[i] == i && side.enables[i] != 0;
}

int OutputKindCode(const Side& out, int j) {
  if (out.ranges[j] != 0) return 0;
  for (const OutputKind& kind : kOutputKinds) {
    if (kind.letter == out.letters[j]) return kind.code;
  }
  return 0;
}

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
    // Slot 0 is set by unconfigured inputs and stands for no kind.
    plan.used[std::size_t(plan.inputCodes.back())] = true;
  }
  for (int j = 0; j < plan.outputCount; ++j) plan.outputCodes.push_back(OutputTypeCode(config, j));
  // Code 19 also belongs to a MURA voltage kind, but InputTypeCode looks kinds up without those,
  // so here it can only mean a register.
  plan.everything = plan.used[kRegisterCode];
  plan.libraryMaths = plan.panel320;
  return plan;
}

void TypeDefines(Source& out) {
  for (const InputKind& kind : kInputKinds) {
    if (!kind.muraOnly) out.Line("#define %s\t   %d", kind.name, kind.code);
  }
  for (const OutputKind& kind : kOutputKinds) out.Line("#define %s\t   %d", kind.name, kind.code);
}

void DriveOneOutput(Source& out) {
  out.Line("\tAccept_Channel_Data();");
  out.Line("\tconv_slope();");
  // An output of code 0 is not latched but still takes its turn, so the channel number keeps
  // moving.
  out.Line("\tif(CH_CONFIG_O[OUTPUT_CHNL_NO]!=0)");
  out.Line("\t\tDAC_LATCH();");
  out.Line("\tOUTPUT_CHNL_NO++;");
  out.Line("\tif(OUTPUT_CHNL_NO>=NO_OP_CHANNEL)");
  out.Line("\t\tOUTPUT_CHNL_NO=0;");
}

void ScaleOutput(Source& out, const std::string& indent) {
  for (const OutputKind& kind : kOutputKinds) {
    out.Line("%s%sif(CH_CONFIG_O[j]==%s)", indent.c_str(), &kind == kOutputKinds ? "" : "else ",
             kind.name);
    // The cast to float comes before the division, which would otherwise drop the fraction. With
    // points 1000 and 3000, a `dac_val` of 0 gives 1000, 2047 gives 1999 and 4095 gives 3000.
    out.Line("%s\tdac_val=(unsigned short)(int)((float)(%s[j]-%s[j])/4095*dac_val+%s[j]);",
             indent.c_str(), kind.high, kind.low, kind.low);
  }
}

// The text has no parentheses of its own, so a caller that joins it to another condition with &&
// must add them.
std::string IsEither(const char* code, const int (&codes)[2]) {
  return os::Format("%s==%s || %s==%s", code, KindOf(codes[0]).name, code, KindOf(codes[1]).name);
}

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

}  // namespace analog

using namespace analog;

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

}  // namespace orvek::fblocks
