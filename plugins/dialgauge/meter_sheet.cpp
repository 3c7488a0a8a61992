/*
 * Runs a meter's property sheet on a copy of its settings and holds the rules for the values typed
 * there. DisplayDialgauge prepares the copy, calls the sheet and hands the copy over only when it
 * is accepted. The Check functions change nothing and return a message or nullopt, while
 * SpreadColourRanges and ChangeMeterDataType rewrite the record so that its ranges follow its
 * limits.
 */
#include "plugins/dialgauge/meter_sheet.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "plugins/common/numeric_entry.h"
#include "plugins/common/plugin_canvas.h"

namespace orvek::dialgauge {

void DisplayDialgauge(MeterAttributeRecord& source, MeterAttributeRecord& target,
                      const MeterSheet& sheet) {
  // Done before the copy is taken, so that the sheet also works with the base model.
  source.model = MeterBaseModel(source.model);
  MeterAttributeRecord working = source;
  const auto languages = static_cast<std::size_t>(std::clamp(source.languageCount, 0, kLanguages));
  for (std::size_t language = 0; language < languages; ++language) {
    // Trimming here removes the padding that CentreTexts added on an earlier OK, which would
    // otherwise count as part of the text.
    working.labelText[language] = plugins::Trimmed(working.labelText[language]);
    working.meterText[language] = plugins::Trimmed(working.meterText[language]);
  }
  working.previewLanguage = working.labelLanguage;
  if (!sheet(working)) {
    target.model = source.model;
    target.accepted = false;
    return;
  }
  working.languagePicture[0] = 0;
  plugins::CentreTexts(std::span(working.labelText).first(languages));
  plugins::CentreTexts(std::span(working.meterText).first(languages));
  working.accepted = true;
  target = working;
}

bool SpreadColourRanges(MeterAttributeRecord& r) {
  if (r.displayMin == r.displayMax) return false;
  const double span = std::abs(std::trunc(r.displayMax) - std::trunc(r.displayMin));
  // The count is cut to the whole units of the span: limits 0 and 3 with five ranges asked for
  // give three. A span below one unit still gives one range.
  const int most = span >= kColourRanges ? kColourRanges : std::max(1, static_cast<int>(span));
  const int n = std::clamp(r.rangeCount, 1, most);
  r.rangeCount = n;
  r.rangeBoundary[0] = r.displayMin;
  for (int i = 1; i < n; ++i) {
    // The cast keeps the quotient fractional. Limits 0 and 100 with three ranges give 33.33 and
    // 66.67, cut to 33 and 66 for the integer types.
    double boundary = r.displayMin + (r.displayMax - r.displayMin) / (static_cast<double>(n) / i);
    if (r.dataType != ValueType::Float) boundary = std::trunc(boundary);
    r.rangeBoundary[static_cast<std::size_t>(i)] = boundary;
  }
  r.rangeBoundary[static_cast<std::size_t>(n)] = r.displayMax;
  return true;
}

std::optional<std::string_view> CheckColourRanges(
    const MeterAttributeRecord& r, const std::array<double, kColourRanges + 1>& boundaries) {
  const int n = r.rangeCount;
  // With a single range there are no inner boundaries, so there is nothing to compare.
  if (!(std::trunc(r.displayMin) < std::trunc(r.displayMax)) || n < 2 || n > kColourRanges) {
    return std::nullopt;
  }
  double previous = r.displayMin;
  for (int i = 1; i < n; ++i) {
    const double boundary = boundaries[static_cast<std::size_t>(i)];
    if (!(boundary > previous) || !(boundary < r.displayMax)) return "Invalid color range";
    previous = boundary;
  }
  return std::nullopt;
}

std::optional<std::string_view> CheckMeterAngles(plugins::PluginDisplay display, int start,
                                                 int end) {
  if (display == plugins::PluginDisplay::Large) {
    if (start < 0 || start > 360) return "Start angle must be within range 0 to 360 degrees.";
    // The end may pass 360 to let the dial run through zero: start 300 with end 420 is a sweep of
    // 120 degrees.
    if (end <= start || end > start + 360) {
      return "End angle must be gretar than Start angle and less than (Start angle + 360) "
             "degrees.";
    }
    return std::nullopt;
  }
  if (start < 0 || start > 360) {
    return "For selected model start angle must be within range 0 to 360 degrees.";
  }
  if (end < 0 || end > 360) {
    return "For selected model end angle must be within range 0 to 360 degrees.";
  }
  return std::nullopt;
}

void ChangeMeterDataType(MeterAttributeRecord& r, ValueType type) {
  // Built before the record's type is overwritten, because it needs both the old type and the new
  // one.
  const plugins::ValueRetyping retype(r.dataType, type);
  r.dataType = type;
  if (!retype.Changes()) return;
  retype(r.displayMax, plugins::kLargestWord);
  retype(r.displayMin, 0);
  retype(r.startTagValue, 0);
  retype(r.endTagValue, plugins::kLargestWord);
  retype(r.simulationValue, plugins::kLargestWord);
  // Comes last, since it reads the new limits and truncates by the new type.
  SpreadColourRanges(r);
}

std::optional<std::string_view> CheckMeterDivisions(int major, int minor) {
  if (major < 1 || major > kMaxMajorDivisions) return "Invalid Major Divisions";
  if (minor < 1 || minor > kMaxMinorDivisions) return "Invalid Minor Divisions";
  return std::nullopt;
}

std::optional<std::string_view> CheckDisplayRange(ValueType type, double minimum, double maximum) {
  if (type != ValueType::Float) {
    // Compares whole parts, so 3.2 and 3.9 are refused as equal.
    if (!(std::trunc(maximum) > std::trunc(minimum)))
      return "Max value must be greatar than min value.";
    return std::nullopt;
  }
  if (minimum == maximum) return "Min and Max values for display range cannot be equal";
  return std::nullopt;
}

std::optional<std::string_view> CheckTagValues(ValueType type, double start, double end) {
  if (type == ValueType::Float) return std::nullopt;
  if (!(std::trunc(start) < std::trunc(end))) return "Start value must be less than end tag value.";
  return std::nullopt;
}

double SimulationValueOf(const MeterAttributeRecord& r, double value) {
  if (value < r.startTagValue || value > r.endTagValue) {
    // With tag values 0 and 500, a typed 600 becomes 250.
    return (r.startTagValue + r.endTagValue) / 2;
  }
  return value;
}

}  // namespace orvek::dialgauge
