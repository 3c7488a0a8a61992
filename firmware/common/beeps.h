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

/// Once a 10-ms step of the tick, while `InValKey` is set: three sounds of 60 ms with 60-ms gaps,
/// timed by the tick's beep countdown (its count and run flag), which no wait shares; `buzzer`
/// switches the sound.
void InvalidKeyBeep(volatile std::uint32_t& count, volatile std::uint8_t& flag,
                    void (*buzzer)(bool on));

}  // namespace orvek::firmware
