/*
 * Turns the key-beep requests into sound, each left set until its sound ends or a coil forbids it:
 * the board times the valid-key beep, the caller's countdown the phases of the invalid-key beep.
 */
#include "firmware/common/beeps.h"

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"

namespace orvek::firmware {

volatile std::uint8_t ValKey = 0;
volatile std::uint8_t InValKey = 0;

namespace {

constexpr unsigned kBeeperCoil = 9;  // "Beeper On/Off"
constexpr unsigned kValidKeyCoil = 16;
constexpr unsigned kInvalidKeyCoil = 17;
constexpr std::uint16_t kValidKeySteps = 12;

bool sounding = false;
std::uint8_t beepPhase = 5;
bool beepPhaseRunning = false;

}  // namespace

void InvalidKeyBeep(volatile std::uint32_t& count, volatile std::uint8_t& flag,
                    void (*buzzer)(bool on)) {
  if (!InValKey) return;
  if (!beepPhaseRunning) {
    // Phases run from 5 down to 1: the odd ones switch the buzzer on, 4 and 2 only run the
    // countdown.
    if (beepPhase % 2 == 1) buzzer(true);
    count = 6;
    flag = 0xFF;
    beepPhaseRunning = true;
    return;
  }
  if (flag) return;
  beepPhaseRunning = false;
  if (--beepPhase == 0) {
    beepPhase = 5;
    InValKey = 0;
  }
}

void SoundKeyBeeps() {
  if (!SystemCoil(kValidKeyCoil)) ValKey = 0;
  if (!SystemCoil(kInvalidKeyCoil)) InValKey = 0;
  if (!SystemCoil(kBeeperCoil)) {
    ValKey = 0;
    InValKey = 0;
  }
  // The request stays set while the beep lasts, so this flag keeps later passes from starting it
  // again.
  if (ValKey && !sounding) {
    board::Beep(kValidKeySteps);
    sounding = true;
  } else if (sounding && !board::Beeping()) {
    ValKey = 0;
    sounding = false;
  }
}

}  // namespace orvek::firmware
