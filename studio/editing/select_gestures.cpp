// The gestures of select mode: move, size by a handle, and the band.
#include <algorithm>

#include "studio/editing/mouse_modes.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/placing_sizes.h"
#include "studio/objects/panel_object.h"
#include "studio/objects/shape_kinds.h"

namespace orvek::editing {
namespace {

/// The band of an object that moves or is sized to a panel rectangle: a line or polygon shows
/// its points there.
void AddBandOf(std::vector<Band>& bands, const ScreenObject& object, const Rect& panel,
               const Zoom& zoom) {
  if (!KindShowsBand(object.Kind())) return;
  const Rect window = zoom.PanelToWindowPixels(panel);
  switch (object.Kind()) {
    case ObjectTypeCode::Ellipse:
      bands.push_back({Band::Shape::Ellipse, window});
      break;
    case ObjectTypeCode::RoundRectangle:
      bands.push_back({Band::Shape::RoundRectangle, window});
      break;
    case ObjectTypeCode::Line:
    case ObjectTypeCode::Polygon:
      if (const auto* figure = dynamic_cast<const objects::PointsObject*>(&object)) {
        Band band{
            object.Kind() == ObjectTypeCode::Line ? Band::Shape::Polyline : Band::Shape::Polygon,
            window};
        band.points = figure->points;
        ScalePointsToRect(band.points, object.rect, panel);
        for (Point& point : band.points) {
          point = {zoom.PanelToWindowPixels(point.x), zoom.PanelToWindowPixels(point.y)};
        }
        bands.push_back(std::move(band));
        break;
      }
      [[fallthrough]];
    default:
      bands.push_back({Band::Shape::Outline, window});
      break;
  }
}

int FontOf(const ScreenObject& object) {
  const auto* panel = objects::AsPanelObject(object);
  return panel != nullptr ? panel->font : 0;
}

bool MovesByCells(const EditorState& state, const ScreenObject& object) {
  return IsTextCellObject(&object, state.TextDisplay()) &&
         (state.TextDisplay() || (!state.ev3 && !state.largeScreen) ||
          state.grid.snapToDrawingGrid);
}

Rect Normalised(const Rect& r) { return Rect::Between({r.left, r.top}, {r.right, r.bottom}); }

/// Sizes an object of the character grid by the handle's shift in whole cells of its font. The
/// far edges end on the grid where the panel places text on cells, and else move by whole cells;
/// the object keeps one cell, stays inside the character margins and, but for an alarm window's
/// list, holds no more cells than a text may have.
Rect SizeInCells(const EditorState& state, const ScreenObject& object, Rect r, const Rect& from,
                 const Rect& to) {
  const int font = FontOf(object);
  const CellSize cell = PanelCell(state, font);
  const int cw = cell.width;
  const int ch = cell.height;
  const Point limit = TextLimit(state, font);
  const bool onGrid = MovesByCells(state, object);
  const Rect entry = r;
  const auto far = [&](int edge, int shift, int step) {
    return onGrid ? step * ((edge + 1 + shift) / step) - 1 : edge + step * (shift / step);
  };
  // An object narrower or lower than a cell, as older files and font changes leave, goes no
  // further than the display's first column or row.
  if (to.left != from.left) {
    r.left = std::clamp(r.left + cw * (to.left / cw - from.left / cw), 0,
                        std::max(0, entry.right - cw + 1));
  }
  if (to.top != from.top) {
    r.top = std::clamp(r.top + ch * (to.top / ch - from.top / ch), 0,
                       std::max(0, entry.bottom - ch + 1));
  }
  if (to.right != from.right) {
    r.right = std::clamp(far(r.right, to.right - from.right, cw), r.left + cw - 1,
                         std::max(r.left + cw - 1, limit.x));
  }
  if (to.bottom != from.bottom) {
    r.bottom = std::clamp(far(r.bottom, to.bottom - from.bottom, ch), r.top + ch - 1,
                          std::max(r.top + ch - 1, limit.y));
  }
  if (object.Kind() != ObjectTypeCode::AlarmWindow) {
    TextArea cells{r.TopLeft(), std::max(1, r.Width() / cw), std::max(1, r.Height() / ch)};
    if (cells.Capacity() > static_cast<int>(objects::kMaxObjectText)) {
      LimitTextCells(cells);
      if (to.top != from.top) {
        r.top = r.bottom - cells.rows * ch + 1;
      } else {
        r.bottom = r.top + cells.rows * ch - 1;
      }
    }
  }
  return r;
}

/// Whether the selected objects may take the new rectangles: on text displays nothing may overlap;
/// on graphic ones a single object may not lie on a protected one, and no object may come to
/// need a sixth level. The smallest graphic display has no overlap rule.
bool OverlapAllows(ScreenEditing& editing,
                   const std::vector<std::pair<const ScreenObject*, Rect>>& changed,
                   bool keypadsProtected) {
  const Screen& screen = editing.CurrentScreen();
  const EditorState& state = editing.State();
  const Selection& selection = editing.Chosen();
  const bool single = selection.Count() == 1;
  if (state.TextDisplay()) {
    for (const auto& [object, rect] : changed) {
      for (const auto& other : screen.objects) {
        if (!selection.Contains(other.get()) && other->rect.Overlaps(rect)) return false;
      }
    }
    return true;
  }
  if (state.display == model::DisplayClass::Graphic128x64) return true;
  for (const auto& [object, rect] : changed) {
    for (const auto& other : screen.objects) {
      if (selection.Contains(other.get()) || !other->rect.Overlaps(rect)) continue;
      if (single && IsProtectedFromOverlap(*other, keypadsProtected)) return false;
    }
    if (HighestOverlappedLevel(screen, selection.Objects(), rect) >= 5) return false;
  }
  return true;
}

/// The bounds of what a drag moves: a popup's close button stays where it is.
Rect MovingBounds(const Selection& selection) {
  Rect bounds;
  for (const ScreenObject* object : selection.Objects()) {
    if (!IsPopupCloseButton(*object)) bounds = bounds.Union(object->rect);
  }
  return bounds;
}

}  // namespace

bool KindShowsBand(ObjectTypeCode kind) {
  const int k = static_cast<int>(kind);
  const auto in = [k](int low, int high) { return k >= low && k <= high; };
  return !(k == 15 || k == 19 || k == 20 || in(22, 32) || k == 35 || in(37, 40) || in(42, 45) ||
           in(47, 52) || in(55, 60) || k > 69);
}

std::unique_ptr<Gesture> StartSelectGesture(ScreenEditing& editing, const Pointer& pointer) {
  Screen& screen = editing.CurrentScreen();
  const EditorState& state = editing.State();
  editing.RemoveEmptyTexts();
  editing.Chosen().KeepOnly(screen);
  const std::vector<ScreenObject*> before = editing.Chosen().Objects();
  const HitResult hit = HitTestSelection(screen, editing.Chosen(), state.zoom, pointer.window);
  if (hit.hit != Hit::None && hit.hit != Hit::Inside) {
    return std::make_unique<SizeGesture>(editing, hit.hit, *hit.object);
  }
  const Point panel{state.zoom.WindowToPanelPixels(pointer.window.x),
                    state.zoom.WindowToPanelPixels(pointer.window.y)};
  ScreenObject* object = FindTopmostObjectAt(screen, panel);
  if (object == nullptr && hit.hit == Hit::Inside) object = hit.object;
  if (object == nullptr) return std::make_unique<BandGesture>(editing, pointer.window, before);
  const bool wasSelected = editing.Chosen().Contains(object);
  if (!wasSelected) editing.ClickObject(*object, pointer.control);
  return std::make_unique<MoveGesture>(editing, pointer.window, object, wasSelected, before);
}

MoveGesture::MoveGesture(ScreenEditing& editing, Point press, ScreenObject* pressed,
                         bool wasSelected, std::vector<ScreenObject*> before)
    : editing_(editing),
      press_(press),
      pressed_(pressed),
      wasSelected_(wasSelected),
      before_(std::move(before)),
      bounds_(MovingBounds(editing.Chosen())) {}

void MoveGesture::Move(const Pointer& pointer) {
  const EditorState& state = editing_.State();
  if (pointer.window != press_) dragged_ = true;
  Point shift{
      state.zoom.WindowToPanelPixels(pointer.window.x) - state.zoom.WindowToPanelPixels(press_.x),
      state.zoom.WindowToPanelPixels(pointer.window.y) - state.zoom.WindowToPanelPixels(press_.y)};
  if (pressed_ != nullptr && pressed_->Kind() == ObjectTypeCode::TouchArea &&
      state.grid.touchCellWidth > 0 && state.grid.touchCellHeight > 0) {
    // A touch area moves by whole touch cells: as many as the pointer crossed.
    const int w = state.grid.touchCellWidth;
    const int h = state.grid.touchCellHeight;
    const int x = state.zoom.WindowToPanelPixels(std::max(0, pointer.window.x));
    const int y = state.zoom.WindowToPanelPixels(std::max(0, pointer.window.y));
    shift.x = w * (x / w - state.zoom.WindowToPanelPixels(press_.x) / w);
    shift.y = h * (y / h - state.zoom.WindowToPanelPixels(press_.y) / h);
  } else if (pressed_ != nullptr && MovesByCells(state, *pressed_)) {
    // Character panels and the older graphic ones place text-type objects on whole cells.
    const CellSize cell = PanelCell(state, FontOf(*pressed_));
    shift.x = shift.x / cell.width * cell.width;
    shift.y = shift.y / cell.height * cell.height;
  } else if (state.grid.snapToDrawingGrid && pressed_ != nullptr) {
    // The pressed object lands on the grid; the others keep their distance to it.
    const Rect& r = pressed_->rect;
    shift.x = (r.left + shift.x) / state.grid.stepX * state.grid.stepX - r.left;
    shift.y = (r.top + shift.y) / state.grid.stepY * state.grid.stepY - r.top;
  }
  Rect display = state.DisplayRect();
  if (pressed_ != nullptr && MovesByCells(state, *pressed_)) {
    // Text on the character cells keeps clear of the margins.
    const Point limit = TextLimit(state, FontOf(*pressed_));
    display.right = limit.x;
    display.bottom = limit.y;
  }
  // The selection stays on the display; one larger than the display does not move that way.
  const auto keep = [](int value, int low, int high) {
    return high < low ? 0 : std::clamp(value, low, high);
  };
  shift.x = keep(shift.x, display.left - bounds_.left, display.right - bounds_.right);
  shift.y = keep(shift.y, display.top - bounds_.top, display.bottom - bounds_.bottom);
  shift_ = shift;
}

void MoveGesture::Release(const Pointer& pointer) {
  Move(pointer);
  Selection& selection = editing_.Chosen();
  if (!dragged_ || (shift_.x == 0 && shift_.y == 0)) {
    if (wasSelected_ && pressed_ != nullptr) {
      if (pointer.control) {
        selection.DeselectObject(*pressed_);
      } else {
        selection.Clear();
        selection.SelectCurrentObject(editing_.CurrentScreen(), *pressed_);
      }
    }
    editing_.SelectionChangedFrom(before_);
    return;
  }
  // The pressed object was chosen at the press: its tool and style follow, though a move records
  // no selection step.
  editing_.FollowSelection();
  std::vector<std::pair<const ScreenObject*, Rect>> moved;
  for (const ScreenObject* object : selection.Objects()) {
    if (!IsPopupCloseButton(*object)) {
      moved.emplace_back(object, object->rect.Moved(shift_.x, shift_.y));
    }
  }
  if (!OverlapAllows(editing_, moved, !editing_.CurrentScreen().IsPopup())) return;
  const bool overlapped = editing_.OverlapsAnother(selection.First());
  editing_.MoveSelection(shift_.x, shift_.y, true);
  editing_.SettleLevel(overlapped);
}

std::vector<Band> MoveGesture::Bands() const {
  std::vector<Band> bands;
  if (!dragged_) return bands;
  const Zoom& zoom = editing_.State().zoom;
  for (const ScreenObject* object : editing_.Chosen().Objects()) {
    if (IsPopupCloseButton(*object)) continue;
    AddBandOf(bands, *object, object->rect.Moved(shift_.x, shift_.y), zoom);
  }
  return bands;
}

SizeGesture::SizeGesture(ScreenEditing& editing, Hit handle, ScreenObject& object)
    : editing_(editing),
      handle_(handle),
      unit_(LoadGroupRect(editing.CurrentScreen(), object)),
      current_(unit_) {}

void SizeGesture::Move(const Pointer& pointer) {
  const EditorState& state = editing_.State();
  const Rect display = state.DisplayRect();
  int x = std::clamp(state.zoom.WindowToPanelPixels(pointer.window.x), 0, display.right);
  int y = std::clamp(state.zoom.WindowToPanelPixels(pointer.window.y), 0, display.bottom);
  if (state.grid.snapToDrawingGrid) {
    x = x / state.grid.stepX * state.grid.stepX;
    y = y / state.grid.stepY * state.grid.stepY;
  }
  Rect r = unit_;
  switch (handle_) {
    case Hit::TopLeft:
      r.left = x;
      r.top = y;
      break;
    case Hit::Top:
      r.top = y;
      break;
    case Hit::TopRight:
      r.top = y;
      r.right = x;
      break;
    case Hit::Left:
      r.left = x;
      break;
    case Hit::Right:
      r.right = x;
      break;
    case Hit::BottomLeft:
      r.left = x;
      r.bottom = y;
      break;
    case Hit::Bottom:
      r.bottom = y;
      break;
    case Hit::BottomRight:
      r.right = x;
      r.bottom = y;
      break;
    default:
      break;
  }
  square_ = pointer.shift;
  if (r != current_) dragged_ = true;
  current_ = r;
}

std::vector<std::pair<ScreenObject*, Rect>> SizeGesture::Sized() const {
  std::vector<std::pair<ScreenObject*, Rect>> sized;
  const Selection& selection = editing_.Chosen();
  const Rect to = Normalised(current_);
  for (ScreenObject* object : selection.Objects()) {
    if (!CanResizeObject(*object, selection.Count()) || IsPopupCloseButton(*object)) continue;
    Rect r = object->rect;
    if (IsTextCellObject(object, editing_.State().TextDisplay())) {
      r = SizeInCells(editing_.State(), *object, r, unit_, to);
    } else {
      // Every other sized object's edges follow the handle by the same amount; it keeps one
      // pixel.
      r.left += to.left - unit_.left;
      r.top += to.top - unit_.top;
      r.right += to.right - unit_.right;
      r.bottom += to.bottom - unit_.bottom;
      r.right = std::max(r.right, r.left);
      r.bottom = std::max(r.bottom, r.top);
    }
    if (square_ && selection.Count() == 1 && KindHas(object->Kind(), kKeepsSquare)) {
      // Equal sides: the smaller when both shrink, else the larger.
      const bool shrinks = r.Width() < object->rect.Width() && r.Height() < object->rect.Height();
      const int side = shrinks ? std::min(r.Width(), r.Height()) : std::max(r.Width(), r.Height());
      r.right = r.left + side - 1;
      r.bottom = r.top + side - 1;
      r = r.Intersection(editing_.State().DisplayRect());
    }
    sized.emplace_back(object, r);
  }
  return sized;
}

void SizeGesture::Release(const Pointer& pointer) {
  Move(pointer);
  if (!dragged_) return;
  const std::vector<std::pair<ScreenObject*, Rect>> sized = Sized();
  // A refused size leaves every object as it was.
  const std::vector<std::pair<const ScreenObject*, Rect>> changed(sized.begin(), sized.end());
  const bool any = std::any_of(sized.begin(), sized.end(),
                               [](const auto& entry) { return entry.first->rect != entry.second; });
  if (!any || !OverlapAllows(editing_, changed, true)) return;
  const bool overlapped = editing_.OverlapsAnother(editing_.Chosen().First());
  editing_.SetRects(sized, UndoKind::MovedSized);
  editing_.SettleLevel(overlapped);
}

std::vector<Band> SizeGesture::Bands() const {
  std::vector<Band> bands;
  if (!dragged_) return bands;
  const Zoom& zoom = editing_.State().zoom;
  for (const auto& [object, rect] : Sized()) AddBandOf(bands, *object, rect, zoom);
  return bands;
}

BandGesture::BandGesture(ScreenEditing& editing, Point press, std::vector<ScreenObject*> before)
    : editing_(editing), press_(press), corner_(press), before_(std::move(before)) {}

void BandGesture::Move(const Pointer& pointer) {
  corner_ = {std::max(0, pointer.window.x), std::max(0, pointer.window.y)};
  if (corner_ != press_) dragged_ = true;
}

void BandGesture::Release(const Pointer& pointer) {
  Move(pointer);
  const Zoom& zoom = editing_.State().zoom;
  if (dragged_) {
    editing_.SelectWithin(zoom.WindowToPanelPixels(Rect::Between(press_, corner_)),
                          pointer.control);
  } else {
    editing_.Chosen().Clear();
    editing_.State().tool = tool::kNone;
  }
  editing_.SelectionChangedFrom(before_);
}

std::vector<Band> BandGesture::Bands() const {
  if (!dragged_) return {};
  return {{Band::Shape::Outline, Rect::Between(press_, corner_), false}};
}

}  // namespace orvek::editing
