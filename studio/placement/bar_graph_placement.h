// Placing a bar graph through its dialog, and editing a placed one.
#pragma once

#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

void RegisterBarGraphDialogs(PropertyDialogs& dialogs);

}  // namespace orvek::placement
