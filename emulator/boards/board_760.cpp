/*
 * Builds a panel board from its model's data: memories, register windows and devices share one bus
 * and one event queue, and optional parts such as the keypad and the RS-485 lines depend on the
 * model. Device interrupts reach the core through interrupts_, while the touch pen and the network
 * controller signal on pins of port F. The constructor maps everything, then loads the state
 * folder or makes and saves a new board. PowerUp and the watchdog both reset through ResetDevices,
 * after which the instruction at address 0 calls the host, and StartProcessor hands the core on.
 * PowerDown stores the lasting memories.
 */
#include "emulator/boards/board_760.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "emulator/boards/board_common.h"
#include "formats/board_760.h"
#include "formats/flash_map.h"
#include "formats/lan_controller.h"
#include "formats/network_settings.h"
#include "formats/panel_font.h"
#include "raster/factory_fonts.h"

namespace orvek::emulator {

namespace board = formats::board760;
using board::gpio::Port;

namespace {

constexpr std::string_view kFlashFile = "flash.bin";
constexpr std::string_view kEepromFile = "eeprom.bin";
constexpr std::string_view kBatteryRamFile = "battery-ram.bin";

// The larger flash has blocks of one size throughout: its region of small blocks starts at the
// very end of the chip and is therefore empty.
FlashGeometry GeometryOf(const BoardModel& model) {
  if (model.SmallFlash()) return ChipGeometry(formats::kFourMegabyteChip);
  const auto device = formats::FlashDevice::LargeBlocks;
  return {.size = model.flash->flashSize,
          .blockSize = formats::EraseBlockSize(device),
          .smallBlocksStart = model.flash->flashSize,
          .smallBlockSize = 0,
          .device = std::uint8_t(device)};
}

/// A board saved before the font area had its length and check words holds the factory fonts
/// without them: they are whole, and get their words. Any other fonts wait for a download.
void CompleteFactoryFonts(std::span<std::uint8_t> flash, const formats::FlashArea& area) {
  const auto& trailer = formats::RecordAt<formats::AreaTrailer>(&flash[area.TrailerAddress()]);
  // A length that is not in the erased state means that the area already has its words, so a
  // completed board passes through here unchanged on later loads.
  if (trailer.length != formats::AreaTrailer::kErased) return;
  std::array<std::uint8_t, formats::PanelFontImage::kSize> factory;
  raster::WriteFactoryFonts(factory);
  // The stored bytes are compared with freshly made factory fonts; a single differing byte leaves
  // the area untouched, since its contents then came from somewhere else.
  if (!std::ranges::equal(factory, flash.subspan(area.start, factory.size()))) return;
  PutFactoryFonts(flash, area);
}

// The calibration that the firmware's calibration makes from this touch screen's readings at
// its two crosses, with the same unsigned arithmetic.
formats::TouchCalibration DefaultCalibration(const BoardModel& model,
                                             const TouchController& touch) {
  const bool large = !model.SmallFlash();
  // Each span is the distance between the crosses: 760 - 40 = 720 and 560 - 40 = 520 on the large
  // display, 280 - 40 = 240 and 200 - 40 = 160 on the small one.
  const std::uint32_t spanX = large ? 720 : 240, spanY = large ? 520 : 160;
  const int left = 40, top = 40, right = large ? 760 : 280, bottom = large ? 560 : 200;
  const std::uint32_t xBefore = touch.RawX(left), yBefore = touch.RawY(bottom);
  const std::uint32_t xAfter = touch.RawX(right), yAfter = touch.RawY(top);
  // "After" is the right cross for x but the top cross for y, as readings are taken to grow to the
  // right and upwards. Both differences must be above zero, because they are unsigned and divide
  // below.
  const std::uint32_t xVoltage = xAfter - xBefore, yVoltage = yAfter - yBefore;
  // Solves coordinate = span * reading / voltage - offset. On the large display, x readings of 300
  // and 3900 give a voltage of 3600 and an offset of 720 * 3900 / 3600 - 760 = 20, so the left
  // cross comes out at 720 * 300 / 3600 - 20 = 40. For y, bottom is also the coordinate of the top
  // cross, since y counts upwards.
  return {.xSpan = xVoltage,
          .xOffset = spanX * xAfter / xVoltage - std::uint32_t(right),
          .ySpan = yVoltage,
          .yOffset = spanY * yAfter / yVoltage - std::uint32_t(bottom)};
}

// A locally administered unicast address of the board's own, as a factory gives each board one:
// taken from the board's folder, so that a run repeats exactly and two boards differ.
void PutHardwareAddress(std::span<std::uint8_t> flash, const formats::FlashMap& map,
                        const std::filesystem::path& folder) {
  std::uint64_t hash = 0xCBF29CE484222325;  // FNV-1a over the folder's name
  // The path is made absolute so that a relative and a full spelling of one folder agree. Only a
  // new board gets here; the address is then part of the flash image, so moving the folder later
  // does not change it.
  for (const char c : std::filesystem::absolute(folder).string()) {
    hash = (hash ^ std::uint8_t(c)) * 0x100000001B3;
  }
  std::uint8_t* address = &flash[formats::HardwareAddressAt(map)];
  // Bit 1 marks the address as locally administered, and the clear bit 0 as unicast.
  address[0] = 0x02;
  // Takes bits 8 to 47 of the hash, lowest byte first: 0x1122334455667788 yields 0x77, 0x66, 0x55,
  // 0x44 and 0x33.
  for (int i = 1; i < 6; ++i) address[i] = std::uint8_t(hash >> (8 * i));
}

}  // namespace

// Without symbols, or where no function covers the address, the text carries the bare hexadecimal
// address.
std::string BoardStop::Describe(const SymbolTable* symbols) const {
  std::string place = Hex(address);
  if (const auto function = symbols ? symbols->FunctionAt(address) : std::nullopt) {
    place += " in " + *function;
  }
  return std::string(FaultKindName(fault.kind)) + " at " + place + ": " + fault.what;
}

// Many devices receive queue_, interrupts_ or bus_ by reference in their constructors, so the
// class must declare those members first. The initializers here do not set the order; the
// declarations do.
Board760::Board760(const BoardModel& model, StateFolder state)
    : model_(model),
      state_(std::move(state)),
      internalRam_(board::kInternalRamSize),
      sdram_(board::kSdramSize),
      batteryRam_(board::kBatteryRamSize),
      interrupts_([this](bool active) { core_.SetIrqLine(active); }),
      timer1_(queue_, interrupts_.SourceLine(board::source::kTimer1), k760TimerClocking),
      timer2_(queue_, interrupts_.SourceLine(board::source::kTimer2), k760TimerClocking),
      timer3_(queue_, interrupts_.SourceLine(board::source::kTimer3), k760TimerClocking),
      gpio_(interrupts_),
      uart1_(queue_, interrupts_, board::source::kUart1),
      uart2_(queue_, interrupts_, board::source::kUart2),
      usb_(interrupts_, formats::usb::kInterruptSource),
      flash_(queue_, bus_, board::kFlashBase, GeometryOf(model)),
      control_([this] { core_.WaitForInterrupt(); }, [this] { return usb_.On(); }),
      watchdog_(queue_, [this] { WatchdogReset(); }),
      lcd_(bus_),
      touch_(model.width, model.height,
             [this](bool high) { gpio_.SetInput(Port::F, board::gpio::kPenPin, high); }),
      ssp_(queue_, interrupts_, [this](std::uint8_t out) { return touch_.Exchange(out); }),
      buzzer_(queue_),
      eeprom_(queue_, board::kEepromSize, board::kEepromPageSize),
      clock_(queue_),
      lan_(queue_,
           [this](bool active) { gpio_.SetInput(Port::F, board::gpio::kEthernetPin, active); }) {
  // The board comes out of the constructor unpowered and held, whichever branch fills its
  // memories; PowerUp has to follow before it can run.
  Build();
  if (HoldsBoard(state_)) {
    Load();
  } else {
    MakeNewBoard();
    Save();
  }
}

Board760::~Board760() = default;

bool Board760::LedLit(std::size_t led) const {
  // Models differ in their number of lamps, so an index past the model's list counts as unlit
  // instead of reading beyond it.
  if (led >= model_.leds.size()) return false;
  return gpio_.DrivenHigh(model_.leds[led].port, model_.leds[led].pin);
}

void Board760::Build() {
  bus_.MapMemory(board::kInternalRamBase, internalRam_, true);
  bus_.MapMemory(board::kSdramBase, sdram_, true);
  bus_.MapMemory(board::kBatteryRamBase, batteryRam_, true);
  // The board's register windows, one device each.
  const struct {
    std::uint32_t address;
    std::uint32_t size;
    BusDevice* device;
  } windows[] = {
      {board::kResetStatus, 0x100, &control_},
      {board::kInterruptStatus, 0x100, &interrupts_},
      {board::uart::kUart1Base, 0x100, &uart1_},
      {board::uart::kUart2Base, 0x100, &uart2_},
      {formats::usb::kBase, formats::usb::kWindow, &usb_},
      {board::ssp::kBase, 0x100, &ssp_},
      {board::timer::kTimer1Base, 0x20, &timer1_},
      {board::timer::kTimer2Base, 0x20, &timer2_},
      {board::timer::kTimer3Base, 0x20, &timer3_},
      {board::gpio::kData[0], 0x100, &gpio_},
      {board::kLcdInterface, board::kLcdInterfaceSize, &lcdInterface_},
      {board::watchdog::kControl, 0x10, &watchdog_},
      {board::kStaticMemoryConfiguration, 0x20, &staticMemory_},
      {board::lcd::kBase, 0x400, &lcd_},
      {formats::lan::kBase, formats::lan::kWindow, &lan_},
  };
  for (const auto& window : windows) bus_.MapDevice(window.address, window.size, *window.device);

  // The controller's interrupt output is low until it has something to tell.
  gpio_.SetInput(Port::F, board::gpio::kEthernetPin, false);
  if (model_.keypad) keypad_ = std::make_unique<Keypad>(gpio_, *model_.keypad);
  if (model_.rs485) {
    // Pulled down on the board: a line listens until the firmware drives it to sending.
    for (const unsigned pin : board::line::kRs485Send) gpio_.SetInput(Port::C, pin, false);
    // The listener that follows from port C to the UARTs is installed only below, so the idle
    // state has to be set here directly: drivers off, matching the lines pulled low.
    uart1_.SetDriverOff(true);
    uart2_.SetDriverOff(true);
  }
  gpio_.Listen([this](Port port, std::uint8_t levels) {
    if (port == Port::A) {
      SerialLines();
      lcd_.SetBacklight(!((levels >> board::line::kBacklightOff) & 1));
    } else if (port == Port::B) {
      buzzer_.Line((levels >> board::line::kBuzzerOff) & 1);
    } else if (port == Port::C && model_.rs485) {
      Uart* const uarts[] = {&uart1_, &uart2_};
      for (unsigned n = 0; n < 2; ++n) {
        // One line switches both directions: high turns the driver on and the receiver off, low
        // the reverse. A port therefore does not hear its own transmission.
        const bool sending = (levels >> board::line::kRs485Send[n]) & 1;
        uarts[n]->SetReceiverOff(sending);
        uarts[n]->SetDriverOff(!sending);
      }
    }
  });
  core_.SetUndefinedHook([this](std::uint32_t address, std::uint32_t instruction) {
    if (address != 0 || instruction != kHostEntry || !host_) return false;
    // Must come before Enter, in which the host may already call StartProcessor and release the
    // processor; the break request ends the core's current run.
    held_ = true;
    core_.RequestBreak();
    host_->Enter();
    return true;
  });
  held_ = true;
}

// The EEPROM and the clock chip share the clock and data lines; either may pull data low.
void Board760::SerialLines() {
  const bool enable = gpio_.Level(Port::A, board::line::kClockEnable);
  const bool clock = gpio_.Level(Port::A, board::line::kSerialClock);
  const bool data = gpio_.Level(Port::A, board::line::kSerialData);
  eeprom_.Lines(clock, data);
  clock_.Lines(enable, clock, data);
  // The line reads high only when neither chip pulls. If the firmware lets go of data while the
  // EEPROM pulls it low, the firmware reads 0.
  gpio_.SetInput(Port::A, board::line::kSerialData,
                 !(eeprom_.PullsDataLow() || clock_.DrivesLow()));
}

// A new board holds the boot loader's vectors, which forward every exception to the firmware's,
// the board setting, the default fonts and a touch calibration.
void Board760::MakeNewBoard() {
  const std::span<std::uint8_t> flash = flash_.Contents();
  const formats::FlashMap& map = *model_.flash;
  PutWord(flash, 0, kHostEntry);
  for (std::uint32_t vector = 4; vector < 0x20; vector += 4) {
    const std::uint32_t target = map.firmware.start + vector;
    // 0xEA000000 is ARM's unconditional branch, and the 8 accounts for the program counter running
    // two instructions ahead. With a firmware start of 0x20000, vector 0x18 gives (0x20018 - 0x18
    // - 8) >> 2 = 0x7FFE, so the word is 0xEA007FFE; the vector cancels out and all seven words
    // are equal.
    PutWord(flash, vector, 0xEA000000 | (((target - vector - 8) >> 2) & 0xFFFFFF));
  }
  flash[board::kBoardSettingAddress] = model_.boardSetting;
  PutFactoryFonts(flash, map.fonts);
  const formats::TouchCalibration calibration = DefaultCalibration(model_, touch_);
  std::memcpy(&flash[map.touchCalibration.start], &calibration, sizeof calibration);
  PutHardwareAddress(flash, map, state_.Path());
  SetFactoryTime(clock_);
}

void Board760::Load() {
  CheckModelFile(state_, model_.id);
  RestoreFile(state_, kFlashFile, flash_.Contents());
  // Has to follow the restoring of the flash, whose contents it inspects and may complete. The
  // change reaches the folder with the next Save.
  CompleteFactoryFonts(flash_.Contents(), model_.flash->fonts);
  RestoreFile(state_, kEepromFile, eeprom_.Contents());
  RestoreFile(state_, kBatteryRamFile, batteryRam_.Bytes());
  RestoreClock();
}

void Board760::RestoreClock() { RestoreBatteryClock(state_, clock_); }

// The SDRAM and the internal RAM are left out, since PowerUp clears them anyway.
void Board760::Save() const {
  SaveModelFile(state_, model_.id);
  state_.Save(kFlashFile, flash_.Contents());
  state_.Save(kEepromFile, eeprom_.Contents());
  state_.Save(kBatteryRamFile, batteryRam_.Bytes());
  SaveBatteryClock(state_, clock_);
}

// The cause goes to control_, where the two callers differ: power-up and watchdog. Flash, RAM and
// the clock chip are not touched, and a recorded stop is forgotten so that the board can run
// again.
void Board760::ResetDevices(std::uint32_t cause, bool powerUp) {
  control_.Reset(cause, powerUp);
  interrupts_.Reset();
  timer1_.Reset();
  timer2_.Reset();
  timer3_.Reset();
  uart1_.Reset();
  uart2_.Reset();
  usb_.Reset();
  ssp_.Reset();
  touch_.Reset();
  watchdog_.Reset();
  lcd_.Reset();
  staticMemory_.Reset();
  lcdInterface_.Reset();
  eeprom_.Reset();
  lan_.Reset();
  gpio_.Reset();
  core_.Reset();
  held_ = false;
  stop_.reset();
}

void Board760::PowerUp() {
  // Clearing belongs to power-up alone; after a watchdog reset the firmware finds its RAM as it
  // was. The battery RAM is spared in both cases.
  sdram_.Clear();
  internalRam_.Clear();
  ResetDevices(board::kResetStatusPowerOn, true);
  powered_ = true;
}

void Board760::PowerDown() {
  if (!powered_) return;
  // Comes before Save, so that an unfinished flash operation is stored in its interrupted state.
  flash_.PowerCut();
  powered_ = false;
  held_ = true;
  Save();
}

void Board760::PowerCut() { PowerDown(); }

void Board760::WatchdogReset() { ResetDevices(board::kResetStatusWatchdog, false); }

void Board760::StartProcessor(std::uint32_t address) {
  // Setting the program counter has to come after the reset, which would otherwise discard it.
  // Only the core starts afresh; device registers keep what the host or an earlier run left in
  // them.
  core_.Reset();
  core_.SetReg(15, address);
  held_ = false;
}

const std::optional<BoardStop>& Board760::Run(PanelTime duration) {
  return RunBoard(core_, queue_, powered_, held_, stop_, duration);
}

bool Board760::Peek(std::uint32_t address, std::span<std::uint8_t> bytes) const {
  return PeekBus(bus_, address, bytes);
}

}  // namespace orvek::emulator
