// The layouts of the firmware's own screens and the table sizes that the panels of more than one
// line share: the 320 x 240 panels' start screens, read as the 285/545 line lays them out, and the
// tables of a panel's PLC ports.
#pragma once

#include <cstdint>

#include "firmware/common/variant.h"

namespace orvek::firmware {

/// Every node address of a port, 4096 registers and 256 blocks of a poll list.
inline constexpr TableSizes kPanelTables = {
    .nodesPerPort = 256, .tagsPerPort = 4096, .blocksPerPort = 256};

/// The two ends of the mismatch screen's second line on the 320 x 240 boards.
enum class MismatchLines : std::uint8_t { OneWithBlank, Two };

constexpr MessageLayout SmallFlashMessages(MismatchLines lines) {
  constexpr auto kFont = formats::FontSize::Font5x7;
  MessageLayout layout = {
      .mismatchFirst = {2, 2, kFont},
      .mismatchSecond = {2, 3, kFont},
      .mismatchSecondText = "Please download application and firmware. ",
      .missingFirst = {2, 3, kFont},
      .missingSecond = {2, 4, kFont},
      .missingClears = false,
      .noLadderText = "No ladder found,",
      .missingResetsPorts = true,
      .transferFirst = {5, 4, formats::FontSize::Font10x14},
      .transferSecond = {5, 6, formats::FontSize::Font10x14},
      .erase = {2, 3, kFont},
  };
  if (lines == MismatchLines::Two) {
    layout.mismatchSecondText = "Please download application and ";
    layout.mismatchThirdText = "firmware. ";
    layout.mismatchThird = {2, 4, kFont};
  }
  return layout;
}

/// The PLC start screens of the 320 x 240 builds, in the 7 x 14 font. The vertical builds spell a
/// port's failure over three lines. Where a build has no layout of its own it has that of the
/// other panel line: the lists of present nodes in all but fw760q, and in the vertical builds
/// the check screen and the lists of absent nodes too.
constexpr StatusLayout SmallFlashStatus(bool vertical, bool ownPresentLists) {
  constexpr auto kFont = formats::FontSize::Font7x14;
  const auto at = [](std::uint8_t column, std::uint8_t row) {
    return TextPlace{column, row, kFont};
  };
  StatusLayout layout = {
      .checkLines = {{at(0, 1), "Establishing PLC communication"}, {at(0, 3), "Please wait ... "}},
      .driverLines = {{at(2, 1), at(2, 3), at(2, 5)}, {at(2, 8), at(2, 10), at(2, 12)}},
      .errorLines = {{{at(0, 1), "PLC Communication Error at Port1"},
                      {at(0, 3), " Check Power & cable"},
                      {at(2, 5), nullptr, true}},
                     {{at(0, 8), "PLC Communication Error at Port2"},
                      {at(0, 10), " Check Power & cable"},
                      {at(2, 12), nullptr, true}},
                     {{at(0, 1), "PLC Communication Error at Port3"},
                      {at(0, 3), " Check Power & cable"},
                      {at(2, 5), nullptr, true}}},
      .listsUnderDriverLines = false,
      .heading = at(0, 0),
      .presentHeadings = {"Node numbers present on port1:", "Node numbers present on port2:",
                          "Node numbers present on port3:"},
      .absentHeadings = {"Node numbers not present on port1:", "Node numbers not present on port2:",
                         "Node numbers not present on port3:"},
  };
  layout.port3AbsentOverPresent = true;
  if (!ownPresentLists) {
    // Whole numbers also mark the other line's lists, which leave out node 0 of PLC id 7 too.
    layout.presentWrap = StatusLayout::NumberWrap::WholeNumbers;
    layout.port3PresentStandard = true;
  }
  if (vertical) {
    const char* const first[] = {"PLC Communication Error", "PLC Communication Error ",
                                 "PLC Communication Error"};
    const char* const second[] = {"at Port1", "at Port2", "at Port3"};
    for (int port = 0; port < 3; ++port) {
      const std::uint8_t row = port == 1 ? 8 : 1;
      layout.errorLines[port][0] = {at(0, row), first[port]};
      layout.errorLines[port][1] = {at(0, static_cast<std::uint8_t>(row + 1)), second[port]};
      layout.errorLines[port][2] = {at(0, static_cast<std::uint8_t>(row + 2)),
                                    "Check Power & cable"};
      layout.errorLines[port][3] = {at(0, static_cast<std::uint8_t>(row + 4)), nullptr, true};
    }
    layout.checkLines[0] = {at(0, 1), "Establishing PLC "};
    layout.checkLines[1] = {at(0, 2), "communication"};
    layout.checkLines[2] = {at(0, 3), "Please wait ... "};
    for (int port = 0; port < 3; ++port) layout.absentHeadings[port] = "Node numbers not present ";
    layout.absentSecondLines[0] = "on port1: ";
    layout.absentSecondLines[1] = "on port2: ";
    layout.absentSecondLines[2] = "on port3: ";
    layout.absentWrap = StatusLayout::NumberWrap::WholeNumbers;
  }
  return layout;
}

}  // namespace orvek::firmware
