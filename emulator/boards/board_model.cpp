/*
 * Holds the table of boards and looks rows up by identifier. A row joins a display size, a flash
 * map and the wiring of its keys and LEDs, which are lists of port lines defined above it. The
 * table lasts as long as the program, so a board may keep a reference to its row.
 */
#include "emulator/boards/board_model.h"

#include <array>
#include <string>

namespace orvek::emulator {

namespace {

using formats::kLargeFlashMap;
using formats::kSmallFlashMap;
using enum formats::board760::gpio::Port;

constexpr GpioPin kLargeKeypadScan[] = {{H, 1}, {H, 3}, {G, 5}, {G, 6}, {G, 0}, {G, 1}};
constexpr GpioPin kLargeKeypadReturn[] = {{F, 0}, {F, 1}, {F, 2}, {F, 3}};
constexpr GpioPin kSmallKeypadScan[] = {{H, 1}, {H, 3}};
constexpr GpioPin kSmallKeypadReturn[] = {{F, 0}, {F, 1}, {F, 2}};
// The same lines as the large keypad with the roles exchanged: port F scans here and ports H and G
// return.
constexpr GpioPin kLedKeypadScan[] = {{F, 0}, {F, 1}, {F, 2}, {F, 3}};
constexpr GpioPin kLedKeypadReturn[] = {{H, 1}, {H, 3}, {G, 5}, {G, 6}, {G, 0}, {G, 1}};

// None of these six lines is also a scan or return line of the keypad.
constexpr GpioPin kKeypadLeds[] = {{H, 5}, {H, 4}, {G, 4}, {G, 2}, {G, 3}, {G, 7}};

constexpr KeypadWiring kLargeKeypad{kLargeKeypadScan, kLargeKeypadReturn};
constexpr KeypadWiring kSmallKeypad{kSmallKeypadScan, kSmallKeypadReturn};
constexpr KeypadWiring kLedKeypad{kLedKeypadScan, kLedKeypadReturn};

/// A grey display mounted upright, as the boot loader's board setting says it.
constexpr std::uint8_t kGreyUpright = 2;

// Values go by position in `BoardModel`, so a field added in its middle shifts every row that
// reaches past it. A row ends where the defaults suffice: the 0xFE in the last four repeats the
// default just to reach `usb`, which is false there. The flash maps are given by address, which
// `SmallFlash` compares.
const std::array kModels = {
    BoardModel{"760", 800, 600, false, kLargeKeypad, &kLargeFlashMap},
    BoardModel{"760p", 800, 600, false, kLargeKeypad, &kLargeFlashMap},
    BoardModel{"760q", 320, 240, true, kSmallKeypad, &kSmallFlashMap, true},
    BoardModel{"760t", 800, 600, true, std::nullopt, &kLargeFlashMap},
    BoardModel{"760tp", 800, 600, true, std::nullopt, &kLargeFlashMap},
    BoardModel{"760g", 320, 240, true, std::nullopt, &kSmallFlashMap, false, {}, kGreyUpright},
    BoardModel{"760c", 320, 240, true, std::nullopt, &kSmallFlashMap},
    BoardModel{"760g2", 320, 240, true, std::nullopt, &kSmallFlashMap, false, {}, kGreyUpright},
    BoardModel{"760c2", 320, 240, true, std::nullopt, &kSmallFlashMap},
    BoardModel{"760k", 320, 240, false, kLedKeypad, &kSmallFlashMap, true, kKeypadLeds},
    BoardModel{"760tn", 800, 600, true, std::nullopt, &kLargeFlashMap, false, {}, 0xFE, false},
    BoardModel{"760tnp", 800, 600, true, std::nullopt, &kLargeFlashMap, false, {}, 0xFE, false},
    BoardModel{"760tx", 800, 600, true, std::nullopt, &kLargeFlashMap, false, {}, 0xFE, false},
    BoardModel{"760txp", 800, 600, true, std::nullopt, &kLargeFlashMap, false, {}, 0xFE, false},
};

}  // namespace

// The match is exact, and an unknown identifier gives null.
const BoardModel* FindBoardModel(std::string_view id) {
  for (const BoardModel& model : kModels) {
    if (model.id == id) return &model;
  }
  return nullptr;
}

std::string_view BoardModelIds() {
  // Built once, on the first call, so the returned view stays valid.
  static const std::string ids = [] {
    std::string text;
    for (const BoardModel& model : kModels)
      text += (text.empty() ? "" : " ") + std::string(model.id);
    return text;
  }();
  return ids;
}

}  // namespace orvek::emulator
