// Start-up and the main loop of the 760 line.
#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/flash_blocks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/touch.h"
#include "firmware/common/wait.h"
#include "formats/application_header.h"

extern "C" void MMUEnable();

namespace orvek::firmware::board760 {

extern std::uint8_t mmuEnabled;

namespace {

using formats::FontSize;

constexpr unsigned kScanTimeRegister = 17;
volatile std::uint8_t initialised = 0;
board::ResetCause resetCause = board::ResetCause::Unknown;

bool AreaHoldsDownload(const formats::FlashArea& area) {
  return formats::HoldsDownload(area, board::Flash(area.start));
}

const formats::ApplicationHeader& Header() {
  return formats::RecordAt<formats::ApplicationHeader>(
      board::Flash(ThisBuild().flash->application.start));
}

void PrepareBoard() {
  InitializeMemoryMap();
  StartTouchController(false);
  resetCause = board::TakeResetCause();
  Reg(kStaticBank3Config) = kStaticBank3Value;
  Reg(DirectionOf(Port::C)) = Reg(DirectionOf(Port::B)) & ~1u;
  InitScreen();
  MakeOutput(Port::A, 1u << kBacklightPinA);
  board::SetBacklight(true);
  ClearScreen();
  if (resetCause != board::ResetCause::Unknown) CalibrateTouchIfAsked();
  if (!mmuEnabled) MMUEnable();
}

/// Starts the ladder image's data, then the tick, the ports and the clock.
void StartHardware() {
  const LadderEntry ladder = reinterpret_cast<LadderEntry>(
      reinterpret_cast<std::uintptr_t>(board::Flash(ThisBuild().flash->ladder.start)));
  ladder(static_cast<std::uint32_t>(formats::ExecuteLogicCommand::Initialise), nullptr);

  touch::LoadCalibration(formats::RecordAt<formats::TouchCalibration>(
      board::Flash(ThisBuild().flash->touchCalibration.start)));
  MakeOutput(Port::A, 1u << kClockEnablePinA | 1u << kSerialClockPinA | 1u << kSerialDataPinA);
  StartTick();
  board::OpenForPcLink(2);
  board::OpenForPcLink(1);
  clock::Start();
  timeBase.ladder = ladder;
}

void CheckApplication() {
  ClearScreen();
  ShowText({2, 3, FontSize::Font5x7}, "Reading setup information...");
  if (!AreaHoldsDownload(ThisBuild().flash->application)) ShowMissingApplication();
  ClearScreen();
  if (Header().extension.orientation != ThisBuild().acceptedOrientation) ShowOrientationMismatch();
  ShowText({30, 3, FontSize::Font5x7}, "done !");
  WaitTenMilliseconds(20);
}

void StartRunning() {
  board::StartWatchdog();
  InitMsg();
  ReadScreenSaverSettings(Header().unit.screenSaverEnabled != 0, Header().unit.screenSaverSeconds);
  clock::Refresh();
  StartTouchController(true);
  ArmPen(false, false);
  initialised = 1;
}

void Pass() {
  timeBase.mainLoopTicks = 0;
  AdoptScreenSaverChanges();
  board::KickWatchdog();
  pclink::Serve();
  if (timeBase.secondPassed) {
    clock::PulseChanges();
    timeBase.secondPassed = 0;
  }
  board::KickWatchdog();
  RunScreenSaver();
  touch::PublishBattery(BatteryReading());
  SetSystemRegister(kScanTimeRegister, static_cast<std::uint16_t>(timeBase.mainLoopTicks));
}

}  // namespace
}  // namespace orvek::firmware::board760

int main() {
  using namespace orvek::firmware;
  using namespace orvek::firmware::board760;
  PrepareBoard();
  if (!AreaHoldsDownload(ThisBuild().flash->ladder)) ShowMissingLadder();
  StartHardware();
  CheckApplication();
  StartRunning();
  for (;;) Pass();
}
