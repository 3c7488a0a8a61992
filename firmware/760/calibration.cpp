// The touch calibration that a finger held in the middle of the screen at power-up asks for.
#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "firmware/760/variants.h"
#include "firmware/common/board.h"
#include "firmware/common/messages.h"
#include "firmware/common/touch.h"

extern "C" void MMUDisable();

namespace orvek::firmware::board760 {
namespace {

using formats::FontSize;

constexpr int kHoldReadings = 1024;
constexpr int kCrossReadings = 4096;
constexpr int kSettleReadings = 901;
constexpr raster::Colour kCrossInk = 0;
constexpr raster::Colour kHoldInk = 0x39;

void EmptyLoop(int turns) {
  for (int i = 0; i < turns; ++i) asm volatile("");
}

void TS_PrintPlus(raster::Point at, raster::Colour colour) {
  const raster::Canvas screen = board::Screen();
  screen.Fill(raster::Rect::Between({at.x - 10, at.y - 1}, {at.x + 10, at.y + 1}), colour);
  screen.Fill(raster::Rect::Between({at.x - 1, at.y - 9}, {at.x + 1, at.y + 9}), colour);
  screen.Fill(raster::Rect::Between(at, at), MessagePaper());
  // A build that draws off the screen shows the cross only once the buffer is turned into the
  // frame.
  board::draw_buff();
}

/// Where a cross goes on the screen, so that it stands on the glass where its readings are looked
/// for: a grey panel mounted half round turns its screen, not its glass.
raster::Point OnTheGlass(raster::Point at) {
  const Variant& build = ThisBuild();
  if (board::ScreenRotation() == build.display.rotation) return at;
  raster::Size size = build.display.frame;
  if (build.display.rotation == raster::Rotation::Clockwise ||
      build.display.rotation == raster::Rotation::CounterClockwise) {
    size = {size.height, size.width};
  }
  return {size.width - 1 - at.x, size.height - 1 - at.y};
}

std::uint16_t Read(TouchReading reading) {
  board::ToggleWdi();
  return board::ReadTouch(reading);
}

/// Waits for a touch within the windows, then takes the last of many readings of each axis.
bool TakeCross(const touch::RawWindow& xs, const touch::RawWindow& ys, TextPlace prompt,
               const char* text, std::uint32_t& x, std::uint32_t& y) {
  for (int reading = 0; reading < kCrossReadings; ++reading) {
    if (!xs.Holds(Read(TouchReading::X)) || !ys.Holds(Read(TouchReading::Y))) continue;
    ShowText(prompt, text);
    for (int i = 0; i < kSettleReadings; ++i) x = Read(TouchReading::X);
    for (int i = 0; i < kSettleReadings; ++i) y = Read(TouchReading::Y);
    ShowText(prompt, "                             ");
    return true;
  }
  ClearScreen();
  return false;
}

void RunPlusFromTo(raster::Point from, raster::Point to) {
  raster::Point at = from;
  // In steps of 14 to the right and 10 up, as far as the second cross.
  while (at.x + 14 <= to.x && at.y - 10 >= to.y) {
    TS_PrintPlus(at, kCrossInk);
    EmptyLoop(5000);
    TS_PrintPlus(at, MessagePaper());
    at = {at.x + 14, at.y - 10};
  }
  TS_PrintPlus(to, kCrossInk);
}

[[noreturn]] void Store(const formats::TouchCalibration& words) {
  const formats::FlashArea& area = ThisBuild().flash->touchCalibration;
  auto* staging = reinterpret_cast<formats::TouchCalibration*>(ThisBoard().calibrationStaging);
  *staging = words;
  board::StopInterrupts();
  DisDealyTimer();
  MMUDisable();
  board::EraseFlashBlock(area.start);
  board::ProgramFlash(area.start, formats::BytesOf(*staging));
  board::Restart();
}

}  // namespace

void SPI_TouchScreenCalibration() {
  const TouchVariant& variant = ThisBuild().touch;
  const CalibrationTexts& texts = *ThisBoard().calibrationTexts;
  const raster::Point firstCross = OnTheGlass(variant.firstCross);
  const raster::Point secondCross = OnTheGlass(variant.secondCross);
  const TextPlace hold = texts.hold;
  for (int reading = 0; reading < kHoldReadings; ++reading) {
    if (!touch::kHoldX.Holds(Read(TouchReading::X)) ||
        !touch::kHoldY.Holds(Read(TouchReading::Y))) {
      if (reading > 0) ShowText(hold, "                                                    ");
      return;
    }
    if (reading == 0) ShowText(hold, "Hold to Enter Touch-Screen Calibration", kHoldInk);
  }
  ClearScreen();
  ShowText(texts.title, "TouchScreen Calibration Mode");
  ShowText(texts.firstPrompt, "Touch the cross with stylus");
  TS_PrintPlus(firstCross, kCrossInk);

  std::uint32_t firstX = 0, firstY = 0, secondX = 0, secondY = 0;
  if (!TakeCross(touch::kFirstX, touch::kFirstY, texts.firstValid, "Valid Point Keep Pressing....",
                 firstX, firstY)) {
    return;
  }
  ShowText(texts.firstPrompt, "                           ");
  if (variant.crossMoves) {
    RunPlusFromTo(firstCross, secondCross);
  } else {
    TS_PrintPlus(firstCross, MessagePaper());
    TS_PrintPlus(secondCross, kCrossInk);
  }
  EmptyLoop(1280);
  ShowText(texts.secondPrompt, "Touch the cross with stylus");
  if (!TakeCross(touch::kSecondX, touch::kSecondY, texts.secondValid,
                 "Valid Point Keep Pressing...", secondX, secondY)) {
    return;
  }
  TS_PrintPlus(secondCross, MessagePaper());
  ShowText(texts.secondPrompt, "                           ");
  ShowText(texts.done, "Calibration Completed.....Restarting !!");
  Store(touch::CalKeyCalib(variant, firstX, firstY, secondX, secondY));
}

}  // namespace orvek::firmware::board760
