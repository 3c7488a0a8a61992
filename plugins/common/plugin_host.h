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
  NewPicture = 0,  ///< The new picture that the last import or rendering left.
  File = 4,        ///< The file that the path names.
  Dialog = 5,      ///< A file that the user picks.
};

/// Which of the two picture slots a call works on: for a bit button or lamp its off and on state
/// pictures, for a word button or lamp the picture of the current state.
enum class PictureSlot : std::uint8_t { First = 0, Second = 1, Both = 2 };

/// The picture library, as the plug-ins' state pictures reach it.
class PictureHost {
 public:
  /// Imports a picture into the library, or finds the same one there, and makes it the picture of
  /// the slot (of the current state of a word button or lamp). Gives its size, or nothing after a
  /// cancel or a failure, which the host has reported.
  virtual std::optional<raster::Size> AddNewPicture(PictureSource source, const std::string& path,
                                                    PictureSlot slot) = 0;
  /// Removes the slot's pictures from the library, unless an object uses them, and forgets them.
  virtual void DeleteBitmapInLibrary(PictureSlot which) = 0;
  /// Draws the slot's picture with its top left at `at`, at full scale; false when it holds none.
  virtual bool DisplayBitmap(const raster::Canvas& canvas, raster::Point at, PictureSlot slot) = 0;
  /// Empties both slots; gives -1.
  virtual std::int32_t InitPictureIndex() = 0;
  /// Puts the picture of the current state of the word button or lamp being edited in the first
  /// slot, and gives it.
  virtual std::int32_t SetIndexForState() = 0;
  /// Puts the first-language picture of `state` in the first slot, and gives it.
  virtual std::int32_t SetPictIndexForState(int state) = 0;

 protected:
  ~PictureHost() = default;
};

class PluginHost : public PictureHost {
 public:
  /// The natural data type number of a tag of the readable-register pick list, by its
  /// position: 3 (BCD) for a tag of a node whose driver keeps BCD, else 0 (unsigned), also where
  /// no tag stands at the position. One byte, as the plug-ins read it.
  virtual std::uint8_t GetDataTypeForTag(int position) = 0;
  /// The states of the multi-state object being edited moved: `from` went to `to`.
  virtual void UpdateMultiState(int from, int to) = 0;

 protected:
  ~PluginHost() = default;
};

}  // namespace orvek::plugins
