/*
 * Paints a meter and records where its needle and texts lie. The entry points take a DialLayout
 * from LayOutMeterDial and run a MeterPainter in a fixed order: background, face, needle. Later
 * steps paint over earlier ones, so the order decides what stays visible. A second painter places
 * the texts, which stand outside the object. Without a canvas nothing is painted, yet the text
 * rectangles are still written into the record; that is how ShowDialgauge gets the panel's
 * geometry.
 */
#include "plugins/dialgauge/meter_drawing.h"

#include <algorithm>
#include <cmath>

#include "raster/dial.h"

namespace orvek::dialgauge {
namespace {

using formats::FontSize;
using raster::Point;

constexpr Rgb kBlack = 0;

// Zoom 2 does not simply double a font: code 3 goes from 7x14 to 20x28, the same as code 1, so
// halving a zoomed text does not give its size on the panel.
FontSize PanelFont(int code, int zoom) {
  switch (code) {
    case 1:
      return zoom == 2 ? FontSize::Font20x28 : FontSize::Font10x14;
    case 3:
      return zoom == 2 ? FontSize::Font20x28 : FontSize::Font7x14;
    default:
      return zoom == 2 ? FontSize::Font10x14 : FontSize::Font5x7;
  }
}

FontSize ScaleFont(int zoom) { return zoom == 2 ? FontSize::Font10x14 : FontSize::Font5x7; }

/// The angle of a pixel's middle as the dial counts angles, 0 to 360.
double AngleAt(double dx, double dy) {
  // With both differences negated, a pixel left of the centre gives 0 and one above it gives 90.
  // The lower half comes out negative and is moved up by a full turn.
  double angle = std::atan2(-dy, -dx) * 180.0 / 3.14159265358979323846;
  if (angle < 0) angle += 360;
  return angle;
}

/// Whether `angle` lies on the clockwise way from `from` over `sweep` degrees.
bool WithinSweep(double angle, double from, double sweep) {
  if (sweep >= 360) return true;
  // fmod keeps the sign of its first operand. With `from` 270 and a sweep of 180, an angle of 30
  // gives -240, then 120, which is inside; 100 gives -170, then 190, which is not.
  double along = std::fmod(angle - from, 360.0);
  if (along < 0) along += 360;
  return along <= sweep;
}

struct Ellipse {
  double cx;
  double cy;
  double rx;
  double ry;

  static Ellipse Of(const EdgeRect& r) {
    return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, r.Width() / 2.0, r.Height() / 2.0};
  }
  Ellipse Shrunk(int by) const { return {cx, cy, rx - by, ry - by}; }
  bool Holds(double x, double y) const {
    // Shrunk can take a radius of a small dial to zero or below; such an ellipse holds no point,
    // and the divisions below are not reached.
    if (rx <= 0 || ry <= 0) return false;
    const double u = (x - cx) / rx;
    const double v = (y - cy) / ry;
    return u * u + v * v <= 1.0;
  }
};

/// One drawing of a meter, clipped to its object.
class MeterPainter {
 public:
  // The painter keeps the canvas pointer and references to the record and layout, so all three
  // must outlive it. Only Texts writes to the record.
  MeterPainter(const plugins::PluginCanvas* canvas, MeterAttributeRecord& record,
               const DialLayout& layout, int zoom)
      : canvas_(canvas), r_(record), layout_(layout), zoom_(zoom) {}

  void PaintMeterBackground() const;
  void Face() const;
  void Needle() const;
  void Texts(bool draw);

 private:
  void Line(Point from, Point to, Rgb rgb) const {
    if (canvas_ != nullptr) canvas_->Line(from, to, rgb);
  }
  void Fill(const raster::Rect& area, Rgb rgb) const {
    if (canvas_ != nullptr) canvas_->Fill(area, rgb);
  }
  /// The pixels of the object within `shape` and the sweep from `from`; with `edgeOnly` those
  /// only whose neighbour across or down lies outside the shape.
  void Pie(const Ellipse& shape, double from, double sweep, Rgb rgb, bool edgeOnly = false) const;
  void Ticks() const;
  void ScaleTexts() const;
  raster::Rect TextRect(int fontCode, int length, TextSide side, int shift) const;

