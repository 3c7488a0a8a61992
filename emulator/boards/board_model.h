// The emulated boards of the 760 line, one row of data each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "emulator/devices/keypad.h"
#include "formats/flash_map.h"

namespace orvek::emulator {

struct BoardModel {
  std::string_view id;  ///< The name of the firmware it runs, without "fw": "760t".
  int width = 0;        ///< The display as it is wired, before any rotation.
  int height = 0;
  bool touch = false;
  std::optional<KeypadWiring> keypad;
  const formats::FlashMap* flash = nullptr;
  /// Serial ports 1 and 2 are RS-485 lines, turned to sending by port C.
  bool rs485 = false;
  /// The keypad's LEDs, lit while the processor drives their line high.
  std::span<const GpioPin> leds;
  /// What a new board holds at flash 0x3C: the keypad's numbering, or how a grey display is
  /// mounted. The grey boards leave the factory upright, so that the window shows what a user sees.
  std::uint8_t boardSetting = 0xFE;
  /// The processor's USB device is wired to a socket.
  bool usb = true;

  bool SmallFlash() const { return flash == &formats::kSmallFlashMap; }
};

const BoardModel* FindBoardModel(std::string_view id);
/// The identifiers, separated by blanks, for messages.
std::string_view BoardModelIds();

}  // namespace orvek::emulator
