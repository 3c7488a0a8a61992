#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "emulator/boards/oki/board_oki.h"
#include "emulator/bootloader/boot_loader.h"
#include "formats/flash_map.h"
#include "formats/panel_font.h"
#include "tests/emulator/bootloader/pc_link_sender.h"
#include "tests/support/folders.h"

namespace orvek::emulator {
namespace {

using formats::PcLinkCommand;

std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

/// A ladder image that only returns.
const std::vector<std::uint8_t> kLadder = {0x1E, 0xFF, 0x2F, 0xE1};
constexpr std::uint16_t kH140 = 509;

class OkiDownload : public ::testing::Test {
 protected:
  OkiDownload() { MakeBlank(); }

  void MakeBlank() {
    loader_.reset();
    board_.reset();
    folder_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ =
        std::make_unique<oki::BoardOki>(*oki::FindOkiModel("h140img"), StateFolder(folder_->Get()));
    loader_ = std::make_unique<BootLoader>(*board_);
    board_->PowerUp();
    Run(Milliseconds(1));
  }

  void Run(PanelTime time) { ASSERT_FALSE(board_->Run(time)) << board_->Stopped()->Describe(); }
  void RunUntil(const test::PcLinkSender& sender) {
    for (PanelTime spent = 0; !sender.Done() && sender.Failure().empty() && spent < Seconds(120);
         spent += Milliseconds(10)) {
      Run(Milliseconds(10));
    }
    ASSERT_EQ(sender.Failure(), "");
    ASSERT_TRUE(sender.Done());
  }
  bool Holds(const formats::FlashArea& area) {
    return formats::HoldsDownload(area, &board_->Flash().Contents()[area.start]);
  }

  std::unique_ptr<orvek::test::TemporaryFolder> folder_;
  std::unique_ptr<oki::BoardOki> board_;
  std::unique_ptr<BootLoader> loader_;
};

TEST_F(OkiDownload, ABlankH140TakesEveryPartOnEitherPortAndItsFirmwareAnswersThePcLink) {
  const std::vector<std::uint8_t> firmware = ReadFile(ORVEK_FWH140IMG);
  ASSERT_FALSE(firmware.empty());
  for (const int port : {1, 2}) {
    SCOPED_TRACE(port);
    MakeBlank();
    ASSERT_TRUE(board_->ProcessorHeld()) << "a blank board waits in its boot loader";
    const std::vector<std::uint8_t> application(300, std::uint8_t(port));
    std::vector<std::uint8_t> fonts(formats::PanelFontImage::kSize, 0x5A);
    std::unique_ptr<test::PcLinkSender> pc =
        port == 1 ? std::make_unique<test::PcLinkSender>(board_->Port1())
                  : std::make_unique<test::PcLinkSender>(board_->Port2());
    pc->QueuePart(PcLinkCommand::Firmware, firmware, true, kH140);
    pc->QueuePart(PcLinkCommand::Ladder, kLadder, true, kH140);
    pc->QueuePart(PcLinkCommand::Application, application, true, kH140);
    pc->QueuePart(PcLinkCommand::Fonts, fonts, true, kH140);
    pc->QueueEndOfSession();
    pc->Start();
    RunUntil(*pc);
    const formats::FlashMap& map = formats::kOkiFlashMap;
    EXPECT_TRUE(Holds(map.firmware));
    EXPECT_TRUE(Holds(map.ladder));
    EXPECT_TRUE(Holds(map.application));
    EXPECT_EQ(board_->Flash().Contents()[map.application.start], port);
    EXPECT_EQ(board_->Flash().Contents()[map.fonts.start], 0x5A);
    pc.reset();
    Run(Milliseconds(200));
    ASSERT_FALSE(board_->ProcessorHeld()) << "the firmware runs";

    // In its start delay the firmware answers the PC link on both ports.
    test::PcLinkSender probe1(board_->Port1()), probe2(board_->Port2());
    board_->Port1().Receive(0x99);
    board_->Port2().Receive(0x88);
    Run(Milliseconds(20));
    EXPECT_EQ(probe1.Answers(), (std::vector<std::uint8_t>{0x9B}));
    EXPECT_EQ(probe2.Answers(), (std::vector<std::uint8_t>{0x8A}));
  }
}

TEST_F(OkiDownload, RefusesTheProductOfAnotherFamily) {
  test::PcLinkSender pc(board_->Port1());
  pc.QueuePart(PcLinkCommand::Application, std::vector<std::uint8_t>(10), true, 523);
  pc.Start();
  Run(Seconds(1));
  ASSERT_GE(pc.Answers().size(), 2u);
  EXPECT_EQ(pc.Answers()[1], std::uint8_t(formats::SetupAnswer::WrongProduct));
}

}  // namespace
}  // namespace orvek::emulator
