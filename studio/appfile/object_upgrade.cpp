#include "studio/appfile/object_upgrade.h"

#include <algorithm>

#include "studio/objects/button_object.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_pictures.h"

namespace orvek::appfile {
namespace {

/// The objects with a picture per language take the application's languages.
void TakeLanguages(objects::PanelObject& object, const model::Application& app) {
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

Status UpgradeObjectsForLanguages(model::Application& app, pictures::PictureLibrary& library) {
  for (model::Screen& screen : app.screens) {
    // The password screen of the EV3 and later models keeps its pictures, so its languages too.
    if (app.IsEv3() && screen.IsPasswordScreen()) continue;
    for (const auto& object : screen.objects) {
      if (objects::PanelObject* panelObject = objects::AsPanelObject(*object)) {
        TakeLanguages(*panelObject, app);
      }
    }
  }
  return objects::UpgradeApplicationObjects(app, library, [](std::string_view) {});
}

}  // namespace orvek::appfile
