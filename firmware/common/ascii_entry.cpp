/*
 * Edits the text or typed number held in dataEntry, shows it and writes it to registers. LoadAscii
 * must open the entry first, since it sets the length, the visible width and the cursor that the
 * key functions rely on. A plain text lives in text, where scroll and cursorLoc together give the
 * edited place. An AsciiNumeric entry instead collects digits in intPart and decPart, which are
 * joined only for display and for writing.
 */
#include "firmware/common/ascii_entry.h"

#include "firmware/common/beeps.h"
#include "firmware/common/plc_requests.h"
#include "raster/text.h"

namespace orvek::firmware::entry {

namespace {

using formats::DataType;
using formats::KeyFunction;
using formats::ObjectRecord;

/// The normal and the shifted layout of the ASCII keypad, key 0 first.
constexpr char kNormalKeys[] = "`1234567890-=,.;abcdefghijklmnopqrstuvwxyz[]\\/'";
constexpr char kShiftedKeys[] = "~!@#$%^&*()_+<>:ABCDEFGHIJKLMNOPQRSTUVWXYZ{}|?\"";
constexpr char kNumericStyleKeys[] = "0123456789.-+";
constexpr unsigned kCharacterKeys = sizeof(kNormalKeys) - 1;
// One key index serves both layouts, so they must be equally long.
static_assert(sizeof(kShiftedKeys) - 1 == kCharacterKeys);

unsigned CharWidth(const ObjectRecord& object) {
  return static_cast<unsigned>(raster::TextSize(formats::FontSizeOf(object.font), 1).width);
}

// cursorLoc counts from 1, so scroll 3 and cursorLoc 2 give index 4.
unsigned TextPosition() { return dataEntry.scroll + dataEntry.cursorLoc - 1; }

/// The cursor after a character was typed or inserted: it advances, or the text scrolls under it.
void AdvanceCursor(bool inserting) {
  DataEntryState& e = dataEntry;
  if (e.textLength <= e.visible) {
    if (e.cursorLoc <= e.textLength - (inserting ? 1 : 0)) ++e.cursorLoc;
    if (e.cursorLoc > e.textLength) e.cursorLoc = e.textLength;
    return;
  }
  // The cursor is on the last place and the text cannot scroll further, as with 5 visible, length
  // 8, scroll 3 and cursorLoc 5; it stays there.
  if (e.visible + e.scroll >= e.textLength && e.cursorLoc >= e.visible) return;
  if (e.cursorLoc >= e.visible) {
    ++e.scroll;
  } else {
    ++e.cursorLoc;
  }
}

void ASCIIKey(unsigned index) {
  DataEntryState& e = dataEntry;
  if (e.type == DataType::AsciiNumeric) {
    // Numbers use the normal layout whatever the shift state, and anything but a digit or the
    // point is refused.
    const char c = kNormalKeys[index];
    if (c == '.') {
      e.decimalEntry = true;
    } else if (c < '0' || c > '9') {
      InValKey = 1;
      return;
    } else if (!e.decimalEntry) {
      // Digits enter from the right and push earlier ones left, so unused places in front stay
      // zero; once the array is full, the oldest digit drops out.
      for (unsigned i = 0; i + 1 < kNumericAsciiDigits; ++i) e.intPart[i] = e.intPart[i + 1];
      e.intPart[kNumericAsciiDigits - 1] = c;
    } else if (e.decCursor < kNumericAsciiDigits) {
      // A digit past the room after the point is not typed.
      e.decPart[e.decCursor++] = c;
    }
    return;
  }
  // A character that does not fit the field is not typed.
  const unsigned at = TextPosition();
  if (e.textLength == 0 || at >= e.textLength) {
    InValKey = 1;
    return;
  }
  char c = e.upperCase ? kShiftedKeys[index] : kNormalKeys[index];
  if (e.numericKeypadStyle && !e.upperCase && index < sizeof(kNumericStyleKeys) - 1) {
    c = kNumericStyleKeys[index];
  }
  e.text[at] = c;
  if (e.textLength <= e.visible) {
    // May step one past the end: in a field of 4, the fourth character leaves cursorLoc at 5, and
    // the next key is refused. A scrolling text instead keeps the cursor on its last place, where
    // further keys overwrite.
    if (e.cursorLoc <= e.textLength) ++e.cursorLoc;
  } else {
    AdvanceCursor(false);
  }
}

void Space() {
  DataEntryState& e = dataEntry;
  const unsigned at = TextPosition();
  if (at >= e.textLength) return;
  // Runs from the end so that no character is overwritten before it is moved. The last one is
  // lost: a space at index 1 of a full "ABCD" gives "A BC".
  for (unsigned i = e.textLength - 1; i > at; --i) e.text[i] = e.text[i - 1];
  e.text[at] = ' ';
  AdvanceCursor(true);
}

void BackSpace() {
  DataEntryState& e = dataEntry;
  const unsigned at = TextPosition();
  // Deletes the character before the cursor, or the one under it at the very start. With the
  // cursor at index 2, "ABCD" becomes "ACD".
  const unsigned from = at == 0 ? 0 : at - 1;
  for (unsigned i = from; i + 1 < e.textLength; ++i) e.text[i] = e.text[i + 1];
  if (e.textLength != 0) e.text[e.textLength - 1] = 0;
  if (at != 0) {
    // At the right edge the text scrolls back under the cursor, which lowers the edited index by
    // one just as moving the cursor would.
    if (e.scroll != 0 && e.cursorLoc >= e.visible) {
      --e.scroll;
    } else if (e.cursorLoc > 1) {
      --e.cursorLoc;
    }
  }
}

void MoveASCIILeft() {
  DataEntryState& e = dataEntry;
  if (e.cursorLoc > 1) {
    --e.cursorLoc;
  } else if (e.scroll > 0) {
    --e.scroll;
  }
}

/// Not past the text's end, nor past the field's.
void MoveASCIIRight() {
  DataEntryState& e = dataEntry;
  const unsigned at = TextPosition();
  if (at + 1 >= e.textLength || e.text[at] == 0) return;
  if (e.cursorLoc < e.visible) {
    ++e.cursorLoc;
  } else if (e.visible + e.scroll < e.textLength) {
    ++e.scroll;
  }
}

void Home() {
  dataEntry.scroll = 0;
  dataEntry.cursorLoc = 1;
}

void End() {
  DataEntryState& e = dataEntry;
  unsigned last = 0;
  while (last < e.textLength && e.text[last] != 0) ++last;
  if (last >= e.textLength && e.textLength != 0) last = e.textLength - 1;
  // Scrolls just enough to show the place after the text, or the last place of a full field: index
  // 7 with 5 visible gives scroll 3 and cursorLoc 5.
  e.scroll = last >= e.visible ? last - e.visible + 1 : 0;
  e.cursorLoc = last - e.scroll + 1;
}

/// The text that an ASCII entry writes, as characters of the registers.
unsigned AsciiToWrite(char* out) {
  const DataEntryState& e = dataEntry;
  if (e.type == DataType::Ascii) {
    for (unsigned i = 0; i < e.textLength; ++i) out[i] = e.text[i];
    return e.textLength;
  }
  // A number: its digits, right-aligned in the field.
  char number[2 * kNumericAsciiDigits + 1];
  unsigned length = 0;
  for (const char c : e.intPart) {
    if (c != 0) number[length++] = c;
  }
  if (length == 0) number[length++] = '0';
  // The point is written only if decimals follow it, although the field shows it as soon as it is
  // typed.
  if (e.decCursor != 0) {
    number[length++] = '.';
    for (unsigned i = 0; i < e.decCursor; ++i) number[length++] = e.decPart[i];
  }
  const unsigned field = e.textLength;
  for (unsigned i = 0; i < field; ++i) out[i] = ' ';
  const unsigned shown = length < field ? length : field;
  // Keeps the rightmost characters when the number is too long: "12345" in a field of 3 becomes
  // "345", while "42" in a field of 5 gets three spaces in front.
  for (unsigned i = 0; i < shown; ++i) out[field - shown + i] = number[length - shown + i];
  return field;
}

}  // namespace

// Needs dataEntry.type set beforehand. Only a plain text can start from the registers; a number
// always starts empty.
void LoadAscii(const formats::RegisterEntryPart& part, const ObjectRecord& object) {
  const formats::AsciiLayout& layout = part.settings.ascii;
  DataEntryState& e = dataEntry;
  e.textLength = layout.length < kAsciiEntryRoom ? layout.length : kAsciiEntryRoom - 1;
  const int width = object.rect.right - object.rect.left + 1;
  const unsigned cell = CharWidth(object);
  // Whole characters that fit the rectangle, whose edges are inclusive: 60 pixels at 10 each show
  // 6. The limits below keep at least one, but no more than the text's length.
  e.visible = cell == 0 ? e.textLength : static_cast<unsigned>(width) / cell;
  if (e.visible == 0) e.visible = 1;
  if (e.visible > e.textLength) e.visible = e.textLength;
  for (char& c : e.text) c = 0;
  if (e.type == DataType::Ascii && layout.editWithExistingData != 0) {
    const RegisterText now = AsciiText(part.operand, layout);
    for (unsigned i = 0; i < now.View().size() && i < e.textLength; ++i) e.text[i] = now.View()[i];
  }
  e.scroll = 0;
  e.cursorLoc = 1;
  e.decimalEntry = false;
  e.decCursor = 0;
  for (unsigned i = 0; i < kNumericAsciiDigits; ++i) e.intPart[i] = e.decPart[i] = 0;
}

// Shift is a toggle that lasts until pressed again. True means that the key belongs to this entry,
// even if its character was refused.
bool AsciiEditKey(KeyFunction function) {
  const auto code = static_cast<unsigned>(function);
  if (function == KeyFunction::Shift) {
    dataEntry.upperCase = !dataEntry.upperCase;
    return true;
  }
  if (code >= static_cast<unsigned>(KeyFunction::FirstCharacter) &&
      code <= static_cast<unsigned>(KeyFunction::LastCharacter)) {
    ASCIIKey(code - static_cast<unsigned>(KeyFunction::FirstCharacter));
    return true;
  }
  switch (function) {
    case KeyFunction::ClearText:
      ClearString();
      return true;
    case KeyFunction::Home:
      Home();
      return true;
    case KeyFunction::End:
      End();
      return true;
    case KeyFunction::Space:
      Space();
      return true;
    case KeyFunction::Backspace:
      BackSpace();
      return true;
    case KeyFunction::TextCursorLeft:
      MoveASCIILeft();
      return true;
    case KeyFunction::TextCursorRight:
      MoveASCIIRight();
      return true;
    default:
      return false;
  }
}

void AsciiDigit(unsigned digit) {
  // The layout has '0' after '9', at key 10, because key 0 is the backquote.
  if (digit <= 9) ASCIIKey(digit == 0 ? 10 : digit);
}

void StepCharacter(int direction) {
  DataEntryState& e = dataEntry;
  if (TextPosition() >= e.textLength) return;
  char& c = e.text[TextPosition()];
  c = static_cast<char>(c + direction);
  // Wraps at both ends of the printable range: a step up from '~' gives a space, and a step down
  // from a space gives '~'. Stepping up from an empty place, which holds 0, also lands on '~'.
  if (c < ' ') c = '~';
  if (c > '~') c = ' ';
}

// Empties both the text and the number, whichever the entry uses; the shift state is kept.
void ClearString() {
  DataEntryState& e = dataEntry;
  e.scroll = 0;
  e.cursorLoc = 1;
  for (char& c : e.text) c = 0;
  e.decimalEntry = false;
  e.decCursor = 0;
  for (unsigned i = 0; i < kNumericAsciiDigits; ++i) e.intPart[i] = e.decPart[i] = 0;
}

RegisterText AsciiEntryText(bool hidden) {
  const DataEntryState& e = dataEntry;
  RegisterText text;
  if (e.type == DataType::AsciiNumeric) {
    unsigned length = 0;
    char chars[2 * kNumericAsciiDigits + 1];
    for (const char c : e.intPart) {
      if (c != 0) chars[length++] = c;
    }
    if (length == 0) chars[length++] = '0';
    if (e.decimalEntry) chars[length++] = '.';
    for (unsigned i = 0; i < e.decCursor; ++i) chars[length++] = e.decPart[i];
    for (unsigned i = 0; i < length; ++i) text.Put(hidden ? '*' : chars[i]);
    return text;
  }
  for (unsigned i = 0; i < e.visible; ++i) {
    const char c = e.text[e.scroll + i];
    // Empty places stay blank even when hidden, so '*' stands only where a character is held, a
    // typed space included.
    text.Put(c == 0 ? ' ' : hidden ? '*' : c);
  }
  return text;
}

bool WriteAscii(const FoundTag& tag, const formats::AsciiLayout& layout) {
  char chars[kAsciiEntryRoom + 1] = {};
  const unsigned count = AsciiToWrite(chars);
  std::uint16_t words[(kAsciiEntryRoom + 1) / 2] = {};
  // Two characters go into each register, and an odd last one is paired with a zero from the
  // cleared buffer. "ABC" gives 0x4241, 0x0043 with the low byte first, otherwise 0x4142, 0x4300.
  const unsigned registers = (count + 1) / 2;
  for (unsigned i = 0; i < registers; ++i) {
    const auto first = static_cast<std::uint8_t>(chars[2 * i]);
    const auto second = static_cast<std::uint8_t>(chars[2 * i + 1]);
    words[i] = layout.byteOrder == formats::ByteOrder::LowFirst
                   ? static_cast<std::uint16_t>(first | second << 8)
                   : static_cast<std::uint16_t>(second | first << 8);
  }
  return WriteTagWords(tag, std::span<const std::uint16_t>(words, registers));
}

}  // namespace orvek::firmware::entry
