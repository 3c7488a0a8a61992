// The part that each kind of screen object adds to its record: all that the panel needs to draw
// it. The error object and the password entry have none. See docs/formats/objects.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/key_records.h"
#include "formats/little_endian.h"
#include "formats/record_run.h"
#include "formats/stored_rect.h"
#include "formats/tag_reference.h"
#include "formats/task_codes.h"

namespace orvek::formats {

/// The image offset of a picture's record, or 0 for none. A picture has its object's size.
using PictureAddress = Le32;

struct BitmapPart {
  PictureAddress picture;
};

/// The characters follow, with a zero after them when their number is odd.
struct TextPart {
  Le16 length;

  std::size_t TrailingBytes() const { return length; }
  std::string_view Text() const { return TextAt(EndOf(*this), length); }
};

/// The part of a coil display. The on text and the off text follow, with a zero after them when
/// their lengths add up to an odd number.
struct CoilTexts {
  std::uint8_t onLength = 0;
  std::uint8_t offLength = 0;

  std::size_t TrailingBytes() const { return std::size_t{onLength} + offLength; }

  std::string_view Text(bool on) const {
    return on ? TextAt(EndOf(*this), onLength) : TextAt(EndOf(*this) + onLength, offLength);
  }
};

struct CoilEntryPart {
  TagReference operand;
  CoilTexts texts;

  std::size_t TrailingBytes() const { return texts.TrailingBytes(); }
};
static_assert(kIsRecordOf<CoilEntryPart, 8>);

struct PopupCoilEntryPart {
  std::uint8_t zero[4] = {};
  CoilTexts texts;

  std::size_t TrailingBytes() const { return texts.TrailingBytes(); }
};
static_assert(kIsRecordOf<PopupCoilEntryPart, 6>);

/// How a register's contents are shown and typed.
enum class DataType : char {
  Unsigned = 'U',
  Signed = 'S',
  Hexadecimal = 'H',
  Bcd = 'D',
  Binary = 'B',
  Float = 'F',
  Ascii = 'A',
  AsciiNumeric = 'N',  ///< A number that the registers hold as text.
};

constexpr bool IsAscii(DataType type) {
  return type == DataType::Ascii || type == DataType::AsciiNumeric;
}

/// Two hexadecimal digits: how many digits are shown, and how many of them follow the point. For
/// `Binary` and `Ascii` the first is one less than the number of places.
struct FormatCode {
  char digits = '5';
  char decimals = '0';

  constexpr unsigned Digits(DataType type) const {
    return ValueOf(digits) + (type == DataType::Binary || type == DataType::Ascii ? 1 : 0);
  }
  constexpr unsigned Decimals() const { return ValueOf(decimals); }

 private:
  static constexpr unsigned ValueOf(char digit) {
    return static_cast<unsigned>(digit >= 'A' ? digit - 'A' + 10 : digit - '0') & 0xF;
  }
};

enum class Operation : std::uint8_t { None = 0, Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };

struct ArithmeticStep {
  Operation operation = Operation::None;
  LeSigned32 operand;
};

/// Turns the register's value into the one a display shows. An entry shows its register through
/// the inverse and writes what is typed through the arithmetic itself.
struct Arithmetic {
  ArithmeticStep steps[2];
};
static_assert(kIsRecordOf<Arithmetic, 10>);

enum class ByteOrder : std::uint8_t { LowFirst = 0, HighFirst = 1 };

/// Text that lies in the tag's register and those after it, two characters in each.
struct AsciiLayout {
  ByteOrder byteOrder = ByteOrder::LowFirst;
  std::uint8_t length = 0;
  std::uint8_t editWithExistingData = 0;
  std::uint8_t zero[7] = {};
};
static_assert(kIsRecordOf<AsciiLayout, 10>);

struct RegisterDisplayPart {
  DataType type = DataType::Unsigned;
  FormatCode format;
  std::uint8_t leadingZerosBlank = 0;
  union {
    Arithmetic arithmetic = {};
    AsciiLayout ascii;  ///< For the two ASCII types.
  };
};
static_assert(kIsRecordOf<RegisterDisplayPart, 14>);

struct RegisterEntrySettings {
  DataType type = DataType::Unsigned;
  std::uint8_t usesPopup = 0;
  FormatCode format;
  /// The limits of what is typed, with the point left out; signed for `Signed`. The float and
  /// ASCII types have none.
  Le32 minimum;
  Le32 maximum;
  union {
    Arithmetic arithmetic = {};
    AsciiLayout ascii;  ///< For the two ASCII types.
  };
};
static_assert(kIsRecordOf<RegisterEntrySettings, 22>);

struct RegisterEntryPart {
  TagReference operand;
  RegisterEntrySettings settings;
};
static_assert(kIsRecordOf<RegisterEntryPart, 28>);

struct PopupRegisterEntryPart {
  std::uint8_t zero[4] = {};
  RegisterEntrySettings settings;
};
static_assert(kIsRecordOf<PopupRegisterEntryPart, 26>);

/// The text follows, with a zero after it when its length is odd.
struct TextRange {
  Le32 low;
  Le32 high;
  Le16 textLength;

