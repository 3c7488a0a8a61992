// The settings of the ports' universal serial driver, three records in one section of the
// application file.
#pragma once

#include <array>

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/model/function_blocks.h"

namespace orvek::fblocks {

using AsciiPorts = std::array<model::AsciiPortConfig, 3>;

/// The format version from which files carry every setting; older ones only the addresses, counts
/// and byte order.
inline constexpr int kFullAsciiSectionVersion = 10;

/// Every field of the three records zero and every text empty.
void ClearAsciiPortConfigs(AsciiPorts& ports);

/// Refuses a record that the section cannot hold: a receive checksum error bit above B0255.
Status CheckAsciiPorts(const AsciiPorts& ports);

/// The section; check the records first.
void SaveAsciiPortConfigs(const AsciiPorts& ports, ByteWriter& out);
std::size_t AsciiSectionLength(const AsciiPorts& ports);

/// Clears the records and reads a section of a file of that format version into them. Refuses a
/// section that is cut short or holds more block names, or longer ones, than a record has room for.
Status LoadAsciiPortConfigs(ByteReader& in, int formatVersion, AsciiPorts& ports);

}  // namespace orvek::fblocks
