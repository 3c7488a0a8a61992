/*
 * Fills a keypad with the ready-made keys of its chosen style. Each style has a table with one key
 * per cell, in cell order, and some have a second table of cells joined into one larger key;
 * DefaultsOf picks the pair. ApplyStyleDefaults lays them down in layers: a plain reset of every
 * cell, then the style's keys, then the joins, then the plain look of displays that are not Large.
 * Later layers overwrite earlier ones, so their order matters.
 */
#include "plugins/numentry/keypad_styles.h"

#include <span>

namespace orvek::numentry {
namespace {

// Blue sits in bits 16 to 23 and red in the low byte, so a colour written as 0xRRGGBB needs those
// two swapped.
constexpr Rgb kBlue = 0xF00000;
constexpr Rgb kRed = 0x0000F0;
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kSilver = 0xC0C0C0;
constexpr Rgb kLight = 0xF0F0F0;
constexpr Rgb kWhite = 0xFFFFFF;

// An ink is the caption's colour on the colour model alone; Enter is the light ink for the blue
// Enter key.
enum class Ink : std::uint8_t { Blue, Red, Black, Enter };

struct DefaultKey {
  const char16_t* caption;
  int function;
  Ink ink;
};

struct MergedKey {
  KeyShape shape;
  // Only refers to its list and does not own it, so entries belong in tables at namespace scope,
  // whose lists last as long as the program.
  std::initializer_list<int> cells;
};

struct StyleDefaults {
  std::span<const DefaultKey> keys;
  std::span<const MergedKey> merged;
};

using enum Ink;

constexpr DefaultKey kStyle1[] = {
    {u"1", 1, Blue}, {u"2", 2, Blue}, {u"3", 3, Blue}, {u"+/-", 23, Red},
    {u"4", 4, Blue}, {u"5", 5, Blue}, {u"6", 6, Blue}, {u"CLR", 25, Red},
    {u"7", 7, Blue}, {u"8", 8, Blue}, {u"9", 9, Blue}, {u"", 19, Blue},
    {u"0", 0, Blue}, {u"0", 0, Blue}, {u"", 19, Blue}, {u"ENT", 27, Enter},
};
// Cells 11, 14 and 15 all get the same L shape, yet each keeps the function of its own row in the
// table: 19 for 11 and 14, 27 for 15.
const MergedKey kStyle1Merged[] = {
    {{KeyKind::Wide, 12, 0, 13, kNoCell}, {12, 13}},
    {{KeyKind::LShape, 15, 11, 14, kNoCell}, {11, 14, 15}},
};

constexpr DefaultKey kStyle2[] = {
    {u"1", 1, Blue}, {u"2", 2, Blue},   {u"3", 3, Blue}, {u"4", 4, Blue},
    {u"5", 5, Blue}, {u"6", 6, Blue},   {u"7", 7, Blue}, {u"8", 8, Blue},
    {u"9", 9, Blue}, {u"CLR", 25, Red}, {u"0", 0, Blue}, {u"ENT", 27, Enter},
};

// Three rows of five keys, cells 0 to 14, so the first key written after the macro lands in cell
// 15. kStyle4 then runs to cell 24, and settings.keys must hold at least 25 cells.
#define ORVEK_HEX_ROWS                                                                         \
  {u"1", 1, Blue}, {u"2", 2, Blue}, {u"3", 3, Blue}, {u"A", 10, Black}, {u"B", 11, Black},     \
      {u"4", 4, Blue}, {u"5", 5, Blue}, {u"6", 6, Blue}, {u"C", 12, Black}, {u"D", 13, Black}, \
      {u"7", 7, Blue}, {u"8", 8, Blue}, {u"9", 9, Blue}, {u"E", 14, Black}, {                  \
    u"F", 15, Black                                                                            \
  }

constexpr DefaultKey kStyle3[] = {
    ORVEK_HEX_ROWS,    {u"+/-", 23, Blue}, {u"0", 0, Blue},
    {u"ESC", 26, Red}, {u"CLR", 25, Blue}, {u"ENT", 27, Enter},
};

constexpr DefaultKey kStyle4[] = {
    ORVEK_HEX_ROWS,     {u"+/-", 23, Blue}, {u"0", 0, Blue},     {u"^", 19, Black},
    {u"CLR", 25, Blue}, {u"ESC", 26, Blue}, {u"<-", 17, Black},  {u"->", 18, Black},
    {u"v", 20, Black},  {u"", 24, Blue},    {u"ENT", 27, Enter},
};
#undef ORVEK_HEX_ROWS
const MergedKey kStyle4Merged[] = {{{KeyKind::Wide, 24, 1, 23, kNoCell}, {23, 24}}};

// The covered cells 3, 8 and 9 show "B", "E" and "F" once the keys are split, so they type B, E
// and F rather than the A, C and D that their neighbours in the other styles would suggest.
constexpr DefaultKey kStyle5[] = {
    {u"<-", 17, Black}, {u"->", 18, Black}, {u"INC", 21, Blue},  {u"B", 11, Blue},
    {u"CLR", 25, Blue}, {u"^", 19, Black},  {u"v", 20, Black},   {u"DCR", 22, Blue},
    {u"E", 14, Blue},   {u"F", 15, Blue},   {u"0", 0, Blue},     {u"1", 1, Blue},
    {u"ESC", 26, Blue}, {u"E", 14, Black},  {u"ENT", 27, Enter},
};
const MergedKey kStyle5Merged[] = {
    {{KeyKind::Wide, 4, 1, 3, kNoCell}, {3, 4}},
    {{KeyKind::Square, 14, 13, 9, 8}, {8, 9, 13, 14}},
};

constexpr DefaultKey kStyle6[] = {
    {u"<-", 17, Black}, {u"^", 19, Black},   {u"v", 20, Black},
    {u"->", 18, Black}, {u"ENT", 27, Enter},
};

constexpr DefaultKey kStyle7[] = {
    {u"<-", 17, Black}, {u"->", 18, Black}, {u"3", 3, Blue}, {u"CLR", 25, Blue},
    {u"^", 19, Black},  {u"v", 20, Black},  {u"5", 5, Blue}, {u"ENT", 27, Enter},
};
const MergedKey kStyle7Merged[] = {
    {{KeyKind::Wide, 3, 1, 2, kNoCell}, {2, 3}},
    {{KeyKind::Wide, 7, 1, 6, kNoCell}, {6, 7}},
};

constexpr DefaultKey kStyle8[] = {{u"ON", 29, Black}, {u"OFF", 30, Black}, {u"ENT", 27, Enter}};

StyleDefaults DefaultsOf(int style) {
  switch (style) {
    case 1:
      return {kStyle1, kStyle1Merged};
    case 2:
      return {kStyle2, {}};
    case 3:
      return {kStyle3, {}};
    case 4:
      return {kStyle4, kStyle4Merged};
    case 5:
      return {kStyle5, kStyle5Merged};
    case 6:
      return {kStyle6, {}};
    case 7:
      return {kStyle7, kStyle7Merged};
    case 8:
      return {kStyle8, {}};
    // An unknown style gives empty tables, so no key is filled in or joined.
    default:
      return {};
  }
}

Rgb ColourOf(Ink ink) {
  switch (ink) {
    case Blue:
      return kBlue;
    case Red:
      return kRed;
    case Enter:
      return kLight;
    default:
      return kBlack;
  }
}

}  // namespace

void ApplyStyleDefaults(KeypadSettings& settings) {
  const bool colourModel =
      plugins::GetBaseModelId(plugins::NormalisedKeypadModel(settings.model)) == 521;
  for (KeypadKey& key : settings.keys) {
    key.colour = colourModel ? kSilver : kLight;
    key.shape = {KeyKind::Single, kNoCell, kNoCell, kNoCell, kNoCell};
    key.enabled = true;
    key.textOn = true;
    key.text.fill(u"");
  }
  const StyleDefaults defaults = DefaultsOf(settings.style);
  for (std::size_t cell = 0; cell < defaults.keys.size(); ++cell) {
    const DefaultKey& given = defaults.keys[cell];
    KeypadKey& key = settings.keys[cell];
    key.text.fill(given.caption);
    key.function = given.function;
    key.textColour = colourModel ? ColourOf(given.ink) : kBlack;
    // Matched by function, not by ink: style 1's cell 15 turns 0xF00000 with a 0xF0F0F0 caption.
    if (colourModel && given.function == static_cast<int>(KeypadFunction::Enter)) {
      key.colour = kBlue;
    }
  }
  for (const MergedKey& merged : defaults.merged) {
    for (const int cell : merged.cells)
      settings.keys[static_cast<std::size_t>(cell)].shape = merged.shape;
  }
  // Must come last, since it overwrites the colours set above even when the model is the colour
  // one. A Large display keeps the gap and key height that the settings already hold.
  if (DisplayOf(settings) != plugins::PluginDisplay::Large) {
    for (KeypadKey& key : settings.keys) {
      key.textColour = kBlack;
      key.colour = kWhite;
    }
    settings.keyGapHeight = 2;
    settings.keyHeight = 10;
  }
  settings.displayAreaAllowed = 0;
}

}  // namespace orvek::numentry
