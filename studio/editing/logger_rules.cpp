#include "studio/editing/logger_rules.h"

#include <algorithm>

#include "platform/os/text.h"
#include "studio/objects/trend_objects.h"

namespace orvek::editing {
namespace {

using model::LoggingMode;

bool LogsByTime(LoggingMode mode) {
  return mode == LoggingMode::Continuous || mode == LoggingMode::BetweenTimes ||
         mode == LoggingMode::ByTasks || mode == LoggingMode::WhileSystemBit;
}

bool IsTimeOfDay(const model::TimeOfDay& time) {
  return time.hours >= 0 && time.hours <= 23 && time.minutes >= 0 && time.minutes <= 59 &&
         time.seconds >= 0 && time.seconds <= 59;
}

Status CheckGroup(const model::Application& app, const model::LoggerGroup& group, int number) {
  const auto refuse = [number](const char* what) {
    return Refusal{os::Format("Group %d: %s", number, what), "Error"};
  };
  if (LogsByTime(group.mode)) {
    if (!IsTimeOfDay(group.interval) || SecondsOf(group.interval) == 0) {
      return refuse("the sampling interval must be at least one second.");
    }
  }
  if (group.mode == LoggingMode::BetweenTimes) {
    if (!IsTimeOfDay(group.start) || !IsTimeOfDay(group.stop) ||
        SecondsOf(group.stop) <= SecondsOf(group.start)) {
      return refuse("the stop time must be after the start time.");
    }
  }
  if (group.mode == LoggingMode::IntervalFromTag && app.FindTag(group.intervalTag) == nullptr) {
    return refuse("choose the tag that holds the interval in minutes.");
  }
  if (group.mode == LoggingMode::OnEventBit && app.FindTag(group.eventTag) == nullptr) {
    return refuse("choose the bit whose edges log.");
  }
  if (group.channelCount < 0 || group.channelCount > model::kLoggerChannels) {
    return refuse("a group logs at most 32 tags.");
  }
  for (int c = 0; c < group.channelCount; ++c) {
    if (app.FindTag(group.channels[c]) == nullptr) return refuse("a logged tag no longer exists.");
  }
  if (group.printTags.size() > static_cast<std::size_t>(model::kLoggerPrintTags)) {
    return refuse("a group prints at most 30 tags.");
  }
  return {};
}

}  // namespace

int SecondsOf(const model::TimeOfDay& time) {
  return time.hours * 3600 + time.minutes * 60 + time.seconds;
}

Status CheckLoggerConfiguration(const model::Application& app,
                                const model::LoggerConfiguration& logger) {
  if (logger.groupCount < 0 || logger.groupCount > model::kLoggerGroups) {
    return Refusal{"The logger has one to four groups.", "Error"};
  }
  for (int g = 0; g < logger.groupCount; ++g) ORVEK_TRY(CheckGroup(app, logger.groups[g], g + 1));
  return {};
}

Status ApplyLoggerConfiguration(model::Application& app, model::LoggerConfiguration logger) {
  ORVEK_TRY(CheckLoggerConfiguration(app, logger));
  if (!logger.AnyGroupHasChannels()) {
    for (model::LoggerGroup& group : logger.groups) {
      group.channels = {};
      group.channelCount = 0;
      group.printTags.clear();
    }
    logger.furtherTags = {};
  }
  app.logger = std::move(logger);
  objects::TakeLoggedValues(app);
  return {};
}

}  // namespace orvek::editing
