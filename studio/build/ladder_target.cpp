/*
 * Turns a project's settings into two answers, whether ladder code is needed and which blocks it
 * must contain, with no state kept between calls.
 */
#include "studio/build/ladder_target.h"

#include <algorithm>

namespace orvek::build {
namespace {

void AddBlock(std::vector<std::string>& names, const std::string& name) {
  if (name.empty() || name == "None") return;
  // The first mention fixes the position: tasks A, B and then a reset block A give A, B.
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

bool LadderSourceSettings::NeedsLadderCode() const {
  // Looks at switches, not block names, so an enabled counter whose blocks are all "None" still
  // gives true while `LadderBlockNames` returns an empty list.
  const bool anyChannel = std::any_of(channels.begin(), channels.end(), [](const auto& channel) {
    return channel.interruptEnabled || channel.counterEnabled;
  });
  return !taskBlocks.empty() || anyChannel || !asciiBlocks.empty() || timer.enabled != 0;
}

std::vector<std::string> LadderBlockNames(const LadderSourceSettings& settings) {
  std::vector<std::string> names;
  for (const std::string& name : settings.taskBlocks) AddBlock(names, name);
  for (const CounterChannelSettings& channel : settings.channels) {
    // A channel with a nonzero function but its counter disabled matches neither branch and adds
    // nothing, even if its interrupt is enabled.
    if (channel.IsCounter()) {
      for (const CounterChannelSettings::Preset& preset : channel.presets) {
        AddBlock(names, preset.fromAbove);
        AddBlock(names, preset.fromBelow);
      }
      AddBlock(names, channel.resetBlock);
    } else if (channel.function == 0 && channel.interruptEnabled) {
      AddBlock(names, channel.interruptBlock);
    }
  }
  for (const std::string& name : settings.asciiBlocks) AddBlock(names, name);
  if (settings.timer.enabled != 0) AddBlock(names, settings.timer.block);
  return names;
}

}  // namespace orvek::build