  const plugins::PluginCanvas* canvas_;
  MeterAttributeRecord& r_;
  const DialLayout& layout_;
  int zoom_;
};

// Tests the middle of each pixel, first against the ellipse, then against the sweep. The loop runs
// over the object because the ellipse of a quarter or half dial reaches beyond it. Angles are
// measured from the layout's centre, as for ticks and needle.
void MeterPainter::Pie(const Ellipse& shape, double from, double sweep, Rgb rgb,
                       bool edgeOnly) const {
  if (canvas_ == nullptr) return;
  const raster::Rect area = layout_.object.Pixels();
  const double cx = layout_.centre.x;
  const double cy = layout_.centre.y;
  const raster::Colour code = canvas_->Code(rgb);
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      if (!shape.Holds(px, py)) continue;
      // The sweep plays no part in this test, so the straight sides of a partial dial get no
      // outline here; Face draws them as lines.
      if (edgeOnly && shape.Holds(px - 1, py) && shape.Holds(px + 1, py) &&
          shape.Holds(px, py - 1) && shape.Holds(px, py + 1)) {
        continue;
      }
      if (!WithinSweep(AngleAt(px - cx, py - cy), from, sweep)) continue;
      canvas_->canvas.Fill({x, y, x, y}, code);
    }
  }
}

void MeterPainter::PaintMeterBackground() const {
  const raster::Rect area = layout_.object.Pixels();
  Fill(area, r_.dialDrawn ? r_.backColour : r_.screenBackColour);
  if (canvas_ != nullptr) canvas_->Outline(area, r_.border ? kBlack : r_.screenBackColour);
}

// Colour sectors are painted at full depth, then a smaller sector in the meter colour leaves only
// their outer band visible. Lines, ticks and scale values must follow, or the sectors would cover
// them.
void MeterPainter::Face() const {
  if (!r_.dialDrawn) return;
  const DialAngles a = layout_.angles;
  const double sweep = std::abs(SweepOf(a));
  const Ellipse outer = Ellipse::Of(layout_.ellipse);
  const int we = layout_.ellipse.Width();
  const int band = r_.dialType == DialStyle::Arc ? 10 * we / 130 : 5 * we / 130;
  const double span = r_.displayMax - r_.displayMin;
  const int count = std::clamp(r_.rangeCount, 1, kColourRanges);
  for (int i = 0; i < count; ++i) {
    const Rgb colour =
        r_.colourRangesOn ? r_.rangeColour[static_cast<std::size_t>(i)] : r_.backColour;
    // Each range is painted from its boundary to the end of the dial, and the next one covers the
    // rest. On a dial from 0 to 180 showing 0 to 100, boundaries 0 and 50 give sectors from 0 and
    // from 90. A later range with a lower boundary would hide the earlier ones from there on.
    const double share =
        span != 0 ? (r_.rangeBoundary[static_cast<std::size_t>(i)] - r_.displayMin) / span : 0;
    const double from = a.start + sweep * std::clamp(share, 0.0, 1.0);
    Pie(outer, from, a.start + sweep - from, colour);
  }
  Pie(outer.Shrunk(band), a.start, sweep, r_.meterColour);
  const Point centre = layout_.centre;
  const int radius = layout_.Radius();
  if (sweep < 360) {
    for (const int angle : {a.end, a.start}) {
      const Point outside = AnglePoint(centre, angle, radius);
      const Point inside = AnglePoint(centre, angle, radius - band);
      Line(inside, outside, kBlack);
      Line(inside, {centre.x - 1, centre.y - 1}, r_.meterColour);
    }
  }
  if (r_.dialType == DialStyle::Arc) {
    Pie(outer, a.start, sweep, kBlack, true);
    Pie(outer.Shrunk(10 * we / 130), a.start, sweep, kBlack, true);
  }
  Ticks();
  if (r_.scaleValuesShown) ScaleTexts();
  // The sectors may have covered the sides of the outline that PaintMeterBackground drew, so these
  // are drawn again last.
  if (r_.border) {
    const raster::Rect area = layout_.object.Pixels();
    Line({area.left, area.top}, {area.left, area.bottom}, kBlack);
    Line({area.right, area.top}, {area.right, area.bottom}, kBlack);
  }
}

