// The beeps that acknowledge a valid or an invalid key.
#pragma once

#include <cstdint>

namespace orvek::firmware {

/// Set by the key tasks; the main loop sounds and clears the valid-key beep, the tick the
/// invalid-key beep.
extern volatile std::uint8_t ValKey;
extern volatile std::uint8_t InValKey;

/// Once a main-loop pass: drops the requests that the application's beeper coils forbid, and
/// sounds the valid-key beep, 120 ms.
void SoundKeyBeeps();

}  // namespace orvek::firmware