  std::size_t Size() const { return sizeof(TextRange) + MadeEven(textLength); }
  std::string_view Text() const { return TextAt(EndOf(*this), textLength); }
};
static_assert(kIsRecordOf<TextRange, 10>);

/// The `TextRange`s follow, lowest first.
struct RegisterTextPart {
  Le16 rangeCount;
};

enum class TimeFormat : std::uint8_t { HoursMinutesSeconds = 0, HoursMinutes = 1 };

struct TimePart {
  TimeFormat format = TimeFormat::HoursMinutesSeconds;
  std::uint8_t zero = 0;
};

enum class DateFormat : std::uint8_t { DayMonthYear = 0, MonthDayYear = 1 };

struct DatePart {
  DateFormat format = DateFormat::DayMonthYear;
  std::uint8_t showDayOfWeek = 0;
};

enum class FillDirection : std::uint8_t {
  LeftToRight = 0,
  RightToLeft = 1,
  BottomToTop = 2,
  TopToBottom = 3,
};

/// A shape is filled as far as its value tag has come between the limits.
struct FillAnimation {
  std::uint8_t minimum = 0;
  std::uint8_t maximum = 100;
  FillDirection direction = FillDirection::LeftToRight;
};
static_assert(kIsRecordOf<FillAnimation, 3>);

/// A rectangle, ellipse or round rectangle. When `fillAnimated` is set, a `FillAnimation` and a
/// zero follow.
struct ShapePart {
  std::uint8_t fillAnimated = 0;
  std::uint8_t zero = 0;
  std::uint8_t pattern = 0;  ///< 0 for a plain fill, or 5, 10 ... 45.
  std::uint8_t patternColour = 0;

  std::size_t TrailingBytes() const { return fillAnimated != 0 ? sizeof(FillAnimation) : 0; }
};
static_assert(kIsRecordOf<ShapePart, 4>);

/// Further points may follow, up to the tails; the panel draws only these two.
struct LinePart {
  StoredPoint from;
  StoredPoint to;
};

/// The `StoredPoint`s follow, and then a `FillAnimation` when `fillAnimated` is set.
struct PolygonPart {
  std::uint8_t pointCount = 0;
  std::uint8_t fillAnimated = 0;
};

/// The three task lists follow.
struct TouchAreaPart {
  KeyLists lists;
};

enum class AlarmField : std::uint8_t {
  Number = 0,
  Nothing = 1,
  Text = 2,  ///< The column's format is its width.
  OnTime = 3,
  OffTime = 4,
  Active = 5,  ///< Format 1 spells out YES and NO; any other shows Y and N.
  Acknowledged = 6,
  OnDate = 7,
  OffDate = 8,
};

/// The format of an alarm window's time column.
enum class AlarmTimeFormat : std::uint8_t {
  HoursMinutesSeconds = 0,
  MinutesSeconds = 1,
  HoursMinutes = 2,
  Minutes = 3,
};

struct AlarmColumn {
  LittleEndian<AlarmField, 2> field;
  std::uint8_t format = 0;
  std::uint8_t zero = 0;
};
static_assert(kIsRecordOf<AlarmColumn, 4>);

/// Both kinds of alarm window. The columns follow and, when `hasTitles` is set, after them a
/// `CountedText` for each.
struct AlarmWindowPart {
  static constexpr std::size_t kMaxColumns = 9;

