// The rules of the screen dialogs: what a new or changed screen may be called and numbered, a
// popup's area, and the grid settings.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/status.h"
#include "studio/editing/editor_state.h"
#include "studio/model/application.h"

namespace orvek::editing {

/// The fields of the screen dialog as typed.
struct ScreenFields {
  std::string number;
  std::string name;
  std::string password;
  std::string description;
  bool popup = false;
  std::optional<std::uint16_t> associated;
  /// The printing of the screen; the display's whole lines and screen when not given.
  std::optional<int> printColumns;
  std::optional<int> printCharacters;
  bool waitForPlcData = true;
};

/// What a printed screen may hold: characters a line, and characters in all, as the display has
/// cells of 6 by 8 pixels (12 by 16 on a character panel).
struct PrintLimits {
  int columns = 0;
  int characters = 0;
};
PrintLimits PrintLimitsOf(const model::Application& app);

/// Whether a screen may have a password: on touch models a base screen's, on the EV3 generation
/// only those of 501, 505, 507, 508, 509, 524 and of the families with I/O variants, and every
/// screen of the older models.
bool OffersScreenPassword(model::ProductId id, bool popup);

/// Checks the fields for a new screen, or for the screen `self` being changed, and gives the
/// number. A refusal names the first fault, as the dialog shows it with caption "Error".
Result<std::uint16_t> CheckScreenFields(const model::Application& app, const ScreenFields& fields,
                                        model::ScreenId self = {});

/// The area a popup starts with: a quarter of the display's size or, on the large screens, three.
Rect DefaultPopupArea(const model::Application& app);

/// Refuses a popup area smaller than 30 pixels or reaching past the display.
Status CheckPopupAreaSize(const model::Application& app, int x, int y, int width, int height);

/// A new screen of the dialog's fields, not yet in the application.
model::Screen MakeScreen(const model::Application& app, std::uint16_t number,
                         const ScreenFields& fields);

/// Copies the objects, task lists and keys of a screen into another, as Duplicate does.
void CopyScreenContents(const model::Screen& from, model::Screen& to);

/// Refuses a touch grid cell narrower or lower than 20 pixels.
Status CheckTouchCell(int width, int height);

}  // namespace orvek::editing
