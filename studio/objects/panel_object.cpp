#include "studio/objects/panel_object.h"

namespace orvek::objects {

void PanelObject::SwapBackColour(Rgb from, Rgb to) {
  if (background == from) background = to;
}

void PanelObject::VisitPictures(const model::PictureVisitor& visit) {
  VisitPictureRefs([&](const PictureRef& picture) { visit(*picture.index, false); });
}

PanelObject* AsPanelObject(model::ScreenObject& object) {
  return dynamic_cast<PanelObject*>(&object);
}

const PanelObject* AsPanelObject(const model::ScreenObject& object) {
  return dynamic_cast<const PanelObject*>(&object);
}

}  // namespace orvek::objects
