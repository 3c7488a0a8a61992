// The emulated board of the 285/545 line: an ARM720T with its vectored interrupt controller,
// timers, two UARTs on RS-485 lines, GPIO, the touch controller on the synchronous serial port,
// the LCD controller, flash, EEPROM and clock chip, and the external I/O ports, each a small
// model on one bus and one panel-time queue. The firmware and the boot loader see only its
// registers and memory. A new board carries the boot loader's vectors and version word, the
// factory fonts and a touch calibration.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "emulator/boards/board_host.h"
#include "emulator/boards/state_folder.h"
#include "emulator/cpu/arm_core.h"
#include "emulator/devices/buzzer.h"
#include "emulator/devices/clock_chip.h"
#include "emulator/devices/eeprom.h"
#include "emulator/devices/fifo_uart.h"
#include "emulator/devices/lcd_controller.h"
#include "emulator/devices/nor_flash.h"
#include "emulator/devices/port_gpio.h"
#include "emulator/devices/ram.h"
#include "emulator/devices/spi_port.h"
#include "emulator/devices/system_control.h"
#include "emulator/devices/timer.h"
#include "emulator/devices/touch_controller.h"
#include "emulator/devices/vectored_interrupts.h"
#include "emulator/devices/watchdog.h"
#include "formats/board_285.h"
#include "formats/flash_map.h"

namespace orvek::emulator::line285 {

/// A board of the line, one row of data each.
struct Model285 {
  std::string_view id;   ///< The name of the firmware it runs, without "fw": "545mf".
  bool colour = false;   ///< The 545's colour display; else the 285's grey one.
  bool upright = false;  ///< Mounted upright: the application sees 240 × 320.
  const formats::FlashMap* flash = nullptr;
  std::uint16_t productCode = 0;  ///< What a download for the board carries.
};

const Model285* FindModel285(std::string_view id);
/// The identifiers, separated by blanks, for messages.
std::string_view Model285Ids();

/// What the touch controller reads across the screen: the calibration crosses, the middle and the
/// corners fall where the firmware's windows for them lie.
inline constexpr TouchScale kTouchScale = {
    .left = 10, .right = 227, .bottom = 14, .top = 201, .eightBitsAtOnce = true};

/// The system controller: clock gating and other set-up words, the halt, and the latches of the
/// four inputs that may interrupt.
class SystemBlock : public BusDevice {
 public:
  SystemBlock(std::function<void()> halt, std::function<void(unsigned input, bool latched)> latch)
      : halt_(std::move(halt)), latch_(std::move(latch)) {}
  void Reset();
  /// Input `n` (0 to 3) changes level; the edge that its trigger setting names latches.
  void InputLevel(unsigned n, bool high);
  bool Latched(unsigned n) const { return (latched_ >> n) & 1; }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  std::uint32_t words_[formats::board285::system::kSize / 4] = {};
  std::function<void()> halt_;
  std::function<void(unsigned, bool)> latch_;
  std::uint8_t latched_ = 0;
  std::uint8_t levels_ = 0xF;
};

/// A register of the external bus: the inputs that the board drives, or the outputs' latch.
class BusPort : public BusDevice {
 public:
  std::uint32_t Value() const { return value_; }
  void Set(std::uint32_t value) { value_ = value; }
  bool Read(std::uint32_t, unsigned, std::uint32_t& value) override {
    value = value_;
    return true;
  }
  bool Write(std::uint32_t, unsigned, std::uint32_t value) override {
    value_ = value;
    return true;
  }

 private:
  std::uint32_t value_ = 0xFFFFFFFF;
};

class Board285 final : public PanelBoard {
 public:
  /// The instruction at address 0 that hands the board to its host.
  static constexpr std::uint32_t kHostEntry = 0xE7F000F0;
  /// The display as it is wired; the upright boards turn it.
  static constexpr int kDisplayWidth = 320;
  static constexpr int kDisplayHeight = 240;

  /// Loads the state folder, or makes a new board there. Throws `std::runtime_error` with a
  /// message when the folder cannot be used.
  Board285(const Model285& model, StateFolder state);
  ~Board285() override;

