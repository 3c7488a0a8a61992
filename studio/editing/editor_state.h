// The state of the screen editor that every part of it reads: the zoom and the
// display, the grids, the style that new objects take, the current tool and screen.
#pragma once

#include <cstdint>

#include "formats/object_record.h"
#include "raster/geometry.h"
#include "raster/palette.h"
#include "studio/model/product.h"
#include "studio/model/screen.h"

namespace orvek::editing {

using raster::Point;
using raster::Rect;

/// Zoom in tenths: 10 shows a panel pixel as one window pixel.
inline constexpr int kDefaultZoom = 20;
inline constexpr int kMinZoom = 10;
inline constexpr int kMaxZoom = 30;

/// The conversions between panel pixels and window pixels at one zoom. All are integer and
/// truncate toward zero.
struct Zoom {
  int tenths = kDefaultZoom;

  /// The start of the zoomed block of a panel pixel, or its last window pixel for an end.
  constexpr int PanelToWindowPixels(int v, bool isEnd = false) const {
    return v * tenths / 10 + (isEnd ? (tenths + 5) / 10 - 1 : 0);
  }
  constexpr int WindowToPanelPixels(int v) const { return v * 10 / tenths; }
  /// The window coordinate of the zoomed panel pixel that holds `v`.
  constexpr int SnapToZoomStep(int v, bool isEnd = false) const {
    return PanelToWindowPixels(WindowToPanelPixels(v), isEnd);
  }
  /// One panel pixel in window pixels, rounded.
  constexpr int Step() const { return (tenths + 5) / 10; }
  /// The whole part of the scale.
  constexpr int Whole() const { return tenths / 10; }

  constexpr Rect PanelToWindowPixels(const Rect& r) const {
    return {PanelToWindowPixels(r.left), PanelToWindowPixels(r.top),
            PanelToWindowPixels(r.right, true), PanelToWindowPixels(r.bottom, true)};
  }
  constexpr Rect WindowToPanelPixels(const Rect& r) const {
    return {WindowToPanelPixels(r.left), WindowToPanelPixels(r.top), WindowToPanelPixels(r.right),
            WindowToPanelPixels(r.bottom)};
  }
};

/// The character cell of a panel font at a zoom, in window pixels.
struct CellSize {
  int width = 6;
  int height = 8;
};

/// The cell of font code 0 to 3 at the zoom; `textDisplay` doubles it, as character panels have
/// cells of 12 by 16 pixels.
CellSize ComputeTextCellSize(int fontCode, int zoomTenths, bool textDisplay);

/// Window-pixel margins that keep a text-type object clear of the display's last columns and rows.
struct CharacterMargins {
  int left = 0;
  int right = 0;
  int bottom = 0;
};
CharacterMargins ComputeCharacterMargins(model::DisplayClass display, int fontCode, int zoomTenths);

/// The style that new objects take and the palettes show.
struct EditSettings {
  std::uint8_t font = 0;  ///< 0 5x7, 1 10x14, 2 20x28, 3 7x14.
  formats::Border border = formats::Border::None;
  formats::Effect effect = formats::Effect::None;
  formats::BlinkRate effectRate = formats::BlinkRate::Slow;
  raster::Rgb textForeground = 0x000000;
  raster::Rgb textBackground = 0xFFFFFF;
  raster::Rgb pen = 0x000000;
  raster::Rgb fill = 0xFFFFFF;
  std::uint8_t lineThickness = 0;
  std::uint8_t pattern = 0;  ///< 0, or 5, 10 ... 45.
  raster::Rgb patternColour = 0;
  std::uint8_t newLayer = 1;
};

/// The two grids and their snapping.
struct GridSettings {
  bool alphaNumericShown = false;
  bool touchShown = false;
  int stepX = 6;  ///< Drawing grid, panel pixels.
  int stepY = 8;
  bool snapToDrawingGrid = false;
  bool snapToTouchGrid = false;
  int touchCellWidth = 40;  ///< Panel pixels.
  int touchCellHeight = 40;
};

/// What every part of the editor reads about the model and the canvas.
struct EditorState {
  model::ProductId productId = 0;
  model::DisplayClass display = model::DisplayClass::None;
  model::DisplayGeometry geometry;
  model::ScreenObjectLimits limits;
  bool largeScreen = false;
  bool ev3 = false;
  bool touchScreen = false;

  Zoom zoom;
  GridSettings grid;
  EditSettings style;
  int tool = 0;  ///< One of `editing::tool`, `kNone` for none.
  bool selector = true;
  model::ScreenId screen;

  bool TextDisplay() const { return model::Number(display) < 50; }
  /// The drawn screen in window pixels, from the origin.
  Rect ScreenArea() const {
    return {0, 0, zoom.PanelToWindowPixels(geometry.width - 1, true),
            zoom.PanelToWindowPixels(geometry.height - 1, true)};
  }
  Rect DisplayRect() const { return {0, 0, geometry.width - 1, geometry.height - 1}; }
  CellSize Cell(int fontCode) const {
    return ComputeTextCellSize(fontCode, zoom.tenths, TextDisplay());
  }
  CharacterMargins Margins(int fontCode) const {
    return ComputeCharacterMargins(display, fontCode, zoom.tenths);
  }
  /// The drawing grid's step in window pixels, or 0 while it does not snap.
  Point SnapStep() const {
    if (!grid.snapToDrawingGrid) return {};
    return {zoom.Whole() * grid.stepX, zoom.Whole() * grid.stepY};
  }
};

/// The zoom that a screen session starts at: the large-screen models show their screens 1:1 on a
/// desktop of 800 pixels or less and when the application's screen stands upright, else at
/// double size like the others; the largest display always 1:1.
int StartingZoom(const EditorState& state, int desktopWidth, bool vertical);
/// The highest zoom that Zoom In reaches: double size for the large-screen models, the largest
/// display's too, on a desktop wider than 800 pixels with the screen lying; 1:1 otherwise.
int HighestZoom(const EditorState& state, int desktopWidth, bool vertical);

/// The touch-screen grid that the canvas shows: so many cells of a size in panel pixels, from
/// the top-left corner. Displays without one have none.
struct TouchGrid {
  int columns = 0;
  int rows = 0;
  int cellWidth = 0;
  int cellHeight = 0;
};
TouchGrid TouchGridOf(const EditorState& state);

/// The state of an editor on the application's model, at the default zoom.
EditorState MakeEditorState(model::ProductId id, const model::DisplayGeometry& geometry);

/// The status bar's cursor position for a window point: panel pixels, or character columns and
/// rows on a text display.
std::string CursorPositionText(const EditorState& state, Point window);

}  // namespace orvek::editing
