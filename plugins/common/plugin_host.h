// What the configuration program offers the object plug-ins to call back: its picture library and
// two questions about the object being edited. Plug-ins receive it for the length of one call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "raster/canvas.h"
#include "raster/geometry.h"

namespace orvek::plugins {

/// How a picture is chosen for `AddNewPicture`.
enum class PictureSource : std::uint8_t {
  File = 4,    ///< The file that the path names.
  Dialog = 5,  ///< A file that the user picks.
};

class PluginHost {
 public:
  /// Imports a picture into the library and makes it the picture of the state being edited. Gives
  /// its size, or nothing after a cancel or a failure, which the host has reported.
  virtual std::optional<raster::Size> AddNewPicture(PictureSource source,
                                                    const std::string& path) = 0;
  /// Removes a library picture that no object uses.
  virtual bool DeleteBitmapInLibrary(std::int32_t index) = 0;
  /// Draws the current first picture with its top left at `at`, at full scale.
  virtual void DisplayBitmap(const raster::Canvas& canvas, raster::Point at) = 0;
  /// Makes no picture the current first picture.
  virtual void InitPictureIndex() = 0;
  /// Makes `index` the picture of `state`.
  virtual void SetIndexForState(int state, std::int32_t index) = 0;
  /// Makes the picture of `state` the current first picture, and gives its index.
  virtual std::int32_t SetPictIndexForState(int state) = 0;
  /// The data type letter of a tag of the pick list, by its position.
  virtual char GetDataTypeForTag(int position) = 0;
  /// The states of the multi-state object being edited moved: `from` went to `to`.
  virtual void UpdateMultiState(int from, int to) = 0;

 protected:
  ~PluginHost() = default;
};

}  // namespace orvek::plugins
