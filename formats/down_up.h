// Downloads and uploads over Ethernet: the lock-step exchange over TCP between Orvek32 and a panel.
// See docs/formats/pc-link.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/little_endian.h"

namespace orvek::formats {

/// A connection to the download port makes the panel restart into its boot loader, which takes
/// the download; the port after it is the running firmware's, for uploads and the logger's erase.
inline constexpr std::uint16_t kDefaultDownloadPort = 5000;

enum class DownUpType : std::uint8_t {
  Firmware = 1,
  Application = 2,  ///< Uploads too.
  Fonts = 3,
  Ladder = 4,
  LadderAfterFirmware = 5,
  /// Downloaded before a ladder image; uploaded before the logged data.
  ApplicationWithMore = 6,
  LoggedDataInRam = 7,    ///< Uploads only: the logger's pages in battery-backed RAM.
  LoggedDataInFlash = 8,  ///< Uploads only: its pages in flash, which follow them in one file.
  Nothing = 9,
  EraseLogger = 10,
};

enum class DownUpDirection : std::uint16_t { Download = 0, Upload = 1 };

/// Starts every connection, from the PC.
struct DownUpStartFrame {
  Le16 product;  ///< An upload's is 1; a download's and an erase's the product id.
  Le16 direction;
  Le32 byteCount;   ///< A download's; 0 otherwise.
  Le32 frameCount;  ///< A download's; 0 otherwise.
  std::uint8_t type = 0;
  std::uint8_t zero = 0;
};
static_assert(kIsRecordOf<DownUpStartFrame, 14>);

/// The product field of every upload's start frame.
inline constexpr std::uint16_t kUploadProduct = 1;

/// Either side's acknowledgement, and the panel's acceptance of a start frame.
inline constexpr std::array<std::uint8_t, 3> kDownUpOk = {'O', 'K', 0};
/// The panel's refusal of a start frame.
inline constexpr std::array<std::uint8_t, 6> kDownUpError = {'E', 'R', 'R', 'O', 'R', 0};

/// Data bytes of every data frame but the last, in both directions. An upload's frame carries one
/// byte more, which the PC drops.
inline constexpr std::uint32_t kDownUpFrameData = 1400;

/// Every count has its frames: the largest, too, does not wrap to none.
constexpr std::uint32_t DownUpFrames(std::uint32_t byteCount) {
  return byteCount / kDownUpFrameData + (byteCount % kDownUpFrameData != 0 ? 1 : 0);
}

/// The panel's announcement of an upload, after the PC's first "OK".
struct UploadInfoFrame {
  Le16 one = 1;
  Le16 lastFrame;  ///< The last frame's bytes with the trailing one; 1 for logged data.
  Le32 byteCount;
  Le32 frameCount;
  std::uint8_t zero = 0;
};
static_assert(kIsRecordOf<UploadInfoFrame, 13>);

}  // namespace orvek::formats
