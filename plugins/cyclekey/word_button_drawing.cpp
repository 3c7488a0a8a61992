/*
 * Draws one state of a word button or lamp and works out the boxes and object size that its
 * settings keep. DrawButton hands a picture state to the host; for other styles it cuts the label
 * strip off the button and gives the rest to the shape and its caption. ShowMultiState draws the
 * current state when it has a canvas, then stores the boxes through ComputeBoxes. Drawing and text
 * heights follow the PC font where there is one, while the stored boxes are reckoned from panel
 * font cells.
 */
#include "plugins/cyclekey/word_button_drawing.h"

#include <algorithm>
#include <optional>

#include "plugins/common/pc_text.h"

namespace orvek::cyclekey {
namespace {

constexpr Rgb kBlack = 0;

/// The font that a label or caption is drawn in: the settings' PC font where the program has
/// the PC's fonts, else the panel font of its code.
struct TextFont {
  // Refers to the font inside the settings, so a TextFont must not outlive them.
  const plugins::LogicalFont& pc;
  int code = 0;
};

bool DrawsPcFonts() { return plugins::HasPcFonts(); }

/// The height of a line of text, as the drawing measures it with the font selected: the PC
/// font's line and two pixels, or the panel font's characters.
int TextHeight(const TextFont& font) {
  // Zoom 10 is full scale, and the measured line height does not depend on which text is given.
  if (DrawsPcFonts()) return plugins::MeasurePcText(font.pc, 10, u"A").height + 2;
  return raster::TextSize(FontOfCode(font.code), 1).height;
}

raster::Size CellOfCode(int code) {
  const formats::FontCell cell = formats::CellOf(FontOfCode(code));
  return {cell.width, cell.height};
}

/// A text centred across `band`, with its top `height` / 2 above the band's middle; on its own
/// background where it has one.
void DrawCentredLine(const plugins::PluginCanvas& canvas, const EdgeRect& band,
                     std::u16string_view text, const TextFont& font, Rgb colour, int height,
                     std::optional<Rgb> background = std::nullopt) {
  const int middle = (band.top + band.bottom) / 2;
  // A band from 0 to 40 and a height of 18 give a middle of 20 and a top of 11.
  const int top = middle - height / 2;
  const raster::Rect area = band.Pixels();
  if (DrawsPcFonts()) {
    // The text's box may reach past the band when the line is taller; the clip to the band's
    // pixels keeps the ink inside it.
    plugins::DrawPcText(canvas, {band.left, top, band.right, top + height}, area, font.pc, 10, text,
                        colour, plugins::PcTextPlace::Top, background);
    return;
  }
  const formats::FontSize panel = FontOfCode(font.code);
  const int width = plugins::TextWidth(text, panel);
  // A text wider than the band starts left of it and loses both ends evenly: width 50 in a band of
  // 30 starts at -10. The canvas narrowed to the band below does the cutting.
  const int left = band.left + (band.Width() - width) / 2;
  const plugins::PluginCanvas inside = canvas.Within(area);
  if (background) {
    raster::DrawText(inside.canvas, {left, top}, plugins::PanelText(text), inside.FontOf(panel),
                     inside.Code(colour), inside.Code(*background));
  } else {
    inside.Text({left, top}, plugins::PanelText(text), panel, colour);
  }
}

const std::u16string& TextOf(const std::array<std::u16string, kLanguages>& texts, int language) {
  // A language outside the table takes the nearest valid entry instead of reading past the array.
  return texts[static_cast<std::size_t>(std::clamp(language, 0, kLanguages - 1))];
}

/// Over a shape the caption's background is the shape's; over a picture it is its own.
void DrawCaption(const plugins::PluginCanvas& canvas, const EdgeRect& area,
                 const WordButtonSettings& s, int state, int language, bool ownBackground) {
  const WordButtonState& st = s.State(state);
  const TextFont font{s.stateFont, st.fontSize};
  // The height rounded up to even, so that the caption sits on the same rows at any zoom.
  int height = TextHeight(font);
  height += height % 2;
  DrawCentredLine(canvas, area, TextOf(st.text, language), font, st.textColour, height,
                  ownBackground ? std::optional<Rgb>(st.textBackColour) : std::nullopt);
}

}  // namespace

formats::FontSize FontOfCode(int code) {
  switch (code) {
    case 0:
      return formats::FontSize::Font5x7;
    case 1:
      return formats::FontSize::Font10x14;
    // Any code other than 0 and 1 lands here, so an unknown code still yields a font.
    default:
      return formats::FontSize::Font7x14;
  }
}

// Centres the state's picture in the frame, raised by 24 pixels. The picture box gives the size
// when its height is not zero, else the picture's own size does. A 64 by 32 picture in a frame of
// 200 by 160 at the origin goes to 100 - 32 = 68 and 80 - 16 - 24 = 40.
raster::Point PreviewPictureAt(const WordButtonSettings& s, int state, const EdgeRect& frame) {
  const WordButtonState& st = s.State(state);
  const bool boxed = st.pictureBoxHeight != 0;
  const int w = boxed ? st.pictureBoxWidth : st.pictureWidth;
  const int h = boxed ? st.pictureBoxHeight : st.pictureHeight;
  const int cx = (frame.left + frame.right) / 2;
  const int cy = (frame.top + frame.bottom) / 2;
  return {cx - w / 2, cy - h / 2 - 24};
}

// Gives back where the shape and label strip ended up. The strip stays empty for a picture state
// or when the label is off, and the shape is then the whole button.
ButtonParts DrawButton(const plugins::PluginCanvas& canvas, const EdgeRect& button,
                       const WordButtonSettings& s, int state, int language,
                       plugins::PictureHost* pictures, raster::Point pictureAt) {
  const WordButtonState& st = s.State(state);
  ButtonParts parts{.shape = button, .labelStrip = {}};
  if (IsPictureStyle(st.style)) {
    if (pictures != nullptr) {
      // Must come before the display call, which draws whatever picture the first slot holds.
      pictures->SetPictIndexForState(state);
      pictures->DisplayBitmap(canvas.canvas, pictureAt, plugins::PictureSlot::First);
    }
    // A picture state ends here, without label, border or caption; DrawCaptionOnly adds the
    // caption for callers that want it.
    return parts;
  }
  // Without a border there is no pen, and each part is outlined in its own fill colour, so its
  // size stays the same either way.
  const std::optional<raster::Colour> pen =
      s.buttonBorder ? std::optional<raster::Colour>(canvas.Code(kBlack)) : std::nullopt;
  if (s.labelOn) {
    const TextFont font{s.labelFont, s.labelFontSize};
    const int strip = TextHeight(font) + 2;
    if (!s.labelAtBottom) {
      parts.labelStrip = {button.left, button.top, button.right, button.top + strip};
      // The limit keeps a strip taller than the button from turning the shape inside out: a button
      // from 0 to 10 with a strip of 16 leaves top and bottom both at 10. With a button from 0 to
      // 60 the shape starts at 16.
      parts.shape.top = std::min(button.bottom, button.top + strip);
    } else {
      parts.labelStrip = {button.left, button.bottom - strip, button.right, button.bottom};
      parts.shape.bottom = std::max(button.top, button.bottom - strip);
    }
    const raster::Rect area = parts.labelStrip.Pixels();
    const raster::Brush back{canvas.Code(s.labelBackColour)};
    raster::DrawRectangle(canvas.canvas, area, pen.value_or(back.colour), back);
    DrawCentredLine(canvas, parts.labelStrip, TextOf(s.labelText, language), font,
                    s.labelTextColour, TextHeight(font));
  }
  const raster::Rect shape = parts.shape.Pixels();
  const raster::Brush fill{canvas.Code(st.fillColour)};
  const raster::Colour outline = pen.value_or(fill.colour);
  // Skips a shape that the label strip has left without any rows.
  if (shape.Width() > 0 && shape.Height() > 0) {
    switch (static_cast<StateStyle>(st.style)) {
      case StateStyle::Square:
        raster::DrawRectangle(canvas.canvas, shape, outline, fill);
        break;
      case StateStyle::Circle:
        raster::DrawEllipse(canvas.canvas, shape, outline, fill);
        break;
      case StateStyle::RoundedRectangle:
        raster::DrawRoundedBox(canvas.canvas, shape, {shape.Width() / 2, shape.Height() / 2},
                               outline, fill);
        break;
      // Other styles draw no shape, though their label strip is already on the canvas.
      default:
        break;
    }
  }
  // The caption goes on after the fill, which would cover it, and is centred in what the label
  // strip left over.
  if (IsShapeStyle(st.style) && st.textOn) {
    DrawCaption(canvas, parts.shape, s, state, language, false);
  }
  return parts;
}

void DrawCaptionOnly(const plugins::PluginCanvas& canvas, const EdgeRect& button,
                     const WordButtonSettings& s, int state, int language) {
  if (s.State(state).textOn) DrawCaption(canvas, button, s, state, language, true);
}

// Stores the caption box of each state in use and the label box, all centred on the button. Widths
// come from the first language's text length, whatever language is shown.
void ComputeBoxes(WordButtonSettings& s, const EdgeRect& button) {
  const int cx = (button.left + button.right) / 2;
  const int cy = (button.top + button.bottom) / 2;
  for (int state = 0; state < std::clamp(s.stateCount, 0, kMaxStates); ++state) {
    WordButtonState& st = s.State(state);
    const auto n = static_cast<int>(st.text[0].size());
    const raster::Size cell = CellOfCode(st.fontSize);
    st.textBox.left = cx - n * cell.width / 2;
    st.textBox.top = cy - cell.height / 2;
    // Taken from the rounded left edge so that the width stays exact: 3 characters in cells 7 wide
    // around 50 run from 50 - 10 = 40 to 61.
    st.textBox.right = st.textBox.left + n * cell.width;
    st.textBox.bottom = st.textBox.top + cell.height;
  }
  const auto n = static_cast<int>(s.labelText[0].size());
  const raster::Size cell = CellOfCode(s.labelFontSize);
  s.label.left = cx - n * cell.width / 2;
  s.label.right = s.label.left + n * cell.width;
  // The stored label box lies outside the button, 2 pixels below it or directly on top of it,
  // whereas DrawButton's strip is cut from within.
  s.label.top = s.labelAtBottom ? button.bottom + 2 : button.top - cell.height;
  s.label.bottom = s.label.top + cell.height;
}

EdgeRect CentreInPreview(const WordButtonSettings& s, const EdgeRect& frame) {
  // Each half is rounded down by itself: a width of 51 in a frame from 0 to 200 starts at 100 - 25
  // = 75 and ends at 126.
  const int left = (frame.left + frame.right) / 2 - s.objectWidth / 2;
  const int top = (frame.top + frame.bottom) / 2 - s.objectHeight / 2;
  return {left, top, left + s.objectWidth, top + s.objectHeight};
}

// Takes the greatest picture width and height over the states, whatever their style; the two may
// come from different states. The first state counts even when the state count is zero.
void FitToAllStates(WordButtonSettings& s) {
  int width = s.State(0).pictureWidth;
  int height = s.State(0).pictureHeight;
  for (int state = 1; state < std::clamp(s.stateCount, 1, kMaxStates); ++state) {
    width = std::max(width, s.State(state).pictureWidth);
    height = std::max(height, s.State(state).pictureHeight);
  }
  s.objectWidth = width;
  s.objectHeight = height;
}

void FitToPictures(WordButtonSettings& s) {
  int width = 0;
  int height = 0;
  for (int state = 0; state < std::clamp(s.stateCount, 0, kMaxStates); ++state) {
    const WordButtonState& st = s.State(state);
    // A state that is not in a picture style may still hold a picture size, which must not count
    // here.
    if (!IsPictureStyle(st.style)) continue;
    width = std::max(width, st.pictureWidth);
    height = std::max(height, st.pictureHeight);
  }
  if (width == 0) {
    // Without a picture state the slot after the last state gives the size: empty for a slot
    // never used, a deleted last state's otherwise. There is none after the 32nd.
    const int after = s.stateCount >= 1 ? s.stateCount : 0;
    width = after < kMaxStates ? s.State(after).pictureWidth : 0;
    height = after < kMaxStates ? s.State(after).pictureHeight : 0;
  }
  s.objectWidth = width;
  s.objectHeight = height;
  // Each side falls back by itself, so a known width is kept beside a default height.
  if (s.objectWidth == 0) s.objectWidth = kDefaultSide;
  if (s.objectHeight == 0) s.objectHeight = kDefaultSide;
}

// A null canvas skips the drawing and just brings the model and the boxes up to date.
void ShowMultiState(raster::Point topLeft, raster::Point bottomRight, WordButtonSettings& s,
                    const plugins::PluginCanvas* canvas) {
  s.model = WordButtonModel(s.model);
  EdgeRect button{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  if (canvas != nullptr) {
    if (IsPictureStyle(s.Current().style)) {
      // The picture itself is not drawn here, just the caption that lies over it.
      DrawCaptionOnly(*canvas, button, s, s.currentState, s.previewLanguage);
    } else {
      DrawButton(*canvas, button, s, s.currentState, s.previewLanguage);
    }
  }
  // Halved after the drawing, which uses the corners as given, so that the boxes are stored at
  // single scale: corners 100, 40 and 300, 120 become 50, 20 and 150, 60.
  if (s.zoom == 2) button = {button.left / 2, button.top / 2, button.right / 2, button.bottom / 2};
  ComputeBoxes(s, button);
}

}  // namespace orvek::cyclekey
