/*
 * Holds the registers and palette that the firmware writes and makes a picture from them only when
 * asked. Picture takes the size from the timing words and the depth from the control word, then
 * reads each pixel from memory through the bus, so it shows what memory holds at the time of the
 * call.
 */
#include "emulator/devices/lcd_controller.h"

#include "formats/board_760.h"

namespace orvek::emulator {

namespace lcd = formats::board760::lcd;

void LcdController::Reset() {
  timing_[0] = timing_[1] = timing_[2] = 0;
  upperBase_ = secondBase_ = control_ = 0;
  palette_.fill(0);
}

unsigned LcdController::BitsPerPixel() const {
  // The field is a code, not the depth itself; codes other than 2, 3 and 4 give 0, which On treats
  // as off.
  switch ((control_ >> lcd::kBitsPerPixelShift) & 7) {
    case 2:
      return 4;
    case 3:
      return 8;
    case 4:
      return 16;
    default:
      return 0;
  }
}

// A TFT panel takes one pixel a clock; a colour STN panel takes 8 clocks for 3 pixels' worth of
// red, green and blue, a grey one 4 pixels a clock.
int LcdController::Width() const {
  // The field holds the clocks less one: 119 means 120 clocks, which makes 120 pixels on a TFT
  // panel, 480 on a grey one and 320 on a colour STN one.
  const int clocks = int((timing_[2] >> 16) & 0x3FF) + 1;
  if (control_ & lcd::kTft) return clocks;
  return control_ & lcd::kGrey ? clocks * 4 : clocks * 8 / 3;
}

int LcdController::Height() const { return int(timing_[1] & 0x3FF) + 1; }

bool LcdController::On() const {
  return (control_ & lcd::kEnable) && (control_ & lcd::kPower) && BitsPerPixel() != 0;
}

std::uint16_t LcdController::PixelAt(std::uint32_t address, unsigned bits, int x) const {
  std::uint8_t low = 0, high = 0;
  if (bits == 16) {
    bus_.Peek(address + 2 * x, low);
    bus_.Peek(address + 2 * x + 1, high);
    return std::uint16_t(low | high << 8);
  }
  if (bits == 8) {
    bus_.Peek(address + x, low);
    return palette_[low];
  }
  bus_.Peek(address + x / 2, low);
  // Two pixels share a byte, the left one in the low four bits: pixel 5 is the high half of byte
  // 2.
  return palette_[x % 2 ? low >> 4 : low & 0xF];
}

LcdPicture LcdController::Picture() const {
  LcdPicture picture;
  // After a reset both words are 0, from which Width and Height would still make a few pixels, so
  // the picture is left empty, 0 by 0.
  if (timing_[1] == 0 && timing_[2] == 0) return picture;
  picture.width = Width();
  picture.height = Height();
  picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height),
                        raster::kBlackRgb);
  if (!On() || !backlight_) return picture;
  const unsigned bits = BitsPerPixel();
  const bool monochrome = bits != 16 && (control_ & lcd::kGrey);
  // Rows follow each other without gaps: 320 pixels at 4 bits take 160 bytes.
  const std::uint32_t rowBytes = std::uint32_t(picture.width) * bits / 8;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t row = upperBase_ + std::uint32_t(y) * rowBytes;
    for (int x = 0; x < picture.width; ++x) {
      std::uint16_t entry = PixelAt(row, bits, x);
      // A monochrome panel has one intensity a pixel: the entry's first five bits, its red.
      if (monochrome) entry = std::uint16_t((entry & 0x1F) * 0x421);
      picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] =
          raster::FromRgb555(entry & 0x7FFF);
    }
  }
  return picture;
}

bool LcdController::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  if (offset >= lcd::kPalette && offset < lcd::kPalette + 0x200) {
    // The palette is accessed as 32-bit words of two entries. Offset 6 gives entry 3, rounded down
    // to 2, so entries 2 and 3 are read.
    const std::size_t entry = (offset - lcd::kPalette) / 2 & ~std::size_t{1};
    value = palette_[entry] | std::uint32_t{palette_[entry + 1]} << 16;
    return true;
  }
  switch (offset) {
    case lcd::kTiming0:
    case lcd::kTiming1:
    case lcd::kTiming2:
      value = timing_[offset / 4];
      return true;
    case lcd::kUpperBase:
      value = upperBase_;
      return true;
    case lcd::kControl:
      value = control_;
      return true;
    case lcd::kSecondBase:
      value = secondBase_;
      return true;
    default:
      return false;
  }
}

bool LcdController::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  if (offset >= lcd::kPalette && offset < lcd::kPalette + 0x200) {
    const std::size_t entry = (offset - lcd::kPalette) / 2 & ~std::size_t{1};
    palette_[entry] = std::uint16_t(value);
    palette_[entry + 1] = std::uint16_t(value >> 16);
    return true;
  }
  switch (offset) {
    case lcd::kTiming0:
    case lcd::kTiming1:
    case lcd::kTiming2:
      timing_[offset / 4] = value;
      return true;
    case lcd::kUpperBase:
      upperBase_ = value;
      return true;
    case lcd::kControl:
      control_ = value;
      return true;
    case lcd::kSecondBase:
      secondBase_ = value;
      return true;
    default:
      return false;
  }
}

}  // namespace orvek::emulator
