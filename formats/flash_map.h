// Where a panel keeps each download in its flash. See docs/formats/flash.md.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/check_byte.h"
#include "formats/little_endian.h"

namespace orvek::formats {

/// The last 16 bytes of the firmware, ladder, application and font areas, or 16 bytes of their own
/// outside the area. The boot loader erases them before a download and writes them after it, so an
/// interrupted download leaves the area absent.
struct AreaTrailer {
  static constexpr std::uint32_t kErased = 0xFFFFFFFF;

  Le32 length = kErased;      ///< Bytes downloaded, counted from the start of the area.
  std::uint8_t check = 0xFF;  ///< `CheckByte` of those bytes.
  std::uint8_t unused[11] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};
static_assert(kIsRecordOf<AreaTrailer, 16>);

struct FlashArea {
  std::uint32_t start = 0;
  std::uint32_t size = 0;
  bool hasTrailer = false;
  /// Where the trailer lies when it is outside the area; 0 puts it in the area's last 16 bytes.
  std::uint32_t trailerAt = 0;

  constexpr std::uint32_t End() const { return start + size; }

  /// The largest download that the area takes.
  constexpr std::uint32_t Capacity() const {
    return hasTrailer && trailerAt == 0 ? size - std::uint32_t{sizeof(AreaTrailer)} : size;
  }

  /// Only for an area that has a trailer.
  constexpr std::uint32_t TrailerAddress() const {
    return trailerAt != 0 ? trailerAt : start + Capacity();
  }
};

/// Whether an area with a trailer holds a complete download. `contents` is its first byte, in a
/// view of the whole flash, which also holds a trailer outside the area.
inline bool HoldsDownload(const FlashArea& area, const std::uint8_t* contents) {
  const auto& trailer = RecordAt<AreaTrailer>(contents + (area.TrailerAddress() - area.start));
  const std::uint32_t length = trailer.length;
  return length <= area.Capacity() && CheckByte({contents, length}) == trailer.check;
}

/// The data logger can be given one of four amounts of flash.
inline constexpr std::size_t kLoggerSizeCodes = 4;

struct FlashMap {
  std::uint32_t flashSize = 0;
  FlashArea bootLoader;
  FlashArea firmware;     ///< Entered at its first byte.
  FlashArea ladder;       ///< `ExecuteLogic` is its first byte.
  FlashArea application;  ///< Starts with the `ApplicationHeader`.
  FlashArea fonts;
  FlashArea touchCalibration;
  FlashArea networkSettings;

