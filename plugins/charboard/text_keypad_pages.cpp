#include "plugins/charboard/text_keypad_pages.h"

#include <algorithm>

#include "plugins/common/language_layouts.h"

namespace orvek::charboard {
namespace {

/// A stepped size keeps the keypad this far inside the display on either axis: 310 x 230 on a
/// 320 x 240 display.
constexpr int kDisplayMargin = 10;
constexpr char kCaption[] = "Charboard";

constexpr char kTooHighForSelection[] =
    "With this selection object is exceeding screen limits.\nHence this selection can not be "
    "applied.\nIn order to fit object within screen limits either reduce key height or gap height "
    "and then retry.";
constexpr char kTooHighForFont[] =
    "With selected font size object is excedding screen limits.\nHence this font size can not be "
    "applied.\nIn order to fit object within screen limits either reduce key height or gap height "
    "and then retry.";

int& Field(TextKeypadAttributes& a, KeypadSize size) {
  switch (size) {
    case KeypadSize::KeyWidth:
      return a.keyWidth;
    case KeypadSize::KeyHeight:
      return a.keyHeight;
    case KeypadSize::GapWidth:
      return a.gapWidth;
    case KeypadSize::GapHeight:
      break;
  }
  return a.gapHeight;
}

bool IsWidth(KeypadSize size) {
  return size == KeypadSize::KeyWidth || size == KeypadSize::GapWidth;
}

int ExtraHeight(const TextKeypadAttributes& a) {
  return (a.displayField ? a.displayHeight : 0) + (a.labelOn ? a.labelHeight : 0);
}

}  // namespace

SizeRange RangeOf(KeypadSize size) {
  switch (size) {
    case KeypadSize::KeyWidth:
      return {25, 60};
    case KeypadSize::KeyHeight:
      return {24, 60};
    case KeypadSize::GapWidth:
    case KeypadSize::GapHeight:
      break;
  }
  return {2, 20};
}

int SizeOf(const TextKeypadAttributes& a, KeypadSize size) {
  switch (size) {
    case KeypadSize::KeyWidth:
      return a.keyWidth;
    case KeypadSize::KeyHeight:
      return a.keyHeight;
    case KeypadSize::GapWidth:
      return a.gapWidth;
    case KeypadSize::GapHeight:
      break;
  }
  return a.gapHeight;
}

int ObjectSizeWith(const TextKeypadAttributes& a, KeypadSize size, int value) {
  switch (size) {
    case KeypadSize::KeyWidth:
      return a.gapWidth + (value + a.gapWidth) * a.columnCount;
    case KeypadSize::GapWidth:
      return value + (value + a.keyWidth) * a.columnCount;
    case KeypadSize::KeyHeight:
      return (value + a.gapHeight) * a.rowCount + 2 * a.gapHeight + ExtraHeight(a);
    case KeypadSize::GapHeight:
      break;
  }
  return (value + a.keyHeight) * a.rowCount + 2 * value + ExtraHeight(a);
}

bool StepKeypadSize(TextKeypadAttributes& a, KeypadSize size, int delta) {
  // A narrow screen keeps its keys' widths.
  if (IsWidth(size) && a.screenWidth < 320) return false;
  const int value = SizeOf(a, size) + delta;
  const SizeRange range = RangeOf(size);
  if (value < range.low || value > range.high) return false;
  const int object = ObjectSizeWith(a, size, value);
  const int limit = (IsWidth(size) ? a.screenWidth : a.screenHeight) - kDisplayMargin;
  if (object > limit) return false;
  Field(a, size) = value;
  (IsWidth(size) ? a.objectWidth : a.objectHeight) = object;
  return true;
}

bool TextKeypadEdit::SelectKeyAt(raster::Point p) {
  for (int k = 0; k < std::min(attributes.keyCount, kKeySlots); ++k) {
    const raster::Rect& r = attributes.keys[k].rect;
    if (r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom) {
      selectedKey = k;
      return true;
    }
  }
  return false;
}

void TextKeypadEdit::PickKeyTextColour(Rgb colour) {
  if (selectedKey >= 0 && selectedKey < attributes.keyCount)
    attributes.keys[selectedKey].textColour = colour;
}

void TextKeypadEdit::PickKeyFillColour(Rgb colour) {
  if (selectedKey >= 0 && selectedKey < attributes.keyCount)
    attributes.keys[selectedKey].fill = colour;
}

void TextKeypadEdit::PickKeypadColour(Rgb colour) { attributes.keypadColour = colour; }

void TextKeypadEdit::ChooseStyle(TextKeypadStyle style) {
  if (style == attributes.style) return;
  attributes.style = style;
  if (style == TextKeypadStyle::Numeric) {
    ApplyStyle2Defaults(attributes);
  } else {
    ApplyStyle1Defaults(attributes);
  }
  selectedKey = 0;
}

namespace {

std::optional<Refusal> SetPart(TextKeypadAttributes& a, bool& flag, int height, bool on) {
  if (on == flag) return {};
  if (!on) {
    a.objectHeight -= height;
    flag = false;
    return {};
  }
  if (a.objectHeight + height > a.screenHeight) {
    flag = false;
    return Refusal{kTooHighForSelection, kCaption};
  }
  flag = true;
  a.objectHeight += height;
  return {};
}

}  // namespace

std::optional<Refusal> SetLabelOn(TextKeypadAttributes& a, bool on) {
  return SetPart(a, a.labelOn, a.labelHeight, on);
}

std::optional<Refusal> SetDisplayField(TextKeypadAttributes& a, bool on) {
  return SetPart(a, a.displayField, a.displayHeight, on);
}

std::optional<Refusal> SetDisplayFont(TextKeypadAttributes& a, int font) {
  const std::uint8_t chosen = font == 1 ? 1 : 0;
  const int displayHeight = chosen == 1 ? 16 : 8;
  const int height = (a.gapHeight + a.keyHeight) * a.rowCount + 2 * a.gapHeight +
                     (a.labelOn ? a.labelHeight : 0) + displayHeight;
  if (height > a.screenHeight) {
    a.displayFont = 0;
    a.displayHeight = 8;
    return Refusal{kTooHighForFont, kCaption};
  }
  a.displayFont = chosen;
  a.displayHeight = displayHeight;
  a.objectHeight = height;
  return {};
}

}  // namespace orvek::charboard

namespace orvek::charboard {

std::optional<std::u16string> LabelLanguageLayout(const TextKeypadAttributes& a, int language,
                                                  std::u16string_view current) {
  if (language < 0 || language >= kLanguages) return std::nullopt;
  std::u16string layout;
  plugins::GetKeyboardLayoutIdForLanguage(
      plugins::LanguageNameText(a.languageName[static_cast<std::size_t>(language)]), layout);
  if (layout.empty()) return std::nullopt;
  const auto lastFour = [](std::u16string_view id) {
    return id.size() >= 4 ? id.substr(id.size() - 4) : id;
  };
  if (lastFour(layout) == lastFour(current)) return std::nullopt;
  return layout;
}

}  // namespace orvek::charboard
