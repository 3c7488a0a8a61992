// The data logger's pages, as the panel writes them and an upload sends them: the RAM page, then
// the flash area's pages in address order. See docs/formats/logged-data.md.
#pragma once

#include <cstdint>

#include "formats/little_endian.h"
#include "formats/pc_link.h"

namespace orvek::formats {

/// Every page, in RAM and in flash, is as large as the logger's RAM.
inline constexpr std::uint32_t kLoggedPageSize = kLoggerRamSize;

/// A page holds one part a group, of this many bytes: 256 KB for one group, 128 KB for two,
/// 64 KB for three or four.
constexpr std::uint32_t LoggedPartSize(unsigned groups) {
  return groups <= 1 ? kLoggedPageSize : groups == 2 ? kLoggedPageSize / 2 : kLoggedPageSize / 4;
}

/// The head of a run of records in a part. Date and time are plain numbers. A day of 0 (in RAM)
/// or 0xFF (in erased flash) ends the part.
struct LoggedPageHead {
  static constexpr std::uint8_t kPartEndInRam = 0x00;
  static constexpr std::uint8_t kPartEndInFlash = 0xFF;
  static constexpr std::uint8_t kAfterPowerOn = 0x01;  ///< Flags, in printing mode only.
  static constexpr std::uint8_t kAfterTagError = 0x02;

  std::uint8_t day = 0;
  std::uint8_t month = 0;
  std::uint8_t year = 0;  ///< Two digits.
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint8_t flags = 0;
  /// The values that follow (records times values a record); 0 while the page is open.
  std::uint8_t count[3] = {};

  constexpr bool EndsPart() const { return day == kPartEndInRam || day == kPartEndInFlash; }
  constexpr std::uint32_t Count() const {
    return count[0] | std::uint32_t{count[1]} << 8 | std::uint32_t{count[2]} << 16;
  }
  constexpr void SetCount(std::uint32_t values) {
    count[0] = static_cast<std::uint8_t>(values);
    count[1] = static_cast<std::uint8_t>(values >> 8);
    count[2] = static_cast<std::uint8_t>(values >> 16);
  }
};
static_assert(kIsRecordOf<LoggedPageHead, 10>);

}  // namespace orvek::formats
