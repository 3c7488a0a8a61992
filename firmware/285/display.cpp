// The LCD of the 285/545 boards: a frame in battery-backed RAM of palette indices (545) or 4-bit
// grey levels (285), drawn through the shared primitives straight into the frame. The upright
// builds draw turned a quarter into it.
#include "firmware/285/board_285.h"
#include "firmware/285/registers.h"
#include "firmware/285/variants.h"
#include "firmware/common/board.h"
#include "firmware/common/variant.h"
#include "raster/frame_surface.h"
#include "raster/grey_surface.h"
#include "raster/palette.h"

namespace orvek::firmware::board285 {
namespace {

namespace lcd {
inline constexpr std::uint32_t kTiming0 = kLcdBase + 0x00;
inline constexpr std::uint32_t kTiming1 = kLcdBase + 0x04;
inline constexpr std::uint32_t kTiming2 = kLcdBase + 0x08;
inline constexpr std::uint32_t kFrameBase = kLcdBase + 0x10;
inline constexpr std::uint32_t kControl = kLcdBase + 0x1C;
inline constexpr std::uint32_t kPalette = kLcdBase + 0x200;
inline constexpr std::uint32_t kPower = 0x800;
inline constexpr std::uint32_t kClock = 0xFFFE2034;
inline constexpr std::uint32_t kClockDivider = 0xFFFE2040;
}  // namespace lcd

constexpr std::uint32_t kLcdPins = 0x017D2940;
// Red lies in bits 0 to 4 and blue from bit 10, with the bits between left at 0: 30 + 26 * 1024 =
// 0x681E.
constexpr std::uint16_t kRed30Blue26 = 30 | 26 << 10;
constexpr std::uint32_t kPaletteEntries = 256;
constexpr std::uint32_t kGreyLevels = 16;

// These have no memory behind them until InitScreen assigns the real frame. constinit fixes the
// values before any code runs, so no later constructor can undo that assignment.
constinit raster::FrameSurface<std::uint8_t> paletteScreen(nullptr, {1, 1});
constinit raster::FrameSurface<std::uint8_t> paletteFrame(nullptr, {1, 1});
constinit raster::GreySurface greyScreen(nullptr, {2, 1});
constinit raster::GreySurface greyFrame(nullptr, {2, 1});

// Two views of one frame memory: screen draws through the rotation, frame without it. The pointers
// stay valid when InitScreen assigns new surfaces, as the objects they point to stay the same.
struct Surfaces {
  raster::Surface* screen = &paletteScreen;
  raster::Rect screenBounds = {};
  raster::Surface* frame = &paletteFrame;
  raster::Rect frameBounds = {};
  raster::Rotation rotation = raster::Rotation::None;
};
constinit Surfaces surfaces;

/// The 285's panels lie the other way round on the boards whose boot loader is not of versions 5
/// to 8.
raster::Rotation RotationOnThisBoard(const DisplayVariant& display) {
  if (display.format != PixelFormat::Grey4) return display.rotation;
  const std::uint32_t version = BootVersion();
  if (version >= 5 && version <= 8) return display.rotation;
  // Adds a half turn: clockwise, 90 degrees, becomes 270, which is counter-clockwise, and None
  // falls to the default and becomes Half.
  switch (display.rotation) {
    case raster::Rotation::Clockwise:
      return raster::Rotation::CounterClockwise;
    case raster::Rotation::CounterClockwise:
      return raster::Rotation::Clockwise;
    case raster::Rotation::Half:
      return raster::Rotation::None;
    default:
      return raster::Rotation::Half;
  }
}

void LoadPalette(std::uint32_t entries, std::uint16_t (*entry)(std::uint32_t)) {
  // Two 16-bit entries share a word, the even one in the low half: i = 2 writes entries 2 and 3 at
  // byte offset 4. The number of entries must be even, as each round asks for a pair.
  for (std::uint32_t i = 0; i < entries; i += 2) {
    Reg(lcd::kPalette + 2 * i) = entry(i) | std::uint32_t{entry(i + 1)} << 16;
  }
}

/// Grey level i shows intensity 2i of 31.
std::uint16_t GreyEntry(std::uint32_t level) { return static_cast<std::uint16_t>(2 * level); }

/// The panel's colours, but entry 76 the panel shows as red 30, blue 26.
std::uint16_t ColourEntry(std::uint32_t index) {
  // The swap is made in the loaded palette only; the bytes in the frame keep index 76.
  return index == 76 ? kRed30Blue26 : raster::Color16Bit[index];
}

void Wait(std::uint32_t rounds) {
  // The empty asm statement keeps the optimiser from removing the loop. The rounds are not a unit
  // of time: a faster clock shortens the wait.
  for (std::uint32_t i = 0; i < rounds; ++i) asm volatile("");
}

}  // namespace

// Sets up the surfaces first, then the controller, and the backlight last. The frame's contents
// are not cleared here. Screen and FrameScreen have no memory to draw into before this call.
void InitScreen() {
  const DisplayVariant& display = ThisBuild().display;
  const LcdVariant& panel = ThisBoard().lcd;
  const raster::Rotation rotation = RotationOnThisBoard(display);
  auto* frame = reinterpret_cast<std::uint8_t*>(kFrame);
  if (display.format == PixelFormat::Grey4) {
    greyScreen = raster::GreySurface(frame, display.frame, rotation);
    greyFrame = raster::GreySurface(frame, display.frame);
    surfaces = {&greyScreen, greyScreen.Bounds(), &greyFrame, greyFrame.Bounds(), rotation};
  } else {
    paletteScreen = raster::FrameSurface<std::uint8_t>(frame, display.frame, rotation);
    paletteFrame = raster::FrameSurface<std::uint8_t>(frame, display.frame);
    surfaces = {&paletteScreen, paletteScreen.Bounds(), &paletteFrame, paletteFrame.Bounds(),
                rotation};
  }
  ClearBits(system::kPeripheralClock2, 1u << 0);
  Reg(lcd::kClock) = 0;
  Reg(lcd::kClockDivider) = panel.clockDivider;
  Reg(lcd::kTiming0) = panel.timing0;
  Reg(lcd::kTiming1) = panel.timing1;
  Reg(lcd::kTiming2) = panel.timing2;
  Reg(lcd::kFrameBase) = kFrame;
  if (display.format == PixelFormat::Grey4) {
    LoadPalette(kGreyLevels, GreyEntry);
  } else {
    LoadPalette(kPaletteEntries, ColourEntry);
  }
  // Control is written twice: first without the power bit, which follows only after the pins are
  // switched and the panel's own wait has passed.
  Reg(lcd::kControl) = panel.control;
  SetBits(kPinConfiguration + 0x04, kLcdPins);
  Wait(panel.powerWait);
  Reg(lcd::kControl) = panel.control | lcd::kPower;
  MakeOutput(gpio::F, 1u << line::kBacklight | 1u << line::kRunLamp | 1u << line::kBuzzerOff);
  Wait(99);
  // Lit only once its pin is an output and the panel has been given power.
  board::SetBacklight(true);
}

}  // namespace orvek::firmware::board285

namespace orvek::firmware::board {

using namespace board285;

raster::Canvas Screen() { return raster::Canvas(*surfaces.screen, surfaces.screenBounds); }

raster::Canvas FrameScreen() { return raster::Canvas(*surfaces.frame, surfaces.frameBounds); }

raster::Rotation ScreenRotation() { return surfaces.rotation; }

// Every pixel is drawn into the frame as it is drawn.
void draw_buff() {}

bool ShowsPrintOnlyMessage() { return ThisBuild().display.printOnlyMessage; }

void SetBacklight(bool on) { SetPin(gpio::F, line::kBacklight, on); }
// Setting this pin silences the buzzer, hence the inversion.
void SetBuzzer(bool on) { SetPin(gpio::F, line::kBuzzerOff, !on); }

}  // namespace orvek::firmware::board
