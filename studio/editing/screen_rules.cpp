/*
 * Checks what the screen dialogs were given and builds or fills screens from it. CheckScreenFields
 * turns the typed number into the checked value that MakeScreen then takes as it stands, and
 * MakeScreen draws its print limits and popup area from the helpers here, which derive them from
 * the display geometry. CopyScreenContents fills a screen that already exists. The checks change
 * nothing and return at the first fault, so their order decides which message appears.
 */
#include "studio/editing/screen_rules.h"

#include <charconv>

#include "studio/editing/screen_editing.h"

namespace orvek::editing {

Result<std::uint16_t> CheckScreenFields(const model::Application& app, const ScreenFields& fields,
                                        model::ScreenId self) {
  const bool touch = model::IsTouchScreenModel(app.productId);
  if (touch && fields.popup && fields.associated) {
    return Failure(
        "This screen has associated screen defined, hence can not be used as popup screen.");
  }
  if (fields.number.empty() || fields.name.empty()) {
    return Failure("Number and Name should be\nentered for each Screen.");
  }
  unsigned number = 0;
  const auto [end, error] =
      std::from_chars(fields.number.data(), fields.number.data() + fields.number.size(), number);
  // The whole field must be digits: "12a", "-5" or a value too large for unsigned becomes 0, which
  // the range checks below refuse.
  if (error != std::errc() || end != fields.number.data() + fields.number.size()) number = 0;
  if (touch && fields.popup && (number < 65001 || number > 65534)) {
    return Failure(
        "Screen number is out of range.\nValid screen number range for popup screen is ( 65001 to "
        "65534 )");
  }
  // Touch popups have passed their own range by now. Touch base screens get 1 to 65000, other
  // models 1 to 65534, so the narrowing to 16 bits below loses nothing.
  if ((touch && !fields.popup && (number < 1 || number > 65000)) || number < 1 || number > 65534) {
    return Failure("Screen Number is out of range.");
  }
  if (!app.screens.IsNumberFree(static_cast<std::uint16_t>(number), self)) {
    return Failure("Screen with this number already exists.");
  }
  if (!app.screens.IsNameFree(fields.name, self)) {
    return Failure("Screen with this name already exists.");
  }
  return static_cast<std::uint16_t>(number);
}

Rect DefaultPopupArea(const model::Application& app) {
  const model::DisplayGeometry display = app.Geometry().value_or(model::DisplayGeometry{});
  if (model::IsLargeScreenModel(app.productId)) {
    // Three quarters of each side, each division rounding down by itself: a width of 130 gives 32
    // + 65 = 97.
    return {0, 0, display.width / 4 + display.width / 2, display.height / 4 + display.height / 2};
  }
  return {0, 0, display.width / 2, display.height / 2};
}

Status CheckPopupAreaSize(const model::Application& app, int x, int y, int width, int height) {
  const model::DisplayGeometry display = app.Geometry().value_or(model::DisplayGeometry{});
  if (width < 30) return Failure("Width of popup screen area can not be less than 30 pixels.");
  if (height < 30) return Failure("Height of popup screen area can not be less than 30 pixels.");
  // The sum may reach display.width - 1 at most: on a display 320 wide, at x = 0, a width of 319
  // passes and 320 is refused.
  if (x + width > display.width - 1) {
    return Failure("With this dimensions pop up screen width is exceeding max screen limits.");
  }
  if (y + height > display.height - 1) {
    return Failure("With this dimensions pop up screen height is exceeding max screen limits.");
  }
  return {};
}

PrintLimits PrintLimitsOf(const model::Application& app) {
  const model::DisplayGeometry display = app.Geometry().value_or(model::DisplayGeometry{});
  const bool text = model::IsTextModel(app.productId);
  const int columns = display.width / (text ? 12 : 6);
  // Only whole cells count: a 128 by 64 graphic display gives 21 columns and 8 lines, so 168
  // characters.
  return {columns, columns * (display.height / (text ? 16 : 8))};
}

bool OffersScreenPassword(model::ProductId id, bool popup) {
  // Touch models are settled here by the popup flag alone; the product list below is reached only
  // by other models of the EV3 generation or later.
  if (model::IsTouchScreenModel(id)) return !popup;
  if (!model::IsEV3OrLaterModel(id)) return true;
  switch (id) {
    case 501:
    case 505:
    case 507:
    case 508:
    case 509:
    case 524:
      return true;
    default:
      return model::GetIOFamilyBaseProductId(id) != 0;
  }
}

model::Screen MakeScreen(const model::Application& app, std::uint16_t number,
                         const ScreenFields& fields) {
  model::Screen screen;
  screen.number = number;
  screen.name = fields.name;
  screen.description = fields.description;
  // Stays 0 when nothing can be parsed or the value overflows int. No password is refused: "12345"
  // is clamped to 9999, "-5" to 0, and "12ab" gives 12.
  int password = 0;
  std::from_chars(fields.password.data(), fields.password.data() + fields.password.size(),
                  password);
  screen.password = static_cast<std::uint16_t>(std::clamp(password, 0, 9999));
  screen.type = fields.popup ? model::ScreenType::Popup : model::ScreenType::Base;
  screen.background = raster::MakeRgb(240, 240, 240);
  const PrintLimits limits = PrintLimitsOf(app);
  screen.printColumns = fields.printColumns.value_or(limits.columns);
  screen.printCharacters = fields.printCharacters.value_or(limits.characters);
  screen.waitForPlcData = fields.waitForPlcData;
  screen.popupArea = DefaultPopupArea(app);
  screen.associatedScreen = fields.associated;
  return screen;
}

// The target keeps its own number, name, description, password, popup area and associated screen.
// Objects are appended, so those it already holds remain.
void CopyScreenContents(const model::Screen& from, model::Screen& to) {
  std::vector<const model::ScreenObject*> objects;
  for (const auto& object : from.objects) objects.push_back(object.get());
  CopyObjectsToScreen(objects, to, {});
  to.CopyScreenTaskLists(from);
  to.CopyScreenKeyTaskLists(from);
  to.printMode = from.printMode;
  to.type = from.type;
  to.background = from.background;
  to.printColumns = from.printColumns;
  to.printCharacters = from.printCharacters;
  to.waitForPlcData = from.waitForPlcData;
}

Status CheckTouchCell(int width, int height) {
  if (width < 20) return Refusal{"TouchScreen cell width should be greater than 20"};
  if (height < 20) return Refusal{"TouchScreen cell height should be greater than 20"};
  return {};
}

}  // namespace orvek::editing
