// The renderers of the screen objects that show their record and a value as it stands: pictures,
// texts, coil displays (and coil entries at rest), register texts, time, date, rectangles,
// ellipses, round rectangles, lines and alarm windows. They draw through `raster` exactly as the
// editor draws the same records at 1:1, and leave an object untouched while nothing of it changes.
#pragma once

#include <cstdint>

#include "firmware/common/object_state.h"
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

/// Whether these renderers draw the object's kind.
bool RendersKind(formats::ObjectTypeCode kind);

/// Draws an object, or erases it to the screen's background while it is blank. Returns whether
/// it wrote any pixel; `last` is what it left the time before, and is brought up to date.
bool RenderObject(const ObjectState& state, DrawnObject& last, const RenderTarget& target);

}  // namespace orvek::firmware
