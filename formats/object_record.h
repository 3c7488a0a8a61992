// What the records of all screen objects share. A record is, in this order:
//
//   the head, the animation blocks that the head announces, the value tag,
//   the part of its kind (object_parts.h),
//   the tail of its kind and the common tail (object_tails.h), which the panel never reads.
//
// See docs/formats/objects.md.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/little_endian.h"
#include "formats/object_type_code.h"
#include "formats/record_run.h"
#include "formats/stored_rect.h"
#include "formats/tag_reference.h"

namespace orvek::formats {

/// Zeros that a view of a record shows in place of a part that the record is too short to hold.
inline constexpr std::uint8_t kAbsentPart[256] = {};

/// A kind part with data after it, such as a text or a list, says how many bytes they take.
template <typename KindPart>
std::size_t TrailingBytesOf(const KindPart& part) {
  if constexpr (requires { part.TrailingBytes(); }) {
    return part.TrailingBytes();
  } else {
    return 0;
  }
}

enum class Border : std::uint8_t { None = 0, Single = 1, Double = 2 };

enum class BlinkRate : std::uint8_t { Slow = 0, Medium = 1, Fast = 2 };

/// The high half of an object's effect byte. The low half is a `BlinkRate`.
enum class Effect : std::uint8_t { None = 0x00, Flash = 0x80, Scroll = 0xC0 };

/// Both modes include the limits. For a bit tag, `Within` means on and `Outside` means off.
enum class RangeMode : std::uint8_t { Off = 0, Within = 1, Outside = 2 };

/// The object is shown only while this holds.
struct ShowHideBlock {
  TagReference tag;
  LittleEndian<RangeMode, 2> mode;
  Le16 low;
  Le16 high;
};
static_assert(kIsRecordOf<ShowHideBlock, 12>);

/// The object blinks while the condition holds.
struct FlashBlock {
  ShowHideBlock condition;
  LittleEndian<BlinkRate, 2> rate;
};
static_assert(kIsRecordOf<FlashBlock, 14>);

/// The data registers that hold the object's colours.
struct ColourBlock {
  Le16 backgroundRegister;
  Le16 foregroundRegister;
};
static_assert(kIsRecordOf<ColourBlock, 4>);

struct ObjectRecord {
  /// Bits of `options`.
  static constexpr std::uint8_t kCoilEntryUsesPopup = 0x01;
  static constexpr std::uint8_t kHideData = 0x02;  ///< A register's value is shown as asterisks.

  /// Bits of `animations`.
  static constexpr std::uint8_t kShowHide = 0x01;
  static constexpr std::uint8_t kFlash = 0x02;

  Le32 length;  ///< Bytes after this field, the tails included.
  LittleEndian<ObjectTypeCode, 2> kind;
  StoredRect rect;
  std::uint8_t number = 0;  ///< The low byte of `ObjectTail::number`.
  std::uint8_t options = 0;
  std::uint8_t font = 0;        ///< For shapes, the line thickness.
  std::uint8_t background = 0;  ///< Colour codes. For shapes, the fill and the line.
  std::uint8_t foreground = 0;
  std::uint8_t effect = 0;  ///< An `Effect` plus a `BlinkRate`.
  std::uint8_t layer = 0;   ///< 1 to 5; higher layers lie on top.
  Border border = Border::None;
  std::uint8_t animations = 0;
  std::uint8_t colourAnimation = 0;  ///< 1 when there is a `ColourBlock`.

  std::size_t Size() const { return sizeof(length) + length; }

  constexpr Effect OwnEffect() const { return static_cast<Effect>(effect & 0xF0); }
  constexpr BlinkRate OwnRate() const { return static_cast<BlinkRate>(effect & 0x0F); }

  // The views below lie within the record's `Size()`: an animation block that the record is too
  // short to hold is absent, and a tag or part reads as zeros.

  /// The animation blocks, each null when the object does not have it.
  const ShowHideBlock* ShowHide() const {
    return ShowHideBytes() != 0 ? Within<ShowHideBlock>(sizeof(ObjectRecord)) : nullptr;
  }
  const FlashBlock* Flash() const {
    return FlashBytes() != 0 ? Within<FlashBlock>(sizeof(ObjectRecord) + ShowHideBytes()) : nullptr;
  }
  const ColourBlock* Colours() const {
    return ColourBytes() != 0
               ? Within<ColourBlock>(sizeof(ObjectRecord) + ShowHideBytes() + FlashBytes())
               : nullptr;
  }

  constexpr std::size_t AnimationBytes() const {
    return ShowHideBytes() + FlashBytes() + ColourBytes();
  }

  /// Not for a data entry, whose part says where its value is read.
  const TagReference& ValueTag() const { return OrAbsent(Within<TagReference>(TagOffset())); }

  /// Only for a data entry: the tag that it writes, which stands in place of the value tag.
  const StoredTagReference& EntryTag() const {
    return OrAbsent(Within<StoredTagReference>(TagOffset()));
  }

  /// The part of its kind, after the value tag, or for a data entry after the tag it writes.
  template <Record KindPart>
  const KindPart& Part() const {
    static_assert(sizeof(TagReference) == sizeof(StoredTagReference));
    return PartAt<KindPart>(TagOffset() + sizeof(TagReference));
  }
  template <Record KindPart>
  const KindPart& EntryPart() const {
    return Part<KindPart>();
  }

  /// The records that follow the record's part, up to the record's end; none after a part that
  /// the record is too short to hold.
  template <Record Head, Record KindPart>
  RecordRun<Head> RunAfter(const KindPart& part) const {
    if (StartOf(part) == kAbsentPart) return {};
    return {EndOf(part), StartOf(*this) + Size()};
  }

 private:
  constexpr std::size_t TagOffset() const { return sizeof(ObjectRecord) + AnimationBytes(); }

  /// The record of that type at an offset, or null where it would reach past the record.
  template <Record T>
  const T* Within(std::size_t offset, std::size_t trailing = 0) const {
    const std::size_t size = Size();
    if (offset > size || sizeof(T) > size - offset || trailing > size - offset - sizeof(T)) {
      return nullptr;
    }
    return &RecordAt<T>(StartOf(*this) + offset);
  }
  template <Record T>
  static const T& OrAbsent(const T* record) {
    static_assert(sizeof(T) <= sizeof(kAbsentPart));
    return record != nullptr ? *record : RecordAt<T>(kAbsentPart);
  }
  template <Record KindPart>
  const KindPart& PartAt(std::size_t offset) const {
    const KindPart* part = Within<KindPart>(offset);
    if (part != nullptr && Within<KindPart>(offset, TrailingBytesOf(*part)) == nullptr) {
      part = nullptr;
    }
    return OrAbsent(part);
  }

  constexpr std::size_t ShowHideBytes() const {
    return (animations & kShowHide) != 0 ? sizeof(ShowHideBlock) : 0;
  }
  constexpr std::size_t FlashBytes() const {
    return (animations & kFlash) != 0 ? sizeof(FlashBlock) : 0;
  }
  constexpr std::size_t ColourBytes() const {
    return colourAnimation == 1 ? sizeof(ColourBlock) : 0;
  }
};
static_assert(kIsRecordOf<ObjectRecord, 24>);
static_assert(offsetof(ObjectRecord, font) == 16 && offsetof(ObjectRecord, animations) == 22);

}  // namespace orvek::formats
