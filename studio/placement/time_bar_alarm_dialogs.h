// Placing and editing the time and the date, the bar graph and the two alarm windows: each new
// object takes the size that its kind places with, and an edit changes the object as its
// dialog's OK says.
#pragma once

#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

void RegisterTimeBarAlarmDialogs(PropertyDialogs& dialogs);

}  // namespace orvek::placement
