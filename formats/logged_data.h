// The data logger's pages, as the panel writes them and an upload sends them: the RAM page, then
// the flash area's pages in address order. See docs/formats/logged-data.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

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

/// A head's moment in seconds from the start of year 00 of its century, months of 31 days: fit
/// for ordering, not for spans.
constexpr std::uint32_t StampSeconds(const LoggedPageHead& head) {
  return ((((std::uint32_t{head.year} * 12 + head.month) * 31 + head.day) * 24 + head.hour) * 60 +
          head.minute) *
             60 +
         head.second;
}

/// Walks one group's part of a page, head by head: each head, then its values. It ends at a head
/// that ends the part, at a head that does not fit, and after values that reach past the part.
class LoggedPartWalk {
 public:
  /// `at` is the byte offset of a head in the part, as `At` gave it.
  LoggedPartWalk(std::span<const std::uint8_t> part, std::uint32_t valueBytes, std::uint32_t at = 0)
      : part_(part), valueBytes_(valueBytes), at_(at) {}

  /// The head where the walk stands, or null at the part's end.
  const LoggedPageHead* Head() const {
    if (at_ > part_.size() || part_.size() - at_ < sizeof(LoggedPageHead)) return nullptr;
    const auto& head = RecordAt<LoggedPageHead>(part_.data() + at_);
    return head.EndsPart() ? nullptr : &head;
  }
  /// The values of that head, up to the part's end.
  std::span<const std::uint8_t> Values() const {
    const std::size_t from = at_ + sizeof(LoggedPageHead);
    return from <= part_.size() ? part_.subspan(from) : std::span<const std::uint8_t>{};
  }
  /// Whether `values` values of the head lie whole in the part.
  bool Holds(std::uint32_t values) const {
    return std::size_t{values} * valueBytes_ <= Values().size();
  }
  /// Steps past the head and `values` values, its count or what an open page has written.
  void Next(std::uint32_t values) {
    at_ = Holds(values)
              ? at_ + static_cast<std::uint32_t>(sizeof(LoggedPageHead)) + values * valueBytes_
              : static_cast<std::uint32_t>(part_.size()) + 1;
  }
  void Next() { Next(Head() != nullptr ? Head()->Count() : 0); }
  std::uint32_t At() const { return at_; }

 private:
  std::span<const std::uint8_t> part_;
  std::uint32_t valueBytes_;
  std::uint32_t at_;
};

/// Puts the flash pages of a ring in the order they were written, oldest first, from the stamps of
/// their first heads: by their moments, starting after the widest gap between two moments round
/// the century, so that a page of year 00 follows one of year 99. `order` holds the pages' indices
/// into `stamps`; both are reordered together.
template <typename Index>
void OrderOldestFirst(std::uint32_t* stamps, Index* order, std::size_t count) {
  for (std::size_t i = 1; i < count; ++i) {
    const std::uint32_t stamp = stamps[i];
    const Index index = order[i];
    std::size_t j = i;
    for (; j > 0 && stamps[j - 1] > stamp; --j) {
      stamps[j] = stamps[j - 1];
      order[j] = order[j - 1];
    }
    stamps[j] = stamp;
    order[j] = index;
  }
  if (count < 2) return;
  constexpr std::uint64_t kCentury = StampSeconds({.day = 0, .month = 0, .year = 100});
  std::size_t first = 0;
  std::uint64_t widest = stamps[0] + kCentury - stamps[count - 1];
  for (std::size_t i = 1; i < count; ++i) {
    if (stamps[i] - stamps[i - 1] > widest) {
      widest = stamps[i] - stamps[i - 1];
      first = i;
    }
  }
  // Turn both arrays left by `first`, in place.
  for (std::size_t turned = 0; turned < first; ++turned) {
    const std::uint32_t stamp = stamps[0];
    const Index index = order[0];
    for (std::size_t i = 1; i < count; ++i) {
      stamps[i - 1] = stamps[i];
      order[i - 1] = order[i];
    }
    stamps[count - 1] = stamp;
    order[count - 1] = index;
  }
}

}  // namespace orvek::formats