// The clamps keep both divisors at 1 or more. A sweep of 180 with 2 major and 5 minor divisions
// gives a major tick at 90 degrees and minor ticks 18 degrees apart.
void MeterPainter::Ticks() const {
  const DialAngles a = layout_.angles;
  const int major = std::clamp(r_.majorDivisions, 1, kMaxMajorDivisions);
  const int minor = std::clamp(r_.minorDivisions, 1, kMaxMinorDivisions);
  const double step = std::abs(SweepOf(a)) / static_cast<double>(major);
  const Point centre = layout_.centre;
  const int radius = layout_.Radius();
  // The minor ticks are as long as the narrow band: a share of the dial's own width.
  const int b5 = 5 * layout_.ellipse.Width() / 130;
  for (int k = 0; k < major; ++k) {
    const double at = a.start + k * step;
    // The tick at the start is left out, and the loop ends before the one at the end: Face has
    // already drawn the sides of a partial dial there.
    if (k > 0) {
      Line(AnglePoint(centre, at, radius), AnglePoint(centre, at, radius - layout_.BandDepth()),
           kBlack);
    }
    for (int j = 1; j < minor; ++j) {
      const double between = at + j * step / minor;
      Line(AnglePoint(centre, between, radius), AnglePoint(centre, between, radius - b5), kBlack);
    }
  }
}

void MeterPainter::ScaleTexts() const {
  const plugins::PluginDisplay display = DisplayOf(r_);
  const Rgb ink =
      display == plugins::PluginDisplay::Large || r_.backColour != 0 ? kBlack : 0xFFFFFF;
  const FontSize font = ScaleFont(zoom_);
  const std::vector<double> values = ScaleValues(r_);
  const std::vector<Point> origins = ScaleTextOrigins(r_, layout_, zoom_);
  for (std::size_t k = 0; k < values.size() && k < origins.size(); ++k) {
    if (canvas_ != nullptr) canvas_->Text(origins[k], ScaleText(r_, values[k]), font, ink);
  }
}

void MeterPainter::Needle() const {
  if (!r_.drawNeedle || canvas_ == nullptr) return;
  // The needle is placed by the tag range, while the scale is written from the display range; the
  // ends of both fall on the ends of the dial.
  const int angle =
      NeedleAngle(layout_.angles, r_.startTagValue, r_.endTagValue, r_.simulationValue);
  canvas_->Line(raster::NeedleEnd(layout_.centre, angle, layout_.NeedleLength()), layout_.centre,
                r_.needleColour);
}

// Half the characters go to each side of the object's middle, an odd one to the right: five
// characters of width 5 around 50 run from 40 to 65. Right and bottom lie just outside, so Texts
// takes 1 off before filling.
raster::Rect MeterPainter::TextRect(int fontCode, int length, TextSide side, int shift) const {
  const raster::Size cell = raster::TextSize(PanelFont(fontCode, zoom_), 1);
  const EdgeRect& o = layout_.object;
  const int middle = (o.left + o.right) / 2;
  const int x0 = middle - cell.width * (length / 2);
  const int odd = length % 2 != 0 ? cell.width : 0;
  const int top = side == TextSide::Below ? o.bottom + shift + 2 : o.top - cell.height - shift - 2;
  return {x0, top, middle + cell.width * (length / 2) + odd, top + cell.height};
}

