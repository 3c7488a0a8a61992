/*
 * Sorts bus accesses by their offset from the command register, passing the low byte of a write to
 * Command or Data of the derived display. Other offsets are refused by returning false.
 */
#include "emulator/boards/oki/display_controller.h"

#include "formats/board_oki.h"

namespace orvek::emulator::oki {

namespace display = formats::oki::display;

namespace {
constexpr std::uint32_t kCommandOffset = 0;
constexpr std::uint32_t kDataOffset = display::kData - display::kCommand;
}  // namespace

bool DisplayController::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  // The status reads never busy.
  value = 0;
  // Both registers read as 0, whichever display is behind them.
  return offset == kCommandOffset || offset == kDataOffset;
}

bool DisplayController::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  if (offset == kCommandOffset) {
    Command(std::uint8_t(value));
  } else if (offset == kDataOffset) {
    Data(std::uint8_t(value));
  } else {
    return false;
  }
  return true;
}

}  // namespace orvek::emulator::oki
