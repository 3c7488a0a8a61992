// The 230 line's touch screen. Which controller a board carries follows from its boot loader:
// the first is read through the processor's synchronous serial unit with 8-bit readings, X and Y
// on alternate 10-ms slots, a position counting once two readings agree; the later one is driven
// bit by bit with 12-bit readings, X and Y on alternate slots and the battery once every 1,000
// evaluations, a position counting once two readings agree within 2 counts. Either is scaled by
// the stored calibration and posted as a key.
#include "firmware/common/board.h"
#include "firmware/common/key_matrix.h"
#include "firmware/common/messages.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"
#include "firmware/h/units.h"
#include "raster/shapes.h"

extern "C" {
/// Which boot loader the board carries, from its marker: 0 the first, 2 the later one.
unsigned char BootVer = 0;
/// The first controller's raw readings (X, Y), the readings before them and the accepted ones.
volatile unsigned char Dataraw[2] = {0, 0};
unsigned char Xcv = 0, Ycv = 0;
unsigned char Xpv = 0, Ypv = 0;
/// The first controller's stored calibration: spans and offsets of X and Y.
unsigned char Xdiff = 1;
unsigned char Xoffset = 0;
unsigned char Ydiff = 1;
unsigned char Yoffset = 0;
/// The later controller's stored calibration.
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

/// `span` × value / `diff` − offset, the offset signed, and 0 for a place left of the edge.
std::uint16_t Scaled(std::uint16_t value, unsigned span, std::uint16_t diff, std::uint16_t offset) {
  const int scaled = static_cast<int>(span * value / diff) - static_cast<std::int16_t>(offset);
  return static_cast<std::uint16_t>(scaled > 0 ? scaled : 0);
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
    x = Scaled(xAccepted, pins::kSpanX, Xdiff2, Xoffset2);
    y = Scaled(yAccepted, pins::kSpanY, Ydiff2, Yoffset2);
  }
  PostTouchKey(std::uint32_t{x} << 16 | y, pressed);
}

/// Slots of the tick waited for one reading, for a cross, and for a touch at the start.
constexpr std::uint32_t kCrossSlots = 644;
constexpr std::uint32_t kPressSlots = 15;
constexpr int kReleaseTries = 30;
using pins::kRecordMarker;

/// Waits up to `slots` slots of the tick for `seen`, keeping the watchdog fed.
template <typename Seen>
bool WaitFor(std::uint32_t slots, Seen seen) {
  const std::uint32_t start = board::TenMilliseconds();
  while (board::TenMilliseconds() - start < slots) {
    board::ToggleWdi();
    if (seen()) return true;
  }
  return false;
}

bool Pressed() { return xAccepted > 9 && yAccepted <= 500; }
bool Lifted() { return xAccepted <= 10 && yAccepted >= 500; }

bool WaitForRelease() {
  for (int tries = 0; tries < kReleaseTries; ++tries) {
    if (WaitFor(kPressSlots, Lifted)) return true;
  }
  return false;
}

struct RawPoint {
  std::uint16_t x = 0, y = 0;
};

/// A touch inside the box within 644 slots, then three readings of the controller's own, their
/// mean the point; none when the time runs out.
bool ReadCross(RawPoint& point) {
  const bool inside = WaitFor(kCrossSlots, [] {
    return xAccepted >= kLowest && xAccepted <= kHighest && yAccepted >= kLowest &&
           yAccepted <= kHighest;
  });
  if (!inside) return false;
  CalibrationFlag = 0x55;
  unsigned x = 0, y = 0;
  for (int reading = 0; reading < 3; ++reading) {
    x += TchCMD(pins::kReadX) >> 3;
    y += TchCMD(pins::kReadY) >> 3;
  }
  CalibrationFlag = 0;
  point = {static_cast<std::uint16_t>(x / 3), static_cast<std::uint16_t>(y / 3)};
  return true;
}

