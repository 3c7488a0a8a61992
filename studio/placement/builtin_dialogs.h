// The property dialogs of the kinds that the program builds in: data entries and displays, the
// error line, touch areas and the drawn shapes. The time and the date, the bar graph and the alarm
// windows have theirs in clock_placement.h, bar_graph_placement.h and alarm_window_placement.h.
#pragma once

#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

void RegisterBuiltInDialogs(PropertyDialogs& dialogs);

/// "animation" on a placed object; true when OK changed it.
bool RunAnimationDialog(DialogContext& context, ScreenObject& object);

}  // namespace orvek::placement
