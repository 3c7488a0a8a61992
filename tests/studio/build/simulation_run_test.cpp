// Off Line Simulation the whole way: a project with a Modbus node and a ladder block, built as the
// simulation builds it from the model's folder and run by panel-emulator from a script on each
// build's board, upright and on its side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include <QImage>

#include "ladder/block/library.h"
#include "platform/os/instance.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "raster/text.h"
#include "studio/build/ladder_operand_tags.h"
#include "studio/build/simulation.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/button_object.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/word_button_objects.h"
#include "studio/pictures/picture_library.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

using formats::ObjectTypeCode;

/// Where the test's objects stand: within 240 x 240, so that they fit every screen of the line.
constexpr raster::Rect kValue = {20, 20, 139, 39};
constexpr raster::Rect kButton = {20, 120, 119, 219};
constexpr raster::Rect kLamp = {140, 120, 219, 219};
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

/// A script line that runs the panel until it shows `rgb` at (x, y) of its window, as a picture of
/// it holds the colour. A simulated board has no Ethernet cable: an Ethernet build's start-up tries
/// for about ten seconds to bring the link up before it goes on.
std::string UntilShown(int x, int y, raster::Rgb rgb) {
  char colour[8];
  std::snprintf(colour, sizeof colour, "%02X%02X%02X", unsigned(raster::RedOf(rgb)),
                unsigned(raster::GreenOf(rgb)), unsigned(raster::BlueOf(rgb)));
  return "wait-for " + std::to_string(x) + " " + std::to_string(y) + " " + colour + " 40\n";
}

