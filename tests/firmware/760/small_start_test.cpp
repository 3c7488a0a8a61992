// The start-up of the 320 x 240 builds on their emulated boards, with the images that Orvek32's
// build links from each model folder: the screens that keep a panel from running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/application_header.h"
#include "formats/board_760.h"
#include "formats/flash_map.h"
#include "formats/network_settings.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "raster/text.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using emulator::Board760;
using emulator::Milliseconds;
using formats::FontSize;
using formats::kSmallFlashMap;

struct Text {
  int column;
  int row;
  std::string text;
  FontSize font = FontSize::Font5x7;
};

constexpr FontSize kEthernetFont = FontSize::Font7x14;

/// The screen of a board that finds no cable at start-up, with the test's network settings.
const std::vector<Text> kWithoutCable = {{1, 1, "Problem in initializing Ethernet ", kEthernetFont},
                                         {1, 3, "Loading Default addreses", kEthernetFont},
                                         {1, 7, "IP Address : ", kEthernetFont},
                                         {19, 7, "192.0.2.10", kEthernetFont},
                                         {1, 9, "Subnet Mask : ", kEthernetFont},
                                         {19, 9, "255.255.255.0", kEthernetFont},
                                         {1, 11, "Default Gateway : ", kEthernetFont},
                                         {19, 11, "192.0.2.1", kEthernetFont}};

struct Build {
  const char* board;
  model::ProductId product;
  bool vertical;
  bool grey;
  bool touch = true;  ///< fw760k has keys only, and no Ethernet start-up either.
};

std::vector<std::uint8_t> Application(model::ProductId product, bool vertical) {
  formats::ApplicationHeader header;
  header.common.panelPartLength = sizeof header;
  header.common.productId = product;
  header.extension.orientation =
      vertical ? formats::Orientation::Vertical : formats::Orientation::Horizontal;
  return {formats::StartOf(header), formats::EndOf(header)};
}

/// What a colour code shows on the board, as the LCD's 15-bit colour.
std::uint16_t Shown(const Build& build, raster::Colour code) {
  if (!build.grey) return raster::Color16Bit[code] & 0x7FFF;
  const auto intensity = static_cast<std::uint16_t>(2 * (code >> 4));
  return static_cast<std::uint16_t>(intensity | intensity << 5 | intensity << 10);
}

/// Long enough for the Ethernet start-up without a cable and the checks after it.
constexpr int kStartUpSeconds = 20;

class SmallStart : public testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    home_ = std::make_unique<orvek::test::TemporaryHome>();
    images_ = test::BuildPanelImages(*home_, GetParam().vertical, GetParam().product);
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(GetParam().board),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
  }

  /// Powers the board up with the test's network settings and no cable.
  void Start() {
    const formats::NetworkSettingsBlock block =
        test::TestNetworkSettings(formats::AddressMode::Fixed);
    std::memcpy(&board_->Flash().Contents()[kSmallFlashMap.networkSettings.start], &block,
                sizeof block);
    board_->PowerUp();
  }

  /// Runs until the screen shows exactly `texts`, at most `seconds` of panel time.
  testing::AssertionResult RunUntilShown(const std::vector<Text>& texts, int seconds) {
    testing::AssertionResult shown = testing::AssertionFailure();
    for (int step = 0; step < seconds * 10; ++step) {
      const auto& stop = board_->Run(Milliseconds(100));
      if (stop) return testing::AssertionFailure() << stop->Describe();
      shown = Shows(texts);
      if (shown) return shown;
    }
    return shown;
  }

  /// Whether the display shows exactly these texts of the 5 x 7 font on the firmware's background.
  testing::AssertionResult Shows(const std::vector<Text>& texts) {
    const Build& build = GetParam();
    const raster::Colour ink = build.grey ? 0 : 240, paper = build.grey ? 0xF0 : 26;
    const raster::Size screen = build.vertical ? raster::Size{240, 320} : raster::Size{320, 240};
    raster::PixelImage expected(screen, paper);
    const std::uint8_t* fonts = &board_->Flash().Contents()[kSmallFlashMap.fonts.start];
    for (const Text& text : texts) {
      const raster::Font font = raster::Font::FromImage(fonts, text.font);
      raster::DrawText(expected.MakeCanvas(),
                       {text.column * font.Width(), text.row * font.Height()}, text.text, font, ink,
                       paper);
    }
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    if (picture.width != 320 || picture.height != 240) {
      return testing::AssertionFailure()
             << "the display is " << picture.width << " x " << picture.height;
    }
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) {
        const int frameX = build.vertical ? 319 - y : x;
        const int frameY = build.vertical ? x : y;
        const raster::Rgb shown = picture.pixels[static_cast<std::size_t>(frameY * 320 + frameX)];
        if (raster::ToRgb555(shown) != Shown(build, expected.At(x, y))) {
          return testing::AssertionFailure() << "screen pixel (" << x << ", " << y << ") differs";
        }
      }
    }
    return testing::AssertionSuccess();
  }

  std::unique_ptr<orvek::test::TemporaryHome> home_;
  test::PanelImages images_;
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

TEST_P(SmallStart, StopsOnAnApplicationOfTheOtherOrientation) {
  emulator::InstallImage(board_->Flash(), kSmallFlashMap.firmware, images_.firmware);
  emulator::InstallImage(board_->Flash(), kSmallFlashMap.ladder, images_.ladder);
  emulator::InstallImage(board_->Flash(), kSmallFlashMap.application,
                         Application(GetParam().product, !GetParam().vertical));
  Start();
  if (GetParam().vertical) {
    EXPECT_TRUE(RunUntilShown({{2, 2, "Orientation mismatch."},
                               {2, 3, "Please download application and "},
                               {2, 4, "firmware. "}},
                              kStartUpSeconds));
  } else {
    EXPECT_TRUE(RunUntilShown(
        {{2, 2, "Orientation mismatch."}, {2, 3, "Please download application and firmware. "}},
        kStartUpSeconds));
  }
}

