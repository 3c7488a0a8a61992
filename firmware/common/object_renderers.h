// The renderers of the screen objects that show their record and a value as it stands: pictures,
// texts, coil displays (and coil entries at rest), register texts, time, date, rectangles,
// ellipses, round rectangles, lines and alarm windows. They draw through `raster` exactly as the
// editor draws the same records at 1:1, and leave an object untouched while nothing of it changes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "firmware/common/object_state.h"
#include "formats/object_parts.h"
#include "raster/canvas.h"

namespace orvek::firmware {

/// What a renderer left of an object on the screen, which decides whether it must draw again.
struct DrawnObject {
  bool drawn = false;  ///< The object has been drawn or erased since the screen was cleared.
  bool blank = false;
  std::uint8_t background = 0;
  std::uint8_t foreground = 0;
  std::uint32_t value = 0;
};

struct RenderTarget {
  raster::Canvas canvas;
  raster::Colour screenBackground;
};

/// Draws a historical trend whole when its span, its limits, the language or an ask to start
/// afresh has changed since it was drawn; false when nothing was drawn. The lines without a logger
/// draw none.
bool RenderHistoryTrend(const ObjectState& state, DrawnObject& last, const RenderTarget& target);

/// Forgets the looks that the historical trends were drawn with, for the windows of a display
/// drawn afresh; until then each window keeps the one that it took.
void ReleaseHistoryTrendLooks();

/// Moves a real-time trend's paper once a clock second, sampling its pens, and draws it; starts
/// it afresh on a new screen, a new span, a new language or an ask to. False when nothing was
/// drawn. The lines without a logger draw none.
bool UnicodeTrend_Window(const ObjectState& state, DrawnObject& last, const RenderTarget& target);

/// Frees the real-time trends' papers for the windows of a display drawn afresh; until then each
/// window keeps the paper that it took.
void ReleaseTrendPapers();

/// Draws the object's picture in the language shown, of those given by language, over its whole
/// rectangle; fills the rectangle with `paper` where it has none.
void DrawLanguagePicture(const formats::ObjectRecord& record,
                         std::span<const formats::PictureAddress> languages,
                         const raster::Canvas& canvas, raster::Colour paper);

/// Keeps the characters that a screen shows in the print map, a cell of 6 by 8 pixels each, the
/// characters `advance` pixels apart from `at`; on a character display a cell of the display each.
void RecordForPrint(const raster::Canvas& screen, raster::Point at, std::string_view text,
                    int advance);

/// Whether these renderers draw the object's kind.
bool RendersKind(formats::ObjectTypeCode kind);
/// Whether a kind consists of characters, and so shows on a character display; the others draw
/// nothing there.
bool ShownInCharacters(formats::ObjectTypeCode kind);

/// The needle of a meter for a raw tag value held in a register of `bytes` bytes: its angle,
/// clamped to the dial between the tag values (the start angle for equal ones), and its ends.
struct NeedleGeometry {
  int angle = 0;
  raster::Point centre;
  raster::Point end;
};
NeedleGeometry Findmeterpoints(const formats::MeterPart& part, std::uint32_t raw, unsigned bytes);

/// How many of the screen's remembered states an object takes: one a bar for a multiple bar
/// graph, so that one bar's change redraws that bar alone; one for any other.
unsigned DrawnSlots(const formats::ObjectRecord& record);

/// As `RenderObject`, with the object's remembered states.
bool RenderObjectSlots(const ObjectState& state, std::span<DrawnObject> slots,
                       const RenderTarget& target);

/// Draws an object, or erases it to the screen's background while it is blank. Returns whether
/// it wrote any pixel; `last` is what it left the time before, and is brought up to date.
bool RenderObject(const ObjectState& state, DrawnObject& last, const RenderTarget& target);

}  // namespace orvek::firmware