/// Until screen 1 stands: the button's grey inner frame shows, then its black corner, the last
/// pixel that it draws. The display is black until the firmware first draws on it.
std::string UntilScreenOne(bool turned = false) {
  const auto at = [turned](int x, int y, raster::Rgb rgb) {
    return turned ? UntilShown(319 - x, 239 - y, rgb) : UntilShown(x, y, rgb);
  };
  return at(kButton.right - 1, kButton.bottom - 1, raster::MakeRgb(0x80, 0x80, 0x80)) +
         at(kButton.right, kButton.bottom, raster::kBlackRgb);
}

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
  const std::string name =
      "simulation_" + std::to_string(GetParam().product) + "_" + std::string(GetParam().board);
  const Path before = orvek::test::PicturePath(name);
  const Path pressed = orvek::test::PicturePath(name + "_pressed");
  const int x = (kButton.left + kButton.right) / 2, y = (kButton.top + kButton.bottom) / 2;
  const Path script = home.WorkingFolder() / "simulation.script";
  ASSERT_OK(os::ReplaceFile(script, UntilScreenOne() + "screenshot " + before.string() +
                                        "\ntouch " + std::to_string(x) + " " + std::to_string(y) +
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
  const bool small = GetParam().product > 600;
  EXPECT_EQ(shown.width(), small ? (vertical ? 240 : 320) : (vertical ? 600 : 800));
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
/// The first screen of the keypad projects, in a colour that no screen of the firmware shows.
constexpr std::uint32_t kKeypadScreenOne = 0xFF0000;

/// Until the keypad project's screen 1 stands, on a colour panel.
std::string UntilKeypadScreenOne(raster::Point at = {160, 120}) {
  const raster::Rgb rgb = raster::MakeRgb(0xFF, 0, 0);
  const raster::Colour code = raster::ColourCodeOf(raster::ColourModel::Palette, rgb);
  return UntilShown(at.x, at.y, raster::FromRgb555(raster::Color16Bit[code] & 0x7FFF));
}

/// Screen 1 red, screen 2 blue, and a global key of `code` that goes to screen 2.
model::Application KeypadProject(
    model::ProductId product, std::uint16_t code,
    formats::Orientation orientation = formats::Orientation::Horizontal) {
  model::Application app = model::NewApplication(product, orientation, {2026, 12, 28}, "");
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  for (const std::uint16_t number : {1, 2}) {
    model::Screen screen;
    screen.number = number;
    screen.name = "Screen " + std::to_string(number);
    screen.background = number == 1 ? kKeypadScreenOne : 0x0000FF;
    app.screens.InsertScreenSorted(std::move(screen));
  }
  model::KeyTaskLists key{.keyCode = code};
  key.List(formats::KeyPhase::Press).push_back(model::Task::GoToScreen(2));
  app.globalKeys.push_back(key);
  return app;
}

// The keypad panels run their own builds: that of the 320 x 240 boards takes its firmware from the
// objects of its own beside the touch panel's in their shared folder, and the upright 800 x 600
// keypad panel its vertical build; and their keys go to the application.
TEST(SimulationKeypad, EachKeypadPanelRunsItsOwnBuild) {
  using enum formats::Orientation;
  const struct {
    model::ProductId product;
    formats::Orientation orientation;
    const char* board;
    int key;
    raster::Point middle;
    std::optional<int> boardSetting;
  } cases[] = {{722, Horizontal, "760k", 24, {160, 120}, std::nullopt},
               {524, Vertical, "760p", 6, {300, 400}, 0xFE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    const orvek::test::TemporaryHome home;
    model::Application app = KeypadProject(c.product, std::uint16_t(c.key), c.orientation);
    ASSERT_EQ(SimulationBoard(app), c.board);
    const Bytes image = test::WriteDownloadImage(app, home);
    std::vector<os::Notice> notices;
    ASSERT_OK(BuildSimulation(app, image, home, test::PanelToolchain(), nullptr, notices));
    const Bytes firmware = orvek::test::Must(os::ReadFile(SimulationFiles(home).firmware));
    const std::string build = "fw" + std::string(c.board) + '\0';
    EXPECT_TRUE(std::search(firmware.begin(), firmware.end(), build.begin(), build.end()) !=
                firmware.end());
    const std::string name = "simulation_" + std::to_string(c.product) + "_" + c.board;
    const Path before = orvek::test::PicturePath(name);
    const Path after = orvek::test::PicturePath(name + "_key_" + std::to_string(c.key));
    ASSERT_NO_FATAL_FAILURE(RunSimulation(home, app,
                                          UntilKeypadScreenOne(c.middle) + "screenshot " +
                                              before.string() + "\nkey " + std::to_string(c.key) +
                                              "\nwait 1\nscreenshot " + after.string() + "\n",
                                          c.boardSetting));
    const QImage shown(QString::fromStdString(before.string()));
    const QImage pressed(QString::fromStdString(after.string()));
    ASSERT_FALSE(shown.isNull() || pressed.isNull());
    EXPECT_EQ(shown.width(), c.product == 722 ? 320 : 600);
    EXPECT_NE(shown.pixel(c.middle.x, c.middle.y), pressed.pixel(c.middle.x, c.middle.y))
        << "the key goes to screen 2";
  }
}

// The keypad panel of the 320 x 240 boards draws a text wizard's picture as the editor shows it,
// from the runs of 16-bit pixels that Orvek32 writes for every model.
TEST(SimulationKeypad, TheKeypadPanelDrawsATextWizardAsTheEditorDoes) {
  const orvek::test::TemporaryHome home;
  model::Application app = KeypadProject(722, 24);
  model::Screen& screen = *app.screens.FindScreenByNumber(1);
  const raster::ColourModel colours = objects::ColoursOf(app.productId);
  auto text = std::make_unique<objects::TextWizardObject>();
  text->rect = raster::Rect::At({20, 20}, {160, 70});
  captioner::UnicodeTextAttributes& s = text->settings;
  s.fontKind = captioner::FontKind::Panel10x14;
  s.objectText[0] = u"Tank\r\nlevel";
  s.textColour = 0x0000F0;
  s.backColour = 0xF0F0F0;
  s.borderColour = 0x00F000;
  s.borderOn = true;
  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
  ASSERT_OK(objects::RenderObjectPictures(*text, library, colours, screen.background));
  const raster::Rect rect = text->rect;
  const objects::TextWizardObject& placed = *text;
  screen.InsertObjectIntoScreen(std::move(text));
  const Bytes image = test::WriteDownloadImage(app, home);
  std::vector<os::Notice> notices;
  ASSERT_OK(BuildSimulation(app, image, home, test::PanelToolchain(), nullptr, notices));
  const Path shot = orvek::test::PicturePath("simulation_722_760k_text_wizard");
  // Until the border's last corner stands, the object's last pixel drawn.
  const raster::Colour border = raster::ColourCodeOf(colours, 0x00F000);
  ASSERT_NO_FATAL_FAILURE(
      RunSimulation(home, app,
                    UntilKeypadScreenOne({300, 220}) +
                        UntilShown(rect.right, rect.bottom,
                                   raster::FromRgb555(raster::Color16Bit[border] & 0x7FFF)) +
                        "screenshot " + shot.string() + "\n"));

  const Bytes fontImage = orvek::test::Must(os::ReadFile(SimulationFiles(home).fonts));
  const std::array<raster::Font, 4> fonts = {
      raster::Font::FromImage(fontImage.data(), formats::FontSize::Font5x7),
      raster::Font::FromImage(fontImage.data(), formats::FontSize::Font10x14),
      raster::Font::FromImage(fontImage.data(), formats::FontSize::Font20x28),
      raster::Font::FromImage(fontImage.data(), formats::FontSize::Font7x14)};
  raster::PixelImage edited({320, 240}, raster::ColourCodeOf(colours, screen.background));
  placed.Draw({edited.MakeCanvas(), colours, &fonts});
  const QImage shown(QString::fromStdString(shot.string()));
  ASSERT_FALSE(shown.isNull());
  int differing = 0, inked = 0;
  const raster::Colour ink = raster::ColourCodeOf(colours, 0x0000F0);
  for (int y = rect.top; y <= rect.bottom; ++y) {
    for (int x = rect.left; x <= rect.right; ++x) {
      const raster::Rgb rgb = raster::FromRgb555(raster::Color16Bit[edited.At(x, y)] & 0x7FFF);
      if (shown.pixel(x, y) !=
          qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb))) {
        ++differing;
      }
      if (edited.At(x, y) == ink) ++inked;
    }
  }
  EXPECT_GT(inked, 50) << "the editor draws the text";
  EXPECT_EQ(differing, 0) << "pixels of the text wizard that differ";
}

TEST(SimulationKeypad, KeysAreNumberedByTheBoardSetting) {
  const orvek::test::TemporaryHome home;
  model::Application app = KeypadProject(524, 6);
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
    // Each run starts again on screen 1, drawn down to the point compared.
    ASSERT_NO_FATAL_FAILURE(RunSimulation(home, app,
                                          UntilKeypadScreenOne({400, 300}) + "screenshot " +
                                              before.string() + "\nkey " + std::to_string(c.key) +
                                              "\nwait 1\nscreenshot " + after.string() + "\n",
                                          c.setting));
    const QImage shown(QString::fromStdString(before.string()));
    const QImage pressed(QString::fromStdString(after.string()));
    ASSERT_FALSE(shown.isNull() || pressed.isNull());
    EXPECT_EQ(shown.pixel(400, 300) != pressed.pixel(400, 300), c.changes)
        << "setting " << c.setting << ", key " << c.key;
  }
}

