// Typing a text object on the canvas, one character a cell: the text area of a click or a drag,
// insert and overtype, the caret, and a rectangle that grows with the text.
#pragma once

#include <string>

#include "studio/editing/editor_state.h"
#include "studio/objects/text_kinds.h"

namespace orvek::editing {

/// Where a text is typed: its top-left in panel pixels and its size in cells.
struct TextArea {
  Point topLeft;
  int columns = 1;
  int rows = 1;
  int Capacity() const { return columns * rows; }
};

/// The cell of a font in panel pixels.
CellSize PanelCell(const EditorState& state, int fontCode);

/// Keeps an area at the most characters a text holds, giving up rows.
void LimitTextCells(TextArea& area);

/// The area of a single click: from the point to the screen's usable edge. Never less than one
/// cell, even at the very edge, and never more than the most characters a text holds.
TextArea TextAreaForClick(const EditorState& state, Point panel, int fontCode);
/// The area of a dragged rectangle.
TextArea TextAreaForDrag(const EditorState& state, const Rect& panel, int fontCode);

enum class TextKey { Left, Right, Up, Down, Home, End, Backspace, Delete, Enter };

class TextTyping {
 public:
  /// `dragged` keeps the rectangle as it is; otherwise it grows with the text.
  TextTyping(objects::TextObject& object, TextArea area, CellSize cell, bool dragged,
             bool scrolling);

  objects::TextObject& Object() const { return object_; }
  const std::string& Text() const { return object_.text; }
  int Position() const { return position_; }
  const TextArea& Area() const { return area_; }
  /// The caret's cell, from the area's top-left.
  Point CaretCell() const;

  bool insertMode = true;

  /// Types one character at the caret; false when it does not fit.
  bool TypeInPlaceChar(char c);
  void EditInPlaceKey(TextKey key);

 private:
  void Store();
  bool Grow(bool typing);
  void Clamp();

  objects::TextObject& object_;
  TextArea area_;
  CellSize cell_;
  bool dragged_;
  bool scrolling_;
  int position_ = 0;
  int windowStart_ = 0;
};

}  // namespace orvek::editing
