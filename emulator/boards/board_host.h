// What every emulated board shares with its host and its users: why it stopped, and the host code
// that serves it when the processor reaches address 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "emulator/boards/symbol_table.h"
#include "emulator/cpu/guest_fault.h"
#include "emulator/devices/event_queue.h"
#include "emulator/devices/lcd_controller.h"
#include "emulator/devices/nor_flash.h"
#include "emulator/devices/serial_link.h"

namespace orvek::emulator {

class Keypad;
class TouchController;

/// Why a board stopped: the processor's fault, with the function's name where it is known.
struct BoardStop {
  GuestFault fault;
  std::uint32_t address = 0;

  /// One line: what, where, and in which function when `symbols` knows it.
  std::string Describe(const SymbolTable* symbols = nullptr) const;
};

/// What a runner and the program see of any board, whatever its family.
class PanelBoard {
 public:
  virtual ~PanelBoard() = default;

  virtual PanelTime Now() const = 0;
  /// Power: up starts at address 0 with the RAM cleared; down writes the state folder.
  virtual void PowerUp() = 0;
  virtual void PowerDown() = 0;
  virtual bool Powered() const = 0;
  /// Runs the board for `duration` of panel time, or until it stops.
  virtual const std::optional<BoardStop>& Run(PanelTime duration) = 0;
  virtual const std::optional<BoardStop>& Stopped() const = 0;
  /// Serial port 1 or 2.
  virtual SerialPort& Serial(int number) = 0;
  virtual NorFlash& Flash() = 0;
  /// Bytes of the bus, for scripts; false where nothing answers.
  virtual bool Peek(std::uint32_t address, std::span<std::uint8_t> bytes) const = 0;
  virtual EventQueue& Queue() = 0;

  // A panel's display and what stands beside it; a board without a display has none of them.
  /// The display as it is wired, before any rotation; 0 by 0 without one.
  virtual int DisplayWidth() const { return 0; }
  virtual int DisplayHeight() const { return 0; }
  virtual LcdPicture Picture() const { return {}; }
  /// Null for a board without a touch screen, or without keys.
  virtual TouchController* Touch() { return nullptr; }
  virtual Keypad* Keys() { return nullptr; }
  virtual bool HasBuzzer() const { return false; }
  virtual bool BuzzerSounding() const { return false; }
  /// The LEDs beside the display: how many, and whether the one of that number, from 0, is lit.
  virtual std::size_t Leds() const { return 0; }
  virtual bool LedLit(std::size_t) const { return false; }
};

/// Host code that serves the board when the processor reaches address 0: the boot loader.
class BoardHost {
 public:
  virtual ~BoardHost() = default;
  /// The processor is held from here until the host starts it again on the board.
  virtual void Enter() = 0;
};

}  // namespace orvek::emulator
