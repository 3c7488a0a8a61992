/*
 * Works out the numbers that depend on the display and the zoom: character cells, text margins,
 * zoom bounds, the touch grid and the cursor text. MakeEditorState fills a state from the
 * product's model data, and the other functions compute from their arguments without changing
 * anything. The zoom is passed in tenths, so 20 means double size. The cell size also feeds the
 * cursor text, which counts in cells on text displays.
 */
#include "studio/editing/editor_state.h"

#include <cstdio>

namespace orvek::editing {

CellSize ComputeTextCellSize(int fontCode, int zoomTenths, bool textDisplay) {
  // Font codes 0 to 3 give multipliers 1, 2, 4 and 5, and the code is the zoom in tenths times
  // that. Font 1 at zoom 20 gives 40, hence a cell of 24 by 32.
  const int multiplier = fontCode < 2 ? fontCode + 1 : fontCode + 2;
  int code = static_cast<int>(static_cast<float>(zoomTenths) * 0.1f *
                              static_cast<float>(multiplier) * 10.0f);
  if (textDisplay) code *= 2;
  struct Row {
    int code;
    CellSize cell;
  };
  static constexpr Row kCells[] = {
      {10, {6, 8}},   {15, {9, 12}},   {20, {12, 16}},  {25, {15, 20}},
      {30, {18, 24}}, {40, {24, 32}},  {50, {8, 16}},   {60, {36, 48}},
      {80, {48, 64}}, {100, {16, 32}}, {120, {72, 96}}, {150, {24, 48}},
  };
  // A code must match a row exactly, otherwise the scaled cell below is used. Font 2 at zoom 20 on
  // a text display gives 160, which no row has, and so 96 by 128.
  for (const Row& row : kCells) {
    if (row.code == code) return row.cell;
  }
  // The panel has no such cell; the nearest rule keeps it usable: the 5x7 cell scaled.
  return {6 * code / 10, 8 * code / 10};
}

CharacterMargins ComputeCharacterMargins(model::DisplayClass display, int fontCode,
                                         int zoomTenths) {
  using model::DisplayClass;
  CharacterMargins margins;
  if (display != DisplayClass::Graphic128x64 && display != DisplayClass::Graphic320x240 &&
      display != DisplayClass::Graphic192x64 && display != DisplayClass::Graphic800x600) {
    return margins;
  }
  // Only the whole part of the zoom counts, so 25 tenths scale like 20. At zoom 20 the right
  // margin is 4 for font 0 and 16 for the others.
  const int z = zoomTenths / 10;
  margins.right = (fontCode == 0 ? 2 : 8) * z;
  if ((display == DisplayClass::Graphic320x240 || display == DisplayClass::Graphic800x600) &&
      fontCode == 2) {
    margins.bottom = 16 * z;
  }
  return margins;
}

EditorState MakeEditorState(model::ProductId id, const model::DisplayGeometry& geometry) {
  EditorState state;
  state.productId = id;
  state.display = model::GetDisplayClass(id);
  state.geometry = geometry;
  state.limits = model::ScreenObjectLimitsOf(id);
  state.largeScreen = model::IsLargeScreenModel(id);
  state.ev3 = model::IsEV3OrLaterModel(id);
  state.touchScreen = model::IsTouchScreenModel(id);
  // Agrees with StartingZoom, which also puts this display at 1:1 whatever the desktop.
  if (state.display == model::DisplayClass::Graphic800x600) state.zoom.tenths = kMinZoom;
  return state;
}

int StartingZoom(const EditorState& state, int desktopWidth, bool vertical) {
  if (state.display == model::DisplayClass::Graphic800x600) return kMinZoom;
  if (state.largeScreen && (desktopWidth <= 800 || vertical)) return kMinZoom;
  return kDefaultZoom;
}

int HighestZoom(const EditorState& state, int desktopWidth, bool vertical) {
  if (!state.largeScreen) return kMaxZoom;
  // The 800 x 600 display starts at 1:1 too, but doubles where the desktop is wider than it.
  return desktopWidth <= 800 || vertical ? kMinZoom : kDefaultZoom;
}

TouchGrid TouchGridOf(const EditorState& state) {
  TouchGrid grid{0, 0, state.grid.touchCellWidth, state.grid.touchCellHeight};
  // Must come before the counts are computed, because `cells` divides by these sizes.
  if (grid.cellWidth <= 0 || grid.cellHeight <= 0) return {};
  // Rounds up, so a partly visible cell at the edge counts: 192 pixels in cells of 40 make 5
  // columns.
  const auto cells = [](int length, int cell) { return (length + cell - 1) / cell; };
  // The display classes by number: 55 is known to the panels' grid, not to any model here.
  switch (model::Number(state.display)) {
    case 50:
      grid.columns = 21;
      grid.rows = 8;
      break;
    case 51:
      // The order is columns, rows, cell width, cell height. This class replaces the cell size
      // from the settings, while class 50 fixes only the counts.
      grid = {16, 6, 15, 18};
      break;
    case 53:
    case 55:
      grid.columns = cells(192, grid.cellWidth);
      grid.rows = cells(64, grid.cellHeight);
      break;
    default:
      if (!state.largeScreen) return {};
      grid.columns = cells(state.geometry.width, grid.cellWidth);
      grid.rows = cells(state.geometry.height, grid.cellHeight);
      break;
  }
  return grid;
}

std::string CursorPositionText(const EditorState& state, Point window) {
  int x = state.zoom.WindowToPanelPixels(window.x);
  int y = state.zoom.WindowToPanelPixels(window.y);
  if (state.TextDisplay()) {
    // The cell is already in window pixels, so the window point is divided directly and the
    // unzoomed values above are dropped. At zoom 20 the cell is 24 by 32, and the point (50, 70)
    // reads as column 2, row 2, counted from 0.
    const CellSize cell = state.Cell(0);
    x = window.x / cell.width;
    y = window.y / cell.height;
  }
  char text[32];
  std::snprintf(text, sizeof text, "X:%3d  Y:%3d", x, y);
  return text;
}

}  // namespace orvek::editing
