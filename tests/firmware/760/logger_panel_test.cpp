// The data logger on the emulated 760 board: the firmware that the build links for a project that
// logs, prints and logs events, with the application that Orvek32 writes, and the logged data
// read as an upload sends them and the PC shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/application_header.h"
#include "formats/flash_map.h"
#include "formats/logged_data.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/model/application.h"
#include "studio/model/tag_lists.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/trend_objects.h"
#include "studio/pictures/picture_library.h"
#include "studio/transfer/logged_data.h"
#include "studio/transfer/receiver.h"
#include "tests/firmware/760/support/logging_application.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/studio/transfer/fake_panel.h"
#include "tests/studio/transfer/support/blank_board.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/same_answer_prompts.h"

namespace orvek::firmware {
namespace {

using emulator::Board760;
using emulator::Milliseconds;
using formats::kLargeFlashMap;
using orvek::test::Must;
using test::AddDataTag;
using test::LoggedRows;
using test::LoggingApplication;
using test::UploadLoggedData;

constexpr int kStartUp = 4000;
constexpr std::uint32_t kBatteryLoggerPage = 0x10000;

std::uint8_t Bcd(int value) { return static_cast<std::uint8_t>(value / 10 << 4 | value % 10); }

/// Four groups, so that each has a quarter of the RAM page, at size code 1: "Level" and "Speed"
/// each second, and 32 registers on both edges of s0032, which fills its part a page an edge.
model::Application TransferringApplication(model::ProductId product) {
  model::Application app = LoggingApplication(product);
  model::LoggerConfiguration& logger = app.logger;
  logger.groupCount = 4;
  logger.memoryIndex = 1;
  model::LoggerGroup& events = logger.groups[1];
  events.tagOption = 2;
  const model::BlockId block =
      app.nodes.FindOwnPanelNode()
          ->blocks.Append({.start = "D0100", .size = model::kLoggerChannels, .registerPrefix = "D"})
          .id;
  for (int c = 0; c < model::kLoggerChannels; ++c) {
    events.channels[c] = AddDataTag(app, block, 100 + c, "Event" + std::to_string(c));
  }
  events.channelCount = model::kLoggerChannels;
  for (int g = 2; g < 4; ++g) {
    logger.groups[g].mode = model::LoggingMode::ByTasks;
    logger.groups[g].channels[0] = events.channels[0];
    logger.groups[g].channelCount = 1;
  }
  return app;
}

/// What the printer on COM2 receives.
struct Printer : emulator::SerialPeer {
  std::string got;
  void Transmitted(std::uint8_t byte, const emulator::SerialFrame&) override {
    got.push_back(static_cast<char>(byte));
  }
};

class LoggerOnThePanel : public testing::Test {
 protected:
  static void SetUpTestSuite() { SetUpBoard(523, "760tx", kLargeFlashMap); }
  static void SetUpBoard(model::ProductId id, const char* model, const formats::FlashMap& flash,
                         model::Application (*application)(model::ProductId) = LoggingApplication) {
    product = id;
    boardModel = model;
    map = &flash;
    home = std::make_unique<orvek::test::TemporaryHome>();
    app = std::make_unique<model::Application>(application(product));
    images = std::make_unique<test::PanelImages>(test::BuildPanelImages(*home, *app));
  }
  static void TearDownTestSuite() {
    images.reset();
    app.reset();
    home.reset();
  }

  void Start() {
    appfile::PanelObjectRecords records;
    orvek::test::SameAnswerPrompts answers(os::Answer::No);
    const appfile::ImageServices services{*home, records, answers};
    Must(appfile::CompileApplication(*app, appfile::OutputKind::Download, services));
    const Bytes image =
        Must(appfile::WriteApplicationImage(*app, appfile::OutputKind::Download, services));
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(boardModel),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), map->firmware, images->firmware);
    emulator::InstallImage(board_->Flash(), map->ladder, images->ladder);
    // As a download sends it: the panel part, without the PC's trailer.
    const std::uint32_t panelPart =
        formats::RecordAt<formats::CommonHeader>(image.data()).panelPartLength;
    emulator::InstallImage(board_->Flash(), map->application,
                           Bytes(image.begin(), image.begin() + panelPart));
    board_->Uart2().Connect(&printer_);
    board_->Clock().SetValues({Bcd(0), Bcd(0), Bcd(10), Bcd(26), Bcd(12), 7, Bcd(26), 0});
    board_->PowerUp();
    Run(kStartUp);
  }

