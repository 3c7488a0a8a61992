// The main loop's pass, which every panel line runs once start-up is over, and the steps that a
// line adds to it.
#pragma once

#include <cstdint>

namespace orvek::firmware {

/// One pass of the main loop: the PC link, the clock and the logger once a second, the alarm scan
/// and the global tasks once the ports have been read, a screen change, the screen with its
/// tasks, keys and popups, the PLC ports, pass-through and the other services.
void Pass();

/// Where the screen-change part of the pass stands.
struct ScreenChange {
  std::uint16_t lastScreen = 0;       ///< Whose tasks ran last; 0 before the first screen.
  std::uint16_t storeLastScreen = 0;  ///< Shown before it.
  bool pending = false;               ///< Changed, and not yet shown.
  bool globalListRan = false;
};
extern ScreenChange screenChange;

// What a line adds to the pass; its board support defines them.

/// First of all in a pass.
void LinePassStart();
/// After pass-through, before the screen saver: the line's own devices.
void LinePassDevices();
/// The battery, in tenths of a volt, as the board measured it last.
std::uint32_t LineBatteryReading();
/// After the serial ports' Modbus slave answers: those of the line's other ports.
void LineSlaveResponses();
/// A new screen's poll lists are made and it is about to be prepared: a touch line holds its pen
/// off until `LineScreenShown`, so that a finger held across the change presses nothing new.
void LineScreenPreparing();
/// The new screen is drawn.
void LineScreenShown();

}  // namespace orvek::firmware
