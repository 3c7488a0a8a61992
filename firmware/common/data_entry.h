// Data entry: the operator changes a tag through a coil entry or a register entry of the screen.
// An entry opens when its touch area is touched (or, on keypad models, with the accept and next
// keys), the key functions edit the value being typed, and accepting writes it to the tag when it
// lies within the entry's limits, through the entry's arithmetic (the value is shown through its
// inverse). Accepting a value that was not edited writes back what the register held. The built-in
// password screen collects its digits here too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "firmware/common/register_format.h"
#include "formats/object_record.h"
#include "formats/panel_font.h"
#include "formats/screen_record.h"
#include "formats/task_codes.h"
#include "raster/geometry.h"

namespace orvek::firmware {

/// The longest ASCII text an entry edits.
inline constexpr std::size_t kAsciiEntryRoom = 255;
/// Digits of a number typed as text on the ASCII keypad, before and after its point.
inline constexpr std::size_t kNumericAsciiDigits = 10;
inline constexpr std::size_t kPasswordDigits = 4;
/// What the password screen of the touch models shows after a wrong password, until a digit is
/// typed; the keypad models, the 230's and the 210 show `kWrongPassword` at a place of their own.
inline constexpr std::string_view kIncorrectPassword = "   Incorrect Password";
inline constexpr std::string_view kWrongPassword = "Wrong Password";

/// How a panel tells that the password typed was wrong, beside the invalid key's beep.
struct WrongPasswordMessage {
  enum class Place : std::uint8_t {
    None,     ///< The beep alone tells.
    AtEntry,  ///< `kIncorrectPassword` over the password object, from three rows below its top.
    Fixed,    ///< `kWrongPassword` from `at`, one character each `advance` pixels.
  };
  Place place = Place::None;
  formats::FontSize font = formats::FontSize::Font5x7;
  raster::Point at = {};
  int advance = 0;
};

/// The message of a product. `keypadModel`: the build reads a keypad and no touch screen;
/// `keypadsTold`: its keypad models show a message at all; `characterCell`: the cell of the
/// display, where it is a character display.
WrongPasswordMessage WrongPasswordMessageFor(std::uint16_t product, bool keypadModel,
                                             bool keypadsTold,
                                             std::optional<raster::Size> characterCell);
/// The running build's message.
WrongPasswordMessage WrongPasswordMessageHere();

struct DataEntryState {
  const formats::ObjectRecord* object = nullptr;  ///< The entry being edited; null for none.
  unsigned index = 0;                             ///< Its place among the screen's entries, from 1.
  bool inPopup = false;                           ///< Its keys are on a popup keypad.
  bool byTouch = false;  ///< Opened by its touch area: accepting closes it.

  formats::DataType type = formats::DataType::Unsigned;
  bool coil = false;
  bool bit = false;          ///< A coil entry's value.
  unsigned places = 1;       ///< Digits of the field.
  unsigned decimals = 0;     ///< Of which after the point.
  unsigned base = 10;        ///< 2, 10 or 16.
  unsigned tagBytes = 2;     ///< The width of the tag it writes.
  bool newData = true;       ///< Nothing typed yet: the first digit replaces the value.
  std::uint64_t digits = 0;  ///< What is typed, point left out, in `base`.
  std::uint32_t loaded = 0;  ///< The register's value when the entry opened.
  bool loadedKnown = true;   ///< The tag could be read when the entry opened.
  bool negative = false;
  unsigned cursor = 0;  ///< The digit under the cursor, counted from the right.

  // The ASCII entry.
  char text[kAsciiEntryRoom] = {};
  unsigned textLength = 0;  ///< Characters of the field (`TotalStringLength`).
  unsigned visible = 0;     ///< Characters shown at once (`NoOfDisplayChar`).
  unsigned scroll = 0;      ///< First character shown (`ScrollRight`).
  unsigned cursorLoc = 1;   ///< Cursor column within what is shown, from 1 (`CursorLoc`).
  bool upperCase = false;
  bool numericKeypadStyle = false;  ///< The ASCII keypad's keys 0 to 12 type "0123456789.-+".

  // A number typed on the ASCII keypad.
  bool decimalEntry = false;
  char intPart[kNumericAsciiDigits] = {};
  char decPart[kNumericAsciiDigits] = {};
  unsigned decCursor = 0;
};
extern DataEntryState dataEntry;

struct PasswordState {
  char buffer[kPasswordDigits] = {' ', ' ', ' ', ' '};  ///< `PassBuff`: spaces when empty.
  unsigned count = 0;       ///< Digits typed; the step keys change the one after them.
  bool wrongShown = false;  ///< The last password was wrong.
};
extern PasswordState passwordState;

/// Whether an entry is open.
bool DataEntryOpen();

/// Opens the entry of a record: loads its tag's value as the starting value.
void StartDataEntry(const formats::ObjectRecord& object, bool inPopup, bool byTouch);
/// Takes the layout of the ASCII keypad that a screen or popup holds for the open entry.
void TakeKeypadStyle(const formats::ScreenRecord& screen);

/// Closes the entry without writing, and redraws it as it rests.
void CloseDataEntry();

/// The data-entry object of the current screen whose area holds a touched point, or null.
const formats::ObjectRecord* EntryAt(std::uint32_t point);

/// Whether an entry uses a popup keypad.
bool UsesPopup(const formats::ObjectRecord& object);

/// Carries out a key function of data entry or of the password screen. False when `function`
/// is none of theirs.
bool DataEntryKey(formats::KeyFunction function);

/// The value being typed as the field shows it.
RegisterText EntryText();
/// The character of the text under the cursor, counted from the field's first shown place.
unsigned EntryCursorColumn();

/// Passes a sign at `at`: 1 for '-', -1 for '+' or none.
int parse_sign(std::string_view text, std::size_t& at);
/// Parses a number as the accept of an ASCII-typed float does: white space, a sign, digits with
/// ',' between them skipped, a fraction, an exponent. 0 when the exponent overflows.
double my_atof(std::string_view text);

/// The entry's value as the tag takes it, from what is typed. False when it lies outside the
/// entry's limits.
bool TypedValue(std::uint32_t& raw);

/// Empties the password buffer.
void ClearPassword();
/// What the password entry shows: a '*' for each digit typed, the digit being stepped as itself.
std::array<char, kPasswordDigits> PasswordShown();

/// Forgets the entry and the password digits, as a screen change does.
void ResetDataEntry();

}  // namespace orvek::firmware
