// The settings of a screen object that only Orvek32 needs. They end the object's record, so that a
// saved or uploaded project loses nothing, and the panel steps over them by the record's length.
// See docs/formats/objects.md.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/little_endian.h"
#include "formats/object_parts.h"
#include "formats/tag_reference.h"

namespace orvek::formats {

/// The last bytes of every object record. A reader starts from the version, which is the very last
/// byte, and finds the kind's tail directly before this one. The kind's part is what remains.
struct ObjectTail {
  /// Version 2 adds `kEntryTagSet`; a version 1 record's data entry has its tag wherever the
  /// stored reference names one.
  static constexpr std::uint8_t kVersion = 2;
  static constexpr std::uint8_t kFirstVersion = 1;
  /// Bit of `flags`: a data entry has its tag. The other kinds' record says so by the letter of
  /// the tag's `TagReference`, which an entry's lacks.
  static constexpr std::uint8_t kEntryTagSet = 0x01;
  /// Bits of `flags` in the records of the older head, whose four-byte tags cannot tell the
  /// panel's first tag from none: the object has its value, show/hide or flash tag.
  static constexpr std::uint8_t kValueTagSet = 0x02;
  static constexpr std::uint8_t kShowHideTagSet = 0x04;
  static constexpr std::uint8_t kFlashTagSet = 0x08;

  Le16 number;       ///< The place in the editor's drawing order, from 1.
  Le16 nextInGroup;  ///< The `number` of the next object of its group, or 0.
  Le32 background;   ///< The colours as the editor holds them, before they became codes.
  Le32 foreground;
  /// The tags by position. Each counts only when the record has that tag's `TagReference`.
  StoredTagReference valueTag;
  StoredTagReference showHideTag;
  StoredTagReference flashTag;
  Le32 kindTailLength;
  std::uint8_t flags = 0;
  std::uint8_t version = kVersion;
};
static_assert(kIsRecordOf<ObjectTail, 36>);

// The tails of the kinds. A bitmap's is its own copy of its picture library entry, if it has one.
// Buttons, lamps and keypads keep their whole settings here, in a form that their classes own. The
// kinds not named have none.

struct CoilEntryTail {
  Le16 keypadPopupScreen;
};

/// Register entries and displays. Their parts hold only what their data type uses.
struct RegisterTail {
  Arithmetic arithmetic;
  AsciiLayout ascii;
  Le16 keypadPopupScreen;
};
static_assert(kIsRecordOf<RegisterTail, 22>);

/// Rectangles, ellipses, round rectangles and polygons.
struct ShapeTail {
  Le32 patternColour;
  Le32 fillMaximum;
  std::uint8_t fillMinimum = 0;
  FillDirection fillDirection = FillDirection::LeftToRight;
};
static_assert(kIsRecordOf<ShapeTail, 10>);

struct SingleBarTail {
  Le32 patternColour;
  LeDouble minimum;
  LeDouble maximum;
};
static_assert(kIsRecordOf<SingleBarTail, 20>);

/// Both kinds of alarm window. It holds every column slot, used or not.
struct AlarmWindowTail {
  static constexpr std::size_t kSlots = 8;

  std::uint8_t listOption = 0;
  std::uint8_t extraFormat = 0;
  std::uint8_t fields[kSlots] = {};
  std::uint8_t formats[kSlots] = {};
  char titles[kSlots][15] = {};
};
static_assert(kIsRecordOf<AlarmWindowTail, 138>);

struct PasswordKeypadTail {
  Le32 background;
  Le32 fieldColour;
  Le32 keyFace;
  Le32 keyText;
  Le32 outline;
};

}  // namespace orvek::formats
