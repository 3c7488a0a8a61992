#include "emulator/boards/oki/board_oki.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "emulator/boards/board_common.h"
#include "formats/board_oki.h"
#include "raster/text.h"

namespace orvek::emulator::oki {

namespace board = formats::oki;
using board::gpio::Port;

namespace {

constexpr std::string_view kFlashFile = "flash.bin";
constexpr std::string_view kEepromFile = "eeprom.bin";
constexpr std::string_view kClockFile = "clock.bin";
constexpr std::uint32_t kEepromSize = 0x8000;
constexpr std::uint32_t kEepromPage = 64;
/// The firmware's table of entry addresses: its IRQ and FIQ entries.
constexpr std::uint32_t kIrqEntryWord = 0x8028;
constexpr std::uint32_t kFiqEntryWord = 0x802C;
constexpr std::uint32_t kIrqVector = 0x18;
constexpr std::uint32_t kFiqVector = 0x1C;
/// The first touch controller's glass is laid out in its own readings: a finger at (x, y) of its
/// 256 x 256 grid reads x and 255 - y, as its X grows to the right and its Y upwards.
constexpr int kFirstTouchGrid = 256;
constexpr TouchScale kFirstTouchScale = {0, 255, 0, 255, true};
/// The board's digital inputs: input 0 on port B, the others on port A lines 1 to 15.
constexpr Port kInputPort = Port::A;
/// The h140's outputs 8 to 11 on port C lines 0 to 3; the analog ports on port D lines 8 to 13.
constexpr unsigned kFirstTableOutput = 8;
constexpr unsigned kAnalogFirstLine = 8;
/// The h05's outputs 0 to 7 on port C lines 8 to 15, the h10's table entries 0 and 1 on lines 8
/// and 9, the 230's outputs 0, 1, 10 and 11 on lines 8, 9, 10 and 11.
constexpr unsigned kFirstPortCOutputLine = 8;
constexpr unsigned Line230(unsigned output) {
  return output < board::kFirstLatchedEntry ? kFirstPortCOutputLine + output : output;
}

/// The h140 family: its base model, its variants 901 to 908 and 909 of the other layout, and 500,
/// the code in which the PC names the base model and those variants to the boot loader.
constexpr std::uint16_t kH140Products[] = {509, 901, 902, 903, 904, 905, 906, 907, 908, 909, 500};

/// The 230 family, its base model and its variants.
constexpr std::uint16_t k230Products[] = {512, 601, 602, 603, 604, 605};
/// The 230 keypad unit.
constexpr std::uint16_t k230KeypadProducts[] = {504};
/// The 05 family.
constexpr std::uint16_t kH05Products[] = {508, 801, 802, 803, 804};
/// The 50 family.
constexpr std::uint16_t kH50Products[] = {505, 881, 882, 883, 884, 885, 886, 887, 888};
/// The 10 family.
constexpr std::uint16_t kH10Products[] = {501, 821, 822, 823, 824, 825};

/// The 230's glass as its factory calibration sees it: its controller's readings, in the top 9 of
/// their 12 bits that the firmware takes, run evenly from the first column and row of the display
/// to the last. Only the factory record is made from them: a touch (`TouchAt`) gives the reading
/// that the record in flash maps onto the pixel touched, so the emulated glass has no readings of
/// its own, and whatever calibration is stored, a click lands on its own pixel.
constexpr unsigned kGlassFirstReading = 16, kGlassLastReading = 448;

// The calibration that a new touch board leaves its factory with, as the boot loader keeps one:
// the spans and offsets that map the glass's readings onto the display's pixels, the record's
// marker, and the readings at the first and last pixels as its two points.
void PutTouchCalibration(std::span<std::uint8_t> flash, int columns, int rows) {
  constexpr unsigned kGlassReadings = kGlassLastReading - kGlassFirstReading;
  const auto span = [](unsigned scale, int pixels) {
    return static_cast<std::uint16_t>(scale * kGlassReadings / unsigned(pixels - 1));
  };
  const std::uint16_t xSpan = span(board::touch::kSpanX, columns);
  const std::uint16_t ySpan = span(board::touch::kSpanY, rows);
  const std::uint16_t record[] = {
      xSpan,
      static_cast<std::uint16_t>(board::touch::kSpanX * kGlassFirstReading / xSpan),
      ySpan,
      static_cast<std::uint16_t>(board::touch::kSpanY * kGlassFirstReading / ySpan),
      board::touch::kRecordMarker,
      kGlassFirstReading,
      kGlassFirstReading,
      kGlassLastReading,
      kGlassLastReading};
  std::memcpy(&flash[board::touch::kCalibration], record, sizeof record);
}

// The graphic units: the 230's glass of 192 × 64, which the upright build fills as 64 columns of
// 24 bands, and the I/O units' 128 × 64.
constexpr OkiModel kModels[] = {
    {.id = "h140img", .flash = &formats::kOkiFlashMap, .productCodes = kH140Products},
    {.id = "h140b",
     .flash = &formats::kOkiFlashMap,
     .productCodes = kH140Products,
     .displayColumns = 128,
     .displayRows = 64},
    {.id = "h140",
     .flash = &formats::kOkiLargeApplicationFlashMap,
     .productCodes = kH140Products,
     .displayColumns = 128,
     .displayRows = 64},
    {.id = "h140c",
     .flash = &formats::kOkiFlashMap,
     .productCodes = kH140Products,
     .displayColumns = 128,
     .displayRows = 64},
    {.id = "h05",
     .flash = &formats::kOkiFlashMap,
     .productCodes = kH05Products,
     .displayColumns = 128,
     .displayRows = 64,
     .leds = board::LedWiring::None,
     .io = board::IoWiring::Tables},
    // The character units: their LED rows and character displays.
    {.id = "h50",
     .flash = &formats::kOkiFlashMap,
     .productCodes = kH50Products,
     .leds = board::LedWiring::TwoRowsLow,
     .textColumns = 20,
     .textLines = 4},
    {.id = "h10",
     .flash = &formats::kOkiFlashMap,
     .productCodes = kH10Products,
     .io = board::IoWiring::SmallLatch,
     .textColumns = 16,
     .textLines = 2},
    {.id = "h10b",
     .flash = &formats::kOkiFlashMap,
     .leds = board::LedWiring::TwoRowsHigh,
     .io = board::IoWiring::SmallLatch,
     .textColumns = 16,
     .textLines = 2},
    // The 230 keypad unit: its four LEDs and its character display.
    {.id = "230k",
     .flash = &formats::kOkiFlashMap,
     .productCodes = k230KeypadProducts,
     .io = board::IoWiring::Entries,
     .textColumns = 16,
     .textLines = 4,
     .cellMap = board::characters::CellMap::KeypadLines},
    {.id = "230c",
     .flash = &formats::kOkiFlashMap,
     .productCodes = k230Products,
     .displayColumns = 192,
     .displayRows = 64,
     .leds = board::LedWiring::None,
     .io = board::IoWiring::Entries,
     .touch = true},
    {.id = "230",
     .flash = &formats::kOkiFlashMap,
     .productCodes = k230Products,
     .displayColumns = 64,
     .displayRows = 192,
     .leds = board::LedWiring::None,
     .io = board::IoWiring::Entries,
     .touch = true},
};

}  // namespace

const OkiModel* FindOkiModel(std::string_view id) {
  for (const OkiModel& model : kModels) {
    if (model.id == id) return &model;
  }
  return nullptr;
}

std::string_view OkiModelIds() {
  static const std::string ids = [] {
    std::string text;
    for (const OkiModel& model : kModels) text += (text.empty() ? "" : " ") + std::string(model.id);
    return text;
  }();
  return ids;
}

bool WordRegister::Read(std::uint32_t, unsigned, std::uint32_t& value) {
  value = value_;
  return true;
}

bool WordRegister::Write(std::uint32_t, unsigned, std::uint32_t value) {
  value_ = value;
  if (written_) written_();
  return true;
}

BoardOki::BoardOki(const OkiModel& model, StateFolder state)
    : model_(model),
      state_(std::move(state)),
      internalRam_(board::kInternalRamSize),
      interrupts_([this](bool active) { core_.SetIrqLine(active); }),
      timers_(queue_, interrupts_),
      port1_(queue_, interrupts_, board::interrupts::Port1),
      port2_(queue_, interrupts_, board::interrupts::Port2),
      flash_(queue_, bus_, board::kFlashBase,
             {.size = board::kFlashSize,
              .blockSize = board::flash::kSectorSize,
              .smallBlocksStart = board::kFlashSize,
              .smallBlockSize = 0,
              .device = std::uint8_t(board::flash::kDevice)}),
      watchdog_(queue_, [this] { ResetDevices(); }),
      pulses_(queue_, interrupts_),
      eeprom_(queue_, kEepromSize, kEepromPage),
      clock_(queue_),
      pinFunctions_([this] { UpdateFiq(); }),
      supplyEnds_([this] { PowerDown(); }) {
  Build();
  if (HoldsBoard(state_)) {
    Load();
  } else {
    MakeNewBoard();
    Save();
  }
}

BoardOki::~BoardOki() = default;

void BoardOki::Build() {
  bus_.MapMemory(board::kInternalRamBase, internalRam_, true);
  const struct {
    std::uint32_t address;
    std::uint32_t size;
    BusDevice* device;
  } windows[] = {
      {board::interrupts::kBase, 0x100, &interrupts_},
      {board::interrupts::kExtendedBase, 0x100, &interrupts_.Extended()},
      {board::bus::kInputWidth, 0x10, &inputBus_},
      {board::cache::kBase, 0x20, &cache_},
      {board::bus::kOutputWidth, 0x10, &outputBus_},
      {board::pins::kFunction, 0x4, &pinFunctions_},
      {board::i2c::kBase, 0x20, &i2c_},
      {board::gpio::kBase, board::gpio::kPorts * board::gpio::kStride, &gpio_},
      {board::uart::kBase, 0x20, &port1_},
      {board::pulse::kBase, 0x40, &pulses_},
      {board::watchdog::kCounter, 0x8, &watchdog_},
      {board::timer::kBase, board::timer::kTimers * board::timer::kStride, &timers_},
      {board::serial::kClockGear & ~0xFFu, 0x10, &clockGear_},
      {board::serial::kBase, 0x20, &port2_},
      {board::kFlashWindow, board::kFlashSize, &flashWindow_},
      {board::kSmallOutputLatch, 0x4, &smallLatch_},
      {board::kOutputLatch, 0x4, &latch_},
      {board::converter::kBase, 0x30, &analog_.OwnConverter()},
      {board::analog::kBase, board::analog::kSize, &analog_.Board()},
  };
  for (const auto& window : windows) bus_.MapDevice(window.address, window.size, *window.device);
  if (model_.displayColumns != 0) {
    display_ = std::make_unique<BandDisplay>(model_.displayColumns, model_.displayRows);
    bus_.MapDevice(board::display::kCommand, 0x8, *display_);
  } else if (model_.textColumns != 0) {
    characters_ =
        std::make_unique<CharacterDisplay>(model_.textColumns, model_.textLines, model_.cellMap);
    bus_.MapDevice(board::display::kCommand, 0x8, *characters_);
  }

  interrupts_.OnFiqEnable([this] { UpdateFiq(); });
  if (model_.touch) {
    touch_ = std::make_unique<BitTouchController>(gpio_);
    firstTouch_ = std::make_unique<TouchController>(
        kFirstTouchGrid, kFirstTouchGrid, [](bool) {}, kFirstTouchScale);
    serialUnit_ = std::make_unique<SerialUnit>([this](std::uint8_t out) {
      // The controller answers while its select, port D line 4, is low.
      if (gpio_.Level(Port::D, board::touch::kSelectLine)) return std::uint8_t{0};
      return firstTouch_->Exchange(out);
    });
    bus_.MapDevice(board::touch::first::kBase, board::touch::first::kSize, *serialUnit_);
  }
  gpio_.Listen([this](Port port, std::uint16_t levels) {
    if (port == Port::D) LedRows(levels);
    if (touch_ && (port == Port::D || port == Port::E)) touch_->Lines();
    if (port == Port::D || port == Port::E) SerialLines();
  });
  core_.SetUndefinedHook([this](std::uint32_t address, std::uint32_t instruction) {
    return HostHook(address, instruction);
  });
  held_ = true;
}

// Address 0 hands the board to the boot loader; its IRQ and FIQ vectors go on to the entries
// that the firmware names in its address table.
bool BoardOki::HostHook(std::uint32_t address, std::uint32_t instruction) {
  if (address == 0 && instruction == kHostEntry && host_) {
    held_ = true;
    core_.RequestBreak();
    host_->Enter();
    return true;
  }
  if (address == kIrqVector && instruction == kIrqForward) {
    core_.SetReg(15, bus_.Read32(kIrqEntryWord));
    return true;
  }
  if (address == kFiqVector && instruction == kFiqForward) {
    core_.SetReg(15, bus_.Read32(kFiqEntryWord));
    return true;
  }
  return false;
}

// The EEPROM and the clock chip share the clock and data lines; either may pull data low.
void BoardOki::SerialLines() {
  const bool enable = gpio_.Level(Port::D, board::line::kClockEnable);
  const bool clock = gpio_.Level(Port::E, board::line::kSerialClock);
  const bool data = gpio_.Level(Port::E, board::line::kSerialData);
  eeprom_.Lines(clock, data);
  clock_.Lines(enable, clock, data);
  gpio_.SetInput(Port::E, board::line::kSerialData,
                 !(eeprom_.PullsDataLow() || clock_.DrivesLow()));
}

void BoardOki::UpdateFiq() {
  core_.SetFiqLine(interrupts_.FiqEnabled() && (pinFunctions_.Value() & board::pins::kPowerFail) &&
                   !powerGood_);
}

// A new board holds the boot loader's entry and vectors, the factory fonts and the pin tables.
void BoardOki::MakeNewBoard() {
  const std::span<std::uint8_t> flash = flash_.Contents();
  PutWord(flash, 0, kHostEntry);
  PutWord(flash, kIrqVector, kIrqForward);
  PutWord(flash, kFiqVector, kFiqForward);
  PutFactoryFonts(flash, model_.flash->fonts);
  // The touch boards carry the later boot loader, which marks itself, and their calibration.
  if (model_.touch) {
    PutWord(flash, board::board_data::kBootMarker, board::board_data::kBootMarkerSet);
    PutTouchCalibration(flash, model_.displayColumns, model_.displayRows);
  }

  namespace data = board::board_data;
  const std::uint32_t portA = board::gpio::Address(Port::A, board::gpio::kInput);
  const std::uint32_t portB = board::gpio::Address(Port::B, board::gpio::kInput);
  for (unsigned n = 0; n < data::kInputs; ++n) {
    const board::InputPin pin = n == 0 ? board::InputPin{portB, 1u << model_.descriptorLine}
                                       : board::InputPin{portA, 1u << n};
    std::memcpy(&flash[data::kInputTable + n * sizeof pin], &pin, sizeof pin);
  }
  const std::uint32_t portC = board::gpio::Address(Port::C, board::gpio::kOutput);
  const auto putOutput = [&](unsigned n, std::uint32_t address, unsigned line) {
    const board::OutputPin pin = {address, 1u << line, ~(1u << line)};
    std::memcpy(&flash[data::kOutputTable + n * sizeof pin], &pin, sizeof pin);
  };
  switch (model_.io) {
    case board::IoWiring::Latch:
      for (unsigned n = 0; n < data::kOutputs; ++n) {
        if (n < kFirstTableOutput) {
          putOutput(n, board::kOutputLatch, n);
        } else {
          putOutput(n, portC, n - kFirstTableOutput);
        }
      }
      break;
    case board::IoWiring::Tables:
      for (unsigned n = 0; n < board::kLatchOutputs; ++n) {
        putOutput(n, portC, kFirstPortCOutputLine + n);
      }
      break;
    case board::IoWiring::SmallLatch:
      for (unsigned n = 0; n < board::kLatchOutputs - board::kSmallLatchMirrored; ++n) {
        putOutput(n, portC, kFirstPortCOutputLine + n);
      }
      break;
    case board::IoWiring::SmallLatchAndPortC:
    case board::IoWiring::SmallLatchOnly:
      break;
    case board::IoWiring::Entries:
      for (unsigned n = 0; n < data::kOutputs; ++n) {
        if (n >= board::kFirstLatchedEntry && n <= board::kLastLatchedEntry) {
          putOutput(n, board::kOutputLatch, n - board::kFirstLatchedEntry);
        } else {
          putOutput(n, portC, Line230(n));
        }
      }
      break;
  }
  const std::uint32_t portD = board::gpio::Address(Port::D, board::gpio::kOutput);
  for (unsigned n = 0; n < data::kAnalogPorts; ++n) {
    const std::uint32_t bit = 1u << (kAnalogFirstLine + n);
    const board::OutputPin pin = {portD, bit, ~bit};
    std::memcpy(&flash[data::kAnalogTable + n * sizeof pin], &pin, sizeof pin);
  }
}

void BoardOki::Load() {
  CheckModelFile(state_, model_.id);
  RestoreFile(state_, kFlashFile, flash_.Contents());
  RestoreFile(state_, kEepromFile, eeprom_.Contents());
  ClockChip::Registers clock = clock_.Values();
  RestoreFile(state_, kClockFile, clock);
  clock_.SetValues(clock);
}

void BoardOki::Save() const {
  SaveModelFile(state_, model_.id);
  state_.Save(kFlashFile, flash_.Contents());
  state_.Save(kEepromFile, eeprom_.Contents());
  state_.Save(kClockFile, clock_.Values());
}

bool BoardOki::EarlierBootLoader() const {
  std::uint32_t marker = 0;
  std::memcpy(&marker, &flash_.Contents()[board::board_data::kBootMarker], sizeof marker);
  return marker == board::board_data::kAbsent;
}

namespace {

/// The least reading that the firmware scales to `place` or beyond: span × reading / difference
/// less the offset, with the offset's width and sign as the controller's calibration keeps it.
template <typename Offset>
unsigned ReadingFor(int place, unsigned span, unsigned difference, Offset offset,
                    unsigned highest) {
  const unsigned divisor = difference != 0 ? difference : 1;
  for (unsigned reading = 0; reading <= highest; ++reading) {
    if (static_cast<int>(span * reading / divisor) - static_cast<int>(offset) >= place) {
      return reading;
    }
  }
  return highest;
}

}  // namespace

bool BoardOki::TouchAt(int x, int y) {
  if (!touch_) return false;
  const std::span<const std::uint8_t> flash = flash_.Contents();
  if (!EarlierBootLoader()) {
    std::uint16_t calibration[4];
    std::memcpy(calibration, &flash[board::touch::kCalibration], sizeof calibration);
    touch_->PressAt(x, y, calibration);
    return true;
  }
  namespace first = board::touch::first;
  const std::uint8_t* calibration = &flash[board::touch::kCalibration];
  constexpr unsigned kHighest = kFirstTouchGrid - 1;
  const unsigned rawX = ReadingFor(x, first::kSpanX, calibration[0], calibration[1], kHighest);
  const unsigned rawY = ReadingFor(y, first::kSpanY, calibration[2], calibration[3], kHighest);
  firstTouch_->Touch({static_cast<int>(rawX), static_cast<int>(kHighest - rawY)});
  return true;
}

void BoardOki::TouchMiddle() {
  if (!touch_) return;
  if (EarlierBootLoader()) {
    // Readings 130 and 190 lie in the first controller's request area.
    firstTouch_->Touch({130, kFirstTouchGrid - 1 - 190});
  } else {
    touch_->Press(0x800, 0x800);
  }
}

void BoardOki::LiftTouch() {
  if (touch_) touch_->Release();
  if (firstTouch_) firstTouch_->Release();
}

bool BoardOki::Touching() const {
  return (touch_ && touch_->Touched()) || (firstTouch_ && firstTouch_->Touched());
}

void BoardOki::ResetDevices() {
  if (serialUnit_) serialUnit_->Reset();
  if (firstTouch_) firstTouch_->Reset();
  if (display_) display_->Reset();
  if (characters_) characters_->Reset();
  interrupts_.Reset();
  timers_.Reset();
  gpio_.Reset();
  port1_.Reset();
  port2_.Reset();
  watchdog_.Reset();
  pulses_.Reset();
  analog_.Reset();
  eeprom_.Reset();
  pinFunctions_.Reset();
  latch_.Reset();
  smallLatch_.Reset();
  cache_.Reset();
  inputBus_.Reset();
  outputBus_.Reset();
  i2c_.Reset();
  clockGear_.Reset();
  core_.Reset();
  UpdateFiq();
  held_ = false;
  stop_.reset();
}

void BoardOki::PowerUp() {
  internalRam_.Clear();
  powerGood_ = true;
  gpio_.SetInput(Port::E, board::line::kPowerGoodBit, true);
  ResetDevices();
  powered_ = true;
}

void BoardOki::PowerDown() {
  if (!powered_) return;
  queue_.Cancel(supplyEnds_);
  flash_.PowerCut();
  powered_ = false;
  held_ = true;
  Save();
}

void BoardOki::PowerCut() { PowerDown(); }

void BoardOki::PowerFail() {
  if (!powered_ || !powerGood_) return;
  powerGood_ = false;
  gpio_.SetInput(Port::E, board::line::kPowerGoodBit, false);
  UpdateFiq();
  queue_.ScheduleIn(supplyEnds_, kHoldUp);
}

void BoardOki::PowerRestored() {
  if (!powered_ || powerGood_) return;
  queue_.Cancel(supplyEnds_);
  powerGood_ = true;
  gpio_.SetInput(Port::E, board::line::kPowerGoodBit, true);
  UpdateFiq();
}

void BoardOki::SetDigitalInput(unsigned n, bool on) {
  if (n == 0) {
    gpio_.SetInput(Port::B, model_.descriptorLine, !on);
  } else if (n < board::board_data::kInputs) {
    gpio_.SetInput(kInputPort, n, !on);
  }
}

void BoardOki::SetExternalInput(unsigned n, bool high) {
  if (n < 1 || n > 4) return;
  const bool given = (pinFunctions_.Value() >> (board::pins::kExternalShift + n - 1)) & 1;
  gpio_.SetInput(Port::E, board::line::kExternalLevel[n - 1], high);
  interrupts_.ExternalInput(n - 1, high, given);
}

bool BoardOki::OutputOn(unsigned n) const {
  switch (model_.io) {
    case board::IoWiring::Latch:
      if (n < kFirstTableOutput) return !((latch_.Value() >> n) & 1);
      if (n >= board::board_data::kOutputs) return false;
      return !gpio_.Level(Port::C, n - kFirstTableOutput);
    case board::IoWiring::Tables:
      return n < board::kLatchOutputs && !gpio_.Level(Port::C, kFirstPortCOutputLine + n);
    case board::IoWiring::SmallLatch:
    case board::IoWiring::SmallLatchAndPortC:
    case board::IoWiring::SmallLatchOnly:
      return n < board::kLatchOutputs && !((smallLatch_.Value() >> n) & 1);
    case board::IoWiring::Entries:
      if (n >= board::kFirstLatchedEntry && n <= board::kLastLatchedEntry)
        return !((latch_.Value() >> (n - board::kFirstLatchedEntry)) & 1);
      return n < board::board_data::kOutputs && !gpio_.Level(Port::C, Line230(n));
  }
  return false;
}

bool BoardOki::MirroredOutputOn(unsigned n) const {
  if (n < board::kSmallLatchMirrored || n >= board::kLatchOutputs) return false;
  const unsigned k = n - board::kSmallLatchMirrored;
  if (model_.io == board::IoWiring::SmallLatch)
    return !gpio_.Level(Port::C, kFirstPortCOutputLine + k);
  if (model_.io == board::IoWiring::SmallLatchAndPortC) return !gpio_.Level(Port::C, k);
  return false;
}

// A character display's glass: each character in the 5 x 7 signs of its controller, in a cell of
// 6 x 8 pixels.
LcdPicture BoardOki::Picture() const {
  if (characters_) {
    const raster::Font font = raster::Font::BuiltIn(formats::FontSize::Font5x7);
    LcdPicture picture{.width = characters_->Columns() * font.Width(),
                       .height = characters_->Lines() * font.Height()};
    picture.pixels.reserve(static_cast<std::size_t>(picture.width * picture.height));
    for (int y = 0; y < picture.height; ++y) {
      const std::string line = characters_->Line(y / font.Height());
      for (int x = 0; x < picture.width; ++x) {
        const auto code = static_cast<std::uint8_t>(line[std::size_t(x / font.Width())]);
        const bool dark =
            code == '#' && characters_->Code(y / font.Height(), x / font.Width()) ==
                               board::characters::kFullBlock
                ? true
                : (font.Column(code, x % font.Width()) >> (y % font.Height()) & 1) != 0;
        picture.pixels.push_back(dark ? raster::kBlackRgb : raster::kWhiteRgb);
      }
    }
    return picture;
  }
  if (!display_) return {};
  LcdPicture picture{.width = display_->Columns(), .height = display_->Rows()};
  picture.pixels.reserve(static_cast<std::size_t>(picture.width * picture.height));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(display_->Dark(x, y) ? raster::kBlackRgb : raster::kWhiteRgb);
    }
  }
  return picture;
}

