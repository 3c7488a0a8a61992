// The settings of a word button or word lamp, which the configuration program keeps and the word
// button plug-in edits and draws: up to 32 states, each chosen by a range of the state tag's values
// and with a look, a caption in every language and, for a button, its own touch task lists, which
// the configuration program keeps beside these settings. Geometry fields are written by drawing, in
// the coordinates of the last drawing, and read afterwards to build the object's panel record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plugins/common/base_model.h"
#include "plugins/common/logical_font.h"
#include "plugins/common/plugin_canvas.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_limits.h"
#include "raster/palette.h"

namespace orvek::cyclekey {

using plugins::EdgeRect;
using plugins::kLanguages;
using plugins::kNoPicture;
using plugins::LogicalFont;
using raster::Rgb;

inline constexpr int kMaxStates = 32;
inline constexpr int kMaxCaptionLength = 20;
/// The states' value ranges are 16 bits wide on the panel.
inline constexpr std::int32_t kHighestLimit = 65535;
/// The size that a button without pictures takes.
inline constexpr int kDefaultSide = 80;

enum class StateStyle : std::int32_t {
  Square = 0,
  Circle = 1,
  RoundedRectangle = 2,
  Invisible = 3,
  LibraryPicture = 4,  ///< Chosen in the picture browser.
  PictureFile = 5,     ///< Read from a file that the user picks.
};
inline constexpr int kLastStyle = 5;
/// Styles above the last are built-in pictures of older files; they are carried as they are.
constexpr bool IsPictureStyle(std::int32_t style) { return style > 3; }
constexpr bool IsShapeStyle(std::int32_t style) { return style >= 0 && style <= 2; }

/// One state: what selects it and how it looks.
struct WordButtonState {
  std::array<std::u16string, kLanguages> text;
  /// When `pictureBoxHeight` is set the preview centres the picture on a box of this size.
  std::int32_t pictureBoxWidth = 0;
  std::int32_t pictureBoxHeight = 0;
  std::int32_t extra = 0;  ///< Carried.
  /// The configuration program's: the state's picture in each language.
  std::array<std::int32_t, kLanguages> languagePicture;
  std::int32_t lowLimit = 0;
  std::int32_t highLimit = 0;
  std::int32_t pictureHeight = 0;  ///< 0 for none.
  std::int32_t pictureWidth = 0;
  std::int32_t style = 0;  ///< A `StateStyle`, or an older built-in picture.
  std::int32_t sizeFactor = -1;
  Rgb fillColour = 0xFFFFFF;
  bool textOn = true;
  EdgeRect textBox;  ///< Computed by drawing.
  int fontSize = 0;  ///< A panel font code: 0 6 x 8 cells, 1 12 x 16, other 8 x 16.
  Rgb textColour = 0;
  Rgb textBackColour = 0xFFFFFF;
  /// The configuration program's: the state's current library picture, and where its pictures lay
  /// in the last file written.
  std::int32_t libraryPicture = kNoPicture;
  std::uint32_t savedPicture = 0;
  std::array<std::uint32_t, kLanguages> savedLanguagePicture = {};

  WordButtonState() {
    text.fill(u"Button");
    languagePicture.fill(kNoPicture);
  }
  bool operator==(const WordButtonState&) const = default;
};

struct WordButtonSettings {
  LogicalFont labelFont;
  LogicalFont stateFont;
  int labelPointSize = 160;
  int statePointSize = 160;
  std::array<std::u16string, kLanguages> labelText;
  std::array<std::string, kLanguages> languageName;
  std::array<std::uint8_t, kLanguages> languageLoadsLayout = {};
  plugins::ProductId model = 0;
  bool edited = false;
  int zoom = 0;  ///< The editor's zoom in tenths divided by 10.
  int languageCount = 1;
  bool labelOn = false;
  int labelLanguage = 0;
  int labelFontSize = 0;  ///< Codes as a state's `fontSize`.
  Rgb labelTextColour = 0;
  Rgb labelBackColour = 0xFFFFFF;
  bool labelAtBottom = false;
  bool accepted = false;
  std::array<std::int32_t, 2> carried = {};
  bool buttonBorder = true;
  int stateCount = 1;
  int currentState = 0;
  std::array<WordButtonState, kMaxStates> states;
  int objectWidth = kDefaultSide;
  int objectHeight = kDefaultSide;
  int tagIndex = 0;  ///< The state tag's place in the tag pick list.
  std::int32_t carriedWord = 0;
  Rgb screenBackColour = 0xFFFFFF;
  int editLanguage = 0;
  EdgeRect label;  ///< Computed by drawing.
  int previewLanguage = 0;
  /// The display class that the configuration program gives, for a model that no family claims.
  plugins::PluginDisplay hostDisplay = plugins::PluginDisplay::Large;

  WordButtonSettings() {
    labelText.fill(u"Label");
    for (int s = 0; s < 3; ++s) {
      states[static_cast<std::size_t>(s)].lowLimit = s == 0 ? 0 : 100 * s + 1;
      states[static_cast<std::size_t>(s)].highLimit = 100 * (s + 1);
    }
  }
  bool operator==(const WordButtonSettings&) const = default;

  WordButtonState& State(int s) {
    return states[static_cast<std::size_t>(s < 0 ? 0 : s >= kMaxStates ? kMaxStates - 1 : s)];
  }
  const WordButtonState& State(int s) const {
    return states[static_cast<std::size_t>(s < 0 ? 0 : s >= kMaxStates ? kMaxStates - 1 : s)];
  }
  WordButtonState& Current() { return State(currentState); }
  const WordButtonState& Current() const { return State(currentState); }
  int Languages() const {
    return languageCount < 1 ? 1 : languageCount > kLanguages ? kLanguages : languageCount;
  }
};

/// The model as the word button takes it: 522 as 521, then its base model, 0 for an id of no
/// family.
ORVEK_PLUGIN_EXPORT plugins::ProductId WordButtonModel(plugins::ProductId id);

/// The display class of the settings' model: that of its base model, or the configuration
/// program's for an id of no family.
ORVEK_PLUGIN_EXPORT plugins::PluginDisplay DisplayOf(const WordButtonSettings& settings);

/// The background that new labels, fills and captions take: light grey on the large displays,
/// white on the others.
ORVEK_PLUGIN_EXPORT Rgb DefaultBackground(bool largeScreen);

}  // namespace orvek::cyclekey
