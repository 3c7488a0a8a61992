#include "studio/placement/time_bar_alarm_dialogs.h"

#include <algorithm>

#include "platform/ui/modal.h"
#include "studio/editing/in_place_text.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/placing_sizes.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/placement/alarm_window_dialog.h"
#include "studio/placement/bar_graph_dialog.h"
#include "studio/placement/time_date_dialog.h"

namespace orvek::placement {
namespace {

namespace tool = editing::tool;
using K = ObjectTypeCode;
using Made = Result<std::unique_ptr<ScreenObject>>;
using Edited = editing::Placer::Edited;

bool Run(QDialog& dialog) { return ui::RunModalDialog(dialog) == QDialog::Accepted; }

/// Fits an edited time's or date's row of cells to the screen, as the user agrees; false leaves
/// the object as it was.
bool FitClock(DialogContext& context, K kind, raster::Rect& rect) {
  return context.prompts.Report(
      editing::FinishDraggedRectangle(context.state, context.prompts, kind, context.buffer, rect));
}

// Time and date.

/// A new time or date has no dialog: the editor fits its row of cells to the screen.
Made PlaceClock(DialogContext& context, K kind, const PlacementRequest& request) {
  if (kind == K::Date) context.buffer.showDayOfWeek = false;
  return MakeFromBuffer(context, kind, request);
}

Edited EditClock(DialogContext& context, ScreenObject& object) {
  const objects::ObjectEditBuffer& buffer = context.buffer;
  TimeDateDialog dialog(context, object.Kind() == K::Date, context.parent);
  if (!Run(dialog)) return {};
  raster::Rect rect = object.rect;
  if (auto* time = dynamic_cast<objects::TimeObject*>(&object)) {
    if (time->format == buffer.timeFormat || !FitClock(context, K::Time, rect)) return {};
    time->format = buffer.timeFormat;
  } else if (auto* date = dynamic_cast<objects::DateObject*>(&object)) {
    const bool same =
        date->format == buffer.dateFormat && date->showDayOfWeek == buffer.showDayOfWeek;
    if (same || !FitClock(context, K::Date, rect)) return {};
    date->format = buffer.dateFormat;
    date->showDayOfWeek = buffer.showDayOfWeek;
  } else {
    return {};
  }
  object.rect = rect;
  return {.changed = true};
}

// The bar graph.

/// The EV3 and later models type a bar's value.
bool TypedBar(const DialogContext& context) { return context.app.IsEv3(); }

Made PlaceBar(DialogContext& context, const PlacementRequest& request) {
  objects::ObjectEditBuffer& buffer = context.buffer;
  // A text display fills a bar along its row only.
  if (context.state.TextDisplay() && static_cast<int>(buffer.barDirection) >
                                         static_cast<int>(formats::FillDirection::RightToLeft)) {
    buffer.barDirection = formats::FillDirection::LeftToRight;
  }
  buffer.valueTag = {};
  buffer.barDataType = formats::NumberType::Unsigned;
  BarGraphDialog dialog(context, TypedBar(context), true, context.parent);
  if (!Run(dialog)) return Cancelled();
  // The bar takes the palette's colours: its fill colour is that of the part the level has not
  // reached, so a black one would hide the level of the default black pen.
  return MakeFromBuffer(context, K::SingleBar, request);
}

Edited EditBar(DialogContext& context, ScreenObject& object) {
  auto* bar = dynamic_cast<objects::SingleBarObject*>(&object);
  if (bar == nullptr) return {};
  BarGraphDialog dialog(context, TypedBar(context), false, context.parent);
  if (!Run(dialog)) return {};
  const objects::ObjectEditBuffer& buffer = context.buffer;
  const bool same = bar->direction == buffer.barDirection && bar->minimum == buffer.barMin &&
                    bar->maximum == buffer.barMax && bar->type == buffer.barDataType &&
                    bar->valueTag == buffer.valueTag;
  if (same) return {};
  bar->direction = buffer.barDirection;
  bar->minimum = buffer.barMin;
  bar->maximum = buffer.barMax;
  bar->type = buffer.barDataType;
  bar->valueTag = buffer.valueTag;
  return {.changed = true};
}

// Alarm windows.

Made PlaceAlarmWindow(DialogContext& context, bool history, const PlacementRequest& request) {
  const K kind = history ? K::HistoryAlarmWindow : K::AlarmWindow;
  if (history) {
    SetDefaultHistAlarmWindowSettings(context.buffer.historyAlarmWindowSettings);
  } else {
    SetDefaultAlarmWindowSettings(context.buffer.alarmWindowSettings);
  }
  return MakeFromBuffer(context, kind, request);
}

Edited EditAlarmWindow(DialogContext& context, ScreenObject& object) {
  auto* window = dynamic_cast<objects::AlarmWindowObject*>(&object);
  if (window == nullptr) return {};
  const bool history = object.Kind() == K::HistoryAlarmWindow;
  AlarmWindowDialog dialog(context, history, window->border != formats::Border::None,
                           context.parent);
  if (!Run(dialog)) return {};
  const AlarmWindowSettings& settings =
      history ? context.buffer.historyAlarmWindowSettings : context.buffer.alarmWindowSettings;
  static_cast<AlarmWindowSettings&>(*window) = settings;
  // The window is as wide as its line of columns, and stays on the display.
  const AlarmWindowForm form{history, context.app.IsEv3(), context.app.productId};
  const int cellWidth = editing::PanelCell(context.state, window->font).width;
  const int width = std::max(1, MeasureAlarmSettingsLine(form, settings) * cellWidth);
  const int displayWidth = context.state.geometry.width;
  window->rect.right = window->rect.left + width - 1;
  if (window->rect.right >= displayWidth) {
    window->rect.right = displayWidth - 1;
    window->rect.left = std::max(0, displayWidth - width);
  }
  return {.changed = true};
}

}  // namespace

void RegisterTimeBarAlarmDialogs(PropertyDialogs& dialogs) {
  // The placement has given the request the rectangle that the kind places with.
  const auto placing = [&dialogs](int code, auto place) {
    dialogs.OnPlacing(
        code, [place](DialogContext& context, const Screen&, const PlacementRequest& request) {
          return place(context, request);
        });
  };
  placing(tool::kTime,
          [](DialogContext& c, const PlacementRequest& r) { return PlaceClock(c, K::Time, r); });
  placing(tool::kDate,
          [](DialogContext& c, const PlacementRequest& r) { return PlaceClock(c, K::Date, r); });
  placing(tool::kBar, PlaceBar);
  placing(tool::kAlarm, [](DialogContext& c, const PlacementRequest& r) {
    return PlaceAlarmWindow(c, false, r);
  });
  placing(tool::kHistoryAlarm,
          [](DialogContext& c, const PlacementRequest& r) { return PlaceAlarmWindow(c, true, r); });
  const auto editing = [&dialogs](K kind, auto edit) {
    dialogs.OnEditing(kind, [edit](DialogContext& context, Screen&, ScreenObject& object) {
      return edit(context, object);
    });
  };
  editing(K::Time, EditClock);
  editing(K::Date, EditClock);
  editing(K::SingleBar, EditBar);
  editing(K::AlarmWindow, EditAlarmWindow);
  editing(K::HistoryAlarmWindow, EditAlarmWindow);
}

}  // namespace orvek::placement
