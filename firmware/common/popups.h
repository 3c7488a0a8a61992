// Popup screens: a screen of the popup range shown over the current screen in its own area, with
// its objects, its touch keys and its task lists. One is open at a time. While it is open the
// screen's own objects leave its area alone; closing it draws again what lay under it.
#pragma once

#include <cstdint>

#include "firmware/common/object_renderers.h"
#include "formats/key_records.h"
#include "formats/screen_record.h"

namespace orvek::firmware {

inline constexpr unsigned kRememberedPopupObjects = 64;

struct PopupState {
  bool open = false;    ///< `Popup`.
  bool keypad = false;  ///< `PopupKeypad`: opened for the data entry being edited.
  std::uint16_t number = 0;
  const formats::ScreenRecord* record = nullptr;
  raster::Rect area;
  bool fresh = false;  ///< Its area is cleared and its objects drawn anew on the next pass.
  bool underNeedsDrawing = false;  ///< Closed: the screen's objects draw again.
  DrawnObject drawn[kRememberedPopupObjects];
};
extern PopupState popupState;

/// Opens a popup screen when none is open: runs its before-showing tasks and draws it on the next
/// pass. `forEntry` marks it as the keypad of the open data entry. False when none was opened.
bool LoadPopupScreen(std::uint16_t number, bool forEntry);

/// Runs the open popup's after-hiding tasks and closes it.
void RemovePopupScreen();

bool PopupKeypadOpen();

/// Draws the open popup over the screen. Returns how many objects wrote.
unsigned ShowPopup();

/// Whether a touched point lies in the open popup.
bool Checkkeyinpopup(std::uint32_t point);

/// The popup's touch area that holds a point, with the lists that it runs now.
const formats::ObjectKeyRecord* CheckPopupKey(std::uint32_t point, const formats::KeyLists** lists);

/// Every pass while a popup is open, after the screen's own list.
void PopupWhileShowing();

/// Forgets the popup without its tasks, as a screen change does.
void ResetPopups();

/// The popup that the application opens and closes through system coil 20 and system register
/// 23, once a pass: a request opens the register's popup; a request for another while one is
/// shown closes that one in this pass and opens the new one in a later pass. The coil going off
/// closes it.
void ServePopupRequest();
/// After a screen change the coil's rise is looked for again.
void ForgetPopupRequest();

}  // namespace orvek::firmware
