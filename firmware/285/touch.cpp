// The touch screen: the controller on the synchronous serial port, its 5-ms scan into the queue
// of touch points, the battery, and the two services that a finger offers at power-up: the
// calibration and the erase of the application.
#include "firmware/common/touch.h"

#include "firmware/285/board_285.h"
#include "firmware/285/registers.h"
#include "firmware/285/variants.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/messages.h"
#include "firmware/common/time_base.h"
#include "raster/shapes.h"

namespace orvek::firmware::board285 {
namespace {

using formats::FontSize;

constexpr std::uint32_t kSpiPins = 0xC;
constexpr std::uint32_t kSpiControl0 = 0x707;  // 8-bit frames.
constexpr std::uint32_t kSpiPrescale = 0xF0;
constexpr std::uint32_t kSpiControl1 = 0x10;
constexpr std::uint8_t kRs485Line1 = 1u << line::kRs485Port1;
constexpr std::uint16_t kBatteryPeriod = 1000;
constexpr std::uint16_t kHysteresis = 3;

/// The scan's state: which conversion comes next, and what the evaluation last accepted.
struct Scan {
  std::uint8_t step = 0;  ///< 0 X, 1 Y, 2 the battery, 3 evaluate.
  std::uint16_t batteryDelay = 1;
  volatile std::uint32_t battery = 0;
  std::uint8_t lastX = 0, lastY = 0;                   ///< The raw values of the evaluation before.
  volatile std::uint8_t acceptedX = 0, acceptedY = 0;  ///< Twice alike.
  std::int32_t reportedX = 0, reportedY = 0;
};
constinit Scan scan;

/// The raw samples of X, Y and the battery, where the scan keeps them in internal RAM.
volatile std::uint8_t* Samples() { return reinterpret_cast<volatile std::uint8_t*>(kTouchSamples); }

/// One conversion in 8-bit mode: the command, then a byte that clocks back the result's upper
/// seven bits; its lowest bit, which a third byte would bring, is left at 0.
std::uint8_t Convert(std::uint8_t command) {
  const auto transfer = [](std::uint8_t byte) {
    Reg(spi::kBase + spi::kData) = byte;
    while (Reg(spi::kBase + spi::kStatus) & spi::kBusy) {
    }
    std::uint32_t read = 0;
    while (Reg(spi::kBase + spi::kStatus) & spi::kReceiveNotEmpty) {
      read = Reg(spi::kBase + spi::kData);
    }
    return static_cast<std::uint8_t>(read);
  };
  transfer(command);
  return static_cast<std::uint8_t>(transfer(0) << 1);
}

/// Selects or frees the controller. Port A also carries port 1's RS-485 line, which the serial
/// interrupt turns: the change holds the interrupts back.
void Select(bool on) {
  board::InterruptsHeld held;
  const std::uint32_t data = Reg(gpio::kRegisters[gpio::A].data);
  Reg(gpio::kRegisters[gpio::A].data) =
      on ? (data & kRs485Line1) : (data | 1u << line::kTouchSelect);
}

/// The axis in calibration space, which counts from the crosses' corner, up to its limit.
std::int32_t Limited(int value, int limit) { return value > limit ? limit : value; }

/// A new position only once it has moved more than the hysteresis.
void Follow(std::int32_t& reported, std::int32_t value) {
  if (value > reported + kHysteresis || value < reported - kHysteresis) reported = value;
}

void Evaluate() {
  const std::uint8_t x = Samples()[0];
  const std::uint8_t y = Samples()[1];
  if (x == scan.lastX) scan.acceptedX = x;
  if (y == scan.lastY) scan.acceptedY = y;
  scan.lastX = x;
  scan.lastY = y;
  const Variant& build = ThisBuild();
  // Out of its window on either axis, the pen is up.
  if (!touch::IsTouchedEightBit(scan.acceptedX, scan.acceptedY)) {
    if (touch::KeyBufferIntrBased.previous != touch::kLifted)
      touch::QueueTouch(build, touch::kLifted);
    return;
  }
  const touch::CalibratedPoint point =
      touch::ToCalibrationSpace(build.touch, scan.acceptedX, scan.acceptedY);
  Follow(scan.reportedX, Limited(point.x, build.display.frame.width));
  Follow(scan.reportedY, Limited(point.y, build.display.frame.height));
  touch::QueueTouch(build, touch::QueuedPoint(touch::ToScreen(
                               build, {scan.reportedX, scan.reportedY}, board::ScreenRotation())));
}

// The services at power-up wait on the tick's general delay, in 10-ms steps.
void StartDelay(std::uint32_t steps) { timeBase.beep = {.count = steps, .flag = 0xFF}; }
bool DelayRunning() { return timeBase.beep.flag != 0; }

bool Within(std::uint8_t x, std::uint8_t y, int x1, int x2, int y1, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

void Cross(raster::Point centre) {
  const raster::Canvas screen = board::Screen();
  raster::DrawLine(screen, {centre.x - 8, centre.y + 8}, {centre.x + 8, centre.y - 8},
                   MessageInk());
  raster::DrawLine(screen, {centre.x - 8, centre.y - 8}, {centre.x + 8, centre.y + 8},
                   MessageInk());
}

/// A finger held in the middle of the screen while the panel starts.
bool ReadCalibKey() {
  StartDelay(500);
  return Within(Samples()[0], Samples()[1], 85, 140, 75, 140);
}

/// Waits up to 6.44 s for an accepted sample inside the window.
bool ReadCrossKey(int x1, int y1, int x2, int y2, std::uint8_t& x, std::uint8_t& y) {
  StartDelay(644);
  while (DelayRunning()) {
    board::ToggleWdi();
    if (Within(scan.acceptedX, scan.acceptedY, x1, x2, y1, y2)) {
      x = scan.acceptedX;
      y = scan.acceptedY;
      return true;
    }
  }
  return false;
}

void CalibrationScreen(const CalibrationPlaces& places, int cross) {
  ClearScreen();
  DispMsg(places.mode[cross], Message::CalibrationMode);
  DispMsg(places.prompt[cross], Message::TouchHere);
  Cross(places.cross[cross]);
}

/// Stores the calibration that the two crosses give, in place of the old one, and restarts.
[[noreturn]] void StoreCalibration(std::uint8_t firstX, std::uint8_t firstY, std::uint8_t secondX,
                                   std::uint8_t secondY) {
  const Variant& build = ThisBuild();
  const formats::TouchCalibration words =
      touch::CalKeyCalib(build.touch, secondX, secondY, firstX, firstY);
  const touch::CalibrationBytes stored = touch::ToBytes(words);
  DisDealyTimer();
  const std::uint32_t block = build.flash->touchCalibration.start;
  if (ClearMemOk == Guard::StartUp) {
    ClearMemOk = Guard::Spent;
    if (board::EraseFlashBlock(block)) board::ProgramFlash(block, stored.bytes);
  }
  ClearScreen();
  ShowText({2, 3, FontSize::Font5x7}, "Calibration Completed");
  InitTimerInt();
  StartDelay(84);
  while (DelayRunning()) board::ToggleWdi();
  board::Restart();
}

/// The two crosses; nothing is stored when either is not touched in time, or when both touches
/// fall on one place of an axis.
void Calibrate() {
  const CalibrationPlaces& places = ThisBoard().calibration;
  std::uint8_t firstX = 0, firstY = 0, secondX = 0, secondY = 0;
  CalibrationScreen(places, 0);
  if (!ReadCrossKey(160, 150, 240, 190, firstX, firstY)) return;
  CalibrationScreen(places, 1);
  if (!ReadCrossKey(20, 30, 55, 60, secondX, secondY)) return;
  if (firstX == secondX || firstY == secondY) return;
  StoreCalibration(firstX, firstY, secondX, secondY);
}

/// A finger held for 5 s at the bottom right of the landscape glass, then lifted within 5 s more.
bool ReadAppEraseKeys() {
  StartDelay(500);
  while (DelayRunning()) {
    board::ToggleWdi();
    if (!Within(scan.acceptedX, scan.acceptedY, 160, 240, 160, 210)) return false;
  }
  SetPin(gpio::F, line::kRunLamp, false);
  StartDelay(500);
  while (DelayRunning()) {
    board::ToggleWdi();
    if (!Within(scan.acceptedX, scan.acceptedY, 180, 240, 160, 200)) return true;
  }
  return false;
}

bool ReadConfirmKeys() {
  StartDelay(500);
  while (DelayRunning()) {
    board::ToggleWdi();
    if (Within(Samples()[0], Samples()[1], 170, 240, 10, 50)) return true;
  }
  return false;
}

void OfferErase() {
  if (!ReadAppEraseKeys()) return;
  ClearScreen();
  for (const auto& [row, message] :
       {std::pair{10, Message::ConfirmErase}, std::pair{11, Message::ErasePressing},
        std::pair{12, Message::EraseCorner}}) {
    DispMsg({15, static_cast<std::uint8_t>(row), FontSize::Font5x7}, message);
  }
  if (ReadConfirmKeys()) {
    *reinterpret_cast<volatile std::uint8_t*>(hand_over::kEraseRequest) =
        hand_over::kEraseApplication;
    ClearScreen();
    DispMsg({2, 3, FontSize::Font5x7}, Message::ErasingApplication);
    DispMsg({2, 4, FontSize::Font5x7}, Message::ErasePleaseWait);
    SetPin(gpio::F, line::kRunLamp, true);
    board::Restart();
  }
  SetPin(gpio::F, line::kRunLamp, true);
}

}  // namespace

void InitSPIPort() {
  Reg(kPinConfiguration + 0x14) = kSpiPins;
  Reg(system::kPeripheralClock2) = 0;
  {
    board::InterruptsHeld held;
    Reg(gpio::kRegisters[gpio::A].direction) =
        (Reg(gpio::kRegisters[gpio::A].direction) & kRs485Line1) | 1u << line::kTouchSelect;
    Reg(gpio::kRegisters[gpio::A].data) =
        (Reg(gpio::kRegisters[gpio::A].data) & kRs485Line1) | 1u << line::kTouchSelect;
  }
  Reg(spi::kBase + spi::kControl0) = kSpiControl0;
  Reg(spi::kBase + spi::kPrescale) = kSpiPrescale;
  Reg(spi::kBase + spi::kControl1) = kSpiControl1;
}

void TchScan() {
  namespace command = formats::board285::touch;
  static constexpr std::uint8_t kCommands[] = {command::kReadX, command::kReadY,
                                               command::kReadBattery};
  if (scan.step < 3) {
    Select(true);
    Samples()[scan.step] = Convert(kCommands[scan.step]);
    Select(false);
  }
  switch (scan.step) {
    case 0:
      scan.step = 1;
      return;
    case 1:
      scan.step = 3;
      if (--scan.batteryDelay == 0) {
        scan.batteryDelay = kBatteryPeriod;
        scan.step = 2;
      }
      return;
    case 2:
      scan.battery = std::uint32_t{Samples()[2]} * 200 / 256 / 2;
      scan.step = 0;
      return;
    default:
      Evaluate();
      scan.step = 0;
      return;
  }
}

std::uint32_t BatteryVoltage() { return scan.battery; }

void HardwareInit() {
  *reinterpret_cast<volatile std::uint8_t*>(hand_over::kEraseRequest) = 0;
  touch::LoadCalibration(touch::FromBytes(board::Flash(ThisBuild().flash->touchCalibration.start)));
  InitSPIPort();
  InitTimerInt();
  // The scan has samples after 100 ms.
  StartDelay(10);
  while (DelayRunning()) board::ToggleWdi();
  if (ReadCalibKey()) Calibrate();
  OfferErase();
  *reinterpret_cast<volatile std::uint8_t*>(hand_over::kPort) = 0;
  PortsToDownloadWait();
  IOInit();
  clock::InitRtc();
}

}  // namespace orvek::firmware::board285

namespace orvek::firmware::board {

std::uint16_t ReadTouch(TouchReading reading) {
  using namespace board285;
  switch (reading) {
    case TouchReading::X:
      return scan.acceptedX;
    case TouchReading::Y:
      return scan.acceptedY;
    case TouchReading::Battery:
      return Samples()[2];
    default:
      return 0;
  }
}

}  // namespace orvek::firmware::board
