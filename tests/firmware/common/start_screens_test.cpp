#include <gtest/gtest.h>

#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "formats/flash_map.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using test::Board;
using test::HandedOver;

/// A complete handshake on port 1, as if the PC had asked for `command`.
void PcAsksFor(std::uint8_t command) {
  for (const std::uint8_t byte :
       {command, std::uint8_t{'T'}, std::uint8_t{'E'}, std::uint8_t{'V'}, std::uint8_t{'O'}}) {
    pclink::Receive(pclink::handshakes[0], byte);
  }
}

class StartScreens : public testing::Test {
 protected:
  void SetUp() override { test::ResetBoard(); }
  void TearDown() override { pclink::handshakes[0].count = 5; }

  /// Runs a dead end until the download that ends it.
  template <typename Screen>
  std::uint32_t ServeUntilDownload(Screen screen, std::uint8_t command) {
    PcAsksFor(command);
    try {
      screen();
    } catch (const HandedOver& handOver) {
      return handOver.request;
    }
    return 0;
  }
};

TEST_F(StartScreens, EachDeadEndShowsItsTextAndTakesADownload) {
  EXPECT_EQ(ServeUntilDownload(DisplayLadderMessage, 0x77), 0x77u);
  EXPECT_TRUE(Board().AnyInk());
  SetUp();
  EXPECT_EQ(ServeUntilDownload(DisplayAppliMessage, 0xEE), 0xEEu);
  EXPECT_TRUE(Board().AnyInk());
  SetUp();
  EXPECT_EQ(ServeUntilDownload(ShowOrientationMismatch, 0xEE), 0xEEu);
  EXPECT_TRUE(Board().AnyInk());
}

TEST_F(StartScreens, AnAreaHoldsADownloadOnlyWhenItsTrailerFitsAndChecks) {
  const formats::FlashArea& area = Board().variant.flash->application;
  const auto setTrailer = [&](std::uint32_t length, std::uint8_t check) {
    formats::AreaTrailer trailer;
    trailer.length = length;
    trailer.check = check;
    const auto bytes = formats::BytesOf(trailer);
    Board().Write(area.TrailerAddress(), {bytes.begin(), bytes.end()});
  };
  EXPECT_FALSE(CheckIfApplPresent()) << "erased";
  setTrailer(0, 0);
  EXPECT_TRUE(CheckIfApplPresent()) << "an empty download whose check is 0";
  Board().Download(area, {1, 2, 4});
  EXPECT_TRUE(CheckIfApplPresent());
  setTrailer(3, 6);
  EXPECT_FALSE(CheckIfApplPresent()) << "a wrong check byte";
  setTrailer(area.Capacity() + 1, 0);
  EXPECT_FALSE(CheckIfApplPresent()) << "a length past the area";
  EXPECT_FALSE(CheckIfLadderPresent());
}

TEST_F(StartScreens, TheMessageTableHoldsTheFirmwaresTexts) {
  InitMsg();
  EXPECT_STREQ(MSG[5], "No setup loaded.");
  EXPECT_STREQ(MSG[10], "on IBM port.");
  EXPECT_STREQ(MSG[29], "Sending Log Data");
  EXPECT_EQ(MessageText(Message::ReceivingLadder), "Receiving ladder");
}

}  // namespace
}  // namespace orvek::firmware
