#include "studio/placement/property_dialogs.h"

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
  object->rect = context.buffer.rect;
  object->layer = request.layer;
  return std::unique_ptr<ScreenObject>(std::move(object));
}

}  // namespace orvek::placement
