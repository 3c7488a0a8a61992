/*
 * Keeps the gap and size of the keys within what the display class allows, for values that come
 * from the up and down arrows or are typed. An arrow that passes one end wraps to the other
 * without a message, while a typed value out of range is replaced by a limit and reported. The
 * limits depend on the display, the style's grid and the partner size, since gap and key share the
 * room of one cell.
 */
#include "plugins/numentry/keypad_sizes.h"

namespace orvek::numentry {
namespace {

constexpr char kInvalidGap[] = "Invalid Key Gap";
constexpr char kInvalidSize[] = "Invalid Key Size";
constexpr char kKeypadCaption[] = "Keypad";
/// The typed heights are checked against this rather than the display class's largest height.
constexpr int kTypedMaxHeight = 165;
constexpr int kMinGapWidth = 7;
constexpr int kMinKeyWidth = 25;

Refusal Told(const char* text, const char* caption = kKeypadCaption) { return {text, caption}; }

}  // namespace

KeypadSizeLimits SizeLimitsOf(plugins::PluginDisplay display) {
  if (display == plugins::PluginDisplay::Large) return {315, 155, 7, 15};
  return {170, 70, 2, 9};
}

Grid SizeGridOf(int style) {
  static constexpr Grid kGrids[] = {{4, 4}, {3, 4}, {5, 4}, {5, 5}, {5, 3}, {5, 1}, {4, 2}, {3, 1}};
  // An unknown style counts as one cell, because the columns and rows returned here are used as
  // divisors.
  if (style < 1 || style > 8) return {1, 1};
  return kGrids[style - 1];
}

int SizeBoxValue(std::u16string_view text) {
  int value = 0;
  for (char16_t c : text) {
    // Reading stops at the first character that is no digit, so 12a gives 12 and an empty box
    // gives 0. The test on the value ends it after six significant digits, long before an int
    // could overflow.
    if (c < u'0' || c > u'9' || value > 99999) break;
    value = value * 10 + (c - u'0');
  }
  return value;
}

std::optional<Refusal> ApplyKeypadSize(KeypadSettings& s, KeypadSize size, SizeEntry entry, int v) {
  const plugins::PluginDisplay display = DisplayOf(s);
  const KeypadSizeLimits limits = SizeLimitsOf(display);
  const Grid grid = SizeGridOf(s.style);
  const int c = grid.columns;
  const int r = grid.rows;
  const int smallestKeyWidth = display == plugins::PluginDisplay::Small ? 16 : kMinKeyWidth;
  // A message does not mean that nothing was stored: the typed branches below set a limit as well,
  // so the box has to be filled again from the settings.
  std::optional<Refusal> told;
  switch (size) {
    case KeypadSize::GapWidth: {
      // Each column takes one key and one gap. With 4 columns, keys 30 wide and at most 315 in
      // all, 315 / 4 is 78 and the largest gap is 48; 49 would need 316. Up from 48 therefore
      // wraps to 7, and down from 7 wraps to 48.
      const int largest = limits.maxKeypadWidth / c - s.keyWidth;
      const bool tooWide = (s.keyWidth + v) * c > limits.maxKeypadWidth;
      if (entry == SizeEntry::Up) {
        s.keyGapWidth = tooWide ? kMinGapWidth : v;
      } else if (entry == SizeEntry::Down) {
        s.keyGapWidth = v < kMinGapWidth ? largest : v;
      } else if (v < kMinGapWidth) {
        told = Told(kInvalidGap, "");
        s.keyGapWidth = largest;
      } else if (tooWide) {
        told = Told(kInvalidGap);
        s.keyGapWidth = kMinGapWidth;
      } else {
        s.keyGapWidth = v;
      }
      break;
    }
    case KeypadSize::KeyWidth: {
      // The same sum with the gap held fixed: under those limits a gap of 7 leaves 71 for the key.
      const int largest = limits.maxKeypadWidth / c - s.keyGapWidth;
      const bool tooWide = (s.keyGapWidth + v) * c > limits.maxKeypadWidth;
      if (entry == SizeEntry::Up) {
        s.keyWidth = tooWide ? smallestKeyWidth : v;
      } else if (entry == SizeEntry::Down) {
        s.keyWidth = v < kMinKeyWidth ? largest : v;
      } else if (v < kMinKeyWidth) {
        told = Told(kInvalidSize);
        s.keyWidth = largest;
      } else if (tooWide) {
        told = Told(kInvalidSize);
        s.keyWidth = smallestKeyWidth;
      } else {
        s.keyWidth = v;
      }
      break;
    }
    case KeypadSize::GapHeight: {
      // Heights divide by the rows instead. With 4 rows, keys 20 high and at most 155 in all, the
      // largest gap is 38 - 20 = 18.
      const int largest = limits.maxKeypadHeight / r - s.keyHeight;
      if (entry == SizeEntry::Up) {
        s.keyGapHeight =
            (s.keyHeight + v) * r > limits.maxKeypadHeight ? limits.minKeyGapHeight : v;
      } else if (entry == SizeEntry::Down) {
        s.keyGapHeight = v < limits.minKeyGapHeight ? largest : v;
      } else if (v < kMinGapWidth) {
        told = Told(kInvalidGap);
        s.keyGapHeight = largest;
      } else if ((s.keyHeight + v) * r > kTypedMaxHeight) {
        told = Told(kInvalidGap);
        s.keyGapHeight = kMinGapWidth;
      } else {
        s.keyGapHeight = v;
      }
      break;
    }
    case KeypadSize::KeyHeight: {
      // The gap in force is subtracted, so changing the gap first changes the height at which the
      // arrows wrap.
      const int largest = limits.maxKeypadHeight / r - s.keyGapHeight;
      if (entry == SizeEntry::Up) {
        s.keyHeight = (s.keyGapHeight + v) * r > limits.maxKeypadHeight ? limits.minKeyHeight : v;
      } else if (entry == SizeEntry::Down) {
        s.keyHeight = v < limits.minKeyHeight ? largest : v;
      } else if (v < limits.minKeyHeight) {
        told = Told(kInvalidSize);
        s.keyHeight = largest;
      } else if ((s.keyGapHeight + v) * r > kTypedMaxHeight) {
        told = Told(kInvalidSize);
        s.keyHeight = limits.minKeyHeight;
      } else {
        s.keyHeight = v;
      }
      break;
    }
  }
  return told;
}

}  // namespace orvek::numentry
