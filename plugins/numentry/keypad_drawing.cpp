/*
 * Lays out a keypad with its title strip, display band and key grid, and paints it through a
 * canvas. The entry points build a painter over a settings object, and the painter both reads that
 * object and writes the rectangles it works out back into it. A pass first widens the outer
 * rectangle if needed, then places title, display and key block in that order, since each position
 * rests on the one before. Without a canvas the same pass runs as layout alone. The selection band
 * relies on this, because it is painted before the keys and takes its place from the rectangles of
 * an earlier pass.
 */
#include "plugins/numentry/keypad_drawing.h"

#include <algorithm>
#include <optional>

namespace orvek::numentry {
namespace {

// Light top and left edges against black bottom and right ones make a key look raised.
constexpr Rgb kHighlight = 0xF0F0F0;
constexpr Rgb kBlack = 0;
constexpr Rgb kSelectionGreen = 0x00F000;

/// One drawing of a keypad: its working settings and the rectangles that it lays out.
class KeypadPainter {
 public:
  KeypadPainter(KeypadSettings& settings, EdgeRect outer, const plugins::PluginCanvas* canvas,
                bool compact = false)
      : s_(settings), outer_(outer), canvas_(canvas), compact_(compact) {
    display_ = DisplayOf(settings);
    grid_ = GridOf(settings.style, display_, settings.vertical);
    titlePresent_ = settings.closeButton || settings.labelOn;
  }

  // The order is the stacking order. The band goes over the frame but under the keys, so the keys
  // cover its middle and leave a ring. DrawKeys resets and recomputes the rectangles that
  // DrawCaptions needs, so captions must follow it.
  void Draw(int selected = -1) {
    DrawFrame();
    if (selected >= 0) DrawSelection(selected);
    DrawKeys();
    DrawCaptions();
    DrawLabel();
  }

 private:
  // The property sheet's previews are drawn smaller.
  int TitleHeight() const { return compact_ ? 15 : s_.zoom == 2 ? 40 : 20; }
  int Margin() const { return compact_ ? 3 : s_.zoom == 2 ? 10 : 5; }
  int DisplayDepth() const { return compact_ ? 15 : s_.zoom == 2 ? 18 : 9; }
  // Takes no account of compact_, so a compact drawing is fitted with room for a 20 or 40 pixel
  // title although TitleHeight() gives it 15.
  int FitTitleHeight() const { return s_.zoom == 2 ? 40 : 20; }

  void Fit();
  void DrawFrame();
  void LayOutTitle();
  void LayOutKeysArea();
  void DrawTitleBar();
  void DrawBorder();
  void DrawKeys();
  void DrawMergedKey(int cell);
  /// The band round the selected key, from the rectangles that the last layout left.
  void DrawSelection(int cell);
  void DrawCaptions();
  void DrawLabel();

  void Fill(const EdgeRect& area, Rgb rgb) const {
    if (canvas_ != nullptr) canvas_->Fill(area.Pixels(), rgb);
  }
  /// A line from one point to another, the far end left out.
  void Line(raster::Point from, raster::Point to, Rgb rgb) const;

