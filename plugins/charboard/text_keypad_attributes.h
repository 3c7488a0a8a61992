// The settings of an ASCII keypad object: an on-screen keyboard of up to 56 keys, with a label bar
// above the keys and a field between the label and the keys that shows what is typed. The key and
// field rectangles are written by the layout, in the coordinates of the last drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plugins/common/base_model.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_limits.h"
#include "raster/geometry.h"
#include "raster/palette.h"

namespace orvek::charboard {

using raster::Rgb;

using plugins::kLanguages;
using plugins::kMaxLabelLength;
using plugins::kNoPicture;

inline constexpr int kKeySlots = 64;
/// The code of a key is this plus its index, but for the numeric block's Enter key.
inline constexpr int kFirstKeyCode = 100;
inline constexpr int kNumericEnterCode = 155;

enum class TextKeypadStyle : std::int32_t {
  Characters = 0,  ///< The 56-key keyboard.
  Numeric = 1,     ///< The 12-key block of digits, point and Enter.
};

struct TextKey {
  raster::Rect rect;  ///< Right and bottom just outside, as drawn.
  int code = 0;
  Rgb fill = 0xC0C0C0;
  Rgb textColour = 0;
  std::array<std::u16string, kLanguages> lower;  ///< Unshifted.
  std::array<std::u16string, kLanguages> upper;  ///< Shifted.

  bool operator==(const TextKey&) const = default;
};

struct TextKeypadAttributes {
  int displayClass = 52;  ///< 50, 52 or 53; 56 is taken as 52.
  plugins::ProductId model = 0;
  int languageCount = 1;
  int screenWidth = 320;
  int screenHeight = 240;
  int objectWidth = 0;
  int objectHeight = 0;
  Rgb screenColour = 0xFFFFFF;
  std::array<std::int32_t, kLanguages> pictureIndex;
  std::array<std::uint32_t, kLanguages> savedPictureAddress = {};
  int keyCount = 0;
  int rowCount = 0;
  int columnCount = 0;
  Rgb keypadColour = 0xC0C0C0;
  int keyWidth = 0;
  int keyHeight = 0;
  int gapWidth = 2;
  int gapHeight = 2;
  bool shiftSimulated = false;
  bool accepted = false;
  TextKeypadStyle style = TextKeypadStyle::Characters;
  bool mono = false;  ///< Black label and key texts.
  bool displayField = false;
  raster::Rect displayRect;
  Rgb displayTextColour = 0;
  Rgb displayBackColour = 0xF0F0F0;
  std::uint8_t displayFont = 0;  ///< 0 the 5x7 font, 1 the 10x14 font.
  int displayHeight = 8;
  int currentLanguage = 0;
  std::array<std::string, kLanguages> languageName;
  bool labelOn = false;
  std::array<std::u16string, kLanguages> labelText;
  Rgb labelTextColour = 0xF0F0F0;
  Rgb labelBackColour = 0xF00000;
  int labelHeight = 0;
  bool popup = false;  ///< The keypad stands on a popup screen.
  std::array<TextKey, kKeySlots> keys;

  TextKeypadAttributes() { pictureIndex.fill(kNoPicture); }
  bool operator==(const TextKeypadAttributes&) const = default;
};

/// Both entry points take class 56 as 52.
ORVEK_PLUGIN_EXPORT void NormaliseDisplayClass(TextKeypadAttributes& attributes);

ORVEK_PLUGIN_EXPORT void ApplyStyle1Defaults(TextKeypadAttributes& attributes);
ORVEK_PLUGIN_EXPORT void ApplyStyle2Defaults(TextKeypadAttributes& attributes);

}  // namespace orvek::charboard
