// How the flash's erase blocks divide its areas, which the data logger and the Ethernet download
// erase block by block.
#pragma once

#include <cstdint>

#include "formats/flash_map.h"

namespace orvek::firmware {

struct AreaBlocks {
  std::uint32_t count = 0;
  std::uint32_t last = 0;  ///< The address of the area's last block.
};

/// Learns the erase-block size from the flash device. False for a device that is not known,
/// which leaves the size 0: then every erase is refused.
bool InitializeMemoryMap();

/// The erase-block size, or 0 when the device is not known.
std::uint32_t FlashBlockSize();

/// The blocks of an area, or none when the device is not known.
AreaBlocks BlocksOf(const formats::FlashArea& area);

/// Erases the blocks that cover [start, end). False, with nothing erased, when the device is
/// not known or the range does not lie on block boundaries; false too when an erase failed.
bool EraseFlashRange(std::uint32_t start, std::uint32_t end);

}  // namespace orvek::firmware
