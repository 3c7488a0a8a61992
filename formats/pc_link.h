// Download and upload between Orvek32 and a panel. See docs/formats/pc-link.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/check_byte.h"
#include "formats/little_endian.h"

namespace orvek::formats {

/// A serial port in PC-link mode runs at this rate, with 8 data bits, no parity and 1 stop bit.
inline constexpr std::uint32_t kPcLinkBaudRate = 115200;

/// The byte with which the PC starts an exchange.
enum class PcLinkCommand : std::uint8_t {
  NetworkSettings = 0x44,
  EraseLogger = 0x66,
  Ladder = 0x77,
  Fonts = 0x88,
  Firmware = 0x99,
  Upload = 0xBB,
  Application = 0xEE,
};

/// The four commands whose image the boot loader receives.
constexpr bool IsDownloadCommand(std::uint8_t byte) {
  using enum PcLinkCommand;
  const PcLinkCommand command{byte};
  return command == Firmware || command == Ladder || command == Application || command == Fonts;
}

constexpr bool IsPcLinkCommand(std::uint8_t byte) {
  using enum PcLinkCommand;
  const PcLinkCommand command{byte};
  return IsDownloadCommand(byte) || command == Upload || command == EraseLogger ||
         command == NetworkSettings;
}

/// Who answered a command: the answer is the command byte plus this number.
enum class Speaker : std::uint8_t {
  BootLoader = 0,
  OtherBootLoader = 1,
  Firmware = 2,  ///< It acts once `kTevoWord` has followed.
  BootLoaderOfRevision1 = 3,
};

constexpr std::uint8_t AnswerTo(PcLinkCommand command, Speaker speaker) {
  return static_cast<std::uint8_t>(static_cast<int>(command) + static_cast<int>(speaker));
}

/// Confirms a command to the running firmware, so that line noise cannot stop a machine.
inline constexpr std::array<std::uint8_t, 4> kTevoWord = {'T', 'E', 'V', 'O'};
static_assert(!IsPcLinkCommand(kTevoWord[0]) && !IsPcLinkCommand(kTevoWord[1]) &&
                  !IsPcLinkCommand(kTevoWord[2]) && !IsPcLinkCommand(kTevoWord[3]),
              "a command byte inside the word would restart the handshake");

/// Accepts a frame. In an upload it also asks for the next one.
inline constexpr std::uint8_t kFrameAccepted = 0x01;
/// Refuses a frame or a total check. Nothing is repeated: the transfer ends.
inline constexpr std::uint8_t kFrameRefused = 0xFF;
/// From the PC: nothing follows, and the panel may start its firmware.
inline constexpr std::uint8_t kEndOfSession = 0x55;

/// The first frame of a download.
struct DownloadSetupFrame {
  std::uint8_t frameLength = 20;
  Le16 productCode;
  Le16 memoryCode;
  std::uint8_t zero1[5] = {};
  Le32 imageLength;
  std::uint8_t zero2[6] = {};
};
static_assert(kIsRecordOf<DownloadSetupFrame, 20>);
static_assert(offsetof(DownloadSetupFrame, imageLength) == 10);

/// The setup frame's memory code for an application's memory size index.
constexpr std::uint16_t MemoryCode(std::size_t memorySizeIndex) {
  constexpr std::array<std::uint16_t, 6> kCodes = {8, 24, 32, 64, 1024, 2048};
  return memorySizeIndex < kCodes.size() ? kCodes[memorySizeIndex] : 0;
}

/// The boot loader's answer to the setup frame.
enum class SetupAnswer : std::uint8_t {
  Go = 0x01,
  MemoryMismatch = 0x52,
  LoggerMemoryTooLarge = 0x53,
  NoTouchScreen = 0x54,
  WrongProduct = 0x81,
};

/// The image bytes in every data frame of a download but the last.
inline constexpr std::size_t kSerialBlockSize = 256;
inline constexpr std::size_t kUsbBlockSize = 60;

/// Starts a data frame of a download. The image bytes follow, then their `CheckByte`.
struct DownloadDataHead {
  std::uint8_t length = 0;  ///< 0 stands for 256.
  Le16 loadOffset;          ///< Used by the older text models only.

