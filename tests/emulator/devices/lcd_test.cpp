/*
 * Sets up the LCD controller through its registers, writes single pixels into frame memory and
 * checks where and in what colour they appear in the picture, first with 16-bit colour, then with
 * palette levels. The second half reuses the frame address and backlight state of the first.
 */
#include "formats/board_760.h"
#include "raster/palette.h"
#include "tests/emulator/devices/board_fixture.h"

namespace orvek::emulator {
namespace {

namespace board = formats::board760;
namespace lcd = board::lcd;

class Display : public test::BoardTest {};

// The settings of the 800 × 600 builds, then those of the grey 320 × 240 ones.
TEST_F(Display, ShowsTheFrameInTheSizeAndDepthItsRegistersGive) {
  Write(lcd::kBase + lcd::kTiming0, 0x50818090);
  Write(lcd::kBase + lcd::kTiming1, 0x177B0A57);
  Write(lcd::kBase + lcd::kTiming2, 0x31F1801);
  Write(lcd::kBase + lcd::kUpperBase, 0xC1000000);
  Write(lcd::kBase + lcd::kControl, 0x829);
  const raster::Rgb red = raster::MakeRgb(248, 0, 0);
  Board().Bus().Write16(0xC1000000 + 2 * (800 * 3 + 5), raster::ToRgb555(red));
  EXPECT_EQ(Board().Lcd().Picture().width, 800);
  EXPECT_EQ(Board().Lcd().Picture().pixels[3 * 800 + 5], raster::kBlackRgb) << "backlight off";
  // Making the line an output drives its data bit, still 0, which turns the backlight on.
  Write(board::gpio::kDirection[board::gpio::A], 1u << board::line::kBacklightOff);
  const LcdPicture picture = Board().Lcd().Picture();
  ASSERT_EQ(picture.height, 600);
  EXPECT_EQ(picture.pixels[3 * 800 + 5], red);
  EXPECT_EQ(picture.pixels[3 * 800 + 6], raster::kBlackRgb);

  Write(lcd::kBase + lcd::kTiming1, 0x100EF);
  Write(lcd::kBase + lcd::kTiming2, 0x4F001F);
  Write(lcd::kBase + lcd::kPalette + 4, 0x7FFF0000);  // level 3 white
  Write(lcd::kBase + lcd::kControl, 0x815);
  // A row of 320 pixels takes 160 bytes, so each byte holds two, the left one in the low half:
  // 0x30 in byte 1 leaves pixel 2 at level 0 and sets pixel 3 to level 3.
  Board().Bus().Write8(0xC1000000 + 160 + 1, 0x30);  // row 1, pixel 3
  const LcdPicture grey = Board().Lcd().Picture();
  ASSERT_EQ(grey.width, 320);
  ASSERT_EQ(grey.height, 240);
  EXPECT_EQ(grey.pixels[320 + 3], raster::FromRgb555(0x7FFF));
  EXPECT_EQ(grey.pixels[320 + 2], raster::kBlackRgb);
}

}  // namespace
}  // namespace orvek::emulator
