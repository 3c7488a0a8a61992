/*
 * Lays out the cell area for a text typed on the canvas and edits the text key by key. A click or
 * a drag yields a TextArea in panel pixels, which TextTyping takes with a cell size. Each change
 * to the text goes through Store, which caps the length and refits the rectangle unless the area
 * was dragged. Every key then ends in Clamp, which brings the caret and the first shown position
 * back into range.
 */
#include "studio/editing/in_place_text.h"

#include <algorithm>

namespace orvek::editing {
namespace {

constexpr int kMaxText = static_cast<int>(objects::kMaxObjectText);

}  // namespace

void LimitTextCells(TextArea& area) {
  // Columns are settled first because the row limit divides by them. The product then never
  // exceeds kMaxText: if that were 100, 30 columns would leave at most 3 rows.
  area.columns = std::clamp(area.columns, 1, kMaxText);
  area.rows = std::max(1, std::min(area.rows, kMaxText / area.columns));
}

CellSize PanelCell(const EditorState& state, int fontCode) {
  // Taken at 1:1 so that the size is in panel pixels whatever the canvas zoom.
  return ComputeTextCellSize(fontCode, kMinZoom, state.TextDisplay());
}

// The area runs from the click towards the right and bottom margins. With a width of 320, a right
// margin of 2 and 6-pixel cells, a click at x 101 gives 215 / 6 + 1 = 36 columns.
TextArea TextAreaForClick(const EditorState& state, Point at, int fontCode) {
  const CellSize cell = PanelCell(state, fontCode);
  const CharacterMargins margins = ComputeCharacterMargins(state.display, fontCode, kMinZoom);
  TextArea area;
  area.topLeft = at;
  // At the screen's right or bottom edge these come out at 0 or less; a text is at least one
  // cell, so nothing later divides by a zero count.
  area.columns = std::max(1, (state.geometry.width - margins.right - at.x - 2) / cell.width + 1);
  area.rows = std::max(1, (state.geometry.height - margins.bottom - at.y - 2) / cell.height + 1);
  LimitTextCells(area);
  return area;
}

TextArea TextAreaForDrag(const EditorState& state, const Rect& panel, int fontCode) {
  const CellSize cell = PanelCell(state, fontCode);
  TextArea area;
  area.topLeft = panel.TopLeft();
  // The right edge is inclusive and a started cell counts whole. With 6-pixel cells, 10 to 27
  // gives 3 columns and 10 to 28 gives 4.
  area.columns = std::max(1, (panel.right - panel.left) / cell.width + 1);
  area.rows = std::max(1, (panel.bottom - panel.top) / cell.height + 1);
  LimitTextCells(area);
  return area;
}

TextTyping::TextTyping(objects::TextObject& object, TextArea area, CellSize cell, bool dragged,
                       bool scrolling)
    : object_(object), area_(area), cell_(cell), dragged_(dragged), scrolling_(scrolling) {
  // CaretCell and Grow divide by the column count, so it must be at least 1 whatever area the
  // caller passes.
  area_.columns = std::max(1, area_.columns);
  area_.rows = std::max(1, area_.rows);
  // A dragged area fixes the rectangle at its full size now; otherwise it starts around the
  // present text and grows with it.
  if (dragged_) {
    object_.rect = {area_.topLeft.x, area_.topLeft.y,
                    area_.topLeft.x + area_.columns * cell_.width - 1,
                    area_.topLeft.y + area_.rows * cell_.height - 1};
  } else {
    Grow(false);
  }
}

Point TextTyping::CaretCell() const {
  // Counts from the first shown position. With 10 columns, a window start of 10 and position 25,
  // the caret is at column 5 of row 1.
  const int shown = position_ - windowStart_;
  return {shown % area_.columns, shown / area_.columns};
}

void TextTyping::Store() {
  if (object_.text.size() > objects::kMaxObjectText) object_.text.resize(objects::kMaxObjectText);
  if (!dragged_) Grow(false);
}

bool TextTyping::Grow(bool typing) {
  // While typing, the character about to be added is counted too, so a refusal comes before the
  // text or rectangle changes. With 10 columns, 10 characters take one row and 11 take two; an
  // empty text keeps one cell.
  const int n = static_cast<int>(object_.text.size()) + (typing ? 1 : 0);
  if (typing && n > area_.Capacity()) return false;
  const Point at = area_.topLeft;
  int columns = std::max(1, std::min(n, area_.columns));
  int rows = n <= area_.columns ? 1 : (n - 1) / area_.columns + 1;
  object_.rect = {at.x, at.y, at.x + columns * cell_.width - 1, at.y + rows * cell_.height - 1};
  return true;
}

bool TextTyping::TypeInPlaceChar(char c) {
  std::string& text = object_.text;
  const int length = static_cast<int>(text.size());
  // Scrolling lifts the limit of the visible area but not that of kMaxText. Overwriting adds no
  // length, so it is still allowed when full.
  const bool full = length >= kMaxText || (length >= area_.Capacity() && !scrolling_);
  if (position_ < length) {
    if (insertMode) {
      if (full) return false;
      text.insert(text.begin() + position_, c);
    } else {
      text[static_cast<std::size_t>(position_)] = c;
    }
  } else {
    if (full || position_ >= kMaxText) return false;
    if (!dragged_ && !Grow(true)) return false;
    text.push_back(c);
  }
  Store();
  // The caret moves only after the text has changed, since Right stops at the text's end.
  EditInPlaceKey(TextKey::Right);
  return true;
}

void TextTyping::Clamp() {
  const int length = static_cast<int>(object_.text.size());
  position_ = std::clamp(position_, 0, length);
  // Without scrolling the caret must stay on a visible cell: in a full area of 20 cells it rests
  // on position 19, not 20.
  if (!scrolling_) position_ = std::min(position_, area_.Capacity() - 1);
  // Scrolling text shows whole rows from the window start.
  const int capacity = area_.Capacity();
  while (position_ - windowStart_ >= capacity) windowStart_ += area_.columns;
  while (position_ < windowStart_) windowStart_ -= area_.columns;
  windowStart_ = std::max(0, windowStart_);
}

void TextTyping::EditInPlaceKey(TextKey key) {
  std::string& text = object_.text;
  const int length = static_cast<int>(text.size());
  switch (key) {
    case TextKey::Left:
      position_ = std::max(0, position_ - 1);
      break;
    case TextKey::Right:
      if (position_ < length) ++position_;
      break;
    case TextKey::Up:
      if (position_ >= area_.columns) position_ -= area_.columns;
      break;
    case TextKey::Down:
      // The caret stays put unless the text reaches the same column one row down. With 10 columns
      // and 23 characters, position 13 moves to 23 but 14 stays.
      if (position_ + area_.columns <= length) position_ += area_.columns;
      break;
    case TextKey::Home:
      position_ = 0;
      break;
    case TextKey::End:
      position_ = length;
      break;
    case TextKey::Backspace:
      // Backspace steps back and then deletes like Delete, so at the start it must leave before
      // the fall through or it would remove the first character.
      if (position_ == 0) break;
      --position_;
      [[fallthrough]];
    case TextKey::Delete:
      if (position_ < static_cast<int>(text.size())) {
        text.erase(text.begin() + position_);
        Store();
      }
      break;
    case TextKey::Enter:
      break;
  }
  Clamp();
}

}  // namespace orvek::editing