  static constexpr DownloadDataHead For(std::size_t dataLength, std::uint16_t loadOffset = 0) {
    return {.length = static_cast<std::uint8_t>(dataLength), .loadOffset = loadOffset};
  }
  constexpr std::size_t DataLength() const { return length == 0 ? kSerialBlockSize : length; }
};
static_assert(kIsRecordOf<DownloadDataHead, 3>);

// The download to the models before the EV3 generation takes the commands and frames above, and
// these bytes beside them.

/// An older large-screen panel's answer to the application command: it holds a PLC driver, whose
/// number is the first two of the five bytes that follow.
inline constexpr std::uint8_t kHoldsDriver = 0xAA;
inline constexpr std::size_t kHeldDriverBytes = 5;
/// From the PC: the driver that the panel holds serves the application, go on.
inline constexpr std::uint8_t kDriverAccepted = 0x06;
/// From the PC: it does not; nothing follows.
inline constexpr std::uint8_t kDriverRefused = 0x15;
/// Products 500 and 480: the panel runs the older boot code, which takes its own driver binary.
inline constexpr std::uint8_t kOlderBootCode = 0x98;
/// The smaller older panels accept a setup frame with this as well as with `SetupAnswer::Go`.
inline constexpr std::uint8_t kOlderSetupGo = 0x02;
/// The smaller older panels take this many image bytes a frame, each with its load offset.
inline constexpr std::size_t kOlderBlockSize = 50;
/// Where their application is loaded; a driver is loaded from 0.
inline constexpr std::uint16_t kOlderApplicationOffset = 256;

/// Ends a download. The panel answers with the marker when the check is right.
struct DownloadEndFrame {
  static constexpr std::uint8_t kMarker = 0xCC;

  std::uint8_t marker = kMarker;
  std::uint8_t check = 0;  ///< `CheckByte` of the whole image.
};
static_assert(kIsRecordOf<DownloadEndFrame, 2>);

/// A piece of the application, from the panel. The last is filled up with what follows in flash.
struct UploadFrame {
  static constexpr std::uint16_t kDataLength = 1000;

  Le16 length = kDataLength;
  std::uint8_t data[kDataLength] = {};
  std::uint8_t check = 0;  ///< `CheckByte` of `data`.
};
static_assert(kIsRecordOf<UploadFrame, 1003>);

/// From the PC during an upload: send the logged data. The panel echoes it.
inline constexpr std::uint8_t kLoggedDataRequest = 0xAA;

/// The logged data start with the logger's RAM pages; its flash pages follow.
inline constexpr std::uint32_t kLoggerRamSize = 0x40000;

/// A piece of the logged data, from the panel.
struct LogDataFrame {
  static constexpr std::uint16_t kDataLength = 8192;

  Le16 length = kDataLength;
  std::uint8_t sizeCode = 0;  ///< Index into `FlashMap::loggerSizes`.
  std::uint8_t data[kDataLength] = {};
  std::uint8_t check = 0;  ///< `CheckByte` of `data`.
};
static_assert(kIsRecordOf<LogDataFrame, 8196>);

/// Follows the last frame of either upload stream unasked. The PC answers with the marker when
/// the check is right.
struct UploadEndFrame {
  static constexpr std::uint8_t kMarker = 0xDD;

  std::uint8_t marker = kMarker;
  std::uint8_t check = 0;  ///< `CheckByte` of the data of all frames.
};
static_assert(kIsRecordOf<UploadEndFrame, 2>);

/// Over USB an upload is a 32-bit length and then packets of this size, without checks.
inline constexpr std::size_t kUsbUploadPacketSize = 64;

}  // namespace orvek::formats
