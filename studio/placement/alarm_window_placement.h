// Placing an alarm window or a historical one, which start from their defaults without a dialog,
// and editing the columns of a placed one.
#pragma once

#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

void RegisterAlarmWindowDialogs(PropertyDialogs& dialogs);

}  // namespace orvek::placement
