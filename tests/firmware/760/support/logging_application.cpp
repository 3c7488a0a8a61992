/*
 * Supplies an application with two logger groups and gets back what an emulated panel has logged
 * with it. The upload fetches the raw logged bytes over the board's link, and the row reader turns
 * them into text with the help of the application and picks out one group. Reading the rows
 * therefore takes the application that did the logging.
 */
#include "tests/firmware/760/support/logging_application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "studio/model/tag_lists.h"
#include "studio/transfer/logged_data.h"
#include "studio/transfer/receiver.h"
#include "tests/studio/transfer/fake_panel.h"
#include "tests/studio/transfer/support/blank_board.h"

namespace orvek::firmware::test {

model::TagId AddDataTag(model::Application& app, model::BlockId block, int n, std::string name) {
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  char address[8];
  // Register 1 becomes "D0001"; the buffer holds the prefix and up to six digits, and snprintf
  // cuts anything longer.
  std::snprintf(address, sizeof address, "D%04d", n);
  return app.tags
      .InsertTagSorted(
          model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite, address,
                               0, std::move(name), 2, 0, own, "D", block),
          app.nodes)
      .id;
}

model::Application LoggingApplication(model::ProductId product) {
  model::Application app =
      model::NewApplication(product, formats::Orientation::Horizontal, {2026, 12, 26, 10, 0, 0},
                            "English (United States)");
  // A panel without a screen shows that it is missing, for seconds a pass.
  model::Screen screen;
  screen.number = 1;
  screen.name = "Screen1";
  app.screens.InsertScreenSorted(std::move(screen));
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  // Both tags refer to this block by its id, so it has to exist before they are made.
  const model::BlockId block =
      own.blocks.Append({.start = "D0000", .size = 8, .registerPrefix = "D"}).id;
  const model::TagId level = AddDataTag(app, block, 0, "Level");
  const model::TagId speed = AddDataTag(app, block, 1, "Speed");
  model::LoggerConfiguration& logger = app.logger;
  logger.groupCount = 2;
  model::LoggerGroup& continuous = logger.groups[0];
  continuous.interval = {1, 0, 0};
  continuous.channels[0] = level;
  continuous.channels[1] = speed;
  // Counts are kept by hand: `channelCount` has to match the channels filled in above, as
  // `groupCount` has to match the groups.
  continuous.channelCount = 2;
  continuous.printTexts[0] = "Tank";
  continuous.printP2to5 = {0, 4, 0, 0};
  continuous.printP6 = 1;
  continuous.printTags.push_back({.tag = level, .label = "Level", .width = 6});
  model::LoggerGroup& events = logger.groups[1];
  events.mode = model::LoggingMode::OnEventBit;
  // The bit's tag is looked up, not added, so the new application has to bring it along.
  events.eventTag = model::FindPanelTagByAddress(app, "s0032")->id;
  events.tagOption = 0;
  events.channels[0] = speed;
  events.channelCount = 1;
  app.unit.portFunctions[1] = formats::PortFunction::Printer;
  app.unit.printer2 = {.baudRate = 4, .dataBits = 1, .parity = 0, .columns = 80, .lineEnd = 3};
  model::Task print =
      model::Task::Of(formats::TaskCode::KeyFunction,
                      static_cast<std::uint8_t>(formats::KeyFunction::StartPrintingGroup));
  // Group and port count from 1 here: value 1 is `groups[0]`, and port 2 is the COM2 set up as
  // `portFunctions[1]`.
  print.value = 1;
  print.port = 2;
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  app.List(model::ApplicationList::PowerOn).push_back(print);
  return app;
}

std::vector<std::string> LoggedRows(const model::Application& app, const Bytes& logged, int group) {
  std::optional<os::Notice> stopped;
  const std::string text = transfer::LoggedDataText(app, logged, stopped);
  EXPECT_FALSE(stopped);
  std::vector<std::string> rows;
  int at = 0;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    const std::string line = text.substr(from, end - from);
    // Each heading moves on to the next group, so with `group` 2 the rows come from between the
    // second heading and the third. The match is literal, "fro" included: if the text spelled it
    // otherwise, `at` would stay 0 and no rows would be found.
    if (line.rfind("Logged data fro Group:", 0) == 0) ++at;
    // A row is told by the slash at index 2, as in a date that starts with two digits.
    if (at == group && line.size() > 8 && line[2] == '/') rows.push_back(line);
  }
  return rows;
}

testing::AssertionResult UploadLoggedData(emulator::PanelBoard& board, model::ProductId product,
                                          Bytes& logged) {
  transfer::test::BoardLink link(board);
  orvek::test::RecordingView view;
  transfer::TransferSession session{link, link, view};
  // `link` lives on this stack, so the opener hands out a new BorrowedLink over it for the upload
  // to own, whichever port is asked for.
  const transfer::PortOpener open = [&link](int) -> Result<std::unique_ptr<transfer::Link>> {
    return std::unique_ptr<transfer::Link>(new transfer::test::BorrowedLink(link));
  };
  const auto uploaded = transfer::UploadFromPanel(
      session, transfer::UploadKind::ApplicationWithLoggedData, open, product);
  std::string said;
  for (const std::string& status : view.statuses) said += status + "|";
  // On failure `logged` stays as the caller left it, and the message joins the statuses shown with
  // the last frame.
  if (!uploaded || !uploaded->loggedData) {
    return testing::AssertionFailure() << said << " frame " << view.lastFrame;
  }
  logged = *uploaded->loggedData;
  return testing::AssertionSuccess();
}

}  // namespace orvek::firmware::test
