// The screen engine's figures, in panel time on the emulated 760: how long a change between two
// screens of 50 mixed objects takes to show, and how long a main-loop pass takes while nothing
// changes, with the number of writes into the displayed frame meanwhile; the change to a screen of
// four real-time trends; and the change on the grey vertical fw760g, whose screens are drawn off
// the screen and turned into the frame.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "benchmarks/figure.h"
#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/board_760.h"
#include "formats/flash_map.h"
#include "formats/logged_data.h"
#include "studio/model/application.h"
#include "studio/model/tag.h"
#include "studio/model/tag_lists.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/button_object.h"
#include "studio/objects/gauge_objects.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/text_kinds.h"
#include "studio/objects/trend_objects.h"
#include "studio/objects/word_button_objects.h"
#include "studio/pictures/picture_library.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"

namespace orvek::bench {
namespace {

using formats::ObjectTypeCode;

constexpr int kObjects = 50;

/// A product's board and where the screens' objects stand on it: a grid of 7 x 7 cells and the
/// button that changes the screen.
struct Layout {
  model::ProductId product;
  formats::Orientation orientation;
  raster::Size cell;
  raster::Size object;
  raster::Rect button;
};

constexpr Layout kLarge = {
    523, formats::Orientation::Horizontal, {110, 72}, {100, 60}, {700, 520, 779, 579}};
constexpr Layout kGreyVertical = {
    647, formats::Orientation::Vertical, {33, 34}, {28, 28}, {160, 260, 229, 309}};

struct Plan {
  const Layout& layout;
  model::Application app;
  std::optional<pictures::PictureLibrary> library;
  model::TagId data[10];
};

template <typename Object>
Object& Place(model::Screen& screen, ObjectTypeCode kind, raster::Rect rect) {
  std::unique_ptr<objects::PanelObject> made = objects::MakeObject(kind);
  auto& object = dynamic_cast<Object&>(*made);
  object.rect = rect;
  object.background = 0xFFFFFF;
  object.foreground = 0x000080;
  screen.InsertObjectIntoScreen(std::move(made));
  return object;
}

/// 49 objects of ten kinds on a grid, and the button that goes to `other`.
void FillScreen(Plan& plan, model::Screen& screen, std::uint16_t other) {
  const model::ProductId kProduct = plan.layout.product;
  const auto cell = [&plan](int i) {
    const Layout& layout = plan.layout;
    const int x = 4 + (i % 7) * layout.cell.width;
    const int y = 4 + (i / 7) * layout.cell.height;
    return raster::Rect::At({x, y}, layout.object);
  };
  for (int i = 0; i < kObjects - 1; ++i) {
    const raster::Rect r = cell(i);
    const model::TagId tag = plan.data[i % 10];
    switch (i % 7) {
      case 0:
        Place<objects::TextObject>(screen, ObjectTypeCode::Text,
                                   {r.left, r.top, r.right, r.top + 7})
            .text = "Line " + std::to_string(i);
        break;
      case 1:
        Place<objects::ShapeObject>(screen, ObjectTypeCode::Rectangle, r);
        break;
      case 2:
        Place<objects::ShapeObject>(screen, ObjectTypeCode::Ellipse, r);
        break;
      case 3:
        Place<objects::ShapeObject>(screen, ObjectTypeCode::RoundRectangle, r);
        break;
      case 4: {
        auto& display = Place<objects::RegisterObject>(screen, ObjectTypeCode::RegisterDisplay,
                                                       {r.left, r.top, r.left + 59, r.top + 7});
        display.valueTag = tag;
        display.format = {'5', '0'};
        break;
      }
      case 5: {
        auto& bar = Place<objects::SingleBarObject>(screen, ObjectTypeCode::SingleBar, r);
        bar.valueTag = tag;
        break;
      }
      default: {
        // Of the lines' cells, two hold a meter and a bar graph, three a word button, a word
        // lamp and a text wizard object.
        if (i == 6 || i == 13 || i == 20 || i == 27 || i == 34) {
          std::unique_ptr<objects::PanelObject> gauge;
          if (i == 6) {
            auto meter = std::make_unique<objects::MeterObject>();
            meter->settings.model = kProduct;
            gauge = std::move(meter);
          } else if (i == 20 || i == 27) {
            auto word = std::make_unique<objects::WordButtonObject>(
                i == 20 ? ObjectTypeCode::WordButton : ObjectTypeCode::WordLamp);
            word->settings.model = kProduct;
            word->settings.stateCount = 3;
            word->stateLists[1][0].push_back(model::Task::GoToScreen(other));
            gauge = std::move(word);
          } else if (i == 34) {
            auto text = std::make_unique<objects::TextWizardObject>();
            text->settings.fontKind = captioner::FontKind::Panel7x14;
            gauge = std::move(text);
          } else {
            auto bars = std::make_unique<objects::MultibarObject>();
            bars->settings.model = kProduct;
            bars->barTags = {plan.data[1], plan.data[2], plan.data[3]};
            gauge = std::move(bars);
          }
          gauge->rect = r;
          gauge->valueTag = tag;
          (void)objects::RenderObjectPictures(*gauge, *plan.library, objects::ColoursOf(kProduct),
                                              screen.background);
          screen.InsertObjectIntoScreen(std::move(gauge));
          break;
        }
        auto& line = Place<objects::PointsObject>(screen, ObjectTypeCode::Line, r);
        line.points = {r.TopLeft(), {r.right, r.bottom}};
        break;
      }
    }
  }
  std::unique_ptr<objects::ButtonObject> button =
      objects::NewBitButton(plan.app, ObjectTypeCode::BitButton);
  button->rect = plan.layout.button;
  button->lists[static_cast<std::size_t>(formats::KeyPhase::Press)].push_back(
      model::Task::GoToScreen(other));
  (void)objects::RenderObjectPictures(*button, *plan.library, objects::ColoursOf(kProduct),
                                      screen.background);
  screen.InsertObjectIntoScreen(std::move(button));
}

/// The window colour of the trends, which no other object has: the message strip that each draws
/// last shows it once the window is drawn.
constexpr raster::Rgb kTrendWindow = raster::MakeRgb(255, 255, 0);
constexpr std::uint16_t kTrendScreen = 3;

/// Four real-time trends of two pens each, as their tool places them, filling the screen.
void FillTrendScreen(Plan& plan, model::Screen& screen) {
  for (int i = 0; i < 4; ++i) {
    auto trend = std::make_unique<objects::TrendObject>();
    const raster::Point at = {5 + (i % 2) * 395, 5 + (i / 2) * 295};
    objects::SetTrendDefaults(trend->settings, plan.app, screen, at);
    trend->rect = raster::Rect::At(at, {390, 290});
    trend->settings.penCount = 2;
    trend->settings.penColour = {raster::MakeRgb(240, 0, 0), raster::MakeRgb(0, 0, 240), 0, 0};
    trend->settings.windowColour = kTrendWindow;
    trend->penTags = {plan.data[0], plan.data[1], model::TagId{}, model::TagId{}};
    trend->Refresh();
    (void)objects::RenderObjectPictures(*trend, *plan.library,
                                        objects::ColoursOf(plan.layout.product), screen.background);
    screen.InsertObjectIntoScreen(std::move(trend));
  }
}

/// A new project for the layout's product, with the registers D0000 to D0009 of its own node as
/// tags.
Plan NewPlan(const orvek::test::TemporaryHome& home, const Layout& layout) {
  Plan plan{.layout = layout};
  plan.app = model::NewApplication(layout.product, layout.orientation, {2026, 12, 28, 9, 0, 0},
                                   "English (United States)");
  plan.library.emplace(home.WorkingFolder(), objects::LibraryKindOf(layout.product));
  (void)objects::CreateNewApplicationScreens(plan.app, *plan.library, {});
  model::NetworkNode& own = *plan.app.nodes.FindOwnPanelNode();
  const model::BlockId block =
      own.blocks.Append({.start = "D0000", .size = 10, .registerPrefix = "D"}).id;
  for (int n = 0; n < 10; ++n) {
    char address[8];
    std::snprintf(address, sizeof address, "D%04d", n);
    plan.data[n] = plan.app.tags
                       .InsertTagSorted(model::InitTagRecord(formats::DataKind::Register,
                                                             formats::TagAccess::ReadWrite, address,
                                                             0, address, 2, 0, own, "D", block),
                                        plan.app.nodes)
                       .id;
  }
  return plan;
}

/// The papers of the two screens between which the button changes, and of the other screens.
constexpr raster::Rgb kFirstPaper = 0xC0C0C0;
constexpr raster::Rgb kPaper = 0x808080;

model::Application MakeApplication(const orvek::test::TemporaryHome& home, const Layout& layout) {
  Plan plan = NewPlan(home, layout);
  plan.app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  for (const std::uint16_t number : {1, 2}) {
    model::Screen screen;
    screen.number = number;
    screen.name = "Screen " + std::to_string(number);
    screen.background = number == 1 ? kFirstPaper : kPaper;
    FillScreen(plan, plan.app.screens.InsertScreenSorted(std::move(screen)), number == 1 ? 2 : 1);
  }
  if (&layout == &kLarge) {
    model::Screen screen;
    screen.number = kTrendScreen;
    screen.name = "Trends";
    screen.background = kPaper;
    FillTrendScreen(plan, plan.app.screens.InsertScreenSorted(std::move(screen)));
  }
  return std::move(plan.app);
}

/// A cheap fingerprint of the display.
std::uint64_t Fingerprint(emulator::Board760& board) {
  const emulator::LcdPicture picture = board.Lcd().Picture();
  std::uint64_t hash = 1469598103934665603ull;
  for (const raster::Rgb rgb : picture.pixels) hash = (hash ^ rgb) * 1099511628211ull;
  return hash;
}

class Panel {
 public:
  /// `prepare` sees the board with its images in flash, before it powers up.
  explicit Panel(const firmware::test::ApplicationImages& images,
                 const std::function<void(emulator::Board760&)>& prepare = {})
      : elf_(images.panel.firmwareElf) {
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<emulator::Board760>(*emulator::FindBoardModel(images.board),
                                                  emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    const formats::FlashMap& flash = *board_->Model().flash;
    emulator::InstallImage(board_->Flash(), flash.firmware, images.panel.firmware);
    emulator::InstallImage(board_->Flash(), flash.ladder, images.panel.ladder);
    emulator::InstallImage(board_->Flash(), flash.application, images.application);
    registers_ = build::test::SymbolAddress(elf_, "Sys_Reg_Arry").value_or(0);
    if (prepare) prepare(*board_);
    board_->PowerUp();
  }

  bool Run(double milliseconds) {
    const auto& stop =
        board_->Run(emulator::Microseconds(static_cast<std::uint64_t>(milliseconds * 1000)));
    if (stop) std::fprintf(stderr, "%s\n", stop->Describe().c_str());
    return !stop;
  }
  std::uint16_t SystemRegister(unsigned n) const {
    std::uint8_t bytes[2] = {};
    (void)board_->Peek(registers_ + 2 * n, bytes);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }
  void SetSystemRegister(unsigned n, std::uint16_t value) {
    board_->Bus().Write16(registers_ + 2 * n, value);
  }
  emulator::Board760& Board() { return *board_; }

 private:
  Path elf_;
  std::uint32_t registers_ = 0;
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<emulator::Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

/// Counts the processor's writes into the frame that the display shows, while it watches: the
/// frame's pages leave the processor's direct path for this window, which passes each write on.
class FrameWrites : public emulator::BusDevice {
 public:
  explicit FrameWrites(emulator::Board760& board) : bus_(board.Bus()) {
    std::uint32_t base = 0;
    for (unsigned i = 0; i < 4; ++i) {
      std::uint8_t byte = 0;
      (void)bus_.Peek(formats::board760::lcd::kBase + formats::board760::lcd::kUpperBase + i, byte);
      base |= std::uint32_t{byte} << (8 * i);
    }
    constexpr std::uint32_t kPage = emulator::AddressSpace::kPageSize;
    start_ = base / kPage * kPage;
    const std::uint32_t end =
        base + static_cast<std::uint32_t>(board.Lcd().Width() * board.Lcd().Height() * 2);
    const std::uint32_t size = (end - start_ + kPage - 1) / kPage * kPage;
    frame_ = board.Sdram().subspan(start_ - formats::board760::kSdramBase, size);
  }

  void Start() {
    bus_.MapMemory(start_, frame_, false);
    if (!mapped_) bus_.MapDevice(start_, static_cast<std::uint32_t>(frame_.size()), *this);
    mapped_ = true;
  }
  void Stop() { bus_.MapMemory(start_, frame_, true); }
  std::uint64_t Count() const { return writes_; }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override {
    value = 0;
    std::memcpy(&value, frame_.data() + offset, size);
    return true;
  }
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override {
    ++writes_;
    std::memcpy(frame_.data() + offset, &value, size);
    return true;
  }

 private:
  emulator::AddressSpace& bus_;
  std::uint32_t start_ = 0;
  std::span<std::uint8_t> frame_;
  bool mapped_ = false;
  std::uint64_t writes_ = 0;
};

constexpr unsigned kScreenRegister = 5;
constexpr unsigned kScanTimeRegister = 17;  // In 100-us ticks.

/// Runs the panel in steps of `step` ms until `done` holds or `limit` ms have gone; false when
/// the panel stopped or the time ran out first.
template <typename Done>
bool RunUntil(Panel& panel, double step, double limit, Done&& done) {
  for (double waited = 0; !done(); waited += step) {
    if (waited >= limit || !panel.Run(step)) return false;
  }
  return true;
}

/// Runs the panel in steps of `step` ms until its display has stood still for 300 ms, or until
/// `stop` holds then; the moment of its last change, or none when the panel stopped or `limit`
/// ms went by.
template <typename Stop>
std::optional<emulator::PanelTime> RunUntilStill(Panel& panel, double step, double limit,
                                                 Stop&& stop) {
  const emulator::PanelTime end =
      panel.Board().Now() + emulator::Microseconds(static_cast<std::uint64_t>(limit * 1000));
  std::uint64_t last = Fingerprint(panel.Board());
  emulator::PanelTime lastChange = panel.Board().Now();
  while (panel.Board().Now() < end) {
    if (!panel.Run(step)) return std::nullopt;
    const std::uint64_t now = Fingerprint(panel.Board());
    if (now != last) {
      last = now;
      lastChange = panel.Board().Now();
    }
    if (panel.Board().Now() - lastChange >= emulator::Milliseconds(300) && stop()) {
      return lastChange;
    }
  }
  return std::nullopt;
}

double MillisecondsSince(Panel& panel, emulator::PanelTime start) {
  return static_cast<double>(panel.Board().Now() - start) /
         static_cast<double>(emulator::Milliseconds(1));
}

/// Whether the display shows `paper` near its top left corner, where no object of these screens
/// lies in either orientation: within the step of the coarsest display's levels.
bool ShowsPaper(Panel& panel, raster::Rgb paper) {
  const emulator::LcdPicture picture = panel.Board().Lcd().Picture();
  const raster::Rgb shown = picture.pixels[static_cast<std::size_t>(picture.width + 1)];
  const auto near = [](int a, int b) { return std::abs(a - b) <= 16; };
  return near(raster::RedOf(shown), raster::RedOf(paper)) &&
         near(raster::GreenOf(shown), raster::GreenOf(paper)) &&
         near(raster::BlueOf(shown), raster::BlueOf(paper));
}

/// Runs the panel from power-up until it shows `screen`, whose paper is `paper`, and its display
/// has stood still for 300 ms: an Ethernet build first tries for some seconds to find a cable.
/// The screen register takes the number from the power-on tasks while a message of the start
/// still stands, before the main loop has changed to the screen: a finger put down then is held
/// across that change and presses nothing, so the paper must show too.
bool RunUntilShown(Panel& panel, std::uint16_t screen, raster::Rgb paper) {
  const bool shown =
      RunUntilStill(panel, 10, 30000, [&panel, screen, paper] {
        return panel.SystemRegister(kScreenRegister) == screen && ShowsPaper(panel, paper);
      }).has_value();
  if (!shown) std::fprintf(stderr, "the panel did not show screen %u\n", unsigned(screen));
  return shown;
}

/// Touches the button, then follows the display until it shows the new screen as it settles:
/// from the pass that took the new number to the last pixel of the new screen, in ms.
double ScreenChange(Panel& panel, const Layout& layout, std::uint16_t to) {
  constexpr double kStep = 0.5;
  emulator::TouchController& touch = *panel.Board().Touch();
  const raster::Rect& button = layout.button;
  const raster::Point middle = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  // A vertical screen lies a quarter turn clockwise in the frame.
  const bool vertical = layout.orientation == formats::Orientation::Vertical;
  touch.Touch(vertical ? emulator::TouchPoint{panel.Board().Model().width - 1 - middle.y, middle.x}
                       : emulator::TouchPoint{middle.x, middle.y});
  const bool changed = RunUntil(
      panel, kStep, 2000, [&panel, to] { return panel.SystemRegister(kScreenRegister) == to; });
  touch.Release();
  if (!changed) {
    std::fprintf(stderr, "the button did not change the screen\n");
    return -1;
  }
  const emulator::PanelTime start = panel.Board().Now();
  const std::optional<emulator::PanelTime> settled =
      RunUntilStill(panel, kStep, 10000, [] { return true; });
  if (!settled) return -1;
  return static_cast<double>(*settled - start) / static_cast<double>(emulator::Milliseconds(1));
}

/// Whether the display shows the trends' window colour at `point`: each trend draws its message
/// strip last, in that colour.
bool ShowsTrendWindow(Panel& panel, raster::Point point) {
  const emulator::LcdPicture picture = panel.Board().Lcd().Picture();
  const raster::Rgb rgb =
      picture.pixels[static_cast<std::size_t>(point.y * picture.width + point.x)];
  const raster::Colour code =
      raster::ColourCodeOf(objects::ColoursOf(kLarge.product), kTrendWindow);
  return raster::ToRgb555(rgb) == raster::Color16Bit[code];
}

/// Changes to the screen of four trends by its number, as a task or the PLC does, and follows
/// the display until the last trend's message strip, which it draws last, shows: in ms.
double TrendScreenChange(Panel& panel) {
  const emulator::PanelTime start = panel.Board().Now();
  panel.SetSystemRegister(kScreenRegister, kTrendScreen);
  if (!RunUntil(panel, 0.5, 2000, [&panel] {
        return ShowsTrendWindow(panel, {5 + 395 + 195, 5 + 295 + 285});
      })) {
    std::fprintf(stderr, "the trends did not show\n");
    return -1;
  }
  return MillisecondsSince(panel, start);
}

/// The largest logger area, code 3: 20 MB, eighty pages of one group's records of one tag.
constexpr std::uint8_t kFullLogger = 3;
constexpr std::uint16_t kHistoryScreen = 2;
/// Where the 760's battery RAM keeps the logger's state, above its RAM page.
constexpr std::uint32_t kLoggerStateInBatteryRam = 0x10000 + formats::kLoggerRamSize;

/// A project that logs D0000 each second into the whole largest area, and a screen with a
/// historical trend of it over the whole of 2026, whose span its power-on tasks write.
model::Application MakeHistoryApplication(const orvek::test::TemporaryHome& home) {
  Plan plan = NewPlan(home, kLarge);
  model::LoggerConfiguration& logger = plan.app.logger;
  logger.groupCount = 1;
  logger.memoryIndex = kFullLogger;
  logger.whenFull = 1;
  logger.groups[0].interval = {1, 0, 0};
  logger.groups[0].channels[0] = plan.data[0];
  logger.groups[0].channelCount = 1;
  for (const std::uint16_t number : {std::uint16_t{1}, kHistoryScreen}) {
    model::Screen screen;
    screen.number = number;
    screen.name = "Screen " + std::to_string(number);
    screen.background = kPaper;
    model::Screen& added = plan.app.screens.InsertScreenSorted(std::move(screen));
    if (number != kHistoryScreen) continue;
    auto history = std::make_unique<objects::HistoryTrendObject>();
    objects::SetHistoricalTrendDefaults(history->settings, plan.app, added, {5, 5});
    history->rect = raster::Rect::At({5, 5}, {790, 590});
    history->settings.windowColour = kTrendWindow;
    history->settings.penColour[0] = raster::MakeRgb(240, 0, 0);
    history->pens[0] = {plan.data[0], 0, 0};
    // 01/01/26 00:00:00 to 31/12/26 23:59:59, from D0001 to D0007.
    const auto& d = plan.data;
    history->spanTags = {d[1], d[1], d[2], d[3], d[3], d[3], d[4], d[5], d[2], d[6], d[7], d[7]};
    history->Refresh();
    (void)objects::RenderObjectPictures(*history, *plan.library, objects::ColoursOf(kLarge.product),
                                        added.background);
    added.InsertObjectIntoScreen(std::move(history));
  }
  constexpr std::pair<int, int> kSpan[] = {{1, 1},  {2, 26}, {3, 0}, {4, 31},
                                           {5, 12}, {6, 23}, {7, 59}};
  for (const auto& [n, value] : kSpan) {
    model::Task write = model::Task::Of(formats::TaskCode::Write);
    write.tagA = plan.data[n];
    write.constant = value;
    plan.app.List(model::ApplicationList::PowerOn).push_back(write);
  }
  plan.app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  return std::move(plan.app);
}

/// Fills the largest area as eighty transfers of a whole page each leave it, a page every four and
/// a half days of 2026, and gives the logger the state that they leave: the area full, each
/// directory row counting its page whole.
void FillLoggerArea(emulator::Board760& board) {
  const formats::FlashMap& map = *board.Model().flash;
  const std::uint32_t start = map.loggerEnd - map.loggerSizes[kFullLogger];
  const std::uint32_t pages = map.loggerSizes[kFullLogger] / formats::kLoggedPageSize;
  constexpr std::uint32_t kValues =
      (formats::kLoggedPageSize - sizeof(formats::LoggedPageHead)) / 2;
  const std::span<std::uint8_t> flash = board.Flash().Contents();
  std::uint32_t directory[324] = {};
  for (std::uint32_t page = 0; page < pages; ++page) {
    std::uint8_t* at = flash.data() + start + page * formats::kLoggedPageSize;
    const std::uint32_t dayOfYear = page * 9 / 2;
    std::uint8_t month = 1;
    std::uint32_t day = dayOfYear;
    constexpr std::uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (; day >= kDays[month - 1]; ++month) day -= kDays[month - 1];
    formats::LoggedPageHead head{
        .day = static_cast<std::uint8_t>(day + 1), .month = month, .year = 26};
    head.SetCount(kValues);
    std::memcpy(at, &head, sizeof head);
    for (std::uint32_t v = 0; v < kValues; ++v) {
      const std::uint16_t value = static_cast<std::uint16_t>(v % 100);
      at[sizeof head + 2 * v] = static_cast<std::uint8_t>(value);
      at[sizeof head + 2 * v + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    directory[page * 4 + 1] = formats::kLoggedPageSize;
  }
  // The state's words, in their order: valid, part words, next write, open pages, four record
  // numbers and four write positions, last written, highest and next row, the rows, the phase.
  std::vector<std::uint32_t> state = {0x4C4F4721, formats::kLoggedPageSize / 4, map.loggerEnd, 0};
  state.insert(state.end(), 8, 0);
  state.push_back(map.loggerEnd - formats::kLoggedPageSize);
  state.push_back(pages * 4);
  state.push_back(pages * 4);
  state.insert(state.end(), std::begin(directory), std::end(directory));
  state.push_back(0);
  std::memcpy(board.BatteryRam().data() + kLoggerStateInBatteryRam, state.data(),
              state.size() * sizeof(std::uint32_t));
}

/// How long the panel waits for the historical trend, past the watchdog's eight seconds.
constexpr double kHistoryLimit = 10000;

/// Changes to the historical trend's screen and follows the display until its message strip,
/// which it draws last, shows: in ms, or negative when it did not within `kHistoryLimit`.
double HistoryTrendDraw(Panel& panel) {
  const emulator::PanelTime start = panel.Board().Now();
  panel.SetSystemRegister(kScreenRegister, kHistoryScreen);
  if (!RunUntil(panel, 1, kHistoryLimit,
                [&panel] {
                  return ShowsTrendWindow(panel, {400, 592});
                }) ||
      panel.SystemRegister(kScreenRegister) != kHistoryScreen) {
    std::fprintf(stderr, "the historical trend was not drawn within 10 s\n");
    return -1;
  }
  return MillisecondsSince(panel, start);
}

}  // namespace
}  // namespace orvek::bench

namespace orvek::bench {
namespace {

/// The longest of four changes between the two screens, or a negative number when the panel
/// stopped.
double LongestChange(Panel& panel, const Layout& layout) {
  double change = 0;
  for (const std::uint16_t to : {2, 1, 2, 1}) {
    const double ms = ScreenChange(panel, layout, to);
    if (ms < 0) return ms;
    change = std::max(change, ms);
  }
  return change;
}

}  // namespace
}  // namespace orvek::bench

int main() {
  using namespace orvek;
  double greyChange = 0;
  {
    const orvek::test::TemporaryHome home;
    const firmware::test::ApplicationImages images = firmware::test::BuildApplicationImages(
        home, bench::MakeApplication(home, bench::kGreyVertical));
    bench::Panel panel(images);
    if (!bench::RunUntilShown(panel, 1, bench::kFirstPaper)) return 1;
    greyChange = bench::LongestChange(panel, bench::kGreyVertical);
    if (greyChange < 0) return 1;
  }

  const orvek::test::TemporaryHome home;
  const firmware::test::ApplicationImages images =
      firmware::test::BuildApplicationImages(home, bench::MakeApplication(home, bench::kLarge));
  bench::Panel panel(images);
  if (!bench::RunUntilShown(panel, 1, bench::kFirstPaper)) return 1;
  const double change = bench::LongestChange(panel, bench::kLarge);
  if (change < 0) return 1;

  // A second without change: the longest pass, the writes into the frame, and the display left
  // as it was.
  const std::uint64_t before = bench::Fingerprint(panel.Board());
  bench::FrameWrites frameWrites(panel.Board());
  frameWrites.Start();
  unsigned longest = 0;
  for (int sample = 0; sample < 100; ++sample) {
    if (!panel.Run(10)) return 1;
    longest = std::max<unsigned>(longest, panel.SystemRegister(bench::kScanTimeRegister));
  }
  frameWrites.Stop();
  if (bench::Fingerprint(panel.Board()) != before) {
    std::fprintf(stderr, "the display changed while nothing did\n");
    return 1;
  }
  // Then to the screen of four trends, which move once a second.
  const double trends = bench::TrendScreenChange(panel);
  if (trends < 0) return 1;
  // A historical trend of a year over the whole of the largest logger area.
  double history = -1;
  {
    const orvek::test::TemporaryHome historyHome;
    const firmware::test::ApplicationImages historyImages = firmware::test::BuildApplicationImages(
        historyHome, bench::MakeHistoryApplication(historyHome));
    bench::Panel historyPanel(historyImages, bench::FillLoggerArea);
    if (!bench::RunUntilShown(historyPanel, 1, bench::kPaper)) return 1;
    history = bench::HistoryTrendDraw(historyPanel);
  }
  bench::PrintFigure("panel.screen_change_ms", change, "ms");
  bench::PrintFigure("panel.screen_change_ms_four_trends", trends, "ms");
  bench::PrintFigure("panel.screen_change_ms_fw760g", greyChange, "ms");
  bench::PrintFigure("panel.idle_pass_ms", longest / 10.0, "ms");
  bench::PrintFigure("panel.idle_frame_writes", static_cast<double>(frameWrites.Count()), "writes");
  if (history >= 0) {
    bench::PrintFigure("panel.history_trend_ms", history, "ms");
  } else {
    bench::PrintMissedFigure("panel.history_trend_ms", bench::kHistoryLimit, "ms");
  }
}
