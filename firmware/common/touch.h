// Touch points: from the controller's raw readings to the queue of points that the key tasks
// serve, and the calibration that relates the two.
#pragma once

#include <cstdint>

#include "firmware/common/variant.h"
#include "formats/flash_map.h"

namespace orvek::firmware::touch {

/// A queued point is x << 16 | y in screen coordinates; a lifted pen is all ones.
inline constexpr std::uint32_t kLifted = 0xFFFFFFFF;
inline constexpr int kQueueLength = 8;

/// Appended to by the touch interrupts, read and emptied by the key tasks, which hold the
/// interrupts back while they change it.
struct TouchQueue {
  volatile std::uint32_t entries[kQueueLength] = {kLifted, kLifted, kLifted, kLifted,
                                                  kLifted, kLifted, kLifted, kLifted};
  volatile std::uint8_t writePtr = 0;
  std::uint32_t previous = kLifted;
  std::uint8_t pressed = 0;
  std::uint8_t pressedBefore = 0;
};
extern TouchQueue KeyBufferIntrBased;

/// On the board with keys beside its touch screen: 1 while the keypad holds an accepted key, and 1
/// while the screen is touched. Each input waits while the other is held.
extern volatile std::uint8_t Key_Hold;
extern volatile std::uint8_t Touch_Hold;

/// The calibration in use, loaded at start-up. A span of 0 counts as 1.
extern formats::TouchCalibration calibration;
void LoadCalibration(const formats::TouchCalibration& stored);

/// The point that raw readings give in calibration space: crosses 40 pixels in from the left
/// and the bottom, y counted upwards. False for a reading of 0, which means the pen is up.
struct CalibratedPoint {
  int x;
  int y;
};
CalibratedPoint ToCalibrationSpace(const TouchVariant& touch, std::uint16_t rawX,
                                   std::uint16_t rawY);

/// The same point as the application sees it: origin top left, and the screen's own rotation.
raster::Point ToScreen(const Variant& variant, CalibratedPoint point, raster::Rotation rotation);
inline raster::Point ToScreen(const Variant& variant, CalibratedPoint point) {
  return ToScreen(variant, point, variant.display.rotation);
}

/// Converts and queues a reading; (0, 0) queues the lifted pen.
void Touch_CalculateLCDPoints(const Variant& variant, std::uint16_t rawX, std::uint16_t rawY);
/// Queues a point of the screen, or `kLifted`: a new point once the pen was up before it, and
/// every lift.
void QueueTouch(const Variant& variant, std::uint32_t point);
/// A point of the screen as the queue holds it, what lies left of or above the screen at its edge.
std::uint32_t QueuedPoint(raster::Point at);

/// The four stored words from the raw readings at the two crosses.
formats::TouchCalibration CalKeyCalib(const TouchVariant& touch, std::uint32_t firstX,
                                      std::uint32_t firstY, std::uint32_t secondX,
                                      std::uint32_t secondY);

/// The four bytes in which the boards with an 8-bit scan keep a calibration: the spans unsigned,
/// the offsets signed (a glass whose readings pass zero before the screen's edge has a negative
/// one), each the low byte of its word.
struct CalibrationBytes {
  std::uint8_t bytes[4];
};
CalibrationBytes ToBytes(const formats::TouchCalibration& calibration);
formats::TouchCalibration FromBytes(const std::uint8_t* bytes);

/// Whether a pair of accepted 8-bit samples is a touch: 2 to 250 across and 2 to 240 up. Outside
/// either window the pen is up.
constexpr bool IsTouchedEightBit(std::uint8_t x, std::uint8_t y) {
  return x >= 2 && x <= 250 && y >= 2 && y <= 240;
}

/// Whether two successive pressure pairs agree, so that the position between them is sound.
bool PressureIsSteady(std::uint16_t z1, std::uint16_t z2, std::uint16_t beforeZ1,
                      std::uint16_t beforeZ2);

/// The battery in tenths of a volt from the controller's 8-bit reading, and into the system
/// register and the low-battery coil.
std::uint32_t BatteryFromReading(std::uint8_t reading);
void UpdateBatteryStatus(std::uint32_t battery);

/// The raw windows within which the calibration accepts a touch.
struct RawWindow {
  std::uint16_t low;
  std::uint16_t high;
  constexpr bool Holds(std::uint16_t raw) const { return raw >= low && raw <= high; }
};
inline constexpr RawWindow kHoldX = {1661, 2459}, kHoldY = {1661, 2459};
inline constexpr RawWindow kFirstX = {75, 1473}, kFirstY = {246, 1644};
inline constexpr RawWindow kSecondX = {2743, 4741}, kSecondY = {2563, 4561};

}  // namespace orvek::firmware::touch
