#include "studio/placement/keypad_placement.h"

#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_pictures.h"

namespace orvek::placement {
namespace {

Made PlaceKeypad(DialogContext& context, const Screen& screen, const PlacementRequest& request,
                 ObjectTypeCode kind, const KeypadSheets& sheets) {
  std::unique_ptr<objects::PanelObject> keypad =
      objects::NewPlacedKeypad(context.app, screen, kind, request.rect.TopLeft());
  keypad->layer = request.layer;
  if (auto* numeric = dynamic_cast<objects::KeypadObject*>(keypad.get());
      numeric != nullptr && sheets.keypad &&
      !RunKeypadSheet(*numeric, context.buffer, sheets.keypad)) {
    return Cancelled();
  }
  if (auto* ascii = dynamic_cast<objects::TextKeypadObject*>(keypad.get());
      ascii != nullptr && sheets.textKeypad &&
      !RunTextKeypadSheet(*ascii, context.buffer, sheets.textKeypad)) {
    return Cancelled();
  }
  pictures::PictureLibrary library(context.installation.WorkingFolder(),
                                   objects::LibraryKindOf(context.app.productId));
  ORVEK_TRY(objects::RenderObjectPictures(
      *keypad, library, objects::ColoursOf(context.app.productId), screen.background));
  return std::unique_ptr<ScreenObject>(std::move(keypad));
}

}  // namespace

bool RunKeypadSheet(objects::KeypadObject& keypad, objects::ObjectEditBuffer& buffer,
                    const numentry::KeypadSheet& sheet) {
  numentry::KeypadSettings working = keypad.settings;
  working.accepted = false;
  numentry::DisplayKeyPad(keypad.rect.TopLeft(), {keypad.rect.right + 1, keypad.rect.bottom + 1},
                          working, sheet);
  if (!working.accepted) return false;
  keypad.settings = working;
  buffer.keypadSettings = working;
  return true;
}

bool RunTextKeypadSheet(objects::TextKeypadObject& keypad, objects::ObjectEditBuffer& buffer,
                        const charboard::TextKeypadSheet& sheet) {
  charboard::TextKeypadAttributes edited = charboard::DisplayCharboardDlg(keypad.settings, sheet);
  if (!edited.accepted) return false;
  keypad.settings = edited;
  keypad.rect =
      raster::Rect::At(keypad.rect.TopLeft(), {edited.objectWidth + 1, edited.objectHeight + 1});
  buffer.textKeypadSettings = edited;
  return true;
}

bool EditTextKeypadSettings(const model::Application& app, const model::Screen& screen,
                            charboard::TextKeypadAttributes& settings,
                            const charboard::TextKeypadSheet& sheet) {
  const charboard::TextKeypadAttributes edited =
      charboard::DisplayCharboardDlg(objects::InitAsciiKeyGridLayout(app, screen), sheet);
  if (!edited.accepted) return false;
  settings = edited;
  return true;
}

void RegisterKeypadPlacement(PropertyDialogs& dialogs, KeypadSheets sheets) {
  for (const auto& [code, kind] :
       {std::pair{tool::kKeypad, K::Keypad}, std::pair{tool::kTextKeypad, K::TextKeypad}}) {
    dialogs.OnPlacing(code, [kind, sheets](DialogContext& context, const Screen& screen,
                                           const PlacementRequest& request) {
      return PlaceKeypad(context, screen, request, kind, sheets);
    });
  }
}

}  // namespace orvek::placement
