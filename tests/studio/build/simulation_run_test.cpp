// Off Line Simulation the whole way: a project with a Modbus node and a ladder block, built as the
// simulation builds it from the model's folder and run by panel-emulator from a script on each
// build's board, upright and on its side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <thread>

#include <QImage>

#include "ladder/block/library.h"
#include "platform/os/instance.h"
#include "studio/build/ladder_operand_tags.h"
#include "studio/build/simulation.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/button_object.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/object_pictures.h"
#include "studio/pictures/picture_library.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

using formats::ObjectTypeCode;

constexpr raster::Rect kValue = {40, 40, 159, 59};
constexpr raster::Rect kButton = {40, 200, 239, 299};
constexpr raster::Rect kLamp = {300, 200, 399, 299};
constexpr std::uint32_t kBackground = 0xFFFFFF;

const model::Tag& TagNamed(const model::Application& app, const std::string& name) {
  for (const model::Tag& tag : app.tags) {
    if (tag.name == name) return tag;
  }
  throw std::runtime_error("no tag " + name);
}

/// A button or lamp as the property dialog leaves it: with its pictures in the library.
std::unique_ptr<objects::ButtonObject> ButtonOrLamp(model::Application& app,
                                                    pictures::PictureLibrary& library,
                                                    ObjectTypeCode kind, raster::Rect rect,
                                                    std::uint32_t background) {
  std::unique_ptr<objects::ButtonObject> object = objects::NewBitButton(app, kind);
  object->rect = rect;
  object->showsState = kind == ObjectTypeCode::BitLamp;
  EXPECT_OK(objects::RenderObjectPictures(*object, library, objects::ColoursOf(app.productId),
                                          background));
  return object;
}

/// Screen 1: a button that holds B0000 on while it is touched, and the lamp of B0010 and the
/// display of D0010, which the block sets from B0000.
model::Application Project(const os::Installation& home, formats::Orientation orientation,
                           model::ProductId product = 523) {
  model::Application app = model::NewApplication(product, orientation, {2026, 12, 28}, "");
  model::sample::AddPlcNode(app, model::Port::Com1, 1, formats::kPlcModbusRtuMaster, "Modbus");
  test::StoreCompiledBlock(home, "Press", {"B0 OUT(B10)", "B0 MOV-W(K1234,D10)"});
  const ladder::LadderBlockStore block =
      orvek::test::Must(ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
                            .ExtractLibraryBlock("Press"));
  EXPECT_OK(AddLadderOperandTags(app, LadderOperands(block)));
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Press"});
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));

  model::Screen first;
  first.number = 1;
  first.name = "Press";
  first.background = kBackground;
  model::Screen& screen = app.screens.InsertScreenSorted(std::move(first));
  auto value = objects::MakeObject(ObjectTypeCode::RegisterDisplay);
  value->font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
  value->rect = kValue;
  value->valueTag = TagNamed(app, "D0010_Ladder").id;
  screen.InsertObjectIntoScreen(std::move(value));

  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
  auto lamp = ButtonOrLamp(app, library, ObjectTypeCode::BitLamp, kLamp, kBackground);
  lamp->valueTag = TagNamed(app, "B0010_Ladder").id;
  screen.InsertObjectIntoScreen(std::move(lamp));
  auto button = ButtonOrLamp(app, library, ObjectTypeCode::BitButton, kButton, kBackground);
  const model::TagId pressed = TagNamed(app, "B0000_Ladder").id;
  button->lists[static_cast<std::size_t>(formats::KeyPhase::Press)] = {
      {.code = formats::TaskCode::Bit,
       .subCode = static_cast<std::uint8_t>(formats::BitAction::On),
       .tagA = pressed}};
  button->lists[static_cast<std::size_t>(formats::KeyPhase::Release)] = {
      {.code = formats::TaskCode::Bit,
       .subCode = static_cast<std::uint8_t>(formats::BitAction::Off),
       .tagA = pressed}};
  screen.InsertObjectIntoScreen(std::move(button));
  return app;
}