  std::uint8_t historical = 0;
  std::uint8_t hasTitles = 0;
  std::uint8_t columnSpacing = 1;  ///< In characters.
  std::uint8_t columnCount = 0;

  std::size_t TrailingBytes() const { return columnCount * sizeof(AlarmColumn); }
  std::span<const AlarmColumn> Columns() const {
    return ArrayAt<AlarmColumn>(EndOf(*this), columnCount);
  }
};
static_assert(kIsRecordOf<AlarmWindowPart, 4>);

struct SingleBarPart {
  FillDirection direction = FillDirection::LeftToRight;
  NumberType type = NumberType::Unsigned;
  std::uint8_t pattern = 0;
  std::uint8_t patternColour = 0;
  Le32 minimum;  ///< As a register of that type would hold it: signed, in BCD or as a float.
  Le32 maximum;
  std::uint8_t zero[2] = {};
};
static_assert(kIsRecordOf<SingleBarPart, 14>);

struct PasswordKey {
  StoredRect rect;
  KeyFunction function = KeyFunction::Digit0;
  char caption[6] = {};
};
static_assert(kIsRecordOf<PasswordKey, 15>);

/// The panel draws this keypad itself, in the object's font. Its touch keys have the same
/// rectangles and functions as `keys`.
struct PasswordKeypadPart {
  static constexpr std::size_t kKeys = 13;  ///< 0 to 9, clear, accept and abort.

  std::uint8_t background = 0;
  std::uint8_t fieldColour = 0;
  std::uint8_t keyFace = 0;
  std::uint8_t keyText = 0;
  std::uint8_t outline = 0;  ///< Also the colour of the marks in the field.
  std::uint8_t largeKeys = 0;
  StoredRect field;  ///< Shows a mark for each digit typed.
  std::uint8_t zero[11] = {};
  PasswordKey keys[kKeys];
};
static_assert(kIsRecordOf<PasswordKeypadPart, 220>);

/// The pictures of a bit button or lamp in its two states.
struct StatePictures {
  PictureAddress off;
  PictureAddress on;
};

/// A bit button or bit lamp. `StatePictures` follow for each language: the finished object, with
/// its captions. The value tag chooses the state; a button without one is on while it is touched.
struct ButtonPart {
  StatePictures library;  ///< The library pictures of a picture style, without captions.
  Le16 languageCount;

  std::size_t TrailingBytes() const { return languageCount * sizeof(StatePictures); }
  std::span<const StatePictures> Languages() const {
    return ArrayAt<StatePictures>(EndOf(*this), languageCount);
  }
};
static_assert(kIsRecordOf<ButtonPart, 10>);

enum class TextKeypadStyle : std::uint8_t { Characters = 0, Numeric = 1 };

/// A numeric or ASCII keypad. A `PictureAddress` follows for each language.
struct KeypadPart {
  StoredRect display;  ///< Where the value being typed appears; all zeros for nowhere.
  std::uint8_t displayBackground = 0;
  std::uint8_t displayForeground = 0;
  std::uint8_t displayFont = 0;
  std::uint8_t style = 0;  ///< 1 to 8, or for an ASCII keypad a `TextKeypadStyle`.
  Le16 languageCount;

  std::size_t TrailingBytes() const { return languageCount * sizeof(PictureAddress); }
  std::span<const PictureAddress> Languages() const {
    return ArrayAt<PictureAddress>(EndOf(*this), languageCount);
  }
};
static_assert(kIsRecordOf<KeypadPart, 14>);

/// An analog meter: its picture without the needle, and the needle, one line from the dial's
/// centre whose angle follows the value between the tag values, clamped to the dial. A
/// `PictureAddress` follows for each language.
struct MeterPart {
  NumberType type = NumberType::Unsigned;
  std::uint8_t needleColour = 0;
  Le16 startAngle;  ///< Degrees, 0 at the left of the centre, counted clockwise.
  Le16 endAngle;    ///< Up to the start plus 360.
  Le32 startValue;  ///< As a register of that type would hold it: signed, in BCD or as a float.
  Le32 endValue;
  /// The dial's centre, less 2 across and 1 down.
  LeSigned16 pivotX;
  LeSigned16 pivotY;
  Le16 needleLength;
  Le16 languageCount;

