// The commands that arrange the selection: alignment, spacing, equal sizes, rotation, groups,
// layers and style.
#include <algorithm>
#include <map>

#include "studio/editing/in_place_text.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/screen_editing.h"
#include "studio/objects/shape_kinds.h"

namespace orvek::editing {

// Returns the shift that aligns the unit, not its new position, so the same result can be applied
// to every member of a group. The axis that the alignment does not concern stays 0.
Point AlignObject(Alignment alignment, const Rect& reference, const Rect& unit) {
  switch (alignment) {
    case Alignment::Top:
      return {0, reference.top - unit.top};
    case Alignment::Bottom:
      return {0, reference.bottom - unit.bottom};
    case Alignment::Right:
      return {reference.right - unit.right, 0};
    case Alignment::Left:
      return {reference.left - unit.left, 0};
    case Alignment::MiddleVertical:
      return {0, reference.top + (reference.bottom - reference.top) / 2 -
                     (unit.bottom - unit.top) / 2 - unit.top};
    // The halves are rounded down separately. A reference from 10 to 50 and a unit from 0 to 11
    // give 10 + 20 - 5 - 0 = 25, so the unit lands on 25 to 36.
    case Alignment::MiddleHorizontal:
      return {reference.left + (reference.right - reference.left) / 2 -
                  (unit.right - unit.left) / 2 - unit.left,
              0};
  }
  return {};
}

namespace {

/// An aligned rectangle's moved edge lands on the touch grid for a touch area and, on models
/// before EV3, on the character cells for a text-type object; the size is kept.
Rect SnapAligned(const EditorState& state, const ScreenObject& object, Alignment alignment,
                 Rect r) {
  // A cell size of 0 stands for "no grid" and is kept by objects that are neither touch areas nor
  // text on a model before EV3.
  int cellWidth = 0;
  int cellHeight = 0;
  int leftMargin = 0;
  if (object.Kind() == ObjectTypeCode::TouchArea) {
    cellWidth = state.grid.touchCellWidth;
    cellHeight = state.grid.touchCellHeight;
  } else if (!state.ev3 && IsTextCellObject(&object, state.TextDisplay())) {
    // An object that is not a panel object has no font of its own and is measured with font 0.
    const auto* panel = objects::AsPanelObject(object);
    const int font = panel != nullptr ? panel->font : 0;
    const CellSize cell = PanelCell(state, font);
    cellWidth = cell.width;
    cellHeight = cell.height;
    leftMargin = ComputeCharacterMargins(state.display, font, kMinZoom).left;
  }
  // Without a cell there is nothing to snap to; the test also keeps the divisions below from
  // dividing by zero.
  if (cellWidth <= 0 || cellHeight <= 0) return r;
  int dx = 0;
  int dy = 0;
  switch (alignment) {
    case Alignment::Bottom:
      // The bottom edge goes to the last pixel of the cell it lies in: with cells of 8, a bottom
      // of 50 gives 8 * (6 + 1) - 1 - 50 = 5 and moves to 55.
      dy = cellHeight * (r.bottom / cellHeight + 1) - 1 - r.bottom;
      break;
    case Alignment::Right:
      dx = leftMargin + cellWidth * ((r.right - leftMargin) / cellWidth + 1) - 1 - r.right;
      break;
    case Alignment::Left:
    case Alignment::MiddleHorizontal:
      // The left edge goes back to the start of its cell, counted from the margin: with cells of 8
      // and a margin of 2, a left of 21 gives 2 + 8 * 2 - 21 = -3 and moves to 18. Centred objects
      // snap by this edge too.
      dx = leftMargin + cellWidth * ((r.left - leftMargin) / cellWidth) - r.left;
      break;
    case Alignment::Top:
    case Alignment::MiddleVertical:
      dy = cellHeight * (r.top / cellHeight) - r.top;
      break;
  }
  return r.Moved(dx, dy);
}

}  // namespace

bool ScreenEditing::Align(Alignment alignment) {
  if (selection_.Empty()) return false;
  const Screen& screen = CurrentScreen();
  // The reference is taken once, before anything moves. The new rectangles are collected and
  // applied together at the end, so every group is measured at its old place too.
  const Rect reference = selection_.PanelRect();
  std::vector<std::pair<ScreenObject*, Rect>> rects;
  std::map<std::uint32_t, Point> groupShift;
  for (ScreenObject* object : selection_.Objects()) {
    Point shift;
    // The first member met works out the shift for the whole group's rectangle, and the others
    // reuse it. Aligning each member by its own rectangle would pull the group apart.
    if (object->group != model::kNoGroup && groupShift.count(object->group) > 0) {
      shift = groupShift[object->group];
    } else {
      shift = AlignObject(alignment, reference, LoadGroupRect(screen, *object));
      if (object->group != model::kNoGroup) groupShift[object->group] = shift;
    }
    rects.emplace_back(
        object, SnapAligned(state_, *object, alignment, object->rect.Moved(shift.x, shift.y)));
  }
  SetRects(rects, UndoKind::MovedSized);
  return true;
}

// The callers make sure of at least three objects; front, back and the division by count - 1 rely
// on that.
void ScreenEditing::Space(bool across) {
  const auto start = [across](const ScreenObject& object) {
    return across ? object.rect.left : object.rect.top;
  };
  // The sort puts the selection itself in order of position, so that front and back are the
  // outermost objects and the index is the place in the row.
  selection_.SortBy(start);
  const auto& chosen = selection_.Objects();
  const int count = static_cast<int>(chosen.size());
  const int first = start(*chosen.front());
  const int distance = start(*chosen.back()) - first;
  // Passing this test means that the distance exceeds the count, so the step below is at least 1
  // pixel and no two targets coincide.
  if (distance <= count) return;
  std::vector<std::pair<ScreenObject*, Rect>> rects;
  // The first and the last object keep their place, though the step does not divide evenly.
  for (int i = 1; i + 1 < count; ++i) {
    ScreenObject* object = chosen[static_cast<std::size_t>(i)];
    // A grouped object stays where it is but still uses up its index, so the others leave its
    // place in the row free.
    if (object->group != model::kNoGroup) continue;
    // Starts are spaced evenly, not the gaps between objects. Four objects starting from 10 to 110
    // get a step of 33 and targets of 43 and 76; the rest of the division falls before the last
    // one.
    const int target = first + (distance / (count - 1)) * i;
    const int shift = target - start(*object);
    // A line moves with its points as they are, whichever way it slants.
    rects.emplace_back(object,
                       across ? object->rect.Moved(shift, 0) : object->rect.Moved(0, shift));
  }
  SetRects(rects, UndoKind::MovedSized);
}

// True means that enough objects were selected, even if Space found too little distance and moved
// nothing.
bool ScreenEditing::SpaceAcross() {
  if (selection_.Count() < 3) return false;
  Space(true);
  return true;
}

bool ScreenEditing::SpaceVertical() {
  if (selection_.Count() < 3) return false;
  Space(false);
  return true;
}

bool ScreenEditing::MakeSame(bool width, bool height) {
  if (selection_.Count() < 2) return false;
  // The last object in the selection's order sets the size for the others.
  const ScreenObject& last = *selection_.Objects().back();
  // This is the distance between the edges, one less than the pixels covered, so it can be added
  // to left directly.
  const int referenceWidth = last.rect.right - last.rect.left;
  const int referenceHeight = last.rect.bottom - last.rect.top;
  const Rect display = state_.DisplayRect();
  std::vector<std::pair<ScreenObject*, Rect>> rects;
  for (ScreenObject* object : selection_.Objects()) {
    // Lines, group members and objects of fixed size are passed over without a message; the rest
    // are still changed.
    if (object->Kind() == ObjectTypeCode::Line || object->group != model::kNoGroup ||
        !CanResizeObject(*object, selection_.Count())) {
      continue;
    }
    Rect rect = object->rect;
    // A reference of zero extent leaves this dimension alone. An object that would pass the
    // display is moved back, not cut: left 300 with a width of 40 gives 300 to 340, and a display
    // ending at 319 moves it to 279 to 319.
    if (width && referenceWidth != 0) {
      rect.right = rect.left + referenceWidth;
      if (rect.right > display.right) rect = rect.Moved(display.right - rect.right, 0);
    }
    if (height && referenceHeight != 0) {
      rect.bottom = rect.top + referenceHeight;
      if (rect.bottom > display.bottom) rect = rect.Moved(0, display.bottom - rect.bottom);
    }
    rects.emplace_back(object, rect);
  }
  SetRects(rects, UndoKind::MovedSized);
  return true;
}

bool ScreenEditing::MakeSameWidth() { return MakeSame(true, false); }
bool ScreenEditing::MakeSameHeight() { return MakeSame(false, true); }
bool ScreenEditing::MakeSameSize() { return MakeSame(true, true); }

// Turns only the first selected object, by a quarter. A refusal comes before the undo record and
// before any change.
bool ScreenEditing::RotateRight() {
  ScreenObject* object = selection_.First();
  if (object == nullptr) return false;
  const Refusal noRoom{"Not enough space to rotate.\nRotation is cancelled."};
  const Rect r = object->rect;
  const int W = state_.geometry.width;
  const int H = state_.geometry.height;
  const int w = r.right - r.left + 1;
  const int h = r.bottom - r.top + 1;
  // After a quarter turn the width needs the height of the display and the other way round, so the
  // sides are compared crosswise.
  if (w > H || h > W) return prompts_.Report(noRoom);
  const int cx = (r.right - r.left) / 2 + r.left;
  const int cy = (r.bottom - r.top) / 2 + r.top;
  auto* points = dynamic_cast<objects::PointsObject*>(object);
  // Points turn about the centre and are not shifted afterwards, so the turned shape must fit
  // around that centre as it is: half the height to the left and right, half the width above and
  // below. Other objects can be pushed back inside instead.
  if (points != nullptr && (cx < r.bottom - cy || W - cx - 1 < r.bottom - cy || cy < r.right - cx ||
                            H - cy - 1 < r.right - cx)) {
    return prompts_.Report(noRoom);
  }
  // The half sides change places around the same centre. A rectangle from 10 to 50 across and 20
  // to 40 down has its centre at 30, 30, with a = 10 and b = 20, and becomes 20 to 40 across and
  // 10 to 50 down.
  const int a = (r.bottom - r.top + 1) / 2;
  const int b = (r.right - r.left + 1) / 2;
  Rect turned{cx - a, cy - b, cx + a, cy + b};
  // The size is kept from before the corrections, because each one rebuilds the opposite edge from
  // it.
  const int newWidth = turned.Width();
  const int newHeight = turned.Height();
  if (turned.left < 0) turned = {0, turned.top, newWidth - 1, turned.bottom};
  if (turned.top < 0) turned = {turned.left, 0, turned.right, newHeight - 1};
  if (turned.right >= W) turned = {W - newWidth, turned.top, W - 1, turned.bottom};
  if (turned.bottom >= H) turned = {turned.left, H - newHeight, turned.right, H - 1};
  // The undo record must come before the points and the rectangle change, or it would hold the
  // turned object.
  RecordUndoOrConfirm(UndoKind::Rotated, {object});
  if (points != nullptr) objects::RotatePointList(points->points, {cx, cy}, 90);
  object->rect = turned;
  KeepPopupFitted();
  return true;
}

bool ScreenEditing::Group() {
  // A selection that is already one whole group is left alone, so no undo step is made for it.
  if (selection_.Count() < 2 || selection_.IsWholeGroup()) return false;
  RecordUndoOrConfirm(UndoKind::Grouped, selection_.Objects());
  const std::uint32_t group = NewGroupNumber();
  // An object holds a single group number, so an earlier group is replaced and groups do not nest.
  for (ScreenObject* object : selection_.Objects()) object->group = group;
  return true;
}

bool ScreenEditing::Ungroup() {
  if (selection_.Empty()) return false;
  RecordUndoOrConfirm(UndoKind::Ungrouped, selection_.Objects());
  // Every selected object is released, whether or not it belonged to a group.
  for (ScreenObject* object : selection_.Objects()) object->group = model::kNoGroup;
  return true;
}

bool ScreenEditing::ChangeLayer(int direction) {
  ScreenObject* first = selection_.First();
  if (first == nullptr) return false;
  Screen& screen = CurrentScreen();
  // Stacked kinds and text keypads keep their level, and so does an object that overlaps a stacked
  // one; the request is then refused with a message.
  const ScreenObject* over = FindOverlappingObject(screen, first, first->rect);
  if (KindHas(first->Kind(), kStacked) || first->Kind() == ObjectTypeCode::TextKeypad ||
      (over != nullptr && KindHas(over->Kind(), kStacked))) {
    return prompts_.Report(Refusal{std::string(kProtectedOverlap)});
  }
  // A touch area looks for its partner from level 1, whatever layer it has stored.
  const int layer = first->Kind() == ObjectTypeCode::TouchArea ? 1 : first->layer;
  // Only a single selected object gets a partner: the one it overlaps on the next level in the
  // given direction.
  ScreenObject* partner =
      selection_.Count() == 1
          ? FindOverlappingObjectOnLevel(screen, first, first->rect, layer + direction)
          : nullptr;
  // Both objects of an exchange are recorded, so that undo gives each its level back.
  std::vector<ScreenObject*> recorded = selection_.Objects();
  if (partner != nullptr) recorded.push_back(partner);
  RecordUndoOrConfirm(direction < 0 ? UndoKind::SentBack : UndoKind::BroughtFront, recorded);
  // The two trade levels: bringing an object on layer 3 to the front with a partner on layer 4
  // leaves them on 4 and 3.
  if (partner != nullptr) std::swap(first->layer, partner->layer);
  // The list is kept in layer order, so it must be sorted again after an exchange.
  screen.SortObjectsByLayer();
  return true;
}

bool ScreenEditing::SendBack() { return ChangeLayer(-1); }
bool ScreenEditing::BringFront() { return ChangeLayer(+1); }

namespace {

// Related fields share one undo kind: pen counts as foreground like the text colour, fill as
// background. The return after the switch serves only a value outside the enumeration.
UndoKind KindOfChange(StyleField field) {
  switch (field) {
    case StyleField::Font:
      return UndoKind::FontSize;
    case StyleField::Border:
      return UndoKind::Border;
    case StyleField::Effect:
      return UndoKind::Effect;
    case StyleField::TextForeground:
    case StyleField::Pen:
      return UndoKind::ForeColour;
    case StyleField::TextBackground:
    case StyleField::Fill:
      return UndoKind::BackColour;
    case StyleField::Pattern:
    case StyleField::PatternColour:
      return UndoKind::Pattern;
  }
  return UndoKind::BackColour;
}

}  // namespace

// Works in two steps: the value first becomes the current style, then it is applied to the first
// selected object. The style therefore keeps the value even when nothing is selected or the object
// refuses it, and false only means that no object changed.
bool ScreenEditing::SetStyle(StyleField field, std::uint32_t value) {
  EditSettings& style = state_.style;
  switch (field) {
    case StyleField::Font:
      style.font = static_cast<std::uint8_t>(value);
      break;
    case StyleField::Border:
      style.border = static_cast<formats::Border>(value);
      break;
    case StyleField::Effect:
      // One value carries both parts: the top two bits are the effect and the lower six the rate,
      // so 0x85 splits into 0x80 and 0x05.
      style.effect = static_cast<formats::Effect>(value & 0xC0);
      style.effectRate = static_cast<formats::BlinkRate>(value & 0x3F);
      break;
    case StyleField::TextForeground:
      style.textForeground = value;
      break;
    case StyleField::TextBackground:
      style.textBackground = value;
      break;
    case StyleField::Pen:
      style.pen = value;
      break;
    case StyleField::Fill:
      style.fill = value;
      break;
    case StyleField::Pattern:
      style.pattern = static_cast<std::uint8_t>(value);
      // Without a pattern its colour has no use, and resetting it here also clears it on the
      // object below.
      if (value == 0) style.patternColour = 0;
      break;
    case StyleField::PatternColour:
      style.patternColour = value;
      break;
  }
  ScreenObject* first = selection_.First();
  if (first == nullptr) return false;
  const auto* panel = objects::AsPanelObject(*first);
  // Objects without a fill pattern ignore both pattern fields; the style has already been updated
  // by then.
  if ((field == StyleField::Pattern || field == StyleField::PatternColour) &&
      (panel == nullptr || !panel->GetFillPattern())) {
    return false;
  }
  // The change is prepared on a copy of the state, so a refusal below leaves the object untouched.
  const ObjectState before = CaptureState(*first);
  ObjectState after = before;
  switch (field) {
    case StyleField::Font: {
      after.font = style.font;
      // The same cells in the new font.
      const CellSize from = state_.Cell(before.font);
      const CellSize to = state_.Cell(style.font);
      const Rect window = state_.zoom.PanelToWindowPixels(before.rect);
      // The object keeps its count of cells, at least one each way, measured in window pixels. A
      // window width of 80 with cells of 8 is 10 columns, and cells of 16 make it 160 wide. The -
      // 1 below is there because right and bottom are the last pixels covered.
      const int columns = std::max(1, window.Width() / from.width);
      const int rows = std::max(1, window.Height() / from.height);
      after.rect.right = state_.zoom.WindowToPanelPixels(window.left + columns * to.width - 1);
      after.rect.bottom = state_.zoom.WindowToPanelPixels(window.top + rows * to.height - 1);
      // The top left corner stays in place, so only the right and bottom edges can leave the
      // screen.
      if (after.rect.right > state_.geometry.width - 1 ||
          after.rect.bottom > state_.geometry.height - 1) {
        return prompts_.Report(
            Refusal{"With selected font size object is exceeding screen "
                    "limits.\nHence this font size can not be applied."});
      }
      break;
    }
    case StyleField::Border: {
      const Rect& r = before.rect;
      const int W = state_.geometry.width;
      const int H = state_.geometry.height;
      // A single border needs two free pixels on every side: on a width of 320, left must be at
      // least 2 and right at most 317.
      if (style.border == formats::Border::Single &&
          !(r.left > 1 && r.top > 1 && r.right <= W - 3 && r.bottom <= H - 3)) {
        return prompts_.Report(
            Refusal{"With single border object is exceeding screen "
                    "limits.\nAdjust position of object in order to set "
                    "border."});
      }
      // A double border needs four free pixels on every side: on a width of 320, left must be at
      // least 4 and right at most 315.
      if (style.border == formats::Border::Double &&
          !(r.left >= 4 && r.top >= 4 && r.right <= W - 5 && r.bottom <= H - 5)) {
        return prompts_.Report(
            Refusal{"With double border object is exceeding screen "
                    "limits.\nAdjust position of object in order to set "
                    "border."});
      }
      after.border = static_cast<std::uint8_t>(style.border);
      break;
    }
    case StyleField::Effect:
      after.effect = static_cast<std::uint8_t>(style.effect);
      after.effectRate = static_cast<std::uint8_t>(style.effectRate);
      break;
    case StyleField::TextForeground:
    case StyleField::Pen:
      after.foreground = value;
      break;
    case StyleField::TextBackground:
    case StyleField::Fill:
      after.background = value;
      break;
    case StyleField::Pattern:
      // Both parts come from the style, so that the object also takes the colour that goes with
      // the pattern, including the reset to 0.
      after.pattern = style.pattern;
      after.patternColour = style.patternColour;
      break;
    case StyleField::PatternColour:
      after.patternColour = value;
      break;
  }
  // An unchanged object makes no undo step.
  if (after == before) return false;
  // Recorded while the object still has its old state; ApplyState then writes all prepared fields
  // at once.
  RecordUndoOrConfirm(KindOfChange(field), {first});
  ApplyState(*first, after);
  KeepPopupFitted();
  return true;
}

}  // namespace orvek::editing
