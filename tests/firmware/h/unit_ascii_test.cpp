// The universal serial driver on the 230 line and the I/O units, built through the configuration
// program's firmware build: its frames go out as the settings make them, a frame received lands
// in the data registers and runs the port's ladder block, a frame held back for the line's rest
// goes out once the rest is over, and both ports run the driver at once within the unit's RAM.
#include <gtest/gtest.h>

#include "tests/firmware/760/support/ascii_application.h"
#include "tests/studio/build/support/project_images.h"

namespace orvek::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Unit {
  model::ProductId product;
  const char* board;
  formats::Orientation orientation = formats::Orientation::Horizontal;
};

/// An h140-family unit and a 230 touch unit.
constexpr Unit kUnits[] = {{901, "h140b"}, {601, "230c"}};
/// A unit of each board whose builds link a project's port drivers, each with its own RAM.
constexpr Unit kEveryBoard[] = {
    {901, "h140b"}, {601, "230c"}, {512, "230", formats::Orientation::Vertical},
    {504, "230k"},  {508, "h05"},  {505, "h50"},
    {501, "h10"},   {909, "h140"}};

std::string NameOf(const Unit& unit) {
  return "On" + std::to_string(unit.product) +
         (unit.orientation == formats::Orientation::Vertical ? "Upright" : "");
}

class UnitAscii : public testing::TestWithParam<std::tuple<Unit, test::AsciiFrame>> {};

TEST_P(UnitAscii, SendsTheFrameOfItsSettingsAndTakesOneIn) {
  const auto& [unit, frame] = GetParam();
  test::ExpectAsciiFrame(unit.product, unit.board, frame);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, UnitAscii,
    testing::Combine(testing::ValuesIn(kUnits), testing::ValuesIn(test::kAsciiFrames)),
    [](const testing::TestParamInfo<std::tuple<Unit, test::AsciiFrame>>& info) {
      return NameOf(std::get<0>(info.param)) + std::get<1>(info.param).name;
    });

class UnitAsciiLine : public testing::TestWithParam<Unit> {
 protected:
  static void SetUpTestSuite() { home = std::make_unique<orvek::test::TemporaryHome>(); }
  static void TearDownTestSuite() { home.reset(); }

  test::ApplicationImages Build(model::Application app) const {
    build::test::StoreCompiledBlock(*home, test::kOnFrame, {test::kOnFrameRung});
    test::ApplicationImages images = test::BuildApplicationImages(*home, std::move(app));
    images.board = GetParam().board;
    return images;
  }

  static inline std::unique_ptr<orvek::test::TemporaryHome> home;
};

// Port 2's serial block interrupts once for each byte sent and has no enable to let a held frame
// in again: the frame goes on when the rest is over all the same.
TEST_P(UnitAsciiLine, AFrameStartedWithinTheInterFrameDelayOfTheLastOneWaitsForItsEnd) {
  const test::ApplicationImages images = Build(test::AsciiApplication(GetParam().product));
  test::RunningPanel panel(images, false, 2);
  test::PanelMemory memory(panel, images.panel.firmwareElf);
  test::RawLine line(panel.Link());
  panel.Run(3000);
  memory.SetRegister(0, 0x4241);
  // The frame in takes about 2 ms at 19200 baud; the start bit rises right after it.
  EXPECT_EQ(line.Ask(panel, {0x02, 0x31, 0x32, 0x03}, 6), Bytes{});
  memory.SetCoil(10, true);
  EXPECT_EQ(line.Ask(panel, {}, 35), Bytes{}) << "within 50 ms of the frame received";
  EXPECT_EQ(line.Ask(panel, {}, 40), (Bytes{0x02, 0x41, 0x42, 0x03}));
  EXPECT_TRUE(memory.Coil(11)) << "the transmission completion bit";
}

class UnitAsciiPorts : public UnitAsciiLine {};

TEST_P(UnitAsciiPorts, BothPortsRunTheDriverAtOnce) {
  const test::ApplicationImages images =
      Build(test::AsciiApplicationOnBothPorts(GetParam().product, GetParam().orientation));
  ASSERT_FALSE(images.panel.firmware.empty()) << "the two lines fit the unit's RAM";
  for (const int port : {1, 2}) {
    test::RunningPanel panel(images, false, port);
    test::PanelMemory memory(panel, images.panel.firmwareElf);
    test::RawLine line(panel.Link());
    panel.Run(3000);
    memory.SetRegister(0, static_cast<std::uint16_t>(0x4140 + port));
    memory.SetCoil(10, true);
    // Each port sends the frame that its settings make, the start bit being the same coil.
    EXPECT_EQ(line.Ask(panel, {}, 300),
              (Bytes{0x02, static_cast<std::uint8_t>(0x40 + port), 0x41, 0x03}))
        << "port " << port;
    EXPECT_EQ(line.Ask(panel, {0x02, 0x31, static_cast<std::uint8_t>(0x30 + port), 0x03}, 300),
              Bytes{});
    EXPECT_EQ(memory.Register(100), 0x3031 + 0x100 * port) << "port " << port;
    EXPECT_EQ(memory.Register(300), 1) << "the port's block ran once for its frame";
  }
}

// A master port that gets no answer sends its frame again after each response time while its
// retry count lasts, then sets its response time-out coil: on the keypad 230 as on the other
// units, the retry from the tick's 10-ms work going out through port 2's transmit kick.
TEST(UnitAsciiRetry, AFrameWithoutAnAnswerGoesOutOnceForEachRetryThenSetsTheTimeOutCoil) {
  const orvek::test::TemporaryHome home;
  build::test::StoreCompiledBlock(home, test::kOnFrame, {test::kOnFrameRung});
  model::Application app = test::AsciiApplication(504);
  model::AsciiPortConfig& port = app.functionBlocks.asciiPorts[1];
  port.responseTimeoutEnabled = 1;
  port.responseTimeout = {1, 80};  // 800 ms
  port.retryCountEnabled = 1;
  port.retryCount = {1, 2};
  port.responseTimeoutBitEnabled = 1;
  port.responseTimeoutBit = {0, 13};
  test::ApplicationImages images = test::BuildApplicationImages(home, std::move(app));
  images.board = "230k";
  test::RunningPanel panel(images, false, 2);
  test::PanelMemory memory(panel, images.panel.firmwareElf);
  test::RawLine line(panel.Link());
  panel.Run(3000);
  memory.SetRegister(0, 0x4241);
  memory.SetCoil(10, true);
  const Bytes frame = {0x02, 0x41, 0x42, 0x03};
  EXPECT_EQ(line.Ask(panel, {}, 300), frame);
  EXPECT_EQ(line.Ask(panel, {}, 700), frame) << "the first retry, 800 ms after the frame";
  EXPECT_EQ(line.Ask(panel, {}, 800), frame) << "the second";
  EXPECT_EQ(line.Ask(panel, {}, 500), Bytes{});
  EXPECT_FALSE(memory.Coil(13)) << "before the last retry's response time is over";
  EXPECT_EQ(line.Ask(panel, {}, 600), Bytes{}) << "no retry is left";
  EXPECT_TRUE(memory.Coil(13)) << "the response time-out coil";
}

INSTANTIATE_TEST_SUITE_P(Units, UnitAsciiLine, testing::ValuesIn(kUnits),
                         [](const testing::TestParamInfo<Unit>& info) {
                           return NameOf(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(Units, UnitAsciiPorts, testing::ValuesIn(kEveryBoard),
                         [](const testing::TestParamInfo<Unit>& info) {
                           return NameOf(info.param);
                         });

}  // namespace
}  // namespace orvek::firmware
