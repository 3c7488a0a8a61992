/*
 * Draws a block in fixed logical units, whatever the painter's target. LadderLayout first settles
 * which row shows which line and how tall the rows are. DrawLadder then walks the rows and, within
 * a row that is no comment row, the cells from left to right, and Cell picks the drawing routine
 * by family and size. A box or counter is drawn from its first cell, so its further cells add at
 * most an operand. All routines share the painter's pen and font, so code that changes them sets
 * them back before the next row.
 */
#include "ladder/editor/ladder_picture.h"

#include <algorithm>

#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include "ladder/editing/placement.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

// The bytes are read as Latin-1, one character each. The length goes along with the pointer
// because a string_view need not end in a null.
QString Text(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The size is in pixels, not points, so the texts keep their proportion to the lines, which use
// fixed units as well. BoxTexts measures with this same font, so a change here moves the centred
// mnemonics along.
QFont LadderFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(11);
  return font;
}

std::vector<BoxText> BoxTexts(const LadderBlockStore& block, int column, int line) {
  const LadderCell& cell = block.Cell(column, line);
  const std::string_view mnemonic = cell.Info().mnemonic;
  // Operands sit in every second cell of a box. Each is copied into a string, so the returned
  // texts do not depend on the block afterwards.
  const auto operand = [&](int offset) {
    return std::string(WithoutPadding(block.Cell(column + offset, line).operand));
  };
  if (cell.Info().Columns() == 5) {
    // Two sources, the name between them, and an arrow to the destination.
    return {{8, operand(0)},
            {55, std::string(mnemonic)},
            {103, operand(2)},
            {165, "->"},
            {203, operand(4)}};
  }
  // The mnemonic is centred over three columns: a text 20 units wide starts at (150 - 20) / 2 =
  // 65.
  const int width = 3 * kColumnWidth;
  const int textWidth =
      QFontMetrics(LadderFont())
          .horizontalAdvance(QString::fromLatin1(mnemonic.data(), qsizetype(mnemonic.size())));
  return {{8, operand(0)}, {(width - textWidth) / 2, std::string(mnemonic)}, {103, operand(2)}};
}

namespace {

/// The place of one cell in the picture.
struct At {
  int x;
  int y;   ///< The top of the row.
  int yc;  ///< The centre line of the row.
  // The height of a row. As yc lies half a row down, yc + h is the centre line of the next row.
  int h;
  int ry;  ///< Where the operand of a one-cell element stands.
};

// On the left the mark runs from 49 to 56, on the right from 598 to 604.
constexpr int kBusMarkLength = 6;

void Line(QPainter& p, int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); }

void DrawText(QPainter& p, int x, int y, std::string_view text) {
  // Texts are placed by their top-left corner, and shown whole.
  p.drawText(x, y + p.fontMetrics().ascent(), Text(text));
}

// The two leads of 20 units and the gap of 10 between the bars fill one column of 50, so
// neighbouring elements join without a break.
void Contact(QPainter& p, const At& a) {
  Line(p, a.x, a.yc, a.x + 20, a.yc);
  Line(p, a.x + 20, a.yc - 8, a.x + 20, a.yc + 8);
  Line(p, a.x + 30, a.yc - 8, a.x + 30, a.yc + 8);
  Line(p, a.x + 30, a.yc, a.x + 50, a.yc);
}

// Draws a pair of square brackets with leads to both cell edges. `left` and `right` are the
// offsets of the uprights, `half` is their reach above and below the centre line, and `foot` is
// the length of the short ends that point inwards. With 20, 30, 6 and 3 the feet end at 23 and 27,
// which leaves the bracket open in the middle.
void Brackets(QPainter& p, const At& a, int left, int right, int half, int foot) {
  Line(p, a.x, a.yc, a.x + left, a.yc);
  Line(p, a.x + left, a.yc - half, a.x + left, a.yc + half);
  Line(p, a.x + left, a.yc - half, a.x + left + foot, a.yc - half);
  Line(p, a.x + left, a.yc + half, a.x + left + foot, a.yc + half);
  Line(p, a.x + right, a.yc - half, a.x + right, a.yc + half);
  Line(p, a.x + right, a.yc - half, a.x + right - foot, a.yc - half);
  Line(p, a.x + right, a.yc + half, a.x + right - foot, a.yc + half);
  Line(p, a.x + right, a.yc, a.x + 50, a.yc);
}

