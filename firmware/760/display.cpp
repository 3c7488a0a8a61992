// The LCD of the 800 x 600 builds: a 16-bit frame in SDRAM, drawn through the shared primitives.
#include "firmware/760/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/variant.h"
#include "raster/frame_surface.h"

namespace orvek::firmware::board760 {
namespace {

struct LcdSettings {
  std::uint32_t timing0;
  std::uint32_t timing1;
  std::uint32_t timing2;
  std::uint32_t secondBase;
  std::uint32_t control;
};
constexpr LcdSettings kLargeLcd = {0x50818090, 0x177B0A57, 0x31F1801, 0xC2000000, 0x829};
constexpr std::uint32_t kInterfaceValues[] = {0x27F0, 3};
/// Where the controller reads the frame, in SDRAM above the firmware's memory.
constexpr std::uint32_t kFrameAddress = kSdramBase + 0x1000000;

// Made when the display is set up: the screen as the application sees it, and the frame as it
// lies.
constinit raster::FrameSurface<std::uint16_t> surface(nullptr, {1, 1});
constinit raster::FrameSurface<std::uint16_t> frame(nullptr, {1, 1});

raster::FrameSurface<std::uint16_t>& Surface() { return surface; }

}  // namespace

void InitScreen() {
  const DisplayVariant& display = ThisBuild().display;
  surface = raster::FrameSurface<std::uint16_t>(reinterpret_cast<std::uint16_t*>(kFrameAddress),
                                                display.frame, display.rotation);
  frame = raster::FrameSurface<std::uint16_t>(reinterpret_cast<std::uint16_t*>(kFrameAddress),
                                              display.frame);
  SetBits(gpio::kPinMultiplex, 0x03);
  Reg(kLcdInterface) = kInterfaceValues[0];
  Reg(kLcdInterface + 4) = kInterfaceValues[1];
  Reg(lcd::kBase + lcd::kTiming0) = kLargeLcd.timing0;
  Reg(lcd::kBase + lcd::kTiming1) = kLargeLcd.timing1;
  Reg(lcd::kBase + lcd::kTiming2) = kLargeLcd.timing2;
  Reg(lcd::kBase + lcd::kUpperBase) = kFrameAddress;
  Reg(lcd::kBase + lcd::kSecondBase) = kLargeLcd.secondBase;
  Reg(lcd::kBase + lcd::kControl) = kLargeLcd.control;
}

}  // namespace orvek::firmware::board760

namespace orvek::firmware::board {

using namespace board760;

raster::Canvas Screen() {
  raster::FrameSurface<std::uint16_t>& surface = Surface();
  return raster::Canvas(surface, surface.Bounds());
}

raster::Canvas FrameScreen() { return raster::Canvas(frame, frame.Bounds()); }

void SetBacklight(bool on) { SetPin(gpio::A, line::kBacklightOff, !on); }
void SetBuzzer(bool on) { SetPin(gpio::B, line::kBuzzerOff, !on); }

}  // namespace orvek::firmware::board
