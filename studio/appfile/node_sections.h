// The node section with its blocks and tags, the block lists, and the alarm section.
#pragma once

#include "studio/appfile/image_context.h"
#include "studio/model/used_blocks.h"

namespace orvek::appfile {

void WriteNodeSection(WriteContext& context, ByteWriter& out);
/// The tags' records alone, whose length the header states apart.
std::size_t TagRecordsLength(const WriteContext& context);
void WriteBlockList(WriteContext& context, const model::BlockList& blocks, ByteWriter& out);
void WriteAlarmSection(WriteContext& context, ByteWriter& out);

/// Reads `count` nodes; refuses a driver that the installation lacks.
Status ReadNodeSection(ReadContext& context, ByteReader& in, std::size_t count);
/// Checks a block list against the nodes read, and gives its blocks where `blocks` is not null;
/// the lists themselves are derived again.
Status ReadBlockList(ReadContext& context, ByteReader& in,
                     std::vector<model::BlockId>* blocks = nullptr);
Status ReadAlarmSection(ReadContext& context, ByteReader& in, std::size_t count);

}  // namespace orvek::appfile
