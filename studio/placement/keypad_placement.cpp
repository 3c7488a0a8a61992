#include "studio/placement/keypad_placement.h"

#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_pictures.h"

namespace orvek::placement {
namespace {

Made PlaceKeypad(DialogContext& context, const Screen& screen, const PlacementRequest& request,
                 ObjectTypeCode kind) {
  std::unique_ptr<objects::PanelObject> keypad =
      objects::NewPlacedKeypad(context.app, screen, kind, request.rect.TopLeft());
  keypad->layer = request.layer;
  pictures::PictureLibrary library(context.installation.WorkingFolder(),
                                   objects::LibraryKindOf(context.app.productId));
  ORVEK_TRY(objects::RenderObjectPictures(
      *keypad, library, objects::ColoursOf(context.app.productId), screen.background));
  return std::unique_ptr<ScreenObject>(std::move(keypad));
}

}  // namespace

void RegisterKeypadPlacement(PropertyDialogs& dialogs) {
  for (const auto& [code, kind] :
       {std::pair{tool::kKeypad, K::Keypad}, std::pair{tool::kTextKeypad, K::TextKeypad}}) {
    dialogs.OnPlacing(code, [kind](DialogContext& context, const Screen& screen,
                                   const PlacementRequest& request) {
      return PlaceKeypad(context, screen, request, kind);
    });
  }
}

}  // namespace orvek::placement