/// The display driver's calibration cross. It counts its rows up from the glass's last row and
/// stands 3 columns right of the place given, so that each cross stands where the calibration
/// maps its point: the later controller's A (35, 42) at (38, 21) and B (160, 18) at (163, 45),
/// B right of and below A as the controller's readings grow; the first controller's within 4
/// rows of (8, 11) and (183, 51). A cleared square keeps it clear of the texts beside it.
void Cross(int x, int y) {
  const raster::Canvas screen = board::Screen();
  const raster::Point middle{x + 3, screen.Bounds().bottom - y};
  screen.Fill({middle.x - 5, middle.y - 5, middle.x + 5, middle.y + 5}, MessagePaper());
  raster::DrawLine(screen, {middle.x - 4, middle.y}, {middle.x + 4, middle.y}, MessageInk());
  raster::DrawLine(screen, {middle.x, middle.y - 4}, {middle.x, middle.y + 4}, MessageInk());
  board::draw_buff();
}

void Say(std::uint8_t row, const char* text) {
  if (!ThisUnit().calibrationTexts) return;
  ShowText({0, row, formats::FontSize::Font5x7}, text);
  board::draw_buff();
}

constexpr const char* kMode = "Touchscreen Calibration Mode...";
constexpr const char* kPressCross = "Press at center of the cross...";

/// The second controller's two-point calibration, which a touch held at the start asks for.
void TSCalibrationNew() {
  if (!WaitFor(kPressSlots, Pressed)) return;
  Say(0, kMode);
  Say(2, "Release the touchscreen...    ");
  if (!WaitForRelease()) return;
  Say(2, kPressCross);
  Cross(35, 42);
  RawPoint a, b;
  if (!ReadCross(a)) return;
  ClearScreen();
  Say(0, kMode);
  Say(2, "Release the touchscreen...      ");
  if (!WaitForRelease()) return;
  Say(2, "                                ");
  Say(5, kPressCross);
  Cross(160, 18);
  if (!ReadCross(b)) return;
  ClearScreen();
  board::draw_buff();
  board::ToggleWdi();
  // Points that give no span, or a reversed one, would divide by zero or scale backwards: the
  // calibration stays as it was.
  if (b.x <= a.x || b.y <= a.y) return;
  const std::uint16_t dx = static_cast<std::uint16_t>(b.x - a.x);
  const std::uint16_t dy = static_cast<std::uint16_t>(b.y - a.y);
  // A maps to (38, 21) and B to (163, 45), the crosses' places.
  const std::uint16_t record[] = {dx,
                                  static_cast<std::uint16_t>(b.x * pins::kSpanX / dx - 163),
                                  dy,
                                  static_cast<std::uint16_t>(a.y * pins::kSpanY / dy - 21),
                                  kRecordMarker,
                                  a.x,
                                  a.y,
                                  b.x,
                                  b.y};
  auto* kept =
      reinterpret_cast<volatile std::uint16_t*>(formats::oki::hand_over::kTouchCalibration);
  for (std::size_t i = 0; i < std::size(record); ++i) kept[i] = record[i];
  board::Restart();
}

namespace first = pins::first;

/// One 8-bit reading of the first controller: the command, then two bytes clocked out of it,
/// the top 7 bits in the first and the lowest in bit 7 of the second.
std::uint8_t ReadFirst(std::uint8_t command) {
  const auto exchange = [](std::uint8_t out) {
    Reg(first::kBase + first::kBuffer) = out;
    while (Reg(first::kBase + first::kStatus) != 0) {
    }
    return static_cast<std::uint8_t>(Reg(first::kBase + first::kBuffer));
  };
  SetLine(Port::D, pins::kSelectLine, false);
  exchange(command);
  const std::uint8_t high = exchange(0);
  const std::uint8_t low = exchange(0);
  SetLine(Port::D, pins::kSelectLine, true);
  return static_cast<std::uint8_t>(high << 1 | low >> 7);
}

/// `span` × value / `diff` − offset, unsigned, and 0 for a place left of the offset.
std::uint16_t ScaledFirst(std::uint8_t value, unsigned span, std::uint8_t diff,
                          std::uint8_t offset) {
  const unsigned scaled = span * value / diff;
  return static_cast<std::uint16_t>(scaled < offset ? 0 : scaled - offset);
}

std::uint8_t firstState = 1;

