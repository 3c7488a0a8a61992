#include "firmware/common/beeps.h"

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"

namespace orvek::firmware {

volatile std::uint8_t validKeyBeep = 0;
volatile std::uint8_t invalidKeyBeep = 0;

namespace {

constexpr unsigned kBeeperCoil = 9;  // "Beeper On/Off"
constexpr unsigned kValidKeyCoil = 16;
constexpr unsigned kInvalidKeyCoil = 17;
constexpr std::uint16_t kValidKeySteps = 12;

bool sounding = false;

}  // namespace

void SoundKeyBeeps() {
  if (!SystemCoil(kValidKeyCoil)) validKeyBeep = 0;
  if (!SystemCoil(kInvalidKeyCoil)) invalidKeyBeep = 0;
  if (!SystemCoil(kBeeperCoil)) {
    validKeyBeep = 0;
    invalidKeyBeep = 0;
  }
  if (validKeyBeep && !sounding) {
    board::Beep(kValidKeySteps);
    sounding = true;
  } else if (sounding && !board::Beeping()) {
    validKeyBeep = 0;
    sounding = false;
  }
}

}  // namespace orvek::firmware
