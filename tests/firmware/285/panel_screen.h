// What the screen of an emulated 285/545 board shows, compared with texts drawn in the
// firmware's colours.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/boards/b285/board_285.h"
#include "formats/panel_font.h"

namespace orvek::firmware::test {

struct Text {
  int column;
  int row;
  std::string text;
  formats::FontSize font = formats::FontSize::Font5x7;
};

/// Whether the board's display shows exactly these texts on the firmware's background, in its
/// colours, on the screen as the application sees it (turned into the frame when upright).
testing::AssertionResult ShowsTexts(emulator::line285::Board285& board,
                                    const std::vector<Text>& texts);

/// Runs the board until it shows exactly `texts`, at most `seconds` of panel time.
testing::AssertionResult RunUntilShown(emulator::line285::Board285& board,
                                       const std::vector<Text>& texts, int seconds);

}  // namespace orvek::firmware::test
