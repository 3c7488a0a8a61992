#include "firmware/common/status_screens.h"

#include <gtest/gtest.h>

#include <vector>

#include "firmware/760/variants.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "raster/text.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using test::Board;

TEST(NodeNumbers, WrapTwoLinesLowerAndStartAgainAtTheTopOfACleanScreen) {
  // Cells of 10 x 20 on a screen of 45 x 70: four cells a line, lines at y 0, 40, and then past.
  NumberCursor cursor({20, 0}, {10, 20}, {45, 70});
  std::vector<NumberCursor::Step> steps;
  for (int i = 0; i < 8; ++i) steps.push_back(cursor.Advance());

  EXPECT_EQ(steps[0].at, (raster::Point{20, 0}));
  EXPECT_TRUE(steps[0].drawn);
  EXPECT_EQ(steps[1].at, (raster::Point{30, 0}));
  EXPECT_TRUE(steps[1].drawn) << "15 pixels remain before the edge";
  EXPECT_EQ(steps[2].at, (raster::Point{40, 0}));
  EXPECT_FALSE(steps[2].drawn) << "only 5 pixels remain: the cursor moves on without drawing";
  EXPECT_EQ(steps[3].at, (raster::Point{0, 40}));
  EXPECT_FALSE(steps[3].clears);
  EXPECT_EQ(steps[7].at, (raster::Point{40, 40}));
  EXPECT_EQ(cursor.Position(), (raster::Point{0, 0})) << "the next line would pass the bottom";
  EXPECT_TRUE(cursor.Advance().clears);
}

TEST(PlcResults, ShowOnlyThePortsThatStartAsMaster) {
  test::ResetBoard();
  const std::uint8_t nodes[] = {1, 2, 3};
  const std::uint8_t attached[32] = {0x02};
  const PortStart ports[] = {{.master = false}, {.master = false}};
  DispCheckPLCMsg(ports);
  DisplayDriverMsg(ports);
  EXPECT_FALSE(Board().AnyInk());
  EXPECT_EQ(Board().time, 0u) << "no pause without a screen";

  const PortStart master[] = {
      {.master = true, .present = true, .nodes = nodes, .attached = attached}};
  DispCheckPLCMsg(master);
  EXPECT_TRUE(Board().AnyInk());
  DisplayDriverMsg(master);
  // The attached list, the absent list and the last pause.
  EXPECT_EQ(Board().time, 3 * 250u);
}

/// Whether the fake board's frame shows `text` at the top left of the screen in a built-in font.
bool ShowsAtTopLeft(const std::string& text, formats::FontSize size) {
  const raster::Font font = raster::Font::BuiltIn(size);
  raster::PixelImage expected({font.Width() * static_cast<int>(text.size()), font.Height()}, 26);
  raster::DrawText(expected.MakeCanvas(), {0, 0}, text, font, 240, 26);
  for (int y = 0; y < expected.Extent().height; ++y) {
    for (int x = 0; x < expected.Extent().width; ++x) {
      if (Board().frame[static_cast<std::size_t>(y * 800 + x)] !=
          raster::Color16Bit[expected.At(x, y)]) {
        return false;
      }
    }
  }
  return true;
}

// The 320 x 240 boards show each list of nodes on a screen of its own, from the top left, without
// the driver's lines, and a port's failure in the small font.
TEST(PlcResults, TheSmallBoardsShowEachListOnAScreenOfItsOwn) {
  test::ResetBoard();
  Board().variant = board760::kFw760q;
  const std::uint8_t nodes[] = {1, 2, 3};
  const std::uint8_t attached[32] = {0x02};
  std::vector<std::string> seen;
  Board().onIdle = [&] {
    for (const char* heading : {"Node numbers present on port1:",
                                "Node numbers not present on port1:", "PLC Communication Error"}) {
      if (ShowsAtTopLeft(heading, formats::FontSize::Font7x14) &&
          (seen.empty() || seen.back() != heading)) {
        seen.push_back(heading);
      }
    }
  };
  const PortStart master[] = {
      {.master = true, .present = true, .nodes = nodes, .attached = attached}};
  DisplayDriverMsg(master);
  EXPECT_EQ(seen, (std::vector<std::string>{"Node numbers present on port1:",
                                            "Node numbers not present on port1:"}));
  EXPECT_EQ(Board().time, 3 * 250u) << "the driver's lines, then each list";

  Board().variant = board760::kFw760g;
  seen.clear();
  const PortStart silent[] = {{.master = true, .present = false, .nodes = nodes}};
  DisplayDriverMsg(silent);
  EXPECT_TRUE(seen.empty()) << "the failure starts on the second line";
  Board().onIdle = {};
}

}  // namespace
}  // namespace orvek::firmware