  const Model285& Model() const { return model_; }
  std::string_view Id() const { return model_.id; }
  int DisplayWidth() const override { return kDisplayWidth; }
  int DisplayHeight() const override { return kDisplayHeight; }
  const formats::FlashMap& FlashLayout() const { return *model_.flash; }
  PanelTime Now() const override { return queue_.Now(); }
  EventQueue& Queue() override { return queue_; }
  NorFlash& Flash() override { return flash_; }
  void SetHost(BoardHost* host) { host_ = host; }

  void PowerUp() override;
  void PowerDown() override;
  bool Powered() const override { return powered_; }
  /// The power goes at this instant: an operation of the flash is cut off half done.
  void PowerCut();

  const std::optional<BoardStop>& Run(PanelTime duration) override;
  const std::optional<BoardStop>& Stopped() const override { return stop_; }
  /// For the host: lets the processor run from `address` in supervisor mode, interrupts masked.
  void StartProcessor(std::uint32_t address);
  bool ProcessorHeld() const { return held_; }
  /// Writes the state folder now.
  void Save() const;
  bool Peek(std::uint32_t address, std::span<std::uint8_t> bytes) const override;

  SerialPort& Serial(int number) override { return number == 2 ? uart2_ : uart1_; }
  LcdPicture Picture() const override { return lcd_.Picture(); }
  TouchController* Touch() override { return &touch_; }
  bool HasBuzzer() const override { return true; }
  bool BuzzerSounding() const override { return buzzer_.Sounding(); }
  /// One lamp, the run lamp, lit while the firmware drives its line on port F high.
  std::size_t Leds() const override { return 1; }
  bool LedLit(std::size_t led) const override;

  /// Holds digital input `n` (0 to 23) on or lets it go. Inputs 1 to 4 also latch their edges
  /// for the interrupt controller and show on port H.
  void SetDigitalInput(unsigned n, bool on);
  /// The outputs as the firmware last wrote them, active low.
  std::uint32_t OutputPort() const { return outputPort_.Value(); }

  // The devices, for hosts, tests and the window.
  ArmCore& Core() { return core_; }
  AddressSpace& Bus() { return bus_; }
  FifoUart& Uart1() { return uart1_; }
  FifoUart& Uart2() { return uart2_; }
  PortGpio& Gpio() { return gpio_; }
  VectoredInterrupts& Interrupts() { return vic_; }
  LcdController& Lcd() { return lcd_; }
  Eeprom& SerialEeprom() { return eeprom_; }
  ClockChip& Clock() { return clock_; }
  std::span<std::uint8_t> InternalRam() { return internalRam_.Bytes(); }
  std::span<std::uint8_t> BatteryRam() { return ram_.Bytes(); }

 private:
  void Build();
  void MakeNewBoard();
  void Load();
  void ResetDevices();
  void Lines(PortGpio::Port port);
  std::uint8_t TouchExchange(std::uint8_t out);

  const Model285& model_;
  StateFolder state_;
  AddressSpace bus_;
  ArmCore core_{bus_};
  EventQueue queue_{core_.Elapsed()};

  Ram ram_;
  Ram internalRam_;
  VectoredInterrupts vic_;
  Timer timer0_, timer1_, timer2_;
  PortGpio gpio_;
  FifoUart uart1_, uart2_;
  NorFlash flash_;
  Watchdog watchdog_;
  LcdController lcd_;
  TouchController touch_;
  SpiPort spi_;
  Buzzer buzzer_;
  Eeprom eeprom_;
  ClockChip clock_;
  SystemBlock system_;
  RegisterBlock pinConfiguration_{formats::board285::kPinConfigurationSize};
  RegisterBlock pwm_{formats::board285::kPwmSize};
  BusPort inputPort_;
  BusPort outputPort_;

  BoardHost* host_ = nullptr;
  bool powered_ = false;
  bool held_ = false;
  std::optional<BoardStop> stop_;
};

}  // namespace orvek::emulator::line285
