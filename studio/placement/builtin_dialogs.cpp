#include "studio/placement/builtin_dialogs.h"

namespace orvek::placement {

void RegisterBuiltInDialogs(PropertyDialogs&) {}

}  // namespace orvek::placement
