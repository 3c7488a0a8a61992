/*
 * Brings each screen's panel objects into line with the application's languages, then renders
 * their pictures again. UpgradeApplicationObjects walks the screens and hands each eligible object
 * first to TakeLanguages, which copies the language settings into it, and then to the renderer.
 * That order matters, since the pictures are to match the new language set.
 */
#include "studio/setup/object_upgrade.h"

#include <algorithm>

#include "studio/objects/button_object.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_pictures.h"

namespace orvek::setup {
namespace {

/// The objects with a picture per language take the application's languages.
void TakeLanguages(objects::PanelObject& object, const model::Application& app) {
  // The count is held between 1 and the number of slots, so an application with 0 languages still
  // gives its objects one.
  const int languages = std::clamp(app.unit.languageCount, 1, model::kLanguageSlots);
  if (auto* keypad = dynamic_cast<objects::KeypadObject*>(&object)) {
    keypad->settings.languageCount = languages;
    keypad->settings.languageName = app.unit.languageNames;
  } else if (auto* textKeypad = dynamic_cast<objects::TextKeypadObject*>(&object)) {
    textKeypad->settings.languageCount = languages;
  } else if (auto* button = dynamic_cast<objects::ButtonObject*>(&object)) {
    button->languageCount = languages;
  }
}

}  // namespace

// The first rendering that fails ends the walk with its status. Objects handled before it keep
// their new languages and pictures, as nothing is rolled back.
Status UpgradeApplicationObjects(model::Application& app, pictures::PictureLibrary& library) {
  const raster::ColourModel colours = objects::ColoursOf(app.productId);
  for (model::Screen& screen : app.screens) {
    if (app.IsEv3() && screen.number == formats::kPasswordScreen) continue;
    for (const auto& object : screen.objects) {
      objects::PanelObject* panelObject = objects::AsPanelObject(*object);
      // Objects without a panel side have no pictures to renew.
      if (panelObject == nullptr) continue;
      const auto kind = object->Kind();
      if (kind == objects::ObjectTypeCode::PasswordKeypad ||
          kind == objects::ObjectTypeCode::PasswordEntry) {
        continue;
      }
      TakeLanguages(*panelObject, app);
      ORVEK_TRY(objects::RenderObjectPictures(*panelObject, library, colours, screen.background));
    }
  }
  return {};
}

}  // namespace orvek::setup
