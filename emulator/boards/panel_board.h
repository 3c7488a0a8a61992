// An emulated panel board of any line, as its users see it: the panel runner, panel-emulator and
// tests. Each line's board composes its own devices under one panel-time queue behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "emulator/boards/board_host.h"
#include "emulator/devices/event_queue.h"
#include "emulator/devices/lcd_controller.h"
#include "emulator/devices/nor_flash.h"
#include "emulator/devices/serial_link.h"
#include "formats/flash_map.h"

namespace orvek::emulator {

class Keypad;
class TouchController;

class PanelBoard {
 public:
  virtual ~PanelBoard() = default;

  /// The name of the firmware it runs, without "fw": "760t", "545f".
  virtual std::string_view Id() const = 0;
  /// The display as it is wired, before any rotation.
  virtual int DisplayWidth() const = 0;
  virtual int DisplayHeight() const = 0;
  virtual const formats::FlashMap& FlashLayout() const = 0;

  virtual PanelTime Now() const = 0;
  virtual EventQueue& Queue() = 0;
  virtual NorFlash& Flash() = 0;
  virtual void SetHost(BoardHost* host) = 0;

  /// Power: up starts at address 0 with the RAM cleared, but for battery-backed RAM; down writes
  /// the state folder.
  virtual void PowerUp() = 0;
  virtual void PowerDown() = 0;
  virtual bool Powered() const = 0;
  /// The power goes at this instant: an operation of the flash is cut off half done.
  virtual void PowerCut() = 0;

  /// Runs the board for `duration` of panel time, or until it stops.
  virtual const std::optional<BoardStop>& Run(PanelTime duration) = 0;
  virtual const std::optional<BoardStop>& Stopped() const = 0;
  /// For the host: lets the processor run from `address` in supervisor mode, interrupts masked.
  virtual void StartProcessor(std::uint32_t address) = 0;
  virtual bool ProcessorHeld() const = 0;
  /// Writes the state folder now.
  virtual void Save() const = 0;
  /// Bytes of the bus, for scripts; false where nothing answers.
  virtual bool Peek(std::uint32_t address, std::span<std::uint8_t> bytes) const = 0;

  /// Serial port 1 or 2 as `n` = 0 or 1.
  virtual SerialPort& Serial(unsigned n) = 0;
  virtual LcdPicture Picture() const = 0;
  /// Null for a board without a touch screen, or without keys.
  virtual TouchController* Touch() = 0;
  virtual Keypad* Keys() { return nullptr; }
  virtual bool BuzzerSounding() const = 0;
  /// The keypad's LEDs: how many, and whether the one of that number, from 0, is lit.
  virtual std::size_t Leds() const { return 0; }
  virtual bool LedLit(std::size_t) const { return false; }
};

}  // namespace orvek::emulator
