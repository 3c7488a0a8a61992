/*
 * Works out where a tool's gesture starts and how large the object it makes becomes. SnapToolStart
 * and TrackTextToolRect take window pixels while the pointer moves; the other sizing functions
 * work in panel pixels, and edges are inclusive, which is why +1 and -1 recur. NewObjectRect gives
 * some kinds a size of their own whatever was dragged, FinishDraggedRectangle fits a rectangle to
 * the content of the edit buffer, and SnapNewObjectToGrid rounds one to the drawing grid.
 * AdjustPlacementOverlap is shared by several of these and shortens a rectangle in place.
 */
#include "studio/editing/placing_sizes.h"

#include <algorithm>
#include <cstdio>

#include "studio/editing/in_place_text.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/selection.h"

namespace orvek::editing {
namespace {

using K = ObjectTypeCode;

/// The screen area's right and bottom in window pixels, one past the last pixel.
Point AreaEnd(const EditorState& state) {
  const Rect area = state.ScreenArea();
  return {area.right + 1, area.bottom + 1};
}

Rect ToPanel(const EditorState& state, const Rect& window) {
  return state.zoom.WindowToPanelPixels(window);
}

// snprintf cuts a text that would pass the buffer, so a long type name shortens the message and
// does no harm.
std::string OutOfScreenText(ObjectTypeCode kind) {
  char text[200];
  std::snprintf(text, sizeof text,
                "Can not accept / edit the Object (%s).\nOtherwise the object will be out of "
                "Screen.",
                std::string(TypeNameOf(kind)).c_str());
  return text;
}

/// One row of `columns` cells at the rectangle's top-left, moved back to end on the usable edge
/// when the user agrees.
Status FitRow(const EditorState& state, os::Prompts& prompts, ObjectTypeCode kind, int fontCode,
              int columns, Rect& panel) {
  const CellSize cell = PanelCell(state, fontCode);
  const Point limit = TextLimit(state, fontCode);
  Rect rect = Rect::At(panel.TopLeft(), {std::max(1, columns) * cell.width, cell.height});
  if (rect.right > limit.x) {
    // Cancelling returns before `panel` is written, so the caller's rectangle is unchanged; the
    // same holds for the refusal below.
    if (!AskAdjustObjectToFit(prompts)) return Cancelled();
    // Moves the row left by just the excess: a right edge at 330 with a limit of 319 shifts it by
    // 11. If that puts the left edge below 0, the row is wider than the usable area and cannot
    // fit.
    rect = rect.Moved(limit.x - rect.right, 0);
    if (rect.left < 0) return Refusal{OutOfScreenText(kind)};
  }
  panel = rect;
  return {};
}

/// A text of `length` characters from the rectangle's top-left: one row, or the width to the
/// usable edge and as many rows as it needs.
void FitText(const EditorState& state, int fontCode, std::size_t length, Rect& panel) {
  const CellSize cell = PanelCell(state, fontCode);
  const Point limit = TextLimit(state, fontCode);
  // An empty text still takes one cell, which also keeps the column count above zero for the
  // division below.
  const int needed = std::max(1, static_cast<int>(length));
  const int available = std::max(1, (limit.x - panel.left + 1) / cell.width);
  const int columns = std::min(needed, available);
  // Rounds up to whole rows: 25 characters with 10 columns available need (25 + 9) / 10 = 3 rows.
  const int rows = (needed + columns - 1) / columns;
  panel = Rect::At(panel.TopLeft(), {columns * cell.width, rows * cell.height});
}

// Expects 0 to 9 or a capital letter, where A counts as 10.
int DigitValue(char digit) { return digit >= 'A' ? digit - 'A' + 10 : digit - '0'; }

}  // namespace

// The last panel pixel that text may use. The margins are taken at the smallest zoom: a width of
// 320 with a right margin of 4 gives 320 - 1 - 4 = 315.
Point TextLimit(const EditorState& state, int fontCode) {
  const CharacterMargins margins = ComputeCharacterMargins(state.display, fontCode, kMinZoom);
  return {state.geometry.width - 1 - margins.right, state.geometry.height - 1 - margins.bottom};
}

Point SnapToolStart(const EditorState& state, int code, Point window) {
  const Zoom& zoom = state.zoom;
  const Point end = AreaEnd(state);
  Point p = window;
  if (code == tool::kLine || code == tool::kPolygon) {
    p = {std::min(p.x, end.x - 1), std::min(p.y, end.y - 1)};
  }
  if (ToolHas(code, kStartsOnCell, state.TextDisplay())) {
    const CellSize cell = state.Cell(state.style.font);
    const CharacterMargins margins = state.Margins(state.style.font);
    int y = p.y;
    // A press in the bottom margin is lifted onto the last full row. With an end of 128, a margin
    // of 8 and cells 20 high, y = 125 becomes 117 and snaps to 100; without this it would snap to
    // 120, where no whole row fits.
    if (y > end.y - margins.bottom - 1) y -= margins.bottom;
    // Columns are counted from the left margin, but rows from the top of the area without a
    // margin.
    return {margins.left + cell.width * ((p.x - margins.left) / cell.width),
            cell.height * (y / cell.height)};
  }
  // A touch area lies on the touch cells whatever the grid settings are, so this comes before the
  // general grid rules.
  if (code == tool::kTouchArea) {
    const int w = zoom.Whole() * state.grid.touchCellWidth;
    const int h = zoom.Whole() * state.grid.touchCellHeight;
    if (w <= 0 || h <= 0) return p;
    return {w * (p.x / w), h * (p.y / h)};
  }
  if (!ToolHas(code, kStartsOnGrid, state.TextDisplay())) return p;
  // The zoom step is applied first and the grid after it, so that the grid has the last word. The
  // drawing grid wins over the touch grid, as it does for the other corner in
  // PlaceGesture::SnapCorner.
  p = {zoom.SnapToZoomStep(p.x), zoom.SnapToZoomStep(p.y)};
  if (const Point step = state.SnapStep(); step.x > 0 && step.y > 0) {
    return {p.x / step.x * step.x, p.y / step.y * step.y};
  }
  if (state.grid.snapToTouchGrid) {
    const int w = zoom.Whole() * state.grid.touchCellWidth;
    const int h = zoom.Whole() * state.grid.touchCellHeight;
    if (w > 0 && h > 0) return {p.x / w * w, p.y / h * h};
  }
  return p;
}

std::optional<Rect> TrackTextToolRect(const EditorState& state, const Screen& screen,
                                      const ScreenObject* except, int fontCode, Point start,
                                      Point corner) {
  // Only a drag to the right and down makes a text rectangle; any other gives none, and
  // PlaceGesture then treats it as a click.
  if (start.x >= corner.x || start.y >= corner.y) return std::nullopt;
  const CellSize cell = state.Cell(fontCode);
  const CharacterMargins margins = state.Margins(fontCode);
  const Point end = AreaEnd(state);
  // The edges end just before the cell under the pointer. With no left margin and cells 8 wide, a
  // corner at x = 45 gives 8 * 5 - 1 = 39.
  Rect window{start.x, start.y,
              margins.left + cell.width * ((corner.x - margins.left) / cell.width) - 1,
              cell.height * (corner.y / cell.height) - 1};
  // The older models' last cell reaches the margin; the newer keep a few pixels clear of it.
  const bool older = state.productId < 501;
  window.right = std::min(window.right, end.x - margins.right - (older ? 1 : 3));
  window.bottom = std::min(window.bottom, end.y - margins.bottom - (older ? 1 : 4));
  // A drag that does not complete a cell ends up here: from a start at 40, the right edge of 39
  // lies before the left one.
  if (window.right < window.left || window.bottom < window.top) return std::nullopt;
  Rect panel = ToPanel(state, window);
  const CellSize panelCell = PanelCell(state, fontCode);
  // The edges are inclusive, so the division comes out one short: 0 to 23 with cells 8 wide gives
  // 23 / 8 + 1 = 3 columns.
  TextArea area{panel.TopLeft(), (panel.right - panel.left) / panelCell.width + 1,
                (panel.bottom - panel.top) / panelCell.height + 1};
  // The text must fit in an object, so the area is cut to its capacity and the new row count is
  // carried back into the bottom edge.
  if (area.Capacity() > static_cast<int>(objects::kMaxObjectText)) {
    LimitTextCells(area);
    panel.bottom = panel.top + area.rows * panelCell.height - 1;
  }
  AdjustPlacementOverlap(state, screen, except, panel, panelCell.height);
  return panel;
}

void AdjustPlacementOverlap(const EditorState& state, const Screen& screen,
                            const ScreenObject* except, Rect& panel, int cellHeight) {
  if (state.display == model::DisplayClass::Graphic128x64) return;
  const bool keypadsProtected = !screen.IsPopup();
  // Reads `panel` by reference, so the second call below tests the rectangle as already shortened
  // by the first.
  const auto blocking = [&]() -> const ScreenObject* {
    if (state.TextDisplay()) return FindOverlappingObject(screen, except, panel);
    for (const auto& object : screen.objects) {
      if (object.get() != except && object->rect.Overlaps(panel) &&
          IsProtectedFromOverlap(*object, keypadsProtected)) {
        return object.get();
      }
    }
    return nullptr;
  };
  if (!state.TextDisplay()) panel = panel.Intersection(state.DisplayRect());
  const ScreenObject* below = blocking();
  if (below == nullptr) return;
  // The bottom stops above the blocking object but keeps at least one row. With a top of 40 and
  // cells 16 high, an object at 100 gives a bottom of 99, while one at 50 gives 55.
  panel.bottom = std::max(panel.top + cellHeight - 1, below->rect.top - 1);
  // Whatever still blocks after the shortening limits the width. One pixel column is always kept,
  // so the result can still overlap and is no substitute for CheckPlacementOverlap.
  if (const ScreenObject* beside = blocking()) {
    panel.right = std::max(panel.left, beside->rect.left - 1);
  }
}

// Counts the characters a value needs: its digits, then one each for a decimal point and a sign. A
// signed value with 5 digits and decimals set to 2 gives 5 + 1 + 1 = 7.
int RegisterFieldWidth(const EditorState& state, formats::DataType type,
                       formats::FormatCode format) {
  using formats::DataType;
  int width = DigitValue(format.digits);
  if (format.decimals != '0' || type == DataType::Binary) ++width;
  if (type == DataType::Signed || type == DataType::Float) ++width;
  if (!state.ev3 && type == DataType::Float && format.decimals == '0') ++width;
  return width;
}

bool AskAdjustObjectToFit(os::Prompts& prompts) {
  return prompts.Confirm(
      {"Not enough space for an object.\nPress OK to adjust such that complete "
       "object will appear.\nPress CANCEL to cancel the operation.",
       "Error", os::Choices::OkCancel});
}

Status FinishDraggedRectangle(const EditorState& state, os::Prompts& prompts, ObjectTypeCode kind,
                              const objects::ObjectEditBuffer& buffer, Rect& panel) {
  const int font = buffer.textFont;
  switch (kind) {
    case K::Time:
      // Hours and minutes take five characters, as in 12:45; any other format gets room for eight.
      return FitRow(state, prompts, kind, font,
                    buffer.timeFormat == formats::TimeFormat::HoursMinutes ? 5 : 8, panel);
    case K::Date:
      return FitRow(state, prompts, kind, font, buffer.showDayOfWeek ? 12 : 8, panel);
    case K::CoilEntry:
    case K::PopupCoilEntry:
    case K::CoilDisplay:
      // The field is sized for the longer of the two texts, so that it fits in either state.
      FitText(state, font, std::max(buffer.onText.size(), buffer.offText.size()), panel);
      return {};
    case K::RegisterText: {
      // An empty list leaves the length at 0, which FitText turns into one cell.
      std::size_t longest = 0;
      for (const auto& entry : buffer.registerTextList) {
        longest = std::max(longest, entry.text.size());
      }
      FitText(state, font, longest, panel);
      return {};
    }
    case K::RegisterEntry:
    case K::PopupRegisterEntry:
    case K::RegisterDisplay:
      if (buffer.dataType == formats::DataType::Ascii) {
        // One row as wide as the value's length, within the display.
        const CellSize cell = PanelCell(state, font);
        const Rect display = state.DisplayRect();
        const int columns = std::max(1, static_cast<int>(buffer.ascii.length));
        panel = {panel.left, panel.top,
                 std::min(display.right, panel.left + columns * cell.width - 1),
                 std::min(display.bottom, panel.top + cell.height - 1)};
        return {};
      }
      return FitRow(state, prompts, kind, font,
                    RegisterFieldWidth(state, buffer.dataType, buffer.formatCode), panel);
    default:
      return {};
  }
}

Rect NewObjectRect(const EditorState& state, const Screen& screen, ObjectTypeCode kind,
                   const Rect& gesture) {
  const int font = state.style.font;
  const CellSize cell = PanelCell(state, font);
  const Point limit = TextLimit(state, font);
  const Rect display = state.DisplayRect();
  // For the kinds with a size of their own only the top-left of the gesture counts; the dragged
  // size is ignored.
  const Point start = gesture.TopLeft();
  Rect rect = gesture;
  switch (kind) {
    case K::Error:
      rect = {start.x, start.y, std::min(limit.x, start.x + 8 * cell.width - 1),
              std::min(limit.y, start.y + 2 * cell.height - 1)};
      AdjustPlacementOverlap(state, screen, nullptr, rect, cell.height);
      return rect;
    case K::AlarmWindow:
    case K::HistoryAlarmWindow: {
      const bool history = kind == K::HistoryAlarmWindow;
      // Ten cells wide. The history window reaches down to the text limit, the other one takes two
      // rows.
      rect = {start.x, start.y, start.x + 10 * cell.width - 1,
              history ? limit.y : start.y + 2 * cell.height - 1};
      // A window that passes the screen's edge moves back to end five pixels inside it. The
      // edges here are the last pixels, one short of the edges that the rule counts from.
      if (rect.right > limit.x - 1 || rect.bottom > limit.y - 1) {
        // With a display edge of 319, a right edge at 330 moves by 319 - 4 - 330 = -15 and ends at
        // 315.
        if (rect.right > display.right - 1) rect = rect.Moved(display.right - 4 - rect.right, 0);
        if (rect.bottom > display.bottom) {
          rect = rect.Moved(0, display.bottom - 4 - rect.bottom);
          // If the move up would start the window above the screen, the top is pinned to 0 and the
          // bottom stays, so the window becomes lower.
          if (!history && rect.top < 0) rect.top = 0;
        }
      }
      return rect;
    }
    case K::SingleBar:
      if (state.TextDisplay()) {
        rect = {start.x, start.y, std::min(display.right, start.x + 8 * cell.width - 1),
                std::min(display.bottom, start.y + cell.height - 1)};
        AdjustPlacementOverlap(state, screen, nullptr, rect, cell.height);
        return rect;
      }
      return Rect{start.x, start.y, start.x + 24, start.y + 64}.Intersection(display);
    case K::TouchArea:
      switch (state.display) {
        case model::DisplayClass::Graphic128x64:
          return Rect{start.x, start.y, start.x + 15, start.y + 17}.Intersection(display);
        case model::DisplayClass::Graphic240x128:
          return Rect{start.x, start.y, start.x + 14, start.y + 17}.Intersection(display);
        default:
          if (!state.largeScreen) return gesture;
          return Rect{start.x, start.y, start.x + 15, start.y + 23}.Intersection(display);
      }
    default:
      return gesture;
  }
}

Rect SnapNewObjectToGrid(const EditorState& state, const ScreenObject& object, Rect panel) {
  const int gx = state.grid.stepX;
  const int gy = state.grid.stepY;
  // Zero or negative steps are turned away here, before the divisions below. Texts, bitmaps and
  // objects that cannot be resized keep their rectangle.
  if (!state.grid.snapToDrawingGrid || gx <= 0 || gy <= 0 ||
      IsTextCellObject(&object, state.TextDisplay()) || object.Kind() == K::Bitmap ||
      !CanResizeObject(object, 1)) {
    return panel;
  }
  // Rounds up to whole steps: with a step of 8, 21 becomes 24 and 24 stays 24.
  const auto wholeSteps = [](int length, int step) { return (length + step - 1) / step * step; };
  // The size is measured before left and top are snapped, or their shift would be counted into it.
  // With a step of 8, a span from 13 to 34 is 21 long, becomes 24 and ends up from 8 to 32.
  const int width = wholeSteps(panel.right - panel.left, gx);
  const int height = wholeSteps(panel.bottom - panel.top, gy);
  panel.left = panel.left / gx * gx;
  panel.top = panel.top / gy * gy;
  panel.right = panel.left + width;
  panel.bottom = panel.top + height;
  return panel;
}

}  // namespace orvek::editing