bool BoardOki::LedLit(std::size_t n) const {
  using board::LedWiring;
  if (n >= Leds()) return false;
  if (model_.leds == LedWiring::TwoRowsLow || model_.leds == LedWiring::TwoRowsHigh) {
    return rowLeds_[n];
  }
  return !gpio_.Level(Port::D, static_cast<unsigned>(n));
}

void BoardOki::LedRows(std::uint16_t levels) {
  using board::LedWiring;
  const bool low = model_.leds == LedWiring::TwoRowsLow;
  if (!low && model_.leds != LedWiring::TwoRowsHigh) return;
  // A row is chosen by its select line: high for the rows lit low, low for those lit high.
  const bool row0 = ((levels >> board::kLedRow0Select) & 1) == (low ? 1 : 0);
  const bool row1 = ((levels >> board::kLedRow1Select) & 1) == (low ? 1 : 0);
  if (row0 == row1) return;
  const unsigned first = row0 ? 0 : 4;
  for (unsigned column = 0; column < 4; ++column) {
    const bool high = (levels >> column) & 1;
    rowLeds_[first + column] = low ? !high : high;
  }
}

void BoardOki::StartProcessor(std::uint32_t address) {
  core_.Reset();
  core_.SetReg(15, address);
  held_ = false;
}

const std::optional<BoardStop>& BoardOki::Run(PanelTime duration) {
  return RunBoard(core_, queue_, powered_, held_, stop_, duration);
}

bool BoardOki::Peek(std::uint32_t address, std::span<std::uint8_t> bytes) const {
  return PeekBus(bus_, address, bytes);
}

}  // namespace orvek::emulator::oki
