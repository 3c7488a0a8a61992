#include "studio/objects/builtin_screens.h"

#include <algorithm>

#include "plugins/numentry/keypad_styles.h"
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
raster::Size DisplayOf(const Application& app) {
  const auto geometry = app.Geometry();
  return geometry ? raster::Size{geometry->width, geometry->height} : raster::Size{320, 240};
}

Screen& AddScreen(Application& app, std::uint16_t number, std::string name, Rgb background,
                  bool popup) {
  Screen screen;
  screen.number = number;
  screen.name = std::move(name);
  screen.description = number == kAlarmPopupScreen ? "" : "aaa";
  screen.background = background;
  screen.type = popup ? model::ScreenType::Popup : model::ScreenType::Base;
  return app.screens.InsertSorted(std::move(screen));
}

std::unique_ptr<TextObject> NewText(std::string text, raster::Point at, raster::Size cell,
                                    std::uint8_t font, Rgb background, int extra = 0) {
  auto object = std::make_unique<TextObject>();
  object->rect =
      raster::Rect::At(at, {cell.width * static_cast<int>(text.size()) + extra, cell.height});
  object->font = font;
  object->background = background;
  object->foreground = 0;
  object->text = std::move(text);
  return object;
}

struct KeypadPopup {
  std::uint16_t number;
  const char* name;
  int style;  ///< 0 for the ASCII keypad.
};

std::vector<KeypadPopup> PopupsOf(const Application& app) {
  if (Vertical230(app)) return {{65001, "Numeric Keypad", 2}, {65002, "Bit Keypad", 8}};
  std::vector<KeypadPopup> popups = {{65001, "Numeric Keypad", 1},
                                     {65002, "Hex Keypad", Large(app) ? 4 : 3},
                                     {65003, "Bit Keypad", 8}};
  if (Large(app)) popups.push_back({65004, "ASCII Keypad", 0});
  return popups;
}

/// Sizes a popup's keypad to its key grid and keeps it on the display.
void SizeKeypad(const Application& app, KeypadObject& keypad) {
  const numentry::KeypadSettings& s = keypad.settings;
  const numentry::Grid grid = numentry::GridOf(s.style, numentry::DisplayOf(s), s.vertical);
  const int width = grid.columns * (s.keyWidth + s.keyGapWidth) + (Vertical230(app) ? 0 : 5);
  const int height = grid.rows * (s.keyHeight + s.keyGapHeight) + 5 +
                     ((s.closeButton || s.labelOn) ? 20 : 0) + (s.displayArea ? 27 : 0);
  raster::Rect& r = keypad.rect;
  r.right = r.left + width;
  r.bottom = r.top + height;
  const raster::Size display = DisplayOf(app);
  if (r.right >= display.width - 1) {
    r.right = display.width - 2;
    r.left = r.right - width;
  }
  if (r.bottom >= display.height - 1) {
    r.bottom = display.height - 2;
    r.top = r.bottom - height;
  }
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
}

raster::Rect PopupAreaFor(const Application& app, const raster::Rect& keypad) {
  const raster::Size display = DisplayOf(app);
  if (Vertical230(app))
    return {0, 0, std::min(keypad.right + 12, display.width - 1), keypad.bottom + 1};
  if (Large(app)) return {0, 0, keypad.right + 2, keypad.bottom + 2};
  const int margin = app.Display() == model::DisplayClass::Graphic192x64 ? 12 : 6;
  return {0, 0, keypad.right + margin, keypad.bottom + 1};
}

CaptionSet Captions(const char16_t* first, const char16_t* others, Rgb background) {
  CaptionSet set;
  set.text.fill(others);
  set.text[0] = first;
  set.background = background;
  return set;
}

}  // namespace

bool ScreenNumberExists(const Application& app, std::uint16_t number) {
  return app.screens.FindByNumber(number) != nullptr;
}

