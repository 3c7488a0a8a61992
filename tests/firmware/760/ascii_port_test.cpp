// The universal serial driver on port 2 of a 760, built through the configuration program's
// firmware build with the port's settings: a frame of data registers goes out when the
// application sets the start bit, a frame received lands in the data registers and runs the
// port's ladder block, and the line rests for the inter-frame delay between frames.
#include <gtest/gtest.h>

#include "tests/firmware/760/support/ascii_application.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;

class AsciiPort : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    build::test::StoreCompiledBlock(*home, test::kOnFrame, {test::kOnFrameRung});
    images = std::make_unique<test::ApplicationImages>(
        test::BuildApplicationImages(*home, test::AsciiApplication(523)));
  }
  static void TearDownTestSuite() {
    images.reset();
    home.reset();
  }

  static std::uint16_t DataRegister(test::RunningPanel& panel, unsigned n) {
    return test::PanelMemory(panel, images->panel.firmwareElf).Register(n);
  }
  static bool Coil(test::RunningPanel& panel, unsigned n) {
    return test::PanelMemory(panel, images->panel.firmwareElf).Coil(n);
  }
  static void SetCoil(test::RunningPanel& panel, unsigned n, bool on) {
    test::PanelMemory(panel, images->panel.firmwareElf).SetCoil(n, on);
  }
  static void SetDataRegister(test::RunningPanel& panel, unsigned n, std::uint16_t value) {
    test::PanelMemory(panel, images->panel.firmwareElf).SetRegister(n, value);
  }

  static inline std::unique_ptr<orvek::test::TemporaryHome> home;
  static inline std::unique_ptr<test::ApplicationImages> images;
};

TEST_F(AsciiPort, TheStartBitSendsTheFrameOnceAndSetsTheCompletionBit) {
  test::RunningPanel panel(*images, false, 2);
  test::RawLine line(panel.Link());
  panel.Run(3000);
  EXPECT_EQ(line.Ask(panel, {}, 200), Bytes{}) << "nothing goes out before the start bit";
  SetDataRegister(panel, 0, 0x4241);
  SetCoil(panel, 10, true);
  EXPECT_EQ(line.Ask(panel, {}, 300), (Bytes{0x02, 0x41, 0x42, 0x03}));
  EXPECT_TRUE(Coil(panel, 11)) << "the transmission completion bit";
  EXPECT_EQ(line.Ask(panel, {}, 300), Bytes{}) << "once for one rise of the start bit";
  // The next rise sends again, with the data as they stand then.
  SetCoil(panel, 10, false);
  panel.Run(100);
  SetDataRegister(panel, 0, 0x3039);
  SetCoil(panel, 10, true);
  EXPECT_EQ(line.Ask(panel, {}, 300), (Bytes{0x02, 0x39, 0x30, 0x03}));
}

TEST_F(AsciiPort, AFrameReceivedBetweenItsStartAndEndLandsInTheDataRegisters) {
  test::RunningPanel panel(*images, false, 2);
  test::RawLine line(panel.Link());
  panel.Run(3000);
  // Bytes before the start byte are not the frame's.
  EXPECT_EQ(line.Ask(panel, {0x55, 0x02, 0x31, 0x32, 0x03}, 300), Bytes{});
  EXPECT_EQ(DataRegister(panel, 100), 0x3231);
  EXPECT_TRUE(Coil(panel, 12)) << "the reception completion bit";
  EXPECT_EQ(DataRegister(panel, 300), 1) << "the port's block ran once for the frame";
  EXPECT_EQ(line.Ask(panel, {0x02, 0x33, 0x34, 0x03}, 300), Bytes{});
  EXPECT_EQ(DataRegister(panel, 100), 0x3433);
  EXPECT_EQ(DataRegister(panel, 300), 2);
}

TEST_F(AsciiPort, AFrameStartedWithinTheInterFrameDelayOfTheLastOneWaitsForItsEnd) {
  test::RunningPanel panel(*images, false, 2);
  test::RawLine line(panel.Link());
  panel.Run(3000);
  SetDataRegister(panel, 0, 0x4241);
  // The frame in takes about 2 ms at 19200 baud; the start bit rises right after it.
  EXPECT_EQ(line.Ask(panel, {0x02, 0x31, 0x32, 0x03}, 6), Bytes{});
  SetCoil(panel, 10, true);
  EXPECT_EQ(line.Ask(panel, {}, 35), Bytes{}) << "within 50 ms of the frame received";
  EXPECT_EQ(line.Ask(panel, {}, 40), (Bytes{0x02, 0x41, 0x42, 0x03}));
  EXPECT_EQ(DataRegister(panel, 300), 1) << "frames sent run no block";
}

}  // namespace
}  // namespace orvek::firmware
