// The part of the file that only this program reads: the project's information, the names that
// the panel does not need, the panel fonts, the touch grid and the project's ladder blocks.
#pragma once

#include "studio/appfile/image_context.h"

namespace orvek::appfile {

/// The cells of the touch grid, which the file keeps for the project.
struct TouchGrid {
  std::uint8_t width = 40;
  std::uint8_t height = 40;
  bool operator==(const TouchGrid&) const = default;
};

inline constexpr std::uint8_t kTrailerMarker[] = {0x0D, 0x0A, 0xFF, 0xFE, 0xFD,
                                                  0xFC, 0xFB, 0x0D, 0x0A};

/// Refuses when a font file cannot be used or a ladder block is missing, so that no file is
/// written without them.
Status WriteApplicationTrailer(WriteContext& context, const os::Installation& installation,
                               TouchGrid grid, ByteWriter& out);

/// Whether a file held its trailer.
enum class TrailerFound : bool { No, Yes };

/// A file without the marker gets the names of an upload, since the panel part holds none, and
/// is answered with No; what follows the marker must be whole. The fonts are restored and the
/// ladder blocks imported.
Result<TrailerFound> ReadApplicationTrailer(ReadContext& context, ByteReader& in, TouchGrid& grid);

/// The names that an image from the panel, which has no trailer, gets.
void AssignDefaultNames(model::Application& app, TouchGrid& grid);

}  // namespace orvek::appfile
