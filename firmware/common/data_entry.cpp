#include "firmware/common/data_entry.h"

#include <bit>

#include "firmware/common/application_reader.h"
#include "firmware/common/bcd.h"
#include "firmware/common/beeps.h"
#include "firmware/common/board.h"
#include "firmware/common/messages.h"
#include "firmware/common/plc_requests.h"
#include "firmware/common/popups.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/tag_values.h"
#include "formats/object_parts.h"
#include "raster/text.h"

namespace orvek::firmware {

DataEntryState dataEntry;
PasswordState passwordState;

namespace {

using formats::DataType;
using formats::KeyFunction;
using formats::ObjectRecord;
using formats::ObjectTypeCode;

/// The most digits a numeric field edits: a 32-bit value in binary.
constexpr unsigned kMostPlaces = 32;

/// The normal and the shifted layout of the ASCII keypad, key 0 first.
constexpr char kNormalKeys[] = "`1234567890-=,.;abcdefghijklmnopqrstuvwxyz[]\\/'";
constexpr char kShiftedKeys[] = "~!@#$%^&*()_+<>:ABCDEFGHIJKLMNOPQRSTUVWXYZ{}|?\"";
constexpr char kNumericStyleKeys[] = "0123456789.-+";
constexpr unsigned kCharacterKeys = sizeof(kNormalKeys) - 1;
static_assert(sizeof(kShiftedKeys) - 1 == kCharacterKeys);

bool IsEntryKind(ObjectTypeCode kind) {
  return kind == ObjectTypeCode::CoilEntry || kind == ObjectTypeCode::RegisterEntry;
}

const formats::RegisterEntryPart& RegisterPartOf(const ObjectRecord& object) {
  return formats::RecordAfter<formats::RegisterEntryPart>(object.EntryTag());
}
const formats::CoilEntryPart& CoilPartOf(const ObjectRecord& object) {
  return formats::RecordAfter<formats::CoilEntryPart>(object.EntryTag());
}

std::uint64_t Power(unsigned base, unsigned exponent) {
  std::uint64_t value = 1;
  for (unsigned i = 0; i < exponent; ++i) value *= base;
  return value;
}

/// The largest value of the tag's width.
std::uint64_t WidthMaximum(unsigned bytes) {
  return bytes >= 4 ? 0xFFFFFFFFu : (std::uint64_t{1} << (8 * bytes)) - 1;
}

std::uint64_t FieldModulus() { return Power(dataEntry.base, dataEntry.places); }

std::uint64_t Masked(std::uint32_t raw, unsigned bytes) { return raw & WidthMaximum(bytes); }

std::int64_t SignExtended(std::uint32_t raw, unsigned bytes) {
  const std::uint64_t value = Masked(raw, bytes);
  const std::uint64_t sign = (WidthMaximum(bytes) >> 1) + 1;
  return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

bool IsAsciiType() { return formats::IsAscii(dataEntry.type); }

unsigned CharWidth(const ObjectRecord& object) {
  return static_cast<unsigned>(raster::TextSize(formats::FontSizeOf(object.font), 1).width);
}

void LoadAscii(const formats::RegisterEntryPart& part, const ObjectRecord& object) {
  const formats::AsciiLayout& layout = part.settings.ascii;
  DataEntryState& e = dataEntry;
  e.textLength = layout.length < kAsciiEntryRoom ? layout.length : kAsciiEntryRoom - 1;
  const int width = object.rect.right - object.rect.left + 1;
  const unsigned cell = CharWidth(object);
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

void LoadNumber(const formats::RegisterEntryPart& part) {
  DataEntryState& e = dataEntry;
  const formats::RegisterEntrySettings& settings = part.settings;
  const std::uint32_t raw = ReadDataFromTagTable(part.operand).value;
  e.loaded = raw;
  e.negative = false;
  switch (e.type) {
    case DataType::Float: {
      float value = InverseFloat(std::bit_cast<float>(raw), &settings.arithmetic);
      if (!(value == value)) value = 0;
      e.negative = value < 0;
      const double magnitude = value < 0 ? -static_cast<double>(value) : static_cast<double>(value);
      const double scaled = magnitude * static_cast<double>(Power(10, e.decimals));
      e.digits = scaled < 1e18 ? static_cast<std::uint64_t>(scaled + 0.5) : 0;
      break;
    }
    case DataType::Hexadecimal:
    case DataType::Bcd:
    case DataType::Binary:
      e.digits = Masked(raw, e.tagBytes);
      break;
    default: {
      const std::int64_t shown =
          Inverse(e.type == DataType::Signed ? SignExtended(raw, e.tagBytes)
                                             : static_cast<std::int64_t>(Masked(raw, e.tagBytes)),
                  &settings.arithmetic);
      e.negative = shown < 0;
      e.digits = static_cast<std::uint64_t>(shown < 0 ? -shown : shown);
      break;
    }
  }
  e.digits %= FieldModulus();
}

bool Signed() { return dataEntry.type == DataType::Signed || dataEntry.type == DataType::Float; }

// Numeric keys.

/// The values a digit of the field takes: BCD digits are hexadecimal nibbles that stop at 9.
unsigned DigitBase() { return dataEntry.type == DataType::Bcd ? 10 : dataEntry.base; }

void TypeDigit(unsigned digit) {
  DataEntryState& e = dataEntry;
  if (digit >= DigitBase()) {
    InValKey = 1;
    return;
  }
  if (e.newData) {
    e.digits = 0;
    e.negative = false;
    e.newData = false;
  }
  e.digits = (e.digits * e.base + digit) % FieldModulus();
}

void ShiftValLeft() {
  dataEntry.digits = dataEntry.digits * dataEntry.base % FieldModulus();
  dataEntry.newData = false;
}

/// One step of the value: signed numbers step their magnitude through a negative zero; the
/// others wrap at their width.
void StepValue(int direction) {
  DataEntryState& e = dataEntry;
  e.newData = false;
  if (e.coil) {
    e.bit = direction > 0;
    return;
  }
  if (e.type == DataType::Bcd) {
    const unsigned digits = e.places < 8 ? e.places : 8;
    const std::uint32_t one = 1;
    const auto value = static_cast<std::uint32_t>(e.digits);
    const std::uint32_t top = static_cast<std::uint32_t>(Power(16, digits) - 1) & 0x99999999u;
    if (direction > 0) {
      e.digits = value >= top ? 0 : Add_BCD(value, one, 4);
    } else {
      e.digits = value == 0 ? top : Subtract_BCD(value, one, 4);
    }
    return;
  }
  if (Signed()) {
    const bool up = direction > 0;
    if (e.negative) {
      if (up && e.digits == 0) {
        e.negative = false;
        e.digits = 1;
      } else if (up) {
        --e.digits;
      } else {
        e.digits = (e.digits + 1) % FieldModulus();
      }
    } else if (!up && e.digits == 0) {
      e.negative = true;
      e.digits = 1;
    } else {
      e.digits = up ? (e.digits + 1) % FieldModulus() : e.digits - 1;
    }
    return;
  }
  // Unsigned, hexadecimal, binary: down from 0 to the largest value that both the width and the
  // field hold, so that what is shown is what is written.
  const std::uint64_t widest = WidthMaximum(e.tagBytes);
  const std::uint64_t top = FieldModulus() - 1 < widest ? FieldModulus() - 1 : widest;
  if (direction > 0) {
    e.digits = e.digits >= top ? 0 : e.digits + 1;
  } else {
    e.digits = e.digits == 0 ? top : e.digits - 1;
  }
}

unsigned TextPosition() { return dataEntry.scroll + dataEntry.cursorLoc - 1; }

void StepDigit(int direction) {
  DataEntryState& e = dataEntry;
  if (IsAsciiType()) {
    if (TextPosition() >= e.textLength) return;
    char& c = e.text[TextPosition()];
    c = static_cast<char>(c + direction);
    if (c < ' ') c = '~';
    if (c > '~') c = ' ';
    return;
  }
  if (e.coil) return StepValue(direction);
  if (e.newData) e.digits = 0;
  e.newData = false;
  const std::uint64_t weight = Power(e.base, e.cursor);
  const unsigned digit = static_cast<unsigned>(e.digits / weight % e.base);
  const unsigned values = DigitBase();
  // A nibble that is no BCD digit steps to 0.
  const unsigned next =
      digit >= values ? 0 : (digit + values + (direction > 0 ? 1 : values - 1)) % values;
  e.digits = e.digits - digit * weight + next * weight;
}

void MoveCursor(int direction) {
  DataEntryState& e = dataEntry;
  if (direction > 0 && e.cursor + 1 < e.places) ++e.cursor;
  if (direction < 0 && e.cursor > 0) --e.cursor;
}

// ASCII keys.

/// The cursor after a character was typed or inserted: it advances, or the text scrolls under it.
void AdvanceCursor(bool inserting) {
  DataEntryState& e = dataEntry;
  if (e.textLength <= e.visible) {
    if (e.cursorLoc <= e.textLength - (inserting ? 1 : 0)) ++e.cursorLoc;
    if (e.cursorLoc > e.textLength) e.cursorLoc = e.textLength;
    return;
  }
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
    const char c = kNormalKeys[index];
    if (c == '.') {
      e.decimalEntry = true;
    } else if (c < '0' || c > '9') {
      InValKey = 1;
      return;
    } else if (!e.decimalEntry) {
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
    if (e.cursorLoc <= e.textLength) ++e.cursorLoc;
  } else {
    AdvanceCursor(false);
  }
}

void Space() {
  DataEntryState& e = dataEntry;
  const unsigned at = TextPosition();
  if (at >= e.textLength) return;
  for (unsigned i = e.textLength - 1; i > at; --i) e.text[i] = e.text[i - 1];
  e.text[at] = ' ';
  AdvanceCursor(true);
}

void BackSpace() {
  DataEntryState& e = dataEntry;
  const unsigned at = TextPosition();
  const unsigned from = at == 0 ? 0 : at - 1;
  for (unsigned i = from; i + 1 < e.textLength; ++i) e.text[i] = e.text[i + 1];
  if (e.textLength != 0) e.text[e.textLength - 1] = 0;
  if (at != 0) {
    if (e.scroll != 0 && e.cursorLoc >= e.visible) {
      --e.scroll;
    } else if (e.cursorLoc > 1) {
      --e.cursorLoc;
    }
  }
}

void MoveASCII(int direction) {
  DataEntryState& e = dataEntry;
  if (direction < 0) {
    if (e.cursorLoc > 1) {
      --e.cursorLoc;
    } else if (e.scroll > 0) {
      --e.scroll;
    }
  } else {
    const unsigned at = TextPosition();
    if (at + 1 >= e.textLength || e.text[at] == 0) return;
    if (e.cursorLoc < e.visible) {
      ++e.cursorLoc;
    } else if (e.visible + e.scroll < e.textLength) {
      ++e.scroll;
    }
  }
}

void ClearString() {
  DataEntryState& e = dataEntry;
  e.scroll = 0;
  e.cursorLoc = 1;
  for (char& c : e.text) c = 0;
  e.decimalEntry = false;
  e.decCursor = 0;
  for (unsigned i = 0; i < kNumericAsciiDigits; ++i) e.intPart[i] = e.decPart[i] = 0;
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
  e.scroll = last >= e.visible ? last - e.visible + 1 : 0;
  e.cursorLoc = last - e.scroll + 1;
}

// Writing.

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
  if (e.decCursor != 0) {
    number[length++] = '.';
    for (unsigned i = 0; i < e.decCursor; ++i) number[length++] = e.decPart[i];
  }
  const unsigned field = e.textLength;
  for (unsigned i = 0; i < field; ++i) out[i] = ' ';
  const unsigned shown = length < field ? length : field;
  for (unsigned i = 0; i < shown; ++i) out[field - shown + i] = number[length - shown + i];
  return field;
}

bool WriteAscii(const FoundTag& tag, const formats::AsciiLayout& layout) {
  char chars[kAsciiEntryRoom + 1] = {};
  const unsigned count = AsciiToWrite(chars);
  std::uint16_t words[(kAsciiEntryRoom + 1) / 2] = {};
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

/// Writes the open entry. False when its value lies outside the limits.
bool WriteEntry() {
  const DataEntryState& e = dataEntry;
  const FoundTag tag = SearchTag(e.object->EntryTag());
  if (e.coil) {
    (void)WriteTagValue(tag, e.bit ? 1 : 0);
    return true;
  }
  const formats::RegisterEntryPart& part = RegisterPartOf(*e.object);
  if (IsAsciiType()) {
    (void)WriteAscii(tag, part.settings.ascii);
    return true;
  }
  std::uint32_t raw = 0;
  if (!TypedValue(raw)) return false;
  (void)WriteTagValue(tag, raw, e.type == DataType::Float);
  return true;
}

/// The screen's data entries, in the order in which they stand first in its objects.
const ObjectRecord* NthEntry(unsigned index) {
  const formats::ScreenRecord* screen = screenState.screen;
  if (screen == nullptr) return nullptr;
  unsigned found = 0;
  unsigned left = screen->ObjectCount();
  for (const ObjectRecord& object : screen->Objects()) {
    if (left-- == 0) break;
    if (IsEntryKind(object.kind) && ++found == index) return &object;
  }
  return nullptr;
}

/// Opens the entry after (or before) the current one on keypad screens; past the last it closes.
void SwitchEntry(int direction) {
  const unsigned index = dataEntry.object == nullptr ? 0 : dataEntry.index;
  const unsigned next = direction > 0 ? index + 1 : (index <= 1 ? 0 : index - 1);
  CloseDataEntry();
  if (next == 0) return;
  if (const ObjectRecord* object = NthEntry(next)) {
    StartDataEntry(*object, false, false);
    dataEntry.index = next;
  }
}

void AcceptDataEntry() {
  dataEntry.upperCase = false;
  if (dataEntry.object == nullptr) return SwitchEntry(+1);
  if (!WriteEntry()) {
    // Outside its limits: nothing is written, and the operator types again.
    InValKey = 1;
    dataEntry.newData = true;
    return;
  }
  if (dataEntry.byTouch || dataEntry.inPopup) return CloseDataEntry();
  SwitchEntry(+1);
}

void AcceptPopupDataEntry() {
  if (dataEntry.object == nullptr) return;
  if (!WriteEntry()) {
    InValKey = 1;
    dataEntry.newData = true;
    return;
  }
  CloseDataEntry();
  RemovePopupScreen();
}

void CancelDataEntry() {
  const bool inPopup = dataEntry.inPopup;
  CloseDataEntry();
  if (inPopup) RemovePopupScreen();
}

void ClearDataEntry() {
  dataEntry.digits = 0;
  dataEntry.negative = false;
  dataEntry.cursor = 0;
  dataEntry.newData = false;
  if (IsAsciiType()) ClearString();
}

// The password screen.

void PasswordDigit(unsigned digit) {
  PasswordState& p = passwordState;
  if (digit > 9 || p.count >= kPasswordDigits) {
    InValKey = 1;
    return;
  }
  p.buffer[p.count++] = static_cast<char>('0' + digit);
  p.wrongShown = false;
}

/// Keypads without digit keys step the digit after those typed, and the shift key takes it and
/// moves on to the next, so that the digits stand in the order typed.
void StepPasswordDigit(int direction) {
  PasswordState& p = passwordState;
  if (p.count >= kPasswordDigits) {
    InValKey = 1;
    return;
  }
  char& c = p.buffer[p.count];
  if (c < '0' || c > '9') {
    c = '0';
  } else if (direction > 0) {
    c = c == '9' ? '0' : static_cast<char>(c + 1);
  } else {
    c = c == '0' ? '9' : static_cast<char>(c - 1);
  }
  p.wrongShown = false;
}

void TakeSteppedPasswordDigit() {
  PasswordState& p = passwordState;
  if (p.count >= kPasswordDigits || p.buffer[p.count] == ' ') {
    InValKey = 1;
    return;
  }
  ++p.count;
}

/// The password screen's own keys; false for the others.
bool PasswordKey(KeyFunction function) {
  const auto code = static_cast<unsigned>(function);
  if (code >= static_cast<unsigned>(KeyFunction::Digit0) &&
      code <= static_cast<unsigned>(KeyFunction::DigitF)) {
    PasswordDigit(code - static_cast<unsigned>(KeyFunction::Digit0));
    return true;
  }
  switch (function) {
    case KeyFunction::SignAndZero:
      // The keypads that have no 0 key of their own type it with this one.
      PasswordDigit(0);
      return true;
    case KeyFunction::IncreaseDigit:
      StepPasswordDigit(+1);
      return true;
    case KeyFunction::DecreaseDigit:
      StepPasswordDigit(-1);
      return true;
    case KeyFunction::ShiftLeft:
      TakeSteppedPasswordDigit();
      return true;
    default:
      return false;
  }
}

/// The digits typed, spaces skipped, as a number.
std::uint32_t PasswordNumber() {
  std::uint32_t number = 0;
  for (const char c : passwordState.buffer) {
    if (c >= '0' && c <= '9') number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return number;
}

void AcceptPasswordKey() {
  const std::uint32_t typed = PasswordNumber();
  ClearPassword();
  if (typed > 0xFFFF || !AcceptPassword(static_cast<std::uint16_t>(typed))) {
    InValKey = 1;
    passwordState.wrongShown = true;
  }
}

void AbortPasswordKey() {
  ClearPassword();
  AbortPassword();
}

bool NumericKey(KeyFunction function) {
  const auto code = static_cast<unsigned>(function);
  const unsigned firstDigit = static_cast<unsigned>(KeyFunction::Digit0);
  if (code >= firstDigit && code <= static_cast<unsigned>(KeyFunction::DigitF)) {
    TypeDigit(code - firstDigit);
    return true;
  }
  switch (function) {
    case KeyFunction::IncreaseValue:
      StepValue(+1);
      return true;
    case KeyFunction::DecreaseValue:
      StepValue(-1);
      return true;
    case KeyFunction::ShiftLeft:
      ShiftValLeft();
      return true;
    case KeyFunction::Sign:
      if (Signed()) dataEntry.negative = !dataEntry.negative;
      dataEntry.newData = false;
      return true;
    case KeyFunction::SignAndZero:
      dataEntry.digits = 0;
      dataEntry.negative = Signed();
      dataEntry.newData = false;
      return true;
    case KeyFunction::BitOn:
    case KeyFunction::BitOff:
      if (dataEntry.coil) {
        dataEntry.bit = function == KeyFunction::BitOn;
      }
      return true;
    default:
      return false;
  }
}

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
      MoveASCII(-1);
      return true;
    case KeyFunction::TextCursorRight:
      MoveASCII(+1);
      return true;
    default:
      return false;
  }
}

bool IsNumericOnly(KeyFunction function) {
  const auto code = static_cast<unsigned>(function);
  return function == KeyFunction::IncreaseValue || function == KeyFunction::DecreaseValue ||
         function == KeyFunction::ShiftLeft || function == KeyFunction::Sign ||
         function == KeyFunction::SignAndZero || function == KeyFunction::BitOn ||
         function == KeyFunction::BitOff ||
         (code >= static_cast<unsigned>(KeyFunction::Digit0) &&
          code <= static_cast<unsigned>(KeyFunction::DigitF));
}

bool IsAsciiOnly(KeyFunction function) {
  const auto code = static_cast<unsigned>(function);
  return code >= static_cast<unsigned>(KeyFunction::FirstCharacter) &&
         code <= static_cast<unsigned>(KeyFunction::Shift);
}

}  // namespace

bool DataEntryOpen() { return dataEntry.object != nullptr; }

void TakeKeypadStyle(const formats::ScreenRecord& screen) {
  unsigned left = screen.ObjectCount();
  for (const ObjectRecord& object : screen.Objects()) {
    if (left-- == 0) break;
    if (object.kind != ObjectTypeCode::TextKeypad) continue;
    dataEntry.numericKeypadStyle = object.Part<formats::KeypadPart>().style ==
                                   static_cast<std::uint8_t>(formats::TextKeypadStyle::Numeric);
    return;
  }
}

bool UsesPopup(const ObjectRecord& object) {
  if (object.kind == ObjectTypeCode::CoilEntry) {
    return (object.options & ObjectRecord::kCoilEntryUsesPopup) != 0;
  }
  return object.kind == ObjectTypeCode::RegisterEntry &&
         RegisterPartOf(object).settings.usesPopup != 0;
}

void StartDataEntry(const ObjectRecord& object, bool inPopup, bool byTouch) {
  if (!IsEntryKind(object.kind)) return;
  dataEntry = {};
  DataEntryState& e = dataEntry;
  e.object = &object;
  e.inPopup = inPopup;
  e.byTouch = byTouch;
  e.index = 1;
  for (unsigned i = 1; const ObjectRecord* other = NthEntry(i); ++i) {
    if (other == &object) e.index = i;
  }
  if (object.kind == ObjectTypeCode::CoilEntry) {
    e.coil = true;
    e.bit = ReadDataFromTagTable(CoilPartOf(object).operand).value != 0;
    return;
  }
  const formats::RegisterEntryPart& part = RegisterPartOf(object);
  e.type = part.settings.type;
  const unsigned bytes = formats::ByteCount(part.operand.letter);
  e.tagBytes = bytes == 0 ? 2 : bytes > 4 ? 4 : bytes;
  if (IsAsciiType()) {
    LoadAscii(part, object);
    return;
  }
  e.base = e.type == DataType::Binary                                   ? 2
           : e.type == DataType::Hexadecimal || e.type == DataType::Bcd ? 16
                                                                        : 10;
  const unsigned places = part.settings.format.Digits(e.type);
  const unsigned most = e.base == 2 ? kMostPlaces : e.base == 16 ? 8 : 10;
  e.places = places == 0 ? 1 : places > most ? most : places;
  const unsigned decimals = part.settings.format.Decimals();
  e.decimals = decimals < e.places ? decimals : 0;
  LoadNumber(part);
}

void CloseDataEntry() { dataEntry = {}; }

const ObjectRecord* EntryAt(std::uint32_t point) {
  // An open popup's own entries lie over the screen's.
  const formats::ScreenRecord* screen =
      Checkkeyinpopup(point) ? popupState.record : screenState.screen;
  if (screen == nullptr) return nullptr;
  const auto x = static_cast<int>(point >> 16);
  const auto y = static_cast<int>(point & 0xFFFF);
  unsigned left = screen->ObjectCount();
  for (const ObjectRecord& object : screen->Objects()) {
    if (left-- == 0) break;
    if (!IsEntryKind(object.kind)) continue;
    const formats::StoredRect& r = object.rect;
    if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom) return &object;
  }
  return nullptr;
}

bool TypedValue(std::uint32_t& raw) {
  const DataEntryState& e = dataEntry;
  const formats::RegisterEntrySettings& settings = RegisterPartOf(*e.object).settings;
  if (e.newData) {
    // Nothing was typed: the register gets back what it held, not the rounded or shortened
    // value of the field.
    raw = static_cast<std::uint32_t>(Masked(e.loaded, e.tagBytes));
    return true;
  }
  switch (e.type) {
    case DataType::Float: {
      // The typed digits with their point, as text, parsed as the panel parses every float.
      char text[32];
      unsigned length = 0;
      if (e.negative) text[length++] = '-';
      char digits[24];
      unsigned count = 0;
      std::uint64_t value = e.digits;
      do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
      } while (value != 0 && count < sizeof(digits));
      while (count <= e.decimals) digits[count++] = '0';
      for (unsigned i = count; i-- > 0;) {
        text[length++] = digits[i];
        if (i == e.decimals && e.decimals != 0) text[length++] = '.';
      }
      const auto typed = static_cast<float>(my_atof({text, length}));
      raw = std::bit_cast<std::uint32_t>(ApplyFloat(typed, &settings.arithmetic));
      return true;
    }
    case DataType::Signed: {
      const std::int64_t typed =
          e.negative ? -static_cast<std::int64_t>(e.digits) : static_cast<std::int64_t>(e.digits);
      const auto minimum = static_cast<std::int32_t>(settings.minimum.Get());
      const auto maximum = static_cast<std::int32_t>(settings.maximum.Get());
      if (typed < minimum || typed > maximum) return false;
      raw = static_cast<std::uint32_t>(Apply(typed, &settings.arithmetic)) &
            static_cast<std::uint32_t>(WidthMaximum(e.tagBytes));
      return true;
    }
    default: {
      // Unsigned limits; a BCD or hexadecimal entry's limits are held as its digits. The value
      // is the field's, digits beyond it dropped.
      const std::uint64_t typed = e.digits % FieldModulus();
      if (typed < settings.minimum.Get() || typed > settings.maximum.Get()) return false;
      if (e.type == DataType::Unsigned) {
        raw = static_cast<std::uint32_t>(
            Apply(static_cast<std::int64_t>(typed), &settings.arithmetic) &
            static_cast<std::int64_t>(WidthMaximum(e.tagBytes)));
      } else {
        raw = static_cast<std::uint32_t>(typed & WidthMaximum(e.tagBytes));
      }
      return true;
    }
  }
}

