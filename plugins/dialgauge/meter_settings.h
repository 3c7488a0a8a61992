// The settings of an analog meter object, which the configuration program keeps and the meter
// plug-in edits and draws. The geometry fields at the end are written by drawing and read
// afterwards to place the needle and the texts on the panel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plugins/common/base_model.h"
#include "plugins/common/logical_font.h"
#include "plugins/common/numeric_entry.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_limits.h"
#include "raster/geometry.h"
#include "raster/palette.h"

namespace orvek::dialgauge {

using plugins::kLanguages;
using plugins::kNoPicture;
using plugins::ValueType;
using raster::Rgb;

inline constexpr int kColourRanges = 5;
inline constexpr int kMaxMajorDivisions = 10;
inline constexpr int kMaxMinorDivisions = 5;

enum class DialStyle : std::int32_t {
  Arc = 0,       ///< The dial between the start and end angle, with its arcs.
  HalfDial = 1,  ///< A half dial from 0 to 180 degrees, without arcs.
};

/// Where a text stands against the meter.
enum class TextSide : std::int32_t { Above = 0, Below = 1 };

struct MeterAttributeRecord {
  plugins::LogicalFont labelFont;
  std::int32_t labelPointSize = 160;
  ValueType dataType = ValueType::Unsigned;
  std::uint8_t modelOption = 0;  ///< On the 192 x 64 display, 1 narrows the range boxes.
  int zoom = 1;
  bool labelOn = true;
  std::array<std::u16string, kLanguages> labelText;
  std::array<std::string, kLanguages> languageName;
  std::array<std::uint8_t, kLanguages> languageLoadsLayout = {};
  bool drawNeedle = true;
  int labelFontCode = 0;  ///< A panel font code: 0 5x7, 3 7x14, 1 10x14.
  Rgb labelTextColour = 0;
  Rgb labelBackColour = 0xFFFFFF;
  TextSide labelSide = TextSide::Above;
  bool meterTextOn = true;
  std::array<std::u16string, kLanguages> meterText;
  int meterTextFontCode = 0;
  Rgb meterTextColour = 0;
  Rgb meterTextBackColour = 0xFFFFFF;
  TextSide meterTextSide = TextSide::Below;
  double simulationValue = 200;
  bool dialDrawn = true;  ///< Off, only the needle is drawn.
  Rgb meterColour = 0xFFFFFF;
  Rgb backColour = 0xFFFFFF;
  Rgb needleColour = 0;
  int rangeCount = 5;
  std::array<double, kColourRanges + 1> rangeBoundary = {0, 100, 200, 300, 400, 500};
  std::array<Rgb, kColourRanges> rangeColour = {0x00F000, 0x00F0F0, 0x0000F0, 0xF00000, 0xF000F0};
  DialStyle dialType = DialStyle::Arc;
  bool scaleValuesShown = true;
  double displayMin = 0;
  double displayMax = 500;
  int startAngle = 0;
  int endAngle = 180;
  double startTagValue = 0;
  double endTagValue = 500;
  int majorDivisions = 4;
  int minorDivisions = 2;
  plugins::ProductId model = 0;
  /// The display class that the configuration program gives, for a model that no family claims.
  plugins::PluginDisplay hostDisplay = plugins::PluginDisplay::Large;
  bool colourRangesOn = true;
  bool accepted = false;
  bool border = true;
  int meterTextLanguage = 0;
  int labelLanguage = 0;
  int languageCount = 1;
  int previewLanguage = 0;
  Rgb screenBackColour = 0xFFFFFF;
  std::int32_t carriedA = -100;
  std::int32_t carriedB = 0;
  std::int32_t carriedC = 0;
  int tagIndex = 0;
  std::array<std::int32_t, kLanguages> languagePicture;
  // Computed by drawing, in the coordinates of the panel.
  raster::Rect meterTextRect;
  raster::Rect labelRect;
  raster::Point needleCentre;  ///< The centre less 2 across and 1 down, as the panel takes it.
  int needleLength = 0;

  MeterAttributeRecord() {
    labelText.fill(u"Label");
    meterText.fill(u"Text");
    languagePicture.fill(kNoPicture);
  }
  bool operator==(const MeterAttributeRecord&) const = default;
};

/// The display class that drawing and the pages follow: that of the base model, or the one that
/// the configuration program gave for a model of no family.
ORVEK_PLUGIN_EXPORT plugins::PluginDisplay DisplayOf(const MeterAttributeRecord& record);

/// The product id as both entry points leave it: 515 taken as 512, then its base model.
ORVEK_PLUGIN_EXPORT plugins::ProductId MeterBaseModel(plugins::ProductId id);

}  // namespace orvek::dialgauge
