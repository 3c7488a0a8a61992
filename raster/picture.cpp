/*
 * Decodes stored pictures straight onto a canvas. Positions count from the edges of `area`, even
 * where the canvas cuts it off, because the data is read strictly in order.
 */
#include "raster/picture.h"

#include <algorithm>

#include "formats/panel_font.h"
#include "formats/picture_entry.h"

namespace orvek::raster {

void DrawRunPicture(const Canvas& canvas, const Rect& area, std::span<const uint8_t> runs) {
  using formats::PixelRun;

  const Canvas clipped = canvas.Within(area);
  const uint8_t* next = runs.data();
  const uint8_t* const end = next + runs.size();
  for (int y = area.top; y <= clipped.Bounds().bottom; ++y) {
    for (int x = area.left; x <= area.right;) {
      if (static_cast<size_t>(end - next) < sizeof(PixelRun)) return;

      const auto& run = formats::RecordAt<PixelRun>(next);
      const uint16_t colour = run.colour;
      const int count = run.count;
      // A filler is one colour value with no count, so the reader moves on by that field alone and
      // stays in the row.
      if (colour == formats::kRunFiller) {
        next += sizeof(run.colour);
        continue;
      }
      next += sizeof(run);
      // A count of 0 ends the row early and leaves its remaining pixels as they are.
      if (count == 0) break;

      clipped.Fill({x, y, x + count - 1, y}, static_cast<Colour>(colour));
      x += count;
    }
  }
}

void DrawColumnPicture(const Canvas& canvas, const Rect& area, std::span<const uint8_t> columns,
                       Colour light, Colour dark) {
  using formats::kBandHeight;

  if (area.IsEmpty()) return;
  size_t next = 0;
  for (int x = area.left; x <= area.right; ++x) {
    for (int y = area.top; y <= area.bottom; y += kBandHeight) {
      if (next == columns.size()) return;
      // The last band of a column may be shorter, yet takes a whole byte: 20 rows make 8 + 8 + 4,
      // three bytes.
      const int count = std::min(kBandHeight, area.bottom - y + 1);
      canvas.PaintColumn(x, y, count, columns[next++], light, dark);
    }
  }
}

}  // namespace orvek::raster
