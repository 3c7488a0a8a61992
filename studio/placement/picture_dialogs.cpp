#include "studio/placement/picture_dialogs.h"

#include "platform/ui/modal.h"
#include "studio/editing/object_kinds.h"
#include "studio/objects/shape_kinds.h"
#include "studio/placement/picture_chooser.h"

namespace orvek::placement {
namespace {

raster::Size DisplayOf(const DialogContext& context) {
  return {context.state.geometry.width, context.state.geometry.height};
}

/// Runs the library dialog; the picture chosen, with its own copy in the buffer.
bool RunLibraryDialog(DialogContext& context, PictureExports& exports, bool change,
                      raster::Point start, raster::Rect& rect) {
  PictureLibraryDialog dialog(
      context.parent, context.app, context.prompts, exports, change, start, DisplayOf(context),
      [&context](QWidget* parent) { return ChooseStockPicture(parent, context); });
  const bool accepted = ui::RunModalDialog(dialog) == QDialog::Accepted;
  if (dialog.LibraryChanged()) context.projectChanged();
  if (!accepted) return false;
  const Result<Bytes> copy = exports.Library().EntryBytes(dialog.ChosenIndex());
  if (!context.prompts.Report(copy)) return false;
  context.buffer.pictureIndex = dialog.ChosenIndex();
  context.buffer.pictureCopy = *copy;
  context.buffer.pictureRecordId = 0;
  rect = dialog.ChosenRect();
  return true;
}

}  // namespace

PictureExports MakePictureExports(DialogContext& context) {
  return PictureExports(context.app, context.prompts, context.installation.WorkingFolder(),
                        PicturePanelOf(context.app));
}

std::optional<Path> ChooseStockPicture(QWidget* parent, const DialogContext& context) {
  PictureChooser chooser(parent, context.installation.Home());
  if (ui::RunModalDialog(chooser) != QDialog::Accepted) return std::nullopt;
  return chooser.Chosen();
}

void RegisterPictureDialogs(PropertyDialogs& dialogs) {
  dialogs.OnPlacing(
      editing::tool::kBitmap,
      [](DialogContext& context, const Screen&,
         const PlacementRequest& request) -> Result<std::unique_ptr<ScreenObject>> {
        PictureExports exports = MakePictureExports(context);
        raster::Rect rect;
        if (!RunLibraryDialog(context, exports, false, request.rect.TopLeft(), rect)) {
          return Cancelled();
        }
        PlacementRequest placed = request;
        placed.rect = rect;
        return MakeFromBuffer(context, ObjectTypeCode::Bitmap, placed);
      });
  dialogs.OnEditing(ObjectTypeCode::Bitmap,
                    [](DialogContext& context, Screen&, ScreenObject& object) {
                      auto& bitmap = static_cast<objects::BitmapObject&>(object);
                      PictureExports exports = MakePictureExports(context);
                      exports.SetCurrentPictureIndex(bitmap.pictureIndex);
                      raster::Rect rect;
                      if (!RunLibraryDialog(context, exports, true, {}, rect))
                        return editing::Placer::Edited{};
                      bitmap.pictureIndex = context.buffer.pictureIndex;
                      bitmap.ownCopy = context.buffer.pictureCopy;
                      bitmap.savedAddress = 0;
                      // The picture keeps its top left and takes its own size, within the display.
                      const raster::Size display = DisplayOf(context);
                      raster::Rect moved = raster::Rect::At(bitmap.rect.TopLeft(), rect.Extent());
                      moved = moved.Moved(std::min(0, display.width - 1 - moved.right),
                                          std::min(0, display.height - 1 - moved.bottom));
                      bitmap.rect = moved;
                      return editing::Placer::Edited{.changed = true};
                    });
}

}  // namespace orvek::placement
