// The picture library as the dialogs of the bit and word buttons and lamps reach it: import a
// picture for a state, drop it again, and draw it. Two slots hold the pictures being worked on;
// for a bit button or lamp they are its off and on pictures, and an import also gives the object
// its own copy of the picture.
#pragma once

#include "platform/os/prompts.h"
#include "plugins/common/plugin_host.h"
#include "studio/model/application.h"
#include "studio/objects/button_object.h"
#include "studio/pictures/picture_import.h"
#include "studio/pictures/picture_library.h"

namespace orvek::placement {

/// The states of the word button or lamp whose dialog is open, as the exports reach them.
class MultiStatePictures {
 public:
  virtual int CurrentState() const = 0;
  /// The settings' picture of a state; `objects::kNoPicture` for none.
  virtual std::int32_t StatePicture(int state) const = 0;
  virtual void SetStatePicture(int state, std::int32_t index) = 0;
  /// The settings' picture of a state in the first language.
  virtual std::int32_t LanguagePicture(int state) const = 0;
  virtual void SetLanguagePicture(int state, std::int32_t index) = 0;
  /// The object's own table of state pictures.
  virtual void SetObjectPicture(int state, std::int32_t index) = 0;
  /// How the state's picture was chosen: a `plugins::PictureSource`.
  virtual void SetStateStyle(int state, int style) = 0;
  /// The object's own copy of the state's library entry.
  virtual void SetPictureCopy(int state, Bytes copy) = 0;

 protected:
  ~MultiStatePictures() = default;
};

/// Visits each object that undo holds off the screens and may bring back.
using HeldObjects =
    std::function<void(const std::function<void(model::ScreenObject& object)>& visit)>;

class PictureExports final : public plugins::PictureHost {
 public:
  /// The file dialog starts in `dialogFolder` and moves it to the folder of the file chosen;
  /// without one, or while it is empty, it starts in the working folder. The pictures of the
  /// `held` objects count as used, and follow a deletion as those on the screens do.
  PictureExports(model::Application& app, os::Prompts& prompts, const Path& workingFolder,
                 pictures::PicturePanel panel, Path* dialogFolder = nullptr, HeldObjects held = {});

  /// The bit button or lamp whose pictures the imports give copies to.
  void EditBitObject(objects::ButtonSettings& settings);
  /// The word button or lamp whose states the imports set.
  void EditMultiState(MultiStatePictures& states);
  void EndEditing();

  std::int32_t FirstPictureIndex() const { return first_; }
  std::int32_t SecondPictureIndex() const { return second_; }
  std::int32_t CurrentPictureIndex() const { return current_; }
  void SetCurrentPictureIndex(std::int32_t index) { current_ = index; }
  void SetPictureSlots(std::int32_t first, std::int32_t second) {
    first_ = first;
    second_ = second;
  }

  pictures::PictureLibrary& Library() { return library_; }
  const pictures::PicturePanel& Panel() const { return panel_; }
  /// Whether an object on a screen, or one that undo may bring back, shows the library picture.
  bool IsPictureUsed(std::int32_t index) const;
  /// After a deletion from the library: the later pictures' indexes, in every object, move down.
  void ShiftPictureIndicesDown(std::int32_t index);

  /// Whether a picture was added to the library or deleted from it: the project has changed.
  bool LibraryChanged() const { return libraryChanged_; }

  /// Imports a picture file as the new picture and reports a refusal; the size on success.
  std::optional<raster::Size> ImportPicture(const Path& file, bool allowOtherFormats);
  /// Asks for a picture file; none after a cancel. The next one starts in its folder.
  std::optional<Path> BrowsePictureFile();

  std::optional<raster::Size> AddNewPicture(plugins::PictureSource source, const std::string& path,
                                            plugins::PictureSlot slot) override;
  void DeleteBitmapInLibrary(plugins::PictureSlot which) override;
  bool DisplayBitmap(const raster::Canvas& canvas, raster::Point at,
                     plugins::PictureSlot slot) override;
  std::int32_t InitPictureIndex() override;
  std::int32_t SetIndexForState() override;
  std::int32_t SetPictIndexForState(int state) override;

 private:
  std::int32_t& Slot(plugins::PictureSlot slot) {
    return slot == plugins::PictureSlot::Second ? second_ : first_;
  }
  /// Whether the library, if there is one, can be read; says so when not.
  bool LibraryReadable();
  /// Deletes a picture that no object uses and moves every later index down; false when kept.
  bool DeleteUnused(std::int32_t index);

  model::Application& app_;
  os::Prompts& prompts_;
  Path folder_;
  Path* dialogFolder_;
  HeldObjects held_;
  pictures::PicturePanel panel_;
  pictures::PictureLibrary library_;
  objects::ButtonSettings* bitObject_ = nullptr;
  MultiStatePictures* states_ = nullptr;
  std::int32_t first_ = -1;
  std::int32_t second_ = -1;
  std::int32_t current_ = -1;
  raster::Size lastImported_;
  bool libraryChanged_ = false;
};

/// What the application's model makes of pictures.
pictures::PicturePanel PicturePanelOf(const model::Application& app);

inline constexpr const char* kCannotOpenLibrary = "Can not open picture library file";

}  // namespace orvek::placement
