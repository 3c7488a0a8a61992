/*
 * Lays out a multiple bar graph in pixels and, when there is a canvas, paints it in the same pass.
 * A painter lives for one drawing: its constructor takes the bar count, text widths and zoom from
 * the settings, then its steps run in a fixed order. The axes come first among the measuring
 * steps, because the scale and the bars read the end points and lengths they leave behind.
 * Rectangles are written back into the caller's settings even without a canvas, and the editor's
 * zoomed view uses this to get unzoomed positions from a second, silent layout.
 */
#include "plugins/fillgauge/multibar_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "plugins/common/numeric_entry.h"

namespace orvek::fillgauge {
namespace {

using formats::FontSize;
using raster::Point;

constexpr Rgb kBlack = 0;
constexpr FontSize kTextFont = FontSize::Font5x7;
// The cell of one character in bar and axis labels: a 5 by 7 glyph with a pixel of space each way.
constexpr int kCharWidth = 6;
constexpr int kCharHeight = 8;

std::string IntegerText(double value) {
  return std::to_string(static_cast<long long>(std::trunc(value)));
}

/// The decimals that "%0.4f" of a value keeps once its trailing zeros go, at least 1.
int CountFloatDecimals(double value) {
  // "0.25" has its point at index 1 and a size of 4, so the result is 2; a text without a point
  // still counts as 1.
  const std::string text = plugins::FormatTrimmedDecimal(value);
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 1 : std::max(1, static_cast<int>(text.size() - point - 1));
}

// Codes 0 and 2, like any unknown code, fall to the small font.
FontSize LabelFont(int code) {
  return code == 1 ? FontSize::Font10x14 : code == 3 ? FontSize::Font7x14 : FontSize::Font5x7;
}

// The clamp keeps the result a valid index into the label arrays, whatever number the settings
// hold.
std::size_t Language(int language) {
  return static_cast<std::size_t>(std::clamp(language, 0, kLanguages - 1));
}

/// One drawing of a bar graph, with the geometry that its steps share.
class MultibarPainter {
 public:
  // The settings are held by reference, so the rectangles and clamped values written while drawing
  // reach the caller.
  MultibarPainter(const plugins::PluginCanvas* canvas, const EdgeRect& object, MultibarSettings& s)
      : canvas_(canvas), o_(object), s_(s) {
    n_ = std::clamp(s.barCount, 1, kMaxBars);
    const std::string min = IntegerText(s.rangeMin);
    const std::string max = IntegerText(s.rangeMax);
    // The longer limit decides the room for scale texts, minus sign included: -1000 to 500 gives
    // 5.
    t_ = static_cast<int>(std::max(min.size(), max.size()));
    dec_ = s.dataType == ValueType::Float ? CountFloatDecimals(s.rangeMax) : 0;
    zoom_ = s.zoom == 2 ? 2 : 1;
  }

  void Draw(bool bars) {
    Background();
    Axes();
    Scale();
    ObjectLabel();
    Bars(bars);
  }

 private:
  void Line(Point from, Point to, Rgb rgb) const;
  void Dotted(Point from, Point to) const;
  void Text(Point at, const std::string& text, Rgb ink) const {
    if (canvas_ != nullptr) canvas_->Text(at, text, kTextFont, ink);
  }
  void Background() const;
  void Axes();
  void Scale() const;
  void ObjectLabel();
  void Bars(bool bars);
  std::string ValueText(double value) const;