std::unique_ptr<PasswordKeypadObject> NewPasswordKeypad(const Application& app) {
  struct Size {
    int width, height;
  };
  const bool classic = app.Display() == model::DisplayClass::Graphic800x600;
  const Size size = Large(app)         ? (classic ? Size{235, 239} : Size{140, 128})
                    : Vertical230(app) ? Size{58, 116}
                                       : Size{118, 60};
  const raster::Size display = DisplayOf(app);
  const int top = Large(app) || Vertical230(app) ? display.height / 2 - size.height / 2 : 2;
  auto keypad = std::make_unique<PasswordKeypadObject>();
  keypad->rect =
      raster::Rect::At({display.width / 2 - size.width / 2, top}, {size.width, size.height});
  keypad->font = classic ? 1 : 0;
  if (Large(app)) {
    const bool colour = model::UsesColorPictureLibrary(app.productId);
    keypad->keypadBackground = colour ? kSilver : kLightGrey;
    keypad->fieldColour = kLightGrey;
    keypad->keyFace = colour ? kBlue : 0;
    keypad->keyText = kLightGrey;
    keypad->largeKeys = classic;
  }
  keypad->Refresh();
  return keypad;
}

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
  s.displayAreaAllowed = screen.IsPopup() ? 1 : 0;
  s.vertical = app.orientation != formats::Orientation::Horizontal;
  s.labelFont = {-8, 400, 77, u"Arial"};
  for (numentry::KeypadKey& key : s.keys) key.colour = large ? kSilver : kWhite;
  numentry::ApplyStyleDefaults(s);
  return s;
}

std::unique_ptr<KeypadObject> NewKeypad(const Application& app, const Screen& screen, int style,
                                        raster::Point at) {
  auto keypad = std::make_unique<KeypadObject>();
  keypad->settings = NewKeypadSettings(app, screen, style);
  keypad->rect = raster::Rect::At(at, {21, 21});
  return keypad;
}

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
    key.textColour = family285 ? 0 : i < 47 ? kBlue : kRed;
  }
  a.objectWidth = a.gapWidth + a.columnCount * (a.gapWidth + a.keyWidth);
  a.objectHeight = a.rowCount * (a.gapHeight + a.keyHeight) + 2 * a.gapHeight +
                   (a.labelOn ? a.labelHeight : 0) + (a.displayField ? a.displayHeight : 0);
  a.languageCount = 1;
  return a;
}

std::unique_ptr<ButtonObject> NewBitButton(const Application& app, ObjectTypeCode kind) {
  auto button = std::make_unique<ButtonObject>(kind);
  const char16_t* first = kind == ObjectTypeCode::BitLamp ? u"Lamp" : u"Button";
  button->label = Captions(first, u"LABEL", Light(app));
  button->on = Captions(u"ON", u"On", Light(app));
  button->off = Captions(u"OFF", u"Off", Light(app));
  button->actsAsButton = kind == ObjectTypeCode::BitButton;
  button->rect = raster::Rect::At({}, Large(app) ? raster::Size{60, 48} : raster::Size{18, 24});
  return button;
}

std::unique_ptr<ButtonObject> NewPopupCloseButton(const Application& app,
                                                  const raster::Rect& popupArea) {
  auto button = NewBitButton(app, ObjectTypeCode::BitButton);
  for (CaptionSet* set : {&button->label, &button->on, &button->off}) set->text.fill(u"X");
  button->label.font = {-12, 400, 1, u"Arial"};
  button->on.font = {-8, 400, 1, u"Orvek5x7"};
  button->off.font = {-12, 400, 1, u"Arial"};
  const raster::Size size = Large(app) ? raster::Size{30, 20} : raster::Size{12, 12};
  button->rect = {popupArea.right - size.width, popupArea.top, popupArea.right,
                  popupArea.top + size.height};
  button->lists[static_cast<std::size_t>(model::KeyPhase::Press)].push_back(
      model::Task::Key(formats::KeyFunction::HidePopup));
  return button;
}

void CreatePasswordScreenZero(Application& app) {
  Screen& screen = AddScreen(app, formats::kPasswordScreen, "pasword Screen", kWhite, false);
  const bool text = model::IsTextModel(app.productId);
  const raster::Size cell = text ? raster::Size{12, 15} : raster::Size{6, 8};
  screen.InsertObject(NewText("Enter password", {0, 0}, cell, text ? 1 : 0, kWhite));
  auto entry = std::make_unique<PasswordEntryObject>();
  switch (app.Display()) {
    case model::DisplayClass::Text2x16:
    case model::DisplayClass::Text4x16:
      entry->rect = {0, 16, 48, 31};
      break;
    case model::DisplayClass::Text2x20:
    case model::DisplayClass::Text4x20:
      entry->rect = {180, 0, 228, 15};
      break;
    default:
      entry->rect = {90, 0, 114, 8};
      break;
  }
  entry->background = kWhite;
  screen.InsertObject(std::move(entry));
}

