// The section of the high-speed counter table, in its current layout and the four older ones.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/model/function_blocks.h"

namespace orvek::fblocks {

/// The layout that files are written in; older files name theirs in the unit settings.
inline constexpr int kCounterSectionFormat = 4;
/// A section of this length is of format 3, whatever the file says.
inline constexpr std::size_t kFormat3CounterSectionLength = 1346;

void SaveHscChannels(const model::HscChannelTable& table, ByteWriter& out);

/// Sets the table to its defaults and reads a section of that format into it; a field that the
/// format lacks keeps its default. Refuses a section that is cut short.
Status LoadHscChannels(ByteReader& in, int format, model::HscChannelTable& table);

}  // namespace orvek::fblocks
