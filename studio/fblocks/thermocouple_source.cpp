// The thermocouple inputs of the generated analog source: the inverse tables of the types in
// use, and the function that turns a junction's microvolts into its temperature.
#include <cstddef>
#include <string>
#include <vector>

#include "studio/fblocks/analog_writer.h"
#include "studio/fblocks/thermocouples.h"

namespace orvek::fblocks::analog {
namespace {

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

}  // namespace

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

std::vector<const Thermocouple*> ThermocouplesInCaseOrder(const Plan& plan) {
  std::vector<const Thermocouple*> used;
  for (const char letter : {'J', 'K', 'R', 'S', 'T', 'E', 'N', 'B'}) {
    for (const Thermocouple& type : Thermocouples()) {
      if (type.letter == letter && plan.Uses(type.code)) used.push_back(&type);
    }
  }
  return used;
}

namespace {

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

}  // namespace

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

}  // namespace orvek::fblocks::analog
