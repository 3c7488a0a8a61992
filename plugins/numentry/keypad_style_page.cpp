/*
 * Decides what the style page offers, which button picture each style gets, and what a choice
 * changes in the settings. Every function works on the settings or number passed in and keeps no
 * state between calls. ChooseKeypadStyle is the step that rebuilds the keys, through
 * ApplyStyleDefaults, while TakeAllKeysColours repaints them afterwards.
 */
#include "plugins/numentry/keypad_style_page.h"

#include "plugins/numentry/keypad_styles.h"

namespace orvek::numentry {
namespace {

constexpr plugins::ProductId kColourBaseModel = 521;

bool Upright(const KeypadSettings& s) {
  return DisplayOf(s) == plugins::PluginDisplay::Wide && s.vertical;
}

}  // namespace

bool StyleOffered(const KeypadSettings& s, int style) {
  if (style < 1 || style > 8) return false;
  const plugins::PluginDisplay display = DisplayOf(s);
  if (Upright(s)) return style == 2 || style == 6 || style == 8;
  if (style == 4) return display == plugins::PluginDisplay::Large;
  return true;
}

std::string StylePictureName(const KeypadSettings& s, int style) {
  const bool colour = plugins::GetBaseModelId(s.model) == kColourBaseModel;
  const bool upright = !colour && Upright(s) && (style == 2 || style == 6 || style == 8);
  std::string name = colour ? "IDB_STYLE" : upright ? "IDB_MONO_VSTYLE" : "IDB_MONO_STYLE";
  name += std::to_string(style);
  if (style == s.style) name += "_SEL";
  return name;
}

bool ChooseKeypadStyle(KeypadSettings& s, int style, int& selectedKey) {
  if (style == s.style || style < 1 || style > 8) return false;
  selectedKey = 0;
  // The new style must be stored first, because ApplyStyleDefaults reads it from the settings to
  // pick the keys.
  s.style = style;
  ApplyStyleDefaults(s);
  return true;
}

void TakeAllKeysColours(KeypadSettings& s, Rgb keyColour, Rgb textColour) {
  if (keyColour != s.allKeysColour) {
    s.allKeysColour = keyColour;
    for (KeypadKey& key : s.keys) key.colour = keyColour;
  }
  if (textColour != s.allKeysTextColour) {
    s.allKeysTextColour = textColour;
    for (KeypadKey& key : s.keys) key.textColour = textColour;
  }
}

int LabelFontCodeOfEntry(int entry) {
  switch (entry) {
    case 1:
      return 3;
    case 2:
      return 1;
    default:
      return 0;
  }
}

// Codes 1 and 2 share entry 2, so code 2 read through this list and written back becomes 1.
int LabelFontEntryOfCode(int code) {
  switch (code) {
    case 3:
      return 1;
    case 1:
    case 2:
      return 2;
    default:
      return 0;
  }
}

}  // namespace orvek::numentry
