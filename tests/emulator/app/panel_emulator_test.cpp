/*
 * Drives the emulated panels and I/O units from their command line inwards and checks what comes
 * out: parsed options, pictures, touch and key states, memory, printed text and the files left in
 * the state folder. Typically a test turns an argument list into options with Parse, builds an
 * EmulatedPanel in a temporary folder, advances it by Board().Run or RunScript and reads the
 * result back. The owner test instead starts the panel program as a separate process. Waits are
 * counted in the panel's own time, so expectations can be exact to the millisecond. A folder is
 * declared before the panels that use it, so that it is destroyed after them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <QProcess>
#include <QTest>

#include "emulator/app/emulated_panel.h"
#include "emulator/app/options.h"
#include "emulator/app/script.h"
#include "emulator/boards/oki/band_display.h"
#include "formats/board_oki.h"
#include "tests/support/folders.h"

namespace orvek::emulator {
namespace {

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The macro is a string literal from the build, so it is made a std::string first; only then does
// + join the parts.
std::string ProgramPath(const char* name) {
  return std::string(ORVEK_TEST_PROGRAMS) + "/" + name + ".bin";
}

// ADD_FAILURE records the parser's message without leaving the function. With a message in the
// variant, std::get then throws std::bad_variant_access, so a caller does not go on with options
// that were not parsed.
EmulatorOptions Parse(std::vector<std::string> arguments) {
  const auto parsed = ParseOptions(arguments);
  if (const auto* message = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *message;
  return std::get<EmulatorOptions>(parsed);
}

TEST(PanelEmulatorOptions, RefuseWhatTheyCannotCarryOutInOneLine) {
  // Among the limits probed here: a board setting fits one byte, so 256 and -1 are refused, and
  // "0x" has a prefix without digits. "tap-of-16-chars!" has 16 characters, one more than a Linux
  // interface name can hold beside its terminating zero.
  const std::vector<std::vector<std::string>> bad = {
      {"--state", "s"},
      {"--model", "760t"},
      {"--model", "999", "--state", "s"},
      {"--model", "760t", "--state"},
      {"--model", "760t", "--state", "s", "--turbo"},
      {"--model", "760", "--state", "s", "--calibrate"},
      {"--model", "760t", "--state", "s", "--owner", "0"},
      {"--model", "760t", "--state", "s", "--owner", "12x"},
      {"--model", "760", "--state", "s", "--board-setting", "256"},
      {"--model", "760", "--state", "s", "--board-setting", "0x"},
      {"--model", "760", "--state", "s", "--board-setting", "-1"},
      {"--model", "545f", "--state", "s", "--board-setting", "1"},
      {"--model", "h140img", "--state", "s", "--calibrate"},
      {"--model", "h140img", "--state", "s", "--board-setting", "1"},
      {"--model", "760tx", "--state", "s", "--usb", "socket"},
      {"--model", "545", "--state", "s", "--usb", "socket"},
      {"--model", "760tn", "--state", "s", "--eth", "tap-of-16-chars!"},
      {"--model", "760tn", "--state", "s", "--eth", std::string(64, 't')},
  };
  for (const auto& arguments : bad) {
    const auto parsed = ParseOptions(arguments);
    // This must stop the test, because std::get on the next line throws when the variant holds
    // options. The last argument labels the failing case.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << arguments.back();
    EXPECT_EQ(std::get<std::string>(parsed).find('\n'), std::string::npos);
  }
  // The accepted options go in together, so that one which swallowed its neighbour's value would
  // show up in the checks below.
  const EmulatorOptions options =
      Parse({"--model", "760tp", "--vertical", "--state", "s", "--firmware", "f.bin", "--com2",
             "link", "--calibrate", "--owner", "4321", "--usb", "socket"});
  EXPECT_EQ(options.model->id, "760tp");
  EXPECT_TRUE(options.vertical && options.calibrate);
  EXPECT_EQ(options.firmware, std::filesystem::path("f.bin"));
  EXPECT_EQ(options.com2, std::filesystem::path("link"));
  EXPECT_EQ(options.owner, 4321);
  EXPECT_EQ(options.usb, std::filesystem::path("socket"));
  // A setting that was not given stays empty, which keeps it apart from a given setting of 0.
  EXPECT_FALSE(options.boardSetting);
  // The value may be written in hexadecimal with 0x or in decimal.
  for (const auto& [text, value] : {std::pair{"0xFE", 0xFE}, std::pair{"1", 1}}) {
    EXPECT_EQ(Parse({"--model", "760", "--state", "s", "--board-setting", text}).boardSetting,
              value);
  }
}

TEST(PanelEmulatorOptions, TakeTheNetworkSettingsAsTheBootLoaderStoresThem) {
  EXPECT_TRUE(std::holds_alternative<std::string>(ParseOptions(
      std::vector<std::string>{"--model", "h140img", "--state", "s", "--eth", "tap7"})))
      << "an I/O unit has no Ethernet";
  // The strings are wrong in turn by a missing prefix length, a prefix above 32, a gateway of
  // three parts, a port above 16 bits, a last field above one byte and a missing last field. The
  // final two show that the ports 0 and 65535 are refused as well, although both fit 16 bits.
  for (const char* wrong : {"192.0.2.10,192.0.2.1,5000,0", "192.0.2.10/33,192.0.2.1,5000,0",
                            "192.0.2.10/24,192.0.2,5000,0", "192.0.2.10/24,192.0.2.1,70000,0",
                            "192.0.2.10/24,192.0.2.1,5000,256", "192.0.2.10/24,192.0.2.1,5000",
                            "192.0.2.10/24,192.0.2.1,0,0", "192.0.2.10/24,192.0.2.1,65535,0"}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(ParseNetworkSettings(wrong))) << wrong;
  }
  // The prefix 25 sets 24 bits and one more, which gives the mask 255.255.255.128. The port 5000
  // is 0x1388 and is stored low byte first, as 88 13. The last field, 255, ends the record as FF.
  const EmulatorOptions options = Parse({"--model", "760tn", "--state", "s", "--eth", "tap7",
                                         "--network", "192.0.2.10/25,192.0.2.1,5000,255"});
  EXPECT_EQ(options.eth, "tap7");
  ASSERT_TRUE(options.network);
  const auto bytes = formats::BytesOf(*options.network);
  // The bytes are copied into a vector so that both sides have one type. The parentheses around
  // the expected list keep its commas from splitting the macro's arguments.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
            (std::vector<std::uint8_t>{192, 0, 2, 10, 255, 255, 255, 128, 192, 0, 2, 1, 0x88, 0x13,
                                       0, 0, 0xFF}));
}

// The program that a panel belongs to may end by a signal that nobody can catch: the panel still
// ends, in a window or running a script, saves its board and removes its links.
TEST(PanelEmulatorOwner, EndsThePanelHoweverItEnds) {
  // Both ways of running are tried, since the panel has to notice the end of its owner from the
  // window as well as in the middle of a script's wait.
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "window" : "script");
    orvek::test::TemporaryFolder folder;
    QProcess owner;
    // Any process with an id can be an owner. This one sleeps for ten minutes, far longer than the
    // waits below, so it does not end before the test kills it.
    owner.start("sleep", {"600"});
    ASSERT_TRUE(owner.waitForStarted());
    const std::filesystem::path link = folder / "COM1";
    QStringList arguments = {"--model",    "760t",
                             "--state",    Q(folder / "board"),
                             "--firmware", QString::fromStdString(ProgramPath("frame_painter")),
                             "--com1",     Q(link),
                             "--owner",    QString::number(owner.processId())};
    // The script waits for an hour of panel time, so that the panel should still be busy with it
    // when the owner goes.
    if (!window) {
      std::ofstream(folder / "wait.txt") << "wait 3600\n";
      arguments << "--script" << Q(folder / "wait.txt");
    }
    QProcess panel;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets the window open on a machine without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    panel.setProcessEnvironment(environment);
    panel.setProcessChannelMode(QProcess::ForwardedChannels);
    panel.start(Q(orvek::test::BuildFolder() / "bin" / "panel-emulator"), arguments);
    // The link appears once the panel has set itself up. Killing the owner before that would test
    // the start of the program and not its end, and the check for a removed link would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::is_symlink(link); }, 20000));

    // On Unix this sends SIGKILL, which a process cannot catch. Waiting afterwards also collects
    // the dead process; until then its id would still exist as a zombie.
    owner.kill();
    ASSERT_TRUE(owner.waitForFinished());
    // The result is kept because a failed ASSERT returns from the test at once: a panel that is
    // still running after ten seconds is killed first, and only then is the failure reported.
    const bool ended = panel.waitForFinished(10000);
    if (!ended) panel.kill();
    ASSERT_TRUE(ended) << "the panel outlived its owner";
    EXPECT_EQ(panel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(panel.exitCode(), 0);
    // symlink_status looks at the link itself. A plain exists would follow it and also answer
    // false for a link left behind whose target is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    EXPECT_TRUE(std::filesystem::exists(folder / "board" / "flash.bin"));
  }
}

TEST(EmulatedPanelImages, AreRefusedInOneLineThatNamesTheFile) {
  orvek::test::TemporaryFolder folder;
  const std::filesystem::path empty = folder / "empty.bin";
  // The braces make a temporary stream that creates the file and closes it at once. With
  // parentheses the statement would declare a variable called empty.
  std::ofstream{empty};
  const std::filesystem::path missing = folder / "missing.bin";
  // A folder given as the image gets the same message as a path where nothing exists, so the check
  // is for a file and not just for something at the path.
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {missing, missing.string() + ": there is no image file"},
      {folder.Get(), folder.Get().string() + ": there is no image file"},
      {empty, empty.string() + ": the image is empty"},
  };
  // The constructor has to throw. ADD_FAILURE itself throws nothing here, so the handler sees just
  // the panel's own error, and the comparison with a std::string compares the text and not
  // pointers.
  for (const auto& [image, message] : cases) {
    try {
      EmulatedPanel panel(Parse({"--model", "760t", "--state", (folder / "s").string(),
                                 "--firmware", image.string()}),
                          false);
      ADD_FAILURE() << image << " was taken";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

TEST(EmulatedPanelView, StandsUprightWithVertical) {
  orvek::test::TemporaryFolder folder;
  EmulatedPanel panel(
      Parse({"--model", "760tp", "--vertical", "--state", (folder / "s").string(), "--calibrate"}),
      false);
  // The view is turned while the touch controller keeps the coordinates of the 800 x 600 display.
  // A point (x, y) of the view becomes (799 - y, x) on the controller.
  EXPECT_EQ(panel.Picture().size(), QSize(600, 800));
  ASSERT_TRUE(panel.TouchScreen()->Touched()) << "--calibrate holds a finger";
  // The held finger is in the middle of the view, at (300, 400), which turns into 799 - 400 = 399
  // across and 300 down.
  EXPECT_EQ(panel.TouchScreen()->Touched()->x, 799 - 400);
  EXPECT_EQ(panel.TouchScreen()->Touched()->y, 300);
  // The new point replaces the held finger at once, without running the board: (10, 20) in the
  // view arrives as (779, 10).
  ASSERT_TRUE(panel.Touch(10, 20));
  EXPECT_EQ(panel.TouchScreen()->Touched()->x, 799 - 20);
  EXPECT_EQ(panel.TouchScreen()->Touched()->y, 10);
  EXPECT_FALSE(panel.PressKey(1)) << "a touch model has no keypad";
}

// The upright boards of the 285/545 line show turned, as with --vertical, and an image lands in
// the flash layout of the board.
TEST(EmulatedPanelView, TurnsThe285And545BoardsThatStandUprightAndUsesTheirFlashLayout) {
  orvek::test::TemporaryFolder folder;
  // The size is chosen so that the stored length needs two bytes: 300 is 0x12C.
  std::ofstream(folder / "application.bin", std::ios::binary) << std::string(300, 'A');
  struct Case {
    const char* model;
    QSize view;
    int heldX;  ///< Where --calibrate holds the finger, on the display as it is wired.
    // The address where the board's flash holds the length of the application, which differs
    // between the two boards.
    std::uint32_t lengthWord;
  };
  // The middle of the 545f's view is (120, 160), which turns into x = 319 - 160 = 159 and y = 120.
  // The 285m is not turned, so its middle (160, 120) arrives as it is.
  for (const Case& c : {Case{"545f", QSize(240, 320), 319 - 160, 0x3E0000},
                        Case{"285m", QSize(320, 240), 160, 0x37FFF0}}) {
    SCOPED_TRACE(c.model);
    EmulatedPanel panel(
        Parse({"--model", c.model, "--state", (folder / c.model).string(), "--application",
               (folder / "application.bin").string(), "--calibrate"}),
        false);
    EXPECT_EQ(panel.Id(), c.model);
    EXPECT_EQ(panel.Picture().size(), c.view);
    ASSERT_TRUE(panel.Board().Touch()->Touched());
    EXPECT_EQ(panel.Board().Touch()->Touched()->x, c.heldX);
    EXPECT_EQ(panel.Board().Touch()->Touched()->y, 120);
    std::array<std::uint8_t, 4> length{};
    ASSERT_TRUE(panel.Board().Peek(c.lengthWord, length));
    // The length is stored low byte first: 300 gives 2C 01 00 00.
    EXPECT_EQ(length, (std::array<std::uint8_t, 4>{300 & 0xFF, 300 >> 8, 0, 0}));
  }
}

// A 545 firmware's frame shows upright, with the place of its first calibration cross at the top
// left, where the firmware draws that cross.
TEST(EmulatedPanelView, ShowsThe545sFrameUprightInItsPalette) {
  orvek::test::TemporaryFolder folder;
  EmulatedPanel panel(Parse({"--model", "545f", "--state", (folder / "s").string(), "--firmware",
                             ProgramPath("bands_545")}),
                      false);
  // The run has to end without reporting anything; otherwise the pixels below would be those of a
  // board that had stopped early.
  ASSERT_FALSE(panel.Board().Run(Milliseconds(50)));
  const QImage picture = panel.Picture();
  ASSERT_EQ(picture.size(), QSize(240, 320));
  // Reduces a pixel to whether each channel is above half, so that the checks hold for the colour
  // of a band and do not depend on the exact shade in the palette.
  const auto colour = [&](int x, int y) {
    const QRgb pixel = picture.pixel(x, y);
    return std::array{qRed(pixel) > 128, qGreen(pixel) > 128, qBlue(pixel) > 128};
  };
  using Rgb = std::array<bool, 3>;
  // The points are in the coordinates of the upright view. One in each differently coloured area
  // is enough to reveal a picture that is mirrored or turned the wrong way.
  EXPECT_EQ(colour(40, 40), (Rgb{false, false, false})) << "the first cross's place";
  EXPECT_EQ(colour(10, 300), (Rgb{true, false, false}));
  EXPECT_EQ(colour(100, 10), (Rgb{false, true, false}));
  EXPECT_EQ(colour(150, 160), (Rgb{false, false, true}));
  EXPECT_EQ(colour(230, 319), (Rgb{true, true, true}));
}

// The grey panel of a 285 board, set up as its firmware does, shows its palette as greys, and the
// panel has the run lamp that the firmware lights.
TEST(EmulatedPanelView, ShowsThe285sLevelsAsGreysAndItsRunLamp) {
  orvek::test::TemporaryFolder folder;
  EmulatedPanel panel(Parse({"--model", "285mf", "--state", (folder / "s").string(), "--firmware",
                             ProgramPath("ramp_285")}),
                      false);
  ASSERT_FALSE(panel.Board().Run(Milliseconds(50)));
  const QImage picture = panel.Picture();
  ASSERT_EQ(picture.size(), QSize(320, 240));
  // Starts below the darkest possible value, so that a black level 0 also counts as brighter than
  // the one before.
  int previous = -1;
  for (int level = 0; level < 16; ++level) {
    SCOPED_TRACE(level);
    // Sixteen levels share 320 columns, 20 each, and the sample is taken in the middle of a band:
    // x = 10 for level 0 and x = 310 for level 15. Strictly rising values also prove that no two
    // levels share a grey.
    const QRgb pixel = picture.pixel(level * 20 + 10, 120);
    EXPECT_EQ(qRed(pixel), qGreen(pixel));
    EXPECT_EQ(qGreen(pixel), qBlue(pixel));
    EXPECT_GT(qRed(pixel), previous);
    previous = qRed(pixel);
  }
  // The count is asserted first because the next line asks for lamp 0.
  ASSERT_EQ(panel.Leds(), 1u);
  EXPECT_TRUE(panel.LedLit(0));
  // The picture is kept for looking at; no check depends on it.
  picture.save(Q(orvek::test::PicturePath("panel_285mf_greys")));
}

// A click or a tap released at once still holds the finger down long enough to be measured; a
// longer touch ends when the finger lifts.
TEST(EmulatedPanelView, HoldsAQuickClickUntilTheControllerCanMeasureIt) {
  orvek::test::TemporaryFolder folder;
  EmulatedPanel panel(Parse({"--model", "760t", "--state", (folder / "s").string(), "--firmware",
                             ProgramPath("frame_painter")}),
                      false);
  const TouchController& touch = *panel.TouchScreen();
  ASSERT_TRUE(panel.Touch(100, 100));
  panel.Release();
  // Stops one millisecond short of the shortest touch, where a finger lifted at time zero must
  // still be felt.
  panel.Board().Run(EmulatedPanel::kShortestTouch - Milliseconds(1));
  EXPECT_TRUE(touch.Touched()) << "released at once";
  ASSERT_TRUE(panel.Touch(120, 100)) << "moved while held";
  panel.Release();
  // With this millisecond the first touch has lasted exactly kShortestTouch and ends. The touch
  // made in between has not lengthened it.
  panel.Board().Run(Milliseconds(1));
  EXPECT_FALSE(touch.Touched());

  ASSERT_TRUE(panel.Touch(100, 100));
  panel.Board().Run(EmulatedPanel::kShortestTouch);
  panel.Release();
  EXPECT_FALSE(touch.Touched()) << "a touch that lasted";
}

// What a board feels of the window's clicks, a millisecond at a time: each stretch of one state
// and how many milliseconds it lasted.
template <typename Sample>
auto Stretches(EmulatedPanel& panel, int milliseconds, Sample sample) {
  // Run lengths: the samples A A A B B become {A, 3}, {B, 2}. The lengths add up to the number of
  // milliseconds asked for, which lets callers compute the last stretch as the remainder.
  std::vector<std::pair<decltype(sample()), int>> stretches;
  for (int ms = 0; ms < milliseconds; ++ms) {
    // Sampled before the board runs, so the first entry is the state at the moment of the call and
    // a press made just before is counted from its first millisecond.
    const auto state = sample();
    if (stretches.empty() || stretches.back().first != state) {
      stretches.push_back({state, 1});
    } else {
      ++stretches.back().second;
    }
    panel.Board().Run(Milliseconds(1));
  }
  return stretches;
}

// Two quick clicks, the second before the first was felt, are two touches and two key presses,
// each held as long as a single quick click and with the finger or the key up between them long
// enough for the scan to see the release; keys pressed together are held together.
TEST(EmulatedPanelView, TakesTwoQuickClicksAsTwoPressesEachHeldAndLetGo) {
  orvek::test::TemporaryFolder folder;
  const auto ms = [](PanelTime time) { return int(time / Milliseconds(1)); };
  {
    EmulatedPanel panel(Parse({"--model", "760t", "--state", (folder / "t").string(), "--firmware",
                               ProgramPath("frame_painter")}),
                        false);
    const TouchController& touch = *panel.TouchScreen();
    // Both clicks are complete before the board runs at all, so the panel has to remember the
    // second one and play it after the first.
    ASSERT_TRUE(panel.Touch(100, 100));
    panel.Release();
    ASSERT_TRUE(panel.Touch(200, 150));
    panel.Release();
    const auto felt = Stretches(panel, 300, [&] {
      const auto point = touch.Touched();
      // No finger is written as (-1, -1), which is not a point on the screen, so the states can be
      // compared as plain pairs.
      return point ? std::pair{point->x, point->y} : std::pair{-1, -1};
    });
    using Felt = std::vector<std::pair<std::pair<int, int>, int>>;
    // Touch, lift, touch, and then no finger for what is left of the 300 ms. A lift that was left
    // out would merge or shorten these stretches.
    EXPECT_EQ(
        felt,
        (Felt{{{100, 100}, ms(EmulatedPanel::kShortestTouch)},
              {{-1, -1}, ms(EmulatedPanel::kShortestLift)},
              {{200, 150}, ms(EmulatedPanel::kShortestTouch)},
              {{-1, -1},
               300 - 2 * ms(EmulatedPanel::kShortestTouch) - ms(EmulatedPanel::kShortestLift)}}));
  }
  EmulatedPanel panel(Parse({"--model", "760k", "--state", (folder / "k").string(), "--firmware",
                             ProgramPath("frame_painter")}),
                      false);
  const Keypad& keys = *panel.Keys();
  // The same is done with keys, on a model that has a keypad: 5 and 7 are two quick presses.
  ASSERT_TRUE(panel.PressKey(5));
  panel.ReleaseKeys();
  ASSERT_TRUE(panel.PressKey(7));
  panel.ReleaseKeys();
  // No release comes between 9 and 12, so they belong to one press and appear as one set.
  ASSERT_TRUE(panel.PressKey(9));
  ASSERT_TRUE(panel.PressKey(12)) << "held with 9";
  panel.ReleaseKeys();
  const auto felt = Stretches(panel, 400, [&] { return keys.Pressed(); });
  const int key = ms(EmulatedPanel::kShortestKey), lift = ms(EmulatedPanel::kShortestLift);
  using Felt = std::vector<std::pair<std::set<int>, int>>;
  // Three presses with two lifts between them, and the remainder of the 400 ms without a key.
  EXPECT_EQ(felt, (Felt{{{5}, key},
                        {{}, lift},
                        {{7}, key},
                        {{}, lift},
                        {{9, 12}, key},
                        {{}, 400 - 3 * key - 2 * lift}}));
}

// A second panel given the links of a running one starts nothing and leaves no board behind.
TEST(EmulatedPanelLinks, ASecondPanelOnTheLinksOfARunningOneMakesNoBoard) {
  orvek::test::TemporaryFolder folder;
  const std::string link = (folder / "COM1").string();
  // This panel stays alive to the end of the test, so it still holds the link while the second one
  // tries to take it.
  EmulatedPanel first(Parse({"--model", "760t", "--state", (folder / "first").string(), "--com1",
                             link, "--firmware", ProgramPath("frame_painter")}),
                      false);
  EXPECT_THROW(EmulatedPanel(Parse({"--model", "760t", "--state", (folder / "second").string(),
                                    "--com1", link}),
                             false),
               std::runtime_error);
  // The refusal has to come before the state folder is made, so the links are claimed first.
  EXPECT_FALSE(std::filesystem::exists(folder / "second"));
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the first panel keeps its link";
}

// Gives script tests a folder of their own, since the framework builds a new fixture for each
// test, and a way to run one script on one freshly built panel.
class Scripts : public ::testing::Test {
 protected:
  // Returns the script's error, or an empty string when it ran to its end. The panel lives only
  // for this call, so a later call with the same state folder starts a new panel from what the
  // earlier one left there. The printed text is handed over even when the script failed.
  std::string Run(const std::filesystem::path& state, const std::string& script,
                  std::string* output = nullptr, const char* firmware = "frame_painter") {
    EmulatorOptions options =
        Parse({"--model", "760t", "--state", state.string(), "--firmware", ProgramPath(firmware)});
    EmulatedPanel panel(options, false);
    std::istringstream input(script);
    std::ostringstream printed;
    std::string failure = RunScript(panel, input, printed);
    if (output) *output = printed.str();
    return failure;
  }

  orvek::test::TemporaryFolder folder_;
};

TEST_F(Scripts, TwoRunsFromCopiesOfOneStateFolderGiveIdenticalPictures) {
  // A short first run makes the state folder, so that there is something to copy.
  ASSERT_EQ(Run(folder_ / "state", "wait 0.01\n"), "");
  // Copied before either of the compared runs, because a run can change its folder. Without
  // further options the copy takes the files directly in the folder and does not descend into
  // others.
  std::filesystem::copy(folder_ / "state", folder_ / "copy");
  const std::string script =
      "# paints, then a touch marks rows\nwait 0.05\ntouch 100 100\n"
      "wait 0.02\nrelease\nwait 0.013\nscreenshot " +
      (folder_ / "%1.png").string() + "\n";
  // Each run gets the same script except for the picture's name, put in place of %1, so that a
  // difference between the pictures can only come from the panels.
  auto runOn = [&](const char* state, const char* picture) {
    std::string text = script;
    text.replace(text.find("%1"), 2, picture);
    ASSERT_EQ(Run(folder_ / state, text), "");
  };
  runOn("state", "first");
  runOn("copy", "second");
  // The pictures are loaded back from their files, so the comparison covers what screenshot wrote.
  const QImage first(QString::fromStdString((folder_ / "first.png").string()));
  const QImage second(QString::fromStdString((folder_ / "second.png").string()));
  ASSERT_EQ(first.size(), QSize(800, 600));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.pixel(0, 599), qRgb(0, 0, 248)) << "painted while touched";
  // Two rows that differ rule out a screen of a single colour, for which equal pictures would
  // prove little.
  EXPECT_NE(first.pixel(0, 300), first.pixel(0, 599));
}

TEST_F(Scripts, APanelSwitchedOffShowsADarkScreenUntilItIsOnAgain) {
  EmulatedPanel panel(Parse({"--model", "760t", "--state", (folder_ / "s").string(), "--firmware",
                             ProgramPath("frame_painter")}),
                      false);
  // Looks at every seventh pixel in both directions, 115 x 86 points on an 800 x 600 picture. A
  // single one that is not pure black is enough to call the screen lit.
  auto dark = [&] {
    const QImage picture = panel.Picture();
    for (int y = 0; y < picture.height(); y += 7) {
      for (int x = 0; x < picture.width(); x += 7) {
        if (picture.pixel(x, y) != qRgb(0, 0, 0)) return false;
      }
    }
    return true;
  };
  // An ASSERT inside a lambda leaves only the lambda, so a failed script is recorded and the test
  // goes on.
  auto run = [&] {
    std::istringstream input("wait 0.05\n");
    std::ostringstream printed;
    ASSERT_EQ(RunScript(panel, input, printed), "");
  };
  run();
  // Without a lit screen at this point, the dark one after switching off would show nothing.
  ASSERT_FALSE(dark()) << "the firmware paints";
  // The board is not run between switching off and looking, so the screen must go dark at once and
  // not with the next frame.
  panel.SetPower(false);
  EXPECT_TRUE(dark()) << "the controller still holds the last frame, but the screen is off";
  panel.SetPower(true);
  run();
  EXPECT_FALSE(dark());
}

TEST_F(Scripts, EndALongWaitWhenInterrupted) {
  EmulatedPanel panel(Parse({"--model", "760t", "--state", (folder_ / "s").string(), "--firmware",
                             ProgramPath("frame_painter")}),
                      false);
  std::istringstream input("wait 3600\nscreenshot never.png\n");
  std::ostringstream printed;
  // The callback answers true from its fourth call on. That it gets so far shows that a wait is
  // cut into steps with a question between them.
  int asked = 0;
  // An interruption is no error: the script ends with an empty message.
  EXPECT_EQ(RunScript(panel, input, printed, [&] { return ++asked > 3; }), "");
  // Of the 3600 seconds, less than one may have passed on the panel after four questions, which
  // bounds how long a single step can be.
  EXPECT_LT(panel.Board().Now(), Seconds(1));
  // The line after the interrupted wait must not run either. Its relative name would have put the
  // picture in the working folder.
  EXPECT_FALSE(std::filesystem::exists("never.png"));
}

TEST_F(Scripts, WaitForRunsUntilTheScreenShowsTheColour) {
  const std::filesystem::path picture = folder_ / "touched.png";
  // The colour in the script is hexadecimal RRGGBB, so 0000F8 is the blue of 248 that the pixel
  // check below expects. The touch is what brings it to row 599.
  ASSERT_EQ(
      Run(folder_ / "state", "wait 0.05\ntouch 100 100\nwait-for 0 599 0000F8 1\nscreenshot " +
                                 picture.string() + "\n"),
      "");
  EXPECT_EQ(QImage(QString::fromStdString(picture.string())).pixel(0, 599), qRgb(0, 0, 248));
  // A new panel without a touch waits for a colour that does not come. The message contains the
  // colour actually shown, so only its beginning and end are compared.
  const std::string never = Run(folder_ / "state", "wait-for 0 599 123456 0.1\n");
  EXPECT_TRUE(never.starts_with("script line 1: the screen shows ") &&
              never.ends_with(" at 0 599, not 123456, after 0.1 seconds"))
      << never;
  // The rows end at 599, so 600 is just outside. "-00001" has six characters like a valid colour,
  // but a sign is not a hexadecimal digit, and the time may not be negative.
  for (const char* line : {"wait-for 0 600 000000 1\n", "wait-for 0 0 blue 1\n",
                           "wait-for 0 0 -00001 1\n", "wait-for 0 0 000000 -1\n"}) {
    EXPECT_EQ(Run(folder_ / "state", line),
              "script line 1: wait-for takes a point on the screen, a colour RRGGBB and a number "
              "of seconds")
        << line;
  }
}

// The time file holds the panel's time after every step, and the last one once the run is over;
// one that cannot be made is refused before the board's folder is.
TEST_F(Scripts, KeepThePanelsTimeInTheClockFile) {
  const std::filesystem::path time = folder_ / "time";
  // Starts with all bits set, so that a file that is missing does not read as time 0. The file
  // holds the count of microseconds as a raw 64-bit number in the machine's byte order.
  const auto read = [&] {
    std::uint64_t microseconds = ~std::uint64_t{0};
    std::ifstream(time, std::ios::binary)
        .read(reinterpret_cast<char*>(&microseconds), sizeof microseconds);
    return microseconds;
  };
  {
    EmulatedPanel panel(Parse({"--model", "760t", "--state", (folder_ / "s").string(), "--firmware",
                               ProgramPath("frame_painter"), "--clock", time.string()}),
                        false);
    // The file exists and reads zero as soon as the panel is built, before any step.
    EXPECT_EQ(read(), 0u);
    std::istringstream input("wait 0.25\n");
    std::ostringstream printed;
    ASSERT_EQ(RunScript(panel, input, printed), "");
    EXPECT_EQ(read(), 250'000u);
    // Stepping the runner directly updates the file too, without a script: 250,000 + 3,000
    // microseconds.
    ASSERT_EQ(panel.Runner().Run(Milliseconds(3)), std::nullopt);
    EXPECT_EQ(read(), 253'000u);
  }
  // The panel is destroyed by now, and its last time must still be there for a reader.
  EXPECT_EQ(read(), 253'000u);
  // Eight bytes after many updates: the number is overwritten in place and not appended.
  EXPECT_EQ(std::filesystem::file_size(time), 8u);

  const std::filesystem::path nowhere = folder_ / "no folder" / "time";
  try {
    EmulatedPanel panel(Parse({"--model", "760t", "--state", (folder_ / "t").string(), "--clock",
                               nowhere.string()}),
                        false);
    ADD_FAILURE() << "a time file in no folder was taken";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(),
              nowhere.string() + ": cannot make the time file: No such file or directory");
  }
  // A refused time file must leave no state folder, so it has to be opened before the board is
  // made.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "t"));
}

TEST_F(Scripts, PeekPrintsHexadecimalBytesAndErrorsNameTheirLine) {
  std::string output;
  // The short wait lets the board start before its memory is read. Peek prints the address in
  // eight digits and the bytes in address order.
  ASSERT_EQ(Run(folder_ / "state", "wait 0.001\npeek 0x100000 4\npeek 0x80000400 2\n", &output),
            "");
  EXPECT_EQ(output,
            "00100000: 06 00 00 EA\n"
            "80000400: 00 20\n")
      << "the firmware's first branch, and the power-up bit of the reset status";
  EXPECT_EQ(Run(folder_ / "state", "wait 0.001\njump 3\n"), "script line 2: unknown command: jump");
  EXPECT_EQ(Run(folder_ / "state", "key 1\n"), "script line 1: this panel has no key 1");
  // The columns run from 0 to 799, so 800 is the first one outside.
  EXPECT_EQ(Run(folder_ / "state", "touch 800 1\n"),
            "script line 1: touch takes a point on the screen");
  // Uses its own state folder, apart from the one that ran the other firmware. The message puts
  // together the script's line, the address of the instruction, the function and the address it
  // read.
  const std::string stop = Run(folder_ / "other", "wait 1\n", nullptr, "reads_nowhere");
  EXPECT_EQ(stop,
            "script line 1: the panel stopped: unmapped access at 0x00100008 in start: "
            "read of 0x40000000")
      << "the function's name comes from the ELF file beside the image";
}

// An I/O unit runs its firmware with the boot loader as a panel does; its face shows its lamps,
// and a click on an input's lamp switches that input.
TEST(EmulatedUnit, RunsItsFirmwareAndSwitchesAnInputFromItsFace) {
  orvek::test::TemporaryFolder folder;
  EmulatedPanel unit(Parse({"--model", "h140img", "--state", (folder / "s").string(), "--firmware",
                            ORVEK_FWH140IMG}),
                     false);
  EXPECT_EQ(unit.Id(), "h140img");
  EXPECT_EQ(unit.Leds(), 4u);
  EXPECT_FALSE(unit.HasBuzzer());
  // Uses EXPECT because the lambda returns the printed text, and an ASSERT can only leave a
  // function that returns nothing.
  const auto run = [&](const char* script) {
    std::istringstream input(script);
    std::ostringstream printed;
    EXPECT_EQ(RunScript(unit, input, printed), "");
    return printed.str();
  };
  run("wait 0.5\n");
  using Face = EmulatedPanel::Face;
  // The middle of the lamp of input 3: its left edge and the top of the input row, each moved by
  // half a lamp.
  const QPoint input3(Face::LampLeft(3) + Face::kLamp / 2, Face::kInputsRow + Face::kLamp / 2);
  // Remembers the lamp's colour while the input is off, to compare with after each click.
  const QRgb dark = unit.Picture().pixel(input3);
  EXPECT_EQ(unit.Picture().size(), QSize(Face::kWidth, Face::kHeight));
  for (std::size_t led = 0; led < unit.Leds(); ++led) EXPECT_FALSE(unit.LedLit(led)) << led;

  // Port A's input register: the line of input 3 falls while the input is on.
  const std::string peek = "peek 0xB7A01004 2\n";
  EXPECT_EQ(run(peek.c_str()), "B7A01004: FF FF\n");
  // A press that moves within the lamp is still one click; if each Touch switched the input, the
  // second would undo the first.
  ASSERT_TRUE(unit.Touch(input3.x(), input3.y()));
  ASSERT_TRUE(unit.Touch(input3.x() + 1, input3.y())) << "moved while pressed";
  unit.Release();
  // The inputs are low when on: clearing bit 3 of FF gives F7.
  EXPECT_EQ(run(peek.c_str()), "B7A01004: F7 FF\n");
  EXPECT_NE(unit.Picture().pixel(input3), dark);
  // Two pixels left of lamp 4 lies in the gap. This press is not released before the next Touch,
  // which makes that one a drag and not a new click.
  EXPECT_FALSE(unit.Touch(Face::LampLeft(4) - 2, input3.y())) << "between the lamps";
  EXPECT_TRUE(unit.Touch(input3.x(), input3.y())) << "dragged on to a lamp";
  unit.Release();
  EXPECT_EQ(run(peek.c_str()), "B7A01004: F7 FF\n") << "a drag switches nothing";
  // After the release a new press on the lamp is a click again and switches the input back off.
  ASSERT_TRUE(unit.Touch(input3.x(), input3.y()));
  unit.Release();
  EXPECT_EQ(run(peek.c_str()), "B7A01004: FF FF\n");
  EXPECT_EQ(unit.Picture().pixel(input3), dark);
}

// A click on the glass of a 230 touches its screen, where a unit without touch takes none.
TEST(EmulatedUnit, AClickOnThe230sGlassTouchesItsScreen) {
  using Face = EmulatedPanel::Face;
  for (const auto& [model, touches] : {std::pair{"230c", true}, std::pair{"h05", false}}) {
    orvek::test::TemporaryFolder folder;
    EmulatedPanel unit(Parse({"--model", model, "--state", (folder / "s").string()}), false);
    // The glass lies below the face with the lamps, so a point 20 pixels under the face's height
    // and halfway across is on it.
    const QPoint glass(unit.ViewWidth() / 2, Face::kHeight + 20);
    EXPECT_EQ(unit.Touch(glass.x(), glass.y()), touches) << model;
    unit.Release();
  }
  // --calibrate holds a finger in the middle of the 230's controller, of either generation.
  for (const bool earlier : {false, true}) {
    orvek::test::TemporaryFolder folder;
    if (earlier) {
      // A board of the earlier boot loader: its marker erased.
      EmulatedPanel made(Parse({"--model", "230c", "--state", (folder / "s").string()}), false);
      // Writes go through to the flash of the board itself. The panel ends with this block, before
      // the next one opens the same folder and finds the marker erased.
      auto flash = made.Unit()->Flash().Contents();
      std::fill_n(flash.begin() + formats::oki::board_data::kBootMarker, 4, 0xFF);
    }
    EmulatedPanel unit(
        Parse({"--model", "230c", "--state", (folder / "s").string(), "--calibrate"}), false);
    ASSERT_TRUE(unit.Unit()->Touching()) << earlier;
    EXPECT_EQ(unit.Unit()->EarlierBootLoader(), earlier);
    // The two generations have different touch controllers, so the held finger is looked for in
    // the one that the board really has.
    if (earlier) {
      EXPECT_TRUE(unit.Unit()->FirstTouchScreen()->Touched());
    } else {
      EXPECT_EQ(unit.Unit()->TouchScreen()->X(), 0x800);
    }
  }
}

/// A 230c of the later controller running its firmware, with a ladder that returns at once and
/// an application of a horizontal screen without objects.
EmulatorOptions Running230c(const orvek::test::TemporaryFolder& folder,
                            std::vector<std::string> more = {}) {
  // The length is given explicitly, and the file is binary, so exactly these four bytes reach it.
  std::ofstream(folder / "ladder.bin", std::ios::binary) << std::string("\x1E\xFF\x2F\xE1", 4);
  std::ofstream(folder / "application.bin", std::ios::binary) << std::string(256, '\0');
  std::vector<std::string> arguments = {
      "--model",       "230c",
      "--state",       (folder / "s").string(),
      "--firmware",    std::string(ORVEK_UNIT_BUILDS) + "/fw230c.bin",
      "--ladder",      (folder / "ladder.bin").string(),
      "--application", (folder / "application.bin").string()};
  // Further arguments go to the end, after the ones that every caller needs.
  arguments.insert(arguments.end(), more.begin(), more.end());
  return Parse(arguments);
}

/// Where a build's symbol lies, from the list that its build writes beside it.
std::uint32_t UnitSymbol(const char* build, const std::string& name) {
  std::ifstream file(std::string(ORVEK_UNIT_BUILDS) + "/" + build + ".symbols");
  std::string line;
  while (std::getline(file, line)) {
    // A line starts with the address in eight hexadecimal digits, followed by a space, one letter
    // and another space, so the name begins at column 11. The whole rest of the line must match.
    // The size check keeps substr within the line, and stoul stops at the first space.
    if (line.size() > 11 && line.substr(11) == name)
      return std::uint32_t(std::stoul(line, nullptr, 16));
  }
  // Zero stands for a name that is not in the list, and also for a list that could not be opened;
  // the caller checks for it.
  return 0;
}

// Quick clicks on a running 230's glass, as its scan posts them: a click let go at once is one
// touch at its pixel, two clicks before the scan saw the first are two touches, each at its own
// pixel, and a click held for a second is posted once.
TEST(EmulatedUnit, PostsEachQuickClickOnItsGlassOnceAtItsPixel) {
  orvek::test::TemporaryFolder folder;
  EmulatedPanel unit(Running230c(folder), false);
  oki::BoardOki& board = *unit.Unit();
  // The firmware's own variable is watched in memory, so the test sees what the scan decided and
  // not just what the window sent.
  const std::uint32_t previous =
      UnitSymbol("fw230c", "orvek::firmware::(anonymous namespace)::previousKey");
  ASSERT_NE(previous, 0u);
  // Gives the firmware a second to start, so that its scan is running when the first click comes.
  board.Run(Milliseconds(1000));
  const int scale = EmulatedPanel::Face::kDisplayScale;
  // The display is centred in the view. A 412 pixel wide view with 192 columns drawn at twice
  // their size leaves (412 - 384) / 2 = 14 on the left.
  const int left = (unit.ViewWidth() - board.Display()->Columns() * scale) / 2;
  // Only presses; the caller decides when to let go. A display pixel becomes view coordinates by
  // the scale, the left margin and the height of the face above the glass.
  const auto click = [&](int x, int y) {
    ASSERT_TRUE(unit.Touch(left + x * scale, EmulatedPanel::Face::kHeight + y * scale));
  };
  // The touches that the scan posts from now on: each new place after a release.
  const auto posted = [&](int milliseconds) {
    std::vector<std::uint32_t> codes;
    // Empty at first, so the first sample cannot count as a new touch, whatever it holds.
    std::optional<std::uint32_t> before;
    for (int ms = 0; ms < milliseconds; ms += 2) {
      std::array<std::uint8_t, 4> bytes{};
      EXPECT_TRUE(board.Peek(previous, bytes));
      // Puts the word together low byte first. The top byte is widened to unsigned before the
      // shift, since a byte is otherwise promoted to a signed int.
      const std::uint32_t code =
          bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24;
      // All bits set means that nothing is touched. A code counts only when it follows that value,
      // so a touch that stays is counted once, however many samples see it.
      if (before == 0xFFFFFFFF && code != *before) codes.push_back(code);
      before = code;
      board.Run(Milliseconds(2));
    }
    return codes;
  };
  using Codes = std::vector<std::uint32_t>;
  click(20, 12);
  unit.Release();
  // A code has the column in its upper half and the row in its lower half: pixel (20, 12) is
  // 0x0014000C.
  EXPECT_EQ(posted(500), (Codes{20u << 16 | 12u})) << "a click let go at once";
  click(20, 12);
  unit.Release();
  // The board has not run since the first click, so the scan has seen neither of them yet.
  click(150, 50);
  unit.Release();
  EXPECT_EQ(posted(500), (Codes{20u << 16 | 12u, 150u << 16 | 50u})) << "two quick clicks";
  // No release before the second is over, and still just one code may appear.
  click(100, 33);
  EXPECT_EQ(posted(1000), (Codes{100u << 16 | 33u})) << "held";
  unit.Release();
  EXPECT_EQ(posted(300), Codes{}) << "let go";
}

// --calibrate by mouse on a 230 of the later controller: each cross stands where the
// calibration maps its point, A at the top left and B right of and below it, so that a click on
// each leaves a calibration that the boot loader keeps and that puts a click on its own pixel.
TEST(EmulatedUnit, CalibratesByMouseOnTheCrossesThatItShows) {
  orvek::test::TemporaryFolder folder;
  EmulatedPanel unit(Running230c(folder, {"--calibrate"}), false);
  oki::BoardOki& board = *unit.Unit();
  const oki::BandDisplay& display = *board.Display();
  // A view of the board's flash and not a snapshot: record reads through it again after each run
  // and so sees what the boot loader has written.
  const auto flash = board.Flash().Contents();
  const auto record = [&] {
    // Nine 16-bit words, copied out with memcpy so that the place in the flash need not be aligned
    // for them.
    std::array<std::uint16_t, 9> words{};
    std::memcpy(words.data(), &flash[formats::oki::touch::kCalibration], sizeof words);
    return words;
  };
  const std::array<std::uint16_t, 9> factory = record();
  // The middle of the one cross on the glass: dark, with its four arms 4 pixels long.
  const auto cross = [&]() -> std::optional<QPoint> {
    // Keeps 4 pixels away from the edges, so that the arms looked at below stay on the display.
    for (int y = 4; y + 4 < display.Rows(); ++y) {
      for (int x = 4; x + 4 < display.Columns(); ++x) {
        bool arms = true;
        for (int d = -4; d <= 4 && arms; ++d)
          arms = display.Dark(x + d, y) && display.Dark(x, y + d);
        // Light pixels diagonally beside the middle tell a cross from a dark area, which would
        // have all its arms dark too.
        if (arms && !display.Dark(x + 1, y + 1) && !display.Dark(x - 1, y - 1)) return QPoint(x, y);
      }
    }
    return std::nullopt;
  };
  // Looks every 50 ms for up to 5 seconds of panel time. The cross given as other is passed over,
  // because it can still be standing when the wait for the next one begins.
  const auto waitForCross = [&](std::optional<QPoint> other) -> std::optional<QPoint> {
    for (int step = 0; step < 100; ++step) {
      board.Run(Milliseconds(50));
      if (const auto found = cross(); found && found != other) return found;
    }
    return std::nullopt;
  };
  const auto click = [&](QPoint glass) {
    const int scale = EmulatedPanel::Face::kDisplayScale;
    const int left = (unit.ViewWidth() - display.Columns() * scale) / 2;
    ASSERT_TRUE(
        unit.Touch(left + glass.x() * scale, EmulatedPanel::Face::kHeight + glass.y() * scale));
    // Holds the finger for 20 ms before it is let go, as a short click by hand.
    board.Run(Milliseconds(20));
    unit.Release();
  };
  // The held finger has to be there while the boot loader starts, and has to be lifted before a
  // click on the first cross can count as a new touch.
  board.Run(Milliseconds(300));
  unit.Release();  // The held finger that asked for the calibration.
  const std::optional<QPoint> a = waitForCross(std::nullopt);
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, QPoint(38, 21));
  unit.Picture().save(Q(orvek::test::PicturePath("unit_230c_calibration_cross_a")));
  click(*a);
  // Passing the first cross makes this wait for one at another place.
  const std::optional<QPoint> b = waitForCross(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, QPoint(163, 45));
  unit.Picture().save(Q(orvek::test::PicturePath("unit_230c_calibration_cross_b")));
  click(*b);
  // Runs until the record in the flash changes, at most 5 seconds, since storing it takes some
  // time after the click.
  for (int step = 0; step < 100 && record() == factory; ++step) board.Run(Milliseconds(50));
  const std::array<std::uint16_t, 9> kept = record();
  ASSERT_NE(kept, factory) << "the boot loader keeps the new calibration";
  // Word 4 carries the marker. Words 5 and 6 are the readings at A, and 7 and 8 those at B.
  EXPECT_EQ(kept[4], formats::oki::touch::kRecordMarker);
  EXPECT_LT(kept[5], kept[7]) << "B right of A in the readings";
  EXPECT_LT(kept[6], kept[8]) << "and beyond it in Y";
  // The readings that the factory's calibration gives a pixel, scaled as the firmware scales
  // them with the calibration by mouse, land on that pixel again.
  const auto scaled = [](unsigned reading, unsigned span, std::uint16_t diff,
                         std::uint16_t offset) {
    // The product is divided as whole numbers, which rounds down. The offset is stored in 16 bits
    // and read as signed, so that it can move the result either way.
    return static_cast<int>(span * reading / diff) - static_cast<std::int16_t>(offset);
  };
  namespace touch = formats::oki::touch;
  // Two opposite corners and a point between them, so that an error in the scale shows as well as
  // one in the offset.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 33}, std::pair{191, 63}}) {
    unsigned rx = 0, ry = 0;
    while (scaled(rx, touch::kSpanX, factory[0], factory[1]) < x) ++rx;
    while (scaled(ry, touch::kSpanY, factory[2], factory[3]) < y) ++ry;
    // The lowest reading that reaches the pixel with the factory's values is scaled with the new
    // ones. One pixel of difference is allowed for the rounding.
    EXPECT_NEAR(scaled(rx, touch::kSpanX, kept[0], kept[1]), x, 1) << x << ", " << y;
    EXPECT_NEAR(scaled(ry, touch::kSpanY, kept[2], kept[3]), y, 1) << x << ", " << y;
  }
}

TEST(EmulatedUnit, ShowsItsDisplayBelowItsLamps) {
  struct Case {
    const char* model;
    const char* firmware;
    QSize face;
  };
  using Face = EmulatedPanel::Face;
  // The expected heights add the 98 pixels of the face, the glass and a margin of 14: the 230c
  // gives 98 + 128 + 14 = 240, and the h10b with its smaller glass 144.
  for (const Case& c : {Case{"230c", "fw230c", {412, 98 + 128 + 14}},
                        Case{"h05", "fwh05", {Face::kWidth, 98 + 128 + 14}},
                        Case{"230", "fw230", {Face::kWidth, 98 + 384 + 14}},
                        // The text units' glass: a character in 6 x 8 pixels.
                        Case{"h50", "fwh50", {Face::kWidth, 98 + 64 + 14}},
                        Case{"h10b", "fwh10b", {Face::kWidth, 98 + 32 + 14}}}) {
    orvek::test::TemporaryFolder folder;
    EmulatedPanel unit(Parse({"--model", c.model, "--state", (folder / "s").string(), "--firmware",
                              std::string(ORVEK_UNIT_BUILDS) + "/" + c.firmware + ".bin"}),
                       false);
    // No ladder is given, so after half a second the firmware shows its waiting message, which
    // puts dark pixels on the glass.
    std::istringstream input("wait 0.5\n");
    std::ostringstream printed;
    EXPECT_EQ(RunScript(unit, input, printed), "");
    const QImage picture = unit.Picture();
    EXPECT_EQ(picture.size(), c.face) << c.model;
    // The glass's ground, and its dark pixels where the waiting message stands.
    const QRgb ground =
        picture.pixel(picture.width() / 2, picture.height() - Face::kDisplayMargin - 2);
    int dark = 0;
    // Counting starts below the face, so that the lamps and their labels add nothing.
    for (int y = Face::kHeight; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) dark += picture.pixel(x, y) == qRgb(30, 36, 40);
    }
    EXPECT_EQ(ground, qRgb(178, 196, 150)) << c.model;
    // The limit is high enough that a few stray dark pixels do not pass for a message.
    EXPECT_GT(dark, 400) << c.model;
    picture.save(Q(orvek::test::PicturePath(std::string("unit_") + c.model + "_no_ladder")));
  }
}

}  // namespace
}  // namespace orvek::emulator
