// Drawing a new object with a tool.
#include <algorithm>

#include "studio/editing/mouse_modes.h"
#include "studio/editing/object_kinds.h"

namespace orvek::editing {
namespace {

bool IsShapeTool(int code) {
  return code == tool::kRectangle || code == tool::kEllipse || code == tool::kRoundRectangle;
}

/// The size, in character cells, of the tools that are sized at placement rather than dragged.
struct FixedCells {
  int tool;
  int columns;
  int rows;
};
constexpr FixedCells kFixedCells[] = {
    {tool::kTime, 8, 1},        {tool::kDate, 8, 1},          {tool::kError, 8, 2},
    {tool::kAlarm, 10, 2},      {tool::kHistoryAlarm, 10, 4}, {tool::kDataEntry, 6, 1},
    {tool::kDisplayData, 6, 1},
};

/// The size in panel pixels of the drawn tools that a click without a drag places.
raster::Size ClickSize(const EditorState& state, int code) {
  switch (code) {
    case tool::kBar:
      return state.TextDisplay() ? raster::Size{48, 8} : raster::Size{24, 64};
    case tool::kTouchArea:
      if (state.display == model::DisplayClass::Graphic128x64) return {15, 17};
      return state.largeScreen ? raster::Size{15, 23} : raster::Size{14, 17};
    case tool::kBitButton:
    case tool::kBitLamp:
      return {40, 30};
    default:
      return {};
  }
}

}  // namespace

Rect ConvertCornersToPanelPixels(const Zoom& zoom, Point start, Point end) {
  return {zoom.WindowToPanelPixels(start.x), zoom.WindowToPanelPixels(start.y),
          zoom.WindowToPanelPixels(end.x), zoom.WindowToPanelPixels(end.y)};
}

PlaceGesture::PlaceGesture(ScreenEditing& editing, Point press)
    : editing_(editing),
      tool_(editing.State().tool),
      press_(press),
      start_(SnapStart(press)),
      corner_(start_) {}

Point PlaceGesture::SnapStart(Point window) const {
  const EditorState& state = editing_.State();
  const Rect area = state.ScreenArea();
  Point p{std::clamp(window.x, 0, area.right - 1), std::clamp(window.y, 0, area.bottom - 1)};
  const FixedCells* fixed = nullptr;
  for (const FixedCells& row : kFixedCells) {
    if (row.tool == tool_) fixed = &row;
  }
  if (tool_ == tool::kText || fixed != nullptr) {
    // Character-grid tools start on a cell.
    const CellSize cell = state.Cell(state.style.font);
    const CharacterMargins margins = state.Margins(state.style.font);
    p.x = margins.left + cell.width * ((p.x - margins.left) / cell.width);
    p.y = cell.height * (p.y / cell.height);
    return p;
  }
  p = {state.zoom.SnapToZoomStep(p.x), state.zoom.SnapToZoomStep(p.y)};
  if (const Point step = state.SnapStep(); step.x > 0 && step.y > 0) {
    p = {p.x / step.x * step.x, p.y / step.y * step.y};
  }
  return p;
}

Point PlaceGesture::SnapCorner(Point window) const {
  const EditorState& state = editing_.State();
  const Rect area = state.ScreenArea();
  Point p{std::clamp(window.x, 0, area.right - 1), std::clamp(window.y, 0, area.bottom - 1)};
  p = {state.zoom.SnapToZoomStep(p.x, true), state.zoom.SnapToZoomStep(p.y, true)};
  if (const Point step = state.SnapStep(); step.x > 0 && step.y > 0) {
    p = {p.x / step.x * step.x, p.y / step.y * step.y};
  }
  return p;
}

void PlaceGesture::Move(const Pointer& pointer) {
  corner_ = SnapCorner(pointer.window);
  if (pointer.window != press_) dragged_ = true;
}

void PlaceGesture::Release(const Pointer& pointer) {
  Move(pointer);
  const EditorState& state = editing_.State();
  const Zoom& zoom = state.zoom;
  const Rect corners = ConvertCornersToPanelPixels(zoom, start_, corner_);
  const Point from = corners.TopLeft();
  const Point to{corners.right, corners.bottom};
  PlacementRequest request{.tool = tool_, .rect = Rect::Between(from, to)};
  if (IsShapeTool(tool_) && (std::abs(corner_.x - start_.x) < zoom.Step() ||
                             std::abs(corner_.y - start_.y) < zoom.Step())) {
    return;  // Smaller than one panel pixel: nothing is drawn.
  }
  if (tool_ == tool::kLine || tool_ == tool::kPolygon) {
    request.points = {from, to};
  }
  for (const FixedCells& fixed : kFixedCells) {
    if (fixed.tool != tool_) continue;
    const CellSize cell = PanelCell(state, state.style.font);
    request.rect = Rect::At(from, {fixed.columns * cell.width, fixed.rows * cell.height});
    const ToolInfo* info = FindTool(tool_);
    if (Status fits = editing_.FitFixedObject(request.rect, info != nullptr ? info->name : "");
        !fits) {
      if (!fits.Why().text.empty()) refused_ = fits.Why();
      return;
    }
    request.rect = request.rect.Intersection(state.DisplayRect());
  }
  if (const raster::Size size = ClickSize(state, tool_); size.width > 0 && !dragged_) {
    request.rect = Rect::At(from, size).Intersection(state.DisplayRect());
  }
  std::optional<TextArea> area;
  if (tool_ == tool::kText) {
    area = dragged_ ? TextAreaForDrag(state, request.rect, state.style.font)
                    : TextAreaForClick(state, from, state.style.font);
    const CellSize cell = PanelCell(state, state.style.font);
    request.rect = Rect::At(from, {cell.width, cell.height});
  }
  Result<ScreenObject*> placed = editing_.PlaceObjectAtClick(std::move(request));
  if (!placed) {
    if (!placed.Why().text.empty()) refused_ = placed.Why();
    return;
  }
  placed_ = *placed;
  if (area) {
    auto* text = dynamic_cast<objects::TextObject*>(placed_);
    if (text != nullptr) {
      const bool scrolling = state.style.effect == formats::Effect::Scroll;
      typing_.emplace(*text, *area, PanelCell(state, state.style.font), dragged_, scrolling);
    }
  }
}

std::vector<Band> PlaceGesture::Bands() const {
  if (!dragged_) return {};
  const Rect r = Rect::Between(start_, corner_);
  if (tool_ == tool::kLine || tool_ == tool::kPolygon) {
    return {{Band::Shape::Line, {start_.x, start_.y, corner_.x, corner_.y}}};
  }
  if (tool_ == tool::kEllipse) return {{Band::Shape::Ellipse, r}};
  return {{Band::Shape::Outline, r}};
}

}  // namespace orvek::editing
