/*
 * Wires an ARM core, memories and devices onto one bus and one event queue, and keeps in a state
 * folder what outlives the power. The constructor has Build map the devices, then fills the
 * memories from the folder through Load or, for a new folder, through MakeNewBoard. Interrupt
 * sources meet in vic_, which drives the core's IRQ line, while pin changes come back through
 * Lines. Both power-up and the watchdog go through ResetDevices; the instruction at address 0 then
 * hands control to the host, which continues with StartProcessor. PowerDown writes the folder
 * again.
 */
#include "emulator/boards/b285/board_285.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "emulator/boards/board_common.h"

namespace orvek::emulator::line285 {

namespace board = formats::board285;
using Port = PortGpio::Port;

namespace {

// Load looks for the names that Save wrote, so renaming one of these files cuts existing state
// folders off from their contents.
constexpr std::string_view kFlashFile = "flash.bin";
constexpr std::string_view kEepromFile = "eeprom.bin";
constexpr std::string_view kBatteryRamFile = "battery-ram.bin";
constexpr std::uint32_t kEepromSize = 0x10000;
constexpr std::uint32_t kEepromPage = 128;

using formats::kLine285FlashMap;
using formats::kLine285FLayoutFlashMap;
constexpr std::uint16_t k545 = 521;
constexpr std::uint16_t k285 = 513;

// FindModel285 hands out pointers into this table and each board keeps a reference to its row, so
// the rows must live as long as the program. In the identifiers, "m" goes with upright = false and
// "f" with the other flash map.
const std::array kModels = {
    Model285{"545", true, true, &kLine285FlashMap, k545},
    Model285{"545m", true, false, &kLine285FlashMap, k545},
    Model285{"285", false, true, &kLine285FlashMap, k285},
    Model285{"285m", false, false, &kLine285FlashMap, k285},
    Model285{"545f", true, true, &kLine285FLayoutFlashMap, k545},
    Model285{"545mf", true, false, &kLine285FLayoutFlashMap, k545},
    Model285{"285f", false, true, &kLine285FLayoutFlashMap, k285},
    Model285{"285mf", false, false, &kLine285FLayoutFlashMap, k285},
};

/// The two crosses of the firmware's calibration, where the display shows them, and the
/// coordinates that it makes the touch scan report there.
constexpr TouchPoint kFirstCross = {280, 40};
constexpr TouchPoint kSecondCross = {40, 200};
// The scales are the distances between the crosses, 280 - 40 = 240 and 200 - 40 = 160. Reported y
// grows upwards, so the cross on display row 40 of 240 counts as 200.
constexpr std::uint32_t kFirstX = 280, kFirstY = 200, kScaleX = 240, kScaleY = 160;

/// The firmware takes a reading's upper 7 bits and shifts them back into place.
std::uint32_t Read7(std::uint32_t raw) { return raw & 0xFE; }

// The calibration that the firmware's calibration makes from this touch screen's readings at its
// two crosses, with the same unsigned arithmetic.
board::TouchCalibration DefaultCalibration(const TouchController& touch) {
  const std::uint32_t xFirst = Read7(touch.RawX(kFirstCross.x));
  const std::uint32_t yFirst = Read7(touch.RawY(kFirstCross.y));
  const std::uint32_t xSecond = Read7(touch.RawX(kSecondCross.x));
  const std::uint32_t ySecond = Read7(touch.RawY(kSecondCross.y));
  // The first cross lies further right and higher up, where kTouchScale gives the larger readings.
  // Both spans must stay above zero: a negative one would wrap, and zero would divide by zero
  // below.
  const std::uint32_t xSpan = xFirst - xSecond, ySpan = yFirst - ySecond;
  // Solves coordinate = reading * scale / span - offset for the first cross. With x readings of
  // 200 and 40 the span is 160 and the offset 200 * 240 / 160 - 280 = 20; the second cross then
  // gives 40 * 240 / 160 - 20 = 40, its true column.
  return {.xSpan = std::uint8_t(xSpan),
          .xOffset = std::uint8_t(xFirst * kScaleX / xSpan - kFirstX),
          .ySpan = std::uint8_t(ySpan),
          .yOffset = std::uint8_t(yFirst * kScaleY / ySpan - kFirstY)};
}

}  // namespace

// Needs an exact match of the whole identifier; an unknown one gives null, which the caller has to
// check.
const Model285* FindModel285(std::string_view id) {
  for (const Model285& model : kModels) {
    if (model.id == id) return &model;
  }
  return nullptr;
}

std::string_view Model285Ids() {
  // Built on the first call and kept in a static, so the returned view stays valid.
  static const std::string ids = [] {
    std::string text;
    for (const Model285& model : kModels) {
      text += (text.empty() ? "" : " ") + std::string(model.id);
    }
    return text;
  }();
  return ids;
}

// Withdraws the interrupt of each latched input before latched_ is cleared, because Latched reads
// that field. levels_ stays, as it records what the outside drives: an input held on through a
// reset makes no new edge.
void SystemBlock::Reset() {
  std::fill(std::begin(words_), std::end(words_), 0);
  for (unsigned n = 0; n < 4; ++n) {
    if (Latched(n)) latch_(n, false);
  }
  latched_ = 0;
}

// Trigger 1 latches rising edges, 3 both, 0 and 2 falling ones: an input going on.
void SystemBlock::InputLevel(unsigned n, bool high) {
  const bool was = (levels_ >> n) & 1;
  // The new level is stored before the trigger is looked at, so that an edge which does not latch
  // still counts as the past level for the next call.
  levels_ = std::uint8_t(high ? levels_ | 1u << n : levels_ & ~(1u << n));
  if (was == high) return;
  const std::uint32_t trigger =
      (words_[(board::system::kInputTrigger - board::system::kBase) / 4] >>
       board::system::kTriggerShift[n]) &
      3;
  const bool latches = trigger == 3 || (trigger == 1 ? high : !high);
  // An input that is latched already is not reported again; it needs a write to the clear register
  // or a reset first.
  if (!latches || Latched(n)) return;
  latched_ |= std::uint8_t(1u << n);
  latch_(n, true);
}

// Reading the halt register is itself the command: it puts the core to sleep until an interrupt
// and yields 0. Other offsets index words_ by whole words, and the array and the window mapped in
// Build both take their size from kSize.
bool SystemBlock::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  if (board::system::kBase + offset == board::system::kHalt) {
    value = 0;
    halt_();
    return true;
  }
  value = words_[offset / 4];
  return true;
}

