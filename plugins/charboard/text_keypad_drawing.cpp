/*
 * Places the keys of an on-screen keypad in a rectangle and paints them, with lengths scaled by a
 * zoom in tenths, so that 10 is full size. `LayoutKeys` writes the key and field rectangles into
 * the attributes, and the keypad and selection drawing read them there, so a layout for the same
 * rectangle and zoom must come first. `DisplayAscii_KeypadOnScreen` keeps that order. Both styles
 * share `DrawKeypad` and differ only in the function that places the key texts. The preview takes
 * its geometry from its own box instead.
 */
#include "plugins/charboard/text_keypad_drawing.h"

#include <algorithm>

namespace orvek::charboard {
namespace {

constexpr Rgb kHighlight = 0xF0F0F0;
constexpr Rgb kBlack = 0;
constexpr Rgb kSelectionGreen = 0x00F000;

// Negative lengths count as 0, since the unsigned product would otherwise wrap to a huge value.
// The division drops the remainder: 25 at zoom 15 gives 37.
constexpr int Scaled(int length, unsigned zoom) {
  return static_cast<int>(zoom * static_cast<unsigned>(std::max(length, 0)) / 10);
}

// Stored rectangles have right and bottom just outside, while the canvas fills and outlines
// include both, hence the 1 taken off.
raster::Rect Pixels(const raster::Rect& edges) {
  return {edges.left, edges.top, edges.right - 1, edges.bottom - 1};
}

// `key` has its right edge just outside, and `bandTop` is the top of the text. A text 15 wide on a
// key from 10 to 40 starts at 25 - 7 = 18. A text wider than the key passes it on both sides, as
// nothing here clips it.
void DrawKeyText(const plugins::PluginCanvas& canvas, const raster::Rect& key,
                 std::u16string_view text, int bandTop, formats::FontSize font, Rgb colour) {
  const int width = plugins::TextWidth(text, font);
  const int left = (key.left + key.right) / 2 - width / 2;
  canvas.Text({left, bandTop}, plugins::PanelText(text), font, colour);
}

// Clamped because the result indexes the text arrays directly: -1 reads language 0.
std::size_t LanguageOf(const TextKeypadAttributes& a) {
  return static_cast<std::size_t>(std::clamp(a.currentLanguage, 0, kLanguages - 1));
}

/// The characters of the 56-key keyboard show their shifted text above the plain one, as on a
/// keyboard; its function keys show one text.
void PlaceStyle1Texts(const TextKeypadAttributes& a, const plugins::PluginCanvas& canvas, int index,
                      formats::FontSize font) {
  const TextKey& key = a.keys[static_cast<std::size_t>(index)];
  const std::size_t language = LanguageOf(a);
  // Key 7 always shows a single ampersand above its 7.
  const std::u16string upper = index == 7 ? std::u16string(u"&") : key.upper[language];
  const int mid = (key.rect.top + key.rect.bottom) / 2;
  const int cy = formats::CellOf(font).height;
  // Keys 0 to 46 carry two texts that meet around the middle. With `mid` 50 and a cell 8 high, the
  // upper one takes rows 41 to 48 and the lower one starts at 51.
  if (index < 47) {
    DrawKeyText(canvas, key.rect, upper, mid - cy - 1, font, key.textColour);
    DrawKeyText(canvas, key.rect, key.lower[language], mid + 1, font, key.textColour);
  } else {
    DrawKeyText(canvas, key.rect, upper, mid - cy / 2, font, key.textColour);
  }
}

/// The numeric block shows the plain texts of its twelve keys.
void PlaceStyle2Texts(const TextKeypadAttributes& a, const plugins::PluginCanvas& canvas, int index,
                      formats::FontSize font) {
  const TextKey& key = a.keys[static_cast<std::size_t>(index)];
  const std::size_t language = LanguageOf(a);
  const int mid = (key.rect.top + key.rect.bottom) / 2;
  DrawKeyText(canvas, key.rect, index < 12 ? key.lower[language] : key.upper[language],
              mid - formats::CellOf(font).height / 2, font, key.textColour);
}

using TextPlacer = void (*)(const TextKeypadAttributes&, const plugins::PluginCanvas&, int,
                            formats::FontSize);

// Paints from back to front: the ground, the keys, the label bar, then the field, so a later part
// covers an earlier one where they overlap.
void DrawKeypad(const TextKeypadAttributes& a, const plugins::PluginCanvas& canvas,
                const raster::Rect& keypad, unsigned zoom, TextPlacer placeTexts) {
  canvas.Fill(Pixels(keypad), a.keypadColour);
  canvas.Outline(Pixels(keypad), kBlack);
  // Both conditions must hold: class 52 at zoom 19 still takes the small font.
  const formats::FontSize font = a.displayClass == 52 && zoom >= 20 ? formats::FontSize::Font10x14
                                                                    : formats::FontSize::Font5x7;
  // The array has `kKeySlots` entries whatever `keyCount` says, so the bound keeps the index
  // inside it; a count of 0 or less draws no keys.
  for (int n = 0; n < std::min(a.keyCount, kKeySlots); ++n) {
    const TextKey& key = a.keys[static_cast<std::size_t>(n)];
    const raster::Rect face = Pixels(key.rect);
    canvas.Fill(face, key.fill);
    canvas.Outline(face, kBlack);
    // The light lines run just inside the black outline, along the left and top, and give the key
    // its raised look.
    canvas.Line({face.left + 1, face.top + 1}, {face.left + 1, face.bottom - 1}, kHighlight);
    canvas.Line({face.left + 1, face.top + 1}, {face.right - 1, face.top + 1}, kHighlight);
    placeTexts(a, canvas, n, font);
  }
  if (a.labelOn) {
    const raster::Rect bar = {keypad.left, keypad.top, keypad.right - 1,
                              keypad.top + Scaled(a.labelHeight, zoom) - 1};
    canvas.Fill(bar, a.labelBackColour);
    canvas.Outline(bar, kBlack);
    const std::size_t language = LanguageOf(a);
    // The height tested is the unscaled one, so a label 17 high keeps the small font at every
    // zoom.
    const formats::FontSize labelFont = a.labelHeight >= 18 && zoom >= 10
                                            ? formats::FontSize::Font7x14
                                            : formats::FontSize::Font5x7;
    // Clips a long label to the bar. The `max` below keeps a font higher than the bar from
    // starting above it.
    const plugins::PluginCanvas inBar = canvas.Within(bar);
    inBar.Text({bar.left + 3,
                bar.top + std::max(0, (bar.Height() - formats::CellOf(labelFont).height) / 2)},
               plugins::PanelText(a.labelText[language]), labelFont, a.labelTextColour);
  }
  if (a.displayField) canvas.Fill(Pixels(a.displayRect), a.displayBackColour);
}

}  // namespace

// Each length is scaled and rounded down before it is multiplied, so all columns have the same
// pitch: a gap of 2 and a key of 25 at zoom 15 give 3 + 37 = 40. Ten columns then take 400 pixels,
// not the exact 405.
void LayoutKeys(TextKeypadAttributes& a, const raster::Rect& keypad, unsigned zoom) {
  const int gapWidth = Scaled(a.gapWidth, zoom);
  const int gapHeight = Scaled(a.gapHeight, zoom);
  const int keyWidth = Scaled(a.keyWidth, zoom);
  const int keyHeight = Scaled(a.keyHeight, zoom);
  const int x0 = keypad.left + gapWidth;
  int y0 = keypad.top + gapHeight;
  // Leaves a gap above and below the field. With a gap of 2 and a field of 8 at zoom 20, the field
  // takes 4 to 20 below the top and the keys start at 24.
  if (a.displayField) y0 = keypad.top + 2 * gapHeight + Scaled(a.displayHeight, zoom);
  if (a.labelOn) y0 += Scaled(a.labelHeight, zoom);
  for (int row = 0; row < a.rowCount; ++row) {
    for (int column = 0; column < a.columnCount; ++column) {
      const int n = row * a.columnCount + column;
      // Ends the last, partly filled row: 56 keys in 10 columns stop after column 5 of row 5. Keys
      // past the count keep their old rectangles.
      if (n >= std::min(a.keyCount, kKeySlots)) break;
      const int left = x0 + column * (gapWidth + keyWidth);
      const int top = y0 + row * (gapHeight + keyHeight);
      a.keys[static_cast<std::size_t>(n)].rect = {left, top, left + keyWidth, top + keyHeight};
    }
  }
  // The field is set in by one key and two gaps on each side, and is computed even when
  // `displayField` is off.
  a.displayRect.left = keypad.left + 2 * gapWidth + keyWidth;
  a.displayRect.right = keypad.right - 2 * gapWidth - keyWidth;
  a.displayRect.top =
      a.labelOn ? keypad.top + Scaled(a.labelHeight, zoom) + 2 : keypad.top + gapHeight;
  a.displayRect.bottom = a.displayRect.top + Scaled(a.displayHeight, zoom);
}

void DrawStyle1(const TextKeypadAttributes& attributes, const plugins::PluginCanvas& canvas,
                const raster::Rect& keypad, unsigned zoom) {
  DrawKeypad(attributes, canvas, keypad, zoom, PlaceStyle1Texts);
}

void DrawStyle2(const TextKeypadAttributes& attributes, const plugins::PluginCanvas& canvas,
                const raster::Rect& keypad, unsigned zoom) {
  DrawKeypad(attributes, canvas, keypad, zoom, PlaceStyle2Texts);
}

void DrawKeySelection(const TextKeypadAttributes& a, const plugins::PluginCanvas& canvas, int key) {
  if (key < 0 || key >= std::min(a.keyCount, kKeySlots)) return;
  const raster::Rect face = Pixels(a.keys[static_cast<std::size_t>(key)].rect);
  const raster::Rect frame = {face.left - 2, face.top - 2, face.right + 2, face.bottom + 2};
  // The band alone, so that the key drawn before keeps its face.
  for (const raster::Rect& strip :
       {raster::Rect{frame.left, frame.top, frame.right, face.top - 1},
        raster::Rect{frame.left, face.bottom + 1, frame.right, frame.bottom},
        raster::Rect{frame.left, face.top, face.left - 1, face.bottom},
        raster::Rect{face.right + 1, face.top, frame.right, face.bottom}}) {
    canvas.Fill(strip, kSelectionGreen);
  }
  // Drawn after the strips, because it runs over their outer edge.
  canvas.Outline(frame, kBlack);
}

void DrawTextKeyPreview(const TextKeypadAttributes& a, const plugins::PluginCanvas& canvas,
                        const raster::Rect& box, int key) {
  const raster::Rect body = {box.left + 10, box.top + 10, box.right - 10, box.bottom - 10};
  canvas.Fill(body, a.keypadColour);
  canvas.Outline(body, kBlack);
  if (key < 0 || key >= std::min(a.keyCount, kKeySlots)) return;
  const TextKey& shown = a.keys[static_cast<std::size_t>(key)];
  const raster::Rect face = {body.left + 15, body.top + 15, body.right - 15, body.bottom - 15};
  canvas.Fill(face, shown.fill);
  canvas.Outline(face, kBlack);
  canvas.Line({face.left + 1, face.top + 1}, {face.left + 1, face.bottom - 1}, kHighlight);
  canvas.Line({face.left + 1, face.top + 1}, {face.right - 1, face.top + 1}, kHighlight);
  const formats::FontSize font = formats::FontSize::Font10x14;
  const int cy = formats::CellOf(font).height;
  const int mid = (face.top + face.bottom) / 2;
  // `DrawKeyText` expects right and bottom just outside, while `face` includes them, so 1 is added
  // back.
  const raster::Rect edges = {face.left, face.top, face.right + 1, face.bottom + 1};
  const std::size_t language = LanguageOf(a);
  const bool characters = a.style == TextKeypadStyle::Characters;
  const std::u16string upper =
      characters && key == 7 ? std::u16string(u"&") : shown.upper[language];
  if (characters && key < 47) {
    DrawKeyText(canvas, edges, upper, mid - 4 - cy, font, shown.textColour);
    DrawKeyText(canvas, edges, shown.lower[language], mid + 4, font, shown.textColour);
  } else {
    const bool lower = !characters && key < 11;
    DrawKeyText(canvas, edges, lower ? shown.lower[language] : upper, mid - cy / 2, font,
                shown.textColour);
  }
}

void DisplayAscii_KeypadOnScreen(TextKeypadAttributes& attributes,
                                 const plugins::PluginCanvas* canvas, const raster::Rect& keypad,
                                 unsigned zoom) {
  // Must precede the drawing, which offers the large key font to class 52 alone.
  NormaliseDisplayClass(attributes);
  // Runs before the null test, so a caller without a canvas still gets the rectangles in
  // `attributes`.
  LayoutKeys(attributes, keypad, zoom);
  if (canvas == nullptr) return;
  if (attributes.style == TextKeypadStyle::Characters) {
    DrawStyle1(attributes, *canvas, keypad, zoom);
  } else {
    DrawStyle2(attributes, *canvas, keypad, zoom);
  }
}

}  // namespace orvek::charboard
