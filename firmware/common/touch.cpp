/*
 * Turns raw pen readings into queue entries and works out the calibration that this needs.
 * Touch_CalculateLCDPoints scales a reading with ToCalibrationSpace, rotates it with ToScreen,
 * packs it with QueuedPoint and passes it to QueueTouch, which decides from the state its last
 * call left whether the point enters KeyBufferIntrBased. Until LoadCalibration has run, the spans
 * are 1 and the positions mean nothing. The pressure test and the battery conversion stand apart
 * from this path.
 */
#include "firmware/common/touch.h"

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/screen_saver.h"

namespace orvek::firmware::touch {

TouchQueue KeyBufferIntrBased;
volatile std::uint8_t Key_Hold = 0;
volatile std::uint8_t Touch_Hold = 0;
formats::TouchCalibration calibration = {1, 0, 1, 0};

namespace {

constexpr std::uint32_t kUnsigned(const formats::Le32& word) { return word; }

// The offset is signed: a glass whose readings would pass zero before the screen's edge has a
// negative one.
int Scaled(std::uint16_t raw, int span, std::uint32_t divisor, std::uint32_t offset) {
  // Multiplying first keeps the fraction that dividing first would lose. With raw 2000, span 320,
  // divisor 2500 and offset 20, 640000 / 2500 is 256 and the result 236.
  const std::uint32_t scaled = std::uint32_t{raw} * static_cast<std::uint32_t>(span) / divisor;
  // The word holds a negative offset in two's complement. The 64-bit subtraction keeps the sign
  // without overflow.
  const std::int64_t shifted = std::int64_t{scaled} - static_cast<std::int32_t>(offset);
  return shifted > 0 ? static_cast<int>(shifted) : 0;
}

void Append(std::uint32_t point) {
  // A full queue drops the new point and keeps the older ones.
  if (KeyBufferIntrBased.writePtr >= kQueueLength) return;
  KeyBufferIntrBased.entries[KeyBufferIntrBased.writePtr] = point;
  KeyBufferIntrBased.writePtr = static_cast<std::uint8_t>(KeyBufferIntrBased.writePtr + 1);
}

}  // namespace

void LoadCalibration(const formats::TouchCalibration& stored) {
  calibration = stored;
  // Scaled divides by the spans, so neither may stay 0.
  if (kUnsigned(calibration.xSpan) == 0) calibration.xSpan = 1;
  if (kUnsigned(calibration.ySpan) == 0) calibration.ySpan = 1;
}

CalibratedPoint ToCalibrationSpace(const TouchVariant& touch, std::uint16_t rawX,
                                   std::uint16_t rawY) {
  return {Scaled(rawX, touch.span.width, calibration.xSpan, calibration.xOffset),
          Scaled(rawY, touch.span.height, calibration.ySpan, calibration.yOffset)};
}

raster::Point ToScreen(const Variant& variant, CalibratedPoint point, raster::Rotation rotation) {
  const raster::Size size = variant.display.frame;
  // The calibration counts y from the bottom of the frame.
  const raster::Point frame = {point.x, size.height - point.y};
  switch (rotation) {
    case raster::Rotation::Clockwise:
      // On a frame 320 wide, the frame point (10, 20) becomes (20, 309).
      return {frame.y, size.width - 1 - frame.x};
    case raster::Rotation::Half:
      return {size.width - 1 - frame.x, size.height - 1 - frame.y};
    case raster::Rotation::CounterClockwise:
      return {size.height - 1 - frame.y, frame.x};
    default:
      return frame;
  }
}

namespace {

/// On a board with keys beside its screen, points and lifts take turns in the queue.
bool TakesTurn(std::uint32_t point) {
  const std::uint8_t at = KeyBufferIntrBased.writePtr;
  const bool liftBefore = at == 0 || KeyBufferIntrBased.entries[at - 1] == kLifted;
  if (point == kLifted) return at == 0 || !liftBefore;
  // Besides following a lift, a point needs a free slot that still reads kLifted, so whoever
  // empties the queue has to put kLifted back into the entries. The length test comes first
  // because a full queue has no entry at this index.
  return at == 0 || (at < kQueueLength && KeyBufferIntrBased.entries[at] == kLifted && liftBefore);
}

}  // namespace

void Touch_CalculateLCDPoints(const Variant& variant, std::uint16_t rawX, std::uint16_t rawY) {
  // A key held on the keypad holds the screen back.
  if (variant.input == Input::TouchAndKeypad && Key_Hold != 0) return;
  // A zero on either axis alone is enough to count as a lift.
  if (rawX == 0 || rawY == 0) {
    QueueTouch(variant, kLifted);
    return;
  }
  const CalibratedPoint point = ToCalibrationSpace(variant.touch, rawX, rawY);
  QueueTouch(variant, QueuedPoint(ToScreen(variant, point, board::ScreenRotation())));
}

std::uint32_t QueuedPoint(raster::Point at) {
  // Clamping also keeps a point off the lift code: unclamped, (-1, -1) would pack to all ones. The
  // point (100, 50) packs to 0x00640032.
  at.x = at.x < 0 ? 0 : at.x;
  at.y = at.y < 0 ? 0 : at.y;
  return std::uint32_t(at.x) << 16 | std::uint32_t(at.y);
}

void QueueTouch(const Variant& variant, std::uint32_t point) {
  const bool keysToo = variant.input == Input::TouchAndKeypad;
  // Returning here leaves previous and the pressed flags as they were before the key was held.
  if (keysToo && Key_Hold != 0) return;
  if (point != kLifted) {
    KeyBufferIntrBased.pressed = 0xFF;
    UpdateScrSvrInfo();
  } else {
    KeyBufferIntrBased.pressed = 0;
  }
  if (keysToo) Touch_Hold = point != kLifted ? 1 : 0;
  // Only the first point of a press qualifies. The readings lift, A, B, lift queue lift, A, lift,
  // so a pen dragged across the screen adds nothing after A.
  const bool appended = point == kLifted || (point != KeyBufferIntrBased.previous &&
                                             KeyBufferIntrBased.pressedBefore == 0);
  if (appended && (!keysToo || TakesTurn(point))) Append(point);
  // The state advances even when nothing was appended, so a press that met a full queue is not
  // tried again until the pen has been lifted.
  KeyBufferIntrBased.previous = point;
  KeyBufferIntrBased.pressedBefore = KeyBufferIntrBased.pressed;
}

// Chooses the offsets so that the second cross lands on calibrationOrigin and the first one a
// touch span before it. With width 240, origin 280 and readings 900 and 3300, the span is 2400 and
// the offset 330 - 280 = 50. Scaled then gives 40 and 280. The two readings must differ on both
// axes, because the spans divide here too.
formats::TouchCalibration CalKeyCalib(const TouchVariant& touch, std::uint32_t firstX,
                                      std::uint32_t firstY, std::uint32_t secondX,
                                      std::uint32_t secondY) {
  const std::uint32_t spanX = secondX - firstX;
  const std::uint32_t spanY = secondY - firstY;
  const auto origin = [](int distance, std::uint32_t second, std::uint32_t span, int subtract) {
    // A negative result wraps in unsigned arithmetic, and Scaled reads it back as signed.
    return static_cast<std::uint32_t>(distance) * second / span -
           static_cast<std::uint32_t>(subtract);
  };
  return {.xSpan = spanX,
          .xOffset = origin(touch.span.width, secondX, spanX, touch.calibrationOrigin.x),
          .ySpan = spanY,
          .yOffset = origin(touch.span.height, secondY, spanY, touch.calibrationOrigin.y)};
}

// Only spans up to 255 and offsets from -128 to 127 survive the trip through the bytes.
CalibrationBytes ToBytes(const formats::TouchCalibration& calibration) {
  const auto low = [](const formats::Le32& word) {
    return static_cast<std::uint8_t>(std::uint32_t{word});
  };
  return {{low(calibration.xSpan), low(calibration.xOffset), low(calibration.ySpan),
           low(calibration.yOffset)}};
}

formats::TouchCalibration FromBytes(const std::uint8_t* bytes) {
  const auto offset = [](std::uint8_t byte) {
    // Widening through int8_t restores the sign: 0xFB becomes -5, stored as 0xFFFFFFFB.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(byte)));
  };
  return {.xSpan = bytes[0],
          .xOffset = offset(bytes[1]),
          .ySpan = bytes[2],
          .yOffset = offset(bytes[3])};
}

bool PressureIsSteady(std::uint16_t z1, std::uint16_t z2, std::uint16_t beforeZ1,
                      std::uint16_t beforeZ2) {
  const auto near = [](int a, int b) { return a - b <= 300 && b - a <= 300; };
  // Agreement alone is not enough. An earlier pair with z2 at 4000 or more and z1 at 96 or less is
  // rejected, even if the new pair equals it.
  return near(z1, beforeZ1) && near(z2, beforeZ2) && (beforeZ2 < 4000 || beforeZ1 > 96);
}

std::uint32_t BatteryFromReading(std::uint8_t reading) {
  return std::uint32_t{reading} * 200 / 256;
}

void UpdateBatteryStatus(std::uint32_t battery) {
  SetSystemRegister(7, static_cast<std::uint16_t>(battery));
  // The coil is on below 2.2 V. A reading of 28 gives 21 and sets it, while 29 gives 22 and clears
  // it.
  SetSystemCoil(10, battery < 22);
}

}  // namespace orvek::firmware::touch
