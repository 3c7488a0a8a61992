// Drawing a new object with a tool.
#include <algorithm>

#include "studio/editing/mouse_modes.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/placing_sizes.h"

namespace orvek::editing {
namespace {

/// The size in panel pixels that a click without a drag gives a button or a lamp.
raster::Size ClickSize(int code) {
  // The zero size that the other tools get is what Release tests for, so a tool joins the
  // click-sized ones simply by getting a width here.
  return code == tool::kBitButton || code == tool::kBitLamp ? raster::Size{40, 30} : raster::Size{};
}

/// A pointer beyond the window's left or top counts as its edge; it stays within the screen.
Point ClampToArea(const EditorState& state, Point window) {
  const Rect area = state.ScreenArea();
  return {std::clamp(window.x, 0, area.right), std::clamp(window.y, 0, area.bottom)};
}

}  // namespace

// The corners keep the order of the drag, so left may exceed right. Release needs that order for
// the two ends of a line, and sorts them itself with Rect::Between for the rectangle.
Rect ConvertCornersToPanelPixels(const Zoom& zoom, Point start, Point end) {
  return {zoom.WindowToPanelPixels(start.x), zoom.WindowToPanelPixels(start.y),
          zoom.WindowToPanelPixels(end.x), zoom.WindowToPanelPixels(end.y)};
}

// start_ is computed from tool_ and corner_ from start_, so the class must declare these members
// in this order.
PlaceGesture::PlaceGesture(ScreenEditing& editing, Point press)
    : editing_(editing),
      tool_(editing.State().tool),
      press_(press),
      start_(SnapToolStart(editing.State(), tool_, ClampToArea(editing.State(), press))),
      corner_(start_) {}

Point PlaceGesture::SnapCorner(Point window) const {
  const EditorState& state = editing_.State();
  Point p = ClampToArea(state, window);
  if (ToolHas(tool_, kCornerOnGrid, state.TextDisplay())) {
    // The drawing grid takes precedence over the touch grid. Integer division rounds down: with a
    // step of 10, a pointer at 47 goes to 40.
    if (const Point step = state.SnapStep(); step.x > 0 && step.y > 0) {
      p = {p.x / step.x * step.x, p.y / step.y * step.y};
    } else if (state.grid.snapToTouchGrid) {
      const int w = state.zoom.Whole() * state.grid.touchCellWidth;
      const int h = state.zoom.Whole() * state.grid.touchCellHeight;
      if (w > 0 && h > 0) p = {p.x / w * w, p.y / h * h};
    }
  }
  if (ToolHas(tool_, kCornerOnZoomStep, state.TextDisplay())) {
    p = {state.zoom.SnapToZoomStep(p.x, true), state.zoom.SnapToZoomStep(p.y, true)};
  } else if (tool_ == tool::kLine || tool_ == tool::kPolygon) {
    p = {state.zoom.SnapToZoomStep(p.x), state.zoom.SnapToZoomStep(p.y)};
  }
  // The snaps above change the point after its first clamp, so it is clamped once more to keep the
  // corner on the screen.
  return ClampToArea(state, p);
}

void PlaceGesture::Move(const Pointer& pointer) {
  corner_ = SnapCorner(pointer.window);
  // The raw pointer is compared with the raw press, so snapping alone never counts as a drag. The
  // flag stays set when the pointer returns to where it started.
  if (pointer.window != press_) dragged_ = true;
  const EditorState& state = editing_.State();
  if (ToolHas(tool_, kEndsOnCells, state.TextDisplay())) {
    // An object chosen alone is left out of the overlap test; with several chosen, none is.
    const ScreenObject* except =
        editing_.Chosen().Count() == 1 ? editing_.Chosen().First() : nullptr;
    textRect_ = TrackTextToolRect(state, editing_.CurrentScreen(), except, state.style.font, start_,
                                  corner_);
  }
}

void PlaceGesture::Release(const Pointer& pointer) {
  // The release position counts as a last move, so corner_, dragged_ and textRect_ are current
  // even if no move came before it.
  Move(pointer);
  const EditorState& state = editing_.State();
  const Zoom& zoom = state.zoom;
  const Rect corners = ConvertCornersToPanelPixels(zoom, start_, corner_);
  const Point from = corners.TopLeft();
  const Point to{corners.right, corners.bottom};
  PlacementRequest request{.tool = tool_, .rect = Rect::Between(from, to)};
  // The distances are in window pixels, hence the comparison with the zoom step. Being short in
  // one direction is enough to drop the shape, and neither placed_ nor refused_ is set.
  if (ToolHas(tool_, kDrawsShape, state.TextDisplay()) &&
      (std::abs(corner_.x - start_.x) < zoom.Step() ||
       std::abs(corner_.y - start_.y) < zoom.Step())) {
    return;  // Smaller than one panel pixel: nothing is drawn.
  }
  if (tool_ == tool::kLine || tool_ == tool::kPolygon) {
    request.points = {from, to};
  }
  if (ToolHas(tool_, kEndsOnCells, state.TextDisplay())) {
    // A drag smaller than a cell is a click at its start.
    request.rect = textRect_.value_or(Rect::At(from, {1, 1}));
  }
  if (const raster::Size size = ClickSize(tool_); size.width > 0 && !dragged_) {
    request.rect = Rect::At(from, size).Intersection(state.DisplayRect());
  }
  std::optional<TextArea> area;
  if (tool_ == tool::kText) {
    const CellSize cell = PanelCell(state, state.style.font);
    area = textRect_ ? TextAreaForDrag(state, *textRect_, state.style.font)
                     : TextAreaForClick(state, from, state.style.font);
    if (!textRect_ && state.TextDisplay()) {
      // A click's area stops short of the objects below and beside it.
      Rect cells = Rect::At(from, {area->columns * cell.width, area->rows * cell.height});
      AdjustPlacementOverlap(state, editing_.CurrentScreen(), nullptr, cells, cell.height);
      area = TextAreaForDrag(state, cells, state.style.font);
    }
    // The object is requested at just one cell; the full area is kept in `area` and handed to
    // typing_ once the object exists.
    request.rect = Rect::At(from, {cell.width, cell.height});
    if (!textRect_ && state.style.effect != formats::Effect::Scroll) {
      // A clicked text grows with what is typed; a border would not follow it.
      editing_.State().style.border = formats::Border::None;
    }
  }
  // A scrolling text takes its whole area at once, as a dragged one does.
  const bool fixedArea = textRect_.has_value() || state.style.effect == formats::Effect::Scroll;
  Result<ScreenObject*> placed = editing_.PlaceObjectAtClick(std::move(request));
  if (!placed) {
    // A refusal without text is a cancel, so it leaves refused_ alone and there is nothing to show
    // the user.
    if (!placed.Why().text.empty()) refused_ = placed.Why();
    return;
  }
  placed_ = *placed;
  if (area) {
    // The placer decides which object it makes, so typing starts only if the result really is a
    // text object.
    auto* text = dynamic_cast<objects::TextObject*>(placed_);
    if (text != nullptr) {
      const bool scrolling = state.style.effect == formats::Effect::Scroll;
      typing_.emplace(*text, *area, PanelCell(state, state.style.font), fixedArea, scrolling);
    }
  }
}

std::vector<Band> PlaceGesture::Bands() const {
  if (!dragged_) return {};
  if (const ToolInfo* info = FindTool(tool_); info != nullptr && !KindShowsBand(info->kind)) {
    return {};
  }
  if (ToolHas(tool_, kEndsOnCells, editing_.State().TextDisplay())) {
    if (!textRect_) return {};
    // textRect_ is in panel pixels and must be converted, while start_ and corner_ used below are
    // already window pixels.
    return {{Band::Shape::Outline, editing_.State().zoom.PanelToWindowPixels(*textRect_)}};
  }
  const Rect r = Rect::Between(start_, corner_);
  if (tool_ == tool::kLine || tool_ == tool::kPolygon) {
    // The ends are passed unsorted; the normalised rectangle would lose which way the line slopes.
    return {{Band::Shape::Line, {start_.x, start_.y, corner_.x, corner_.y}}};
  }
  if (tool_ == tool::kEllipse) return {{Band::Shape::Ellipse, r}};
  if (tool_ == tool::kRoundRectangle) return {{Band::Shape::RoundRectangle, r}};
  return {{Band::Shape::Outline, r}};
}

}  // namespace orvek::editing
