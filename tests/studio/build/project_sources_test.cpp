#include "studio/build/project_sources.h"

#include <gtest/gtest.h>

#include <cstring>

#include "studio/model/drivers.h"

namespace orvek::build {
namespace {

model::Task BlockTask(std::string name) {
  model::Task task;
  task.code = formats::TaskCode::RunLadderBlock;
  task.text = std::move(name);
  return task;
}

TEST(ProjectSources, TheCountersRunTheBlocksOfTheirEnabledInputsOnly) {
  model::HscChannelTable counters;
  model::HscChannel& interrupt = counters.channels[1];
  std::strcpy(interrupt.interruptBlock.data(), "Alarm");
  model::HscChannel& counter = counters.channels[2];
  counter.function = model::HscChannel::CountedByInterrupt;
  counter.presetCount = 1;
  std::strcpy(counter.risingBlocks[0].data(), "Preset");
  std::strcpy(counter.resetBlock.data(), "Reset");
  EXPECT_TRUE(CounterBlocksRun(counters).empty()) << "neither input is enabled";
  interrupt.interruptEnabled = 1;
  counter.counterEnabled = 1;
  EXPECT_EQ(CounterBlocksRun(counters), (std::vector<std::string>{"Alarm", "Preset", "Reset"}));
}

TEST(ProjectSources, TakeTheBlocksOfTasksCountersPortsAndTimer) {
  model::Application app;
  app.productId = 523;
  app.List(model::ApplicationList::Global).push_back(BlockTask("Global"));
  model::Screen& screen = app.screens.Append({});
  screen.List(model::ScreenPhase::WhileShowing).push_back(BlockTask("OnScreen"));
  model::HscChannel& channel = app.functionBlocks.highSpeedCounters.channels[2];
  channel.function = model::HscChannel::CountedByInterrupt;
  channel.counterEnabled = 1;
  channel.presetCount = 1;
  std::strcpy(channel.risingBlocks[0].data(), "Preset");
  app.nodes.Append({.port = formats::Port::Com2, .protocol = model::drivers::kAsciiCommunication});
  model::AsciiPortConfig& port = app.functionBlocks.asciiPorts[1];
  port.executeBlockEnabled = 1;
  port.blockNameCount = 1;
  std::strcpy(port.blockNames[0].data(), "Received");
  app.functionBlocks.highSpeedTimer.timers[0].enabled = 1;
  std::strcpy(app.functionBlocks.highSpeedTimer.timers[0].block.data(), "Fast");

  const LadderSourceSettings settings = LadderSettingsFor(app, WriteKind::Download);
  EXPECT_EQ(settings.family, ProcessorFamily::Lh7a400);
  EXPECT_TRUE(settings.wordCounters);
  EXPECT_EQ(LadderBlockNames(settings),
            (std::vector<std::string>{"Global", "OnScreen", "Preset", "Received", "Fast"}));
  const fblocks::AsciiSourceInputs ascii = AsciiInputsFor(app);
  EXPECT_EQ(ascii.asciiPort, (std::array<bool, 2>{false, true}));
}

}  // namespace
}  // namespace orvek::build
