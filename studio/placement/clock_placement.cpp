#include "studio/placement/clock_placement.h"

#include "studio/editing/object_kinds.h"
#include "studio/objects/text_kinds.h"
#include "studio/placement/time_date_dialog.h"

namespace orvek::placement {
namespace {

/// A new time or date has no dialog: the editor fits its row of cells to the screen.
Made PlaceClock(DialogContext& context, K kind, const PlacementRequest& request) {
  if (kind == K::Date) context.buffer.showDayOfWeek = false;
  return MakeFromBuffer(context, kind, request);
}

/// The dialog changes the format; the editor then fits the object's row of cells to it, as it
/// fits every edited text and value.
Edited EditClock(DialogContext& context, ScreenObject& object) {
  const objects::ObjectEditBuffer& buffer = context.buffer;
  TimeDateDialog dialog(context, object.Kind() == K::Date, context.parent);
  if (!RunAccepted(dialog)) return {};
  if (auto* time = dynamic_cast<objects::TimeObject*>(&object)) {
    if (time->format == buffer.timeFormat) return {};
    time->format = buffer.timeFormat;
  } else if (auto* date = dynamic_cast<objects::DateObject*>(&object)) {
    if (date->format == buffer.dateFormat && date->showDayOfWeek == buffer.showDayOfWeek) {
      return {};
    }
    date->format = buffer.dateFormat;
    date->showDayOfWeek = buffer.showDayOfWeek;
  } else {
    return {};
  }
  return {.changed = true};
}

}  // namespace

void RegisterClockDialogs(PropertyDialogs& dialogs) {
  // The placement has given the request the rectangle that the kind places with.
  dialogs.OnPlacing(tool::kTime, [](DialogContext& c, const PlacementRequest& r) {
    return PlaceClock(c, K::Time, r);
  });
  dialogs.OnPlacing(tool::kDate, [](DialogContext& c, const PlacementRequest& r) {
    return PlaceClock(c, K::Date, r);
  });
  for (const K kind : {K::Time, K::Date}) dialogs.OnEditing(kind, EditClock);
}

}  // namespace orvek::placement