bool SystemBlock::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  if (board::system::kBase + offset == board::system::kLatchClear) {
    for (unsigned n = 0; n < 4; ++n) {
      // Ones clear and zeros leave alone, so the firmware can acknowledge one input without losing
      // another. The written value is not kept in words_.
      if ((value & board::system::kLatchBit[n]) && Latched(n)) {
        latched_ &= std::uint8_t(~(1u << n));
        latch_(n, false);
      }
    }
    return true;
  }
  words_[offset / 4] = value;
  return true;
}

// Devices take references to queue_, bus_ and vic_ while they are constructed, so those members
// must stay declared ahead of them in the class. The callbacks capture this and may name members
// that are constructed later, provided that they are not called before then.
Board285::Board285(const Model285& model, StateFolder state)
    : model_(model),
      state_(std::move(state)),
      ram_(board::kRamSize),
      internalRam_(board::kInternalRamSize),
      vic_([this](bool active) { core_.SetIrqLine(active); }),
      timer0_(queue_, vic_.SourceLine(board::source::kTimer0), k285TimerClocking),
      timer1_(queue_, vic_.SourceLine(board::source::kTimer1), k285TimerClocking),
      timer2_(queue_, vic_.SourceLine(board::source::kTimer2), k285TimerClocking),
      uart1_(queue_, vic_.SourceLine(board::source::kUart1)),
      uart2_(queue_, vic_.SourceLine(board::source::kUart2)),
      flash_(queue_, bus_, board::kFlashBase, ChipGeometry(formats::kFourMegabyteChip)),
      watchdog_(queue_, [this] { ResetDevices(); }),
      lcd_(bus_),
      touch_(
          kDisplayWidth, kDisplayHeight, [](bool) {}, kTouchScale),
      spi_(queue_, [this](std::uint8_t out) { return TouchExchange(out); }),
      buzzer_(queue_),
      eeprom_(queue_, kEepromSize, kEepromPage),
      clock_(queue_),
      system_([this] { core_.WaitForInterrupt(); },
              [this](unsigned input, bool latched) {
                vic_.SetSource(board::source::kExternal[input], latched);
              }) {
  Build();
  if (HoldsBoard(state_)) {
    Load();
  } else {
    MakeNewBoard();
    // Saved at once, so that the folder describes the new board even if it is never powered up.
    Save();
  }
}

