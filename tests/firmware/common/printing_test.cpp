/*
 * Fills the print map by hand, downloads an application with one screen and checks the bytes that
 * `Printing` sends. The screen's record says how many columns of each map row and how many
 * characters to print; the application header says how wide the printer's line is. Both tests
 * print from the map that SetUp fills after the board's reset.
 */
#include "firmware/common/printing.h"

#include <gtest/gtest.h>

#include <string>

#include "firmware/common/ladder.h"
#include "formats/application_header.h"
#include "formats/screen_record.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using test::Board;

/// An application with one screen, whose print settings are given.
void DownloadScreen(std::uint16_t number, std::uint16_t rowColumns, std::uint16_t characters) {
  formats::ApplicationHeader header;
  formats::ScreenRecord screen;
  screen.length = sizeof(formats::ScreenRecord) - 4;
  screen.number = number;
  screen.printColumns = rowColumns;
  screen.printCharacters = characters;
  EXPECT_TRUE(header.SetSectionLength(formats::Section::Screens, sizeof screen));
  header.unit.printer1 = {.baudRate = 3, .dataBits = 1, .parity = 0, .columns = 4, .lineEnd = 3};
  std::vector<std::uint8_t> image(formats::StartOf(header), formats::EndOf(header));
  image.insert(image.end(), formats::StartOf(screen), formats::EndOf(screen));
  Board().Download(Board().variant.flash->application, image);
}

class Printing : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    SetSystemRegister(5, 1);
    ClearPrintBuff();
    const std::string first = "ABCDEFG", second = "HIJ";
    std::ranges::copy(first, PrintBuff().begin());
    std::ranges::copy(second, PrintBuff().begin() + Board().variant.printBuffer.width);
    PrintBuff()[Board().variant.printBuffer.width + 1] = 0xFE;
  }

  std::string Printed() const { return {Board().sent[0].begin(), Board().sent[0].end()}; }
};

TEST_F(Printing, PrintsTheScreensColumnsOfEachRowWithLineEnds) {
  DownloadScreen(1, 5, 7);
  firmware::Printing(1);
  // Five columns of the first row and two of the second make the 7 characters: ABCDE, then H and
  // the 0xFE. The printer's line holds 4, so CR LF follows ABCD, and it does not count towards the
  // 7.
  EXPECT_EQ(Printed(), std::string("ABCD\r\nEH") + '\0');
  EXPECT_EQ(PrintingData[0], 0);
  EXPECT_EQ(Print, 0);
}

TEST_F(Printing, PrintsNothingForAScreenThatTheApplicationLacks) {
  DownloadScreen(2, 5, 7);
  firmware::Printing(1);
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(PrintingData[0], 0);
}

}  // namespace
}  // namespace orvek::firmware
