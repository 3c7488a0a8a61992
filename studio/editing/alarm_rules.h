// What the alarm dialogs allow: the text lengths and groups a model offers, and the checks by
// which an alarm is accepted, deleted and the whole table stored.
#pragma once

#include <string>
#include <vector>

#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::editing {

/// The option bits of an alarm: the older models print it, the EV3 and later ones keep it in the
/// history, with or without acknowledgement.
inline constexpr std::uint8_t kAlarmPrint = 0x01;
inline constexpr std::uint8_t kAlarmWithoutAcknowledge = 0x01;
inline constexpr std::uint8_t kAlarmHistory = 0x02;

/// The characters of an alarm text that the model's display shows.
int AlarmTextLimit(const model::Application& app);
/// How many groups of 16 alarms the model offers: 2 on the small text panels before EV3, else 16.
int OfferedAlarmGroups(const model::Application& app);

constexpr int GroupOfAlarm(int number) {
  return number / static_cast<int>(formats::kAlarmsPerGroup);
}
constexpr int FirstAlarmOfGroup(int group) {
  return group * static_cast<int>(formats::kAlarmsPerGroup);
}
constexpr int LastAlarmOfGroup(int group) { return FirstAlarmOfGroup(group + 1) - 1; }

/// "01  [ 000 - 015 ]" and so on, one a group offered.
std::vector<std::string> AlarmGroupTexts(const model::Application& app);

/// The list's lines, in number order: "017", "Y" or "N" for history (EV3) or print (older), the
/// text; each with the alarm number.
struct AlarmLine {
  int number = 0;
  std::string text;
};
std::vector<AlarmLine> AlarmListLines(const model::AlarmTable& table, bool ev3);

/// Stores an alarm of the chosen group in the working table, the group bound to the tag; refuses
/// a number outside that group, an empty text, no tag, and a tag that raises another group.
Status AcceptAlarm(model::AlarmTable& table, int group, int number, const std::string& text,
                   model::TagId tag, std::uint8_t options);

/// Removes an alarm. On the older models a group whose last alarm goes loses its tag.
void DeleteAlarm(model::AlarmTable& table, int number, bool ev3);

/// Writes the working table into the application; a table without alarms is released.
void StoreAlarms(model::Application& app, const model::AlarmTable& working);

}  // namespace orvek::editing