  void Run(int milliseconds) {
    const auto& stop = board_->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  std::uint32_t Symbol(const char* name) {
    if (const auto known = symbols_.find(name); known != symbols_.end()) return known->second;
    const auto address = test::SymbolAddress(images->firmwareElf, name);
    EXPECT_TRUE(address) << name;
    return symbols_[name] = address.value_or(0);
  }

  void SetRegister(unsigned n, std::uint16_t value) {
    board_->Bus().Write16(Symbol("Data_Reg_Arry") + 2 * n, value);
  }
  void SetCoil(unsigned n, bool on) {
    const std::uint32_t byte = Symbol("SystemCoil") + n / 8;
    std::uint8_t old = 0;
    ASSERT_TRUE(board_->Peek(byte, std::span(&old, 1)));
    board_->Bus().Write8(byte, on ? old | 1u << n % 8 : old & ~(1u << n % 8));
  }

  /// The logged data as an upload sends them, the RAM page and then the flash area, once a
  /// start-up has closed the pages that a power cut left open. (An upload closes them itself; its
  /// 2 MB take minutes of panel time on the serial line.)
  Bytes LoggedDataAfterAPowerCut() {
    board_->PowerDown();
    board_->PowerUp();
    Run(kStartUp);
    const auto battery = board_->BatteryRam().subspan(kBatteryLoggerPage, formats::kLoggedPageSize);
    Bytes bytes(battery.begin(), battery.end());
    const auto& flash = board_->Flash().Contents();
    const std::uint32_t start = map->loggerEnd - map->loggerSizes[app->logger.memoryIndex];
    bytes.insert(bytes.end(), flash.begin() + start, flash.begin() + map->loggerEnd);
    return bytes;
  }

  std::uint16_t SystemRegister(unsigned n) {
    std::uint8_t bytes[2] = {};
    EXPECT_TRUE(board_->Peek(Symbol("Sys_Reg_Arry") + 2 * n, bytes));
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }

  /// The rows of a group (counted from 1) as LoggedData.txt shows them.
  std::vector<std::string> Rows(const Bytes& logged, int group) {
    return LoggedRows(*app, logged, group);
  }

  /// Logs for some seconds, then runs Orvek32's upload on COM1, on panel time: the panel closes
  /// its open pages, then sends its RAM page and the flash area of its size code.
  void UploadsEveryRowOnce(std::size_t length, int logging) {
    Start();
    SetRegister(0, 4660);
    SetRegister(1, 5);
    Run(logging);
    Bytes logged;
    ASSERT_TRUE(UploadLoggedData(*board_, product, logged));
    EXPECT_EQ(logged.size(), length);

    const std::vector<std::string> rows = Rows(logged, 1);
    std::string all;
    for (const std::string& row : rows) all += row + "\n";
    ASSERT_GE(rows.size(), 2u) << all;
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1], rows[i]) << all;
    EXPECT_TRUE(rows.back().ends_with(",04660,00005")) << all;
  }

  /// Logs each second across a power cut, logs an edge of s0032 and prints group 1 on COM2.
  void LogsAcrossARestartLogsAnEdgeAndPrints(int startUp) {
    Start();
    if (startUp > kStartUp) Run(startUp - kStartUp);
    SetRegister(0, 4660);
    SetRegister(1, 5);
    Run(5000);

    // A power cut: the rows before it stay, once, and logging goes on after start-up. A rising edge
    // of s0032 gives its row; its fall none.
    board_->PowerDown();
    board_->PowerUp();
    Run(startUp + 3000);
    SetRegister(1, 9);
    SetCoil(32, true);
    Run(500);
    SetCoil(32, false);
    Run(500);
    const Bytes logged = LoggedDataAfterAPowerCut();

    const std::vector<std::string> rows = Rows(logged, 1);
    std::string all;
    for (const std::string& row : rows) all += row + "\n";
    ASSERT_GE(rows.size(), 8u) << all;
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1], rows[i]) << i;
    const auto firstLogged = std::find_if(rows.begin(), rows.end(), [](const std::string& row) {
      return row.ends_with(",04660,00005");
    });
    ASSERT_NE(firstLogged, rows.end());
    // The data registers start from 0 after the cut.
    EXPECT_TRUE(rows.back().ends_with(",00000,00009")) << all;
    // The second before the cut, and the first after start-up, are apart by the start-up's time.
    int gaps = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const auto seconds = [](const std::string& row) {
        return std::stoi(row.substr(12, 2)) * 60 + std::stoi(row.substr(15, 2));
      };
      if (seconds(rows[i]) - seconds(rows[i - 1]) > 1) ++gaps;
    }
    EXPECT_EQ(gaps, 1) << "one gap: the power cut and the start-up";

    const std::vector<std::string> events = Rows(logged, 2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].substr(0, 9), "26/12/26,");
    EXPECT_TRUE(events[0].ends_with(",00009")) << events[0];

    // The power-on tasks print group 1 on COM2, a line a pass, under its heading.
    EXPECT_EQ(printer_.got.substr(0, 6), "Tank\r\n");
    EXPECT_NE(printer_.got.find("Date      Time     Level \r\n"), std::string::npos)
        << printer_.got;
    const std::string& row = *firstLogged;
    EXPECT_NE(printer_.got.find(row.substr(0, 8) + "  " + row.substr(9, 8) + " 04660 \r\n"),
              std::string::npos)
        << printer_.got;
  }

  inline static model::ProductId product = 523;
  inline static const char* boardModel = "760tx";
  inline static const formats::FlashMap* map = &kLargeFlashMap;
  inline static std::unique_ptr<orvek::test::TemporaryHome> home;
  inline static std::unique_ptr<model::Application> app;
  inline static std::unique_ptr<test::PanelImages> images;

  Printer printer_;
  std::map<std::string, std::uint32_t> symbols_;
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

