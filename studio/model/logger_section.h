// The logger section of the application file: reserved zeros, then the logger's configuration
// when any group has channels.
#pragma once

#include <cstddef>
#include <span>

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/model/tag_numbering.h"
#include "studio/model/tag_operand.h"

namespace orvek::model {

/// The zeros that the section starts with: 14, or 13 on product ids up to 500.
std::size_t LoggerHeadSize(ProductId id);
void WriteLoggerHead(ByteWriter& out, ProductId id);
/// Steps over them; false when the section is too short to hold them.
bool ReadLoggerHead(ByteReader& in, ProductId id);

/// The bytes of a group's print part after its length field.
std::size_t PrintPartLength(const LoggerConfiguration& logger, int group);

/// The section's length: its zeros alone unless a group has channels.
std::size_t ComputeLoggerSectionSize(const Application& app);

/// Writes the whole section. Refuses, with "Invalid logger tag" or "Invalid Event Bit Tag", a
/// channel, print, interval or event tag that is missing.
Status WriteLoggerSection(const Application& app, const TagNumbering& numbering,
                          TagOperands& operands, ByteWriter& out);

/// Reads a whole section of a file of that revision into the application's logger. Tags are
/// found by their positions, an interval tag by its operand among `globalBlocks`; a reference that
/// names no tag refuses the file.
Status ReadLoggerSection(Application& app, const TagNumbering& numbering, TagOperands& operands,
                         std::span<const BlockId> globalBlocks, std::uint8_t fileRevision,
                         ByteView section);

}  // namespace orvek::model
