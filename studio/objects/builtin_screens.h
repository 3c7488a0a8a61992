// The screens that the configuration program builds itself: the password screen 0, the keypad
// popups 65001 to 65004 of the touch models, and the alarm popup 65005. They hold ordinary
// objects and are edited like any other screen afterwards.
#pragma once

#include <memory>

#include "plugins/charboard/text_keypad_attributes.h"
#include "studio/model/application.h"
#include "studio/objects/button_object.h"
#include "studio/objects/gauge_objects.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/touch_kinds.h"
#include "studio/pictures/picture_library.h"

namespace orvek::objects {

struct ObjectEditBuffer;

inline constexpr std::uint16_t kNumericKeypadScreen = 65001;
inline constexpr std::uint16_t kAlarmPopupScreen = 65005;

bool ScreenNumberExists(const model::Application& app, std::uint16_t number);

/// The screens that File New gives a new application of its model. Their texts take the editor's
/// current text settings from `current`.
Status CreateNewApplicationScreens(model::Application& app, pictures::PictureLibrary& library,
                                   const ObjectEditBuffer& current);

/// Screen 0 of the models with keys: "Enter password" and the entry. The screen's keys are the
/// key definitions' to make.
void CreatePasswordScreenZero(model::Application& app, const ObjectEditBuffer& current);
/// Screen 0 of the touch models: the password keypad and its legends.
void CreatePasswordScreenWithLegends(model::Application& app, const ObjectEditBuffer& current);
/// The keypad popups of a touch model, with their pictures rendered.
Status CreateKeypadPopupScreens(model::Application& app, pictures::PictureLibrary& library,
                                const ObjectEditBuffer& current);
/// Binds the objects of the imported screen-saver password screen to the panel's own registers,
/// and renders its pictures again: the first two register entries take S0117 and S0125, every
/// register text S0116. An object whose register the panel node lacks keeps its tag.
Status RebindPasswordScreenTags(model::Application& app, model::Screen& screen,
                                pictures::PictureLibrary& library);

/// Screen 65005, unless it exists.
void CreateAlarmPopupScreen(model::Application& app);

/// The tools whose objects are made at a point that the caller gives, without a dialog.
enum class StoredPointTool : std::uint8_t {
  PasswordKeypad = 180,    ///< Sized for the model and centred on its display.
  PasswordEntry = 181,     ///< In the rectangle given.
  PopupCloseButton = 189,  ///< In the top right corner of the popup area given.
  Keypad = 227,            ///< Of the style given, at the top left given.
  TextKeypad = 244,        ///< At the top left given, with the model's default layout.
};

/// The object of a tool at a stored place, as the built-in screens are made: no dialog asks, and
/// the caller renders the pictures. A negative start becomes 0 on the EV3 and later models.
Result<std::unique_ptr<PanelObject>> CreateObjectForCurrentTool(
    StoredPointTool tool, const model::Application& app, const model::Screen& screen,
    ObjectEditBuffer& buffer, raster::Rect place, int keypadStyle);

/// The key cells of a new keypad for its style: the keys' face for the display class, then the
/// style's merged keys, captions, functions and text colours, from the tables that the keypad's
/// style page also lays out.
void ApplyKeypadStyle(numentry::KeypadSettings& settings, bool large);

/// The display that the plug-ins' pages lay themselves out for.
plugins::PluginDisplay HostDisplayOf(const model::Application& app);

// The defaults of the objects that these screens hold, and of new ones of their kinds.
/// The settings of a new analog meter and of a new multiple bar graph on a screen, as their tools
/// start them: a bar graph keeps the texts of `previous`, the last one that was placed.
dialgauge::MeterAttributeRecord NewMeterSettings(const model::Application& app,
                                                 const model::Screen& screen);
fillgauge::MultibarSettings NewMultibarSettings(const model::Application& app,
                                                const model::Screen& screen,
                                                fillgauge::MultibarSettings previous = {});

numentry::KeypadSettings NewKeypadSettings(const model::Application& app,
                                           const model::Screen& screen, int style);
std::unique_ptr<KeypadObject> NewKeypad(const model::Application& app, const model::Screen& screen,
                                        int style, raster::Point at);
/// Sizes a popup's keypad to its key grid and keeps it on the display.
void SizeKeypad(const model::Application& app, KeypadObject& keypad);
/// The defaults of a new ASCII keypad for the model.
charboard::TextKeypadAttributes InitAsciiKeyGridLayout(const model::Application& app,
                                                       const model::Screen& screen);
/// Lays the model's default key grid out in the ASCII keypad settings that new keypads start
/// from: the display, the model, the screen's colour, the languages, the grid, its sizes and
/// colours, the label's and the display field's place, and every key. What an engineer chose
/// beside the grid stays: the label's colours, the display field's font (with the height it
/// takes) and the language shown. Settings never laid out, or of another model, take the whole
/// default.
void InitAsciiKeyGridLayout(const model::Application& app, const model::Screen& screen,
                            charboard::TextKeypadAttributes& settings);
/// Sets an ASCII keypad's rectangle to its size and keeps it on the display, moving it left and
/// up as far as it must.
void FitTextKeypad(const model::Application& app, TextKeypadObject& keypad);
/// A numeric (`Keypad`) or ASCII (`TextKeypad`) keypad as its tool places it with its top left at
/// `at`: the keys, captions and label of a new keypad of the kind for the model and the screen,
/// sized to its keys and kept on the display. An ASCII keypad starts from `textSettings`, laid
/// out for the model. The caller renders its pictures.
std::unique_ptr<PanelObject> NewPlacedKeypad(
    const model::Application& app, const model::Screen& screen, ObjectTypeCode kind,
    raster::Point at, const charboard::TextKeypadAttributes& textSettings = {});
std::unique_ptr<ButtonObject> NewBitButton(const model::Application& app, ObjectTypeCode kind);
/// The button in a popup's top right corner whose one press task closes the popup.
std::unique_ptr<ButtonObject> NewPopupCloseButton(const model::Application& app,
                                                  const raster::Rect& popupArea);

}  // namespace orvek::objects
