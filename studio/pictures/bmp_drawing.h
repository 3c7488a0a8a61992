// Drawing a .bmp file as it stands on disk, scaled to a zoom or as a small icon: how the key
// legends show their pictures. The file is checked before anything is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/os/files.h"
#include "raster/palette.h"

class QPainter;

namespace orvek::pictures {

constexpr std::uint32_t MinOfUnsigned(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }
constexpr std::uint32_t MaxOfUnsigned(std::uint32_t a, std::uint32_t b) { return a > b ? a : b; }

/// The side of a picture drawn as an icon.
inline constexpr int kBmpIconSide = 24;

struct BmpPicture {
  int width = 0;
  int height = 0;
  std::vector<raster::Rgb> pixels;  ///< Rows from the top.
  raster::Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

/// The pixels of a .bmp file; none for a file that cannot be read, is not "BM", is shorter than
/// its size field says, has an information header under 16 bytes, or whose colour table or
/// pixels would lie past its end. The pixels follow the header and the colour table directly.
std::optional<BmpPicture> ReadBmpForDrawing(const Path& file);

/// Draws the file's picture with its top left at (x, y): as an icon of 24 by 24 window pixels,
/// or else at (x, y) in panel pixels, turned into window pixels at `zoom` (tenths) and moved by
/// the origin, scaled to the zoom. False when nothing was drawn.
bool DrawBmpFile(const Path& file, int x, int y, QPainter& painter, std::uint32_t zoom, int originX,
                 int originY, bool asIcon);

}  // namespace orvek::pictures
