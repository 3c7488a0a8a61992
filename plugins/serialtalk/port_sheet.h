// The universal serial driver's entry point: its sheet edits a working copy of one port's record,
// which goes back to the caller only on OK.
#pragma once

#include <functional>

#include "plugins/common/plugin_exports.h"
#include "plugins/serialtalk/ascii_port_record.h"

namespace orvek::serialtalk {

/// Runs the sheet on the working copy; true when the user closed it with OK.
using PortSheet = std::function<bool(AsciiPortRecord& working)>;

/// Shows the sheet on a copy of `record`. On OK every byte of the copy, those that no page
/// shows included, replaces the record and the result is 1; otherwise the record stays as it was
/// and the result is 0.
ORVEK_PLUGIN_EXPORT int Display_ASCIICommunication(AsciiPortRecord* record, const PortSheet& sheet);

}  // namespace orvek::serialtalk