  std::size_t TrailingBytes() const { return languageCount * sizeof(PictureAddress); }
  std::span<const PictureAddress> Languages() const {
    return ArrayAt<PictureAddress>(EndOf(*this), languageCount);
  }
};
static_assert(kIsRecordOf<MeterPart, 22>);

enum class MultibarStyle : std::uint8_t {
  Rising = 1,
  Hanging = 2,
  GrowRight = 3,
  GrowLeft = 4,
};

struct MultibarBar {
  TagReference tag;
  Le32 minimum;  ///< As a register of the object's type would hold it.
  Le32 maximum;
  StoredRect full;  ///< What the bar fills at its maximum.
  std::uint8_t fill = 0;
  std::uint8_t line = 0;  ///< The outline of its filled part.
};
static_assert(kIsRecordOf<MultibarBar, 24>);

/// A multiple bar graph: its picture without the bars, then each bar filled from its base as far
/// as its value has come. A `PictureAddress` follows for each language.
struct MultibarPart {
  static constexpr std::size_t kBars = 4;

  NumberType type = NumberType::Unsigned;
  MultibarStyle style = MultibarStyle::Rising;
  std::uint8_t count = 1;  ///< The bars in use, 1 to 4.
  std::uint8_t zero = 0;
  MultibarBar bars[kBars];
  Le16 languageCount;

  std::size_t TrailingBytes() const { return languageCount * sizeof(PictureAddress); }
  std::span<const PictureAddress> Languages() const {
    return ArrayAt<PictureAddress>(EndOf(*this), languageCount);
  }
};
static_assert(kIsRecordOf<MultibarPart, 4 + 4 * 24 + 2>);

/// A multi-language text. A `PictureAddress` follows for each language: the whole object, its
/// text in that language drawn on it.
struct UnicodeTextPart {
  Le16 languageCount;

  std::size_t TrailingBytes() const { return languageCount * sizeof(PictureAddress); }
  std::span<const PictureAddress> Languages() const {
    return ArrayAt<PictureAddress>(EndOf(*this), languageCount);
  }
};
static_assert(kIsRecordOf<UnicodeTextPart, 2>);

/// The values of the value tag that select a state of a word button or lamp, both ends included.
struct WordButtonRange {
  Le16 low;
  Le16 high;
};
static_assert(kIsRecordOf<WordButtonRange, 4>);

/// A word button or lamp. A `PictureAddress` follows for each language: the object as it was
/// placed, shown until its tag has been read. Then, for each state, its `WordButtonRange` and a
/// `PictureAddress` for each language. The first state whose range holds the tag's value shows;
/// while none holds it the object shows nothing.
struct WordButtonPart {
  static constexpr std::size_t kMaxStates = 32;

  Le16 languageCount;
  Le16 stateCount;

  std::size_t StateBytes() const {
    return sizeof(WordButtonRange) + languageCount * sizeof(PictureAddress);
  }
  std::size_t TrailingBytes() const {
    return languageCount * sizeof(PictureAddress) + stateCount * StateBytes();
  }
  std::span<const PictureAddress> Languages() const {
    return ArrayAt<PictureAddress>(EndOf(*this), languageCount);
  }
  const WordButtonRange& Range(std::size_t state) const {
    return RecordAt<WordButtonRange>(EndOf(*this) + languageCount * sizeof(PictureAddress) +
                                     state * StateBytes());
  }
  std::span<const PictureAddress> StatePictures(std::size_t state) const {
    return ArrayAt<PictureAddress>(StartOf(Range(state)) + sizeof(WordButtonRange), languageCount);
  }
};
static_assert(kIsRecordOf<WordButtonPart, 4>);

}  // namespace orvek::formats