std::string_view Operand(const LadderCell& cell) { return WithoutPadding(cell.operand); }

void OneCell(QPainter& p, const LadderCell& cell, const At& a) {
  const std::string_view mnemonic = cell.Info().mnemonic;
  switch (cell.code) {
    case NormallyOpen:
    case NormallyClosed:
    case LeadingEdge:
    case TrailingEdge:
      Contact(p, a);
      if (cell.code == NormallyClosed) Line(p, a.x + 30, a.yc - 8, a.x + 20, a.yc + 6);
      if (cell.code == LeadingEdge || cell.code == TrailingEdge) {
        // The sign of `tip` turns the arrow: -8 puts the point at the top of the shaft and the
        // barbs end at yc + 1, while 8 puts it at the bottom and they end at yc - 1.
        const int tip = cell.code == LeadingEdge ? -8 : 8;
        Line(p, a.x + 25, a.yc - 8, a.x + 25, a.yc + 8);
        Line(p, a.x + 25, a.yc + tip, a.x + 28, a.yc - tip / 8);
        Line(p, a.x + 25, a.yc + tip, a.x + 22, a.yc - tip / 8);
      }
      DrawText(p, a.x + 5, a.ry + 2, Operand(cell));
      break;
    case ImmediateNormallyOpen:
    case ImmediateNormallyClosed:
      // The bars stand at 6 and 44 instead of 20 and 30, which makes room for the mnemonic between
      // them.
      Line(p, a.x, a.yc, a.x + 6, a.yc);
      Line(p, a.x + 6, a.yc - 8, a.x + 6, a.yc + 8);
      Line(p, a.x + 44, a.yc - 8, a.x + 44, a.yc + 8);
      Line(p, a.x + 44, a.yc, a.x + 50, a.yc);
      DrawText(p, a.x + 9, a.yc - 6, mnemonic);
      DrawText(p, a.x + 5, a.ry + 1, Operand(cell));
      break;
    case HorizontalLink:
      Line(p, a.x, a.yc, a.x + 50, a.yc);
      break;
    case VerticalLink:
      // The line runs down the cell's left edge to the centre line of the next row, where that
      // row's elements begin.
      Line(p, a.x, a.yc, a.x, a.yc + a.h);
      break;
    case Output:
      Brackets(p, a, 20, 30, 6, 3);
      DrawText(p, a.x + 5, a.ry + 1, Operand(cell));
      break;
    case Set:
    case Reset:
    case End:
      Brackets(p, a, 10, 40, 6, 3);
      DrawText(p, a.x + 13, a.yc - 6, mnemonic);
      if (cell.code != End) DrawText(p, a.x + 5, a.ry + 1, Operand(cell));
      break;
    case ImmediateOutput:
    case ImmediateSet:
    case ImmediateReset:
    case SkipBlock:
      Brackets(p, a, 2, 47, 8, 5);
      DrawText(p, a.x + (cell.code == SkipBlock ? 9 : 5), a.yc - 6, mnemonic);
      if (cell.code != SkipBlock) DrawText(p, a.x + 5, a.ry + 1, Operand(cell));
      break;
    default:
      break;
  }
}

void Box(QPainter& p, const LadderBlockStore& block, int column, int line, const At& a) {
  const LadderCell& cell = block.Cell(column, line);
  // The outline leaves 5 units at each end for the leads: a box of three columns is 150 wide and
  // its rectangle goes from 5 to 145.
  const int width = cell.Info().Columns() * kColumnWidth;
  Line(p, a.x, a.yc, a.x + 5, a.yc);
  p.drawRect(a.x + 5, a.yc - 10, width - 10, 20);
  Line(p, a.x + width - 5, a.yc, a.x + width, a.yc);
  for (const BoxText& text : BoxTexts(block, column, line)) {
    DrawText(p, a.x + text.x, a.yc - 7, text.text);
  }
}

