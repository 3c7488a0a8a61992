// One serial port's free-format communication settings as the configuration program hands them to
// the universal serial driver's sheet: a record of 2,904 bytes whose layout both sides share, byte
// for byte. An operand is a device code and a number; a flag is 1 when its option is on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvek::serialtalk {

inline constexpr int kFrameBytes = 10;
inline constexpr int kBlockSlots = 50;
inline constexpr int kBlockSlotBytes = 50;

/// Ten framing bytes as pairs of upper-case hexadecimal digits, without a terminator.
using FrameText = std::array<char, 2 * kFrameBytes>;
using BlockSlot = std::array<char, kBlockSlotBytes>;

struct AsciiPortRecord {
  // Transmit.
  std::int32_t txStartBitDevice = 0;
  std::int32_t txStartBitNumber = 0;
  std::int32_t txDoneBitDevice = 0;
  std::int32_t txDoneBitNumber = 0;
  std::int32_t txAddressDevice = 0;
  std::int32_t txAddressNumber = 0;
  std::int32_t txCountDevice = 0;
  std::int32_t txCountNumber = 0;
  std::int32_t txChecksumOn = 0;
  std::int32_t txChecksumType = 0;
  std::int32_t txChecksumSubtype = 0;
  std::int32_t txStxOn = 0;
  std::int32_t txStxLength = 0;
  FrameText txStxText = {};
  std::int32_t txEtxOn = 0;
  std::int32_t txEtxLength = 0;
  FrameText txEtxText = {};
  std::int32_t txStartBitOn = 0;
  std::int32_t txEndSilenceOn = 0;
  std::int32_t txEndSilenceDevice = 0;
  std::int32_t txEndSilenceNumber = 0;
  std::int32_t txEndBitOn = 0;
  std::int32_t txEndBitDevice = 0;
  std::int32_t txEndBitNumber = 0;
  std::int32_t txErrorBitDevice = 0;
  std::int32_t txErrorBitNumber = 0;
  std::int32_t txErrorBitOn = 0;
  std::int32_t txSignatureOn = 0;
  std::int32_t txStartSilenceDevice = 0;
  std::int32_t txStartSilenceNumber = 0;
  std::int32_t txStartSilenceOn = 0;
  std::int32_t txDoneBitOn = 0;
  std::uint8_t txDataFormat = 0;  ///< 0 ASCII, 1 integer.
  std::array<std::uint8_t, 3> unused1 = {};
  std::int32_t txIntegerSize = 0;  ///< 0 two bytes, 1 four.
  std::int32_t byteOrder = 0;      ///< 0 low byte first, 1 high byte first.
  // Receive.
  std::int32_t rxEnableBitNumber = 0;
  std::int32_t rxDoneBitDevice = 0;
  std::int32_t rxDoneBitNumber = 0;
  std::int32_t rxAddressDevice = 0;
  std::int32_t rxAddressNumber = 0;
  std::int32_t rxCountDevice = 0;
  std::int32_t rxCountNumber = 0;
  FrameText rxStxText = {};
  std::int32_t rxStxLength = 0;
  FrameText rxEtxText = {};
  std::int32_t rxEtxLength = 0;
  std::int32_t rxStxOn = 0;
  std::int32_t rxEtxOn = 0;
  std::int32_t rxEnableBitOn = 0;
  std::int32_t rxTimeoutDevice = 0;
  std::int32_t rxTimeoutNumber = 0;
  std::int32_t rxTimeoutOn = 0;
  std::int32_t rxTimeoutBitDevice = 0;
  std::int32_t rxTimeoutBitNumber = 0;
  std::int32_t rxErrorBitDevice = 0;
  std::int32_t rxErrorBitNumber = 0;
  std::int32_t rxStartBitDevice = 0;
  std::int32_t rxStartBitNumber = 0;
  std::int32_t rxTimeoutBitOn = 0;
  std::int32_t rxChecksumOn = 0;
  std::int32_t rxChecksumType = 0;
  std::int32_t rxChecksumSubtype = 0;
  std::int32_t rxErrorBitOn = 0;
  std::int32_t rxStartOnByte = 0;
  std::int32_t rxStartOnBit = 0;
  std::int32_t rxBreakDevice = 0;
  std::int32_t rxBreakNumber = 0;
  std::int32_t rxStartOnBreak = 0;
  std::int32_t rxDoneBitOn = 0;
  std::int32_t rxCountOn = 0;
  std::array<BlockSlot, kBlockSlots> rxBlockName = {};
  std::int32_t rxBlockCount = 0;
  std::int32_t rxExecuteBlocksOn = 0;
  std::uint8_t rxDataFormat = 0;
  std::array<std::uint8_t, 3> unused2 = {};
  // The port.
  std::int32_t responseTimeoutDevice = 0;
  std::int32_t responseTimeoutNumber = 0;
  std::int32_t responseTimeoutOn = 0;
  std::int32_t responseTimeoutBitDevice = 0;
  std::int32_t responseTimeoutBitNumber = 0;
  std::int32_t responseTimeoutBitOn = 0;
  std::int32_t interframeDelayDevice = 0;
  std::int32_t interframeDelayNumber = 0;
  std::int32_t interframeDelayOn = 0;
  std::int32_t retryCountDevice = 0;
  std::int32_t retryCountNumber = 0;
  std::int32_t retryCountOn = 0;

  bool operator==(const AsciiPortRecord&) const = default;
};
static_assert(sizeof(AsciiPortRecord) == 2904);
static_assert(offsetof(AsciiPortRecord, txStxText) == 52 &&
              offsetof(AsciiPortRecord, txEtxText) == 80 &&
              offsetof(AsciiPortRecord, txDataFormat) == 160 &&
              offsetof(AsciiPortRecord, byteOrder) == 168 &&
              offsetof(AsciiPortRecord, rxStxText) == 200 &&
              offsetof(AsciiPortRecord, rxErrorBitDevice) == 280 &&
              offsetof(AsciiPortRecord, rxBlockName) == 344 &&
              offsetof(AsciiPortRecord, rxBlockCount) == 2844 &&
              offsetof(AsciiPortRecord, rxDataFormat) == 2852 &&
              offsetof(AsciiPortRecord, responseTimeoutDevice) == 2856 &&
              offsetof(AsciiPortRecord, retryCountOn) == 2900);

}  // namespace orvek::serialtalk
