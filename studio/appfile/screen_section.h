// The screen section: every screen with its objects, task lists and keys, and the global keys.
#pragma once

#include "studio/appfile/image_context.h"

namespace orvek::appfile {

/// Touch-screen models keep keypad keys only where they also have a keypad.
bool WritesKeypadKeys(const Generation& generation);

void WriteKeySection(WriteContext& context, ByteWriter& out);
Status ReadKeySection(ReadContext& context, ByteReader& in, std::size_t count);

void WriteScreenSection(WriteContext& context, ByteWriter& out);
Status ReadScreens(ReadContext& context, ByteReader& in, std::size_t count);
/// One screen of a section, which may go on after it.
Status ReadNextScreen(ReadContext& context, ByteReader& in);

}  // namespace orvek::appfile
