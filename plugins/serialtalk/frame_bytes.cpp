/*
 * Maps each of the four frames to its length and text in the port record, and holds the rules for
 * editing them. LoadFrame turns the record into the texts of the dialog, the Repair functions
 * correct what is typed, and StoreFrame writes the texts back without checking them, so the
 * repairs must come first.
 */
#include "plugins/serialtalk/frame_bytes.h"

#include <cctype>

#include "platform/os/profile.h"
#include "plugins/serialtalk/operand_fields.h"

namespace orvek::serialtalk {
namespace {

// The cast matters: a negative char passed to isxdigit is undefined behaviour.
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::int32_t& FrameLength(AsciiPortRecord& r, Frame frame) {
  switch (frame) {
    case Frame::TransmitStart:
      return r.txStxLength;
    case Frame::TransmitEnd:
      return r.txEtxLength;
    case Frame::ReceiveStart:
      return r.rxStxLength;
    case Frame::ReceiveEnd:
      break;
  }
  return r.rxEtxLength;
}

FrameText& FrameTextOf(AsciiPortRecord& r, Frame frame) {
  switch (frame) {
    case Frame::TransmitStart:
      return r.txStxText;
    case Frame::TransmitEnd:
      return r.txEtxText;
    case Frame::ReceiveStart:
      return r.rxStxText;
    case Frame::ReceiveEnd:
      break;
  }
  return r.rxEtxText;
}

// The cast only reuses the switch above; the length is copied out and nothing is written.
std::int32_t FrameLength(const AsciiPortRecord& r, Frame frame) {
  return FrameLength(const_cast<AsciiPortRecord&>(r), frame);
}

const FrameText& FrameTextOf(const AsciiPortRecord& r, Frame frame) {
  return FrameTextOf(const_cast<AsciiPortRecord&>(r), frame);
}

bool IsStartFrame(Frame frame) {
  return frame == Frame::TransmitStart || frame == Frame::ReceiveStart;
}

FrameCountBounds ReadFrameCountBounds(const Path& wizardInfo, Frame frame) {
  FrameCountBounds bounds;
  // The receive frames keep 1 to 10 and do not touch the file.
  if (frame != Frame::TransmitStart && frame != Frame::TransmitEnd) return bounds;
  const Result<os::Profile> profile = os::Profile::Read(wizardInfo);
  if (!profile) return bounds;
  const char* low = IsStartFrame(frame) ? "STXMin" : "ETXMin";
  const char* high = IsStartFrame(frame) ? "STXMax" : "ETXMax";
  // A bound that the file lacks, or one outside the record's room, keeps the record's.
  if (const std::optional<std::string> text = profile->Text("TransmitInfo", low)) {
    const int value = LeadingNumber(*text);
    if (value >= 1 && value <= kFrameBytes) bounds.low = value;
  }
  if (const std::optional<std::string> text = profile->Text("TransmitInfo", high)) {
    const int value = LeadingNumber(*text);
    // Compared with the lower bound just read, so that one must come first: with a minimum of 3, a
    // maximum of 2 is ignored and 10 stays.
    if (value >= bounds.low && value <= kFrameBytes) bounds.high = value;
  }
  return bounds;
}

// One call drops one digit at most: with an upper bound of 10, "12" becomes "1", while "05"
// becomes "1" because of its leading zero.
std::string RepairFrameCount(std::string_view typed, FrameCountBounds bounds) {
  std::string digits;
  for (const char c : typed) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) digits += c;
  }
  if (!digits.empty() && LeadingNumber(digits) > bounds.high) digits.pop_back();
  if (digits.empty() || digits[0] < '1') return "1";
  return digits;
}

int ShownFrameBytes(std::string_view count) {
  // Taken before the first-digit rule, which would show one box for "10".
  if (count == "10") return kFrameBytes;
  if (!count.empty() && count[0] >= '1' && count[0] <= '9') return count[0] - '0';
  return 1;
}

std::string RepairFrameByte(std::string_view typed) {
  // Starting from two zeros fills short input and bad characters alike: "g7" gives "07".
  std::string pair(2, '0');
  for (std::size_t i = 0; i < 2 && i < typed.size(); ++i) {
    if (IsHexDigit(typed[i])) {
      pair[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[i])));
    }
  }
  return pair;
}

FrameEdit LoadFrame(const AsciiPortRecord& record, Frame frame) {
  FrameEdit edit;
  edit.count = std::to_string(FrameLength(record, frame));
  const FrameText& text = FrameTextOf(record, frame);
  for (int k = 0; k < kFrameBytes; ++k) {
    // Byte k sits at characters 2k and 2k+1, so byte 3 is read from 6 and 7. StoreFrame uses the
    // same layout.
    const char first = text[static_cast<std::size_t>(2 * k)];
    const char second = text[static_cast<std::size_t>(2 * k + 1)];
    if (first == '\0') {
      edit.bytes[static_cast<std::size_t>(k)] = "00";
    } else {
      edit.bytes[static_cast<std::size_t>(k)] =
          second == '\0' ? std::string(1, first) : std::string{first, second};
    }
  }
  return edit;
}

void StoreFrame(AsciiPortRecord& record, Frame frame, const FrameEdit& edit) {
  FrameLength(record, frame) = LeadingNumber(edit.count.substr(0, 3));
  FrameText& text = FrameTextOf(record, frame);
  for (int k = 0; k < kFrameBytes; ++k) {
    const std::string& pair = edit.bytes[static_cast<std::size_t>(k)];
    text[static_cast<std::size_t>(2 * k)] = pair.size() > 0 ? pair[0] : '\0';
    text[static_cast<std::size_t>(2 * k + 1)] = pair.size() > 1 ? pair[1] : '\0';
  }
}

}  // namespace orvek::serialtalk
