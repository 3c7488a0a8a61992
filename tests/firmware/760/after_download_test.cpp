// A blank panel that has just taken a download starts its application at once, as it does after a
// power-up: without a power cycle, and with a PLC on port 2 that does not answer yet.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/application_header.h"
#include "formats/flash_map.h"
#include "platform/os/files.h"
#include "studio/objects/text_kinds.h"
#include "studio/pictures/panel_fonts.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/studio/transfer/support/blank_board.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using namespace std::chrono_literals;

constexpr raster::Rect kTextRect = {100, 200, 299, 219};
constexpr const char* kText = "SCREEN 1";

/// Panel seconds until screen 1 shows its text, in steps of a tenth of a second; none within
/// `limit` seconds.
std::optional<double> SecondsUntilScreen1(transfer::test::BoardLink& link,
                                          emulator::Board760& board, int limit) {
  for (int step = 0; step <= limit * 10; ++step) {
    if (test::ShowsText(board, kTextRect, kText)) return step / 10.0;
    link.Run(100ms);
  }
  return std::nullopt;
}

/// The images of the application with `kText` on its screen 1.
test::ApplicationImages ImagesShowingScreen1(const orvek::test::TemporaryHome& home,
                                             model::Application app) {
  model::Screen& screen = *app.screens.FindScreenByNumber(1);
  screen.background = 0xFFFFFF;
  auto text = std::make_unique<objects::TextObject>();
  text->text = kText;
  text->font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
  text->rect = kTextRect;
  screen.InsertObjectIntoScreen(std::move(text));
  return test::BuildApplicationImages(home, std::move(app));
}

