// The rules of the bar graph's property pages, without their windows: how far the bars reach,
// the steps of the gap and width buttons, the checks of the bar count and of the typed values,
// and the sheet's entry point with what becomes of its working copy.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "plugins/common/plugin_exports.h"
#include "plugins/fillgauge/multibar_settings.h"

namespace orvek::fillgauge {

/// The pixels that the bars with their gaps span along the base line.
ORVEK_PLUGIN_EXPORT int BarsExtent(BarStyle style, int bars, int barWidth, int gap);

/// The most that the extent may be on a display, by style.
ORVEK_PLUGIN_EXPORT int ExtentLimit(plugins::PluginDisplay display, BarStyle style);

/// One press of a gap or width button. Up past the limit wraps to the least; down below the
/// least wraps to the most that fits, which is never below the least: a gap of 0, a width of 1.
enum class Step : int { Up = 1, Down = -1 };
ORVEK_PLUGIN_EXPORT void StepGap(MultibarSettings& settings, Step step);
ORVEK_PLUGIN_EXPORT void StepBarWidth(MultibarSettings& settings, Step step);

/// A typed gap or width: refused with "Invalid gap width" or "Invalid bar width" when the bars
/// would pass the limit; taken otherwise.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> SetGap(MultibarSettings& settings, int gap);
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> SetBarWidth(MultibarSettings& settings,
                                                                int width);

/// A typed bar count, refused with its message or taken; the extent follows, and widths that
/// would pass the largest display go back to the defaults.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> SetBarCount(MultibarSettings& settings,
                                                                int count);

/// A style button pressed: the style, and the gap and width that suit it. The upright styles take
/// a gap of 10 and bars of 15 (4 and 6 on an upright 192 x 64 display); the lying ones keep
/// copies that fit the display and take 4 and 6 on the two-colour displays, else 10 and 15.
ORVEK_PLUGIN_EXPORT void ChooseBarStyle(MultibarSettings& settings, BarStyle style);

/// Where the pages' previews draw the object, in page pixels, for an object `width` wide: as wide
/// as the bars and the scale need, centred on the preview.
ORVEK_PLUGIN_EXPORT EdgeRect MultibarPreviewRect(const MultibarSettings& settings, int width);

/// A simulated value as its box takes it: one outside the bar's tag range becomes its middle.
ORVEK_PLUGIN_EXPORT double SimulatedValueOf(const Bar& bar, double value);

/// The data type changes: to hexadecimal, the range, the tag limits and the simulated values are
/// read again as the hexadecimal digits of their integer texts; from it, they keep their integer
/// parts. Beyond 65535 a minimum becomes 0 and any other value 65535.
ORVEK_PLUGIN_EXPORT void ChangeBarDataType(MultibarSettings& settings, ValueType type);

/// A range or tag limit as its box takes it: the maximum must pass the minimum.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> CheckRange(double minimum, double maximum);
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> CheckTagRange(double minimum, double maximum);

/// Major and minor divisions of 1 to 10, or "Invalid major divisions" or "Invalid minor
/// divisions".
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> CheckBarDivisions(int major, int minor);

/// Runs the sheet on the working copy; true when the user closed it with OK.
using MultibarSheet = std::function<bool(MultibarSettings& working)>;

/// Opens the sheet on a working copy whose texts lose their outer spaces. On OK the labels are
/// centred to the length of their longest language, their rectangles widened where the texts
/// outgrow them, and the copy, valid and accepted, replaces `settings`. On Cancel `settings` stays
/// as it was but for its model, taken as its base model, and its flags, not accepted.
ORVEK_PLUGIN_EXPORT void DisplayFillgauge(MultibarSettings& settings, const MultibarSheet& sheet);

}  // namespace orvek::fillgauge
