/*
 * Builds the ready-made objects and screens of an application, with sizes, colours and fonts
 * chosen by panel model, display class and orientation. CreateNewApplicationScreens decides which
 * screens a model gets; the screen builders add a screen first and then fill it through the
 * reference they get back. Keypads go through fixed steps: default settings, then a size fitted to
 * the display, then rendering into the picture library, then insertion. The popup area is taken
 * from the fitted keypad and the close button from the popup area, so these steps cannot change
 * places. The New... functions only return settings or objects and leave the application as it is.
 */
#include "studio/objects/builtin_screens.h"

#include <algorithm>

#include "plugins/common/base_model.h"
#include "plugins/numentry/keypad_styles.h"
#include "studio/model/default_keys.h"
#include "studio/model/tag_lists.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/text_kinds.h"

namespace orvek::objects {
namespace {

using model::Application;
using model::Screen;

constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kLightGrey = 0xF0F0F0;
constexpr Rgb kSilver = 0xC0C0C0;
constexpr Rgb kBlue = 0xF00000;  // 0x00BBGGRR
constexpr Rgb kRed = 0x0000F0;

bool Large(const Application& app) { return model::IsLargeScreenModel(app.productId); }
Rgb Light(const Application& app) { return Large(app) ? kLightGrey : kWhite; }
bool Vertical230(const Application& app) {
  return model::IsVertical230LineDisplay(app.productId, app.orientation);
}
// A count of 0 becomes 1, so there is at least one language to show, and a count above the slots
// is cut to them.
int LanguageCountOf(const Application& app) {
  return std::clamp(app.unit.languageCount, 1, model::kLanguageSlots);
}

// A model without known geometry is laid out as 320 x 240, so the centring and fitting below have
// a size to work with.
raster::Size DisplayOf(const Application& app) {
  const auto geometry = app.Geometry();
  return geometry ? raster::Size{geometry->width, geometry->height} : raster::Size{320, 240};
}

// The screen is stored before it has objects; callers go on filling it through the returned
// reference, not through a copy.
Screen& AddScreen(Application& app, std::uint16_t number, std::string name, Rgb background,
                  bool popup) {
  Screen screen;
  screen.number = number;
  screen.name = std::move(name);
  screen.description = number == kAlarmPopupScreen ? "" : "aaa";
  screen.background = background;
  screen.type = popup ? model::ScreenType::Popup : model::ScreenType::Base;
  return app.screens.InsertScreenSorted(std::move(screen));
}

/// A text in the editor's current text settings and flash animation, on the screen's ground.
std::unique_ptr<PanelObject> NewText(const Application& app, const ObjectEditBuffer& current,
                                     std::string text, raster::Rect rect, std::uint8_t font,
                                     Rgb background) {
  // Works on a copy, so the caller's current settings stay untouched. What is not set below, such
  // as the text colour, is carried over from them.
  ObjectEditBuffer settings = current;
  settings.staticText = std::move(text);
  settings.rect = rect;
  settings.textFont = font;
  settings.textBackColour = background;
  settings.textBorder = formats::Border::None;
  // Cleared so that the text does not take over a show/hide condition left in the current
  // settings.
  settings.showHide = {};
  return std::move(*CreateObjectFromEditSettings(ObjectTypeCode::Text, settings, app));
}

// One cell per character: "Enter password" has 14, which in 12 x 15 cells gives 168 x 15.
raster::Rect TextRect(raster::Point at, raster::Size cell, std::size_t length, int extra = 0) {
  return raster::Rect::At(at, {cell.width * static_cast<int>(length) + extra, cell.height});
}

struct KeypadPopup {
  std::uint16_t number;
  const char* name;
  int style;  ///< 0 for the ASCII keypad.
};

// The number alone does not tell the kind: 65002 is the bit keypad on Vertical230 panels and the
// hex keypad elsewhere, where the bit keypad is 65003.
std::vector<KeypadPopup> PopupsOf(const Application& app) {
  if (Vertical230(app)) return {{65001, "Numeric Keypad", 2}, {65002, "Bit Keypad", 8}};
  std::vector<KeypadPopup> popups = {{65001, "Numeric Keypad", 1},
                                     {65002, "Hex Keypad", Large(app) ? 4 : 3},
                                     {65003, "Bit Keypad", 8}};
  if (Large(app)) popups.push_back({65004, "ASCII Keypad", 0});
  return popups;
}

// The strip of 20 is added once, whether the close button, the label or both are on. With four
// rows, keys of 20 and gaps of 7, the height is 4 x 27 + 5 = 113, or 160 with strip and display
// area.
int KeypadHeight(const numentry::KeypadSettings& s) {
  const numentry::Grid grid = numentry::GridOf(s.style, numentry::DisplayOf(s), s.vertical);
  return grid.rows * (s.keyHeight + s.keyGapHeight) + 5 + ((s.closeButton || s.labelOn) ? 20 : 0) +
         (s.displayArea ? 27 : 0);
}

}  // namespace

// Takes the rectangle's top left corner as the wish and computes the rest from the settings, so
// the style, key sizes and gaps must be final before the call. It may also change the settings, by
// switching the display area off.
void SizeKeypad(const Application& app, KeypadObject& keypad) {
  numentry::KeypadSettings& s = keypad.settings;
  const numentry::Grid grid = numentry::GridOf(s.style, numentry::DisplayOf(s), s.vertical);
  const raster::Size display = DisplayOf(app);
  // A display that is too low for the keys and the field of the value typed shows the keys
  // alone; the entry on the screen below shows the value.
  if (s.displayArea && keypad.rect.top + KeypadHeight(s) >= display.height - 1) {
    s.displayArea = false;
  }
  const int width = grid.columns * (s.keyWidth + s.keyGapWidth) + (Vertical230(app) ? 0 : 5);
  const int height = KeypadHeight(s);
  raster::Rect& r = keypad.rect;
  r.right = r.left + width;
  r.bottom = r.top + height;
  // A keypad that runs over the edge is moved back, not shrunk. On a width of 320, left 200 and
  // width 153 give right 353, which becomes 318 with left 165.
  if (r.right >= display.width - 1) {
    r.right = display.width - 2;
    r.left = r.right - width;
  }
  if (r.bottom >= display.height - 1) {
    r.bottom = display.height - 2;
    r.top = r.bottom - height;
  }
  // Reached with a negative value when the keypad is larger than the display. The rectangle then
  // starts at 0 and covers less than the computed size.
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
}

namespace {

// The area starts at the display's corner and ends a little past the keypad. With a margin of 12,
// the 12 wide close button, set against the right edge, begins just where the keypad ends.
raster::Rect PopupAreaFor(const Application& app, const raster::Rect& keypad) {
  const raster::Size display = DisplayOf(app);
  if (Vertical230(app))
    return {0, 0, std::min(keypad.right + 12, display.width - 1), keypad.bottom + 1};
  if (Large(app)) return {0, 0, keypad.right + 2, keypad.bottom + 2};
  const int margin = app.Display() == model::DisplayClass::Graphic192x64 ? 12 : 6;
  return {0, 0, keypad.right + margin, keypad.bottom + 1};
}

// Slot 0, the first language, gets its own text; the other slots share the second one.
CaptionSet Captions(const char16_t* first, const char16_t* others, Rgb background) {
  CaptionSet set;
  set.text.fill(others);
  set.text[0] = first;
  set.background = background;
  return set;
}

}  // namespace

bool ScreenNumberExists(const Application& app, std::uint16_t number) {
  return app.screens.FindScreenByNumber(number) != nullptr;
}

// Centred across the display in every case, but centred in height only on large and Vertical230
// panels; the others start at row 2. On 320 x 240 the 140 x 128 keypad lands at (90, 56).
raster::Rect PasswordKeypadRect(const Application& app) {
  const bool classic = app.Display() == model::DisplayClass::Graphic800x600;
  const raster::Size size = Large(app) ? (classic ? raster::Size{235, 239} : raster::Size{140, 128})
                            : Vertical230(app) ? raster::Size{58, 116}
                                               : raster::Size{118, 60};
  const raster::Size display = DisplayOf(app);
  const int top = Large(app) || Vertical230(app) ? display.height / 2 - size.height / 2 : 2;
  return raster::Rect::At({display.width / 2 - size.width / 2, top}, size);
}

// The two password tools build from `buffer` and overwrite its rectangle, so pass a copy if the
// current settings matter. The other tools do not use the buffer. A Keypad comes back with a
// provisional size and still needs SizeKeypad.
Result<std::unique_ptr<PanelObject>> CreateObjectForCurrentTool(
    StoredPointTool tool, const Application& app, const Screen& screen, ObjectEditBuffer& buffer,
    raster::Rect place, int keypadStyle) {
  if (app.productId > 500) {
    // Shifts a place that starts left of or above the display back to 0 and keeps its size: left
    // -5 moves it 5 to the right. A place already inside is not moved.
    place = place.Moved(std::max(0, -place.left), std::max(0, -place.top));
  }
  switch (tool) {
    case StoredPointTool::PasswordKeypad:
      buffer.rect = PasswordKeypadRect(app);
      return CreateObjectFromEditSettings(ObjectTypeCode::PasswordKeypad, buffer, app);
    case StoredPointTool::PasswordEntry:
      buffer.rect = place;
      return CreateObjectFromEditSettings(ObjectTypeCode::PasswordEntry, buffer, app);
    case StoredPointTool::PopupCloseButton:
      return std::unique_ptr<PanelObject>(NewPopupCloseButton(app, place));
    case StoredPointTool::Keypad:
      return std::unique_ptr<PanelObject>(NewKeypad(app, screen, keypadStyle, place.TopLeft()));
    case StoredPointTool::TextKeypad: {
      auto keypad = std::make_unique<TextKeypadObject>();
      keypad->settings = InitAsciiKeyGridLayout(app, screen);
      keypad->rect = raster::Rect::At(
          place.TopLeft(), {keypad->settings.objectWidth + 1, keypad->settings.objectHeight + 1});
      return std::unique_ptr<PanelObject>(std::move(keypad));
    }
  }
  // Reached only by a tool value that no case handles, since each case returns.
  return Failure("Can not create new Object.");
}

// The style defaults run after the key colours, so whatever they set stands. Choose the style in
// the settings before calling.
void ApplyKeypadStyle(numentry::KeypadSettings& settings, bool large) {
  for (numentry::KeypadKey& key : settings.keys) key.colour = large ? kSilver : kWhite;
  numentry::ApplyStyleDefaults(settings);
}

plugins::PluginDisplay HostDisplayOf(const Application& app) {
  return Large(app)                                            ? plugins::PluginDisplay::Large
         : app.Display() == model::DisplayClass::Graphic192x64 ? plugins::PluginDisplay::Wide
                                                               : plugins::PluginDisplay::Small;
}

dialgauge::MeterAttributeRecord NewMeterSettings(const Application& app, const Screen& screen) {
  dialgauge::MeterAttributeRecord s;
  const bool vertical230 = Vertical230(app);
  s.startAngle = 0;
  s.endAngle = 180;
  s.startTagValue = 0;
  // Narrow Vertical230 panels get a scale a tenth as long; displayMax below uses the same value,
  // so change the two together.
  s.endTagValue = vertical230 ? 50 : 500;
  s.simulationValue = vertical230 ? 25 : 200;
  s.dialType = dialgauge::DialStyle::Arc;
  // Meter and screen ground share one colour, so a new meter blends into its screen.
  s.backColour = s.meterColour = s.screenBackColour = screen.background;
  s.needleColour = 0;
  // Five ranges need six boundaries: the first range runs from 0 to 100, the last from 400 to 500.
  s.rangeCount = 5;
  s.rangeBoundary = {0, 100, 200, 300, 400, 500};
  if (Large(app) && model::IsColorDisplayModel(app.productId)) {
    s.rangeColour = {kBlue, 0x00F0F0, kLightGrey, 0x00F000, kRed};
  } else {
    // Without colours to tell the ranges apart, they all get the panel's light shade.
    s.rangeColour.fill(Light(app));
  }
  s.colourRangesOn = true;
  s.scaleValuesShown = Large(app);
  s.labelBackColour = s.meterTextBackColour = Light(app);
  s.labelOn = false;
  s.meterTextOn = false;
  s.displayMin = 0;
  s.displayMax = vertical230 ? 50 : 500;
  s.dialDrawn = true;
  s.model = app.productId;
  s.hostDisplay = HostDisplayOf(app);
  s.majorDivisions = 4;
  s.minorDivisions = 2;
  s.border = !vertical230;
  s.carriedA = -100;
  s.tagIndex = 0;
  s.languageCount = LanguageCountOf(app);
  s.languageName = app.unit.languageNames;
  s.drawNeedle = true;
  s.labelFont = {-12, 400, 129, u"Arial"};
  s.labelPointSize = 160;
  return s;
}

// Takes the record by value and returns it changed, so fields that are not set here keep what the
// caller passed in.
fillgauge::MultibarSettings NewMultibarSettings(const Application& app, const Screen& screen,
                                                fillgauge::MultibarSettings s) {
  const Rgb light = Light(app);
  s.labelBackColour = s.backColour = s.axisLabelBackColour = light;
  for (fillgauge::Bar& bar : s.bars) bar.labelBackColour = light;
  s.drawBars = true;
  s.languageCount = LanguageCountOf(app);
  s.languageName = app.unit.languageNames;
  // The display class is tested first, so a panel that met both conditions would get three bars.
  if (app.Display() == model::DisplayClass::Graphic128x64) {
    s.barCount = 3;
    s.gap = 10;
    s.barWidth = 15;
  } else if (Vertical230(app)) {
    s.barCount = 2;
    s.gap = 4;
    s.barWidth = 6;
  } else {
    s.barCount = 4;
    s.gap = 18;
    s.barWidth = 15;
  }
  s.vertical = app.orientation != formats::Orientation::Horizontal;
  // Taken after the choice above, so that both copies agree with the sizes in use.
  s.barWidthCopy = s.barWidth;
  s.gapCopy = s.gap;
  s.border = s.axisShown = s.axisLabelShown = s.rangeValuesShown = s.divisionsShown = true;
  s.style = fillgauge::BarStyle::Rising;
  s.majorDivisions = 3;
  s.minorDivisions = 2;
  const bool colour = model::UsesColorPictureLibrary(app.productId);
  const Rgb fills[] = {kBlue, 0x00F000, kRed, 0x00F0F0};
  // Prepares every bar in the record, not just the first barCount, so that a bar switched on later
  // already has a label, a range and a colour. `fills` has four entries, so the record may not
  // hold more bars than that.
  for (std::size_t b = 0; b < s.bars.size(); ++b) {
    s.bars[b].labelShown = true;
    s.bars[b].fillColour = colour ? fills[b] : 0;
    s.bars[b].minimum = 0;
    s.bars[b].maximum = 500;
  }
  s.screenBackColour = screen.background;
  s.barsExtent = 137;
  s.rangeMin = 0;
  s.rangeMax = 500;
  s.labelFont = {-12, 400, 129, u"Arial"};
  s.labelPointSize = 160;
  s.secondFont = {-10, 400, 77, u"Arial"};
  s.model = app.productId;
  s.hostDisplay = HostDisplayOf(app);
  return s;
}

// Gives settings without a position or a final size. Key sizes and gaps depend on whether the
// panel is large, while the display area depends on the screen being a popup.
numentry::KeypadSettings NewKeypadSettings(const Application& app, const Screen& screen,
                                           int style) {
  numentry::KeypadSettings s;
  const bool large = Large(app);
  const bool family285 = model::IsModel285Family(app.productId);
  s.labelText.fill(u"Key Pad");
  s.closeBackColour = Light(app);
  s.displayBackColour = Light(app);
  s.labelTextColour = Light(app);
  s.displayFormat = u"50";
  s.displayArea = screen.IsPopup();
  s.allKeysColour = large ? (family285 ? 0 : kSilver) : kWhite;
  s.screenBackColour = screen.background;
  s.keypadBackColour = large ? kSilver : 0;
  s.titleBarColour = large && !family285 ? kBlue : 0;
  s.labelBackColour = model::UsesColorPictureLibrary(app.productId) ? kBlue : 0;
  s.labelOn = large;
  s.style = style;
  s.keyWidth = large ? 30 : 21;
  s.keyGapWidth = 7;
  s.keyHeight = large ? 20 : 9;
  s.keyGapHeight = large ? 7 : 2;
  s.model = app.productId;
  s.hostDisplay = large ? plugins::PluginDisplay::Large
                  : app.Display() == model::DisplayClass::Graphic192x64
                      ? plugins::PluginDisplay::Wide
                      : plugins::PluginDisplay::Small;
  // Says whether the field may be shown at all. SizeKeypad can clear displayArea for lack of room
  // and leaves this one alone.
  s.displayAreaAllowed = screen.IsPopup() ? 1 : 0;
  s.vertical = app.orientation != formats::Orientation::Horizontal;
  s.labelFont = {-8, 400, 77, u"Arial"};
  s.languageCount = LanguageCountOf(app);
  s.languageName = app.unit.languageNames;
  // Comes last because it works on the finished record, with the style already in it.
  ApplyKeypadStyle(s, large);
  return s;
}

std::unique_ptr<KeypadObject> NewKeypad(const Application& app, const Screen& screen, int style,
                                        raster::Point at) {
  auto keypad = std::make_unique<KeypadObject>();
  keypad->settings = NewKeypadSettings(app, screen, style);
  // 21 x 21 is a placeholder; SizeKeypad keeps this corner and replaces the size.
  keypad->rect = raster::Rect::At(at, {21, 21});
  return keypad;
}

// Builds a complete layout for the panel. The model and display fields are filled in before the
// style defaults run, the 800 x 600 sizes replace those defaults afterwards, and the object's size
// is computed once the key sizes are settled.
charboard::TextKeypadAttributes InitAsciiKeyGridLayout(const Application& app,
                                                       const Screen& screen) {
  charboard::TextKeypadAttributes a;
  const raster::Size display = DisplayOf(app);
  a.displayClass = Number(app.Display());
  a.model = app.productId;
  a.screenWidth = display.width;
  a.screenHeight = display.height;
  a.screenColour = screen.background;
  a.popup = screen.IsPopup();
  a.mono = !model::UsesColorPictureLibrary(app.productId);
  a.displayField = Large(app);
  charboard::ApplyStyle1Defaults(a);
  const bool family285 = model::IsModel285Family(app.productId);
  if (app.Display() == model::DisplayClass::Graphic800x600) {
    a.keyWidth = 45;
    a.keyHeight = 40;
    a.gapWidth = 4;
    a.gapHeight = 4;
    a.displayFont = 1;
    a.displayHeight = 16;
  }
  a.keypadColour = kLightGrey;
  a.displayBackColour = kLightGrey;
  a.displayTextColour = family285 ? 0 : kBlue;
  for (int i = 0; i < a.keyCount; ++i) {
    charboard::TextKey& key = a.keys[static_cast<std::size_t>(i)];
    key.fill = kSilver;
    // Keys with index 0 to 46 get blue text and those from 47 on red; the 285 family uses 0 for
    // all of them.
    key.textColour = family285 ? 0 : i < 47 ? kBlue : kRed;
  }
  // The width has a gap before the first column and one after each column: ten keys of 45 with
  // gaps of 4 give 4 + 10 x 49 = 494. The height adds label and display field only when they are
  // on, so whoever switches one later must correct objectHeight as well.
  a.objectWidth = a.gapWidth + a.columnCount * (a.gapWidth + a.keyWidth);
  a.objectHeight = a.rowCount * (a.gapHeight + a.keyHeight) + 2 * a.gapHeight +
                   (a.labelOn ? a.labelHeight : 0) + (a.displayField ? a.displayHeight : 0);
  a.languageCount = LanguageCountOf(app);
  a.languageName = app.unit.languageNames;
  return a;
}

// Brings an existing record in line with the panel. It starts from a fresh layout and carries over
// just the label colours, the current language, the shift state and the display font; other edits,
// such as key colours, are replaced.
void InitAsciiKeyGridLayout(const Application& app, const Screen& screen,
                            charboard::TextKeypadAttributes& settings) {
  const charboard::TextKeypadAttributes layout = InitAsciiKeyGridLayout(app, screen);
  // The sheet hands its record back with the model's base model.
  if (settings.keyCount == 0 ||
      plugins::GetBaseModelId(settings.model) != plugins::GetBaseModelId(layout.model)) {
    settings = layout;
    return;
  }
  charboard::TextKeypadAttributes kept = layout;
  kept.labelTextColour = settings.labelTextColour;
  kept.labelBackColour = settings.labelBackColour;
  // With two languages left, a current language of 2 becomes 1, so the index stays within the
  // layout's languages.
  kept.currentLanguage = std::clamp(settings.currentLanguage, 0, layout.languageCount - 1);
  kept.shiftSimulated = settings.shiftSimulated;
  if (settings.displayFont != layout.displayFont) {
    kept.displayFont = settings.displayFont;
    kept.displayHeight = settings.displayFont == 1 ? 16 : 8;
    // The height changes by the difference only while the field is shown, as otherwise it is not
    // part of objectHeight. Going from a height of 8 to font 1 with 16 adds 8.
    if (kept.displayField) kept.objectHeight += kept.displayHeight - layout.displayHeight;
  }
  settings = kept;
}

// Relies on objectWidth and objectHeight being up to date and changes the rectangle alone, never
// the settings. On a width of 320, left 100 and objectWidth 250 give right 350, which becomes 318
// with left 68.
void FitTextKeypad(const Application& app, TextKeypadObject& keypad) {
  const raster::Size display = DisplayOf(app);
  const charboard::TextKeypadAttributes& a = keypad.settings;
  raster::Rect& r = keypad.rect;
  r.right = r.left + a.objectWidth;
  r.bottom = r.top + a.objectHeight;
  if (r.right > display.width - 2) {
    r.right = display.width - 2;
    r.left = r.right - a.objectWidth;
  }
  if (r.bottom > display.height - 2) {
    r.bottom = display.height - 2;
    r.top = r.bottom - a.objectHeight;
  }
  // Matters for a keypad larger than the display, which the moves above would leave with a
  // negative corner.
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
}

// Any kind other than TextKeypad yields a numeric keypad, and `textSettings` is then not used.
// Both branches return an object already fitted to the display.
std::unique_ptr<PanelObject> NewPlacedKeypad(const Application& app, const Screen& screen,
                                             ObjectTypeCode kind, raster::Point at,
                                             const charboard::TextKeypadAttributes& textSettings) {
  if (kind != ObjectTypeCode::TextKeypad) {
    std::unique_ptr<KeypadObject> keypad = NewKeypad(app, screen, Vertical230(app) ? 2 : 1, at);
    SizeKeypad(app, *keypad);
    return keypad;
  }
  auto keypad = std::make_unique<TextKeypadObject>();
  charboard::TextKeypadAttributes& a = keypad->settings;
  a = textSettings;
  InitAsciiKeyGridLayout(app, screen, a);
  // Only a keypad of a popup shows what is typed: on a screen, the entry does.
  if (a.displayField != screen.IsPopup()) {
    // Flag and height change together, or the object would be one field too high or too low. A
    // field of 16 that goes away on a base screen takes 244 down to 228.
    a.objectHeight += screen.IsPopup() ? a.displayHeight : -a.displayHeight;
    a.displayField = screen.IsPopup();
  }
  // Just the corner counts here; FitTextKeypad computes the right and bottom edges.
  keypad->rect = raster::Rect::At(at, {1, 1});
  FitTextKeypad(app, *keypad);
  return keypad;
}

// Serves both button and lamp, which differ in the first caption and in actsAsButton. The object
// lies at the origin until the caller places it.
std::unique_ptr<ButtonObject> NewBitButton(const Application& app, ObjectTypeCode kind) {
  auto button = std::make_unique<ButtonObject>(kind);
  const char16_t* first = kind == ObjectTypeCode::BitLamp ? u"Lamp" : u"Button";
  button->label = Captions(first, u"LABEL", Light(app));
  button->on = Captions(u"ON", u"On", Light(app));
  button->off = Captions(u"OFF", u"Off", Light(app));
  button->actsAsButton = kind == ObjectTypeCode::BitButton;
  button->languageCount = LanguageCountOf(app);
  button->rect = raster::Rect::At({}, Large(app) ? raster::Size{60, 48} : raster::Size{18, 24});
  return button;
}

// Needs the final popup area, because the button is set against its top right corner. With a right
// edge of 200 on a large panel it spans 170 to 200.
std::unique_ptr<ButtonObject> NewPopupCloseButton(const Application& app,
                                                  const raster::Rect& popupArea) {
  auto button = NewBitButton(app, ObjectTypeCode::BitButton);
  // Label, on and off texts are the same in every language slot, so the button reads X whatever
  // its state.
  for (CaptionSet* set : {&button->label, &button->on, &button->off}) set->text.fill(u"X");
  button->label.font = {-12, 400, 1, u"Arial"};
  button->on.font = {-8, 400, 1, u"Orvek5x7"};
  button->off.font = {-12, 400, 1, u"Arial"};
  const raster::Size size = Large(app) ? raster::Size{30, 20} : raster::Size{12, 12};
  button->rect = {popupArea.right - size.width, popupArea.top, popupArea.right,
                  popupArea.top + size.height};
  // Closing is done by a task in the press list, so the button needs no tag for it.
  button->lists[static_cast<std::size_t>(model::KeyPhase::Press)].push_back(
      model::Task::Key(formats::KeyFunction::HidePopup));
  return button;
}

// The password screen for panels without touch: a heading and an entry are placed, and the panel's
// keys do the rest.
void CreatePasswordScreenZero(Application& app, const ObjectEditBuffer& current) {
  Screen& screen = AddScreen(app, formats::kPasswordScreen, "pasword Screen", kWhite, false);
  const bool text = model::IsTextModel(app.productId);
  const raster::Size cell = text ? raster::Size{12, 15} : raster::Size{6, 8};
  screen.InsertObjectIntoScreen(
      NewText(app, current, "Enter password", TextRect({0, 0}, cell, 14), text ? 1 : 0, kWhite));
  auto entry = std::make_unique<PasswordEntryObject>();
  switch (app.Display()) {
    case model::DisplayClass::Text2x16:
    case model::DisplayClass::Text4x16:
      // The heading takes 14 cells of 12, that is 168 dots. Sixteen columns are 192 wide, which
      // leaves no room for the 48 wide entry, so it goes on the second line.
      entry->rect = {0, 16, 48, 31};
      break;
    case model::DisplayClass::Text2x20:
    case model::DisplayClass::Text4x20:
      // Twenty columns are 240 wide, so the entry fits on the heading's line, from 180 to 228, one
      // cell after the text.
      entry->rect = {180, 0, 228, 15};
      break;
    default:
      // In cells of 6 the heading ends at 84; the entry follows one cell later.
      entry->rect = {90, 0, 114, 8};
      break;
  }
  entry->background = kWhite;
  screen.InsertObjectIntoScreen(std::move(entry));
  model::CreatePasswordScreenKeys(app, screen);
}

// The password screen for touch panels. Large ones get a heading and two lines of key legends,
// small ones a short title over the keypad, and Vertical230 panels the keypad alone.
void CreatePasswordScreenWithLegends(Application& app, const ObjectEditBuffer& current) {
  const Rgb background = Large(app) ? kLightGrey : kWhite;
  Screen& screen = AddScreen(app, formats::kPasswordScreen, "Password Screen", background, false);
  ObjectEditBuffer settings = current;
  std::unique_ptr<PanelObject> keypad = std::move(
      *CreateObjectForCurrentTool(StoredPointTool::PasswordKeypad, app, screen, settings, {}, 0));
  // Copied before the keypad is moved into the screen, since the pointer is empty after that.
  const raster::Rect keypadRect = keypad->rect;
  screen.InsertObjectIntoScreen(std::move(keypad));
  if (Large(app)) {
    struct Legend {
      const char* text;
      raster::Point classic, landscape, portrait;
    };
    const Legend legends[] = {
        {"Enter password", {312, 150}, {80, 30}, {50, 60}},
        {"ENT:Accept password  CLR:Clear password", {280, 480}, {4, 208}, {2, 230}},
        {"Abort:Previous screen", {280, 500}, {4, 230}, {2, 252}},
    };
    const bool classic = app.Display() == model::DisplayClass::Graphic800x600;
    const bool portrait = app.orientation != formats::Orientation::Horizontal;
    for (const Legend& legend : legends) {
      // The 800 x 600 position wins over orientation, so such a panel uses it in portrait as well.
      const raster::Point at = classic    ? legend.classic
                               : portrait ? legend.portrait
                                          : legend.landscape;
      // The heading is recognised by its place in the table, so it must stay the first entry.
      const bool heading = &legend == &legends[0];
      const std::size_t length = std::string_view(legend.text).size();
      // The heading uses font 1 in 12 x 15 cells, the legends font 0 in 6 x 7 cells plus 4. The
      // ENT line has 39 characters, hence 39 x 6 + 4 = 238; from x = 2 in portrait it ends at 240.
      screen.InsertObjectIntoScreen(
          heading
              ? NewText(app, current, legend.text, TextRect(at, {12, 15}, length), 1, background)
              : NewText(app, current, legend.text, TextRect(at, {6, 7}, length, 4), 0, background));
    }
  } else if (!Vertical230(app)) {
    // 48 x 8 holds the eight letters of "Password" in cells of 6. The place is relative to the
    // keypad, so the title moves along with it.
    const raster::Rect rect = {keypadRect.left + 18, keypadRect.top + 4, keypadRect.left + 18 + 48,
                               keypadRect.top + 12};
    screen.InsertObjectIntoScreen(NewText(app, current, "Password", rect, 0, kWhite));
  }
}

// Adds one popup screen per keypad. A failure returns at once and leaves the screens added so far
// in the application, the current one possibly incomplete.
Status CreateKeypadPopupScreens(Application& app, pictures::PictureLibrary& library,
                                const ObjectEditBuffer& current) {
  const raster::ColourModel colours = ColoursOf(app.productId);
  // A working copy, because the factory takes a buffer that it may write to.
  ObjectEditBuffer settings = current;
  for (const KeypadPopup& popup : PopupsOf(app)) {
    const Rgb background = popup.style == 0 || Large(app) ? kLightGrey : kWhite;
    Screen& screen = AddScreen(app, popup.number, popup.name, background, true);
    const bool ascii = popup.style == 0;
    const raster::Point at = Large(app) && !ascii ? raster::Point{2, 0} : raster::Point{};
    Result<std::unique_ptr<PanelObject>> made = CreateObjectForCurrentTool(
        ascii ? StoredPointTool::TextKeypad : StoredPointTool::Keypad, app, screen, settings,
        raster::Rect::At(at, {1, 1}), popup.style);
    ORVEK_TRY(made);
    std::unique_ptr<PanelObject> keypad = std::move(*made);
    // The ASCII keypad is of another type, so the cast gives null; the factory has already sized
    // it.
    if (auto* numeric = dynamic_cast<KeypadObject*>(keypad.get())) {
      // Must come before SizeKeypad, which multiplies the gap by the columns: with keys of 21, a
      // column takes 23 instead of 28.
      if (popup.number == 65002 && !Large(app)) numeric->settings.keyGapWidth = 2;
      SizeKeypad(app, *numeric);
    }
    // Rendered after sizing, so that the pictures match the final rectangle.
    ORVEK_TRY(RenderObjectPictures(*keypad, library, colours, background));
    screen.popupArea = PopupAreaFor(app, keypad->rect);
    screen.InsertObjectIntoScreen(std::move(keypad));
    // Inserted after the keypad, so it follows the keypad in object order.
    made = CreateObjectForCurrentTool(StoredPointTool::PopupCloseButton, app, screen, settings,
                                      screen.popupArea, 0);
    ORVEK_TRY(made);
    ORVEK_TRY(RenderObjectPictures(**made, library, colours, background));
    screen.InsertObjectIntoScreen(std::move(*made));
  }
  return {};
}

// Ties the screen's objects to the panel's own tags by kind and order, and renders its bit buttons
// into the library. On a render failure the bindings already made remain.
Status RebindPasswordScreenTags(Application& app, model::Screen& screen,
                                pictures::PictureLibrary& library) {
  const auto bind = [&](model::ScreenObject& object, std::string_view address) {
    // If the application has no tag at that address, the object keeps the tag it had.
    if (const model::Tag* tag = model::FindPanelTagByAddress(app, address))
      object.valueTag = tag->id;
  };
  int entries = 0;
  for (const auto& object : screen.objects) {
    switch (object->Kind()) {
      case ObjectTypeCode::RegisterEntry:
        // The first register entry in object order gets S0117 and the second S0125; further ones
        // are left alone. Reordering the screen's entries would swap the two.
        if (entries < 2) bind(*object, entries == 0 ? "S0117" : "S0125");
        ++entries;
        break;
      case ObjectTypeCode::RegisterText:
        bind(*object, "S0116");
        break;
      case ObjectTypeCode::BitButton:
        ORVEK_TRY(RenderObjectPictures(*AsPanelObject(*object), library, ColoursOf(app.productId),
                                       screen.background));
        break;
      default:
        break;
    }
  }
  return {};
}

// An alarm screen that is already there is kept as it is, so repeated calls are harmless. The new
// screen has an area but no objects.
void CreateAlarmPopupScreen(Application& app) {
  if (ScreenNumberExists(app, kAlarmPopupScreen)) return;
  Screen& screen = AddScreen(app, kAlarmPopupScreen, "Quilby Alarms", kLightGrey, true);
  const raster::Size display = DisplayOf(app);
  // Quarter plus half makes three quarters: 320 x 240 gives 240 x 180. Small panels use half of
  // each side.
  screen.popupArea = Large(app) ? raster::Rect{0, 0, display.width / 4 + display.width / 2,
                                               display.height / 4 + display.height / 2}
                                : raster::Rect{0, 0, display.width / 2, display.height / 2};
}

// Returns success without adding anything when the application is not EV3. Otherwise the touch
// test picks the password screen, and just touch panels go on to the keypad popups.
Status CreateNewApplicationScreens(Application& app, pictures::PictureLibrary& library,
                                   const ObjectEditBuffer& current) {
  if (!app.IsEv3()) return {};
  if (!model::IsTouchScreenModel(app.productId)) {
    CreatePasswordScreenZero(app, current);
    return {};
  }
  CreatePasswordScreenWithLegends(app, current);
  // Tested after the password screen is made, so these models have that screen but no keypad
  // popups.
  if (app.productId == 514 || model::IsZetaModel(app.productId)) return {};
  return CreateKeypadPopupScreens(app, library, current);
}

}  // namespace orvek::objects
