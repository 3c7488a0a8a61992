// The picture of a block: one routine draws it for the screen and for paper.
#pragma once

#include <string>
#include <vector>

#include <QFont>

#include "ladder/block/block_store.h"

class QPainter;

namespace orvek::ladder {

inline constexpr int kColumnWidth = 50;
inline constexpr int kLeftBusX = 50;
inline constexpr int kRightBusX = 600;
inline constexpr int kLineNumberX = 20;
/// The picture's width: the line numbers, the ladder and a margin.
inline constexpr int kPictureWidth = 640;
/// The tag view's comment lines under an element: their font's height and their distance.
inline constexpr int kTagCommentSpacing = 15;
/// Only the editable lines are numbered and shown.
inline constexpr int kShownLines = 256;

/// How lines are laid out in rows: in the comment view a commented line gets a row above it for
/// its comment, and the tag view makes every row tall enough for the comments of its operands.
class LadderLayout {
 public:
  LadderLayout(const LadderBlockStore& block, bool commentView, bool tagView);

  int LineHeight() const { return tagViewAction_ ? 150 : 50; }
  int HalfLine() const { return LineHeight() / 2; }
  int RowInset() const { return tagViewAction_ ? 50 : 0; }
  bool TagView() const { return tagViewAction_; }

  int RowCount() const { return static_cast<int>(rows_.size()); }
  /// The line that a row shows; a comment row gives the line it describes.
  int LineOfRow(int row) const;
  bool IsCommentRow(int row) const;
  int RowOfLine(int line) const;

 private:
  struct Row {
    int line;
    bool comment;
  };
  std::vector<Row> rows_;
  std::vector<int> rowOfLine_;
  bool tagViewAction_;
};

/// The font of the element texts.
QFont LadderFont();

/// A text that a box shows on its line, `x` units right of the box's first cell.
struct BoxText {
  int x;
  std::string text;
};
/// The operands, the mnemonic and the arrow of the box whose first cell is at (column, line), left
/// to right.
std::vector<BoxText> BoxTexts(const LadderBlockStore& block, int column, int line);

/// Draws the rows from `firstRow` to `lastRow` in logical units, row `firstRow` at the top. The
/// grid dots show in edit mode.
void DrawLadder(QPainter& painter, const LadderBlockStore& block, const LadderLayout& layout,
                int firstRow, int lastRow, bool gridDots);

}  // namespace orvek::ladder
