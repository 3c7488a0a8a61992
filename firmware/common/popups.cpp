/*
 * Keeps at most one popup over the current screen, with `popupState` shared by opening, drawing,
 * touch lookup and closing. `LoadPopupScreen` fills it and marks it fresh, `ShowPopup` then paints
 * it, and `RemovePopupScreen` empties it but leaves a redraw mark for what lay beneath.
 * `ServePopupRequest` drives this from a system coil and register, and remembers separately which
 * popup it opened.
 */
#include "firmware/common/popups.h"

#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/data_entry.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/tag_values.h"
#include "firmware/common/task_lists.h"

namespace orvek::firmware {

PopupState popupState;

namespace {

// The point packs x in its high half and y in its low half: 0x00640032 is x 100, y 50. Points on
// the edges count as inside.
bool Holds(const raster::Rect& area, std::uint32_t point) {
  const auto x = static_cast<int>(point >> 16);
  const auto y = static_cast<int>(point & 0xFFFF);
  return area.left <= x && x <= area.right && area.top <= y && y <= area.bottom;
}

raster::Rect RectOf(const formats::StoredRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

bool LoadPopupScreen(std::uint16_t number, bool forEntry) {
  if (popupState.open) return false;
  const formats::ScreenRecord* record = FindScreen(number);
  if (record == nullptr) return false;
  PopupState& popup = popupState;
  popup = {};
  popup.open = true;
  popup.keypad = forEntry;
  popup.number = number;
  popup.record = record;
  popup.area = RectOf(record->popupArea).Intersection(board::Screen().Bounds());
  popup.fresh = true;
  const formats::ScreenRecord* shown = screenState.screen;
  BeforeShowingTask(number);
  // The before-showing list runs with the popup as its screen; the screen stays the current one.
  screenState.screen = shown;
  return true;
}

void RemovePopupScreen() {
  PopupState& popup = popupState;
  if (!popup.open) return;
  // Runs before the reset, so the tasks still find the popup open in `popupState`.
  AfterHidingTask(popup.number);
  const raster::Rect area = popup.area;
  popup = {};
  popup.area = area;
  popup.underNeedsDrawing = true;
}

bool PopupKeypadOpen() { return popupState.open && popupState.keypad; }

unsigned ShowPopup() {
  PopupState& popup = popupState;
  if (!popup.open || popup.record == nullptr) return 0;
  const raster::Canvas canvas = board::Screen().Within(popup.area);
  const RenderTarget target{canvas, popup.record->background};
  unsigned wrote = 0;
  if (popup.fresh) {
    canvas.Fill(popup.area, popup.record->background);
    for (DrawnObject& drawn : popup.drawn) drawn = {};
    popup.fresh = false;
    ++wrote;
  }
  return wrote + show_screenobj(*popup.record, popup.drawn, target);
}

bool Checkkeyinpopup(std::uint32_t point) {
  return popupState.open && Holds(popupState.area, point);
}

const formats::ObjectKeyRecord* CheckPopupKey(std::uint32_t point,
                                              const formats::KeyLists** lists) {
  if (!popupState.open || popupState.record == nullptr) return nullptr;
  const formats::ScreenRecord& record = *popupState.record;
  if (record.keyCount == 0) return nullptr;
  // Where areas overlap, the first key in the record's order wins; `lists` is written only on a
  // hit.
  for (const formats::ObjectKeyRecord& key : record.TouchKeys()) {
    if (Holds(RectOf(key.area), point)) {
      *lists = TouchKeyLists(key);
      return &key;
    }
  }
  return nullptr;
}

void PopupWhileShowing() {
  if (popupState.open && popupState.record != nullptr) WhileShowingTask(*popupState.record);
}

void ResetPopups() { popupState = {}; }

namespace {

struct PopupRequest {
  bool coilBefore = false;       ///< The coil was on when the popup was opened.
  std::uint16_t lastNumber = 0;  ///< The popup that the register opened last.
  bool opened = false;           ///< That popup is shown.
};
PopupRequest popupRequest;

constexpr unsigned kPopupCoil = 20;
constexpr unsigned kPopupRegister = 23;

}  // namespace

void ServePopupRequest() {
  PopupRequest& request = popupRequest;
  // Its own close key or a task may have closed it.
  if (request.opened && !popupState.open) request.opened = false;
  const bool coil = SystemCoil(kPopupCoil);
  const std::uint16_t number = SystemRegister(kPopupRegister);
  const bool popupNumber = number > formats::kLoginScreen && number != 0xFFFF;
  // With the coil held on, a popup closed by its own key stays closed until the number changes.
  // Going from 30 to 31 takes two passes: the first closes 30 and leaves `lastNumber` at 30, so
  // the second still sees a change and opens 31. Opening at once would clear the redraw mark that
  // closing has just set.
  if (coil && popupNumber && (number != request.lastNumber || !request.coilBefore)) {
    if (request.opened) {
      RemovePopupScreen();
      request.opened = false;
    } else {
      LoadPopupScreen(number, false);
      // Checks the state, not the return value: a popup of this number that was already open is
      // adopted, while a failed opening leaves the request as it was, to be tried again next pass.
      if (popupState.open && popupState.number == number) {
        request.opened = true;
        request.coilBefore = true;
        request.lastNumber = number;
      }
    }
  }
  // Switching the coil off and on again opens the popup again, however it was closed.
  if (!coil && request.coilBefore) {
    if (request.opened) RemovePopupScreen();
    request.opened = false;
    request.coilBefore = false;
  }
}

// `lastNumber` stays, but with the coil still on the same number opens again on the next pass.
void ForgetPopupRequest() { popupRequest.coilBefore = false; }

}  // namespace orvek::firmware
