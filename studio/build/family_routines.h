// The routines of "Ladder.c" whose text depends on the unit's processor: the start and expiry of
// the high-speed timer, and the bit-banged I2C routines of the retentive registers' EEPROM.
#pragma once

#include <string>

#include "studio/build/ladder_target.h"

namespace orvek::build {

/// The timer's register pointers and `QuicktickInit`, which starts the timer while `FastTimer` is
/// 1 and stops it otherwise. A disabled timer, and any timer in a simulation, gets an empty one.
std::string TimerStartRoutine(ProcessorFamily family, const HighSpeedTimerSettings& timer,
                              WriteKind kind);

/// `Quicktick`, which the panel calls when the timer has run out: it switches the timer's bit and
/// runs its block.
std::string TimerExpiryRoutine(ProcessorFamily family, const HighSpeedTimerSettings& timer);

/// `EEPROM_sequential_read`, `eeprom_page_WriteBy` and the routines below them.
std::string EepromRoutines(ProcessorFamily family);

}  // namespace orvek::build
