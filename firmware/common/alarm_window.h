// The alarm window: the operator's alarm list as rows of the columns that the object chooses, from
// the selected position on.
#pragma once

#include "firmware/common/object_renderers.h"

namespace orvek::firmware {

/// Draws the window afresh, or again when the list changed; erases it while it is blank. Returns
/// whether it wrote any pixel.
bool AlarmWindow(const ObjectState& state, DrawnObject& last, const RenderTarget& target);

/// The historical alarm window: the history ring's records in slot order from the selected one,
/// drawn afresh, or again when the history or the alarm list changed.
bool HistAlarmWindow(const ObjectState& state, DrawnObject& last, const RenderTarget& target);

}  // namespace orvek::firmware