RegisterText EntryText() {
  const DataEntryState& e = dataEntry;
  RegisterText text;
  if (e.object == nullptr) return text;
  const bool hidden = (e.object->options & ObjectRecord::kHideData) != 0;
  if (e.coil) {
    const std::string_view shown = CoilPartOf(*e.object).texts.Text(e.bit);
    for (const char c : shown) text.Put(c);
    return text;
  }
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
  if (e.type == DataType::Ascii) {
    for (unsigned i = 0; i < e.visible; ++i) {
      const char c = e.text[e.scroll + i];
      text.Put(c == 0 ? ' ' : hidden ? '*' : c);
    }
    return text;
  }
  char digits[kMostPlaces + 2];
  unsigned count = 0;
  std::uint64_t value = e.digits;
  for (unsigned i = 0; i < e.places; ++i) {
    const auto digit = static_cast<unsigned>(value % e.base);
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
    value /= e.base;
  }
  // Leading zeros are blank up to the point and the digit under the cursor.
  unsigned significant = e.places;
  while (significant > 1 && digits[significant - 1] == '0' && significant - 1 > e.decimals &&
         significant - 1 > e.cursor) {
    --significant;
  }
  for (unsigned i = e.places; i-- > 0;) {
    if (e.decimals != 0 && i + 1 == e.decimals) text.Put('.');
    if (i >= significant) {
      text.Put(e.negative && i == significant ? '-' : ' ');
    } else {
      text.Put(hidden ? '*' : digits[i]);
    }
  }
  if (e.negative && significant == e.places) {
    // No blank place is left for the sign: the field cannot show it.
    RegisterText full;
    for (unsigned i = 0; i < text.View().size(); ++i) full.Put('#');
    return full;
  }
  return text;
}

