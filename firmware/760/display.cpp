// The LCD of the 760 boards: a frame in SDRAM of 16-bit colours, palette indices or 4-bit grey
// levels, drawn through the shared primitives. fw760g draws into a buffer that `draw_buff` turns
// into its frame.
#include "firmware/760/registers.h"
#include "firmware/760/variants.h"
#include "firmware/common/board.h"
#include "firmware/common/messages.h"
#include "firmware/common/variant.h"
#include "raster/frame_surface.h"
#include "raster/grey_surface.h"
#include "raster/palette.h"

namespace orvek::firmware::board760 {
namespace {

constexpr std::uint32_t kInterfaceValues[] = {0x27F0, 3};
constexpr std::uint32_t kPaletteEntries = 256;
constexpr std::uint32_t kGreyLevels = 16;

/// How the boot loader's board setting says that a grey panel is mounted.
enum class Mounting : std::uint8_t { Unknown, Turned = 0xFE, Upright = 2 };

Mounting BoardMounting() {
  const std::uint8_t setting = *board::Flash(kBoardSettingAddress);
  if (setting == std::uint8_t(Mounting::Turned)) return Mounting::Turned;
  if (setting == std::uint8_t(Mounting::Upright)) return Mounting::Upright;
  return Mounting::Unknown;
}

/// The buffer of fw760g: the screen upright, four bits a pixel. Clearing the screen clears the
/// frame as well, so that what it shows before the next copy is already blank.
class BufferedScreen final : public raster::Surface {
 public:
  constexpr BufferedScreen(raster::GreySurface& buffer, raster::GreySurface& frame)
      : buffer_(buffer), frame_(frame) {}

  void Fill(const raster::Rect& area, raster::Colour colour) override {
    buffer_.Fill(area, colour);
    if (area == buffer_.Bounds()) frame_.Fill(frame_.Bounds(), colour);
  }
  void PaintColumn(int x, int y, int count, std::uint32_t bits, raster::Colour ink,
                   raster::Colour paper) override {
    buffer_.PaintColumn(x, y, count, bits, ink, paper);
  }

