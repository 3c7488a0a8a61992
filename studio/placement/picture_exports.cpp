/*
 * Keeps two working slots and a current index into the picture library, and carries the dialogs'
 * imports, deletions and drawing through to the library and the objects that refer to it. An
 * import goes through a new-picture file, which is matched against the library and appended when
 * it is not there; while an object is being edited, its bytes also become that object's own copy.
 * Objects refer to pictures by index, so a deletion has to be followed by a shift of the later
 * indexes, in the screens and in what undo holds.
 */
#include "studio/placement/picture_exports.h"

#include "platform/os/files.h"
#include "studio/objects/object_pictures.h"

namespace orvek::placement {
namespace {}  // namespace

// A model without display geometry gives a panel size left at its default.
pictures::PicturePanel PicturePanelOf(const model::Application& app) {
  const std::optional<model::DisplayGeometry> geometry = app.Geometry();
  return {objects::LibraryKindOf(app.productId), model::IsColorDisplayModel(app.productId),
          geometry ? raster::Size{geometry->width, geometry->height} : raster::Size{}};
}

// A missing `held` becomes a visitor that does nothing, so the other methods call `held_` without
// testing it.
PictureExports::PictureExports(model::Application& app, os::Prompts& prompts,
                               const Path& workingFolder, pictures::PicturePanel panel,
                               Path* dialogFolder, HeldObjects held)
    : app_(app),
      prompts_(prompts),
      folder_(workingFolder),
      dialogFolder_(dialogFolder),
      held_(held ? std::move(held) : [](const auto&) {}),
      panel_(panel),
      library_(workingFolder, panel.library) {}

// The application's model answers for its own objects and the visit adds the held ones. A held
// object that draws from its own copy does not count, since it does not need the library entry.
bool PictureExports::IsPictureUsed(std::int32_t index) const {
  bool used = model::IsPictureIndexUsed(app_, index);
  held_([&](model::ScreenObject& object) {
    object.ForEachPicture(
        [&](std::int32_t picture, bool ownCopy) { used = used || (picture == index && !ownCopy); });
  });
  return used;
}

// Call it only after the library has dropped the entry. After picture 3 is deleted, a held object
// that showed 5 shows 4, and one that showed 2 is unchanged.
void PictureExports::ShiftPictureIndicesDown(std::int32_t index) {
  model::ShiftPictureIndicesDown(app_, index);
  held_([&](model::ScreenObject& object) {
    object.VisitPictures([&](std::int32_t& picture, bool) {
      if (picture >= index) --picture;
    });
  });
}

// Only the address is kept, so the settings must live until `EndEditing` or the next edit call.
// Clearing the other pointer keeps at most one target set.
void PictureExports::EditBitObject(objects::ButtonSettings& settings) {
  bitObject_ = &settings;
  states_ = nullptr;
}

void PictureExports::EditMultiState(MultiStatePictures& states) {
  states_ = &states;
  bitObject_ = nullptr;
}

void PictureExports::EndEditing() {
  bitObject_ = nullptr;
  states_ = nullptr;
}

std::optional<raster::Size> PictureExports::ImportPicture(const Path& file,
                                                          bool allowOtherFormats) {
  const pictures::PictureImport import{
      folder_, panel_, {static_cast<std::uint16_t>(library_.CountLibraryPictures()), {}}};
  const Result<raster::Size> size = pictures::ImportBmpPicture(import, file, allowOtherFormats);
  if (!prompts_.Report(size)) return std::nullopt;
  // Remembered because `AddNewPicture` returns this size even when its source imports nothing
  // itself.
  lastImported_ = *size;
  return *size;
}

std::optional<Path> PictureExports::BrowsePictureFile() {
  os::FileRequest request;
  request.caption = "Select Picture";
  request.filter = panel_.colourDisplay
                       ? "*.bmp;*.gif;*.jpg;*.jpeg;*.jpe (*.bmp *.gif *.jpg *.jpeg *.jpe *.BMP "
                         "*.GIF *.JPG *.JPEG *.JPE)"
                       : "Bitmap Files ( *.bmp ) (*.bmp *.BMP)";
  request.defaultSuffix = "bmp";
  // A cancel leaves the shared folder as it was; only a chosen file moves it.
  const bool shared = dialogFolder_ != nullptr && !dialogFolder_->empty();
  request.start = shared ? *dialogFolder_ : folder_;
  std::optional<Path> chosen = prompts_.ChooseFile(request);
  if (chosen && dialogFolder_ != nullptr) *dialogFolder_ = chosen->parent_path();
  return chosen;
}

bool PictureExports::LibraryReadable() {
  // A file that does not exist passes, because an empty library has none; only one that exists and
  // cannot be read is reported.
  if (!os::FileExists(library_.File()) || os::ReadFile(library_.File())) return true;
  prompts_.Notify({kCannotOpenLibrary, "Information"});
  return false;
}

std::optional<raster::Size> PictureExports::AddNewPicture(plugins::PictureSource source,
                                                          const std::string& path,
                                                          plugins::PictureSlot slot) {
  if (source == plugins::PictureSource::File) {
    if (path.empty() || path.size() > os::kLongestPath) return std::nullopt;
    if (!ImportPicture(path, false)) return std::nullopt;
  } else if (source == plugins::PictureSource::Dialog) {
    const std::optional<Path> file = BrowsePictureFile();
    if (!file || !ImportPicture(*file, true)) return std::nullopt;
  }
  if (!LibraryReadable()) return std::nullopt;

  // With a multi-state object the slot argument plays no part: the current state decides, and its
  // picture goes through `first_`.
  const int state = states_ != nullptr ? states_->CurrentState() : 0;
  // A picture the library already holds is reused by index, so the library does not grow and is
  // not marked as changed.
  if (const std::optional<int> found = library_.FindNewPictureInLibrary()) {
    if (states_ != nullptr) {
      states_->SetLanguagePicture(state, *found);
      first_ = *found;
    } else {
      Slot(slot) = *found;
    }
  } else {
    // A library that is not there yet, as after it was cleared, is an empty one.
    if (!prompts_.Report(library_.AppendNewPictureToLibrary())) return std::nullopt;
    libraryChanged_ = true;
    current_ = library_.CountLibraryPictures() - 1;
    if (states_ != nullptr) {
      // Read before `SetStatePicture` below replaces it. If the state had picture 2 and the new
      // one is 7, the object's table gets 2 while the language and state pictures get 7; a state
      // with none gets 7 in all three.
      const std::int32_t own = states_->StatePicture(state);
      states_->SetObjectPicture(state, own == objects::kNoPicture ? current_ : own);
      states_->SetLanguagePicture(state, current_);
      first_ = current_;
    } else {
      Slot(slot) = current_;
    }
  }

  if (bitObject_ != nullptr || states_ != nullptr) {
    Result<Bytes> copy = os::ReadFile(library_.NewPictureFile());
    if (!copy) {
      prompts_.Notify({"Error in opening picture library 'ovp' file", "Error"});
      return std::nullopt;
    }
    if (states_ != nullptr) {
      states_->SetStatePicture(state, first_);
      states_->SetStateStyle(state, static_cast<int>(source));
      states_->SetPictureCopy(state, std::move(*copy));
    } else if (slot == plugins::PictureSlot::Second) {
      bitObject_->onCopy = std::move(*copy);
    } else {
      bitObject_->offCopy = std::move(*copy);
    }
  }
  return lastImported_;
}

// The indexes move only once the library has really deleted the entry; after a refused deletion
// they must stay, or objects would show their neighbour's picture.
bool PictureExports::DeleteUnused(std::int32_t index) {
  // A picture that an object shows stays, and the later ones keep their indexes.
  if (IsPictureUsed(index)) return false;
  if (!prompts_.Report(library_.DeleteLibraryPicture(index))) return false;
  libraryChanged_ = true;
  ShiftPictureIndicesDown(index);
  return true;
}

void PictureExports::DeleteBitmapInLibrary(plugins::PictureSlot which) {
  std::vector<std::int32_t> doomed;
  if (which == plugins::PictureSlot::Both) {
    if (first_ < 0 || second_ < 0) return;
    // The higher index goes first so that the lower one still names the same picture afterwards:
    // slots 2 and 5 are deleted as 5, then 2. Equal slots are deleted once.
    doomed = {std::max(first_, second_)};
    if (first_ != second_) doomed.push_back(std::min(first_, second_));
    first_ = second_ = -1;
  } else {
    std::int32_t& slot = Slot(which);
    if (slot < 0) return;
    doomed = {slot};
    // The slot is emptied even when the picture turns out to be in use and stays in the library.
    slot = -1;
  }
  int deleted = 0;
  for (const std::int32_t index : doomed) {
    if (!DeleteUnused(index)) continue;
    ++deleted;
    // The slot that was not emptied follows the shift: with slots 2 and 5, deleting the first
    // turns the second into 4. An emptied slot holds -1 and is never above a deleted index.
    for (std::int32_t* other : {&first_, &second_}) {
      if (*other > index) --*other;
    }
  }
  if (deleted == 0) return;
  prompts_.Report(library_.ReindexLibraryPictures());
  current_ = library_.CountLibraryPictures() - deleted;
}

bool PictureExports::DisplayBitmap(const raster::Canvas& canvas, raster::Point at,
                                   plugins::PictureSlot slot) {
  const std::int32_t index = Slot(slot);
  if (index < 0) return false;
  return library_.DrawLibraryPicture(index, canvas, at, 10, true);
}

std::int32_t PictureExports::InitPictureIndex() {
  first_ = second_ = -1;
  return -1;
}

// Reads the settings' picture of the current state, whereas `SetPictIndexForState` reads the first
// language's picture of a given state and moves `current_` too.
std::int32_t PictureExports::SetIndexForState() {
  if (states_ == nullptr) return first_;
  first_ = states_->StatePicture(states_->CurrentState());
  return first_;
}

std::int32_t PictureExports::SetPictIndexForState(int state) {
  if (states_ == nullptr) return -1;
  current_ = first_ = states_->LanguagePicture(state);
  return first_;
}

}  // namespace orvek::placement
