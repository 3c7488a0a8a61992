/*
 * Places and edits bitmap objects through the picture library dialog. Both paths run
 * RunLibraryDialog, which leaves the chosen picture's index and a copy of its bytes in the edit
 * buffer and returns its rectangle. Placing then makes a new object from the buffer, while editing
 * copies the values into the existing one.
 */
#include "studio/placement/picture_dialogs.h"

#include "studio/editing/object_kinds.h"
#include "studio/objects/shape_kinds.h"
#include "studio/placement/picture_chooser.h"

namespace orvek::placement {
namespace {

/// Runs the library dialog; the picture chosen, with its own copy in the buffer.
bool RunLibraryDialog(DialogContext& context, PictureExports& exports, bool change,
                      raster::Point start, raster::Rect& rect) {
  // The lambda lets the library dialog open the stock picture chooser with its own window as
  // parent. It captures the context by reference, which outlives this local dialog.
  PictureLibraryDialog dialog(
      context.parent, context.app, context.prompts, exports, change, start, DisplayOf(context),
      [&context](QWidget* parent) { return ChooseStockPicture(parent, context); });
  context.clearCursorPosition();
  const bool accepted = RunAccepted(dialog);
  // Checked before the result, because changes made to the library count for the project even when
  // the user then cancels.
  if (dialog.LibraryChanged()) context.projectChanged();
  if (!accepted) return false;
  const Result<Bytes> copy = exports.Library().EntryBytes(dialog.ChosenIndex());
  // On a failed read the user is told and the function returns before the buffer or `rect` is
  // touched.
  if (!context.prompts.Report(copy)) return false;
  context.buffer.pictureIndex = dialog.ChosenIndex();
  context.buffer.pictureCopy = *copy;
  context.buffer.pictureRecordId = 0;
  rect = dialog.ChosenRect();
  return true;
}

}  // namespace

// Each call makes a new object from the context; the callers keep it in a local variable for the
// length of one dialog.
PictureExports MakePictureExports(DialogContext& context) {
  return PictureExports(context.app, context.prompts, context.installation.WorkingFolder(),
                        PicturePanelOf(context.app), context.fileDialogFolder, context.heldObjects);
}

// Starts in the installation's home folder. Cancel gives std::nullopt, which callers must tell
// apart from a path.
std::optional<Path> ChooseStockPicture(QWidget* parent, const DialogContext& context) {
  PictureChooser chooser(parent, context.installation.Home());
  if (!RunAccepted(chooser)) return std::nullopt;
  return chooser.Chosen();
}

namespace {

Result<std::unique_ptr<ScreenObject>> PlaceBitmap(DialogContext& context,
                                                  const PlacementRequest& request) {
  PictureExports exports = MakePictureExports(context);
  raster::Rect rect;
  // Only the top left corner of the request is used here; the rectangle of the new object comes
  // from the dialog.
  if (!RunLibraryDialog(context, exports, false, request.rect.TopLeft(), rect)) return Cancelled();
  PlacementRequest placed = request;
  placed.rect = rect;
  return MakeFromBuffer(context, ObjectTypeCode::Bitmap, placed);
}

editing::Placer::Edited EditBitmap(DialogContext& context, ScreenObject& object) {
  // The cast is unchecked. It relies on this function being registered for ObjectTypeCode::Bitmap
  // alone.
  auto& bitmap = static_cast<objects::BitmapObject&>(object);
  PictureExports exports = MakePictureExports(context);
  // Must come before the dialog, which is handed `exports` and so finds the bitmap's present
  // picture set as current.
  exports.SetCurrentPictureIndex(bitmap.pictureIndex);
  // The new picture starts at the bitmap's top left, moved inside where the user agrees.
  raster::Rect rect;
  if (!RunLibraryDialog(context, exports, true, bitmap.rect.TopLeft(), rect)) return {};
  bitmap.pictureIndex = context.buffer.pictureIndex;
  bitmap.ownCopy = context.buffer.pictureCopy;
  bitmap.savedAddress = 0;
  bitmap.rect = rect;
  // Reported after every accepted dialog, even if the same picture was chosen again.
  return {.changed = true};
}

}  // namespace

void RegisterPictureDialogs(PropertyDialogs& dialogs) {
  dialogs.OnPlacing(editing::tool::kBitmap, PlaceBitmap);
  dialogs.OnEditing(ObjectTypeCode::Bitmap, EditBitmap);
}

}  // namespace orvek::placement
