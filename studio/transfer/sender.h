// The download direction of the PC link: the four images and the logger erase, each a complete
// exchange with the panel's running firmware or boot loader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/pc_link.h"
#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/model/product.h"
#include "studio/transfer/session.h"

namespace orvek::transfer {

enum class ImageKind { Application, Firmware, Fonts, Ladder };

/// One image to download, read from its file by the caller.
struct PartImage {
  ImageKind kind = ImageKind::Application;
  Bytes bytes;
  /// The application's panel part, without the PC-only trailer; the whole file otherwise.
  std::optional<std::size_t> panelLength;
  /// The image for a panel of hardware revision 1 (firmware of the 10 family, ladder), if any.
  std::optional<Bytes> revision1;
};

/// What the panel is told about the application's model in the setup frame.
struct DownloadTarget {
  model::ProductId product = 0;
  /// `MemoryCode` of the application's memory size.
  std::uint16_t memoryCode = 0;
};

/// The product code that the boot loader compares with its own.
std::uint16_t BuildProductCode(model::ProductId product);

/// The text of a setup answer that refuses the image, with the memory mismatch worded as the
/// part words it; none for the go answer and for answers that mean nothing.
std::optional<std::string> SetupRefusalText(std::uint8_t answer, const char* memoryMismatchText);

/// How the data frames of an image go out.
struct FrameLayout {
  std::size_t block = formats::kSerialBlockSize;
  /// The load offset of the first frame, which each frame moves on by its length; none leaves the
  /// field 0.
  std::optional<std::uint16_t> loadOffset;
  /// Each frame in one write, after what the panel sent has been dropped.
  bool discardBeforeEachFrame = false;
  const char* refusedFrameText = "Incorrect response from unit for frame No: %d  ";
  /// The trailer 'U' after the end frame, and after a frame that could not be written.
  bool trailer = false;
  bool trailerAfterFailedFrame = false;
};

class DownloadSender {
 public:
  DownloadSender(TransferSession& session, const DownloadTarget& target)
      : session_(session), target_(target) {}

  /// Sends one image, the application, firmware, fonts or ladder by its kind; on failure the
  /// status line holds why, and so does the refusal.
  Status SendPart(const PartImage& image);
  /// Asks the running firmware to erase its logged data.
  Status EraseLoggerMemory();
  /// The data frames and the end frame of an image whose setup frame the panel accepted.
  Status SendFrames(ByteView image, const FrameLayout& layout);

 private:
  struct Rules;

  Status Fail(std::string text);
  Result<std::uint8_t> Handshake(const Rules& rules);
  Status SendSetupFrame(const Rules& rules, std::uint32_t byteCount);

  TransferSession& session_;
  DownloadTarget target_;
  bool hardwareRevision1_ = false;
};

/// The parts that a download sends, one bit each.
enum DownloadOption : std::uint8_t {
  kApplicationPart = 1 << 0,
  kFirmwarePart = 1 << 1,
  kFontsPart = 1 << 2,
  kLadderPart = 1 << 3,
};
/// Application and firmware, the choice of a new session.
inline constexpr std::uint8_t kDefaultDownloadOptions = kApplicationPart | kFirmwarePart;

/// Eight yes-or-no flags and one byte, the first flag being its highest bit: the download's check
/// boxes are the last four, Ladder to Application.
constexpr std::uint8_t PackFlagsToByte(const std::array<bool, 8>& flags) {
  std::uint8_t byte = 0;
  for (const bool flag : flags) byte = static_cast<std::uint8_t>(byte << 1 | (flag ? 1 : 0));
  return byte;
}
constexpr std::array<bool, 8> UnpackByteToFlags(std::uint8_t byte) {
  std::array<bool, 8> flags{};
  for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = (byte >> (7 - i)) & 1;
  return flags;
}

/// The parts of a download, sent in this order: application, firmware (with the ladder after it),
/// fonts, ladder.
struct DownloadRequest {
  std::uint8_t options = 0;  ///< `DownloadOption` bits.
  /// The images; one that is chosen and absent could not be read, and fails at its turn.
  std::optional<PartImage> application;
  std::optional<PartImage> firmware;
  std::optional<PartImage> fonts;
  std::optional<PartImage> ladder;
  /// Why the firmware cannot go, when its drivers are missing: it fails with this at its turn.
  std::string firmwareRefusal;
  bool eraseLogger = false;
  /// Over USB: opens the device again, which the download lets go between its parts.
  std::function<Result<std::unique_ptr<Link>>()> reopenUsb;
};

/// The whole download. Ends with "\nDownload is completed successfully." or with the text of the
/// step that failed; an abort is reported as "\nDownloading Aborted.". A refusal captioned
/// "Information" is for a message box, and leaves the status line empty.
Status DownloadParts(TransferSession& session, const DownloadTarget& target,
                     const DownloadRequest& request);

}  // namespace orvek::transfer
