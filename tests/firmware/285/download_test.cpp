// All four parts downloaded over serial port 1 to blank boards of the eight 285/545 builds, as
// Orvek32 sends them: the boot loader takes them, and the firmware starts the application.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "emulator/boards/b285/board_285.h"
#include "emulator/bootloader/boot_loader.h"
#include "formats/application_header.h"
#include "platform/os/files.h"
#include "studio/model/application.h"
#include "studio/model/plc_catalogue.h"
#include "studio/objects/text_kinds.h"
#include "studio/pictures/panel_fonts.h"
#include "studio/transfer/sender.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/studio/transfer/fake_panel.h"
#include "tests/studio/transfer/support/blank_board.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using namespace std::chrono_literals;

constexpr raster::Rect kTextRect = {20, 20, 219, 39};

struct Build {
  const char* board;
  model::ProductId product;  ///< Of the application, and so of the download.
  bool upright;
};

// The f builds take the firmware that Orvek32 builds for a product with I/O of its own; the
// standard builds the ready-made image of the driver folder, with the ladder that Orvek32 builds.
const Build kBuilds[] = {{"545f", 681, true},   {"545mf", 682, false}, {"285f", 641, true},
                         {"285mf", 642, false}, {"545", 521, true},    {"545m", 521, false},
                         {"285", 513, true},    {"285m", 513, false}};

bool FLayout(const Build& build) { return std::string(build.board).back() == 'f'; }

/// An application whose screen 1 shows a line of black text on white.
model::Application Project(const Build& build) {
  model::Application app = model::NewApplication(
      build.product,
      build.upright ? formats::Orientation::Vertical : formats::Orientation::Horizontal,
      {2026, 12, 29}, "");
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  model::Screen first;
  first.number = 1;
  first.name = "One";
  first.background = 0xFFFFFF;
  model::Screen& screen = app.screens.InsertScreenSorted(std::move(first));
  auto text = std::make_unique<objects::TextObject>();
  text->text = "SCREEN 1";
  text->font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
  text->rect = kTextRect;
  screen.InsertObjectIntoScreen(std::move(text));
  return app;
}

class Line285Download : public testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    board_ = std::make_unique<emulator::line285::Board285>(
        *emulator::line285::FindModel285(GetParam().board), emulator::StateFolder(state_.Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    link_ = std::make_unique<transfer::test::BoardLink>(*board_);
    board_->PowerUp();
    link_->Run(1500ms);
  }

  /// The request of all four parts of `app`, with the firmware and ladder that go with its board.
  transfer::DownloadRequest Request(const model::Application& app) {
    const firmware::test::ApplicationImages images =
        firmware::test::BuildApplicationImages(home_, app);
    // The standard builds' firmware is the installation's ready-made image.
    firmware_ = orvek::test::Must(os::ReadFile(home_.Resolve(model::GetFirmwareImagePath(app))));
    ladder_ = images.panel.ladder;
    application_ = images.application;
    orvek::test::Must(pictures::BuildPanelFontFile(home_.WorkingFolder(), false));
    fonts_ = orvek::test::Must(os::ReadFile(home_.WorkingFolder() / "OrvekFont.bin"));
    formats::ApplicationHeader header;
    std::memcpy(&header, application_.data(), sizeof header);
    transfer::DownloadRequest request{.options = transfer::kApplicationPart |
                                                 transfer::kFirmwarePart | transfer::kFontsPart |
                                                 transfer::kLadderPart};
    request.application = transfer::PartImage{.kind = transfer::ImageKind::Application,
                                              .bytes = application_,
                                              .panelLength = header.common.panelPartLength};
    request.firmware =
        transfer::PartImage{.kind = transfer::ImageKind::Firmware, .bytes = firmware_};
    request.ladder = transfer::PartImage{.kind = transfer::ImageKind::Ladder, .bytes = ladder_};
    request.fonts = transfer::PartImage{.kind = transfer::ImageKind::Fonts, .bytes = fonts_};
    memoryCode_ = formats::MemoryCode(header.unit.memorySizeIndex);
    return request;
  }

  Status Download(const transfer::DownloadRequest& request, model::ProductId product) {
    orvek::test::RecordingView view;
    transfer::TransferSession session(*link_, *link_, view);
    return transfer::DownloadParts(session, {.product = product, .memoryCode = memoryCode_},
                                   request);
  }

  orvek::test::TemporaryHome home_;
  orvek::test::TemporaryFolder state_;
  std::unique_ptr<emulator::line285::Board285> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
  std::unique_ptr<transfer::test::BoardLink> link_;
  std::vector<std::uint8_t> firmware_, ladder_, application_, fonts_;
  std::uint8_t memoryCode_ = 0;
};

TEST_P(Line285Download, AllFourPartsReachABlankBoardAndItsApplicationRuns) {
  const model::Application app = Project(GetParam());
  const transfer::DownloadRequest request = Request(app);
  ASSERT_OK(Download(request, app.productId));
  // Screen 1 as it stands on the board's frame, the same on every build: black text on the
  // panel's white, turned a quarter on the upright builds.
  const std::string name = std::string("download_285_") + GetParam().board;
  const Path baseline =
      Path(ORVEK_285_BASELINES) /
      (GetParam().upright ? "screen_one_upright.png" : "screen_one_landscape.png");
  testing::AssertionResult shown = testing::AssertionFailure();
  for (int step = 0; step < 300 && !shown; ++step) {
    link_->Run(100ms);
    shown = firmware::test::MatchesBaseline(*board_, baseline);
  }
  firmware::test::SaveDisplay(*board_, name);
  EXPECT_TRUE(shown) << "after the download; the display is in build/pictures";
}

TEST_P(Line285Download, AProjectOfTheOtherModelIsRefused) {
  const Build& build = GetParam();
  const model::Application app = Project(build);
  const transfer::DownloadRequest request = Request(app);
  // The other model's product of the same layout.
  const bool colour = build.board[0] == '5';
  const model::ProductId other = FLayout(build) ? (colour ? 641 : 681) : (colour ? 513 : 521);
  EXPECT_EQ(orvek::test::RefusalText(Download(request, other)),
            "Selected model is not matching with unit connected on IBM port.");
}

INSTANTIATE_TEST_SUITE_P(Builds, Line285Download, testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.board); });

}  // namespace
}  // namespace orvek::firmware
