// What the tag and key dialogs show again when they open next during the same run of the
// program: the node and kind of the tag dialog, the key of the key dialogs. The main window keeps
// it and hands it to them.
#pragma once

#include "studio/editing/task_keys.h"
#include "studio/tags/tag_dialog.h"

namespace orvek::tags {

struct DialogMemory {
  TagEditState tags;
  editing::KeySelection keys;
};

}  // namespace orvek::tags
