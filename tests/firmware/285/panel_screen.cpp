/*
 * Checks an emulated display by drawing the expected screen in memory and comparing it with the
 * board's picture pixel by pixel. ShowsTexts makes one comparison, and RunUntilShown repeats it as
 * the board runs. The glyphs come from the board's own flash, so its fonts must be installed
 * first.
 */
#include "tests/firmware/285/panel_screen.h"

#include "emulator/devices/lcd_controller.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "raster/text.h"

namespace orvek::firmware::test {
namespace {

/// What a colour code shows: the 545's palette, or the 285's grey level.
std::uint16_t Shown(bool colour, raster::Colour code) {
  if (colour) return raster::Color16Bit[code] & 0x7FFF;
  // The high four bits give the level, repeated in all three 5-bit fields: 0xF0 gives 30, hence
  // 0x7BDE.
  const auto level = static_cast<std::uint16_t>(2 * (code >> 4));
  return static_cast<std::uint16_t>(level | level << 5 | level << 10);
}

}  // namespace

testing::AssertionResult ShowsTexts(emulator::line285::Board285& board,
                                    const std::vector<Text>& texts) {
  const bool colour = board.Model().colour, upright = board.Model().upright;
  const raster::Colour ink = colour ? 0x2A : 0, paper = colour ? 0x1A : 0xF0;
  const raster::Size screen = upright ? raster::Size{240, 320} : raster::Size{320, 240};
  raster::PixelImage expected(screen, paper);
  const std::uint8_t* fonts = &board.Flash().Contents()[board.FlashLayout().fonts.start];
  for (const Text& text : texts) {
    const raster::Font font = raster::Font::FromImage(fonts, text.font);
    // Positions count in cells of the text's own font. Texts are drawn in list order, so a later
    // one lands over an earlier one at the same place.
    raster::DrawText(expected.MakeCanvas(), {text.column * font.Width(), text.row * font.Height()},
                     text.text, font, ink, paper);
  }
  const emulator::LcdPicture picture = board.Picture();
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      // An upright screen lies turned in the 320 by 240 frame: screen (10, 20) is frame (299, 10),
      // index 10 * 320 + 299 = 3499.
      const int frameX = upright ? 319 - y : x;
      const int frameY = upright ? x : y;
      const raster::Rgb pixel = picture.pixels[static_cast<std::size_t>(frameY * 320 + frameX)];
      if (raster::ToRgb555(pixel) != Shown(colour, expected.At(x, y))) {
        return testing::AssertionFailure() << "screen pixel (" << x << ", " << y << ") differs";
      }
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult RunUntilShown(emulator::line285::Board285& board,
                                       const std::vector<Text>& texts, int seconds) {
  // Returned as it stands when `seconds` is 0; otherwise the last comparison replaces it, so a
  // timeout names a differing pixel.
  testing::AssertionResult shown = testing::AssertionFailure();
  for (int step = 0; step < seconds * 10; ++step) {
    const auto& stop = board.Run(emulator::Milliseconds(100));
    if (stop) return testing::AssertionFailure() << stop->Describe();
    shown = ShowsTexts(board, texts);
    if (shown) return shown;
  }
  return shown;
}

}  // namespace orvek::firmware::test