  /// The logger's pages lie in the top of the application area and end here.
  std::uint32_t loggerEnd = 0;
  std::uint32_t loggerSizes[kLoggerSizeCodes] = {};
};

/// The 760 line with 32 MB of flash.
inline constexpr FlashMap kLargeFlashMap = {
    .flashSize = 0x2000000,
    .bootLoader = {.start = 0x0000000, .size = 0x100000},
    .firmware = {.start = 0x0100000, .size = 0x300000, .hasTrailer = true},
    .ladder = {.start = 0x0400000, .size = 0x200000, .hasTrailer = true},
    .application = {.start = 0x0600000, .size = 0x1900000, .hasTrailer = true},
    .fonts = {.start = 0x1F00000, .size = 0x40000, .hasTrailer = true},
    .touchCalibration = {.start = 0x1F40000, .size = 0x40000},
    .networkSettings = {.start = 0x1F80000, .size = 0x40000},
    .loggerEnd = 0x1EC0000,
    .loggerSizes = {0x200000, 0x500000, 0xA00000, 0x1400000},
};

/// The 760 line with 4 MB of flash.
inline constexpr FlashMap kSmallFlashMap = {
    .flashSize = 0x400000,
    .bootLoader = {.start = 0x000000, .size = 0x20000},
    .firmware = {.start = 0x0B0000, .size = 0xB0000, .hasTrailer = true},
    .ladder = {.start = 0x030000, .size = 0x80000, .hasTrailer = true},
    .application = {.start = 0x160000, .size = 0x290000, .hasTrailer = true},
    .fonts = {.start = 0x020000, .size = 0x10000, .hasTrailer = true},
    .touchCalibration = {.start = 0x3F0000, .size = 0x2000},
    .networkSettings = {.start = 0x3F2000, .size = 0x2000},
    .loggerEnd = 0x3E0000,
    .loggerSizes = {0x40000, 0x80000, 0x100000, 0x200000},
};

/// The Oki board of the 230 line and the I/O units: 512 KB. The power-down save sector lies
/// between the firmware and the application (`oki::power_down::kSector`).
inline constexpr FlashMap kOkiFlashMap = {
    .flashSize = 0x80000,
    .bootLoader = {.start = 0x00000, .size = 0x5000},
    .firmware = {.start = 0x08000, .size = 0x3B000, .hasTrailer = true},
    .ladder = {.start = 0x70000, .size = 0xF800, .hasTrailer = true},
    .application = {.start = 0x44000, .size = 0x1E000, .hasTrailer = true},
    .fonts = {.start = 0x62000, .size = 0xE000, .hasTrailer = true},
    .touchCalibration = {.start = 0x7F800, .size = 0x800},
};

/// The h140 build with room for a larger application and a smaller ladder; the ladder's trailer
/// stays where the common map has it.
inline constexpr FlashMap kOkiLargeApplicationFlashMap = [] {
  FlashMap map = kOkiFlashMap;
  map.ladder = {.start = 0x7D800, .size = 0x2000, .hasTrailer = true};
  map.application = {.start = 0x44000, .size = 0x2F800, .hasTrailer = true};
  map.fonts = {.start = 0x73800, .size = 0xA000, .hasTrailer = true};
  return map;
}();

/// The 285/545 boards, with the f layout's places for the firmware and the ladder and a
/// standard layout in which the ladder comes first. Both have 4 MB of flash, whose top 64 KB are
/// 8-KB blocks. The firmware of the standard layout lies where its ladder lies in the f layout,
/// in an area of the same size.
inline constexpr FlashMap kLine285FlashMap = {
    .flashSize = 0x400000,
    .bootLoader = {.start = 0x000000, .size = 0x10000},
    .firmware = {.start = 0x380000, .size = 0x40000, .hasTrailer = true},
    .ladder = {.start = 0x010000, .size = 0x40000, .hasTrailer = true},
    .application = {.start = 0x050000, .size = 0x330000, .hasTrailer = true},
    .fonts = {.start = 0x3F0000, .size = 0xE000, .hasTrailer = true},
    .touchCalibration = {.start = 0x3FE000, .size = 0x2000},
    .loggerEnd = 0x370000,
    .loggerSizes = {0x40000, 0x80000, 0x100000, 0x200000},
};

/// The f layout: the ladder's and the application's trailers lie outside their areas.
inline constexpr FlashMap kLine285FLayoutFlashMap = [] {
  FlashMap map = kLine285FlashMap;
  map.firmware = {.start = 0x010000, .size = 0x40000, .hasTrailer = true};
  map.ladder = {.start = 0x380000, .size = 0x20000, .hasTrailer = true, .trailerAt = 0x3A0000};
  map.application = {
      .start = 0x050000, .size = 0x330000, .hasTrailer = true, .trailerAt = 0x3E0000};
  map.fonts = {.start = 0x3B0000, .size = 0x30000, .hasTrailer = true};
  map.touchCalibration = {.start = 0x3F4000, .size = 0x2000};
  return map;
}();

/// The low byte of the device identifier of the flash chips: the two 32-MB chips, and the 4-MB
/// chip of the 760 boards with the small flash and of the 285/545 boards.
enum class FlashDevice : std::uint8_t {
  SmallBlocks = 0x4D,
  LargeBlocks = 0x4E,
  FourMegabytes = 0xC4,
};

/// A flash chip's erase blocks: `blockSize` each, but from `smallBlocksStart` up, where they are
/// `smallBlockSize`.
struct FlashChip {
  FlashDevice device;
  std::uint32_t size;
  std::uint32_t blockSize;
  std::uint32_t smallBlocksStart;
  std::uint32_t smallBlockSize;
};

/// The 4-MB chip of the 760 boards with the small flash and of the 285/545 boards: 64-KB blocks,
/// and its top 64 KB in 8-KB blocks.
inline constexpr FlashChip kFourMegabyteChip = {.device = FlashDevice::FourMegabytes,
                                                .size = 0x400000,
                                                .blockSize = 0x10000,
                                                .smallBlocksStart = 0x3F0000,
                                                .smallBlockSize = 0x2000};

/// The size of an erase block, or 0 for a chip that is not known. On the 4-MB chip it is the size
/// of its large blocks (`EraseBlockSizeAt`).
constexpr std::uint32_t EraseBlockSize(FlashDevice device) {
  switch (device) {
    case FlashDevice::SmallBlocks:
      return 0x20000;
    case FlashDevice::LargeBlocks:
      return 0x40000;
    case FlashDevice::FourMegabytes:
      return kFourMegabyteChip.blockSize;
  }
  return 0;
}

/// The size of the erase block that holds `address`, or 0 for a chip that is not known.
constexpr std::uint32_t EraseBlockSizeAt(FlashDevice device, std::uint32_t address) {
  if (device == kFourMegabyteChip.device && address >= kFourMegabyteChip.smallBlocksStart) {
    return kFourMegabyteChip.smallBlockSize;
  }
  return EraseBlockSize(device);
}

/// The start of the touch calibration area. A pixel coordinate is the raw reading times the
/// distance between the two calibration crosses, divided by the span, less the offset.
struct TouchCalibration {
  Le32 xSpan;
  Le32 xOffset;
  Le32 ySpan;
  Le32 yOffset;
};
static_assert(kIsRecordOf<TouchCalibration, 16>);

}  // namespace orvek::formats
