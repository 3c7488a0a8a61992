// The ASCII entry: a text edited in place, with a cursor within what the field shows and the
// text scrolling under it, or a number typed as text on the ASCII keypad.
#pragma once

#include "firmware/common/data_entry.h"
#include "firmware/common/register_format.h"
#include "firmware/common/tag_values.h"
#include "formats/object_parts.h"
#include "formats/object_record.h"
#include "formats/task_codes.h"

namespace orvek::firmware::entry {

inline bool IsAsciiType() { return formats::IsAscii(dataEntry.type); }

/// Opens the text of an entry: empty, or the registers' text when the entry edits what they hold.
void LoadAscii(const formats::RegisterEntryPart& part, const formats::ObjectRecord& object);

/// The ASCII keys: shift, the characters and the editing keys. False for the others.
bool AsciiEditKey(formats::KeyFunction function);
/// A digit key of a numeric keypad, into a number held as text.
void AsciiDigit(unsigned digit);
/// Steps the character under the cursor through the printable characters.
void StepCharacter(int direction);
void ClearString();

/// What the field shows; a hidden entry shows '*' for each character.
RegisterText AsciiEntryText(bool hidden);

/// Writes the text, or the typed number as text, to the tag's registers.
bool WriteAscii(const FoundTag& tag, const formats::AsciiLayout& layout);

}  // namespace orvek::firmware::entry
