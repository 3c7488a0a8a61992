/*
 * Paints the loaded font and hands mouse input to the session. The widget keeps no drawing state:
 * each paint asks the session for the layout, the buffer, the table's glyphs and the selection,
 * and each mouse handler ends by asking for a repaint. Later drawing covers earlier, so the filled
 * frames come first, then ink and cell lines, and the selection after the table.
 */
#include "tools/glyphsmith/glyph_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvek::glyphsmith {
namespace {

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kLines(192, 192, 192);
const QColor kSelection(255, 0, 0);

/// A box whose edges are both drawn, as the layout gives them.
QRect Outline(const Box& box) {
  // A `QRect` made from two corner points contains both, so its width is right - left + 1.
  return QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
}

Point PointOf(const QMouseEvent& event) {
  // The cast drops the fraction, giving the pixel that holds the pointer.
  return {static_cast<int>(event.position().x()), static_cast<int>(event.position().y())};
}

void DrawFramed(QPainter& painter, const Box& box) {
  painter.setPen(kInk);
  painter.setBrush(kPaper);
  // An outline drawn with a thin pen reaches x + width, so the plain difference puts the far edge
  // exactly on `right`, where the layout counts it as part of the box.
  painter.drawRect(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top));
}

}  // namespace

GlyphView::GlyphView(FontSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName("glyphView");
  // The background is filled before each paint, so an unloaded font disappears although
  // `paintEvent` then draws nothing.
  setAutoFillBackground(true);
  setPalette(QPalette(kPaper));
  // Without tracking, move events arrive only while a button is held.
  setMouseTracking(false);
}

void GlyphView::paintEvent(QPaintEvent*) {
  const auto layout = session_.Layout();
  if (!layout) return;
  QPainter painter(this);
  const formats::FontCell cell = formats::CellOf(layout->font);
  const int left = cell.LeftMargin();

  DrawFramed(painter, layout->Grid());
  DrawFramed(painter, layout->Preview());
  DrawFramed(painter, layout->Table());

  // The glyph being edited, from its buffer.
  const formats::Glyph& buffer = session_.Buffer();
  for (int c = 1; c <= layout->glyphColumns; ++c) {
    for (int r = 0; r < layout->glyphRows; ++r) {
      // Layout columns count from 1 and glyph columns include the left margin, hence `c + left -
      // 1`; rows count from 0 in both. `PaintGridPixel` uses the same mapping, so a click inks the
      // cell it hits.
      if (!buffer.At(c + left - 1, r)) continue;
      const Box box = layout->GridCell(c, r);
      // The fill stays one pixel inside the cell, leaving room for the lines: a cell from 100 to
      // 115 is filled from 101 to 114.
      painter.fillRect(
          QRect(QPoint(box.left + 1, box.top + 1), QPoint(box.right - 1, box.bottom - 1)), kInk);
      const Point dot = layout->PreviewDot(c, r);
      painter.fillRect(dot.x, dot.y, 2, 2, kInk);
    }
  }

  painter.setPen(kLines);
  const Box grid = layout->Grid();
  // Only inner lines are drawn, since the frame already has the outer edges; the ends stop a pixel
  // short to leave it black.
  for (int c = 1; c < layout->glyphColumns; ++c) {
    const int x = grid.left + c * layout->gridCellWidth;
    painter.drawLine(x, grid.top + 1, x, grid.bottom - 1);
  }
  for (int r = 1; r < layout->glyphRows; ++r) {
    const int y = grid.top + r * layout->gridCellHeight;
    painter.drawLine(grid.left + 1, y, grid.right - 1, y);
  }
  const Box table = layout->Table();
  for (int k = 1; k < kTableColumns; ++k) {
    const int x = table.left + k * layout->tableCellWidth;
    painter.drawLine(x, table.top + 1, x, table.bottom - 1);
  }
  for (int i = 1; i < kTableRows; ++i) {
    const int y = table.top + i * layout->tableCellHeight;
    painter.drawLine(table.left + 1, y, table.right - 1, y);
  }

  const int dot = layout->TableDotSize();
  for (int code = 0; code < kTableColumns * kTableRows; ++code) {
    // The glyph is fetched once per code, outside the pixel loops, because each call reads it anew
    // from the font's bytes.
    const formats::Glyph glyph = session_.TableGlyph(code);
    for (int c = 1; c <= layout->glyphColumns; ++c) {
      for (int r = 0; r < layout->glyphRows; ++r) {
        if (!glyph.At(c + left - 1, r)) continue;
        const Point at = layout->TableDot(code, c, r);
        painter.fillRect(at.x, at.y, dot, dot, kInk);
      }
    }
  }

  const QFontMetrics metrics(font());
  const int line = metrics.height() + metrics.leading();
  const int x = layout->previewOrigin.x;
  // `drawText` takes the baseline, so the ascent is added to the top of the text.
  const int top = layout->TextTop() + metrics.ascent();
  painter.setPen(kInk);
  if (const auto selected = session_.Selected()) {
    painter.setPen(kSelection);
    painter.setBrush(Qt::NoBrush);
    // `Outline` is one pixel wider and higher than the difference of its edges, and `drawRect`
    // adds another, so the adjustment puts the red frame exactly on the cell's lines.
    painter.drawRect(Outline(layout->TableCell(*selected)).adjusted(0, 0, -1, -1));
    painter.setPen(kInk);
    painter.drawText(x, top, QString("Char: %1").arg(*selected));
  }
  // The offset is fixed, so these lines keep their place when no glyph is selected and the first
  // line is empty.
  painter.drawText(x, top + line, QString("Width : %1").arg(layout->glyphColumns));
  painter.drawText(x, top + 2 * line, QString("Height : %1").arg(layout->glyphRows));
}

void GlyphView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  session_.Press(PointOf(*event), event->button() == Qt::LeftButton ? Button::Left : Button::Right);
  update();
}

void GlyphView::mouseMoveEvent(QMouseEvent* event) {
  std::optional<Button> only;
  if (event->modifiers() == Qt::NoModifier) {
    // The whole set of held buttons is compared, so holding both matches neither and `only` stays
    // empty, which `Drag` ignores. A held modifier key has the same effect.
    if (event->buttons() == Qt::LeftButton) only = Button::Left;
    if (event->buttons() == Qt::RightButton) only = Button::Right;
  }
  session_.Drag(PointOf(*event), only);
  update();
}

}  // namespace orvek::glyphsmith