Board285::~Board285() = default;

void Board285::Build() {
  bus_.MapMemory(board::kRamBase, ram_, true);
  bus_.MapMemory(board::kInternalRamBase, internalRam_, true);
  const struct {
    std::uint32_t address;
    std::uint32_t size;
    BusDevice* device;
  } windows[] = {
      {board::vic::kBase, 0x400, &vic_},
      {board::timer::kTimer0Base, 0x10, &timer0_},
      {board::timer::kTimer1Base, 0x10, &timer1_},
      {board::timer::kTimer2Base, 0x10, &timer2_},
      {board::uart::kUart1Base, 0x1000, &uart1_},
      {board::uart::kUart2Base, 0x1000, &uart2_},
      {board::spi::kBase, 0x20, &spi_},
      {board::system::kBase, board::system::kSize, &system_},
      {board::kPinConfiguration, board::kPinConfigurationSize, &pinConfiguration_},
      {board::watchdog::kControl, 0x10, &watchdog_},
      {board::kPwmBase, board::kPwmSize, &pwm_},
      {board::kLcdBase, 0x400, &lcd_},
      {board::kInputPort, 0x4, &inputPort_},
      {board::kOutputPort, 0x4, &outputPort_},
  };
  // The flash is missing from the table because it received the bus and its base address in the
  // constructor.
  for (const auto& window : windows) bus_.MapDevice(window.address, window.size, *window.device);
  for (unsigned page = 0; page < board::gpio::kPages; ++page) {
    bus_.MapDevice(board::gpio::kFirstPage + page * board::gpio::kPageSize, 0x10, gpio_.Page(page));
  }
  gpio_.Listen([this](Port port, std::uint8_t) { Lines(port); });
  core_.SetUndefinedHook([this](std::uint32_t address, std::uint32_t instruction) {
    if (address != 0 || instruction != kHostEntry || !host_) return false;
    // The processor is held before the host is entered, since the host may call StartProcessor
    // from within Enter; setting held_ afterwards would undo that start. Without a host, or at
    // another address, the hook declines the instruction.
    held_ = true;
    core_.RequestBreak();
    host_->Enter();
    return true;
  });
  held_ = true;
}

// Port A carries the touch controller's select and port 1's RS-485 direction, port B port 2's;
// port F the backlight, the buzzer and the lines that the EEPROM and the clock chip share, either
// of which may pull data low.
void Board285::Lines(Port port) {
  switch (port) {
    case Port::A:
      uart1_.SetReceiverOff(!gpio_.Level(Port::A, board::line::kRs485Port1));
      break;
    case Port::B:
      uart2_.SetReceiverOff(!gpio_.Level(Port::B, board::line::kRs485Port2));
      break;
    case Port::F: {
      lcd_.SetBacklight(gpio_.Level(Port::F, board::line::kBacklight));
      buzzer_.Line(gpio_.Level(Port::F, board::line::kBuzzerOff));
      // All three levels are sampled before either chip hears of them, so both see the same state
      // of the lines.
      const bool enable = gpio_.Level(Port::F, board::line::kClockEnable);
      const bool clock = gpio_.Level(Port::F, board::line::kSerialClock);
      const bool data = gpio_.Level(Port::F, board::line::kSerialData);
      eeprom_.Lines(clock, data);
      clock_.Lines(enable, clock, data);
      gpio_.SetInput(Port::F, board::line::kSerialData,
                     !(eeprom_.PullsDataLow() || clock_.DrivesLow()));
      break;
    }
    default:
      break;
  }
}

// The controller hears the port only while its chip select is low.
std::uint8_t Board285::TouchExchange(std::uint8_t out) {
  if (gpio_.Level(Port::A, board::line::kTouchSelect)) return 0;
  return touch_.Exchange(out);
}

// A new board holds the boot loader's entry, its vectors, which forward every exception to the
// firmware's, and its version word; the default fonts and a touch calibration.
void Board285::MakeNewBoard() {
  const std::span<std::uint8_t> flash = flash_.Contents();
  const formats::FlashMap& map = *model_.flash;
  PutWord(flash, 0, kHostEntry);
  // Writes an ARM branch for each of the seven vectors after reset. Its 24-bit offset counts words
  // from the branch's address plus 8: with a firmware start of 0x10000, vector 4 aims at 0x10004
  // and (0x10004 - 4 - 8) >> 2 = 0x3FFE gives 0xEA003FFE.
  for (std::uint32_t vector = 4; vector < 0x20; vector += 4) {
    const std::uint32_t target = map.firmware.start + vector;
    PutWord(flash, vector, 0xEA000000 | (((target - vector - 8) >> 2) & 0xFFFFFF));
  }
  PutWord(flash, board::boot::kVersionAddress, board::boot::kVersion);
  PutFactoryFonts(flash, map.fonts);
  const board::TouchCalibration calibration = DefaultCalibration(touch_);
  std::memcpy(&flash[map.touchCalibration.start], &calibration, sizeof calibration);
  SetFactoryTime(clock_);
}

