// The switch of the generated `LINEARIZE`: a case for each kind of input in use, the linear
// ranges and the resistance thermometers written here, the thermocouples handed to their own
// function.
#include <string>
#include <vector>

#include "studio/fblocks/analog_writer.h"

namespace orvek::fblocks::analog {
namespace {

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

}  // namespace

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

}  // namespace orvek::fblocks::analog
