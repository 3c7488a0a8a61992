/*
 * Answers yes-or-no questions about a logger's groups; some look only at the groups in use, others
 * at any stored group, so the two kinds can disagree.
 */
#include "studio/model/logger.h"

#include <algorithm>

namespace orvek::model {

namespace {

template <typename Predicate>
bool AnyGroupInUse(const LoggerConfiguration& logger, Predicate predicate) {
  // A count outside 0 to 4, say 9, is clamped so that the range stays within the array.
  const int used = std::clamp(logger.groupCount, 0, kLoggerGroups);
  return std::any_of(logger.groups.begin(), logger.groups.begin() + used, predicate);
}

}  // namespace

bool LoggerConfiguration::AnyGroupHasChannels() const {
  return AnyGroupInUse(*this, [](const LoggerGroup& group) { return group.channelCount > 0; });
}

bool LoggerConfiguration::AnyGroupInKeyTaskMode() const {
  return AnyGroupInUse(*this,
                       [](const LoggerGroup& group) { return group.mode == LoggingMode::ByTasks; });
}

bool LoggerConfiguration::IsGroupInKeyTaskMode(int group) const {
  // Groups count from 0, and an index out of range gives false. The group count is not consulted,
  // so group 3 can answer true while only one group is in use.
  return group >= 0 && group < kLoggerGroups && groups[group].mode == LoggingMode::ByTasks;
}

bool LoggerConfiguration::AnyGroupHasPrintTags() const {
  return std::any_of(groups.begin(), groups.end(),
                     [](const LoggerGroup& group) { return !group.printTags.empty(); });
}

bool LoggerConfiguration::GroupHasPrintTags(int group) const {
  return group >= 0 && group < kLoggerGroups && !groups[group].printTags.empty();
}

}  // namespace orvek::model
