// The emulated Oki board of the 230 line and the I/O units: the processor and its devices on one
// bus and one panel-time queue. The firmware and the boot loader see only its registers and
// memory. A new board carries the boot loader's vectors, the factory fonts and the pin tables of
// its model.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "emulator/boards/board_host.h"
#include "emulator/boards/oki/analog_board.h"
#include "emulator/boards/oki/band_display.h"
#include "emulator/boards/oki/bit_touch.h"
#include "emulator/boards/oki/character_display.h"
#include "emulator/boards/oki/gpio.h"
#include "emulator/boards/oki/interrupts.h"
#include "emulator/boards/oki/pulse_outputs.h"
#include "emulator/boards/oki/serial_block.h"
#include "emulator/boards/oki/serial_unit.h"
#include "emulator/boards/oki/timers.h"
#include "emulator/boards/oki/uart_16550.h"
#include "emulator/boards/oki/watchdog.h"
#include "emulator/boards/state_folder.h"
#include "emulator/cpu/arm_core.h"
#include "emulator/devices/clock_chip.h"
#include "emulator/devices/eeprom.h"
#include "emulator/devices/event_queue.h"
#include "emulator/devices/nor_flash.h"
#include "emulator/devices/ram.h"
#include "emulator/devices/system_control.h"
#include "emulator/devices/touch_controller.h"
#include "formats/flash_map.h"

namespace orvek::emulator::oki {

/// A board of the family, one row of data each.
struct OkiModel {
  std::string_view id;  ///< The name of the firmware it runs, without "fw": "h140img".
  const formats::FlashMap* flash = nullptr;
  /// Where input 0 reads, which is also the board descriptor: port B bit 5 saves at power-down.
  unsigned descriptorLine = 5;
  /// The product codes that a download for this board may carry.
  std::span<const std::uint16_t> productCodes;
  /// The graphic display's pixels, as its controller's memory lies; none where 0.
  int displayColumns = 0;
  int displayRows = 0;
  formats::oki::LedWiring leds = formats::oki::LedWiring::FourLow;
  /// How its digital inputs and outputs are wired, which its pin tables say.
  formats::oki::IoWiring io = formats::oki::IoWiring::Latch;
  /// The 230's touch screen. A new board carries the later boot loader, which marks itself in
  /// flash, and its controller; a board whose marker is erased reads the first controller.
  bool touch = false;
  /// The text units' character display: its characters a line and its lines; none where 0.
  int textColumns = 0;
  int textLines = 0;
  formats::oki::characters::CellMap cellMap = formats::oki::characters::CellMap::LineBits;
};

const OkiModel* FindOkiModel(std::string_view id);
/// The identifiers, separated by blanks, for messages.
std::string_view OkiModelIds();

/// A register that keeps its word and tells the board when it is written.
class WordRegister : public BusDevice {
 public:
  explicit WordRegister(std::function<void()> written = nullptr, std::uint32_t resetValue = 0)
      : resetValue_(resetValue), value_(resetValue), written_(std::move(written)) {}
  std::uint32_t Value() const { return value_; }
  void Reset() { value_ = resetValue_; }
  bool Read(std::uint32_t offset, unsigned, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned, std::uint32_t value) override;

 private:
  std::uint32_t resetValue_;
  std::uint32_t value_;
  std::function<void()> written_;
};

class BoardOki : public PanelBoard {
 public:
  /// The instructions at address 0, and at the IRQ and FIQ vectors, that hand the board to its
  /// host: the boot loader, which forwards the interrupts to the firmware's entries.
  static constexpr std::uint32_t kHostEntry = 0xE7F000F0;
  static constexpr std::uint32_t kIrqForward = 0xE7F000F1;
  static constexpr std::uint32_t kFiqForward = 0xE7F000F2;
  /// The time from the power-good input's fall to the end of the supply.
  static constexpr PanelTime kHoldUp = Milliseconds(20);

  /// Loads the state folder, or makes a new board there. Throws `std::runtime_error` with a
  /// message when the folder cannot be used.
  BoardOki(const OkiModel& model, StateFolder state);
  ~BoardOki() override;

  const OkiModel& Model() const { return model_; }
  PanelTime Now() const override { return queue_.Now(); }
  void SetHost(BoardHost* host) { host_ = host; }

  /// Power: up starts at address 0 with the RAM cleared; down writes the state folder.
  void PowerUp() override;
  void PowerDown() override;
  bool Powered() const override { return powered_; }
  /// The power goes at this instant: an operation of the flash is cut off half done.
  void PowerCut();
  /// The supply fails: the power-good input falls, and `kHoldUp` later the power is gone.
  void PowerFail();
  /// The supply comes back within its hold-up time: the power-good input rises again.
  void PowerRestored();

  const std::optional<BoardStop>& Run(PanelTime duration) override;
  const std::optional<BoardStop>& Stopped() const override { return stop_; }
  /// For the host: lets the processor run from `address` in supervisor mode, interrupts masked.
  void StartProcessor(std::uint32_t address);
  bool ProcessorHeld() const { return held_; }
  void Save() const;

  /// Holds digital input `n` on (its line low) or lets it go.
  void SetDigitalInput(unsigned n, bool on);
  /// An external input's line (1 to 4), which its counting interrupt watches.
  void SetExternalInput(unsigned n, bool high);

