// Puts an image into its flash area as a completed download leaves it, without the time that a
// download takes: for preparing a board.
#pragma once

#include <cstdint>
#include <span>

#include "emulator/devices/nor_flash.h"
#include "formats/flash_map.h"

namespace orvek::emulator {

/// Throws `std::runtime_error` when the image does not fit the area.
void InstallImage(NorFlash& flash, const formats::FlashArea& area,
                  std::span<const std::uint8_t> image);

/// The trailer that a download of `image` leaves at the end of an area.
formats::AreaTrailer TrailerOf(std::span<const std::uint8_t> image);

}  // namespace orvek::emulator
