// The emulated board of the 760 line: the processor and its devices, as a list, on one bus and
// one panel-time queue. The firmware and the boot loader see only its registers and memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/boards/board_host.h"
#include "emulator/boards/board_model.h"
#include "emulator/boards/state_folder.h"
#include "emulator/boards/symbol_table.h"
#include "emulator/cpu/arm_core.h"
#include "emulator/devices/buzzer.h"
#include "emulator/devices/clock_chip.h"
#include "emulator/devices/eeprom.h"
#include "emulator/devices/event_queue.h"
#include "emulator/devices/gpio.h"
#include "emulator/devices/interrupt_controller.h"
#include "emulator/devices/keypad.h"
#include "emulator/devices/lan_controller.h"
#include "emulator/devices/lcd_controller.h"
#include "emulator/devices/nor_flash.h"
#include "emulator/devices/ram.h"
#include "emulator/devices/ssp.h"
#include "emulator/devices/system_control.h"
#include "emulator/devices/timer.h"
#include "emulator/devices/touch_controller.h"
#include "emulator/devices/uart.h"
#include "emulator/devices/usb_controller.h"
#include "emulator/devices/watchdog.h"

namespace orvek::emulator {

class Board760 : public PanelBoard {
 public:
  /// The instruction at address 0 that hands the board to its host.
  static constexpr std::uint32_t kHostEntry = 0xE7F000F0;

  /// Loads the state folder, or makes a new board there. Throws `std::runtime_error` with a
  /// message when the folder cannot be used.
  Board760(const BoardModel& model, StateFolder state);
  ~Board760() override;

  const BoardModel& Model() const { return model_; }
  PanelTime Now() const override { return queue_.Now(); }
  int DisplayWidth() const override { return model_.width; }
  int DisplayHeight() const override { return model_.height; }

  void SetHost(BoardHost* host) { host_ = host; }

  /// Power: up starts at address 0 with the RAM cleared; down writes the state folder.
  void PowerUp() override;
  void PowerDown() override;
  bool Powered() const override { return powered_; }
  /// The power goes at this instant: an operation of the flash is cut off half done.
  void PowerCut();

  /// Runs the board for `duration` of panel time, or until it stops.
  const std::optional<BoardStop>& Run(PanelTime duration) override;
  const std::optional<BoardStop>& Stopped() const override { return stop_; }

  /// For the host: lets the processor run from `address` in supervisor mode, interrupts masked.
  void StartProcessor(std::uint32_t address);
  bool ProcessorHeld() const { return held_; }

  /// Writes the state folder now.
  void Save() const;

  // The devices, for hosts, tests and the window.
  ArmCore& Core() { return core_; }
  AddressSpace& Bus() { return bus_; }
  EventQueue& Queue() override { return queue_; }
  NorFlash& Flash() override { return flash_; }
  /// Whether the keypad's LED of that number, from 0, is lit; false for a board without LEDs.
  std::size_t Leds() const override { return model_.leds.size(); }
  bool LedLit(std::size_t led) const override;
  Uart& Uart1() { return uart1_; }
  Uart& Uart2() { return uart2_; }
  SerialPort& Serial(int number) override { return number == 2 ? uart2_ : uart1_; }
  SystemControl& Control() { return control_; }
  LcdController& Lcd() { return lcd_; }
  LcdPicture Picture() const override { return lcd_.Picture(); }
  TouchController* Touch() override { return model_.touch ? &touch_ : nullptr; }
  Keypad* Keys() override { return keypad_.get(); }
  Buzzer& Beeper() { return buzzer_; }
  LanController& Lan() { return lan_; }
  /// The USB device controller, for the host on the other end of the cable.
  UsbController& Usb() { return usb_; }
  /// The processor drives port B's line 7 high, which shows the USB device to the bus.
  bool UsbPulledUp() const {
    return gpio_.DrivenHigh(formats::board760::gpio::B, formats::board760::line::kUsbPullUp);
  }
  bool HasBuzzer() const override { return true; }
  bool BuzzerSounding() const override { return buzzer_.Sounding(); }
  Eeprom& SerialEeprom() { return eeprom_; }
  ClockChip& Clock() { return clock_; }
  std::span<std::uint8_t> BatteryRam() { return batteryRam_.Bytes(); }
  std::span<std::uint8_t> Sdram() { return sdram_.Bytes(); }

  /// Bytes of the bus, for scripts; false where nothing answers.
  bool Peek(std::uint32_t address, std::span<std::uint8_t> bytes) const override;

 private:
  void Build();
  void MakeNewBoard();
  void Load();
  void RestoreClock();
  void ResetDevices(std::uint32_t cause, bool powerUp);
  void WatchdogReset();
  void SerialLines();

  const BoardModel& model_;
  StateFolder state_;
  AddressSpace bus_;
  ArmCore core_{bus_};
  EventQueue queue_{core_.Elapsed()};

  Ram internalRam_;
  Ram sdram_;
  Ram batteryRam_;
  InterruptController interrupts_;
  Timer timer1_, timer2_, timer3_;
  Gpio gpio_;
  Uart uart1_, uart2_;
  UsbController usb_;
  NorFlash flash_;
  SystemControl control_;
  Watchdog watchdog_;
  LcdController lcd_;
  TouchController touch_;
  Ssp ssp_;
  std::unique_ptr<Keypad> keypad_;
  Buzzer buzzer_;
  Eeprom eeprom_;
  ClockChip clock_;
  LanController lan_;
  RegisterBlock staticMemory_{0x20};
  RegisterBlock lcdInterface_{0x100};

  BoardHost* host_ = nullptr;
  bool powered_ = false;
  bool held_ = false;
  std::optional<BoardStop> stop_;
};

}  // namespace orvek::emulator
