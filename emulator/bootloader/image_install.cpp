/*
 * Builds the flash contents directly through `Contents()`, without the flash's program and erase
 * commands. The size check comes first, so a refused image changes nothing. Erasing works on whole
 * blocks, so other data that shares a block with the image or the trailer is lost too.
 */
#include "emulator/bootloader/image_install.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace orvek::emulator {

formats::AreaTrailer TrailerOf(std::span<const std::uint8_t> image) {
  formats::AreaTrailer trailer;
  trailer.length = std::uint32_t(image.size());
  trailer.check = formats::CheckByte(image);
  return trailer;
}

void InstallImage(NorFlash& flash, const formats::FlashArea& area,
                  std::span<const std::uint8_t> image) {
  if (image.size() > area.Capacity()) {
    throw std::runtime_error("the image of " + std::to_string(image.size()) +
                             " bytes is larger than its area of " +
                             std::to_string(area.Capacity()));
  }
  const std::span<std::uint8_t> contents = flash.Contents();
  const FlashGeometry& geometry = flash.Geometry();
  const std::uint32_t end = area.start + std::uint32_t(image.size());
  auto erase = [&](std::uint32_t address) {
    const std::uint32_t block = geometry.BlockStart(address);
    std::fill_n(contents.begin() + block, geometry.BlockSizeAt(block), 0xFF);
  };
  // Steps from block to block by each one's own size, so mixed sizes work. An empty image has
  // `end` equal to the start and erases nothing here, yet still gets its trailer with length 0.
  for (std::uint32_t at = area.start; at < end;
       at = geometry.BlockStart(at) + geometry.BlockSizeAt(at)) {
    erase(at);
  }
  // Before the image, which may reach into the trailer's block.
  if (area.hasTrailer) erase(area.TrailerAddress());
  std::ranges::copy(image, contents.begin() + area.start);
  if (area.hasTrailer) {
    const formats::AreaTrailer trailer = TrailerOf(image);
    std::memcpy(&contents[area.TrailerAddress()], &trailer, sizeof trailer);
  }
}

}  // namespace orvek::emulator
