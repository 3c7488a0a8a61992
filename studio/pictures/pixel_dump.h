#pragma once

#include "platform/os/files.h"
#include "platform/os/status.h"
#include "raster/pixel_image.h"

// The pixel dump: a picture as text, by which pictures pass between the programs. The first line
// holds the height and the width; then each row follows as runs of equal colour codes, one line
// for each with the code and the count.

namespace orvek::pictures {

std::string PixelDumpOf(const raster::PixelImage& image);

/// Reads a dump whose runs cover each row exactly. Anything else is refused.
Result<raster::PixelImage> ReadPixelDump(std::string_view dump);

}  // namespace orvek::pictures
