/*
 * Keeps the one open entry in `dataEntry` and the password digits in `passwordState`, and lets key
 * functions change them. `DataEntryKey` is the way in: it tries the password keys first, then
 * accept, next and cancel, and last the editing keys, which must suit the kind of entry open.
 * `StartDataEntry` loads the tag's value, editing touches only the state, and `WriteEntry` passes
 * the result to the tag. Closing resets the whole state, so whatever is needed afterwards has to
 * be copied before.
 */
#include "firmware/common/data_entry.h"

#include "firmware/common/application_reader.h"
#include "firmware/common/ascii_entry.h"
#include "firmware/common/beeps.h"
#include "firmware/common/board.h"
#include "firmware/common/entry_number.h"
#include "firmware/common/plc_requests.h"
#include "firmware/common/popups.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/tag_values.h"
#include "firmware/common/variant.h"
#include "formats/object_parts.h"

namespace orvek::firmware {

DataEntryState dataEntry;
PasswordState passwordState;

namespace {

using formats::DataType;
using formats::KeyFunction;
using formats::ObjectRecord;
using formats::ObjectTypeCode;
using namespace entry;

bool IsEntryKind(ObjectTypeCode kind) {
  return kind == ObjectTypeCode::CoilEntry || kind == ObjectTypeCode::RegisterEntry;
}

// Valid only for a `CoilEntry` record: the part is found behind the entry's tag.
const formats::CoilEntryPart& CoilPartOf(const ObjectRecord& object) {
  return formats::RecordAfter<formats::CoilEntryPart>(object.EntryTag());
}

/// Writes the open entry. False when its value lies outside the limits.
bool WriteEntry() {
  // Reported as success, so the entry still closes or moves on as after a write.
  const DataEntryState& e = dataEntry;
  // A value that could not be read, and that nothing was typed over, is not written back.
  if (e.newData && !e.loadedKnown && !IsAsciiType()) return true;
  // The tag is looked up at the time of writing, and the result of the write is dropped: false
  // from this function means only that `TypedValue` refused the number.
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
  // Read before `CloseDataEntry`, which resets the index. With no entry open it is 0, so a step
  // forward opens entry 1; a step back from entry 1 gives 0 and leaves all closed.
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
  // On keypad models the accept key also opens the first entry when none is open.
  if (dataEntry.object == nullptr) return SwitchEntry(+1);
  if (!WriteEntry()) {
    // Outside its limits: nothing is written, and the operator types again.
    InValKey = 1;
    // The refused value stays in view, but the next digit replaces it instead of being added to
    // it.
    dataEntry.newData = true;
    return;
  }
  // An entry opened by touch or in a popup stands alone; otherwise accepting moves on to the next
  // entry of the screen.
  if (dataEntry.byTouch || dataEntry.inPopup) return CloseDataEntry();
  SwitchEntry(+1);
}

// A refused value leaves both the entry and its popup open; the popup goes only after a successful
// accept.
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
  // Copied first, because closing sets `inPopup` back to false.
  const bool inPopup = dataEntry.inPopup;
  CloseDataEntry();
  if (inPopup) RemovePopupScreen();
}

void ClearDataEntry() {
  dataEntry.digits = 0;
  dataEntry.negative = false;
  dataEntry.cursor = 0;
  // The cleared value counts as typed. Accepting it writes 0 even when the tag could not be read
  // at opening, a case in which `WriteEntry` skips an untouched value.
  dataEntry.newData = false;
  if (IsAsciiType()) ClearString();
}

// The password screen.

void PasswordDigit(unsigned digit) {
  PasswordState& p = passwordState;
  // The hexadecimal keys A to F arrive here as 10 to 15 and are refused, as is a digit when the
  // buffer is full.
  if (digit > 9 || p.count >= kPasswordDigits) {
    InValKey = 1;
    return;
  }
  // Overwrites a digit that was being stepped at this place but not yet taken.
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
  // The stepped digit stands in the place after the counted ones without being counted. The first
  // press in either direction shows 0; from there the digits wrap between 9 and 0.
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
  // A space means that no digit has been stepped here yet, so there is nothing to take.
  if (p.count >= kPasswordDigits || p.buffer[p.count] == ' ') {
    InValKey = 1;
    return;
  }
  ++p.count;
}

/// The password screen's own keys; false for the others.
bool PasswordKey(KeyFunction function) {
  // The range test relies on `Digit0` to `DigitF` standing in sequence in `KeyFunction`. A key
  // refused by `PasswordDigit` still counts as handled.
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
  // Goes through the whole buffer, not just `count` digits, so a digit still being stepped belongs
  // to the number: 1 and 2 typed with 3 being stepped give 123. Leading zeros carry no weight, and
  // an empty buffer gives 0.
  for (const char c : passwordState.buffer) {
    if (c >= '0' && c <= '9') number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return number;
}

void AcceptPasswordKey() {
  // The number is taken before the buffer is wiped; the wipe comes before the check, so the digits
  // are gone whether or not the password is right.
  const std::uint32_t typed = PasswordNumber();
  ClearPassword();
  // The range test keeps the cast to 16 bits from changing the number. Four digits reach 9999 at
  // most, but five could exceed 65535.
  if (typed > 0xFFFF || !AcceptPassword(static_cast<std::uint16_t>(typed))) {
    InValKey = 1;
    passwordState.wrongShown = true;
  }
}

void AbortPasswordKey() {
  ClearPassword();
  AbortPassword();
}

// Keys that fit only a number or a coil. Digit stepping, cursor and clear keys are left out
// because they serve text entries too.
bool IsNumericOnly(KeyFunction function) {
  const auto code = static_cast<unsigned>(function);
  return function == KeyFunction::IncreaseValue || function == KeyFunction::DecreaseValue ||
         function == KeyFunction::ShiftLeft || function == KeyFunction::Sign ||
         function == KeyFunction::SignAndZero || function == KeyFunction::BitOn ||
         function == KeyFunction::BitOff ||
         (code >= static_cast<unsigned>(KeyFunction::Digit0) &&
          code <= static_cast<unsigned>(KeyFunction::DigitF));
}

// Relies on the text keys lying between `FirstCharacter` and `Shift` in `KeyFunction`.
bool IsAsciiOnly(KeyFunction function) {
  const auto code = static_cast<unsigned>(function);
  return code >= static_cast<unsigned>(KeyFunction::FirstCharacter) &&
         code <= static_cast<unsigned>(KeyFunction::Shift);
}

}  // namespace

bool DataEntryOpen() { return dataEntry.object != nullptr; }

// The tests go from special to general, and their order matters: touch models are settled first
// without regard to `keypadsTold`, then builds that show nothing, then product 524, then character
// displays, and last graphic screens.
WrongPasswordMessage WrongPasswordMessageFor(std::uint16_t product, bool keypadModel,
                                             bool keypadsTold,
                                             std::optional<raster::Size> characterCell) {
  using Place = WrongPasswordMessage::Place;
  using formats::FontSize;
  // These products, like 511, are treated as keypad models even when `keypadModel` is false.
  const bool model230 = product == 512 || (product >= 601 && product <= 605);
  if (!keypadModel && !model230 && product != 511) {
    const bool large = product == 522 || product == 523 || product == 525;
    return {.place = Place::AtEntry, .font = large ? FontSize::Font10x14 : FontSize::Font5x7};
  }
  if (!keypadsTold) return {};
  if (product == 524) {
    return {.place = Place::Fixed, .font = FontSize::Font10x14, .at = {250, 350}, .advance = 24};
  }
  // These units take the fixed pixel place below even when a character cell is given.
  const bool graphicUnit = product == 508 || product == 509 || (product >= 801 && product <= 820) ||
                           (product >= 901 && product <= 920);
  // The others tell it in line 2 from column 0, a character a cell.
  if (characterCell && !graphicUnit) {
    // The h10s' two lines count on from their top again, as the keypad 230's four do: line 2
    // is their line 0.
    const bool twoLines = product == 501 || (product >= 821 && product <= 826);
    // With a cell 8 pixels high, the message starts at y 16, or at y 0 on the two-line products.
    return {.place = Place::Fixed,
            .at = {0, (twoLines ? 0 : 2) * characterCell->height},
            .advance = characterCell->width};
  }
  const formats::FontCell small = formats::CellOf(FontSize::Font5x7);
  if (graphicUnit) return {.place = Place::Fixed, .at = {0, 16}, .advance = small.width};
  // On a graphic screen the place is pixel row 2, the letters a cell of the small font apart: a
  // step of one pixel a character would lay them over each other.
  return {.place = Place::Fixed, .at = {0, 2}, .advance = small.width};
}

WrongPasswordMessage WrongPasswordMessageHere() {
  const Variant& build = ThisBuild();
  return WrongPasswordMessageFor(ReadProductID(), IsKeypadModel(build.input),
                                 build.keypadsTellWrongPassword, board::Screen().CharacterCell());
}

// Has to run after `StartDataEntry`, which resets the style to false. The first text keypad found
// decides; a screen without one leaves the style as it was.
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

// A coil entry keeps this choice in the object's options, a register entry in its own settings.
// The kind is tested first because `RegisterPartOf` fits only register entries.
bool UsesPopup(const ObjectRecord& object) {
  if (object.kind == ObjectTypeCode::CoilEntry) {
    return (object.options & ObjectRecord::kCoilEntryUsesPopup) != 0;
  }
  return object.kind == ObjectTypeCode::RegisterEntry &&
         RegisterPartOf(object).settings.usesPopup != 0;
}

void StartDataEntry(const ObjectRecord& object, bool inPopup, bool byTouch) {
  // Another kind of object is ignored before the reset, so an entry already open stays open.
  if (!IsEntryKind(object.kind)) return;
  dataEntry = {};
  DataEntryState& e = dataEntry;
  // Only the address is kept, so the record must outlive the entry.
  e.object = &object;
  e.inPopup = inPopup;
  e.byTouch = byTouch;
  e.index = 1;
  // The search covers the current screen's entries; an entry that is not among them, such as one
  // that lies on a popup, keeps index 1.
  for (unsigned i = 1; const ObjectRecord* other = NthEntry(i); ++i) {
    if (other == &object) e.index = i;
  }
  if (object.kind == ObjectTypeCode::CoilEntry) {
    e.coil = true;
    const TagValue read = ReadDataFromTagTable(CoilPartOf(object).operand);
    e.bit = read.value != 0;
    // When this is false, `WriteEntry` holds back a value that nobody has changed.
    e.loadedKnown = read.present;
    return;
  }
  const formats::RegisterEntryPart& part = RegisterPartOf(object);
  e.type = part.settings.type;
  const unsigned bytes = formats::ByteCount(part.operand.letter);
  // A letter without a byte count is taken as 2 bytes wide, and wider tags are cut to 4, the size
  // of the raw value that is written.
  e.tagBytes = bytes == 0 ? 2 : bytes > 4 ? 4 : bytes;
  if (IsAsciiType()) {
    LoadAscii(part, object);
    return;
  }
  // BCD is edited in base 16, as each of its decimal digits fills four bits.
  e.base = e.type == DataType::Binary                                   ? 2
           : e.type == DataType::Hexadecimal || e.type == DataType::Bcd ? 16
                                                                        : 10;
  const unsigned places = part.settings.format.Digits(e.type);
  // A 32-bit value needs at most 8 hexadecimal or 10 decimal digits. A decimal format of 12 digits
  // is cut to 10, and one of 0 becomes 1.
  const unsigned most = e.base == 2 ? kMostPlaces : e.base == 16 ? 8 : 10;
  e.places = places == 0 ? 1 : places > most ? most : places;
  const unsigned decimals = part.settings.format.Decimals();
  // At least one digit must stand before the point: with 3 places, 2 decimals are kept, but 3 are
  // dropped to 0.
  e.decimals = decimals < e.places ? decimals : 0;
  LoadNumber(part);
}

// Also forgets `index`, `byTouch`, `inPopup` and the typed value, and is harmless to call with no
// entry open.
void CloseDataEntry() { dataEntry = {}; }

const ObjectRecord* EntryAt(std::uint32_t point) {
  // An open popup's own entries lie over the screen's.
  const formats::ScreenRecord* screen =
      Checkkeyinpopup(point) ? popupState.record : screenState.screen;
  if (screen == nullptr) return nullptr;
  // The upper half of the point is x and the lower half y: 0x00640032 is x 100, y 50.
  const auto x = static_cast<int>(point >> 16);
  const auto y = static_cast<int>(point & 0xFFFF);
  unsigned left = screen->ObjectCount();
  for (const ObjectRecord& object : screen->Objects()) {
    if (left-- == 0) break;
    if (!IsEntryKind(object.kind)) continue;
    const formats::StoredRect& r = object.rect;
    // All four edges belong to the area, and the first matching object wins where areas overlap.
    if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom) return &object;
  }
  return nullptr;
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
  return IsAsciiType() ? AsciiEntryText(hidden) : NumberText(hidden);
}