/// Whether two pictures differ inside the rectangle.
bool Differ(const QImage& a, const QImage& b, const raster::Rect& rect) {
  for (int y = rect.top; y <= rect.bottom; ++y) {
    for (int x = rect.left; x <= rect.right; ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return true;
    }
  }
  return false;
}

/// A simulated board has no Ethernet cable: an Ethernet build's start-up tries for about ten
/// seconds to bring the link up before it goes on.
const std::string kUntilScreenOne = "wait 16\n";

struct Build {
  model::ProductId product;
  formats::Orientation orientation;
  const char* board;
};

class SimulationRun : public testing::TestWithParam<Build> {};

TEST_P(SimulationRun, ShowsScreenOneAndAButtonDrivesTheLadder) {
  const orvek::test::TemporaryHome home;
  model::Application app = Project(home, GetParam().orientation, GetParam().product);
  ASSERT_EQ(SimulationBoard(app), GetParam().board);
  const Bytes image = test::WriteDownloadImage(app, home);
  std::vector<os::Notice> notices;
  ASSERT_OK(BuildSimulation(app, image, home, test::PanelToolchain(), nullptr, notices));

  // The firmware is the product's own build, linked from its model folder.
  const Bytes firmware = orvek::test::Must(os::ReadFile(SimulationFiles(home).firmware));
  const std::string build = "fw" + std::string(GetParam().board) + '\0';
  EXPECT_TRUE(std::search(firmware.begin(), firmware.end(), build.begin(), build.end()) !=
              firmware.end())
      << build;

  const bool vertical = GetParam().orientation == formats::Orientation::Vertical;
  const std::string name = "simulation_" + std::string(GetParam().board);
  const Path before = orvek::test::PicturePath(name);
  const Path pressed = orvek::test::PicturePath(name + "_pressed");
  const int x = (kButton.left + kButton.right) / 2, y = (kButton.top + kButton.bottom) / 2;
  const Path script = home.WorkingFolder() / "simulation.script";
  ASSERT_OK(os::ReplaceFile(script, kUntilScreenOne + "screenshot " + before.string() + "\ntouch " +
                                        std::to_string(x) + " " + std::to_string(y) +
                                        "\nwait 1\nscreenshot " + pressed.string() + "\n"));
  os::Command command =
      SimulationCommand(app, home, orvek::test::BuildFolder() / "bin/panel-emulator");
  command.arguments.insert(command.arguments.end(), {"--script", script.string()});
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const auto run = orvek::test::Must(os::RunProgram(command));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const QImage shown(QString::fromStdString(before.string()));
  const QImage after(QString::fromStdString(pressed.string()));
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.width(), vertical ? 600 : 800);
  EXPECT_TRUE(Differ(shown, after, kValue)) << "the value follows the button through the ladder";
  EXPECT_TRUE(Differ(shown, after, kLamp)) << "so does the lamp";
  EXPECT_TRUE(Differ(shown, after, kButton)) << "the button shows that it is held";
}

