#include <string_view>

#include "plugins/charboard/text_keypad_attributes.h"

namespace orvek::charboard {
namespace {

constexpr Rgb kBlack = 0;
constexpr Rgb kBlue = 0xF00000;
constexpr Rgb kRed = 0x0000F0;

constexpr std::u16string_view kLowerRow = u"`1234567890-=,.;abcdefghijklmnopqrstuvwxyz[]\\/'";
constexpr std::u16string_view kUpperRow = u"~!@#$%^&*()_+<>:ABCDEFGHIJKLMNOPQRSTUVWXYZ{}|?\"";
constexpr int kCharacterKeys = 47;
constexpr std::u16string_view kFunctionCaptions[] = {u"CLR", u"Home", u"End",   u"SP", u"BS",
                                                     u"<<",  u">>",   u"Shift", u"ENT"};
constexpr std::u16string_view kNumericRow = u"0123456789.";
constexpr int kNumericCharacterKeys = 11;

struct GridDefaults {
  int keyCount, columns, rows, keyWidth, keyHeight, gapWidth, gapHeight;
  int width = 0;   ///< 0: by the formula.
  int height = 0;  ///< 0: by the formula.
};

void ApplyCommonDefaults(TextKeypadAttributes& a) {
  a.displayFont = 0;
  a.displayHeight = 8;
  a.displayTextColour = kBlack;
  a.displayBackColour = 0xF0F0F0;
  a.keypadColour = 0xC0C0C0;
  a.currentLanguage = 0;
  a.labelOn = a.displayClass == 52;
  a.labelTextColour = 0xF0F0F0;
  a.labelBackColour = a.mono ? kBlack : kBlue;
  a.labelHeight = a.labelOn ? 18 : 0;
}

void ApplyGrid(TextKeypadAttributes& a, const GridDefaults& grid) {
  a.keyCount = grid.keyCount;
  a.columnCount = grid.columns;
  a.rowCount = grid.rows;
  a.keyWidth = grid.keyWidth;
  a.keyHeight = grid.keyHeight;
  a.gapWidth = grid.gapWidth;
  a.gapHeight = grid.gapHeight;
  a.objectWidth =
      grid.width != 0 ? grid.width : a.gapWidth + (a.gapWidth + a.keyWidth) * a.columnCount;
  a.objectHeight =
      grid.height != 0 ? grid.height : (a.keyHeight + a.gapHeight) * a.rowCount + 2 * a.gapHeight;
  if (a.displayField) a.objectHeight += a.displayHeight;
  if (a.labelOn) a.objectHeight += a.labelHeight;
}

void ApplyKeyDefaults(TextKeypadAttributes& a, int characterKeys) {
  for (int i = 0; i < a.keyCount; ++i) {
    TextKey& key = a.keys[static_cast<std::size_t>(i)];
    key.fill = 0xC0C0C0;
    key.textColour = a.mono ? kBlack : i < characterKeys ? kBlue : kRed;
    key.code = kFirstKeyCode + i;
  }
  a.labelText.fill(u"ASCII keypad");
  a.pictureIndex.fill(kNoPicture);
  a.savedPictureAddress.fill(0);
}

constexpr GridDefaults kSmallGrid = {56, 14, 4, 8, 10, 1, 2, 127, 50};

}  // namespace

void NormaliseDisplayClass(TextKeypadAttributes& attributes) {
  if (attributes.displayClass == 56) attributes.displayClass = 52;
}

void ApplyStyle1Defaults(TextKeypadAttributes& a) {
  NormaliseDisplayClass(a);
  a.style = TextKeypadStyle::Characters;
  ApplyCommonDefaults(a);
  if (a.displayClass == 52) {
    ApplyGrid(a, a.screenWidth >= 319 ? GridDefaults{56, 8, 7, 34, 24, 2, 2}
                                      : GridDefaults{56, 7, 8, 30, 24, 2, 2});
  } else {
    ApplyGrid(a,
              a.displayClass == 50 ? kSmallGrid : GridDefaults{56, 14, 4, 10, 10, 2, 2, 170, 50});
  }
  ApplyKeyDefaults(a, kCharacterKeys);
  for (int i = 0; i < a.keyCount; ++i) {
    TextKey& key = a.keys[static_cast<std::size_t>(i)];
    if (i < kCharacterKeys) {
      key.lower.fill(std::u16string(1, kLowerRow[static_cast<std::size_t>(i)]));
      key.upper.fill(std::u16string(1, kUpperRow[static_cast<std::size_t>(i)]));
    } else {
      const std::u16string caption(kFunctionCaptions[static_cast<std::size_t>(i - kCharacterKeys)]);
      key.lower.fill(caption);
      key.upper.fill(caption);
    }
  }
}

void ApplyStyle2Defaults(TextKeypadAttributes& a) {
  NormaliseDisplayClass(a);
  a.style = TextKeypadStyle::Numeric;
  ApplyCommonDefaults(a);
  if (a.displayClass == 52) {
    ApplyGrid(a, a.screenWidth >= 319 ? GridDefaults{12, 6, 2, 34, 24, 2, 2}
                                      : GridDefaults{12, 6, 4, 30, 24, 2, 2});
  } else {
    ApplyGrid(a, a.displayClass == 50 ? kSmallGrid : GridDefaults{12, 6, 2, 10, 10, 2, 2, 74, 26});
  }
  ApplyKeyDefaults(a, kNumericCharacterKeys);
  for (int i = 0; i < kNumericCharacterKeys; ++i) {
    a.keys[static_cast<std::size_t>(i)].lower.fill(
        std::u16string(1, kNumericRow[static_cast<std::size_t>(i)]));
  }
  TextKey& enter = a.keys[kNumericCharacterKeys];
  enter.lower.fill(u"ENT");
  enter.upper.fill(u"ENT");
  enter.code = kNumericEnterCode;
}

}  // namespace orvek::charboard
