// The screen engine: shows the screen whose number stands in system register 5, drawing its
// objects and those of its associated screen on every pass, and a protected screen only after
// its password. The main loop validates a change of the number and calls `InitScreenPara`.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/common/line_limits.h"
#include "firmware/common/object_renderers.h"
#include "formats/screen_record.h"

namespace orvek::firmware {

/// The most objects of a screen and its associated screen whose drawing is remembered; further
/// objects are drawn on every pass.
inline constexpr unsigned kRememberedObjects = kLineLimits.rememberedObjects;

/// Zero at start-up, so that it takes no initialised data; `InitScreenPara` starts each screen.
struct ScreenState {
  bool screenFound = false;  ///< The screen register names an existing screen.
  bool newScreen = false;    ///< The next pass starts the screen from a cleared display.
  bool updateScr = false;    ///< The whole screen is being drawn this pass.
  bool notDefinedShown = false;
  bool powerUp = false;  ///< A screen has been drawn since power-on.
  const formats::ScreenRecord* screen = nullptr;
  std::uint8_t background = 0;
  formats::PrintMode printType = formats::PrintMode::DisplayOnly;

  // The password of a protected screen.
  bool passwordScreenUp = false;
  std::uint16_t askedPassword = 0;
  bool passverify = false;           ///< The current screen's password has been given.
  std::uint16_t lastScreen = 0;      ///< The protected screen that asked.
  std::uint16_t previousScreen = 0;  ///< Where an abort returns to.
  std::uint16_t tempscreen = 0;      ///< The last screen shown other than the password screen.

  bool printedOnce = false;  ///< The screen was printed since it was entered.
  bool flash = false;        ///< Carries the blink phase from one object to the next.
  DrawnObject drawn[kRememberedObjects];
};
extern ScreenState screenState;

/// The screen register, system register 5.
std::uint16_t CurrentScreen();
void SetCurrentScreen(std::uint16_t number);

/// Whether the screen register names a screen of the application; the engine shows it only then.
bool ValidateScreenNumber();

/// Per-screen reset, before a new screen is shown.
void InitScreenPara();

/// Once per main-loop pass: draws the current screen, or shows "Screen not defined " for one to
/// two seconds when the number names none.
void DisplayScreen();

/// Asks the trend windows to start afresh; each counts the asks it has drawn.
void RequestTrendRedraw();
std::uint8_t TrendRedraws();

/// Draws the objects of a screen record onto a target, `drawn` remembering what each left (the
/// objects past its end are drawn on every pass). Returns how many wrote.
unsigned show_screenobj(const formats::ScreenRecord& screen, std::span<DrawnObject> drawn,
                        const RenderTarget& target);

/// Lays out the current screen. Returns the number of pixels' worth of objects drawn: 0 when
/// nothing changed.
unsigned show_screen();

/// Prints the current screen on the ports that the application gives a printer.
void PrintData();

/// Whether a task or an entry may change the screen, or write the screen register: not while the
/// password screen is up, which only its password or its abort leaves.
bool ScreenChangesAllowed();

/// Whether the password of screen `number` has been given, and the screen not left since: a
/// password opens only the screen that asked for it, and `InitScreenPara` forgets it on leaving.
bool PasswordGivenFor(std::uint16_t number);

/// A password typed on the password screen: the asked one opens the protected screen.
bool AcceptPassword(std::uint16_t typed);
/// Leaves the password screen for the screen before it.
void AbortPassword();

}  // namespace orvek::firmware
