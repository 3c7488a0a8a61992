// The settings of a text wizard object, which the configuration program keeps and the text wizard
// plug-in edits and draws: a rectangle with its colours and border, and a text of up to 150
// characters in each display language, in one of the panel's fonts or in a PC font.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plugins/common/base_model.h"
#include "plugins/common/logical_font.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_limits.h"
#include "raster/palette.h"

namespace orvek::captioner {

using plugins::kLanguages;
using plugins::LogicalFont;
using raster::Rgb;

inline constexpr int kMaxTextLength = 150;

/// The fonts of the text: the panel's four, or the PC font of the settings.
enum class FontKind : std::uint8_t {
  Panel5x7 = 0,
  Panel7x14 = 1,
  Panel10x14 = 2,
  Panel20x28 = 3,
  PcFont = 4,
};
inline constexpr int kLastFontKind = 4;

struct UnicodeTextAttributes {
  LogicalFont textFont;
  std::array<std::u16string, kLanguages> objectText;
  std::array<std::string, kLanguages> languageName;
  std::array<std::uint8_t, kLanguages> switchLayout = {};
  int languageCount = 1;
  int editLanguage = 0;
  int previewLanguage = 0;
  /// The configuration program's bytes beside the font kind, kept as they are.
  std::array<std::uint8_t, 2> carriedBefore = {0, 2};
  FontKind fontKind = FontKind::PcFont;
  std::array<std::uint8_t, 2> carriedAfter = {};
  bool borderOn = true;
  std::array<std::int32_t, 2> carried = {0, 0xFFFFFF};
  Rgb screenColour = 0xFFFFFF;
  Rgb textColour = 0;
  Rgb backColour = 0xFFFFFF;
  Rgb borderColour = 0;
  int objectWidth = 60;  ///< In panel pixels.
  int objectHeight = 40;
  plugins::ProductId modelId = 0;
  int displayClass = 52;
  int fontPointSize = 0;  ///< Tenths of a point, as the font dialog gives it.
  bool accepted = false;

  UnicodeTextAttributes() { objectText.fill(u"Sample Text"); }
  bool operator==(const UnicodeTextAttributes&) const = default;

  int Languages() const {
    return languageCount < 1 ? 1 : languageCount > kLanguages ? kLanguages : languageCount;
  }
  const std::u16string& TextIn(int language) const {
    return objectText[static_cast<std::size_t>(language < 0             ? 0
                                               : language >= kLanguages ? kLanguages - 1
                                                                        : language)];
  }
};

/// The model as the text wizard takes it: 522 as 521 and 515 as 512, then its base model.
ORVEK_PLUGIN_EXPORT plugins::ProductId TextWizardModel(plugins::ProductId id);

}  // namespace orvek::captioner