TEST_F(LoggerOnThePanel, LogsEachSecondAcrossARestartLogsAnEdgeAndPrints) {
  LogsAcrossARestartLogsAnEdgeAndPrints(kStartUp);
}

TEST_F(LoggerOnThePanel, AnUploadSendsThePanelsOwnLengthOfLoggedDataWithEveryRowOnce) {
#if defined(__SANITIZE_ADDRESS__)
  // Its 2 MB take some 200 seconds of panel time on the line, which the sanitizers make minutes.
  // The small panel's upload below runs the same code on both ends, a quarter as long.
  GTEST_SKIP() << "the small panel's upload stands for it under the sanitizers";
#endif
  // The RAM page and the flash area of size code 0 on 32 MB of flash.
  UploadsEveryRowOnce(2359296, 3000);
}

/// The same application on fw760q, a 320 x 240 board with 4 MB of flash.
class LoggerOnTheSmallPanel : public LoggerOnThePanel {
 protected:
  static void SetUpTestSuite() { SetUpBoard(688, "760q", formats::kSmallFlashMap); }
};

TEST_F(LoggerOnTheSmallPanel, AnUploadSendsThePanelsOwnLengthOfLoggedDataWithEveryRowOnce) {
  // Its Ethernet start-up without a cable holds the application back for some seconds more.
  UploadsEveryRowOnce(524288, 13000);
}