// Mounted half round, a grey panel shows its screen upside down in the window, and a touch on the
// button where the window shows it still presses it.
TEST(SimulationGrey, ATurnedPanelTakesTheTouchWhereItShowsTheButton) {
  const orvek::test::TemporaryHome home;
  model::Application app = Project(home, formats::Orientation::Horizontal, 646);
  const Bytes image = test::WriteDownloadImage(app, home);
  std::vector<os::Notice> notices;
  ASSERT_OK(BuildSimulation(app, image, home, test::PanelToolchain(), nullptr, notices));
  const Path before = orvek::test::PicturePath("simulation_646_760g2_turned");
  const Path pressed = orvek::test::PicturePath("simulation_646_760g2_turned_pressed");
  const int x = 319 - (kButton.left + kButton.right) / 2;
  const int y = 239 - (kButton.top + kButton.bottom) / 2;
  ASSERT_NO_FATAL_FAILURE(RunSimulation(
      home, app,
      UntilScreenOne(true) + "screenshot " + before.string() + "\ntouch " + std::to_string(x) +
          " " + std::to_string(y) + "\nwait 1\nscreenshot " + pressed.string() + "\n",
      0xFE));
  const QImage shown(QString::fromStdString(before.string()));
  const QImage after(QString::fromStdString(pressed.string()));
  ASSERT_FALSE(shown.isNull() || after.isNull());
  const raster::Rect turnedLamp = {319 - kLamp.right, 239 - kLamp.bottom, 319 - kLamp.left,
                                   239 - kLamp.top};
  EXPECT_TRUE(Differ(shown, after, turnedLamp)) << "the lamp follows the button";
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
                    Build{525, Horizontal, "760t"}, Build{525, Vertical, "760tp"},
                    Build{646, Horizontal, "760g2"}, Build{647, Vertical, "760g"},
                    Build{686, Horizontal, "760c2"}, Build{687, Vertical, "760c"},
                    // The same builds from the other model folder of each pair.
                    Build{647, Horizontal, "760g2"}, Build{646, Vertical, "760g"},
                    Build{687, Horizontal, "760c2"}, Build{686, Vertical, "760c"},
                    Build{688, Horizontal, "760q"}, Build{721, Horizontal, "760q"},
                    // The 285/545 products with their own I/O, on the f builds of their line.
                    Build{681, Horizontal, "545mf"}, Build{684, Vertical, "545f"},
                    Build{641, Horizontal, "285mf"}, Build{644, Vertical, "285f"}),
    [](const auto& info) {
      return std::to_string(info.param.product) + "_" + std::string(info.param.board);
    });

}  // namespace
}  // namespace orvek::build
