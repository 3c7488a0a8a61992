/*
 * Checks what the panel shows when it cannot start its application, and how it judges whether a
 * flash area holds a download. A dead-end screen does not return by itself, so the handshake is
 * fed in first and the fake board's HandedOver exception carries the requested command back out.
 * The area tests write flash directly, whole or damaged, and ask the presence checks for their
 * verdict.
 */
#include <gtest/gtest.h>

#include "firmware/760/variants.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "formats/flash_map.h"
#include "formats/panel_font.h"
#include "raster/text.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using test::Board;
using test::HandedOver;

/// A complete handshake on port 1, as if the PC had asked for `command`.
void PcAsksFor(std::uint8_t command) {
  for (const std::uint8_t byte :
       {command, std::uint8_t{'T'}, std::uint8_t{'E'}, std::uint8_t{'V'}, std::uint8_t{'O'}}) {
    // The command goes first and the four fixed letters after it; all five go to the handshake of
    // port 1, index 0.
    pclink::Receive(pclink::handshakes[0], byte);
  }
}

class StartScreens : public testing::Test {
 protected:
  void SetUp() override { test::ResetBoard(); }
  // The handshake record is a global, so its count is set here whatever the test left in it.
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
    // Reached only if the screen returns without handing over; 0 matches none of the commands the
    // tests send, so the comparison fails.
    return 0;
  }
};

// The missing areas' screens also take a download over Ethernet, on the builds that listen there.
TEST_F(StartScreens, EachDeadEndShowsItsTextAndTakesADownload) {
  for (const Variant* build : {&board760::kFw760, &board760::kFw760tx, &board760::kFw760k}) {
    const auto start = [&] {
      // Run before each screen, not just each build, so that ink or a network listener left by the
      // previous screen cannot satisfy the checks.
      SetUp();
      Board().variant = *build;
    };
    start();
    EXPECT_EQ(ServeUntilDownload(DisplayLadderMessage, 0x77), 0x77u);
    EXPECT_TRUE(Board().AnyInk());
    EXPECT_EQ(Board().listensOnNetwork, build->ethernetDownload) << build->name;
    start();
    EXPECT_EQ(ServeUntilDownload(DisplayAppliMessage, 0xEE), 0xEEu);
    EXPECT_TRUE(Board().AnyInk());
    EXPECT_EQ(Board().listensOnNetwork, build->ethernetDownload) << build->name;
    start();
    EXPECT_EQ(ServeUntilDownload(DisplayFontMessage, 0x88), 0x88u);
    EXPECT_TRUE(Board().AnyInk());
    start();
    EXPECT_EQ(ServeUntilDownload(ShowOrientationMismatch, 0xEE), 0xEEu);
    EXPECT_TRUE(Board().AnyInk());
  }
  // The loop compares each build with its own flag; these two lines pin the flag itself to off for
  // two of the builds.
  EXPECT_FALSE(board760::kFw760tx.ethernetDownload);
  EXPECT_FALSE(board760::kFw760k.ethernetDownload);
}

TEST_F(StartScreens, TextsTakeTheDownloadedFontsOnlyWhenTheirAreaIsWhole) {
  const formats::FlashArea& area = Board().variant.flash->fonts;
  const std::vector<std::uint8_t> image(formats::PanelFontImage::kSize, 0x55);
  const auto column = [] { return FontOf(formats::FontSize::Font5x7).Column('A', 2); };
  const std::uint32_t builtIn = raster::Font::BuiltIn(formats::FontSize::Font5x7).Column('A', 2);
  // If the built-in column were also 0x55, the test could not tell which font was read.
  ASSERT_NE(builtIn, 0x55u);
  // Half an image, as a cut download leaves it: its length and check words are erased.
  Board().Write(area.start, {image.begin(), image.begin() + image.size() / 2});
  EXPECT_FALSE(CheckIfFontsPresent());
  EXPECT_EQ(column(), builtIn);
  Board().Download(area, image);
  EXPECT_TRUE(CheckIfFontsPresent());
  EXPECT_EQ(column(), 0x55u);
}

TEST_F(StartScreens, AnAreaHoldsADownloadOnlyWhenItsTrailerFitsAndChecks) {
  const formats::FlashArea& area = Board().variant.flash->application;
  // Rewrites the trailer alone and leaves the area's data as it was, so a test can spoil the
  // length or the check separately.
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
  // Length 3 still matches the bytes just downloaded, so only the check byte can cause the
  // refusal.
  setTrailer(3, 6);
  EXPECT_FALSE(CheckIfApplPresent()) << "a wrong check byte";
  // The smallest length that no longer fits.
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
