// The property dialogs of the kinds that the program builds in: data entries and displays, time
// and date, the bar graph, the alarm windows and the drawn shapes.
#pragma once

#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

void RegisterBuiltInDialogs(PropertyDialogs& dialogs);

/// "animation" on a placed object; true when OK changed it.
bool RunAnimationDialog(DialogContext& context, ScreenObject& object);

}  // namespace orvek::placement
