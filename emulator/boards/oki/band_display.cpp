#include "emulator/boards/oki/band_display.h"

#include "formats/board_oki.h"

namespace orvek::emulator::oki {

namespace display = formats::oki::display;

namespace {
constexpr int kBandRows = 8;
/// What the driver keeps of the commands: enough for a test to follow a few screens.
constexpr std::size_t kKeptCommands = 4096;
}  // namespace

BandDisplay::BandDisplay(int columns, int rows)
    : columns_(columns), rows_(rows), memory_(std::size_t(columns * (rows / kBandRows))) {}

void BandDisplay::Reset() {
  band_ = 0;
  column_ = 0;
  on_ = false;
  contrastNext_ = false;
  commands_.clear();
}

bool BandDisplay::Dark(int x, int y) const {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return false;
  return (memory_[std::size_t(x + y / kBandRows * columns_)] >> (y % kBandRows) & 1) != 0;
}

void BandDisplay::Command(std::uint8_t byte) {
  if (commands_.size() < kKeptCommands) commands_.push_back(byte);
  if (contrastNext_) {
    contrast_ = byte & 0x3F;
    contrastNext_ = false;
  } else if (byte == display::kContrast) {
    contrastNext_ = true;
  } else if (byte == display::kOn) {
    on_ = true;
  } else if ((byte & 0xE0) == display::kSetBand) {
    band_ = byte & 0x1F;
  } else if ((byte & 0xF0) == display::kColumnHigh) {
    column_ = (column_ & 0x0F) | (byte & 0x0F) << 4;
  } else if ((byte & 0xF0) == display::kColumnLow) {
    column_ = (column_ & 0xF0) | (byte & 0x0F);
  }
}

// A byte past the last column or band is lost, as the glass has no pixel for it.
void BandDisplay::Data(std::uint8_t byte) {
  if (column_ < columns_ && band_ < rows_ / kBandRows) {
    memory_[std::size_t(column_ + band_ * columns_)] = byte;
  }
  ++column_;
}

}  // namespace orvek::emulator::oki
