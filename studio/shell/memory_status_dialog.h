// The Memory Status dialog: how much of the unit's memory the application and its ladder take.
#pragma once

#include "platform/os/bytes.h"
#include "studio/model/application.h"
#include "studio/model/memory_budget.h"

class QWidget;

namespace orvek::studio {

/// Shows the figures of `status`, the details of each kind of definition in `image` (the
/// application's image as it stands now; empty where it could not be written) and the global
/// blocks, until the user closes it.
void RunMemoryStatusDialog(QWidget* parent, const model::Application& app,
                           const model::MemoryStatus& status, ByteView image);

}  // namespace orvek::studio
