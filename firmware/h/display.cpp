// The graphic display of the units that have one: the screen is drawn into `LCD_Buff`, bands of 8
// rows a byte a column, and `draw_buff` sends the buffer band by band to the display's controller.
// The upright 230 panel's buffer is 64 columns wide, every other one 192 columns (of which the
// I/O units show 128). The text units hold a character a cell at the head of the buffer, line by
// line, and `draw_buff` sends each line to their character display. The linked image draws into
// the buffer and shows nothing.
#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/variant.h"
#include "firmware/h/registers.h"
#include "firmware/h/units.h"
#include "raster/band_surface.h"
#include "raster/cell_surface.h"

extern "C" {
/// 192 columns of 8 bands, or the upright panel's 64 of 24.
unsigned char LCD_Buff[1536];
/// 1 asks the main loop to send the contrast again; nothing in the firmware sets it.
volatile unsigned int Change_contrast = 0;

void Write_LCD_Cmd(unsigned char command);
void Write_LCD_Data(unsigned char data);
}

namespace orvek::firmware::boardh {
namespace {

namespace display = formats::oki::display;

constexpr int kBandRows = 8;
constexpr int kWideColumns = 192;
/// The h05's contrast: the low byte of system register 121.
constexpr unsigned kContrastByte = 242;
constexpr std::uint8_t kHighestContrast = 0x3F;

bool HasDisplay() {
  return ThisUnit().bandDisplay && ThisBuild().display.format == PixelFormat::Mono1;
}

bool HasCharacterDisplay() { return ThisBuild().display.format == PixelFormat::Characters; }
bool HasController() { return HasDisplay() || HasCharacterDisplay(); }

int BufferColumns() { return ThisBuild().display.screen.width == 64 ? 64 : kWideColumns; }

raster::BandSurface& Surface() {
  static raster::BandSurface surface(
      LCD_Buff, BufferColumns(),
      {ThisBuild().display.screen.width, ThisBuild().display.screen.height});
  return surface;
}

/// The character display's cells: the frame counts its columns and lines.
raster::CellSurface& Cells() {
  static raster::CellSurface cells(LCD_Buff, ThisBuild().display.frame.width,
                                   ThisBuild().display.frame.height);
  return cells;
}

}  // namespace

void InitScreen() {
  if (HasCharacterDisplay()) {
    Write_LCD_Cmd(formats::oki::characters::kClear);
    Write_LCD_Cmd(formats::oki::characters::kOn);
  }
  if (!HasDisplay()) return;
  Write_LCD_Cmd(display::kOn);
}

void SendContrast() {
  const std::uint8_t stored = LadderMemory().Sys_Reg_Arry[kContrastByte];
  Write_LCD_Cmd(display::kContrast);
  Write_LCD_Cmd(stored > kHighestContrast ? display::kDefaultContrast : stored);
}

void ServeContrastRequest() {
  if (Change_contrast != 1) return;
  SendContrast();
  Change_contrast = 0;
}

}  // namespace orvek::firmware::boardh

extern "C" {

void Write_LCD_Cmd(unsigned char command) {
  if (!orvek::firmware::boardh::HasController()) return;
  orvek::firmware::boardh::Reg(orvek::formats::oki::display::kCommand) = command;
}

void Write_LCD_Data(unsigned char data) {
  if (!orvek::firmware::boardh::HasController()) return;
  orvek::firmware::boardh::Reg(orvek::formats::oki::display::kData) = data;
}
}

namespace orvek::firmware::board {

using namespace boardh;

raster::Canvas Screen() {
  if (HasCharacterDisplay()) return raster::Canvas(Cells(), Cells().Bounds());
  const raster::Size size = ThisBuild().display.screen;
  return raster::Canvas(boardh::Surface(), raster::Rect::At({}, size));
}

raster::Canvas FrameScreen() { return Screen(); }

void draw_buff() {
  if (HasCharacterDisplay()) {
    namespace characters = formats::oki::characters;
    const raster::CellSurface& cells = Cells();
    for (int line = 0; line < cells.Lines(); ++line) {
      Write_LCD_Cmd(static_cast<unsigned char>(
          characters::kSetCell | characters::CellAddress(ThisUnit().cellMap, line, 0)));
      for (int column = 0; column < cells.Columns(); ++column) {
        Write_LCD_Data(cells.At(column, line));
      }
    }
    ToggleWdi();
    return;
  }
  if (!HasDisplay()) return;
  const raster::Size size = ThisBuild().display.screen;
  const int columns = BufferColumns();
  for (int band = 0; band < size.height / kBandRows; ++band) {
    Write_LCD_Cmd(static_cast<unsigned char>(display::kSetBand | band));
    Write_LCD_Cmd(display::kColumnHigh);
    Write_LCD_Cmd(display::kColumnLow);
    for (int x = 0; x < size.width; ++x) Write_LCD_Data(LCD_Buff[x + band * columns]);
    ToggleWdi();
  }
}

}  // namespace orvek::firmware::board
