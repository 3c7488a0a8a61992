/*
 * Gathers from a project's application what its generated ladder and serial sources need.
 * LadderSettingsFor does the main part: it places the unit in a processor family, then collects
 * the blocks named by tasks, counter channels, serial ports and the high-speed timer.
 * CounterBlocksRun and AsciiBlocksRun answer for one of these sources alone, through the same
 * conversions, so both ways yield the same names. The application is only read, and stored counts
 * are clamped before they index an array.
 */
#include "studio/build/project_sources.h"

#include <cstring>

#include "studio/build/firmware_build.h"

namespace orvek::build {
namespace {

using model::Application;

// A name that fills its whole array has no terminating zero, so the length is bounded by the
// array's size.
std::string NameOf(const model::BlockName& name) {
  return std::string(name.data(), strnlen(name.data(), name.size()));
}

// Appends in list order and keeps duplicates: a block run by two tasks is named twice.
void AddTaskBlocks(const model::TaskList& list, std::vector<std::string>& names) {
  for (const model::Task& task : list) {
    if (task.Is(formats::TaskCode::RunLadderBlock, 0)) names.push_back(task.text);
  }
}

CounterChannelSettings ChannelSettings(const model::HscChannel& channel) {
  CounterChannelSettings settings{.function = channel.function,
                                  .interruptEnabled = channel.interruptEnabled != 0,
                                  .counterEnabled = channel.counterEnabled != 0,
                                  .rateEnabled = channel.rateEnabled != 0,
                                  .timeSpan = channel.timeSpan,
                                  .counterRegister = channel.counterRegister,
                                  .interruptBlock = NameOf(channel.interruptBlock),
                                  .resetBlock = NameOf(channel.resetBlock)};
  // The count comes from the project and indexes the block arrays below: 7 gives 4 presets, -1
  // gives none.
  const int presets = std::clamp<int>(channel.presetCount, 0, 4);
  for (int k = 0; k < presets; ++k) {
    // A falling count reaches the preset from above, a rising one from below; entry k of both
    // arrays belongs to preset k.
    settings.presets.push_back({.fromAbove = NameOf(channel.fallingBlocks[k]),
                                .fromBelow = NameOf(channel.risingBlocks[k])});
  }
  return settings;
}

}  // namespace

// The pointer leads into the application's own node list, so it holds only while that list is
// unchanged.
const model::NetworkNode* PlcNodeOnPort(const Application& app, formats::Port port) {
  for (const model::NetworkNode& node : app.nodes) {
    if (node.IsPlc() && node.port == port) return &node;
  }
  return nullptr;
}

LadderSourceSettings LadderSettingsFor(const Application& app, WriteKind kind) {
  const model::ProductId id = app.productId;
  const ProcessorFamily family = FamilyOf(id);
  const model::ProductId effective = FamilyBaseModelId(id);
  // Tested on the family's base model, not the product itself. Base models 506, 510 and 515 to 520
  // are left out unless the family is Lh7a400; for them family becomes None, while eepromFamily
  // below still carries what FamilyOf gave.
  const bool known = (effective >= 501 && effective <= 505) ||
                     (effective >= 507 && effective <= 509) || effective == 511 ||
                     effective == 512 || effective == 513 || effective == 514 || effective == 521 ||
                     effective == 921 || (effective >= 522 && effective <= 525) ||
                     family == ProcessorFamily::Lh7a400;
  LadderSourceSettings settings{.kind = kind,
                                .family = known ? family : ProcessorFamily::None,
                                .eepromFamily = family,
                                .wordCounters = family == ProcessorFamily::Lh7a400,
                                .builtInAnalog = model::IsTukFamilyModel(id),
                                .converterInterrupt = model::IsModel230Family(id)};
  // The order of the names is fixed here: power-on tasks, global tasks, then each screen's lists
  // in screen order.
  AddTaskBlocks(app.List(model::ApplicationList::PowerOn), settings.taskBlocks);
  AddTaskBlocks(app.List(model::ApplicationList::Global), settings.taskBlocks);
  for (const model::Screen& screen : app.screens) {
    for (const model::TaskList& list : screen.taskLists) AddTaskBlocks(list, settings.taskBlocks);
  }
  const model::FunctionBlocks& blocks = app.functionBlocks;
  for (std::size_t k = 0; k < kCounterChannels; ++k) {
    settings.channels[k] = ChannelSettings(blocks.highSpeedCounters.channels[k]);
  }
  const fblocks::AsciiSourceInputs ascii = AsciiInputsFor(app);
  for (std::size_t k = 0; k < 2; ++k) {
    // A port may hold block names in its settings without running the serial driver; those names
    // must not count.
    if (!ascii.asciiPort[k]) continue;
    for (std::string& name : AsciiBlocksRun(ascii.ports[k])) {
      settings.asciiBlocks.push_back(std::move(name));
    }
  }
  // Only the first timer of the table is used.
  const model::HstTimer& timer = blocks.highSpeedTimer.timers[0];
  settings.timer = {.enabled = timer.enabled,
                    .bit = timer.bit,
                    .physicalOutput = timer.bitKind != 0,
                    .presetKind = timer.presetKind,
                    .preset = timer.preset,
                    .block = NameOf(timer.block)};
  return settings;
}

// Only the channels are filled in; task blocks, serial blocks and the timer keep their defaults,
// so the project's blocks from those sources stay out of the result.
std::vector<std::string> CounterBlocksRun(const model::HscChannelTable& counters) {
  LadderSourceSettings settings;
  for (std::size_t k = 0; k < kCounterChannels; ++k) {
    settings.channels[k] = ChannelSettings(counters.channels[k]);
  }
  return LadderBlockNames(settings);
}

std::vector<std::string> AsciiBlocksRun(const model::AsciiPortConfig& port) {
  std::vector<std::string> names;
  if (!port.executeBlockEnabled) return names;
  const int count = std::clamp(port.blockNameCount, 0, model::kAsciiBlockNames);
  // An empty slot within the count is kept as an empty name.
  for (int n = 0; n < count; ++n) {
    const auto& slot = port.blockNames[n];
    names.emplace_back(slot.data(), strnlen(slot.data(), slot.size()));
  }
  return names;
}

fblocks::AsciiSourceInputs AsciiInputsFor(const Application& app) {
  fblocks::AsciiSourceInputs inputs{.product = app.productId};
  for (std::size_t k = 0; k < 2; ++k) {
    inputs.ports[k] = app.functionBlocks.asciiPorts[k];
    // Index 0 stands for port 1 and index 1 for port 2. The settings are filled in for both ports,
    // so a reader must check this flag first.
    inputs.asciiPort[k] = model::IsASCIICommNodeOnPort(app, static_cast<formats::Port>(k + 1));
  }
  return inputs;
}

}  // namespace orvek::build
