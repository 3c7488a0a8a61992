// The screens that the configuration program builds itself: the password screen 0, the keypad
// popups 65001 to 65004 of the touch models, and the alarm popup 65005. They hold ordinary
// objects and are edited like any other screen afterwards.
#pragma once

#include <memory>

#include "plugins/charboard/text_keypad_attributes.h"
#include "studio/model/application.h"
#include "studio/objects/button_object.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/touch_kinds.h"
#include "studio/pictures/picture_library.h"

namespace orvek::objects {

inline constexpr std::uint16_t kNumericKeypadScreen = 65001;
inline constexpr std::uint16_t kAlarmPopupScreen = 65005;

bool ScreenNumberExists(const model::Application& app, std::uint16_t number);

/// The screens that File New gives a new application of its model.
Status CreateNewApplicationScreens(model::Application& app, pictures::PictureLibrary& library);

/// Screen 0 of the models with keys: "Enter password", the entry and the screen's keys.
void CreatePasswordScreenZero(model::Application& app);
/// Screen 0 of the touch models: the password keypad and its legends.
void CreatePasswordScreenWithLegends(model::Application& app);
/// The keypad popups of a touch model, with their pictures rendered.
Status CreateKeypadPopupScreens(model::Application& app, pictures::PictureLibrary& library);
/// Screen 65005, unless it exists.
void CreateAlarmPopupScreen(model::Application& app);

// The defaults of the objects that these screens hold, and of new ones of their kinds.
std::unique_ptr<PasswordKeypadObject> NewPasswordKeypad(const model::Application& app);
numentry::KeypadSettings NewKeypadSettings(const model::Application& app,
                                           const model::Screen& screen, int style);
std::unique_ptr<KeypadObject> NewKeypad(const model::Application& app, const model::Screen& screen,
                                        int style, raster::Point at);
/// The defaults of a new ASCII keypad for the model.
charboard::TextKeypadAttributes InitAsciiKeyGridLayout(const model::Application& app,
                                                       const model::Screen& screen);
std::unique_ptr<ButtonObject> NewBitButton(const model::Application& app, ObjectTypeCode kind);
/// The button in a popup's top right corner whose one press task closes the popup.
std::unique_ptr<ButtonObject> NewPopupCloseButton(const model::Application& app,
                                                  const raster::Rect& popupArea);

/// The node dialog's captions of a new node: "01" and "Com1 : Node1", or empty for another port.
std::pair<std::string, std::string> DefaultNodeCaption(int port);

}  // namespace orvek::objects