// Draws the whole counter from its first cell, over all its lines. `inset` is the layout's
// RowInset, 0 outside the tag view.
void Counter(QPainter& p, const LadderCell& cell, const At& a, int inset) {
  const int w2 = 2 * kColumnWidth;
  const int lines = cell.Info().Lines();
  const int half = a.yc - a.y;
  // Covers every row of the counter from top to bottom: three lines of 50 give 2 * 50 + 2 * 25 =
  // 150.
  p.drawRect(a.x, a.y, w2, (lines - 1) * a.h + 2 * half);
  // One input stub for each line, drawn 10 units into the column on the left because the rectangle
  // starts right at the cell's edge.
  for (int l = 0; l < lines; ++l) Line(p, a.x, a.yc + l * a.h, a.x - 10, a.yc + l * a.h);
  Line(p, a.x + w2, a.yc, a.x + w2 + 10, a.yc);
  if (cell.code == UpDownCounter) {
    DrawText(p, a.x + 2, a.yc - 15, "Up");
    DrawText(p, a.x + 34, a.yc + a.h - 15, "UP/DN");
    DrawText(p, a.x + 2, a.yc + a.h - 15, "Dn");
  } else {
    DrawText(p, a.x + (cell.code == UpCounter ? 40 : 34), a.yc + a.h / 2 - 5, cell.Info().mnemonic);
    DrawText(p, a.x + 2, a.yc - 15, cell.code == UpCounter ? "Up" : "Dn");
  }
  // The reset label belongs to the last line. In the tag view it moves up by 50 / 3 = 16 units.
  DrawText(p, a.x + 2, a.yc + (lines - 1) * a.h - inset / 3 - 15, "R");
  DrawText(p, a.x + w2 - 10, a.yc - 15, "Q");
  DrawText(p, a.x + 5, a.yc + 2, Operand(cell));
}

void Cell(QPainter& p, const LadderBlockStore& block, const LadderLayout& layout, int column,
          int line, int rowY) {
  const LadderCell& cell = block.Cell(column, line);
  if (cell.code == Empty) return;
  const int half = layout.HalfLine();
  // In the plain view the operand stands at the top of the row (25 - 25 = 0). In the tall rows of
  // the tag view that would be far from the symbol, so it stands at 75 - 25 = 50.
  const int divisor = layout.TagView() ? 3 : 1;
  const At a{column * kColumnWidth, rowY, rowY + half, layout.LineHeight(),
             rowY + half - half / divisor};
  const Family family = cell.Info().family;
  if (family == Family::Counter) {
    // Part 1 draws the counter with its own operand; parts 3 and 5 add only theirs, each at its
    // own cell.
    if (cell.part == 1) Counter(p, cell, a, layout.RowInset());
    if (cell.part == 3 || cell.part == 5) DrawText(p, a.x + 5, a.yc + 2, Operand(cell));
  } else if (cell.Info().Cells() > 1) {
    if (cell.part == 1) Box(p, block, column, line, a);
  } else {
    OneCell(p, cell, a);
  }
  // A vertical link has drawn this line in OneCell already, and the later parts of a larger
  // element must not repeat the link of its first cell.
  if (cell.linksDown && cell.code != VerticalLink && cell.part <= 1) {
    Line(p, a.x, a.yc, a.x, a.yc + a.h);
  }
}

void TagComments(QPainter& p, const LadderBlockStore& block, const LadderLayout& layout, int column,
                 int line, int rowY) {
  const LadderCell& cell = block.Cell(column, line);
  if (!cell.TakesOperand()) return;
  std::string_view key = WithoutPadding(cell.operand);
  const TagComment* tag = block.FindOperandTag(key);
  if (!tag) return;
  // Under a contact or coil the lines follow its operand; under a box, its centre line.
  const int half = layout.HalfLine();
  const int operandRow = rowY + half - half / 3;
  const bool oneCell = cell.Info().Cells() == 1 && cell.code != SkipBlock && cell.code != End;
  const int reference = oneCell && !cell.linksDown ? operandRow : rowY + half;
  // Under a contact without a link down, the reference is rowY + 50, so the four lines start at
  // 85, 100, 115 and 130 below the row's top and the last ends at 145, within the row of 150.
  const int top = reference + layout.LineHeight() - layout.RowInset() - 65;
  for (int k = 0; k < 4; ++k) {
    DrawText(p, column * kColumnWidth + 5, top + kTagCommentSpacing * k, tag->comments[k]);
  }
}

}  // namespace

