// A blank panel that has just taken a download starts its application at once, as it does after a
// power-up: without a power cycle, and with a PLC on port 2 that does not answer yet.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "formats/application_header.h"
#include "studio/objects/text_kinds.h"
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

TEST(AfterADownload, ABlankPanelShowsItsFirstScreenAsSoonAsAfterAPowerUp) {
  orvek::test::TemporaryHome home;
  // The walk's node: a Modbus master on port 2 with the node dialog's timing, whose PLC is not
  // there yet.
  model::Application app = test::MakeApplication(
      {.nodes = {1}, .port = formats::Port::Com2, .responseTimeoutMs = 800, .retries = 3});
  model::Screen& screen = *app.screens.FindScreenByNumber(1);
  screen.background = 0xFFFFFF;
  auto text = std::make_unique<objects::TextObject>();
  text->text = kText;
  text->font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
  text->rect = kTextRect;
  screen.InsertObjectIntoScreen(std::move(text));
  const test::ApplicationImages images = test::BuildApplicationImages(home, std::move(app));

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

}  // namespace
}  // namespace orvek::firmware
