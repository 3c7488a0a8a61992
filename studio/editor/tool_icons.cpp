/*
 * Paints toolbar pictures from a table of drawing steps and builds the 8 by 8 tiles of the fill
 * patterns. CommandPicture walks kStrokes from top to bottom, picks the rows of one id and hands
 * them to Draw, which acts on a single QPainter. Pen, brush and font set by one row therefore hold
 * for the later rows of the same id, and row order is paint order. The patterns form a second
 * path: PatternRows gives the bits, CreateFillPatternBrush turns them into a repeating tile, and
 * PatternPicture shows that tile in a framed swatch.
 */
#include "studio/editor/tool_icons.h"

#include <array>
#include <cstdint>
#include <string_view>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "studio/editing/object_kinds.h"

namespace orvek::editor {
namespace {

namespace tool = editing::tool;

/// One mark of a button picture, in a 20 by 20 grid.
enum class Mark : std::uint8_t {
  Rect,      ///< x, y, width, height.
  Ellipse,   ///< x, y, width, height.
  Rounded,   ///< x, y, width, height, corner radius.
  Line,      ///< x1, y1, x2, y2.
  Arc,       ///< x, y, width, height, start and span in degrees.
  Fill,      ///< x, y, width, height in the colour.
  RectGrid,  ///< x, y, width, height, count, columns, pitch.
  Dots,      ///< From, to, step, on both axes.
  Polygon,   ///< The points of the text.
  Polyline,  ///< The points of the text.
  Label,     ///< The text, in bold, of the pixel size.
  Brush,     ///< Fills the marks that follow with the colour.
  Pen,       ///< Draws the marks that follow in the colour, dotted when `dotted`.
};

// One row of the picture table. The numbers have no fixed meaning; the mark decides it. A Line
// takes w and h as its end point, a Label takes x as its pixel size, Dots take x, y and w as from,
// to and step, and a Pen takes w as its width. The text is a view, so it has to point at
// characters that outlive the table, as string literals do.
struct Stroke {
  int id;
  Mark mark;
  int x = 0, y = 0, w = 0, h = 0, e = 0, f = 0, g = 0;
  std::string_view text = {};
  QRgb colour = 0;
  bool dotted = false;
};

// Written without alpha bits. QColor built from a QRgb ignores the alpha, so this colour still
// comes out opaque.
constexpr QRgb kInk = 0x000060;
// Set as a brush before the screen's rectangle, because drawRect fills with the brush that is
// current at that moment.
constexpr QRgb kScreenPaper = 0xDCEBFA;

// Fills the members by position, so the order of the numbers here has to follow the order in
// Stroke. The unused ones stay 0.
constexpr Stroke Box(int id, Mark mark, int x, int y, int w, int h = 0, int e = 0, int f = 0,
                     int g = 0) {
  return {id, mark, x, y, w, h, e, f, g};
}
// The size travels in x, where Draw looks for it. There is no position, since Label centres the
// text in the whole grid.
constexpr Stroke Text(int id, int size, std::string_view text) {
  return {id, Mark::Label, size, 0, 0, 0, 0, 0, 0, text};
}
// Keeps a view of the points; they are parsed again at each drawing.
constexpr Stroke Points(int id, Mark mark, std::string_view points) {
  return {id, mark, 0, 0, 0, 0, 0, 0, 0, points};
}
// Leaves w at 0, which Draw turns into a pen one pixel wide.
constexpr Stroke Paint(int id, Mark mark, QRgb colour, bool dotted = false) {
  return {id, mark, 0, 0, 0, 0, 0, 0, 0, {}, colour, dotted};
}
/// Draws the marks that follow in the colour, with a line of the width.
constexpr Stroke Ink(int id, QRgb colour, int width) {
  // The width sits in w, behind the two unused coordinates.
  return {id, Mark::Pen, 0, 0, width, 0, 0, 0, 0, {}, colour};
}
// Carries its own colour, so it neither needs nor changes the current brush and pen.
constexpr Stroke FillBox(int id, int x, int y, int w, int h, QRgb colour) {
  return {id, Mark::Fill, x, y, w, h, 0, 0, 0, {}, colour};
}

// clang-format off
constexpr Stroke kStrokes[] = {
    Paint(tool::kSelector, Mark::Brush, 0x000000),
    Points(tool::kSelector, Mark::Polygon, "5,3 5,16 8,13 11,18 13,17 10,12 14,12"),
    Text(tool::kText, 14, "T"),
    Text(tool::kDataEntry, 7, "123"),
    Box(tool::kDataEntry, Mark::Rect, 1, 5, 17, 9),
    Text(tool::kDisplayData, 8, "#.#"),
    Box(tool::kTime, Mark::Ellipse, 3, 3, 14, 14),
    Box(tool::kTime, Mark::Line, 10, 10, 10, 5),
    Box(tool::kTime, Mark::Line, 10, 10, 14, 10),
    Box(tool::kDate, Mark::Rect, 3, 4, 14, 13),
    Box(tool::kDate, Mark::Line, 3, 8, 17, 8),
    Points(tool::kAlarm, Mark::Polygon, "10,2 18,17 2,17"),
    Text(tool::kAlarm, 9, "!"),
    Box(tool::kRectangle, Mark::Rect, 3, 5, 14, 10),
    Box(tool::kEllipse, Mark::Ellipse, 2, 5, 16, 10),
    Box(tool::kRoundRectangle, Mark::Rounded, 3, 5, 14, 10, 4),
    Box(tool::kLine, Mark::Line, 3, 16, 17, 4),
    Box(tool::kBitmap, Mark::Rect, 2, 4, 16, 12),
    Points(tool::kBitmap, Mark::Polyline, "3,15 8,9 11,12 14,8 17,15"),
    Box(tool::kBar, Mark::Rect, 7, 2, 6, 16),
    FillBox(tool::kBar, 8, 10, 5, 8, 0x0000A0),
    Paint(tool::kBitButton, Mark::Brush, 0xC8C8C8),
    Box(tool::kBitButton, Mark::Rounded, 2, 5, 16, 10, 3),
    Paint(tool::kBitLamp, Mark::Brush, 0xFFC800),
    Box(tool::kBitLamp, Mark::Ellipse, 4, 4, 12, 12),
    Box(tool::kKeypad, Mark::RectGrid, 3, 3, 3, 3, 9, 3, 5),
    Text(tool::kTextKeypad, 7, "ABC"),
    Box(tool::kTextKeypad, Mark::Rect, 1, 5, 17, 9),
    Text(tool::kTextWizard, 10, "Aa"),
    Text(tool::kWordButton, 8, "1|2"),
    Box(tool::kWordButton, Mark::Rounded, 1, 5, 17, 10, 3),
    Text(tool::kWordLamp, 8, "1|2"),
    Box(tool::kWordLamp, Mark::Ellipse, 1, 3, 17, 14),
    Box(tool::kMultibar, Mark::Rect, 3, 4, 3, 13),
    Box(tool::kMultibar, Mark::Rect, 8, 7, 3, 10),
    Box(tool::kMultibar, Mark::Rect, 13, 10, 3, 7),
    Box(tool::kMeter, Mark::Arc, 2, 4, 16, 16, 0, 180),
    Box(tool::kMeter, Mark::Line, 10, 12, 14, 6),
    Points(tool::kTrend, Mark::Polyline, "2,15 6,9 10,12 14,5 18,8"),
    Points(tool::kHistoryTrend, Mark::Polyline, "2,15 6,9 10,12 14,5 18,8"),
    Box(tool::kHistoryTrend, Mark::Line, 2, 18, 18, 18),
    Box(317, Mark::Rect, 3, 3, 14, 14),
    Box(319, Mark::Rect, 2, 2, 16, 16),
    Box(319, Mark::Rect, 5, 5, 10, 10),
    Text(103, 12, "F"),
    // The screen commands draw the screen with what they do to it.
    Paint(129, Mark::Brush, kScreenPaper),
    Box(129, Mark::Rect, 2, 3, 13, 10),
    Ink(129, 0x1E8C3C, 2),
    Box(129, Mark::Line, 15, 11, 15, 19),
    Box(129, Mark::Line, 11, 15, 19, 15),
    Paint(121, Mark::Brush, kScreenPaper),
    Box(121, Mark::Rect, 2, 3, 13, 10),
    Ink(121, 0xC83C32, 2),
    Box(121, Mark::Line, 12, 12, 18, 18),
    Box(121, Mark::Line, 18, 12, 12, 18),
    Box(122, Mark::Rect, 2, 2, 11, 11),
    Box(122, Mark::Rect, 7, 7, 11, 11),
    Paint(120, Mark::Brush, kScreenPaper),
    Box(120, Mark::Rect, 2, 3, 16, 13),
    Paint(120, Mark::Pen, 0x808080, true),
    Box(120, Mark::Rect, 5, 6, 4, 4),
    Box(120, Mark::Ellipse, 11, 9, 4, 4),
    Paint(130, Mark::Brush, kScreenPaper),
    Box(130, Mark::Rect, 2, 3, 13, 10),
    Paint(130, Mark::Brush, 0x3478C8),
    Box(130, Mark::Ellipse, 10, 9, 9, 9),
    FillBox(130, 14, 11, 2, 2, 0xFFFFFF),
    FillBox(130, 14, 14, 2, 3, 0xFFFFFF),
    Box(152, Mark::RectGrid, 2, 2, 7, 7, 4, 2, 9),
    Paint(144, Mark::Brush, kScreenPaper),
    Box(144, Mark::Rect, 2, 3, 13, 10),
    Paint(144, Mark::Brush, 0x000000),
    Points(144, Mark::Polygon, "10,8 10,18 12,16 14,19 16,18 14,15 17,15"),
    Box(171, Mark::Rect, 4, 2, 12, 16),
    Box(171, Mark::Line, 7, 6, 13, 6),
    Box(171, Mark::Line, 7, 10, 13, 10),
    Box(171, Mark::Line, 7, 14, 13, 14),
    Box(116, Mark::Rounded, 3, 5, 14, 10, 2),
    Text(116, 7, "F1"),
    Text(143, 9, "\u00C4\u00DF"),
    Box(172, Mark::Ellipse, 2, 2, 12, 12),
    Box(172, Mark::Line, 13, 13, 18, 18),
    Box(172, Mark::Line, 5, 8, 11, 8),
    Box(172, Mark::Line, 8, 5, 8, 11),
    Box(173, Mark::Ellipse, 2, 2, 12, 12),
    Box(173, Mark::Line, 13, 13, 18, 18),
    Box(173, Mark::Line, 5, 8, 11, 8),
    Box(128, Mark::Dots, 3, 19, 4),
    Paint(127, Mark::Pen, 0x808080),
    Box(127, Mark::Line, 2, 2, 2, 18),
    Box(127, Mark::Line, 8, 2, 8, 18),
    Box(127, Mark::Line, 14, 2, 14, 18),
    Box(127, Mark::Line, 2, 2, 18, 2),
    Box(127, Mark::Line, 2, 8, 18, 8),
    Box(127, Mark::Line, 2, 14, 18, 14),
    // Undo and Redo turn back and on along an arc.
    Box(337, Mark::Arc, 4, 5, 13, 11, 0, 180),
    Points(337, Mark::Polyline, "1,8 4,11 7,8"),
    Box(339, Mark::Arc, 3, 5, 13, 11, 0, 180),
    Points(339, Mark::Polyline, "13,8 16,11 19,8"),
    Paint(190, Mark::Pen, 0x000000, true),
    Box(190, Mark::Rect, 2, 2, 16, 16),
    Box(154, Mark::Line, 6, 2, 13, 13),
    Box(154, Mark::Line, 14, 2, 7, 13),
    Box(154, Mark::Ellipse, 3, 13, 5, 5),
    Box(154, Mark::Ellipse, 12, 13, 5, 5),
    Box(155, Mark::Rect, 3, 3, 9, 11),
    Box(155, Mark::Rect, 7, 6, 9, 11),
    Box(156, Mark::Rect, 4, 4, 12, 14),
    Box(156, Mark::Rect, 7, 2, 6, 4),
    Paint(210, Mark::Brush, 0xE8A828),
    Points(210, Mark::Polygon, "13,2 18,7 8,17 3,17 3,12"),
    Box(210, Mark::Line, 11, 4, 16, 9),
    FillBox(232, 8, 8, 10, 10, 0xA0A0A4),
    Box(232, Mark::Rect, 2, 2, 10, 10),
    Box(233, Mark::Rect, 8, 8, 10, 10),
    FillBox(233, 2, 2, 10, 10, 0xA0A0A4),
    Paint(341, Mark::Pen, 0x000000, true),
    Box(341, Mark::Rect, 1, 1, 18, 18),
    Paint(341, Mark::Pen, 0x000000),
    Box(341, Mark::Rect, 4, 4, 5, 5),
    Box(341, Mark::Rect, 11, 11, 5, 5),
    Box(343, Mark::Rect, 4, 4, 5, 5),
    Box(343, Mark::Rect, 11, 11, 5, 5),
    Box(115, Mark::Arc, 3, 3, 14, 14, 90, -270),
    Box(115, Mark::Line, 17, 10, 14, 7),
    Box(191, Mark::Line, 2, 2, 18, 2),
    Box(191, Mark::Rect, 4, 3, 4, 10),
    Box(191, Mark::Rect, 11, 3, 4, 6),
    Box(192, Mark::Line, 2, 18, 18, 18),
    Box(192, Mark::Rect, 4, 7, 4, 10),
    Box(192, Mark::Rect, 11, 11, 4, 6),
    Box(193, Mark::Line, 18, 2, 18, 18),
    Box(193, Mark::Rect, 7, 4, 10, 4),
    Box(193, Mark::Rect, 11, 11, 6, 4),
    Box(194, Mark::Line, 2, 2, 2, 18),
    Box(194, Mark::Rect, 3, 4, 10, 4),
    Box(194, Mark::Rect, 3, 11, 6, 4),
    Box(195, Mark::Line, 2, 10, 18, 10),
    Box(195, Mark::Rect, 4, 5, 4, 10),
    Box(195, Mark::Rect, 11, 7, 4, 6),
    Box(196, Mark::Line, 10, 2, 10, 18),
    Box(196, Mark::Rect, 5, 4, 10, 4),
    Box(196, Mark::Rect, 7, 11, 6, 4),
    Box(414, Mark::RectGrid, 2, 7, 3, 6, 3, 3, 6),
    Box(415, Mark::RectGrid, 7, 2, 6, 3, 3, 1, 6),
    Box(416, Mark::Rect, 3, 3, 14, 5),
    Box(416, Mark::Rect, 3, 12, 14, 5),
    Box(420, Mark::Rect, 3, 3, 5, 14),
    Box(420, Mark::Rect, 12, 3, 5, 14),
    Box(418, Mark::Rect, 3, 3, 6, 6),
    Box(418, Mark::Rect, 11, 11, 6, 6),
    // The project tools that the main window's tool station has no picture for.
    Box(1006, Mark::Line, 2, 2, 2, 18),
    Box(1006, Mark::Line, 18, 2, 18, 18),
    Box(1006, Mark::Line, 2, 6, 7, 6),
    Box(1006, Mark::Line, 7, 3, 7, 9),
    Box(1006, Mark::Line, 11, 3, 11, 9),
    Box(1006, Mark::Line, 11, 6, 18, 6),
    Box(1006, Mark::Line, 2, 14, 7, 14),
    Box(1006, Mark::Ellipse, 7, 11, 6, 6),
    Box(1006, Mark::Line, 13, 14, 18, 14),
    Points(1008, Mark::Polyline, "1,16 4,16 4,6 7,6 7,16 10,16 10,6 13,6 13,16 16,16 16,6 19,6"),
    Box(1011, Mark::Ellipse, 1, 1, 13, 13),
    Box(1011, Mark::Line, 7, 7, 7, 3),
    Box(1011, Mark::Line, 7, 7, 11, 7),
    Paint(1011, Mark::Brush, 0xFFC800),
    Points(1011, Mark::Polygon, "16,9 19,9 16,14 19,14 12,19 14,15 12,15"),
    Box(1013, Mark::Rect, 6, 4, 8, 8),
    Box(1013, Mark::Line, 1, 8, 6, 8),
    Box(1013, Mark::Line, 14, 8, 19, 8),
    Points(1013, Mark::Polyline, "16,8 16,17 3,17 3,8"),
    Box(1014, Mark::Line, 2, 2, 2, 18),
    Box(1014, Mark::Line, 2, 18, 18, 18),
    Points(1014, Mark::Polyline, "3,16 7,13 10,12 13,7 16,5 18,2"),
    Points(1015, Mark::Polyline,
           "1,15 1,5 8,5 8,15 10,15 10,5 14,5 14,15 16,15 16,5 17,5 17,15 19,15"),
    Points(1016, Mark::Polyline, "1,15 5,15 5,5 10,5 10,15 13,15"),
    Box(1016, Mark::Line, 13, 10, 19, 10),
    Points(1016, Mark::Polyline, "16,7 19,10 16,13"),
    Box(1018, Mark::Rect, 1, 1, 18, 18),
    Points(1018, Mark::Polyline, "3,10 4,7 6,5 8,7 10,10 12,13 14,15 16,13 17,10"),
    Box(1024, Mark::Rect, 1, 1, 18, 18),
    Points(1024, Mark::Polyline, "14,5 6,5 11,10 6,15 14,15"),
};
// clang-format on

QPolygon PointsOf(std::string_view text) {
  // Turns "1,8 4,11 7,8" into the points (1,8), (4,11) and (7,8). An empty text gives an empty
  // polygon.
  QPolygon polygon;
  // The split list owns its strings, so the loop does not depend on the temporary QString.
  // Skipping empty parts keeps a doubled space from adding a point at the origin.
  for (const QString& pair : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                 .split(' ', Qt::SkipEmptyParts)) {
    const QStringList xy = pair.split(',');
    // A missing number reads as 0, because value() gives an empty string past the end and toInt()
    // then gives 0: "5" alone would become (5,0).
    polygon << QPoint(xy.value(0).toInt(), xy.value(1).toInt());
  }
  return polygon;
}

// Draws with the pen's colour; the brush has no part in it. The size is in pixels, so the text
// keeps its proportion to the 20 by 20 picture whatever the resolution of the display.
void Label(QPainter& painter, const QString& text, int size) {
  QFont font = painter.font();
  font.setPixelSize(size);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, text);
}

// Carries out one row. Most of the cases leave a mark at once, while Brush and Pen draw nothing
// and change the painter for the rows after them.
void Draw(QPainter& painter, const Stroke& s) {
  switch (s.mark) {
    case Mark::Rect:
      // The outline runs along x + w and y + h: 3, 5, 14, 10 has its right edge at 17 and its
      // bottom edge at 15. A box from 1 with a width of 18 thus reaches 19, the last column.
      painter.drawRect(s.x, s.y, s.w, s.h);
      break;
    case Mark::Ellipse:
      painter.drawEllipse(s.x, s.y, s.w, s.h);
      break;
    case Mark::Rounded:
      painter.drawRoundedRect(s.x, s.y, s.w, s.h, s.e, s.e);
      break;
    case Mark::Line:
      // Here w and h are the end point, not a size: 3, 16, 17, 4 runs from (3,16) to (17,4).
      painter.drawLine(s.x, s.y, s.w, s.h);
      break;
    case Mark::Arc:
      // Qt counts sixteenths of a degree, from three o'clock and counterclockwise. 0 and 180
      // become 0 and 2880, the upper half; 90 and -270 run clockwise from twelve o'clock to nine
      // o'clock.
      painter.drawArc(s.x, s.y, s.w, s.h, s.e * 16, s.f * 16);
      break;
    case Mark::Fill:
      painter.fillRect(s.x, s.y, s.w, s.h, QColor(s.colour));
      break;
    case Mark::RectGrid:
      for (int i = 0; i < s.e; ++i) {
        // The remainder gives the column and the quotient the row. With 9 boxes in 3 columns at
        // pitch 5 from (3,3), box 5 lies in column 2 of row 1, at (13,8). One column stacks the
        // boxes downward. The column count must not be 0, as it divides.
        painter.drawRect(s.x + (i % s.f) * s.g, s.y + (i / s.f) * s.g, s.w, s.h);
      }
      break;
    case Mark::Dots:
      // The end is included: 3, 19, 4 gives 3, 7, 11, 15 and 19 on both axes, 25 dots. The step
      // has to be above 0, or the loop would not end.
      for (int x = s.x; x <= s.y; x += s.w) {
        for (int y = s.x; y <= s.y; y += s.w) painter.drawPoint(x, y);
      }
      break;
    case Mark::Polygon:
      // Closes the shape and fills it with the current brush.
      painter.drawPolygon(PointsOf(s.text));
      break;
    case Mark::Polyline:
      // Stays open and unfilled, whatever the brush is.
      painter.drawPolyline(PointsOf(s.text));
      break;
    case Mark::Label:
      Label(painter, QString::fromUtf8(s.text.data(), static_cast<qsizetype>(s.text.size())), s.x);
      break;
    case Mark::Brush:
      // Affects closed shapes that come later in the same picture; those already drawn keep their
      // look. This is why a Brush row stands before the shape it fills.
      painter.setBrush(QColor(s.colour));
      break;
    case Mark::Pen:
      // Replaces the whole pen, so width and dotting do not carry over from the one before. A
      // picture that goes on in solid lines after a dotted frame needs a second Pen row.
      painter.setPen(
          QPen(QColor(s.colour), s.w > 0 ? s.w : 1, s.dotted ? Qt::DotLine : Qt::SolidLine));
      break;
  }
}

}  // namespace

