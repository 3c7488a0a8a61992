/*
 * Works out how far the bars reach, steps or checks the gap, bar width and bar count against what
 * the display can take, and runs the sheet on a copy of the settings. The functions that change
 * the gap or the width write their copies and barsExtent along with them, so a caller has nothing
 * to recompute. A refused value comes back as a message and leaves the settings as they were.
 * DisplayFillgauge trims the texts before the sheet opens and pads them after it closes, since the
 * padding depends on what was typed.
 */
#include "plugins/fillgauge/multibar_rules.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "plugins/common/numeric_entry.h"
#include "plugins/common/plugin_canvas.h"

namespace orvek::fillgauge {
namespace {

constexpr int kLargestExtent = 277;
// Measures a width and a gap that are not stored yet, so a caller can test them before it changes
// the settings.
int Extent(const MultibarSettings& s, int width, int gap) {
  return BarsExtent(s.style, s.barCount, width, gap);
}
int Limit(const MultibarSettings& s) { return ExtentLimit(DisplayOf(s), s.style); }

/// Pads the shorter texts to the longest's length, half the blanks before, and widens the
/// rectangle when that length passes its width.
void CentreAndWiden(std::span<std::u16string> texts, EdgeRect* rect, int leftFactor,
                    int rightFactor) {
  const std::size_t longest = plugins::CentreTexts(texts);
  if (rect == nullptr) return;
  const int excess = static_cast<int>(longest) - rect->Width();
  if (excess <= 0) return;
  // An odd excess puts the extra character on the right: 5 too many with both factors at 6 moves
  // the left edge by 2 * 6 = 12 and the right edge by 3 * 6 = 18.
  const int half = excess / 2;
  rect->left -= leftFactor * half;
  rect->right += rightFactor * (excess - half);
}

}  // namespace

int BarsExtent(BarStyle style, int bars, int barWidth, int gap) {
  const int pitch = barWidth + gap;
  // Lying bars take half a pitch more. Four bars of 15 with gaps of 18 have a pitch of 33: 4 * 33
  // + 5 = 137 upright, and 137 + 16 = 153 lying.
  return IsVertical(style) ? bars * pitch + 5 : bars * pitch + pitch / 2 + 5;
}

int ExtentLimit(plugins::PluginDisplay display, BarStyle style) {
  const bool vertical = IsVertical(style);
  switch (display) {
    case plugins::PluginDisplay::Large:
      return vertical ? 277 : 190;
    case plugins::PluginDisplay::Wide:
      return vertical ? 180 : 30;
    default:
      return vertical ? 100 : 30;
  }
}

void StepGap(MultibarSettings& s, Step step) {
  const int limit = Limit(s);
  const int n = std::max(s.barCount, 1);
  int gap = s.gap + static_cast<int>(step);
  // Only a step up is tested against the limit, so a gap that is already too wide can still be
  // stepped down.
  if (step == Step::Up && Extent(s, s.barWidth, gap) > limit) gap = 0;
  // Solves the lying bars' extent, half a pitch included, for the gap. With a limit of 190 and
  // four bars of 15 it gives (2 * 130 - 25) / 9 = 26, whose extent is 164 + 20 + 5 = 189.
  if (gap < 0) gap = std::max(0, (2 * (limit - n * s.barWidth) - s.barWidth - 10) / (2 * n + 1));
  s.gap = s.gapCopy = gap;
  // One step down from far above the limit can still lie above it, so the stored extent is capped.
  s.barsExtent = std::min(Extent(s, s.barWidth, gap), limit);
}

void StepBarWidth(MultibarSettings& s, Step step) {
  const int limit = Limit(s);
  const int n = std::max(s.barCount, 1);
  int width = s.barWidth + static_cast<int>(step);
  if (step == Step::Up && Extent(s, width, s.gap) > limit) width = 1;
  // The same solution with gap and width exchanged: a limit of 190 and four gaps of 10 give 280 /
  // 9 = 31.
  if (width < 1) width = std::max(1, (2 * (limit - n * s.gap) - s.gap - 10) / (2 * n + 1));
  s.barWidth = s.barWidthCopy = width;
  s.barsExtent = std::min(Extent(s, width, s.gap), limit);
}

std::optional<std::string_view> SetGap(MultibarSettings& s, int gap) {
  if (gap < 0 || Extent(s, s.barWidth, gap) > Limit(s)) return "Invalid gap width";
  s.gap = s.gapCopy = gap;
  s.barsExtent = Extent(s, s.barWidth, gap);
  return std::nullopt;
}

std::optional<std::string_view> SetBarWidth(MultibarSettings& s, int width) {
  // A bar needs at least one pixel, while SetGap accepts a gap of 0.
  if (width < 1 || Extent(s, width, s.gap) > Limit(s)) return "Invalid bar width";
  s.barWidth = s.barWidthCopy = width;
  s.barsExtent = Extent(s, width, s.gap);
  return std::nullopt;
}

std::optional<std::string_view> SetBarCount(MultibarSettings& s, int count) {
  const plugins::PluginDisplay display = DisplayOf(s);
  if (display == plugins::PluginDisplay::Wide && s.vertical && count > 2) {
    return "For selected model number of bars can not be more than 2.";
  }
  const int most = display == plugins::PluginDisplay::Small ? 3 : kMaxBars;
  if (count < 1 || count > most) return "Invalid number of bars.";
  s.barCount = count;
  s.barsExtent = (s.barWidth + s.gap) * count + 5;
  // Four bars of 15 with gaps of 60 would reach 4 * 75 + 5 = 305, so they go back to 15 and 18,
  // which reach 137.
  if (s.barsExtent > kLargestExtent) {
    s.barsExtent = 137;
    s.gap = s.gapCopy = 18;
    s.barWidth = s.barWidthCopy = 15;
  }
  return std::nullopt;
}

void ChooseBarStyle(MultibarSettings& s, BarStyle style) {
  const plugins::PluginDisplay display = DisplayOf(s);
  const bool twoColours =
      display == plugins::PluginDisplay::Wide || display == plugins::PluginDisplay::Small;
  // Read before the style is replaced, because the lying branch adds the half pitch that an
  // upright extent lacks. Extent reads s.style, so the new style has to be stored before the calls
  // below.
  const bool wasUpright = IsVertical(s.style);
  s.style = style;
  if (IsVertical(style)) {
    const bool upright = display == plugins::PluginDisplay::Wide && s.vertical;
    s.gap = s.gapCopy = upright ? 4 : 10;
    s.barWidth = s.barWidthCopy = upright ? 6 : 15;
    s.barsExtent = Extent(s, s.barWidth, s.gap);
    return;
  }
  int extent = s.barsExtent + (wasUpright ? (s.barWidth + s.gap) / 2 : 0);
  const int limit = display == plugins::PluginDisplay::Large ? 190 : 50;
  if (extent > limit) {
    if (display == plugins::PluginDisplay::Large) {
      s.gapCopy = 18;
      s.barWidthCopy = 15;
    } else if (style == BarStyle::GrowRight) {
      s.gapCopy = 4;
      s.barWidthCopy = 6;
    } else {
      s.gapCopy = 2;
      s.barWidthCopy = 4;
    }
    // Measured from the copies, not from the gap and width set below. Three bars growing right on
    // a small display give 3 * 10 + 5 + 5 = 40.
    extent = Extent(s, s.barWidthCopy, s.gapCopy);
  }
  s.barsExtent = extent;
  s.gap = twoColours ? 4 : 10;
  s.barWidth = twoColours ? 6 : 15;
}

EdgeRect MultibarPreviewRect(const MultibarSettings& s, int width) {
  constexpr int kMiddleX = 195;
  constexpr int kMiddleY = 142;
  width = std::min(width, 250);
  const int n = std::clamp(s.barCount, 1, kMaxBars);
  const int pitch = s.barWidth + s.gap;
  if (IsVertical(s.style)) {
    const std::size_t digits =
        std::max(std::to_string(static_cast<long long>(std::trunc(s.rangeMin))).size(),
                 std::to_string(static_cast<long long>(std::trunc(s.rangeMax))).size());
    // Four bars of pitch 33 with a range of 0 to 500 need 132 + 30 + 30 = 192. This follows the
    // cap, so an upright graph can still pass 250. A minus sign counts as a digit.
    width = std::max(width, pitch * n + 10 * static_cast<int>(digits) + 30);
    const int left = kMiddleX - width / 2;
    return {left, 73, left + width, 214};
  }
  // Four bars of pitch 33 give 18 + 99 + 12.375, cut to 129.
  const int height = std::max(60, static_cast<int>(18 + 0.75 * pitch * n + 0.75 * pitch * 0.5));
  const int left = kMiddleX - width / 2;
  const int top = kMiddleY - height / 2;
  return {left, top, left + width, top + height};
}

double SimulatedValueOf(const Bar& bar, double value) {
  if (value < bar.minimum || value > bar.maximum) return (bar.minimum + bar.maximum) / 2;
  return value;
}

void ChangeBarDataType(MultibarSettings& s, ValueType type) {
  // Built while s.dataType still holds the old type, since the conversion needs both.
  const plugins::ValueRetyping retype(s.dataType, type);
  s.dataType = type;
  retype(s.rangeMin, 0);
  retype(s.rangeMax, plugins::kLargestWord);
  // Bars past barCount are converted too, so one that is shown later has values of the current
  // type.
  for (Bar& bar : s.bars) {
    retype(bar.minimum, 0);
    retype(bar.maximum, plugins::kLargestWord);
    retype(bar.simulatedValue, plugins::kLargestWord);
  }
}

std::optional<std::string_view> CheckRange(double minimum, double maximum) {
  // The negated test also refuses equal limits and a NaN.
  if (!(maximum > minimum)) {
    return "Maximum display range must be geatar than mimimum display range.";
  }
  return std::nullopt;
}

std::optional<std::string_view> CheckTagRange(double minimum, double maximum) {
  if (!(maximum > minimum)) return "Max tag value must be greatar than min tag value.";
  return std::nullopt;
}

std::optional<std::string_view> CheckBarDivisions(int major, int minor) {
  if (major < 1 || major > kMaxDivisions) return "Invalid major divisions";
  if (minor < 1 || minor > kMaxDivisions) return "Invalid minor divisions";
  return std::nullopt;
}

void DisplayFillgauge(MultibarSettings& settings, const MultibarSheet& sheet) {
  // Set on `settings` before the copy is taken, so both changes outlast a Cancel.
  settings.model = MultibarBaseModel(settings.model);
  settings.accepted = false;
  MultibarSettings working = settings;
  const auto languages =
      static_cast<std::size_t>(std::clamp(settings.languageCount, 0, kLanguages));
  const auto bars = static_cast<std::size_t>(std::clamp(settings.barCount, 0, kMaxBars));
  for (std::size_t k = 0; k < languages; ++k) {
    working.objectLabel[k] = plugins::Trimmed(working.objectLabel[k]);
    working.axisLabel[k] = plugins::Trimmed(working.axisLabel[k]);
    for (std::size_t b = 0; b < bars; ++b) {
      working.bars[b].label[k] = plugins::Trimmed(working.bars[b].label[k]);
    }
  }
  working.previewLanguage = working.labelLanguage = working.axisLabelLanguage =
      working.textLanguage;
  if (!sheet(working)) return;
  const int left = working.labelSizeCode == 0 ? 6 : working.labelSizeCode == 1 ? 12 : 8;
  const int right = working.labelSizeCode == 0 ? 6 : 12;
  CentreAndWiden(std::span(working.objectLabel).first(languages), &working.labelRect, left, right);
  CentreAndWiden(std::span(working.axisLabel).first(languages), &working.axisLabelRect, left,
                 right);
  // Counted again because the sheet may have changed barCount since `bars` was worked out.
  const auto shown = static_cast<std::size_t>(std::clamp(working.barCount, 0, kMaxBars));
  for (std::size_t b = 0; b < shown; ++b) {
    CentreAndWiden(std::span(working.bars[b].label).first(languages), &working.bars[b].labelRect, 6,
                   6);
  }
  working.valid = true;
  working.accepted = true;
  settings = working;
}

}  // namespace orvek::fillgauge
