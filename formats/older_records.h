// The records of models before the EV3 generation, where they differ. Only Orvek32 reads and writes
// them. Models with product ids up to 500 also leave out every zero that makes a record even, and
// give a task or tag record a one-byte length. See docs/formats/application.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "formats/little_endian.h"
#include "formats/node_records.h"
#include "formats/object_record.h"
#include "formats/screen_record.h"
#include "formats/stored_rect.h"

namespace orvek::formats {

/// Where a node address has no port byte beside it, these bits name the port.
inline constexpr std::uint8_t kOlderPort1Flag = 0x40;
inline constexpr std::uint8_t kOlderPort2Flag = 0x80;

/// A node as the older EV3 records name it in one byte.
struct OlderNodeByte {
  Port port = Port::Own;
  std::uint8_t address = 0;
};

/// The port of bit 6 or 7 and the address of the low six bits; none when both port bits are set,
/// which names no port.
constexpr std::optional<OlderNodeByte> SplitOlderNodeByte(std::uint8_t byte) {
  const bool port1 = (byte & kOlderPort1Flag) != 0;
  const bool port2 = (byte & kOlderPort2Flag) != 0;
  if (port1 && port2) return std::nullopt;
  return OlderNodeByte{.port = port1   ? Port::Com1
                               : port2 ? Port::Com2
                                       : Port::Own,
                       .address = static_cast<std::uint8_t>(byte & 0x3F)};
}

/// Stands wherever a newer model has a `TagReference`, a `StoredTagReference` or both.
struct OlderTagReference {
  std::uint8_t nodeAddress = 0;
  Le16 block;
  std::uint8_t tag = 0;
};
static_assert(kIsRecordOf<OlderTagReference, 4>);

/// A tag's position in the four bytes of the models without ports: by its node's address alone.
inline OlderTagReference OlderReferenceOf(const StoredTagReference& stored) {
  return {.nodeAddress = static_cast<std::uint8_t>(stored.nodeAddress.Get()),
          .block = stored.block,
          .tag = stored.tag};
}

struct OlderNodeRecord {
  Le32 length;
  NodeType type = NodeType::Own;
  std::uint8_t address = 0;
  PlcDescriptor plc;
  Le16 blockCount;
};
static_assert(kIsRecordOf<OlderNodeRecord, 14>);

/// The group head of a block list, for product ids above 500 and up to 500.
struct OlderBlockGroup {
  Le16 nodeAddress;
  Le16 count;
};
struct OldestBlockGroup {
  std::uint8_t nodeAddress = 0;
  Le16 count;
};

/// An alarm group, for product ids above 500 and up to 500.
struct OlderAlarmGroupRecord {
  std::uint8_t group = 0;
  std::uint8_t alarmCount = 0;
  OlderTagReference tag;
};
struct OldestAlarmGroupRecord {
  std::uint8_t group = 0;
  OlderTagReference tag;
};

/// Above product id 500 a screen's head is this much of a `ScreenRecord`. In both older forms the
/// object count and the print mode have a byte each.
inline constexpr std::size_t kOlderScreenHeadSize = offsetof(ScreenRecord, isPopup);

/// Up to product id 500 it is this much, and then an `OldestScreenHeadEnd`.
inline constexpr std::size_t kOldestScreenHeadStart = offsetof(ScreenRecord, dataEntryCount);
struct OldestScreenHeadEnd {
  std::uint8_t dataEntryCount = 0;
  Le16 blockListLength;
  std::uint8_t associatedCount = 0;
};

inline constexpr std::size_t kOldestLoggerHeadSize = 13;

/// An object's head. The animation blocks, an `OlderTagReference`, the kind's part and the tails
/// follow, as they do an `ObjectRecord`; parts and tails are the same as on newer models.
struct OlderObjectRecord {
  Le32 length;
  ObjectTypeCode kind = ObjectTypeCode::Bitmap;
  StoredRect rect;
  std::uint8_t options = 0;
  std::uint8_t font = 0;
  std::uint8_t background = 0;
  std::uint8_t foreground = 0;
  std::uint8_t effect = 0;
  std::uint8_t layer = 0;
  Border border = Border::None;
  std::uint8_t animations = 0;
  std::uint8_t colourAnimation = 0;
};
static_assert(kIsRecordOf<OlderObjectRecord, 22>);

struct OlderShowHideBlock {
  OlderTagReference tag;
  RangeMode mode = RangeMode::Off;
  Le16 low;
  Le16 high;
};
static_assert(kIsRecordOf<OlderShowHideBlock, 9>);

struct OlderFlashBlock {
  OlderShowHideBlock condition;
  BlinkRate rate = BlinkRate::Slow;
};
static_assert(kIsRecordOf<OlderFlashBlock, 10>);

}  // namespace orvek::formats
