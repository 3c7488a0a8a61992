#pragma once

#include "platform/os/files.h"
#include "platform/os/status.h"
#include "raster/geometry.h"
#include "studio/pictures/new_picture.h"

// Picture files become the new picture of the working folder. Every refusal comes before that
// file is touched, so the previous new picture stays as it was. On success the caller looks the
// picture up in the library and adds it if it is not there yet.

namespace orvek::pictures {

/// A request to import, and where its result goes.
struct PictureImport {
  Path workingFolder;
  PicturePanel panel;
  NewPictureLabel label;
};

/// Imports a Windows bitmap. A colour display takes any picture format through `ImportImageFile`
/// when `allowOtherFormats` is set. Gives the size of the picture made: the last imported size.
Result<raster::Size> ImportBmpPicture(const PictureImport& import, const Path& file,
                                      bool allowOtherFormats);

/// Imports any picture file that the system's image loader reads, for a colour display. The pixels
/// pass through the pixel dump `picture.txt` of the working folder. The picture gets user kind 0.
Result<raster::Size> ImportImageFile(const PictureImport& import, const Path& file);

/// The built-in pictures of the buttons and lamps whose style is a bitmap. `bitmaps` is the
/// installation's bitmap folder.
struct StateBitmap {
  int style = 0;
  bool alternate = false;
  formats::ObjectTypeCode kind = formats::ObjectTypeCode::BitButton;
};

/// Imports a state bitmap, as `ImportBmpPicture` with other formats allowed.
Result<raster::Size> ImportBuiltInStateBitmap(const PictureImport& import, const Path& bitmaps,
                                              const StateBitmap& bitmap);

/// The colour in which built-in state bitmaps are drawn where an object's own colour belongs.
constexpr raster::Colour StateKeyColour(raster::ColourModel model) {
  return model == raster::ColourModel::Grey ? 144 : 53;
}

/// Paints the key-coloured pixels of the new picture in `colour`, and gives it `import.label`. A
/// colour that the panel lacks becomes its nearest. Only for colour and grey panels.
Status RecolourNewPicture(const PictureImport& import, raster::Rgb colour);

}  // namespace orvek::pictures