unsigned EntryCursorColumn() {
  // `cursorLoc` counts from 1, the returned column from 0.
  if (IsAsciiType()) return dataEntry.cursorLoc - 1;
  return NumberCursorColumn();
}

// Leaves `wrongShown` alone, so the message of a wrong password outlives the wipe in
// `AcceptPasswordKey`.
void ClearPassword() {
  passwordState.count = 0;
  for (char& c : passwordState.buffer) c = ' ';
}

std::array<char, kPasswordDigits> PasswordShown() {
  std::array<char, kPasswordDigits> shown;
  const PasswordState& p = passwordState;
  for (unsigned i = 0; i < kPasswordDigits; ++i) {
    const char c = p.buffer[i];
    // With 1 and 2 typed and 3 being stepped, this gives two stars, a 3 and a space.
    shown[i] = i < p.count ? '*' : i == p.count && c >= '0' && c <= '9' ? c : ' ';
  }
  return shown;
}

void ResetDataEntry() {
  CloseDataEntry();
  // Unlike `ClearPassword`, this also takes back the wrong-password message.
  passwordState = {};
}

// True means that the key belongs here, even when it had no effect, so the caller must not read it
// as a change.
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
    // Reached only with no entry open; an open entry keeps the digit keys for itself even on the
    // password screen.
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
      // A popup entry has no neighbours to move to: next cancels it and removes the popup, while
      // previous does nothing.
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
      // The open entry is closed only if the popup is its keypad; any other popup is removed
      // without touching the entry.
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
  // `AsciiNumeric` is the exception among the text types: it takes numeric keys as well as
  // characters.
  if ((numeric && IsAsciiType() && dataEntry.type != DataType::AsciiNumeric) ||
      (ascii && !IsAsciiType())) {
    return true;
  }
  if (numeric && dataEntry.type == DataType::AsciiNumeric) {
    // Digits typed on a numeric keypad into a number held as text.
    AsciiDigit(static_cast<unsigned>(function) - static_cast<unsigned>(KeyFunction::Digit0));
    return true;
  }
  if (numeric) return NumericKey(function);
  if (ascii) return AsciiEditKey(function);
  // Only the five functions gathered in `cursorOrDigit` get this far, so the default case is
  // `CursorRight`.
  switch (function) {
    case KeyFunction::ClearEntry:
      ClearDataEntry();
      break;
    case KeyFunction::IncreaseDigit:
    case KeyFunction::DecreaseDigit: {
      const int direction = function == KeyFunction::IncreaseDigit ? +1 : -1;
      if (IsAsciiType()) {
        StepCharacter(direction);
      } else {
        StepDigit(direction);
      }
      break;
    }
    case KeyFunction::CursorLeft:
      // Left is +1 because a number's cursor is counted from its rightmost digit.
      MoveCursor(+1);
      break;
    default:
      MoveCursor(-1);
      break;
  }
  return true;
}

}  // namespace orvek::firmware