void CreatePasswordScreenWithLegends(Application& app) {
  const Rgb background = Large(app) ? kLightGrey : kWhite;
  Screen& screen = AddScreen(app, formats::kPasswordScreen, "Password Screen", background, false);
  auto keypad = NewPasswordKeypad(app);
  const raster::Rect keypadRect = keypad->rect;
  screen.InsertObject(std::move(keypad));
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
      const raster::Point at = classic    ? legend.classic
                               : portrait ? legend.portrait
                                          : legend.landscape;
      const bool heading = &legend == &legends[0];
      screen.InsertObject(heading ? NewText(legend.text, at, {12, 15}, 1, background)
                                  : NewText(legend.text, at, {6, 8}, 0, background, 4));
    }
  } else if (!Vertical230(app)) {
    auto label = NewText("Password", {keypadRect.left + 18, keypadRect.top + 4}, {6, 8}, 0, kWhite);
    label->rect = {keypadRect.left + 18, keypadRect.top + 4, keypadRect.left + 18 + 48,
                   keypadRect.top + 12};
    screen.InsertObject(std::move(label));
  }
}

Status CreateKeypadPopupScreens(Application& app, pictures::PictureLibrary& library) {
  const raster::ColourModel colours = ColoursOf(app.productId);
  for (const KeypadPopup& popup : PopupsOf(app)) {
    const Rgb background = popup.style == 0 || Large(app) ? kLightGrey : kWhite;
    Screen& screen = AddScreen(app, popup.number, popup.name, background, true);
    std::unique_ptr<PanelObject> keypad;
    if (popup.style == 0) {
      auto ascii = std::make_unique<TextKeypadObject>();
      ascii->settings = InitAsciiKeyGridLayout(app, screen);
      ascii->rect = raster::Rect::At(
          {0, 0}, {ascii->settings.objectWidth + 1, ascii->settings.objectHeight + 1});
      keypad = std::move(ascii);
    } else {
      auto numeric =
          NewKeypad(app, screen, popup.style, Large(app) ? raster::Point{2, 0} : raster::Point{});
      if (popup.number == 65002 && !Large(app)) numeric->settings.keyGapWidth = 2;
      SizeKeypad(app, *numeric);
      keypad = std::move(numeric);
    }
    ORVEK_TRY(RenderObjectPictures(*keypad, library, colours, background));
    screen.popupArea = PopupAreaFor(app, keypad->rect);
    screen.InsertObject(std::move(keypad));
    auto close = NewPopupCloseButton(app, screen.popupArea);
    ORVEK_TRY(RenderObjectPictures(*close, library, colours, background));
    screen.InsertObject(std::move(close));
  }
  return {};
}

void CreateAlarmPopupScreen(Application& app) {
  if (ScreenNumberExists(app, kAlarmPopupScreen)) return;
  Screen& screen = AddScreen(app, kAlarmPopupScreen, "Quilby Alarms", kLightGrey, true);
  const raster::Size display = DisplayOf(app);
  screen.popupArea = Large(app) ? raster::Rect{0, 0, display.width / 4 + display.width / 2,
                                               display.height / 4 + display.height / 2}
                                : raster::Rect{0, 0, display.width / 2, display.height / 2};
}

Status CreateNewApplicationScreens(Application& app, pictures::PictureLibrary& library) {
  if (!app.IsEv3()) return {};
  if (!model::IsTouchScreenModel(app.productId)) {
    CreatePasswordScreenZero(app);
    return {};
  }
  CreatePasswordScreenWithLegends(app);
  if (app.productId == 514 || model::IsZetaModel(app.productId)) return {};
  return CreateKeypadPopupScreens(app, library);
}

std::pair<std::string, std::string> DefaultNodeCaption(int port) {
  if (port < 1 || port > 3) return {};
  return {"01", "Com" + std::to_string(port) + " : Node1"};
}

}  // namespace orvek::objects
