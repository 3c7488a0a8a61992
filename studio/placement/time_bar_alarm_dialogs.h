// Placing and editing the time and the date, the bar graph and the two alarm windows: a new
// object starts from its kind's defaults and the bar's dialog, and an edit changes the object as
// its dialog's OK says.
#pragma once

#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

void RegisterTimeBarAlarmDialogs(PropertyDialogs& dialogs);

}  // namespace orvek::placement