// Records the rectangle of each text that is switched on, whether or not it draws; that of a text
// switched off keeps its former value. The meter text comes first, since the label may have to
// make room for it.
void MeterPainter::Texts(bool draw) {
  const auto language = static_cast<std::size_t>(std::clamp(r_.previewLanguage, 0, kLanguages - 1));
  TextSide meterSide = r_.meterTextSide;
  if (!r_.meterTextOn && meterSide == r_.labelSide) {
    meterSide = meterSide == TextSide::Below ? TextSide::Above : TextSide::Below;
  }
  const std::string meterText = plugins::PanelText(r_.meterText[language]);
  const raster::Rect meterRect =
      TextRect(r_.meterTextFontCode, static_cast<int>(meterText.size()), meterSide, 0);
  if (r_.meterTextOn) {
    r_.meterTextRect = meterRect;
    if (draw && canvas_ != nullptr) {
      const raster::Rect box = {meterRect.left, meterRect.top, meterRect.right - 1,
                                meterRect.bottom - 1};
      canvas_->Fill(box, r_.meterTextBackColour);
      canvas_->Text(box.TopLeft(), meterText, PanelFont(r_.meterTextFontCode, zoom_),
                    r_.meterTextColour);
    }
  }
  if (!r_.labelOn) return;
  // On a shared side the label moves outwards past the meter text. With a text height of 7 the
  // shift is 9, so a label below starts 11 pixels under the object's bottom edge.
  const int shift = r_.meterTextOn && meterSide == r_.labelSide
                        ? raster::TextSize(PanelFont(r_.meterTextFontCode, zoom_), 1).height + 2
                        : 0;
  const std::string label = plugins::PanelText(r_.labelText[language]);
  const raster::Rect labelRect =
      TextRect(r_.labelFontCode, static_cast<int>(label.size()), r_.labelSide, shift);
  r_.labelRect = labelRect;
  if (!draw || canvas_ == nullptr) return;
  const EdgeRect& o = layout_.object;
  const raster::Rect box = {o.left, labelRect.top, o.right - 1, labelRect.bottom - 1};
  canvas_->Fill(box, r_.labelBackColour);
  if (r_.border) canvas_->Outline(box, kBlack);
  canvas_->Text({labelRect.left, labelRect.top}, label, PanelFont(r_.labelFontCode, zoom_),
                r_.labelTextColour);
}

void RecordNeedle(MeterAttributeRecord& record, const DialLayout& layout) {
  record.needleCentre = {layout.centre.x - 2, layout.centre.y - 1};
  record.needleLength = layout.NeedleLength();
}

}  // namespace

DialLayout DrawMeter(const plugins::PluginCanvas& canvas, const EdgeRect& object,
                     MeterAttributeRecord& record, MeterParts parts) {
  const DialLayout layout = LayOutMeterDial(record, object);
  const plugins::PluginCanvas clipped = canvas.Within(object.Pixels());
  MeterPainter painter(&clipped, record, layout, 1);
  painter.PaintMeterBackground();
  painter.Face();
  if (parts.needle) painter.Needle();
  // The texts lie above or below the object, so they need the unclipped canvas. The call is made
  // even when no texts are wanted, because it also records their rectangles.
  MeterPainter texts(&canvas, record, layout, 1);
  texts.Texts(parts.texts);
  RecordNeedle(record, layout);
  return layout;
}

void ShowDialgauge(raster::Point topLeft, raster::Point bottomRight, MeterAttributeRecord& record,
                   const plugins::PluginCanvas* canvas) {
  record.model = MeterBaseModel(record.model);
  const EdgeRect object = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  const int zoom = record.zoom == 2 ? 2 : 1;
  // The panel's geometry first: the unzoomed meter at half the coordinates.
  const EdgeRect panel =
      zoom == 2 ? EdgeRect{object.left / 2, object.top / 2, object.right / 2, object.bottom / 2}
                : object;
  const DialLayout panelLayout = LayOutMeterDial(record, panel);
  // Records the text rectangles in panel pixels with the fonts of zoom 1. At zoom 2 an object from
  // 200 to 460 is laid out here from 100 to 230.
  MeterPainter(nullptr, record, panelLayout, 1).Texts(false);
  RecordNeedle(record, panelLayout);
  if (canvas == nullptr) return;
  const DialLayout layout = LayOutMeterDial(record, object);
  // Texts(true) below overwrites the rectangles with zoomed ones, so the record is saved once it
  // holds the panel's geometry and put back after drawing.
  const MeterAttributeRecord panelGeometry = record;
  const plugins::PluginCanvas clipped = canvas->Within(object.Pixels());
  MeterPainter painter(&clipped, record, layout, zoom);
  painter.PaintMeterBackground();
  painter.Face();
  painter.Needle();
  MeterPainter(canvas, record, layout, zoom).Texts(true);
  record = panelGeometry;
}

raster::PixelImage MeterPicture(const MeterAttributeRecord& record, raster::Size size,
                                raster::ColourModel colours) {
  raster::PixelImage image(size);
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), colours};
  // DrawMeter writes geometry into its record even with the texts off; the copy keeps the caller's
  // record unchanged.
  MeterAttributeRecord working = record;
  DrawMeter(canvas, {0, 0, size.width, size.height}, working, {.texts = false, .needle = false});
  return image;
}

