// The interrupt handlers of the board's devices, which the dispatcher calls.
#pragma once

#include <cstdint>

namespace orvek::firmware::board760 {

void ServeTick();
void ServeUart(int port);
void ServeTouchPen();
void ServeTouchController();

}  // namespace orvek::firmware::board760

namespace orvek::firmware::board760 {

/// Arms the pen interrupt, on an edge or a level, for the pen going down or coming up.
void ArmPen(bool edge, bool falling);
/// Sets the synchronous serial port up for the touch controller, polled or by interrupt.
void StartTouchController(bool interrupts);
/// The battery, in tenths of a volt, as the last touch measured it.
std::uint32_t BatteryReading();
void InitScreen();

}  // namespace orvek::firmware::board760

namespace orvek::firmware::board760 {

/// Enters the calibration when a finger is held in the middle of the screen, stores it and
/// restarts; otherwise returns.
void CalibrateTouchIfAsked();

}  // namespace orvek::firmware::board760
