/*
 * Checks alarm edits against the limits of a model and applies them to a working AlarmTable. Texts
 * and options are indexed by alarm number and tags by group, and the group always follows from the
 * number by division, so no group is stored with an alarm. AcceptAlarm and DeleteAlarm change only
 * the table they are given; the application sees the edits when StoreAlarms copies that table into
 * it.
 */
#include "studio/editing/alarm_rules.h"

#include <algorithm>

#include "platform/os/text.h"

namespace orvek::editing {

using model::DisplayClass;

int AlarmTextLimit(const model::Application& app) {
  const bool ev3 = app.IsEv3();
  switch (app.Display()) {
    case DisplayClass::Text2x20:
    case DisplayClass::Text4x20:
      return 20;
    case DisplayClass::Graphic128x64:
    case DisplayClass::Graphic192x64:
      return 21;
    case DisplayClass::Graphic320x240:
      return ev3 ? 40 : 53;
    case DisplayClass::Graphic800x600:
      return ev3 ? 40 : 16;
    default:
      return 16;
  }
}

int OfferedAlarmGroups(const model::Application& app) {
  if (app.IsEv3()) return static_cast<int>(formats::kAlarmGroups);
  const unsigned type = model::TypeIndexOf(app.productId);
  // The conditional binds looser than ||, so types 0 to 4 and type 9 all give 2.
  return type <= 4 || type == 9 ? 2 : static_cast<int>(formats::kAlarmGroups);
}

std::vector<std::string> AlarmGroupTexts(const model::Application& app) {
  std::vector<std::string> texts;
  for (int group = 0; group < OfferedAlarmGroups(app); ++group) {
    // Groups count from 0 inside and from 1 on screen: group 1 gives "02  [ 016 - 031 ]".
    texts.push_back(os::Format("%02d  [ %03d - %03d ]", group + 1, FirstAlarmOfGroup(group),
                               LastAlarmOfGroup(group)));
  }
  return texts;
}

std::vector<AlarmLine> AlarmListLines(const model::AlarmTable& table, bool ev3) {
  std::vector<AlarmLine> lines;
  // Bit 0x01 means print on older models but "without acknowledgement" on EV3, so the mask has to
  // follow the model.
  const std::uint8_t shown = ev3 ? kAlarmHistory : kAlarmPrint;
  for (int number = 0; number < model::kAlarms; ++number) {
    const auto at = static_cast<std::size_t>(number);
    // Empty alarms are skipped, so a line's position is not its alarm number; each line therefore
    // carries the number.
    if (table.texts[at].empty()) continue;
    lines.push_back(
        {number, os::Format("%03d\t%s\t%s", number, (table.options[at] & shown) != 0 ? "Y" : "N",
                            table.texts[at].c_str())});
  }
  return lines;
}

// All checks come before the first write, so a refusal leaves the table as it was. A negative
// number needs its own test: division rounds towards zero, so -5 would fall into group 0.
Status AcceptAlarm(model::AlarmTable& table, int group, int number, const std::string& text,
                   model::TagId tag, std::uint8_t options) {
  const auto refuse = [](std::string why) { return Refusal{std::move(why), "Error"}; };
  // The number must belong to the group whose tag is chosen, or the alarm would be dropped or
  // bound to another group's tag.
  if (group < 0 || group >= static_cast<int>(formats::kAlarmGroups) ||
      GroupOfAlarm(number) != group || number < 0) {
    // Clamping serves only the message: group -1 reports the range of group 0.
    const int first = std::clamp(group, 0, static_cast<int>(formats::kAlarmGroups) - 1);
    return refuse(os::Format("The alarm number must lie between %03d and %03d.",
                             FirstAlarmOfGroup(first), LastAlarmOfGroup(first)));
  }
  if (text.empty()) return refuse("Alarm Text is not entered.");
  if (!tag) return refuse("Tag is not selected.");
  for (int other = 0; other < static_cast<int>(formats::kAlarmGroups); ++other) {
    if (other != group && table.groupTags[static_cast<std::size_t>(other)] == tag) {
      return refuse(
          "This Tag is already assigned to any other group.\nFor 16 groups, 16 different Tags "
          "are required.");
    }
  }
  // The tag belongs to the whole group, so a new one also applies to the alarms already in it.
  table.groupTags[static_cast<std::size_t>(group)] = tag;
  // A longer text is cut to the limit without a message.
  table.texts[static_cast<std::size_t>(number)] = text.substr(0, model::kMaxAlarmTextLength);
  table.options[static_cast<std::size_t>(number)] = options;
  return {};
}

void DeleteAlarm(model::AlarmTable& table, int number, bool ev3) {
  if (number < 0 || number >= model::kAlarms) return;
  table.texts[static_cast<std::size_t>(number)].clear();
  table.options[static_cast<std::size_t>(number)] = 0;
  if (ev3) return;
  const int group = GroupOfAlarm(number);
  // The end is exclusive, hence the + 1: group 1 looks at alarms 16 to 31.
  const bool left = std::any_of(table.texts.begin() + FirstAlarmOfGroup(group),
                                table.texts.begin() + LastAlarmOfGroup(group) + 1,
                                [](const std::string& text) { return !text.empty(); });
  if (!left) table.groupTags[static_cast<std::size_t>(group)] = {};
}

void StoreAlarms(model::Application& app, const model::AlarmTable& working) {
  if (working.CountAlarms() == 0) {
    app.alarms.reset();
    return;
  }
  // The adjustments below are made on a copy, so the caller's working table keeps its mode and
  // texts.
  model::AlarmTable table = working;
  if (app.IsEv3()) table.mode = model::AlarmDisplayMode::Sequence;
  if (model::KeepsEvenAlarmTexts(app.productId)) model::MakeAlarmTextsEven(table);
  app.alarms = std::move(table);
}

}  // namespace orvek::editing