// Both directions of the mapping are built once, so a layout describes the block as it was at
// construction and must be made anew after an edit.
LadderLayout::LadderLayout(const LadderBlockStore& block, bool commentView, bool tagView)
    : rowOfLine_(kShownLines), tagViewAction_(tagView) {
  for (int line = 0; line < kShownLines; ++line) {
    // A comment stored for a line that does not end in an output gets no row.
    if (commentView && IsOutputInstructionLine(block, line) &&
        !block.lines[line].rungComment.empty()) {
      rows_.push_back({line, true});
    }
    rowOfLine_[line] = static_cast<int>(rows_.size());
    rows_.push_back({line, false});
  }
}

// Rows out of range give the nearest line. There is always one to give, since every shown line
// adds a row.
int LadderLayout::LineOfRow(int row) const {
  return rows_[std::clamp(row, 0, RowCount() - 1)].line;
}

// Unlike LineOfRow this does not clamp: a row out of range is no comment row.
bool LadderLayout::IsCommentRow(int row) const {
  return row >= 0 && row < RowCount() && rows_[row].comment;
}

int LadderLayout::RowOfLine(int line) const {
  return rowOfLine_[std::clamp(line, 0, kShownLines - 1)];
}

void DrawLadder(QPainter& painter, const LadderBlockStore& block, const LadderLayout& layout,
                int firstRow, int lastRow, bool gridDots) {
  const int h = layout.LineHeight();
  // Only the end is clamped, so callers may ask for rows past the last one; `firstRow` has to be a
  // real row.
  lastRow = std::min(lastRow, layout.RowCount() - 1);
  const int bottom = (lastRow - firstRow + 1) * h;
  painter.save();
  painter.setFont(LadderFont());
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);

  painter.drawLine(kLeftBusX - 1, 0, kLeftBusX - 1, bottom);
  painter.drawLine(kRightBusX + 4, 0, kRightBusX + 4, bottom);
  for (int row = firstRow; row <= lastRow; ++row) {
    const int y = (row - firstRow) * h;
    if (gridDots) {
      for (int x = 2 * kColumnWidth; x < kRightBusX; x += kColumnWidth) painter.drawPoint(x, y);
    }
    const int line = layout.LineOfRow(row);
    if (layout.IsCommentRow(row)) {
      painter.setPen(QColor(0, 0, 255));
      // The text starts 15 units below the row's top in the plain view and 30 + 75 = 105 below it
      // in the tag view, which keeps it near the rung that follows.
      DrawText(painter, kColumnWidth + 5,
               y + 30 - (layout.TagView() ? 0 : 15) + (layout.TagView() ? layout.HalfLine() : 0),
               block.lines[line].rungComment);
      painter.setPen(Qt::black);
      continue;
    }
    DrawText(painter, kLineNumberX - 15, y + layout.HalfLine() - 7, std::to_string(line + 1));
    // Each rail carries a short mark on every rung's centre line, which joins the rung's ends to
    // the rails: the output column ends short of the right rail.
    const int centre = y + layout.HalfLine();
    painter.drawLine(kLeftBusX - 1, centre, kLeftBusX + kBusMarkLength, centre);
    painter.drawLine(kRightBusX + 4 - kBusMarkLength, centre, kRightBusX + 4, centre);
    for (int column = kFirstColumn; column <= kOutputColumn; ++column) {
      Cell(painter, block, layout, column, line, y);
    }
    if (layout.TagView()) {
      painter.setPen(QColor(120, 120, 120));
      QFont italic("Times New Roman");
      italic.setPixelSize(kTagCommentSpacing);
      italic.setItalic(true);
      painter.setFont(italic);
      // A second pass over the columns, so that the font and pen change once for the row and not
      // for each cell.
      for (int column = kFirstColumn; column <= kOutputColumn; ++column) {
        TagComments(painter, block, layout, column, line, y);
      }
      painter.setFont(LadderFont());
      painter.setPen(Qt::black);
    }
  }
  painter.restore();
}

}  // namespace orvek::ladder
