// The framing bytes of a transmitted or received frame: up to ten fixed bytes at its start (STX)
// and ten at its end (ETX), each kept as two hexadecimal digit characters, and the rules by which
// their dialog takes a count and the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/files.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/serialtalk/ascii_port_record.h"

namespace orvek::serialtalk {

enum class Frame : std::uint8_t { TransmitStart, TransmitEnd, ReceiveStart, ReceiveEnd };

/// The record's length and text of a frame.
ORVEK_PLUGIN_EXPORT std::int32_t& FrameLength(AsciiPortRecord& record, Frame frame);
ORVEK_PLUGIN_EXPORT FrameText& FrameTextOf(AsciiPortRecord& record, Frame frame);
ORVEK_PLUGIN_EXPORT std::int32_t FrameLength(const AsciiPortRecord& record, Frame frame);
ORVEK_PLUGIN_EXPORT const FrameText& FrameTextOf(const AsciiPortRecord& record, Frame frame);
ORVEK_PLUGIN_EXPORT bool IsStartFrame(Frame frame);

/// How many bytes a frame may have. The transmit frames take their bounds from the installation's
/// wizard file where it gives them; every frame has at least 1 and at most the record's 10.
struct FrameCountBounds {
  int low = 1;
  int high = kFrameBytes;
};
ORVEK_PLUGIN_EXPORT FrameCountBounds ReadFrameCountBounds(const Path& wizardInfo, Frame frame);

/// The count as its box must show it after a change: digits only, a last digit dropped when it
/// passes the upper bound, and "1" for a text that does not start with 1 to 9.
ORVEK_PLUGIN_EXPORT std::string RepairFrameCount(std::string_view typed, FrameCountBounds bounds);
/// How many byte boxes a count shows: all ten for "10", else as many as its first digit.
ORVEK_PLUGIN_EXPORT int ShownFrameBytes(std::string_view count);
/// A byte box once it is left: each of its two characters that is not a hexadecimal digit
/// becomes 0, lower case turns upper ("" gives "00", "A" gives "A0").
ORVEK_PLUGIN_EXPORT std::string RepairFrameByte(std::string_view typed);

/// What the dialog opens on: the count text, and each byte's two characters ("00" for a pair
/// never set).
struct FrameEdit {
  std::string count;
  std::array<std::string, kFrameBytes> bytes;
};
ORVEK_PLUGIN_EXPORT FrameEdit LoadFrame(const AsciiPortRecord& record, Frame frame);
/// OK: the length from the count, each box's first two characters into the text, hidden boxes
/// too; a missing character is stored as a zero byte.
ORVEK_PLUGIN_EXPORT void StoreFrame(AsciiPortRecord& record, Frame frame, const FrameEdit& edit);

}  // namespace orvek::serialtalk
