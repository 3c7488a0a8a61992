#include "firmware/common/flash_blocks.h"

#include "firmware/common/board.h"

namespace orvek::firmware {
namespace {

formats::FlashDevice device{};
std::uint32_t blockSize = 0;

}  // namespace

bool InitializeMemoryMap() {
  device = formats::FlashDevice{board::FlashDeviceCode()};
  blockSize = formats::EraseBlockSize(device);
  return blockSize != 0;
}

std::uint32_t FlashBlockSize() { return blockSize; }

AreaBlocks BlocksOf(const formats::FlashArea& area) {
  if (blockSize == 0) return {};
  const std::uint32_t count = area.size / blockSize;
  return {.count = count, .last = area.start + (count - 1) * blockSize};
}

// A chip whose top blocks are smaller erases them one by one: an erase at a block's address
// clears that block alone.
bool EraseFlashRange(std::uint32_t start, std::uint32_t end) {
  if (blockSize == 0) return false;
  // The end must close the block below it.
  if (start % formats::EraseBlockSizeAt(device, start) != 0 ||
      end % formats::EraseBlockSizeAt(device, end > start ? end - 1 : end) != 0) {
    return false;
  }
  bool erased = true;
  for (std::uint32_t block = start; block < end;
       block += formats::EraseBlockSizeAt(device, block)) {
    board::ToggleWdi();
    erased = board::EraseFlashBlock(block) && erased;
    board::ToggleWdi();
  }
  return erased;
}

}  // namespace orvek::firmware
