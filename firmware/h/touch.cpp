// The 230 line's touch screen on its later controller, driven bit by bit: X and Y are read on
// alternate 10-ms slots and the battery once every 1,000 evaluations; a position that two
// readings agree on within 2 counts is scaled by the stored calibration and posted as a key.
#include "firmware/common/key_matrix.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"

extern "C" {
extern unsigned char BootVer;
/// The stored calibration: spans and offsets of X and Y.
unsigned short Xdiff2 = 1;
unsigned short Xoffset2 = 0;
unsigned short Ydiff2 = 1;
unsigned short Yoffset2 = 0;
/// 0x55 while a calibration reads the controller itself: the scan leaves the lines alone.
volatile unsigned char CalibrationFlag = 0;
/// The battery's reading, scaled to 0 to 200.
volatile unsigned int BatVoltage = 0;
}

namespace orvek::firmware::boardh {
namespace {

namespace pins = formats::oki::touch;

constexpr std::uint16_t kLowest = 10;
constexpr std::uint16_t kHighest = 450;
constexpr std::uint16_t kBatteryEvery = 1000;
constexpr std::uint16_t kNoPosition = 0xFFFF;

/// The scan's state: 1 reads X, 2 reads Y, 3 the battery.
std::uint8_t state = 1;
std::uint16_t batteryDelay = 1;
std::uint16_t xSample = 0, ySample = 0;      // this scan's readings
std::uint16_t xPrevious = 0, yPrevious = 0;  // the scan's before
std::uint16_t xAccepted = 0, yAccepted = 0;

void Clock(bool high) { SetLine(Port::E, pins::kClockLine, high); }

std::uint16_t Word(std::uint32_t address) {
  const auto* bytes = reinterpret_cast<const volatile std::uint8_t*>(kFlashWindow + address);
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

bool Near(std::uint16_t a, std::uint16_t b) { return (a > b ? a - b : b - a) <= 2; }

/// `span` × value / `diff` − offset, 0 below the offset.
std::uint16_t Scaled(std::uint16_t value, unsigned span, std::uint16_t diff, std::uint16_t offset) {
  const unsigned scaled = span * value / diff;
  return static_cast<std::uint16_t>(scaled > offset ? scaled - offset : 0);
}

void Evaluate() {
  state = 1;
  // A reading counts once the one before it agrees within 2 counts.
  if (Near(xSample, xPrevious)) xAccepted = xSample;
  if (Near(ySample, yPrevious)) yAccepted = ySample;
  xPrevious = xSample;
  yPrevious = ySample;
  const bool pressed = xAccepted >= kLowest && xAccepted <= kHighest && yAccepted >= kLowest &&
                       yAccepted <= kHighest;
  std::uint16_t x = kNoPosition, y = kNoPosition;
  if (pressed) {
    x = Scaled(xAccepted, 125, Xdiff2, Xoffset2);
    y = Scaled(yAccepted, 24, Ydiff2, Yoffset2);
  }
  PostTouchKey(std::uint32_t{x} << 16 | y, pressed);
}

}  // namespace

void InitTchScr() {
  MakeOutput(Port::D, 1u << pins::kSelectLine);
  SetLine(Port::D, pins::kSelectLine, true);
}

void LoadTouchCalibration() {
  if (BootVer != 2) return;
  Xdiff2 = Word(pins::kCalibration);
  Xoffset2 = Word(pins::kCalibration + 2);
  Ydiff2 = Word(pins::kCalibration + 4);
  Yoffset2 = Word(pins::kCalibration + 6);
  if (Xdiff2 == 0) Xdiff2 = 1;
  if (Ydiff2 == 0) Ydiff2 = 1;
}

std::uint32_t TchCMD(std::uint8_t command) {
  MakeOutput(Port::E, 1u << pins::kClockLine | 1u << pins::kCommandLine);
  MakeInput(Port::E, 1u << pins::kAnswerLine);
  MakeOutput(Port::D, 1u << pins::kSelectLine);
  Clock(false);
  SetLine(Port::D, pins::kSelectLine, false);
  for (int bit = 7; bit >= 0; --bit) {
    SetLine(Port::E, pins::kCommandLine, (command >> bit & 1) != 0);
    Clock(true);
    Clock(false);
  }
  std::uint32_t answer = 0;
  for (int bit = 0; bit < 16; ++bit) {
    Clock(true);
    Clock(false);
    answer = answer << 1 | (Reg(gpio::Address(Port::E, gpio::kInput)) >> pins::kAnswerLine & 1);
  }
  SetLine(Port::D, pins::kSelectLine, true);
  return answer >> 4;
}

void TchScanNew() {
  if (BootVer != 2 || CalibrationFlag != 0) return;
  if (state == 1) {
    xSample = static_cast<std::uint16_t>(TchCMD(pins::kReadX) >> 3);
    state = 2;
    return;
  }
  if (state == 2) {
    ySample = static_cast<std::uint16_t>(TchCMD(pins::kReadY) >> 3);
    state = 3;
    if (--batteryDelay != 0) {
      Evaluate();
      return;
    }
    batteryDelay = kBatteryEvery;
    return;
  }
  BatVoltage = ((TchCMD(pins::kReadBattery) >> 5) * 200) >> 8;
  Evaluate();
}

}  // namespace orvek::firmware::boardh