  // The devices, for hosts, tests and the window.
  ArmCore& Core() { return core_; }
  AddressSpace& Bus() { return bus_; }
  EventQueue& Queue() override { return queue_; }
  NorFlash& Flash() override { return flash_; }
  Uart16550& Port1() { return port1_; }
  SerialBlock& Port2() { return port2_; }
  SerialPort& Serial(int number) override {
    if (number == 2) return port2_;
    return port1_;
  }
  Gpio& Io() { return gpio_; }
  Interrupts& InterruptController() { return interrupts_; }
  Timers& TimerBlock() { return timers_; }
  PulseOutputs& Pulses() { return pulses_; }
  Watchdog& Dog() { return watchdog_; }
  Eeprom& SerialEeprom() { return eeprom_; }
  AnalogBoard& Analog() { return analog_; }
  ClockChip& Clock() { return clock_; }
  std::span<std::uint8_t> InternalRam() { return internalRam_.Bytes(); }
  /// The graphic display's glass, dark pixels black on white; empty without a display.
  LcdPicture Picture() const override;
  /// The touch screen's later controller, where the board has a touch screen.
  BitTouchController* TouchScreen() { return touch_.get(); }
  /// The first controller, on the serial unit, where the board has a touch screen.
  TouchController* FirstTouchScreen() { return firstTouch_.get(); }
  /// Whether the board carries the earlier boot loader, and so the first controller: its marker
  /// in flash is erased.
  bool EarlierBootLoader() const;
  /// A finger on the glass at pixel (x, y) as the firmware finds it with the calibration that
  /// the boot loader keeps, on whichever controller the board carries; false without a touch
  /// screen.
  bool TouchAt(int x, int y);
  void LiftTouch();
  /// A finger in the middle of the glass as the controller reads it, which the calibration at
  /// the start takes as its request.
  void TouchMiddle();
  bool Touching() const;
  /// The graphic display, where the board has one.
  const BandDisplay* Display() const { return display_.get(); }
  /// The character display, where the board has one.
  const CharacterDisplay* Characters() const { return characters_.get(); }
  /// The external output latch of the h140.
  std::uint8_t OutputLatch() const { return std::uint8_t(latch_.Value()); }
  /// The output latch of the h10.
  std::uint8_t SmallOutputLatch() const { return std::uint8_t(smallLatch_.Value()); }
  /// Whether digital output `n` is on, as the board wires it (docs/formats/board-oki.md); all
  /// outputs are active low. Where an output drives more than one line, its latch bit.
  bool OutputOn(unsigned n) const;
  /// Whether the second line of an h10's output 6 or 7 is on: its table entry or port C line.
  bool MirroredOutputOn(unsigned n) const;
  /// Whether LED `n` on port D is lit, by the board's wiring; a row of LEDs shows what its
  /// columns drove while it was last chosen.
  bool LedLit(std::size_t n) const override;
  std::size_t Leds() const override { return formats::oki::LedCount(model_.leds); }

  bool Peek(std::uint32_t address, std::span<std::uint8_t> bytes) const override;

 private:
  void Build();
  void MakeNewBoard();
  void Load();
  void ResetDevices();
  void SerialLines();
  void UpdateFiq();
  bool HostHook(std::uint32_t address, std::uint32_t instruction);
  void LedRows(std::uint16_t levels);

  const OkiModel& model_;
  StateFolder state_;
  AddressSpace bus_;
  ArmCore core_{bus_};
  EventQueue queue_{core_.Elapsed()};

  Ram internalRam_;
  Interrupts interrupts_;
  Timers timers_;
  Gpio gpio_;
  Uart16550 port1_;
  SerialBlock port2_;
  NorFlash flash_;
  class FlashWindow : public BusDevice {
   public:
    explicit FlashWindow(NorFlash& flash) : flash_(flash) {}
    bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override {
      return flash_.Read(offset, size, value);
    }
    bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override {
      return flash_.Write(offset, size, value);
    }

   private:
    NorFlash& flash_;
  } flashWindow_{flash_};
  Watchdog watchdog_;
  PulseOutputs pulses_;
  AnalogBoard analog_{queue_};
  Eeprom eeprom_;
  ClockChip clock_;
  WordRegister pinFunctions_;
  /// The output latches come up with every output off, their lines high.
  WordRegister latch_{nullptr, 0xFF};
  WordRegister smallLatch_{nullptr, 0xFF};
  RegisterBlock cache_{0x20};
  RegisterBlock inputBus_{0x10};
  RegisterBlock outputBus_{0x10};
  RegisterBlock i2c_{0x20};
  RegisterBlock clockGear_{0x10};

  std::unique_ptr<BandDisplay> display_;
  std::unique_ptr<CharacterDisplay> characters_;
  std::unique_ptr<BitTouchController> touch_;
  std::unique_ptr<TouchController> firstTouch_;
  std::unique_ptr<SerialUnit> serialUnit_;
  /// The LEDs of the rows, as their columns were while each row was chosen.
  std::array<bool, 8> rowLeds_{};

  BoardHost* host_ = nullptr;
  bool powered_ = false;
  bool held_ = false;
  bool powerGood_ = true;
  Event supplyEnds_;
  std::optional<BoardStop> stop_;
};

}  // namespace orvek::emulator::oki