unsigned EntryCursorColumn() {
  const DataEntryState& e = dataEntry;
  if (IsAsciiType()) return e.cursorLoc - 1;
  const unsigned fromLeft = e.places - 1 - e.cursor;
  return fromLeft + (e.decimals != 0 && e.cursor < e.decimals ? 1 : 0);
}

double my_atof(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const auto digit = [&](std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  };
  double value = 0;
  bool any = false;
  while (digit(at) || (any && at < text.size() && text[at] == ',' && digit(at + 1))) {
    if (text[at] != ',') {
      value = value * 10 + (text[at] - '0');
      any = true;
    }
    ++at;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    double weight = 0.1;
    while (digit(at)) {
      value += (text[at++] - '0') * weight;
      weight /= 10;
      any = true;
    }
  }
  if (!any) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool down = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) down = text[at++] == '-';
    unsigned exponent = 0;
    while (digit(at)) {
      // 10 to a power this large is beyond every float.
      if (exponent > 6552) return 0;
      exponent = exponent * 10 + static_cast<unsigned>(text[at++] - '0');
    }
    double scale = 1;
    double square = 10;
    for (unsigned e = exponent; e != 0; e >>= 1) {
      if ((e & 1) != 0) scale *= square;
      square *= square;
    }
    value = down ? value / scale : value * scale;
  }
  return negative ? -value : value;
}