/// fw760q at size code 1: two transfers fill its 512 KB of flash, and every row made before the
/// second is kept, once.
class LoggerTransfersOnTheSmallPanel : public LoggerOnThePanel {
 protected:
  static void SetUpTestSuite() {
    SetUpBoard(688, "760q", formats::kSmallFlashMap, TransferringApplication);
  }
};

TEST_F(LoggerTransfersOnTheSmallPanel, TwoTransfersFillTheAreaAndKeepEveryRecord) {
  Start();
  Run(9000);
  SetRegister(0, 4660);
  SetRegister(1, 5);
  // S0002 is the fill level: each transfer takes 4 of the area's 8 units of 64 KB.
  std::vector<std::uint16_t> fills;
  int edges = 0;
  for (bool on = true; edges < 4000 && SystemRegister(2) < 100; on = !on, ++edges) {
    SetCoil(32, on);
    Run(20);
    if (fills.empty() || fills.back() != SystemRegister(2)) fills.push_back(SystemRegister(2));
  }
  EXPECT_EQ(fills, (std::vector<std::uint16_t>{0, 50, 100}));
  Run(3000);
  const Bytes logged = LoggedDataAfterAPowerCut();

  // From the first second to the second transfer, one row a second, none doubled. The first
  // transfer's flash work holds the main loop for some seconds, which have no rows.
  const std::vector<std::string> rows = Rows(logged, 1);
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  ASSERT_GE(rows.size(), 20u) << edges << " edges\n" << all;
  int gaps = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto seconds = [](const std::string& row) {
      return std::stoi(row.substr(9, 2)) * 3600 + std::stoi(row.substr(12, 2)) * 60 +
             std::stoi(row.substr(15, 2));
    };
    const int step = seconds(rows[i]) - seconds(rows[i - 1]);
    EXPECT_GE(step, 1) << all;
    EXPECT_LE(step, 15) << all;
    if (step > 1) ++gaps;
  }
  EXPECT_EQ(gaps, 1) << all;
  EXPECT_TRUE(rows.back().ends_with(",04660,00005")) << rows.back();
  // Both transfers took the event pages, in order; an edge while the page waits for its copy
  // waits with it, so the rows are fewer than the edges only by those that met a waiting edge.
  const std::vector<std::string> events = Rows(logged, 2);
  EXPECT_GT(events.size(), 1700u);
  EXPECT_LE(events.size(), std::size_t(edges));
  for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1], events[i]) << i;
}

/// fw760k: the keypad build with its LEDs and without an Ethernet start-up, on 4 MB of flash.
class LoggerOnTheKeypadPanel : public LoggerOnThePanel {
 protected:
  static void SetUpTestSuite() { SetUpBoard(722, "760k", formats::kSmallFlashMap); }
};

TEST_F(LoggerOnTheKeypadPanel, LogsEachSecondAcrossARestartLogsAnEdgeAndPrints) {
  LogsAcrossARestartLogsAnEdgeAndPrints(kStartUp);
}

