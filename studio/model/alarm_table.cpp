#include "studio/model/alarm_table.h"

#include <algorithm>

namespace orvek::model {

std::string_view AlarmDisplayModeText(AlarmDisplayMode mode) {
  return mode == AlarmDisplayMode::Number ? "Alarm Number" : "Alarm Sequence";
}

AlarmTable AlarmTable::For(ProductId id) {
  AlarmTable table;
  table.mode = IsEV3OrLaterModel(id) ? AlarmDisplayMode::Sequence : AlarmDisplayMode::Number;
  return table;
}

int AlarmTable::CountAlarms() const {
  return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                        [](const std::string& text) { return !text.empty(); }));
}

int AlarmTable::CountGroupsInUse() const {
  int groups = 0;
  for (unsigned group = 0; group < formats::kAlarmGroups; ++group) {
    const auto first = texts.begin() + group * formats::kAlarmsPerGroup;
    groups += std::any_of(first, first + formats::kAlarmsPerGroup,
                          [](const std::string& text) { return !text.empty(); });
  }
  return groups;
}

std::string EvenAlarmText(std::string_view text) {
  std::string even(text);
  if (even.size() % 2 != 0) even.push_back(' ');
  return even;
}

void MakeAlarmTextsEven(AlarmTable& table) {
  for (std::string& text : table.texts) text = EvenAlarmText(text);
}

}  // namespace orvek::model
