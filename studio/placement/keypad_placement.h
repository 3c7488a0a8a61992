// Placing a numeric or an ASCII keypad: it starts with the keys, captions and label of a new one,
// and its panel pictures are rendered at once, so that the panel shows what the editor draws.
#pragma once

#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

void RegisterKeypadPlacement(PropertyDialogs& dialogs);

}  // namespace orvek::placement