 private:
  raster::GreySurface& buffer_;
  raster::GreySurface& frame_;
};

// Made when the display is set up: the screen as the application sees it, and the frame as it
// lies. One pair of each pixel format; the build's format decides which one is drawn on.
constinit raster::FrameSurface<std::uint16_t> colourScreen(nullptr, {1, 1});
constinit raster::FrameSurface<std::uint16_t> colourFrame(nullptr, {1, 1});
constinit raster::FrameSurface<std::uint8_t> paletteScreen(nullptr, {1, 1});
constinit raster::FrameSurface<std::uint8_t> paletteFrame(nullptr, {1, 1});
constinit raster::GreySurface greyScreen(nullptr, {2, 1});
constinit raster::GreySurface greyFrame(nullptr, {2, 1});
constinit BufferedScreen bufferedScreen(greyScreen, greyFrame);

struct Surfaces {
  raster::Surface* screen = &colourScreen;
  raster::Rect screenBounds = {};
  raster::Surface* frame = &colourFrame;
  raster::Rect frameBounds = {};
  raster::Rotation rotation = raster::Rotation::None;  ///< Of the screen in the frame.
};
constinit Surfaces surfaces;

template <typename Pixel>
void UseFrame(raster::FrameSurface<Pixel>& screen, raster::FrameSurface<Pixel>& frame,
              const DisplayVariant& display, std::uint32_t address) {
  auto* pixels = reinterpret_cast<Pixel*>(address);
  screen = raster::FrameSurface<Pixel>(pixels, display.frame, display.rotation);
  frame = raster::FrameSurface<Pixel>(pixels, display.frame);
  surfaces = {&screen, screen.Bounds(), &frame, frame.Bounds(), display.rotation};
}

// The grey builds draw as the panel is mounted, and nothing but a clear screen while the board
// setting is not one they know.
void UseGreyFrame(const DisplayVariant& display, const BoardVariant& board) {
  const Mounting mounting = BoardMounting();
  auto* frame = reinterpret_cast<std::uint8_t*>(board.frame);
  greyFrame = raster::GreySurface(frame, display.frame);
  if (board.offScreen != 0) {
    greyScreen = raster::GreySurface(
        reinterpret_cast<std::uint8_t*>(board.offScreen), display.screen,
        mounting == Mounting::Upright ? raster::Rotation::Half : raster::Rotation::None);
    // The buffer turns a quarter to the left into the frame.
    const bool upright = mounting == Mounting::Upright;
    surfaces = {&bufferedScreen, greyScreen.Bounds(), &bufferedScreen, greyScreen.Bounds(),
                upright ? raster::Rotation::Clockwise : raster::Rotation::CounterClockwise};
  } else {
    greyScreen = raster::GreySurface(
        frame, display.frame,
        mounting == Mounting::Turned ? raster::Rotation::Half : raster::Rotation::None);
    surfaces = {&greyScreen, greyScreen.Bounds(), &greyScreen, greyScreen.Bounds(),
                mounting == Mounting::Turned ? raster::Rotation::Half : raster::Rotation::None};
  }
  greyScreen.SetDrawing(mounting != Mounting::Unknown);
}

void LoadPalette(std::uint32_t entries, std::uint16_t (*entry)(std::uint32_t)) {
  for (std::uint32_t i = 0; i < entries; i += 2) {
    Reg(lcd::kBase + lcd::kPalette + 2 * i) = entry(i) | std::uint32_t{entry(i + 1)} << 16;
  }
}

/// Grey level i shows intensity 2i of 31 in each colour.
std::uint16_t GreyEntry(std::uint32_t level) {
  const auto intensity = static_cast<std::uint16_t>(2 * level);
  return static_cast<std::uint16_t>(intensity | intensity << 5 | intensity << 10);
}

std::uint16_t ColourEntry(std::uint32_t index) { return raster::Color16Bit[index]; }

}  // namespace

void InitScreen() {
  const DisplayVariant& display = ThisBuild().display;
  const BoardVariant& board = ThisBoard();
  if (board.clearsFrameFirst) {
    // Its 16-bit frame straight, as nothing draws on it yet.
    raster::FrameSurface<std::uint16_t> frame(reinterpret_cast<std::uint16_t*>(board.frame),
                                              display.frame);
    frame.Fill(frame.Bounds(), MessagePaper());
  }
  switch (display.format) {
    case PixelFormat::Palette8:
      UseFrame(paletteScreen, paletteFrame, display, board.frame);
      break;
    case PixelFormat::Grey4:
      UseGreyFrame(display, board);
      break;
    default:
      UseFrame(colourScreen, colourFrame, display, board.frame);
      break;
  }
  SetBits(gpio::kPinMultiplex, 0x03);
  Reg(kLcdInterface) = kInterfaceValues[0];
  Reg(kLcdInterface + 4) = kInterfaceValues[1];
  Reg(lcd::kBase + lcd::kTiming0) = board.lcd.timing0;
  Reg(lcd::kBase + lcd::kTiming1) = board.lcd.timing1;
  Reg(lcd::kBase + lcd::kTiming2) = board.lcd.timing2;
  Reg(lcd::kBase + lcd::kUpperBase) = board.frame;
  Reg(lcd::kBase + lcd::kSecondBase) = board.lcd.secondBase;
  if (display.format == PixelFormat::Palette8) LoadPalette(kPaletteEntries, ColourEntry);
  if (display.format == PixelFormat::Grey4) {
    const raster::Canvas screen = board::Screen();
    screen.Fill(screen.Bounds(), display.colours.paper);
    LoadPalette(kGreyLevels, GreyEntry);
  }
  if (board.lcd.firstControl != 0) Reg(lcd::kBase + lcd::kControl) = board.lcd.firstControl;
  Reg(lcd::kBase + lcd::kControl) = board.lcd.control;
  // Their first power-up line names the line until the product's own code sets it.
  if (display.format == PixelFormat::Palette8 || display.format == PixelFormat::Grey4) {
    MSG[0] = "  ORVEK 760";
  }
}

}  // namespace orvek::firmware::board760

namespace orvek::firmware::board {

using namespace board760;

raster::Canvas Screen() { return raster::Canvas(*surfaces.screen, surfaces.screenBounds); }

raster::Canvas FrameScreen() { return raster::Canvas(*surfaces.frame, surfaces.frameBounds); }

raster::Rotation ScreenRotation() { return surfaces.rotation; }

void draw_buff() {
  const BoardVariant& board = ThisBoard();
  if (board.offScreen == 0) return;
  raster::CopyQuarterTurned(reinterpret_cast<const std::uint8_t*>(board.offScreen),
                            ThisBuild().display.screen,
                            reinterpret_cast<std::uint8_t*>(board.frame));
}

bool ShowsPrintOnlyMessage() {
  const DisplayVariant& display = ThisBuild().display;
  return display.printOnlyMessage &&
         (display.format != PixelFormat::Grey4 || BoardMounting() == Mounting::Upright);
}

void SetBacklight(bool on) { SetPin(gpio::A, line::kBacklightOff, !on); }
void SetBuzzer(bool on) { SetPin(gpio::B, line::kBuzzerOff, !on); }

}  // namespace orvek::firmware::board