  // Both input and output: display, close and label rectangles and each key's cell, parts and
  // caption are stored here for the caller and for later passes.
  KeypadSettings& s_;
  EdgeRect outer_;
  // Null means layout only: rectangles are still computed and stored, and nothing is painted.
  const plugins::PluginCanvas* canvas_;
  bool compact_ = false;
  plugins::PluginDisplay display_;
  Grid grid_;
  bool titlePresent_ = false;
  // Has zero height when there is no title, lying on the outer edge, so the key area can be
  // measured from it in either case.
  EdgeRect title_;
  EdgeRect keysArea_;
  // Lies one gap left of and above the first key; DrawKeys adds that gap.
  raster::Point block_;
};

// Steps the end point back one pixel on each axis along which the line moves: (0,0) to (10,0) is
// passed on as (0,0) to (9,0). Rectangle edges, whose right and bottom lie outside, can thus be
// given as they are.
void KeypadPainter::Line(raster::Point from, raster::Point to, Rgb rgb) const {
  if (canvas_ == nullptr) return;
  const raster::Point last = {to.x - (to.x > from.x) + (to.x < from.x),
                              to.y - (to.y > from.y) + (to.y < from.y)};
  canvas_->Line(from, last, rgb);
}

// Only enlarges outer_, about its middle. With 4 columns of 20 pixel keys and gaps of 4 the width
// needed is 4 * 24 + 5 = 101, so an outer rectangle from 100 to 180 becomes 90 to 190.
void KeypadPainter::Fit() {
  const int width = (s_.keyWidth + s_.keyGapWidth) * grid_.columns + 5;
  if (outer_.right - outer_.left < width) {
    const int middle = (outer_.left + outer_.right) / 2;
    outer_.left = middle - width / 2;
    outer_.right = middle + width / 2;
  }
  const int height = (s_.keyHeight + s_.keyGapHeight) * grid_.rows + 15 * s_.displayArea +
                     FitTitleHeight() * titlePresent_ + 5;
  if (outer_.bottom - outer_.top < height) {
    const int middle = (outer_.top + outer_.bottom) / 2;
    outer_.top = middle - height / 2;
    outer_.bottom = middle + height / 2;
    // At the top of the screen the keypad grows downwards, so that no key lies above it.
    if (outer_.top < 0) {
      outer_.top = 0;
      outer_.bottom = height;
    }
  }
}

// The strip is one pixel deeper than TitleHeight() to hold the separating line that DrawBorder
// puts on its inner edge.
void KeypadPainter::LayOutTitle() {
  const int h = TitleHeight();
  if (s_.labelAtBottom) {
    title_ = {outer_.left + 1, titlePresent_ ? outer_.bottom - h - 1 : outer_.bottom, outer_.right,
              outer_.bottom};
  } else {
    title_ = {outer_.left + 1, outer_.top, outer_.right,
              titlePresent_ ? outer_.top + h + 1 : outer_.top};
  }
  s_.close = {title_.right - h - 1, title_.top, title_.right - 1, title_.bottom - 1};
  s_.label = {title_.left, title_.top, title_.right, title_.bottom};
}

// Works downwards from the title, or from the outer top when the label is at the bottom. At zoom 1
// with a title on top and outer_.top at 0, the title ends at 21, the display runs from 26 to 35
// and the key area starts at 40. Without a display its rectangle collapses to zero height at the
// starting line, and one margin remains above the keys.
void KeypadPainter::LayOutKeysArea() {
  const int under = s_.labelAtBottom ? outer_.top : title_.bottom;
  const int top = under + Margin();
  const int bottom = s_.displayArea ? top + DisplayDepth() : under;
  s_.display = {outer_.left + 10, s_.displayArea ? top : under, outer_.right - 10, bottom};
  keysArea_ = {outer_.left, bottom + Margin(), outer_.right,
               s_.labelAtBottom ? title_.top : outer_.bottom};
  const int blockWidth = (s_.keyWidth + s_.keyGapWidth) * grid_.columns;
  const int blockHeight = (s_.keyHeight + s_.keyGapHeight) * grid_.rows;
  // Centres the keys with a gap on both sides, hence the extra gap in the width. Four 20 pixel
  // keys with gaps of 4 in an area from 0 to 110 give 55 - 50 = 5; the first key starts at 9 and
  // the last ends at 101, leaving 9 pixels each side.
  block_.x = (keysArea_.left + keysArea_.right) / 2 - (blockWidth + s_.keyGapWidth) / 2;
  block_.y = (keysArea_.top + keysArea_.bottom) / 2 - (blockHeight + s_.keyGapHeight) / 2;
  if (display_ != plugins::PluginDisplay::Large) block_.y -= 2 * s_.zoom;
}

// Fit must come first, as both layouts measure from outer_, and the title must be laid out before
// the key area. The border follows the title bar so that its lines lie on top of the bar's fill.
void KeypadPainter::DrawFrame() {
  Fit();
  Fill(outer_, s_.keypadBackColour);
  LayOutTitle();
  LayOutKeysArea();
  DrawTitleBar();
  DrawBorder();
  Fill(EdgeRect::Of(s_.display), s_.displayArea ? s_.displayBackColour : s_.keypadBackColour);
}

void KeypadPainter::DrawTitleBar() {
  Fill(title_, s_.titleBarColour);
  if (!s_.closeButton || canvas_ == nullptr) return;
  const EdgeRect button = EdgeRect::Of(s_.close);
  Fill(button, s_.closeBackColour);
  canvas_->Outline(button.Pixels(), kBlack);
  const EdgeRect& c = button;
  // Each stroke of the cross is drawn twice, one pixel apart, to make it two pixels wide.
  for (int thick = 0; thick < 2; ++thick) {
    Line({c.left + 5 + thick, c.top + 5}, {c.right - 5 + thick, c.bottom - 5}, s_.closeForeColour);
    Line({c.left + 5 + thick, c.bottom - 5}, {c.right - 5 + thick, c.top + 5}, s_.closeForeColour);
  }
}

void KeypadPainter::DrawBorder() {
  // With the border off the lines are still drawn, in the background colour, so they also cut the
  // title bar's fill back from the edge.
  const Rgb pen = s_.keypadBorder ? kBlack : s_.keypadBackColour;
  const EdgeRect& o = outer_;
  Line({o.left, o.top}, {o.left, o.bottom}, pen);
  Line({o.left, o.bottom - 1}, {o.right, o.bottom - 1}, pen);
  Line({o.right - 1, o.top}, {o.right - 1, o.bottom}, pen);
  Line({o.left, o.top}, {o.right, o.top}, pen);
  if (!titlePresent_) return;
  const int y = s_.labelAtBottom ? o.bottom - TitleHeight() - 1 : o.top + TitleHeight();
  Line({o.left, y}, {o.right, y}, pen);
}

void KeypadPainter::DrawKeys() {
  // Clears every key, including those beyond the current grid, so that no rectangle from a larger
  // layout survives.
  for (KeypadKey& key : s_.keys) {
    key.cell = {};
    key.parts = {};
  }
  for (int row = 0; row < grid_.rows; ++row) {
    for (int column = 0; column < grid_.columns; ++column) {
      KeypadKey& key = s_.keys[static_cast<std::size_t>(row * grid_.columns + column)];
      const int left = block_.x + (s_.keyWidth + s_.keyGapWidth) * column + s_.keyGapWidth;
      const int top = block_.y + (s_.keyHeight + s_.keyGapHeight) * row + s_.keyGapHeight;
      const EdgeRect cell = {left, top, left + s_.keyWidth, top + s_.keyHeight};
      key.cell = {cell.left, cell.top, cell.right, cell.bottom};
      // The cell is stored before this test, so disabled keys and layout passes also get their
      // rectangle.
      if (!key.enabled || canvas_ == nullptr) continue;
      Fill(cell, key.colour);
      canvas_->Outline(cell.Pixels(), kBlack);
      Line({left, top}, {cell.right, top}, kHighlight);
      Line({left, top}, {left, cell.bottom}, kHighlight);
    }
  }
  // A second loop, because a merged key spans the cells of other keys, and those must all be
  // placed and painted before it covers them. Only the owning cell draws, so a merged key is
  // painted once.
  for (int cell = 0; cell < grid_.Cells(); ++cell) {
    const KeyShape& shape = s_.keys[static_cast<std::size_t>(cell)].shape;
    if (shape.kind != KeyKind::Single && shape.owner == cell) DrawMergedKey(cell);
  }
}

// Builds the shape from the corners of its member cells. A square reaches from cellD's top left to
// the owner's bottom right. A wide key reaches left to cellC when cellB is nonzero, and otherwise
// right to cellC. An L has an upright arm from cellB down to the owner, and a foot from cellC
// across to the owner.
void KeypadPainter::DrawMergedKey(int cell) {
  KeypadKey& owner = s_.keys[static_cast<std::size_t>(cell)];
  const KeyShape& shape = owner.shape;
  const auto cellOf = [&](int index) -> const raster::Rect& {
    return s_.keys[static_cast<std::size_t>(std::clamp(index, 0, kKeyCells - 1))].cell;
  };
  const raster::Rect& own = owner.cell;
  raster::Rect part0;
  raster::Rect part1;
  switch (shape.kind) {
    case KeyKind::Square:
      part0 = {cellOf(shape.cellD).left, cellOf(shape.cellD).top, own.right, own.bottom};
      break;
    case KeyKind::Wide:
      part0 = shape.cellB != 0 ? raster::Rect{cellOf(shape.cellC).left, cellOf(shape.cellC).top,
                                              own.right, own.bottom}
                               : raster::Rect{own.left, own.top, cellOf(shape.cellC).right,
                                              cellOf(shape.cellC).bottom};
      break;
    default:
      part0 = {cellOf(shape.cellB).left, cellOf(shape.cellB).top, own.right, own.bottom};
      // The foot overlaps the arm by one pixel column, so its top highlight meets the arm's left
      // highlight, which stops just above it, and the inner corner stays closed.
      part1 = {cellOf(shape.cellC).left, cellOf(shape.cellC).top, own.left + 1, own.bottom};
      break;
  }
  owner.parts = {part0, part1};
  if (!owner.enabled || canvas_ == nullptr) return;
  const bool lShape = shape.kind == KeyKind::LShape;
  Fill(EdgeRect::Of(part0), owner.colour);
  if (lShape) Fill(EdgeRect::Of(part1), owner.colour);
  Line({part0.left, part0.top}, {part0.right, part0.top}, kHighlight);
  if (lShape) {
    Line({part1.left, part1.top}, {part1.left, part1.bottom}, kHighlight);
    Line({part1.left, part1.top}, {part1.right, part1.top}, kHighlight);
    Line({part0.left, part0.top}, {part0.left, part1.top}, kHighlight);
    Line({part1.left, part1.bottom - 1}, {part0.right, part0.bottom - 1}, kBlack);
  } else {
    Line({part0.left, part0.top}, {part0.left, part0.bottom}, kHighlight);
    Line({part0.left, part0.bottom - 1}, {part0.right, part0.bottom - 1}, kBlack);
  }
  Line({part0.right - 1, part0.top}, {part0.right - 1, part0.bottom}, kBlack);
}

void KeypadPainter::DrawSelection(int cell) {
  if (canvas_ == nullptr || cell >= grid_.Cells()) return;
  const KeypadKey& key = s_.keys[static_cast<std::size_t>(cell)];
  raster::Rect shape = key.cell;
  if (key.shape.kind != KeyKind::Single) {
    shape = key.parts[0];
    if (key.shape.kind == KeyKind::LShape) {
      // Right and bottom need no change, since both parts end at the owner's bottom and the arm
      // holds the right edge. The band thus surrounds the whole bounding rectangle of the L, and a
      // key in its notch is painted over it later.
      shape.left = std::min(shape.left, key.parts[1].left);
      shape.top = std::min(shape.top, key.parts[1].top);
    }
  }
  const int band = display_ == plugins::PluginDisplay::Large ? 5 : 2;
  const EdgeRect grown = {shape.left - band, shape.top - band, shape.right + band,
                          shape.bottom + band};
  Fill(grown, kSelectionGreen);
  canvas_->Outline(grown.Pixels(), kBlack);
}

void KeypadPainter::DrawCaptions() {
  for (int cell = 0; cell < grid_.Cells(); ++cell) {
    KeypadKey& key = s_.keys[static_cast<std::size_t>(cell)];
    if (!key.enabled || !key.textOn) continue;
    const KeyShape& shape = key.shape;
    if (shape.kind != KeyKind::Single && shape.owner != cell) continue;
    const std::u16string& text =
        key.text[static_cast<std::size_t>(std::clamp(s_.previewLanguage, 0, kLanguages - 1))];
    const int n = static_cast<int>(text.size());
    // A character takes 6 by 8 pixels, so half the caption is 3 * n wide and 4 high. Three
    // characters on a 30 pixel key at 10 start at 10 + 15 - 9 = 16 and end at 34. An L keeps this
    // position, centred on its owner's cell.
    int left = key.cell.left + s_.keyWidth / 2 - 3 * n;
    int top = key.cell.top + s_.keyHeight / 2 - 4;
    if (shape.kind == KeyKind::Square || shape.kind == KeyKind::Wide) {
      // The middle of two cells and the gap between them is one key width plus half a gap from the
      // left; the square does the same vertically.
      left = key.parts[0].left + s_.keyWidth + s_.keyGapWidth / 2 - 3 * n;
    }
    if (shape.kind == KeyKind::Square) {
      top = key.parts[0].top + s_.keyHeight + s_.keyGapHeight / 2 - 4;
    } else if (shape.kind == KeyKind::Wide) {
      top = key.parts[0].top + s_.keyHeight / 2 - 4;
    }
    key.caption = {left, top, left + 6 * n, top + 8};
    if (canvas_ == nullptr) continue;
    const plugins::PluginCanvas clipped = canvas_->Within(EdgeRect::Of(key.caption).Pixels());
    clipped.Fill(EdgeRect::Of(key.caption).Pixels(), key.colour);
    clipped.Text({left, top}, plugins::PanelText(text), formats::FontSize::Font5x7, key.textColour);
  }
}

void KeypadPainter::DrawLabel() {
  // labelOn also sets titlePresent_, so past this test title_ has a real height.
  if (!s_.labelOn || canvas_ == nullptr || s_.labelDrawnApart) return;
  const EdgeRect area = {outer_.left + 4, title_.top + 1, outer_.right, title_.bottom};
  const plugins::PluginCanvas clipped = canvas_->Within(area.Pixels());
  const std::u16string& text =
      s_.labelText[static_cast<std::size_t>(std::clamp(s_.previewLanguage, 0, kLanguages - 1))];
  const auto font = formats::FontSizeOf(static_cast<unsigned>(s_.labelFontSize));
  const int width = plugins::TextWidth(text, font);
  clipped.Fill(
      {area.left, area.top, area.left + width - 1, area.top + formats::CellOf(font).height - 1},
      s_.labelBackColour);
  clipped.Text({area.left, area.top}, plugins::PanelText(text), font, s_.labelTextColour);
}

}  // namespace

// Uses the same sums as KeypadPainter::Fit with the unzoomed title height; change the two
// together, or a keypad of this size will be enlarged when drawn.
raster::Size KeypadMinimumSize(const KeypadSettings& settings) {
  const Grid grid = GridOf(settings.style, DisplayOf(settings), settings.vertical);
  const bool title = settings.closeButton || settings.labelOn;
  return {(settings.keyWidth + settings.keyGapWidth) * grid.columns + 5,
          (settings.keyHeight + settings.keyGapHeight) * grid.rows + 15 * settings.displayArea +
              20 * title + 5};
}

void DrawKeypadPreview(const raster::Rect& outer, KeypadSettings& settings,
                       const plugins::PluginCanvas& canvas, int selected) {
  // The layout pass gives DrawSelection current rectangles. It must use the same outer rectangle
  // and compact flag as the painting pass, or the band would miss the key.
  if (selected >= 0) KeypadPainter(settings, EdgeRect::Of(outer), nullptr, true).Draw();
  KeypadPainter(settings, EdgeRect::Of(outer), &canvas, true).Draw(selected);
}

void ShowKeyPad(raster::Point topLeft, raster::Point bottomRight, KeypadSettings& settings,
                const plugins::PluginCanvas* canvas) {
  // Done before the copies are made, so that either result written back carries the normalised
  // model.
  settings.model = plugins::GetBaseModelId(plugins::NormalisedKeypadModel(settings.model));
  const int zoom = std::max(settings.zoom, 1);
  std::optional<KeypadSettings> unzoomed;
  if (zoom == 2) {
    // The panel record wants the geometry of an unzoomed drawing; a first pass lays it out.
    unzoomed = settings;
    unzoomed->zoom = 1;
    const EdgeRect half = {topLeft.x / 2, topLeft.y / 2, bottomRight.x / 2, bottomRight.y / 2};
    KeypadPainter(*unzoomed, half, nullptr).Draw();
    // This copy replaces the caller's settings at the end, so it must carry the real zoom again.
    unzoomed->zoom = 2;
  }
  // The key sizes are scaled in a copy, because the caller's sizes stay unzoomed; scaling them in
  // place would double them again at each call.
  KeypadSettings working = settings;
  working.zoom = zoom;
  working.keyGapHeight *= zoom;
  working.keyHeight *= zoom;
  working.keyGapWidth *= zoom;
  working.keyWidth *= zoom;
  const EdgeRect outer = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  KeypadPainter(working, outer, canvas).Draw();
  if (unzoomed) {
    settings = *unzoomed;
    return;
  }
  // Puts the unscaled sizes back before the copy, with its new rectangles, is returned to the
  // caller.
  working.keyGapHeight = settings.keyGapHeight;
  working.keyHeight = settings.keyHeight;
  working.keyGapWidth = settings.keyGapWidth;
  working.keyWidth = settings.keyWidth;
  settings = working;
}

}  // namespace orvek::numentry
