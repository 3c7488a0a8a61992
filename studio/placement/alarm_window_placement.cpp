/*
 * Places alarm windows with default settings and applies the column dialog to placed ones. Both
 * paths go through the settings in the context's buffer: placing resets them and builds the object
 * from them, while editing copies them into the object after OK and then resizes it.
 */
#include "studio/placement/alarm_window_placement.h"

#include <algorithm>

#include "studio/editing/in_place_text.h"
#include "studio/editing/object_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/placement/alarm_window_dialog.h"

namespace orvek::placement {
namespace {

Made PlaceAlarmWindow(DialogContext& context, bool history, const PlacementRequest& request) {
  const K kind = history ? K::HistoryAlarmWindow : K::AlarmWindow;
  if (history) {
    SetDefaultHistAlarmWindowSettings(context.buffer.historyAlarmWindowSettings);
  } else {
    SetDefaultAlarmWindowSettings(context.buffer.alarmWindowSettings);
  }
  return MakeFromBuffer(context, kind, request);
}

// The dialog is given the buffer and not the window's columns, so the buffer must hold this
// window's settings on entry.
Edited EditAlarmWindow(DialogContext& context, ScreenObject& object) {
  auto* window = dynamic_cast<objects::AlarmWindowObject*>(&object);
  if (window == nullptr) return {};
  const bool history = object.Kind() == K::HistoryAlarmWindow;
  AlarmWindowDialog dialog(context, history, window->border != formats::Border::None,
                           context.parent);
  if (!RunAccepted(dialog)) return {};
  const AlarmWindowSettings& settings =
      history ? context.buffer.historyAlarmWindowSettings : context.buffer.alarmWindowSettings;
  static_cast<AlarmWindowSettings&>(*window) = settings;
  // The window is as wide as its line of columns, and stays on the display.
  const AlarmWindowForm form{history, context.app.IsEv3(), context.app.productId};
  const int cellWidth = editing::PanelCell(context.state, window->font).width;
  // A historical window can pass OK with no columns; the minimum of 1 keeps right from falling
  // below left.
  const int width = std::max(1, MeasureAlarmSettingsLine(form, settings) * cellWidth);
  const int displayWidth = context.state.geometry.width;
  window->rect.right = window->rect.left + width - 1;
  // right is inclusive. On a 320 pixel display, a 120 pixel window at left 250 would end at 369,
  // so it moves to 200 through 319.
  if (window->rect.right >= displayWidth) {
    window->rect.right = displayWidth - 1;
    window->rect.left = std::max(0, displayWidth - width);
  }
  return {.changed = true};
}

}  // namespace

void RegisterAlarmWindowDialogs(PropertyDialogs& dialogs) {
  dialogs.OnPlacing(tool::kAlarm, [](DialogContext& c, const PlacementRequest& r) {
    return PlaceAlarmWindow(c, false, r);
  });
  dialogs.OnPlacing(tool::kHistoryAlarm, [](DialogContext& c, const PlacementRequest& r) {
    return PlaceAlarmWindow(c, true, r);
  });
  for (const K kind : {K::AlarmWindow, K::HistoryAlarmWindow}) {
    dialogs.OnEditing(kind, EditAlarmWindow);
  }
}

}  // namespace orvek::placement
