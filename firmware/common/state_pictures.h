// The pictures of the word buttons and word lamps: one per state and language, and the object as
// placed, which the value of its tag chooses between.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/object_record.h"

namespace orvek::firmware {

constexpr bool IsMultiStateKind(formats::ObjectTypeCode kind) {
  return kind == formats::ObjectTypeCode::WordButton || kind == formats::ObjectTypeCode::WordLamp;
}

/// The address of the picture that a word button or lamp shows: that of the first state whose
/// range holds its tag's value, in the language that `language` gives (from 1) for the number of
/// languages, or the object as it was placed while its tag has not been read. None while no state
/// holds the value.
std::optional<std::uint32_t> StatePicture(const formats::ObjectRecord& record,
                                          unsigned (*language)(unsigned languages));

/// Whether the tag has been read; before, the object shows as placed.
bool StateTagRead(const formats::ObjectRecord& record);

}  // namespace orvek::firmware