TEST(AfterADownload, ABlankPanelShowsItsFirstScreenAsSoonAsAfterAPowerUp) {
  orvek::test::TemporaryHome home;
  // The walk's node: a Modbus master on port 2 with the node dialog's timing, whose PLC is not
  // there yet.
  model::Application app = test::MakeApplication(
      {.nodes = {1}, .port = formats::Port::Com2, .responseTimeoutMs = 800, .retries = 3});
  const test::ApplicationImages images = ImagesShowingScreen1(home, std::move(app));

  orvek::test::TemporaryFolder state;
  emulator::Board760 board(*emulator::FindBoardModel("760tx"), emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  transfer::test::BoardLink link(board);
  board.PowerUp();
  link.Run(1500ms);
  orvek::test::RecordingView view;
  transfer::TransferSession session(link, link, view);
  formats::ApplicationHeader header;
  std::memcpy(&header, images.application.data(), sizeof header);
  // The parts that the walk ticks: the panel keeps the fonts it was made with.
  transfer::DownloadRequest request{.options = transfer::kApplicationPart |
                                               transfer::kFirmwarePart | transfer::kLadderPart};
  request.application = transfer::PartImage{.kind = transfer::ImageKind::Application,
                                            .bytes = images.application,
                                            .panelLength = header.common.panelPartLength};
  request.firmware =
      transfer::PartImage{.kind = transfer::ImageKind::Firmware, .bytes = images.panel.firmware};
  request.ladder =
      transfer::PartImage{.kind = transfer::ImageKind::Ladder, .bytes = images.panel.ladder};
  ASSERT_OK(transfer::DownloadParts(
      session, {.product = 523, .memoryCode = formats::MemoryCode(header.unit.memorySizeIndex)},
      request));

  const std::optional<double> afterDownload = SecondsUntilScreen1(link, board, 30);
  ASSERT_TRUE(afterDownload) << "screen 1 did not show after the download";
  board.PowerDown();
  board.PowerUp();
  const std::optional<double> afterPowerUp = SecondsUntilScreen1(link, board, 30);
  ASSERT_TRUE(afterPowerUp) << "screen 1 did not show after a power-up";
  // The boot loader waits two seconds for a further part before it starts the firmware.
  EXPECT_LE(*afterDownload, *afterPowerUp + 2.5);
}

enum class Cut { ClosedPort, PowerCut };

/// The PC's end of port 1, which once `cutAfter` more bytes have gone either closes, so that the
/// panel hears nothing more, or switches the panel off and on while the PC goes on sending.
class CutLink : public transfer::Link {
 public:
  CutLink(transfer::test::BoardLink& link, emulator::Board760& board, Cut cut, std::size_t cutAfter)
      : link_(link), board_(board), cut_(cut), left_(cutAfter) {}

  Status Write(ByteView bytes) override {
    if (closed_) return Failure("closed");
    if (cut_done_ || bytes.size() < left_) {
      left_ -= cut_done_ ? 0 : bytes.size();
      return link_.Write(bytes);
    }
    (void)link_.Write(bytes.first(left_));
    cut_done_ = true;
    if (cut_ == Cut::ClosedPort) {
      closed_ = true;
      return Failure("closed");
    }
    board_.PowerDown();
    board_.PowerUp();
    return link_.Write(bytes.subspan(left_));
  }
  Bytes Read(std::size_t count, os::Duration timeout) override {
    if (!closed_) return link_.Read(count, timeout);
    link_.Run(timeout);
    return {};
  }
  void DiscardInput() override { link_.DiscardInput(); }

 private:
  transfer::test::BoardLink& link_;
  emulator::Board760& board_;
  Cut cut_;
  std::size_t left_;
  bool cut_done_ = false;
  bool closed_ = false;
};

TEST(AfterADownload, AFontDownloadCutInTheMiddleLeavesAPanelThatSaysSoAndTakesTheNext) {
  orvek::test::TemporaryHome home;
  model::Application app = test::MakeApplication({.nodes = {}});
  const test::ApplicationImages images = ImagesShowingScreen1(home, std::move(app));
  ASSERT_OK(pictures::BuildPanelFontFile(home.WorkingFolder(), false));
  const Bytes fonts = orvek::test::Must(os::ReadFile(home.WorkingFolder() / "OrvekFont.bin"));
  const formats::FlashArea& area = formats::kLargeFlashMap.fonts;
  const auto fontsOnly = [&] {
    transfer::DownloadRequest request{.options = transfer::kFontsPart};
    request.fonts = transfer::PartImage{.kind = transfer::ImageKind::Fonts, .bytes = fonts};
    return request;
  };
  const transfer::DownloadTarget target{.product = 523, .memoryCode = 24};
  // Its message is in the fonts that the firmware carries.
  const auto shows = [](emulator::Board760& board, int row, const std::string& line) {
    const raster::Font font = raster::Font::BuiltIn(formats::FontSize::Font10x14);
    return test::ShowsText(board, raster::Rect::At({5 * 12, row * 16}, {300, 20}), line, font);
  };

  for (const Cut cut : {Cut::ClosedPort, Cut::PowerCut}) {
    SCOPED_TRACE(cut == Cut::ClosedPort ? "a closed port" : "a power cut");
    orvek::test::TemporaryFolder state;
    emulator::Board760 board(*emulator::FindBoardModel("760tx"),
                             emulator::StateFolder(state.Get()));
    emulator::BootLoader loader(board);
    const formats::FlashMap& map = formats::kLargeFlashMap;
    emulator::InstallImage(board.Flash(), map.firmware, images.panel.firmware);
    emulator::InstallImage(board.Flash(), map.ladder, images.panel.ladder);
    formats::ApplicationHeader header;
    std::memcpy(&header, images.application.data(), sizeof header);
    emulator::InstallImage(board.Flash(), map.application,
                           ByteView(images.application).first(header.common.panelPartLength));
    transfer::test::BoardLink link(board);
    board.PowerUp();
    ASSERT_TRUE(SecondsUntilScreen1(link, board, 30)) << "the panel runs before the download";

    CutLink cutting(link, board, cut, fonts.size() / 2);
    orvek::test::RecordingView view;
    transfer::TransferSession cutSession(cutting, link, view);
    EXPECT_FALSE(orvek::test::IsOk(transfer::DownloadParts(cutSession, target, fontsOnly())));
    // The boot loader gives the part up after ten seconds of silence, then starts the firmware.
    link.Run(15s);
    const std::uint8_t* flash = board.Flash().Contents().data();
    EXPECT_FALSE(formats::HoldsDownload(area, flash + area.start));
    EXPECT_TRUE(shows(board, 4, "No fonts found"));
    EXPECT_TRUE(shows(board, 6, "Download fonts"));
    EXPECT_FALSE(test::ShowsText(board, kTextRect, kText)) << "the application does not run";
    test::SaveDisplay(
        board, cut == Cut::ClosedPort ? "fonts_cut_by_closed_port" : "fonts_cut_by_power_cut");

    transfer::TransferSession session(link, link, view);
    ASSERT_OK(transfer::DownloadParts(session, target, fontsOnly()));
    EXPECT_TRUE(formats::HoldsDownload(area, flash + area.start));
    EXPECT_TRUE(std::equal(fonts.begin(), fonts.end(), flash + area.start));
    EXPECT_TRUE(SecondsUntilScreen1(link, board, 30)) << "the whole fonts run as before";
  }
}

}  // namespace
}  // namespace orvek::firmware
