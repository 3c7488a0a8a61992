// The settings of a multiple bar graph object: one to four bars side by side, each bound to a
// register tag, with a value axis, divisions, range values and labels, all texts in up to ten
// languages. The configuration program keeps them and the bar graph plug-in edits and draws them;
// the rectangles at the end are written by drawing and read to build the object's panel record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plugins/common/base_model.h"
#include "plugins/common/logical_font.h"
#include "plugins/common/numeric_entry.h"
#include "plugins/common/plugin_canvas.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_limits.h"
#include "raster/geometry.h"
#include "raster/palette.h"

namespace orvek::fillgauge {

using plugins::kLanguages;
using plugins::ValueType;
using raster::Rgb;

inline constexpr int kMaxBars = 4;
inline constexpr int kMaxDivisions = 10;

enum class BarStyle : std::int32_t {
  Rising = 1,     ///< Vertical bars rising from a base line at the bottom.
  Hanging = 2,    ///< Vertical bars hanging from a base line at the top.
  GrowRight = 3,  ///< Horizontal bars growing to the right.
  GrowLeft = 4,   ///< Horizontal bars growing to the left.
};
constexpr bool IsVertical(BarStyle style) {
  return style == BarStyle::Rising || style == BarStyle::Hanging;
}

using plugins::EdgeRect;

struct Bar {
  std::array<std::u16string, kLanguages> label;
  bool labelShown = true;
  Rgb labelColour = 0;
  Rgb labelBackColour = 0xFFFFFF;
  Rgb fillColour = 0;
  Rgb lineColour = 0;
  double simulatedValue = 250;
  int tagPosition = 0;
  double minimum = 0;
  double maximum = 500;
  // Computed by drawing.
  EdgeRect labelRect;
  EdgeRect fullRect;  ///< What the bar fills at its maximum.

  bool operator==(const Bar&) const = default;
};

struct MultibarSettings {
  plugins::LogicalFont labelFont;
  std::int32_t labelPointSize = 160;
  plugins::LogicalFont secondFont = {-10, 400, 77, u"Arial"};
  std::array<Bar, kMaxBars> bars;
  std::array<std::u16string, kLanguages> axisLabel;
  std::array<std::u16string, kLanguages> objectLabel;
  std::array<std::string, kLanguages> languageName;
  std::array<std::uint8_t, kLanguages> languageLoadsLayout = {};
  bool drawBars = true;  ///< Off while the object's static picture is rendered.
  ValueType dataType = ValueType::Unsigned;
  bool vertical = false;  ///< The panel's orientation.
  std::int32_t carriedA = -100;
  std::int32_t carriedB = 0;
  bool valid = true;
  int zoom = 1;
  bool recomputeExtent = false;
  bool labelShown = false;
  int labelLanguage = 0;
  int labelSizeCode = 0;
  Rgb labelTextColour = 0;
  Rgb labelBackColour = 0xFFFFFF;
  int labelPosition = 0;  ///< 0 above the object, 1 below it.
  std::int32_t carriedC = 0;
  std::int32_t carriedD = 0;
  bool border = true;
  int barCount = 4;
  int gap = 18;
  int barWidth = 15;
  int gapCopy = 18;
  int barWidthCopy = 15;
  Rgb backColour = 0xFFFFFF;
  BarStyle style = BarStyle::Rising;
  int textLanguage = 0;
  bool axisShown = true;
  Rgb axisColour = 0;
  bool axisLabelShown = true;
  int axisLabelLanguage = 0;
  Rgb axisLabelColour = 0;
  Rgb axisLabelBackColour = 0xFFFFFF;
  bool rangeValuesShown = true;
  double rangeMin = 0;
  double rangeMax = 500;
  bool divisionsShown = true;
  int majorDivisions = 3;
  int minorDivisions = 2;
  plugins::ProductId model = 0;
  /// The display class that the configuration program gives, for a model that no family claims.
  plugins::PluginDisplay hostDisplay = plugins::PluginDisplay::Large;
  int previewLanguage = 0;
  int languageCount = 1;
  std::int32_t carriedE = 0;
  bool accepted = false;
  Rgb screenBackColour = 0xFFFFFF;
  EdgeRect labelRect;
  int barsExtent = 137;
  std::int32_t carriedF = 0;
  EdgeRect axisLabelRect;

  MultibarSettings() {
    const char16_t* names[] = {u"Bar1", u"Bar2", u"Bar3", u"Bar4"};
    const double values[] = {250, 400, 500, 200};
    for (std::size_t b = 0; b < bars.size(); ++b) {
      bars[b].label.fill(names[b]);
      bars[b].simulatedValue = values[b];
    }
    axisLabel.fill(u"Axis");
    objectLabel.fill(u"Bar graph");
  }
  bool operator==(const MultibarSettings&) const = default;
};

/// The product id as both entry points leave it: 515 taken as 512, then its base model.
ORVEK_PLUGIN_EXPORT plugins::ProductId MultibarBaseModel(plugins::ProductId id);

/// The display class that drawing and the pages follow: that of the base model, or the one that
/// the configuration program gave for a model of no family.
ORVEK_PLUGIN_EXPORT plugins::PluginDisplay DisplayOf(const MultibarSettings& settings);

}  // namespace orvek::fillgauge