TEST_P(SmallStart, WithoutLadderAsksForOne) {
  emulator::InstallImage(board_->Flash(), kSmallFlashMap.firmware, images_.firmware);
  Start();
  // Written over the Ethernet start-up screen, which stays.
  std::vector<Text> texts = GetParam().touch ? kWithoutCable : std::vector<Text>{};
  texts.insert(texts.end(), {{2, 3, "No ladder found,"}, {2, 4, "Download ladder"}});
  EXPECT_TRUE(RunUntilShown(texts, kStartUpSeconds));
}

TEST_P(SmallStart, WithoutApplicationAsksForOne) {
  emulator::InstallImage(board_->Flash(), kSmallFlashMap.firmware, images_.firmware);
  emulator::InstallImage(board_->Flash(), kSmallFlashMap.ladder, images_.ladder);
  Start();
  // Over "Reading setup information...", which the blanks wipe out.
  EXPECT_TRUE(RunUntilShown(
      {{2, 3, std::string(28, ' ')}, {2, 3, "No setup loaded."}, {2, 4, "Download application."}},
      kStartUpSeconds));
}

// When the display first lights, fw760q's frame is already blank, whatever SDRAM held; the other
// builds clear it only once the display is set up.
TEST_P(SmallStart, TheColourKeypadBoardLightsABlankFrame) {
  emulator::InstallImage(board_->Flash(), kSmallFlashMap.firmware, images_.firmware);
  Start();
  constexpr std::uint32_t kFrame = 0xC0600000;
  constexpr std::size_t kFrameBytes = 320 * 240 * 2;
  auto sdram = board_->Sdram().begin() + (kFrame - formats::board760::kSdramBase);
  std::fill_n(sdram, kFrameBytes, 0xA5);
  namespace lcd = formats::board760::lcd;
  int waited = 0;
  while (board_->Bus().Read32(lcd::kBase + lcd::kControl) == 0 && waited < 2000) {
    ASSERT_FALSE(board_->Run(Milliseconds(1)));
    ++waited;
  }
  ASSERT_NE(board_->Bus().Read32(lcd::kBase + lcd::kControl), 0u) << "the display lights";
  const bool traces = std::count(sdram, sdram + kFrameBytes, 0xA5) > 0;
  EXPECT_EQ(traces, std::string(GetParam().board) != "760q") << GetParam().board;
}

// A finger held in the middle at power-up asks for the calibration, whose first cross stands 40
// pixels from the left and the bottom edge of the glass, whichever way the screen is turned and
// however a grey panel is mounted; its prompt stands on the screen.
TEST_P(SmallStart, TheCalibrationShowsItsFirstCrossWhereTheGlassLooksForIt) {
  if (!GetParam().touch) GTEST_SKIP() << "a board without a touch screen";
  const std::vector<std::uint8_t> settings =
      GetParam().grey ? std::vector<std::uint8_t>{2, 0xFE} : std::vector<std::uint8_t>{0xFE};
  for (const std::uint8_t setting : settings) {
    SCOPED_TRACE("board setting " + std::to_string(setting));
    loader_.reset();
    board_.reset();
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(GetParam().board),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), kSmallFlashMap.firmware, images_.firmware);
    emulator::InstallImage(board_->Flash(), kSmallFlashMap.ladder, images_.ladder);
    board_->Flash().Contents()[formats::board760::kBoardSettingAddress] = setting;
    emulator::TouchController& touch = *board_->Touch();
    touch.Touch({160, 120});
    Start();
    const auto& stop = board_->Run(Milliseconds(1300));
    ASSERT_FALSE(stop) << stop->Describe();
    touch.Release();
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    const auto at = [&picture](int x, int y) {
      return picture.pixels[static_cast<std::size_t>(y * 320 + x)];
    };
    // Its arms, five pixels from its middle, on the glass.
    for (const raster::Point arm : {raster::Point{35, 200}, raster::Point{45, 200},
                                    raster::Point{40, 195}, raster::Point{40, 205}}) {
      EXPECT_EQ(raster::ToRgb555(at(arm.x, arm.y)), 0) << arm.x << ", " << arm.y;
    }
    // "Touch the cross with stylus" stands on the screen, on row 14 of the 5 x 7 font.
    const raster::Rgb paper = at(160, 236);
    int ink = 0;
    for (int y = 14 * 8; y < 15 * 8; ++y) {
      for (int x = 6; x < 6 + 27 * 6; ++x) {
        const raster::Point logical = {x, y};
        const raster::Size size =
            GetParam().vertical ? raster::Size{240, 320} : raster::Size{320, 240};
        const bool turned = GetParam().grey && setting == 0xFE;
        const raster::Point upright =
            turned ? raster::Point{size.width - 1 - logical.x, size.height - 1 - logical.y}
                   : logical;
        const raster::Point frame =
            GetParam().vertical ? raster::Point{319 - upright.y, upright.x} : upright;
        ink += at(frame.x, frame.y) != paper;
      }
    }
    EXPECT_GT(ink, 50) << "the prompt is on the screen";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Builds, SmallStart,
    testing::Values(Build{"760g2", 646, false, true}, Build{"760g", 646, true, true},
                    Build{"760c", 686, true, false}, Build{"760c2", 686, false, false},
                    Build{"760q", 688, false, false}, Build{"760k", 722, false, false, false}),
    [](const auto& info) { return std::string(info.param.board); });

}  // namespace
}  // namespace orvek::firmware
