// The stock pictures that an installation ships in each kind of picture library: pumps, valves,
// motors, tanks, pipes, arrows, lamps and switches, drawn for the panels' colours on the white of
// a new screen.
#pragma once

#include <string_view>
#include <vector>

#include "platform/os/bytes.h"
#include "raster/pixel_image.h"
#include "studio/pictures/new_picture.h"

namespace orvek::pictures {

struct StockPicture {
  std::string_view name;
  raster::PixelImage image;  ///< In the colour codes of the library's kind.
};

/// The stock pictures in library order, drawn for a kind of library. None is larger than the
/// smallest graphic display.
std::vector<StockPicture> DrawStockPictures(PictureLibraryKind kind);

/// A whole library file of that kind holding the stock pictures, each of user kind 0 so that the
/// picture library dialog offers it.
Bytes MakeStockLibrary(PictureLibraryKind kind);

}  // namespace orvek::pictures