std::vector<Point> ScaleTextOrigins(const MeterAttributeRecord& record, const DialLayout& layout,
                                    int zoom) {
  const std::vector<double> values = ScaleValues(record);
  const int major = static_cast<int>(values.size()) - 1;
  std::vector<Point> origins;
  if (major < 1) return origins;
  const FontSize font = ScaleFont(zoom);
  const raster::Size cell = raster::TextSize(font, 1);
  const int z = zoom;
  const DialAngles a = layout.angles;
  const double step = std::abs(SweepOf(a)) / static_cast<double>(major);
  const int w = layout.Width();
  const int r5 = 5 * w / 130;
  const int r10 = 10 * w / 130;
  const int r20 = 20 * w / 130;
  const int labelRadius = layout.Radius() + r20;
  const EdgeRect& o = layout.object;
  const bool low = o.Height() < 60;
  const DialForm form = layout.form;
  for (int k = 0; k <= major; ++k) {
    const std::string text = ScaleText(record, values[static_cast<std::size_t>(k)]);
    const int length = static_cast<int>(text.size());
    const double h = a.start + k * step;  // Not wrapped at 360.
    const Point p = AnglePoint(layout.centre, h, labelRadius);
    int x = p.x;
    int y = p.y;
    // Left of the centre a text moves left by its length, three characters by 15 at zoom 1, so
    // that it ends near its point; right of it the text starts near the point. Angles may pass
    // 360, so the ranges repeat one turn later, and from 630 on no branch applies.
    if ((h >= 0 && h < 90) || (h > 270 && h <= 360) || (h > 360 && h < 450)) {
      x -= 5 * z * length;
    } else if (h == 90) {
      // The comparison is exact, so this needs a step that lands on 90, as a sweep of 180 in 6
      // divisions does.
      x -= 10 * z * (length / 2);
    } else if (h == 270 || h == 450) {
      x -= 5 * z * (length / 2);
    } else if ((h > 90 && h < 270) || (h > 450 && h < 630)) {
      x -= z * r5;
    }
    const bool first = k == 0;
    const bool last = k == major;
    if (first || last) {
      y -= r5;
      switch (form) {
        case DialForm::Full:
          if (last) x += r10;
          break;
        case DialForm::UpperLeft:
          if (first) y -= r5;
          if (last) x -= r20;
          break;
        case DialForm::LeftHalf:
          x -= r20;
          break;
        case DialForm::UpperRight:
          if (last) y -= r5;
          break;
        case DialForm::LowerRight:
          if (last) {
            x += r10;
            y += r5;
          }
          break;
        case DialForm::LowerLeft:
          if (first) x -= r10;
          if (last) y += r5;
          break;
        case DialForm::LowerHalf:
          if (first) y += r5;
          if (last) {
            x += r10;
            y += r5;
          }
          break;
        case DialForm::RightHalf:
          x += r20;
          break;
        case DialForm::UpperHalf:
          break;
      }
    }
    if (last) {
      // From 0 to 360 the first and last values share one point. Both were raised by r5, so
      // lowering the last by twice that separates them: at a width of 130, one is 5 above and the
      // other 5 below.
      if (a.start == 0 && a.end == 360) y += 2 * r5;
      // Counts the integer part with its sign: 12.5 gives 2, -40 gives 3.
      const int digits = static_cast<int>(
          std::to_string(static_cast<long long>(values[static_cast<std::size_t>(k)])).size());
      if (w < 150) x -= r5;
      if (a.start == 90 && a.end == 450) x -= r5 + r10 + 10 * digits;
      if (a.start == 180 && a.end == 540) {
        x -= r10;
        y += 12;
      }
      if (a.start == 270 && a.end == 630) x += r10;
      if (a.start == 360 && a.end == 720) {
        y += 12;
        x -= r5 + 10 * digits;
      }
      if (low) {
        y -= 3;
        x -= 3;
      }
    }
    if (first) {
      if (w < 150) x += r5;
      if (low) y -= 3;
    }
    // A value cut at the object's edge would read as another number: it stays inside.
    const int width = cell.width * length;
    // The outer max lets the left and top edges win when a text is larger than the object. With a
    // right edge of 130 and a width of 15, an x of 120 becomes 115.
    x = std::max(o.left, std::min(x, o.right - width));
    y = std::max(o.top, std::min(y, o.bottom - cell.height));
    origins.push_back({x, y});
  }
  return origins;
}

}  // namespace orvek::dialgauge
