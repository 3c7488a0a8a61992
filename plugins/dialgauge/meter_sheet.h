// The entry point of the meter's property sheet apart from its pages, and the rules that the
// pages check their boxes by.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "plugins/common/plugin_exports.h"
#include "plugins/dialgauge/meter_settings.h"

namespace orvek::dialgauge {

/// Runs the sheet on the working copy; true when the user closed it with OK.
using MeterSheet = std::function<bool(MeterAttributeRecord& working)>;

/// Opens the sheet on a working copy of `source` whose texts lose their outer spaces, and leaves
/// both records' model as its base model. On OK the label and meter texts are centred to the
/// length of their longest language and the copy, accepted, replaces `target`. On Cancel
/// `target` stays as it was, the label font included, and is marked not accepted.
ORVEK_PLUGIN_EXPORT void DisplayDialgauge(MeterAttributeRecord& source,
                                          MeterAttributeRecord& target, const MeterSheet& sheet);

/// Spreads the colour ranges evenly over the display range after it, the data type or the count
/// changed: at least one range and no more than the whole units of the span, boundaries in real
/// numbers (truncated for the integer types). False, with nothing changed, for equal limits.
ORVEK_PLUGIN_EXPORT bool SpreadColourRanges(MeterAttributeRecord& record);

/// Inner boundaries that rise strictly from the display minimum to below the maximum, or none
/// to check. Gives "Invalid color range" when they do not.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> CheckColourRanges(
    const MeterAttributeRecord& record, const std::array<double, kColourRanges + 1>& boundaries);

/// The angles as the Operation page accepts them, or the message that refuses them.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> CheckMeterAngles(plugins::PluginDisplay display,
                                                                     int start, int end);

/// The data type changes: to hexadecimal, the limits, tag values and simulation value are read
/// again as the hexadecimal digits of their integer texts; from it, they keep their integer
/// parts. Beyond 65535 a minimum becomes 0 and a maximum 65535. The colour ranges follow.
ORVEK_PLUGIN_EXPORT void ChangeMeterDataType(MeterAttributeRecord& record, ValueType type);

/// The messages of the meter's pages, under the caption "Analog meter" where they have one.
inline constexpr std::string_view kMeterCaption = "Analog meter";

/// Major divisions of 1 to 10 and minor divisions of 1 to 5, or the message that refuses them.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> CheckMeterDivisions(int major, int minor);

/// A display range whose maximum passes its minimum, or "Max value must be greatar than min
/// value."; for Float any range but an empty one, which "Min and Max values for display range
/// cannot be equal" refuses.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> CheckDisplayRange(ValueType type,
                                                                      double minimum,
                                                                      double maximum);

/// Tag values of the integer types whose start lies below their end; a Float pair is taken as it
/// is.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> CheckTagValues(ValueType type, double start,
                                                                   double end);

/// A simulation value as the Value box takes it: one outside the tag values becomes their middle.
ORVEK_PLUGIN_EXPORT double SimulationValueOf(const MeterAttributeRecord& record, double value);

}  // namespace orvek::dialgauge