/// Screen 1 shows the logged Level and Speed in a historical trend over 10:00:00 to 10:01:30 of
/// the day, whose span the power-on tasks write into D0002 to D0007, and samples them in a
/// real-time trend of a minute, both as their tools place them.
model::Application TrendingApplication(model::ProductId product) {
  model::Application app = LoggingApplication(product);
  const model::Tag& level = *model::FindPanelTagByAddress(app, "D0000");
  const model::BlockId block = level.block;
  model::TagId d[8] = {level.id, model::FindPanelTagByAddress(app, "D0001")->id};
  for (int n = 2; n < 8; ++n) d[n] = AddDataTag(app, block, n, "Span" + std::to_string(n));
  model::Screen& screen = *app.screens.FindScreenByNumber(1);
  screen.background = 0xC0C0C0;
  constexpr raster::Rgb kRed = raster::MakeRgb(255, 0, 0), kBlue = raster::MakeRgb(0, 0, 255);

  auto history = std::make_unique<objects::HistoryTrendObject>();
  objects::SetHistoricalTrendDefaults(history->settings, app, screen, {20, 20});
  history->rect = raster::Rect::At({20, 20}, {400, 260});
  history->settings.penCount = 2;
  history->settings.penColour = {kRed, kBlue, 0, 0};
  history->pens = {objects::LoggedPen{d[0], 0, 0}, objects::LoggedPen{d[1], 0, 1},
                   objects::LoggedPen{}, objects::LoggedPen{}};
  history->spanTags = {d[2], d[3], d[2], d[4], d[5], d[5], d[2], d[3], d[2], d[4], d[6], d[7]};
  history->Refresh();
  auto trend = std::make_unique<objects::TrendObject>();
  objects::SetTrendDefaults(trend->settings, app, screen, {450, 20});
  trend->rect = raster::Rect::At({450, 20}, {300, 260});
  trend->settings.penCount = 2;
  trend->settings.penColour = {kRed, kBlue, 0, 0};
  trend->penTags = {d[0], d[1], model::TagId{}, model::TagId{}};
  trend->Refresh();
  screen.InsertObjectIntoScreen(std::move(history));
  screen.InsertObjectIntoScreen(std::move(trend));
  constexpr std::pair<int, int> kSpan[] = {{2, 26}, {3, 12}, {4, 10}, {5, 0}, {6, 1}, {7, 30}};
  for (const auto& [n, value] : kSpan) {
    model::Task write = model::Task::Of(formats::TaskCode::Write);
    write.tagA = d[n];
    write.constant = value;
    app.List(model::ApplicationList::PowerOn).push_back(write);
  }
  return app;
}

class TrendsOnThePanel : public LoggerOnThePanel {
 protected:
  static void SetUpTestSuite() {
    SetUpBoard(523, "760tx", kLargeFlashMap, TrendingApplication);
    // Their pictures, as placing them renders them.
    pictures::PictureLibrary library(home->WorkingFolder(), objects::LibraryKindOf(product));
    for (const auto& object : app->screens.FindScreenByNumber(1)->objects) {
      Must(objects::RenderObjectPictures(*objects::AsPanelObject(*object), library,
                                         objects::ColoursOf(product), 0xC0C0C0));
    }
  }

  /// The pixels within `area` of the display in the pen's colour, as the panel's palette gives
  /// it: mostly red for the first pen, mostly blue for the second.
  int PenPixels(int pen, const raster::Rect& area) {
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        const raster::Rgb shown = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
        const int ink = pen == 0 ? raster::RedOf(shown) : raster::BlueOf(shown);
        const int others =
            raster::RedOf(shown) + raster::GreenOf(shown) + raster::BlueOf(shown) - ink;
        if (ink > 150 && others < 100) ++count;
      }
    }
    return count;
  }
};

TEST_F(TrendsOnThePanel, PlacedTrendsPlotTheLoggedAndTheSampledValues) {
  Start();
  // A rising level and a falling speed, a step a second.
  for (int second = 0; second < 30; ++second) {
    SetRegister(0, static_cast<std::uint16_t>(second * 3));
    SetRegister(1, static_cast<std::uint16_t>(90 - second * 3));
    Run(1000);
  }
  // The real-time trend has sampled half of its minute, the newest at its right edge.
  const raster::Rect trend = {450, 20, 749, 279};
  test::SaveDisplay(*board_, "panel_trend_sampled");
  EXPECT_GT(PenPixels(0, trend), 60);
  EXPECT_GT(PenPixels(1, trend), 60);
  // "Update Historical Trend" draws what has been logged since; the real-time trend starts afresh.
  SetCoil(12, true);
  Run(1500);
  test::SaveDisplay(*board_, "panel_trends");
  const raster::Rect history = {20, 20, 419, 279};
  EXPECT_GT(PenPixels(0, history), 60);
  EXPECT_GT(PenPixels(1, history), 60);
}

}  // namespace
}  // namespace orvek::firmware