void Board285::Load() {
  CheckModelFile(state_, model_.id);
  RestoreFile(state_, kFlashFile, flash_.Contents());
  RestoreFile(state_, kEepromFile, eeprom_.Contents());
  RestoreFile(state_, kBatteryRamFile, ram_.Bytes());
  RestoreBatteryClock(state_, clock_);
}

void Board285::Save() const {
  SaveModelFile(state_, model_.id);
  state_.Save(kFlashFile, flash_.Contents());
  state_.Save(kEepromFile, eeprom_.Contents());
  state_.Save(kBatteryRamFile, ram_.Bytes());
  SaveBatteryClock(state_, clock_);
}

// Leaves the memories, the clock chip and the external I/O ports as they are, so inputs held on
// stay on. Clearing held_ and stop_ lets the processor run again, even after a fault had stopped
// the board.
void Board285::ResetDevices() {
  vic_.Reset();
  timer0_.Reset();
  timer1_.Reset();
  timer2_.Reset();
  uart1_.Reset();
  uart2_.Reset();
  spi_.Reset();
  touch_.Reset();
  watchdog_.Reset();
  lcd_.Reset();
  eeprom_.Reset();
  system_.Reset();
  pinConfiguration_.Reset();
  pwm_.Reset();
  gpio_.Reset();
  core_.Reset();
  held_ = false;
  stop_.reset();
}

// The battery keeps the external RAM; the processor's own RAM starts cleared.
void Board285::PowerUp() {
  // Cleared here and not in ResetDevices, so a watchdog reset keeps the internal RAM.
  internalRam_.Clear();
  ResetDevices();
  powered_ = true;
}

void Board285::PowerDown() {
  // A second call does nothing, so the folder is not written again for a board that is already
  // off.
  if (!powered_) return;
  // The flash operation under way is cut before Save, so that the folder receives the flash as the
  // power loss leaves it.
  flash_.PowerCut();
  powered_ = false;
  held_ = true;
  Save();
}

void Board285::PowerCut() { PowerDown(); }

void Board285::StartProcessor(std::uint32_t address) {
  // The core is reset first, because a reset after setting register 15, the program counter, would
  // lose the address. The devices keep their state.
  core_.Reset();
  core_.SetReg(15, address);
  held_ = false;
}

const std::optional<BoardStop>& Board285::Run(PanelTime duration) {
  return RunBoard(core_, queue_, powered_, held_, stop_, duration);
}

bool Board285::Peek(std::uint32_t address, std::span<std::uint8_t> bytes) const {
  return PeekBus(bus_, address, bytes);
}

bool Board285::LedLit(std::size_t led) const {
  // The pin must be an output as well as high; a pin that is merely pulled up does not light the
  // lamp.
  return led == 0 && gpio_.Output(Port::F, board::line::kRunLamp) &&
         gpio_.Level(Port::F, board::line::kRunLamp);
}

// Input 0 and inputs 5 on are bits of the input port; inputs 1 to 4 are the lines that may
// interrupt, with their levels on port H.
void Board285::SetDigitalInput(unsigned n, bool on) {
  // Inputs are active low, so on clears the bit. Input 5 is bit 1 and input 23 is bit 19, as bit 0
  // belongs to input 0; numbers from 24 up are ignored.
  if (n == 0 || (n >= 5 && n < 24)) {
    const unsigned bit = n == 0 ? 0 : n - 4;
    const std::uint32_t value = inputPort_.Value();
    inputPort_.Set(on ? value & ~(1u << bit) : value | 1u << bit);
  } else if (n >= 1 && n <= 4) {
    gpio_.SetInput(Port::H, board::line::kInputLevel[n - 1], !on);
    // Turning the input on passes a low level, which is the falling edge that trigger settings 0
    // and 2 latch.
    system_.InputLevel(n - 1, !on);
  }
}

}  // namespace orvek::emulator::line285
