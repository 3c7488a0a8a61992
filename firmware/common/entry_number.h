// The numeric entry's value: loaded from its register through the inverse of the entry's
// arithmetic, changed by the digit and value keys, shown as the field shows it, and turned back
// into what the register takes.
#pragma once

#include <cstdint>

#include "firmware/common/data_entry.h"
#include "firmware/common/register_format.h"
#include "formats/object_parts.h"
#include "formats/object_record.h"
#include "formats/task_codes.h"

namespace orvek::firmware::entry {

/// The most digits a numeric field edits: a 32-bit value in binary.
inline constexpr unsigned kMostPlaces = 32;

inline const formats::RegisterEntryPart& RegisterPartOf(const formats::ObjectRecord& object) {
  return formats::RecordAfter<formats::RegisterEntryPart>(object.EntryTag());
}

/// Takes the register's value as the starting value.
void LoadNumber(const formats::RegisterEntryPart& part);

/// The digit, value, shift and sign keys and the bit keys of a coil entry. False for the others.
bool NumericKey(formats::KeyFunction function);
/// Steps the digit under the cursor; a coil entry's value.
void StepDigit(int direction);
void MoveCursor(int direction);

/// What the field shows of the value being typed.
RegisterText NumberText(bool hidden);
/// The place of the cursor in that text, counted from its first character.
unsigned NumberCursorColumn();

}  // namespace orvek::firmware::entry