void ClearPassword() {
  passwordState.count = 0;
  for (char& c : passwordState.buffer) c = ' ';
}

std::array<char, kPasswordDigits> PasswordShown() {
  std::array<char, kPasswordDigits> shown;
  const PasswordState& p = passwordState;
  for (unsigned i = 0; i < kPasswordDigits; ++i) {
    const char c = p.buffer[i];
    shown[i] = i < p.count ? '*' : i == p.count && c >= '0' && c <= '9' ? c : ' ';
  }
  return shown;
}

void ResetDataEntry() {
  CloseDataEntry();
  passwordState = {};
}

bool DataEntryKey(KeyFunction function) {
  switch (function) {
    case KeyFunction::ClearPassword:
      ClearPassword();
      return true;
    case KeyFunction::AcceptPassword:
      AcceptPasswordKey();
      return true;
    case KeyFunction::AbortPassword:
      AbortPasswordKey();
      return true;
    default:
      break;
  }
  // On the password screen the digits are the password's.
  if (screenState.passwordScreenUp && dataEntry.object == nullptr && PasswordKey(function)) {
    return true;
  }
  switch (function) {
    case KeyFunction::AcceptEntry:
    case KeyFunction::AcceptText:
      if (PopupKeypadOpen()) {
        AcceptPopupDataEntry();
      } else {
        AcceptDataEntry();
      }
      return true;
    case KeyFunction::NextEntry:
      if (dataEntry.inPopup) {
        CancelDataEntry();
      } else {
        SwitchEntry(+1);
      }
      return true;
    case KeyFunction::PreviousEntry:
      if (!dataEntry.inPopup) SwitchEntry(-1);
      return true;
    case KeyFunction::CancelEntry:
      CancelDataEntry();
      return true;
    case KeyFunction::HidePopup:
      if (PopupKeypadOpen()) CloseDataEntry();
      RemovePopupScreen();
      return true;
    default:
      break;
  }
  const bool numeric = IsNumericOnly(function);
  const bool ascii = IsAsciiOnly(function);
  const bool cursorOrDigit =
      function == KeyFunction::ClearEntry || function == KeyFunction::IncreaseDigit ||
      function == KeyFunction::DecreaseDigit || function == KeyFunction::CursorLeft ||
      function == KeyFunction::CursorRight;
  if (!numeric && !ascii && !cursorOrDigit) return false;
  // Without an entry open, or of the other kind, the key does nothing.
  if (dataEntry.object == nullptr) return true;
  if ((numeric && IsAsciiType() && dataEntry.type != DataType::AsciiNumeric) ||
      (ascii && !IsAsciiType())) {
    return true;
  }
  if (numeric && dataEntry.type == DataType::AsciiNumeric) {
    // Digits typed on a numeric keypad into a number held as text.
    const unsigned digit =
        static_cast<unsigned>(function) - static_cast<unsigned>(KeyFunction::Digit0);
    if (digit <= 9) ASCIIKey(digit == 0 ? 10 : digit);
    return true;
  }
  if (numeric) return NumericKey(function);
  if (ascii) return AsciiEditKey(function);
  switch (function) {
    case KeyFunction::ClearEntry:
      ClearDataEntry();
      break;
    case KeyFunction::IncreaseDigit:
      StepDigit(+1);
      break;
    case KeyFunction::DecreaseDigit:
      StepDigit(-1);
      break;
    case KeyFunction::CursorLeft:
      MoveCursor(+1);
      break;
    default:
      MoveCursor(-1);
      break;
  }
  return true;
}

}  // namespace orvek::firmware
