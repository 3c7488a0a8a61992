/*
 * Keeps the dialog functions by tool and by object kind, and turns a filled edit buffer into a new
 * object. The shorter dialog forms are wrapped in lambdas that drop the screen, so a lookup
 * returns one signature whichever form was registered. MakeFromBuffer reads the buffer, so a
 * dialog must have written its choices there first.
 */
#include "studio/placement/property_dialogs.h"

#include <QDialog>

#include "platform/ui/modal.h"

namespace orvek::placement {

void PropertyDialogs::OnPlacing(int tool, PlaceInContext dialog) {
  placing_[tool] = [dialog = std::move(dialog)](DialogContext& context, const Screen&,
                                                const PlacementRequest& request) {
    return dialog(context, request);
  };
}

void PropertyDialogs::OnEditing(ObjectTypeCode kind, EditInContext dialog) {
  editing_[kind] = [dialog = std::move(dialog)](DialogContext& context, Screen&,
                                                ScreenObject& object) {
    return dialog(context, object);
  };
}

const PlaceDialog* PropertyDialogs::ForTool(int tool) const {
  const auto found = placing_.find(tool);
  return found != placing_.end() ? &found->second : nullptr;
}

const EditDialog* PropertyDialogs::ForKind(ObjectTypeCode kind) const {
  const auto found = editing_.find(kind);
  return found != editing_.end() ? &found->second : nullptr;
}

Result<std::unique_ptr<ScreenObject>> MakeFromBuffer(DialogContext& context, ObjectTypeCode kind,
                                                     const PlacementRequest& request) {
  context.buffer.rect = request.rect;
  context.buffer.layer = request.layer;
  Result<std::unique_ptr<objects::PanelObject>> made =
      objects::CreateObjectFromEditSettings(kind, context.buffer, context.app);
  if (!made) return made.Why();
  std::unique_ptr<objects::PanelObject> object = std::move(*made);
  editing::ApplyStyle(*object, request.style);
  // Read back from the buffer, not from the request, so the object gets the rectangle as it stands
  // there after creation.
  object->rect = context.buffer.rect;
  object->layer = request.layer;
  return std::unique_ptr<ScreenObject>(std::move(object));
}

bool RunAccepted(QDialog& dialog) { return ui::RunModalDialog(dialog) == QDialog::Accepted; }

raster::Size DisplayOf(const DialogContext& context) {
  return {context.state.geometry.width, context.state.geometry.height};
}

// Right and bottom are inclusive, hence the -1: on a display 320 wide, a rectangle from 300 to 339
// moves by 319 - 339 = -20, to 280 to 319. The left and top edges are corrected last, so a
// rectangle larger than the display starts at 0 and runs over the far edge.
raster::Rect MoveInside(raster::Rect rect, raster::Size display) {
  rect = rect.Moved(std::min(0, display.width - 1 - rect.right),
                    std::min(0, display.height - 1 - rect.bottom));
  return rect.Moved(std::max(0, -rect.left), std::max(0, -rect.top));
}

}  // namespace orvek::placement
