// The screen saver: the backlight goes off after the application's time without a key or touch.
#pragma once

#include <cstdint>

namespace orvek::firmware {

/// Seconds left; the tick counts it down and raises `ScreenSaver` at 0.
extern volatile std::uint16_t ScrSvrDelay;
extern volatile std::uint8_t ScreenSaver;
/// 1 from a key or touch that woke the darkened screen until it is let go: it runs no tasks.
extern volatile std::uint8_t ScrSvrAck;
/// The saver's password is enabled, as the application's settings say.
extern std::uint8_t EnableScrSvrPass;
/// 1 when the saver's end led to the password screen from a screen other than 0, for the screen
/// engine.
extern std::uint8_t ScrZeroLoaded;

/// Set where the backlight comes on again and the build redraws the screen then, which may be in
/// the tick's key scan; the screen engine's next pass takes it and starts the screen afresh.
extern volatile std::uint8_t ReturnFrmScrnSvr;

/// At start-up: the enable coil and the time from the application's header.
void ReadScrSvrInfo(bool enabled, std::uint16_t seconds);
/// At the start of every main-loop pass: adopts the application's changes to coil and time.
void UpdateScrSvrSysReg();
/// A key or a touch: restarts the time and lights the screen again.
void UpdateScrSvrInfo();
/// In every main-loop pass, after the screen saver's time may have run out.
void RunScreenSaver();

}  // namespace orvek::firmware