// Codes are matched exactly and not rounded to the nearest one, so 12 fills plainly just as 0
// does. In pattern 5 four bits are set in every second row, 16 of 64, which leaves a quarter of
// the tile in paper.
std::array<unsigned char, 8> PatternRows(int pattern) {
  struct Rows {
    int pattern;
    std::array<unsigned char, 8> rows;
  };
  static constexpr Rows kPatterns[] = {
      {5, {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00}},
      {10, {0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00}},
      {15, {0x77, 0xFF, 0xFF, 0xFF, 0x77, 0xFF, 0xFF, 0xFF}},
      {20, {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF}},
      {25, {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00}},
      {30, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {35, {0xEE, 0xEE, 0xEE, 0x00, 0xEE, 0xEE, 0xEE, 0x00}},
      {40, {0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE}},
      {45, {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77}},
  };
  for (const Rows& row : kPatterns) {
    if (row.pattern == pattern) return row.rows;
  }
  // No pattern, and any other code, fills plainly.
  return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
}

// The texture brush repeats the tile over the filled area. The format has no alpha channel, so
// transparency in either colour is lost.
QBrush CreateFillPatternBrush(int pattern, QColor ink, QColor paper) {
  QImage tile(8, 8, QImage::Format_RGB32);
  const auto rows = PatternRows(pattern);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Shifting 0x80 right by x tests the leftmost pixel first. A row of 0x77 is clear at x 0 and
      // 4, so ink shows there and paper elsewhere.
      const bool set = (rows[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      tile.setPixel(x, y, (set ? paper : ink).rgb());
    }
  }
  return QBrush(tile);
}

// At 16 pixels the swatch holds the tile twice in each direction, so the way the pattern joins can
// be seen.
QIcon PatternPicture(int pattern, QColor ink, QColor paper) {
  QPixmap picture(16, 16);
  QPainter painter(&picture);
  // Covers all the pixels, which matters because a new QPixmap starts with undefined content.
  painter.fillRect(0, 0, 16, 16, CreateFillPatternBrush(pattern, ink, paper));
  painter.setPen(Qt::black);
  // An outline of 15 by 15 reaches pixel 15, the last one. With 16 the right and bottom edges
  // would fall outside the picture.
  painter.drawRect(0, 0, 15, 15);
  return picture;
}

// Row order decides what covers what: id 232 draws its grey box first and the outline over it,
// while id 233 draws the outline first and lets the grey box cover its corner.
QIcon CommandPicture(int id) {
  QPixmap picture(20, 20);
  // Clears the undefined pixels and lets the button show through where nothing is drawn.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The starting pen for pictures without a Pen row. A new painter has no brush, so shapes stay
  // hollow until a Brush row comes.
  painter.setPen(QPen(QColor(kInk), 1.5));
  bool drawn = false;
  for (const Stroke& stroke : kStrokes) {
    // The scan goes on to the end of the table, so rows of one id need not stand together.
    if (stroke.id != id) continue;
    Draw(painter, stroke);
    drawn = true;
  }
  // Painting has to end before the pixmap goes into the icon, so that the icon takes the finished
  // picture.
  painter.end();
  // A command without marks has no picture, and its button shows its name instead.
  return drawn ? QIcon(picture) : QIcon();
}

}  // namespace orvek::editor
