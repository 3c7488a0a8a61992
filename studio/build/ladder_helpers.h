// The fixed C that the compiled ladder blocks need around them: the declarations of "Ladder.h" and
// the helper functions at the head of "Ladder.c", through which block code reaches its operands.
#pragma once

#include <string>

#include "studio/build/ladder_target.h"

namespace orvek::build {

/// The whole of "Ladder.h".
std::string LadderHeaderSource(const LadderSourceSettings& settings);

/// The start of "Ladder.c", up to where the family's timer and EEPROM routines follow.
std::string LadderDefinitionsSource();

/// The helper functions, `Copy_data_section` and the head of the block dispatcher, which the
/// blocks' branches follow.
std::string LadderHelpersSource(const LadderSourceSettings& settings);

/// Clears the ladder image's zeroed data and copies its initialised data into RAM.
std::string CopyDataSectionSource();

}  // namespace orvek::build
