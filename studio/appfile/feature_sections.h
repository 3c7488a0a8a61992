// The small sections of EV3 and later models: languages, tag names, Modbus broadcast, the drives
// of PLC codes 158 and 170, the screen saver's login and the Melsec routes.
#pragma once

#include "studio/appfile/image_context.h"

namespace orvek::appfile {

void WriteLanguageSection(WriteContext& context, ByteWriter& out);
void WriteTagNameSection(WriteContext& context, ByteWriter& out);
void WriteBroadcastSection(WriteContext& context, ByteWriter& out);
void WriteCode158Section(WriteContext& context, ByteWriter& out);
void WriteCode170Section(WriteContext& context, ByteWriter& out);
void WriteScreenSaverLoginSection(WriteContext& context, ByteWriter& out);
void WriteMelsecSection(WriteContext& context, ByteWriter& out);

Status ReadLanguageSection(ReadContext& context, ByteReader& in);
/// `layout` is the unit-settings block's tag-name layout.
Status ReadTagNameSection(ReadContext& context, ByteReader& in, std::uint8_t layout);
Status ReadBroadcastSection(ReadContext& context, ByteReader& in);
Status ReadCode158Section(ReadContext& context, ByteReader& in);
Status ReadCode170Section(ReadContext& context, ByteReader& in);
Status ReadScreenSaverLoginSection(ReadContext& context, ByteReader& in);
Status ReadMelsecSection(ReadContext& context, ByteReader& in);

}  // namespace orvek::appfile