/// Runs the script's lines on the simulation of `app`, with the board setting when one is given.
void RunSimulation(const os::Installation& home, const model::Application& app,
                   const std::string& lines, std::optional<int> boardSetting = std::nullopt) {
  const Path script = home.WorkingFolder() / "simulation.script";
  ASSERT_OK(os::ReplaceFile(script, lines));
  os::Command command =
      SimulationCommand(app, home, orvek::test::BuildFolder() / "bin/panel-emulator");
  command.arguments.insert(command.arguments.end(), {"--script", script.string()});
  if (boardSetting) {
    command.arguments.insert(command.arguments.end(),
                             {"--board-setting", std::to_string(*boardSetting)});
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const auto run = orvek::test::Must(os::RunProgram(command));
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

// The keypad board numbers its keys as its board setting says: with the alternative layout the
// key at the first scan line and the first return line is key 6.
TEST(SimulationKeypad, KeysAreNumberedByTheBoardSetting) {
  const orvek::test::TemporaryHome home;
  model::Application app =
      model::NewApplication(524, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  for (const std::uint16_t number : {1, 2}) {
    model::Screen screen;
    screen.number = number;
    screen.name = "Screen " + std::to_string(number);
    screen.background = number == 1 ? kBackground : 0x0000FF;
    app.screens.InsertScreenSorted(std::move(screen));
  }
  model::KeyTaskLists key{.keyCode = 6};
  key.List(formats::KeyPhase::Press).push_back(model::Task::GoToScreen(2));
  app.globalKeys.push_back(key);
  const Bytes image = test::WriteDownloadImage(app, home);
  std::vector<os::Notice> notices;
  ASSERT_OK(BuildSimulation(app, image, home, test::PanelToolchain(), nullptr, notices));
  const Bytes firmware = orvek::test::Must(os::ReadFile(SimulationFiles(home).firmware));
  const std::string build = std::string("fw760") + '\0';
  EXPECT_TRUE(std::search(firmware.begin(), firmware.end(), build.begin(), build.end()) !=
              firmware.end());

  struct Case {
    int setting;
    int key;
    bool changes;
  };
  for (const Case& c : {Case{0xFE, 1, false}, Case{0xFE, 6, true}, Case{1, 1, true}}) {
    const Path before = orvek::test::PicturePath("keypad_before");
    const Path after = orvek::test::PicturePath("keypad_" + std::to_string(c.setting) + "_key_" +
                                                std::to_string(c.key));
    // Each run starts again on screen 1.
    ASSERT_NO_FATAL_FAILURE(RunSimulation(home, app,
                                          kUntilScreenOne + "screenshot " + before.string() +
                                              "\nkey " + std::to_string(c.key) +
                                              "\nwait 1\nscreenshot " + after.string() + "\n",
                                          c.setting));
    const QImage shown(QString::fromStdString(before.string()));
    const QImage pressed(QString::fromStdString(after.string()));
    ASSERT_FALSE(shown.isNull() || pressed.isNull());
    EXPECT_EQ(shown.pixel(400, 300) != pressed.pixel(400, 300), c.changes)
        << "setting " << c.setting << ", key " << c.key;
  }
}

TEST(SimulationWindow, ClosesWhenItsProjectCloses) {
  const orvek::test::TemporaryHome home;
  model::Application app = Project(home, formats::Orientation::Horizontal);
  const Bytes image = test::WriteDownloadImage(app, home);
  std::vector<os::Notice> notices;
  ASSERT_OK(BuildSimulation(app, image, home, test::PanelToolchain(), nullptr, notices));
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::optional<Result<os::ProgramOutcome>> ended;
  std::thread panel([&] {
    ended = os::RunProgram(
        SimulationCommand(app, home, orvek::test::BuildFolder() / "bin/panel-emulator"));
  });
  bool asked = false;
  for (int tries = 0; tries < 600 && !asked; ++tries) {
    asked = os::RequestCloseAndWait(home, kSimulationTitle);
    if (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  panel.join();
  EXPECT_TRUE(asked);
  ASSERT_TRUE(ended && *ended);
  EXPECT_EQ((*ended)->exitCode, 0) << (*ended)->output;
}

using enum formats::Orientation;
INSTANTIATE_TEST_SUITE_P(
    EachBuild, SimulationRun,
    testing::Values(Build{523, Horizontal, "760tx"}, Build{523, Vertical, "760txp"},
                    Build{522, Horizontal, "760tn"}, Build{522, Vertical, "760tnp"},
                    Build{525, Horizontal, "760t"}, Build{525, Vertical, "760tp"}),
    [](const auto& info) { return std::string(info.param.board); });

}  // namespace
}  // namespace orvek::build
