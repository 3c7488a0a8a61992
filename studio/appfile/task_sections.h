// Task lists and key records, in the forms of both model generations.
#pragma once

#include "studio/appfile/image_context.h"

namespace orvek::appfile {

/// `screen` is the screen whose lists these are, or null; it decides the `TagReference`s.
void WriteTaskList(WriteContext& context, const model::TaskList& tasks, const model::Screen* screen,
                   ByteWriter& out);
/// Reads `count` tasks, which must take up all of `in`.
Status ReadTaskList(ReadContext& context, ByteReader& in, std::size_t count,
                    model::TaskList& tasks);

void WriteKeyRecord(WriteContext& context, const model::KeyTaskLists& key,
                    const model::Screen* screen, ByteWriter& out);
Status ReadKeyRecord(ReadContext& context, ByteReader& in, model::KeyList& keys);

}  // namespace orvek::appfile