void EvaluateFirst() {
  // A reading counts once the one before it is the same.
  if (Dataraw[0] == Xcv) Xpv = Dataraw[0];
  if (Dataraw[1] == Ycv) Ypv = Dataraw[1];
  Xcv = Dataraw[0];
  Ycv = Dataraw[1];
  const bool pressed = Xpv >= 10 && Xpv <= 235 && Ypv <= 240;
  std::uint16_t x = kNoPosition, y = kNoPosition;
  if (pressed) {
    x = ScaledFirst(Xpv, first::kSpanX, Xdiff, Xoffset);
    y = ScaledFirst(Ypv, first::kSpanY, Ydiff, Yoffset);
  }
  PostTouchKey(std::uint32_t{x} << 16 | y, pressed);
}

/// Waits up to `slots` slots of the tick for a raw reading inside the box, and gives it.
bool ReadCrossKey(std::uint8_t xmin, std::uint8_t ymin, std::uint8_t xmax, std::uint8_t ymax,
                  RawPoint& point) {
  return WaitFor(kCrossSlots, [&] {
    const std::uint8_t x = Dataraw[0], y = Dataraw[1];
    if (x < xmin || x > xmax || y < ymin || y > ymax) return false;
    point = {x, y};
    return true;
  });
}

/// The first controller's two-point calibration, which a touch held at the middle of the screen
/// at the start asks for: crosses at (5, 48) and (180, 8), each waited for in its own box of
/// readings, so that B always lies right of A and beyond it in Y.
void TSCalibration() {
  // The scan reads X and Y on two slots; the reading then standing decides.
  const std::uint32_t start = board::TenMilliseconds();
  while (board::TenMilliseconds() - start < 3) board::ToggleWdi();
  const std::uint8_t x = Dataraw[0], y = Dataraw[1];
  if (x < 110 || x > 150 || y < 170 || y > 210) return;
  RawPoint a, b;
  Cross(5, 48);
  if (!ReadCrossKey(24, 150, 44, 170, a)) return;
  Cross(180, 8);
  if (!ReadCrossKey(180, 200, 230, 240, b)) return;
  board::ToggleWdi();
  // A maps to (8, 11) and B to (183, 51).
  const auto dx = static_cast<std::uint8_t>(b.x - a.x);
  const auto dy = static_cast<std::uint8_t>(b.y - a.y);
  const std::uint8_t record[] = {
      dx,
      static_cast<std::uint8_t>(b.x * first::kSpanX / dx + 73),
      dy,
      static_cast<std::uint8_t>(a.y * first::kSpanY / dy - 11),
      static_cast<std::uint8_t>(kRecordMarker),
  };
  auto* kept = reinterpret_cast<volatile std::uint8_t*>(formats::oki::hand_over::kTouchCalibration);
  for (std::size_t i = 0; i < std::size(record); ++i) kept[i] = record[i];
  board::Restart();
}

}  // namespace

void TchCaliberation230() {
  if (BootVer == 0) TSCalibration();
  if (BootVer == 2) TSCalibrationNew();
}

void InitTchScr() {
  MakeOutput(Port::D, 1u << pins::kSelectLine);
  SetLine(Port::D, pins::kSelectLine, true);
  Reg(first::kBase + first::kControl) = first::kControlValue;
  SetBits(formats::oki::pins::kFunction, first::kPins);
}

void TchScan() {
  if (BootVer != 0) return;
  if (firstState == 1) {
    Dataraw[0] = ReadFirst(first::kReadX);
    firstState = 2;
    return;
  }
  Dataraw[1] = ReadFirst(first::kReadY);
  firstState = 1;
  EvaluateFirst();
}

void LoadTouchCalibration() {
  if (BootVer == 0) {
    const auto* bytes =
        reinterpret_cast<const volatile std::uint8_t*>(kFlashWindow + pins::kCalibration);
    Xdiff = bytes[0] != 0 ? bytes[0] : 1;
    Xoffset = bytes[1];
    Ydiff = bytes[2] != 0 ? bytes[2] : 1;
    Yoffset = bytes[3];
    return;
  }
  if (BootVer != 2) return;
  Xdiff2 = Word(pins::kCalibration);
  Xoffset2 = Word(pins::kCalibration + 2);
  Ydiff2 = Word(pins::kCalibration + 4);
  Yoffset2 = Word(pins::kCalibration + 6);
  if (Xdiff2 == 0) Xdiff2 = 1;
  if (Ydiff2 == 0) Ydiff2 = 1;
}

std::uint32_t TchCMD(std::uint8_t command) {
  ClearBits(formats::oki::pins::kFunction, first::kPins);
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
