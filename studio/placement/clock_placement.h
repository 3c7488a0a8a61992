// Placing a time or a date, which have no dialog of their own, and editing a placed one through
// the time and date dialog.
#pragma once

#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

void RegisterClockDialogs(PropertyDialogs& dialogs);

}  // namespace orvek::placement