  const plugins::PluginCanvas* canvas_;
  EdgeRect o_;
  MultibarSettings& s_;
  int n_ = 1;
  int t_ = 1;
  int dec_ = 0;
  int zoom_ = 1;
  // The geometry of the axes.
  int plotExtent_ = 0;
  // The length along which the bars grow and the scale runs; the plot extent is the room across
  // it, where the bars stand side by side.
  int axisLength_ = 0;
  // For all styles, a1_ to a2_ is the horizontal line from left to right and b1_ to b2_ the
  // vertical one from top to bottom.
  Point a1_, a2_, b1_, b2_;
  Point axisLabelAt_;
};

void MultibarPainter::Line(Point from, Point to, Rgb rgb) const {
  if (canvas_ == nullptr) return;
  // As the PC's line drawing does, the far end is left out.
  const Point last = {to.x - (to.x > from.x) + (to.x < from.x),
                      to.y - (to.y > from.y) + (to.y < from.y)};
  canvas_->Line(from, last, rgb);
}

// Sets single pixels, alternately in the axis and the background colour, and leaves out the far
// end as Line does. The steps in x and y are -1, 0 or 1, which suits the horizontal and vertical
// lines drawn here.
void MultibarPainter::Dotted(Point from, Point to) const {
  if (canvas_ == nullptr) return;
  const int length = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  const int dx = (to.x > from.x) - (to.x < from.x);
  const int dy = (to.y > from.y) - (to.y < from.y);
  for (int i = 0; i < length; ++i) {
    const Point p = {from.x + i * dx, from.y + i * dy};
    canvas_->Fill({p.x, p.y, p.x, p.y}, i % 2 == 0 ? s_.axisColour : s_.backColour);
  }
}

void MultibarPainter::Background() const {
  if (canvas_ == nullptr) return;
  canvas_->Fill(o_.Pixels(), s_.backColour);
  // Without a border the outline takes the background colour and so disappears into the fill.
  canvas_->Outline(o_.Pixels(), s_.border ? kBlack : s_.backColour);
}

// The geometry is worked out even when the axis is hidden, since the bars are placed by it; only
// the lines depend on axisShown.
void MultibarPainter::Axes() {
  const int L = o_.left;
  const int T = o_.top;
  const int R = o_.right;
  const int B = o_.bottom;
  const std::size_t preview = Language(s_.previewLanguage);
  const auto languages = static_cast<std::size_t>(std::clamp(s_.languageCount, 1, kLanguages));
  if (IsVertical(s_.style)) {
    // Leaves room on the left for the range texts: limits of 3 characters take 24 pixels, and 2
    // decimals add another 24.
    const int xa = L + 8 * t_ + 12 * dec_;
    plotExtent_ = (R - 5) - xa;
    // The 40 pixels are the 20 kept free above and the 20 below the axis.
    axisLength_ = B - T - 40;
    const int base = s_.style == BarStyle::Rising ? B - 20 : T + 20;
    const int far = s_.style == BarStyle::Rising ? T + 20 : B - 20;
    a1_ = {xa, base};
    a2_ = {R - 5, base};
    b1_ = {xa, T + 20};
    b2_ = {xa, B - 20};
    axisLabelAt_ = s_.style == BarStyle::Rising ? Point{xa - 12, T + 6} : Point{xa - 12, B - 16};
    if (s_.axisShown) {
      Line(a1_, a2_, s_.axisColour);
      Dotted({xa, far}, {R - 5, far});
      Line(b1_, b2_, s_.axisColour);
    }
  } else {
    // The margins follow the longest label over all languages in use, not the previewed one, so
    // switching the preview language does not move the plot. A longest label of 5 characters takes
    // 40 pixels; with nothing to show, 6 remain.
    std::size_t longestBar = 0;
    bool anyShown = false;
    for (int b = 0; b < n_; ++b) {
      const Bar& bar = s_.bars[static_cast<std::size_t>(b)];
      if (!bar.labelShown) continue;
      anyShown = true;
      for (std::size_t k = 0; k < languages; ++k)
        longestBar = std::max(longestBar, bar.label[k].size());
    }
    std::size_t longestAxis = 0;
    for (std::size_t k = 0; k < languages; ++k) {
      longestAxis = std::max(longestAxis, s_.axisLabel[k].size());
    }
    const int lw = anyShown && longestBar > 0 ? 8 * static_cast<int>(longestBar) : 6;
    const int aw = s_.axisLabelShown && s_.axisShown && longestAxis > 0
                       ? 8 * static_cast<int>(longestAxis)
                       : 6;
    // Bar labels stand at the base of the bars and the axis label at the far end, so the two
    // margins change sides with the direction.
    const bool right = s_.style == BarStyle::GrowRight;
    const int xl = right ? L + lw : L + aw;
    const int xr = right ? R - aw : R - lw;
    axisLength_ = xr - xl;
    plotExtent_ = (B - 20) - (T + 5);
    a1_ = {xl, B - 20};
    a2_ = {xr, B - 20};
    const int baseX = right ? xl : xr;
    const int farX = right ? xr : xl;
    b1_ = {baseX, T + 5};
    b2_ = {baseX, B - 20};
    const int axisText = static_cast<int>(s_.axisLabel[preview].size());
    axisLabelAt_ = right ? Point{xr + 4, B - 20} : Point{xl - 7 * axisText, B - 20};
    if (s_.axisShown) {
      Line(a1_, a2_, s_.axisColour);
      Dotted({farX, T + 5}, {farX, B - 20});
      Line(b1_, b2_, s_.axisColour);
    }
  }
  // The flag is a request for one computation, and only a real drawing answers it; a layout
  // without a canvas leaves it set. Dividing by the zoom stores unzoomed pixels: a plot of 300 at
  // zoom 2 gives 150.
  if (canvas_ != nullptr && s_.recomputeExtent) {
    s_.barsExtent = plotExtent_ / zoom_;
    s_.recomputeExtent = false;
  }
}

std::string MultibarPainter::ValueText(double value) const {
  if (s_.dataType == ValueType::Float) {
    char text[64];
    // Every value takes the decimals of the upper limit, so the scale reads evenly: with a maximum
    // of 2.5, zero is written "0.0".
    std::snprintf(text, sizeof text, "%.*f", CountFloatDecimals(s_.rangeMax), value);
    return text;
  }
  const int type = s_.dataType == ValueType::Bcd ? 0 : static_cast<int>(s_.dataType);
  return plugins::FormatValueText(std::trunc(value), type, false);
}

void MultibarPainter::Scale() const {
  if (!s_.axisShown) return;
  const bool isFloat = s_.dataType == ValueType::Float;
  const int A = axisLength_;
  // At least one division of each kind, as both counts are divisors below.
  const int M = std::clamp(s_.majorDivisions, 1, kMaxDivisions);
  const int m = std::clamp(s_.minorDivisions, 1, kMaxDivisions);
  double S = static_cast<double>(A) / M;
  if (!isFloat && A % m != 0) S += 1;
  const int P = static_cast<int>(S);
  double q = S / m;
  if (!isFloat && P % m != 0) q += 1;
  const double V = (s_.rangeMax - s_.rangeMin) / M;
  const bool vertical = IsVertical(s_.style);
  // The walk starts at the bottom or right end of the axis, which is the minimum only for Rising
  // and GrowLeft. GrowRight from 0 to 100 in 4 divisions therefore writes 100, 75, 50, 25, 0.
  const bool fromMin = s_.style == BarStyle::Rising || s_.style == BarStyle::GrowLeft;
  const Rgb ink = s_.axisColour;
  Point at = vertical ? b2_ : a2_;
  const auto chars = [](const std::string& text) { return static_cast<int>(text.size()); };
  for (int k = 0; k < M; ++k) {
    if (s_.divisionsShown) {
      // Minor ticks are measured from the current major point, so they must be drawn before `at`
      // moves on. Five minor divisions give 4 ticks, because the major tick closes the fifth.
      for (int j = 1; j < m; ++j) {
        const int d = static_cast<int>(j * q);
        if (vertical) {
          Line({at.x - 2, at.y - d}, {at.x + 3, at.y - d}, ink);
        } else {
          Line({at.x - d, at.y - 2}, {at.x - d, at.y + 3}, ink);
        }
      }
    }
    // The starting end gets its text here, once; the other values follow after each step, one more
    // text than there are divisions.
    if (k == 0 && s_.rangeValuesShown) {
      const std::string text = ValueText(fromMin ? s_.rangeMin : s_.rangeMax);
      Text(vertical ? Point{at.x - 7 * chars(text), at.y - 3}
                    : Point{at.x - 5 * chars(text), at.y + 3},
           text, ink);
    }
    // The last step goes to the axis end itself, so the fraction lost in the whole-pixel step does
    // not leave the scale short. For float data, a length of 101 in 2 divisions steps 50, then 51.
    const bool last = k + 1 == M;
    if (vertical) {
      at.y = last ? b1_.y : at.y - P;
    } else {
      at.x = last ? a1_.x : at.x - P;
    }
    if (s_.divisionsShown) {
      if (vertical) {
        Line({at.x - 3, at.y}, {at.x + 4, at.y}, ink);
      } else {
        Line({at.x, at.y - 3}, {at.x, at.y + 4}, ink);
      }
    }
    if (!s_.rangeValuesShown) continue;
    // Counting up, the last text takes the maximum itself; a sum just below it would lose a whole
    // unit when integer types are truncated.
    const double value =
        fromMin ? (last ? s_.rangeMax : s_.rangeMin + (k + 1) * V) : s_.rangeMax - (k + 1) * V;
    const std::string text = ValueText(value);
    if (vertical) {
      Text({at.x - 7 * chars(text), at.y}, text, ink);
    } else {
      Text(last ? Point{at.x, at.y + 3} : Point{at.x - 4 * chars(text), at.y + 3}, text, ink);
    }
  }
}

void MultibarPainter::ObjectLabel() {
  if (!s_.labelShown) return;
  const std::string text = plugins::PanelText(s_.objectLabel[Language(s_.previewLanguage)]);
  const FontSize font = LabelFont(s_.labelSizeCode);
  const raster::Size size = raster::TextSize(font, static_cast<int>(text.size()));
  // The label lies outside the object, directly below it for position 1 and above it otherwise.
  const int top = s_.labelPosition == 1 ? o_.bottom : o_.top - size.height;
  s_.labelRect = {o_.left, top, o_.right, top + size.height};
  if (canvas_ == nullptr) return;
  const raster::Rect box = s_.labelRect.Pixels();
  canvas_->Fill(box, s_.labelBackColour);
  canvas_->Outline(box, kBlack);
  const int x = (o_.left + o_.right - size.width) / 2;
  canvas_->Text({x, top}, text, font, s_.labelTextColour);
}

void MultibarPainter::Bars(bool drawBars) {
  // Gap and width are stored unzoomed, while the axis lengths already come from the zoomed object.
  const int g = s_.gap * zoom_;
  const int w = s_.barWidth * zoom_;
  const int A = axisLength_;
  // Centres the group of bars in the vertical styles: 4 bars of 30 with gaps of 10 in a plot of
  // 200 leave 20 on each side. Bars that need more room start at the axis.
  const int offset = std::max(0, (plotExtent_ - n_ * (w + g)) / 2);
  const std::size_t language = Language(s_.previewLanguage);
  for (int i = 0; i < n_; ++i) {
    Bar& bar = s_.bars[static_cast<std::size_t>(i)];
    // Limits may be given in reverse, and std::clamp requires the lower one first. The clamped
    // value stays in the settings.
    bar.simulatedValue = std::clamp(bar.simulatedValue, std::min(bar.minimum, bar.maximum),
                                    std::max(bar.minimum, bar.maximum));
    Point labelAt;
    int barLeft = 0;
    int barRight = 0;
    switch (s_.style) {
      case BarStyle::Rising:
      case BarStyle::Hanging: {
        const int x0 = o_.left + 12 * dec_ + 8 * t_ + offset + g / 2;
        barLeft = x0 + i * (w + g);
        barRight = barLeft + w;
        const int top = o_.top + 20;
        bar.fullRect = s_.style == BarStyle::Rising ? EdgeRect{barLeft, top + 1, barRight, top + A}
                                                    : EdgeRect{barLeft, top, barRight, top + A};
        labelAt = {0, s_.style == BarStyle::Rising ? o_.bottom - 16 : o_.top + 5};
        break;
      }
      case BarStyle::GrowRight:
      case BarStyle::GrowLeft: {
        const int p = w + g;
        // Bars stack upwards from the lower axis end, each in the middle of its pitch. With that
        // end at 180, width 20 and gap 10, the lower edges are at 165 and 135.
        const int ye = b2_.y - i * p - p / 2;
        bar.fullRect = s_.style == BarStyle::GrowRight ? EdgeRect{a1_.x, ye - w, a1_.x + A - 1, ye}
                                                       : EdgeRect{a2_.x - A + 1, ye - w, a2_.x, ye};
        labelAt = {s_.style == BarStyle::GrowRight ? o_.left + 2 : a2_.x + 3, (2 * ye - w) / 2 - 4};
        break;
      }
    }
    if (drawBars && canvas_ != nullptr) {
      const raster::Rect filled =
          FilledPart(s_.style, bar.fullRect, bar.minimum, bar.maximum, bar.simulatedValue);
      if (!filled.IsEmpty()) {
        // A bar wider than the plot stays within the object.
        const plugins::PluginCanvas inside = canvas_->Within(o_.Pixels());
        inside.Fill(filled, bar.fillColour);
        inside.Outline(filled, bar.lineColour);
      }
    }
    if (!bar.labelShown) continue;
    const std::string text = plugins::PanelText(bar.label[language]);
    const int chars = static_cast<int>(text.size());
    // Centres the text on the bar at half a cell per character: edges 40 and 60 with 4 characters
    // start it at 38.
    if (IsVertical(s_.style)) labelAt.x = (barLeft + barRight) / 2 - 3 * chars;
    bar.labelRect = {labelAt.x, labelAt.y, labelAt.x + kCharWidth * chars, labelAt.y + kCharHeight};
    if (canvas_ != nullptr) {
      canvas_->Fill(bar.labelRect.Pixels(), bar.labelBackColour);
      Text(labelAt, text, bar.labelColour);
    }
  }
  // The axis label comes last and so covers any bar it meets.
  if (!s_.axisShown || !s_.axisLabelShown) return;
  const std::string text = plugins::PanelText(s_.axisLabel[language]);
  const int chars = static_cast<int>(text.size());
  s_.axisLabelRect = {axisLabelAt_.x, axisLabelAt_.y, axisLabelAt_.x + kCharWidth * chars,
                      axisLabelAt_.y + kCharHeight};
  if (canvas_ != nullptr) {
    canvas_->Fill(s_.axisLabelRect.Pixels(), s_.axisLabelBackColour);
    Text(axisLabelAt_, text, s_.axisLabelColour);
  }
}

}  // namespace

raster::Rect FilledPart(BarStyle style, const EdgeRect& full, double minimum, double maximum,
                        double value) {
  const bool vertical = IsVertical(style);
  const int whole = vertical ? full.Height() : full.Width();
  // Written as a negation so that limits that are not numbers also give an empty part, as equal or
  // reversed ones do.
  if (whole <= 0 || !(maximum > minimum)) return {};
  const double share = std::clamp((value - minimum) / (maximum - minimum), 0.0, 1.0);
  // Part pixels are dropped. A value of 25 in 0 to 100 fills 20 of 80 pixels; Rising with its
  // bottom pixel at 99 then covers 80 to 99.
  const int length = std::clamp(static_cast<int>(share * whole), 0, whole);
  if (length == 0) return {};
  const raster::Rect p = full.Pixels();
  switch (style) {
    case BarStyle::Rising:
      return {p.left, p.bottom - length + 1, p.right, p.bottom};
    case BarStyle::Hanging:
      return {p.left, p.top, p.right, p.top + length - 1};
    case BarStyle::GrowRight:
      return {p.left, p.top, p.left + length - 1, p.bottom};
    case BarStyle::GrowLeft:
      return {p.right - length + 1, p.top, p.right, p.bottom};
  }
  return {};
}

void DrawMultibar(const plugins::PluginCanvas* canvas, const EdgeRect& object,
                  MultibarSettings& settings) {
  MultibarPainter(canvas, object, settings).Draw(settings.drawBars);
}

void ShowFillgauge(raster::Point topLeft, raster::Point bottomRight, MultibarSettings& settings,
                   const plugins::PluginCanvas* canvas) {
  settings.model = MultibarBaseModel(settings.model);
  const EdgeRect object = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  if (settings.zoom != 2) {
    DrawMultibar(canvas, object, settings);
    return;
  }
  // The panel's rectangles first: the unzoomed object at half the coordinates.
  MultibarSettings panel = settings;
  panel.zoom = 1;
  DrawMultibar(nullptr, {object.left / 2, object.top / 2, object.right / 2, object.bottom / 2},
               panel);
  // The visible drawing overwrites the rectangles in `settings` with zoomed ones, which the
  // assignment at the end replaces by those of the copy.
  DrawMultibar(canvas, object, settings);
  panel.zoom = 2;
  // The silent layout does not compute the extent, so the flag and the value come from the real
  // drawing; without this the request would be repeated each time.
  panel.recomputeExtent = settings.recomputeExtent;
  panel.barsExtent = settings.barsExtent;
  settings = panel;
}

raster::PixelImage MultibarPicture(const MultibarSettings& settings, raster::Size size,
                                   raster::ColourModel colours) {
  raster::PixelImage image(size);
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), colours};
  // Works on a copy, so the caller keeps its rectangles, zoom and pending extent request.
  MultibarSettings working = settings;
  working.zoom = 1;
  working.drawBars = false;
  DrawMultibar(&canvas, {0, 0, size.width, size.height}, working);
  return image;
}

}  // namespace orvek::fillgauge
