/*
 * Checks the rules for a data logger set-up. CheckLoggerConfiguration only judges a configuration,
 * while ApplyLoggerConfiguration stores it in the application, clears what a logger without
 * channels does not need and passes the kind of logged values on to the historical trends. The
 * tests start from one valid group and change a single aspect, so that a refusal or a cleared
 * field has one cause.
 */
#include "studio/editing/logger_rules.h"

#include <gtest/gtest.h>

#include "studio/objects/trend_objects.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/outcomes.h"

namespace orvek::editing {
namespace {

using model::LoggingMode;
using model::TimeOfDay;

class LoggerRules : public testing::Test {
 protected:
  LoggerRules() : app_(model::sample::Bare(523)) {
    model::NetworkNode& node = model::sample::AddPlcNode(app_, model::Port::Com2, 1, 9);
    const model::PlcBlock& block = model::sample::AddBlock(node, "40001", 8, "4");
    level_ = model::sample::AddTag(app_, node, block, "40001", "Level").id;
    logger_.groupCount = 1;
    logger_.groups[0].channels[0] = level_;
    logger_.groups[0].channelCount = 1;
  }

  model::Application app_;
  model::TagId level_;
  model::LoggerConfiguration logger_;
};

TEST_F(LoggerRules, RefusesWhatThePanelCannotLog) {
  struct Case {
    LoggingMode mode;
    TimeOfDay interval, start, stop;
    const char* refusal;
  };
  // The times are written as seconds, minutes, hours: {1, 0, 0} is one second, and {59, 59, 9} is
  // 09:59:59, just before the start at 10:00:00. Equal start and stop times are refused, and one
  // second between them is enough. An interval of 60 minutes is refused like one of zero, the
  // minutes being out of range. A null refusal marks a case that must pass.
  const Case cases[] = {
      {LoggingMode::Continuous,
       {0, 0, 0},
       {},
       {},
       "Group 1: the sampling interval must be at least one second."},
      {LoggingMode::WhileSystemBit,
       {0, 60, 0},
       {},
       {},
       "Group 1: the sampling interval must be at least one second."},
      {LoggingMode::BetweenTimes,
       {1, 0, 0},
       {0, 0, 10},
       {0, 0, 10},
       "Group 1: the stop time must be after the start time."},
      {LoggingMode::BetweenTimes,
       {1, 0, 0},
       {0, 0, 10},
       {59, 59, 9},
       "Group 1: the stop time must be after the start time."},
      {LoggingMode::IntervalFromTag,
       {},
       {},
       {},
       "Group 1: choose the tag that holds the interval in minutes."},
      {LoggingMode::OnEventBit, {}, {}, {}, "Group 1: choose the bit whose edges log."},
      {LoggingMode::BetweenTimes, {1, 0, 0}, {0, 0, 10}, {0, 0, 11}, nullptr},
      {LoggingMode::ByTasks, {1, 0, 0}, {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    // Each case changes a fresh copy, so no mode or time carries over to the next one.
    model::LoggerConfiguration logger = logger_;
    logger.groups[0].mode = c.mode;
    logger.groups[0].interval = c.interval;
    logger.groups[0].start = c.start;
    logger.groups[0].stop = c.stop;
    const Status status = CheckLoggerConfiguration(app_, logger);
    if (c.refusal == nullptr) {
      EXPECT_OK(status) << static_cast<int>(c.mode);
    } else {
      EXPECT_EQ(test::RefusalText(status), c.refusal);
    }
  }
}

TEST_F(LoggerRules, AGroupBeyondTheCountIsNotChecked) {
  // The interval of zero would be refused in a counted group, but groupCount is 1 and this is the
  // group at index 1.
  logger_.groups[1].interval = {0, 0, 0};
  EXPECT_OK(ApplyLoggerConfiguration(app_, logger_));
  EXPECT_EQ(app_.logger.groups[0].channels[0], level_);
}

TEST_F(LoggerRules, ALoggerWithoutChannelsKeepsNoTags) {
  // The channel entry itself still holds the tag; only the count says that nothing is logged.
  // Applying must therefore clear the entry, the print tags and the further tags.
  logger_.groups[0].channelCount = 0;
  logger_.groups[0].printTags.push_back({.tag = level_, .label = "Level"});
  logger_.furtherTags[0] = level_;
  EXPECT_OK(ApplyLoggerConfiguration(app_, logger_));
  EXPECT_FALSE(app_.logger.groups[0].channels[0]);
  EXPECT_TRUE(app_.logger.groups[0].printTags.empty());
  EXPECT_FALSE(app_.logger.furtherTags[0]);
}

TEST_F(LoggerRules, TheHistoricalTrendsTakeTheKindOfValuesLogged) {
  model::Screen screen;
  screen.number = 1;
  auto history = std::make_unique<objects::HistoryTrendObject>();
  // The reference is taken before the pointer is moved. The moves hand over ownership and leave
  // the object where it is, so the test can still read it once the screen belongs to the
  // application.
  const objects::HistoryTrendObject& placed = *history;
  screen.InsertObjectIntoScreen(std::move(history));
  app_.screens.InsertScreenSorted(std::move(screen));
  // Two kinds are applied in turn, so a trend that merely kept its starting value would fail one
  // of the two checks.
  for (const auto kind : {model::LoggedValueKind::Real32, model::LoggedValueKind::Word}) {
    logger_.valueKind = kind;
    EXPECT_OK(ApplyLoggerConfiguration(app_, logger_));
    EXPECT_EQ(placed.loggedValues, kind);
  }
}

}  // namespace
}  // namespace orvek::editing
