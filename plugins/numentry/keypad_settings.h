// The settings of a numeric keypad object, which the configuration program keeps and the keypad
// plug-in edits and draws. Geometry fields are written by drawing, in the coordinates of the last
// drawing, and read afterwards to build the keypad's touch keys and its panel record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plugins/common/base_model.h"
#include "plugins/common/logical_font.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_limits.h"
#include "raster/geometry.h"
#include "raster/palette.h"

namespace orvek::numentry {

using raster::Rgb;

using plugins::kLanguages;
using plugins::kMaxLabelLength;
using plugins::kNoPicture;

inline constexpr int kKeyCells = 30;
inline constexpr int kMaxCaptionLength = 3;
/// Stands in a key shape for no cell.
inline constexpr int kNoCell = 90;

enum class KeyKind : std::int32_t {
  Single = 1,
  Square = 2,  ///< Four cells, owned by the bottom right one.
  LShape = 3,  ///< Three cells: the owner, the one above it and the one left of it.
  Wide = 4,    ///< Two cells side by side.
};

/// Every cell of a merged key holds the same shape.
struct KeyShape {
  KeyKind kind = KeyKind::Single;
  int owner = kNoCell;
  /// Square: the cell left of the owner. L shape: the cell above it. Wide: 1 when the owner is the
  /// right-hand cell, 0 when it is the left-hand one.
  int cellB = kNoCell;
  /// Square: the cell above the owner. L shape: the cell left of it. Wide: the other cell.
  int cellC = kNoCell;
  int cellD = kNoCell;  ///< Square: the top left cell.

  bool operator==(const KeyShape&) const = default;
};

using plugins::LogicalFont;

struct KeypadKey {
  KeyShape shape;
  bool enabled = true;
  bool textOn = true;
  Rgb colour = 0xC0C0C0;
  Rgb textColour = 0;
  int function = 0;  ///< What the key does, 0 to 30.
  std::array<std::u16string, kLanguages> text;
  // Computed by drawing.
  raster::Rect cell;
  raster::Rect caption;
  std::array<raster::Rect, 2> parts;  ///< The rectangles of a merged key that this cell owns.

  bool operator==(const KeypadKey&) const = default;
};

/// The functions that a key may have, by their number.
enum class KeypadFunction : int {
  Digit0 = 0,  ///< 0 to 15: the digits 0 to F.
  Shift = 16,
  CursorLeft = 17,
  CursorRight = 18,
  DigitUp = 19,
  DigitDown = 20,
  PlusOne = 21,
  MinusOne = 22,
  Sign = 23,
  Point = 24,
  Clear = 25,
  Cancel = 26,
  Enter = 27,
  NextField = 28,
  On = 29,
  Off = 30,
};
inline constexpr int kKeypadFunctions = 31;

struct KeypadSettings {
  std::array<std::u16string, kLanguages> labelText;
  std::u16string displayFormat;  ///< Carried: digits and decimals of the value typed.
  LogicalFont labelFont;
  LogicalFont spareFont;
  int labelPointSize = 90;
  std::array<std::string, kLanguages> languageName;
  std::array<std::uint8_t, kLanguages> languageLoadsLayout = {};
  bool closeButton = false;
  Rgb closeForeColour = 0;
  Rgb closeBackColour = 0;
  char dataType = 'S';
  bool vertical = false;  ///< On the 192 x 64 display, styles 2, 6 and 8 stand in one column.
  std::int32_t lowLimit = -32768;
  std::int32_t highLimit = 32767;
  bool displayArea = false;  ///< A field under the title bar shows the value being typed.
  Rgb allKeysColour = 0;
  Rgb allKeysTextColour = 0;
  int tagIndex = 0;
  bool labelDrawnApart = false;
  bool accepted = false;
  std::array<KeypadKey, kKeyCells> keys;
  int keyGapWidth = 7;
  int keyGapHeight = 7;
  int keyHeight = 20;
  int keyWidth = 30;
  std::int32_t pictureIndex = kNoPicture;
  std::array<std::int32_t, kLanguages> languagePicture;
  std::array<std::uint32_t, kLanguages> savedPictureAddress = {};
  std::int32_t carriedValue = 0;
  int zoom = 1;
  bool labelOn = false;
  int labelLanguage = 0;
  int labelFontSize = 0;  ///< A panel font code: 0 5x7, 3 7x14, 1 10x14.
  bool labelAtBottom = false;
  Rgb labelTextColour = 0xF0F0F0;
  Rgb labelBackColour = 0;
  std::int32_t carriedLow = 0;
  std::int32_t carriedHigh = 0;
  plugins::ProductId model = 0;
  /// The display class that the configuration program gives, for a model that no family claims.
  plugins::PluginDisplay hostDisplay = plugins::PluginDisplay::Large;
  bool keypadBorder = true;
  Rgb keypadBackColour = 0xC0C0C0;
  int style = 1;  ///< 1 to 8.
  Rgb titleBarColour = 0;
  Rgb displayBackColour = 0xF0F0F0;
  Rgb displayTextColour = 0;
  int previewLanguage = 0;
  int languageCount = 1;
  Rgb screenBackColour = 0xFFFFFF;
  std::int8_t displayAreaAllowed = 1;
  int editLanguage = 0;
  // Computed by drawing.
  raster::Rect label;
  raster::Rect display;
  raster::Rect close;

  KeypadSettings() { languagePicture.fill(kNoPicture); }
  bool operator==(const KeypadSettings&) const = default;
};

struct Grid {
  int columns = 0;
  int rows = 0;
  int Cells() const { return columns * rows; }
};

/// The key grid of a style; styles 2, 6 and 8 stand upright on the 192 x 64 display when
/// `vertical` is set. An unknown style has no keys.
ORVEK_PLUGIN_EXPORT Grid GridOf(int style, plugins::PluginDisplay display, bool vertical);

/// The display class that drawing and the defaults follow.
ORVEK_PLUGIN_EXPORT plugins::PluginDisplay DisplayOf(const KeypadSettings& settings);

}  // namespace orvek::numentry
