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

TEST(NodeNumbers, TheOtherLinesWayMovesAWholeNumberToTheNextLineAndPausesPastTheBottom) {
  // The same cells and screen: a number goes on the next line, one cell lower, when it would not
  // fit on the rest of this one.
  WholeNumberCursor cursor({20, 0}, {10, 20}, {45, 70});
  std::vector<WholeNumberCursor::Step> steps;
  for (const int digits : {1, 2, 3, 1}) {
    cursor.Gap(digits);
    for (int i = 0; i < digits; ++i) steps.push_back(cursor.Digit());
  }
  const std::vector<raster::Point> at = {{30, 0},  {0, 20},  {10, 20}, {0, 40},
                                         {10, 40}, {20, 40}, {0, 0}};
  ASSERT_EQ(steps.size(), at.size());
  for (std::size_t i = 0; i < at.size(); ++i) {
    EXPECT_EQ(steps[i].at, at[i]) << "digit " << i;
    EXPECT_EQ(steps[i].clears, i == 6) << "digit " << i;
  }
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

/// Whether the fake board's frame shows `text` in a built-in font at a text cell, by default at
/// the top left of the screen.
bool ShowsAtTopLeft(const std::string& text, formats::FontSize size, int column = 0, int row = 0) {
  const raster::Font font = raster::Font::BuiltIn(size);
  raster::PixelImage expected({font.Width() * static_cast<int>(text.size()), font.Height()},
                              MessagePaper());
  raster::DrawText(expected.MakeCanvas(), {0, 0}, text, font, MessageInk(), MessagePaper());
  const int left = column * font.Width(), top = row * font.Height();
  for (int y = 0; y < expected.Extent().height; ++y) {
    for (int x = 0; x < expected.Extent().width; ++x) {
      if (Board().frame[static_cast<std::size_t>((top + y) * 800 + left + x)] !=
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
  EXPECT_TRUE(ShowsAtTopLeft("Node numbers not present on port1:", formats::FontSize::Font7x14))
      << "the last list stands until the next screen";

  Board().variant = board760::kFw760g;
  seen.clear();
  const PortStart silent[] = {{.master = true, .present = false, .nodes = nodes}};
  DisplayDriverMsg(silent);
  EXPECT_TRUE(seen.empty()) << "the failure starts on the second line";
  Board().onIdle = {};
}

// Node 0 of a port that broadcasts is listed among the attached only for a PLC of id 7, and not
// where the build takes the other panel line's list of attached nodes.
TEST(PlcResults, TheBroadcastNodeIsListedForId7OnlyWhereTheListIsThisLines) {
  const std::uint8_t nodes[] = {0, 5};
  const std::uint8_t attached[32] = {0x21};
  const auto presentList = [&](const Variant& build, std::uint8_t plcId) {
    test::ResetBoard();
    Board().variant = build;
    std::vector<std::uint16_t> shown;
    Board().onIdle = [&] {
      if (shown.empty() &&
          ShowsAtTopLeft("Node numbers present on port1:", formats::FontSize::Font7x14)) {
        shown = Board().frame;
      }
    };
    const PortStart port[] = {{.master = true,
                               .present = true,
                               .nodes = nodes,
                               .attached = attached,
                               .broadcast = true,
                               .plcId = plcId}};
    DisplayDriverMsg(port);
    Board().onIdle = {};
    EXPECT_FALSE(shown.empty());
    return shown;
  };
  EXPECT_NE(presentList(board760::kFw760q, 7), presentList(board760::kFw760q, 9));
  for (const Variant* build : {&board760::kFw760g2, &board760::kFw760k}) {
    EXPECT_EQ(presentList(*build, 7), presentList(*build, 9));
  }
}

// Port 3's start shows where a build has it: on the 320 x 240 builds its list of present nodes is
// the large panels', and its list of absent nodes goes over that one without a clear.
TEST(PlcResults, Port3ShowsWhereTheBuildHasItWithItsOwnLists) {
  const std::uint8_t nodes[] = {1, 2};
  const std::uint8_t attached[32] = {0x02};
  const PortStart ports[] = {
      {.master = false},
      {.master = false},
      {.master = true, .present = true, .nodes = nodes, .attached = attached}};
  for (const Variant* build : {&board760::kFw760tx, &board760::kFw760k}) {
    test::ResetBoard();
    Board().variant = *build;
    DisplayDriverMsg(ports);
    EXPECT_FALSE(Board().AnyInk()) << build->name << " shows ports 1 and 2 only";
  }

  // A large Ethernet build's present list is the standard one.
  test::ResetBoard();
  Board().variant = board760::kFw760;
  bool largeShown = false;
  Board().onIdle = [&] {
    largeShown =
        largeShown ||
        ShowsAtTopLeft("Node numbers present on port3:", formats::FontSize::Font10x14, 5, 10);
  };
  DisplayDriverMsg(ports);
  Board().onIdle = {};
  EXPECT_TRUE(largeShown);

  test::ResetBoard();
  Board().variant = board760::kFw760g;
  bool presentStood = false;
  bool absentShown = false;
  Board().onIdle = [&] {
    if (ShowsAtTopLeft("Node numbers not present ", formats::FontSize::Font7x14) &&
        ShowsAtTopLeft("on port3: ", formats::FontSize::Font7x14, 0, 1)) {
      absentShown = true;
      presentStood =
          presentStood ||
          ShowsAtTopLeft("Node numbers present on port3:", formats::FontSize::Font10x14, 5, 10);
    }
  };
  DisplayDriverMsg(ports);
  Board().onIdle = {};
  EXPECT_TRUE(absentShown);
  EXPECT_TRUE(presentStood) << "the list of present nodes stands under the absent one";
}

// The vertical 320 x 240 builds take the other panel line's check screen, in three lines, and
// its lists of absent nodes, headed in two.
TEST(PlcResults, TheVerticalSmallBoardsSpellTheCheckAndTheAbsentListOverMoreLines) {
  constexpr auto kFont = formats::FontSize::Font7x14;
  const std::uint8_t nodes[] = {1, 2, 3};
  const std::uint8_t attached[32] = {0x02};
  const PortStart master[] = {
      {.master = true, .present = true, .nodes = nodes, .attached = attached}};
  for (const Variant* build : {&board760::kFw760g, &board760::kFw760g2}) {
    test::ResetBoard();
    Board().variant = *build;
    const bool vertical = build == &board760::kFw760g;
    DispCheckPLCMsg(master);
    EXPECT_EQ(ShowsAtTopLeft("Establishing PLC communication", kFont, 0, 1), !vertical);
    EXPECT_EQ(ShowsAtTopLeft("Establishing PLC ", kFont, 0, 1) &&
                  ShowsAtTopLeft("communication", kFont, 0, 2),
              vertical);
    EXPECT_TRUE(ShowsAtTopLeft("Please wait ... ", kFont, 0, 3));

    bool twoLines = false, oneLine = false;
    Board().onIdle = [&] {
      twoLines = twoLines || (ShowsAtTopLeft("Node numbers not present ", kFont) &&
                              ShowsAtTopLeft("on port1: ", kFont, 0, 1));
      oneLine = oneLine || ShowsAtTopLeft("Node numbers not present on port1:", kFont);
    };
    DisplayDriverMsg(master);
    Board().onIdle = {};
    EXPECT_EQ(twoLines, vertical) << build->name;
    EXPECT_EQ(oneLine, !vertical) << build->name;
  }
  test::ResetBoard();
}

}  // namespace
}  // namespace orvek::firmware
