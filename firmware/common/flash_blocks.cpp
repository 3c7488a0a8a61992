#include "firmware/common/flash_blocks.h"

#include "firmware/common/board.h"

namespace orvek::firmware {
namespace {

std::uint32_t blockSize = 0;

}  // namespace

bool InitializeMemoryMap() {
  blockSize = formats::EraseBlockSize(formats::FlashDevice{board::FlashDeviceCode()});
  return blockSize != 0;
}

std::uint32_t FlashBlockSize() { return blockSize; }

AreaBlocks BlocksOf(const formats::FlashArea& area) {
  if (blockSize == 0) return {};
  const std::uint32_t count = area.size / blockSize;
  return {.count = count, .last = area.start + (count - 1) * blockSize};
}

bool EraseFlashRange(std::uint32_t start, std::uint32_t end) {
  if (blockSize == 0 || start % blockSize != 0 || end % blockSize != 0) return false;
  bool erased = true;
  for (std::uint32_t block = start; block < end; block += blockSize) {
    board::ToggleWdi();
    erased = board::EraseFlashBlock(block) && erased;
    board::ToggleWdi();
  }
  return erased;
}

}  // namespace orvek::firmware
