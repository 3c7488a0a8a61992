// Projects for the tests of the application file, and the services that read and write them.
#pragma once

#include <string>

#include "studio/appfile/application_file.h"
#include "studio/model/application.h"
#include "studio/model/default_node_tags.h"
#include "studio/model/plc_catalogue.h"
#include "studio/model/text_order.h"
#include "tests/studio/appfile/test_kind.h"
#include "tests/support/folders.h"
#include "tests/support/same_answer_prompts.h"

namespace orvek::appfile::test {

/// Answers every question with No, and cancels every request: what a fuzzed file may ask.
class RefusingPrompts final : public orvek::test::SameAnswerPrompts {
 public:
  RefusingPrompts() : SameAnswerPrompts(os::Answer::No) {}
};

/// A home where the Modbus driver of port 1 counts as installed.
inline void InstallModbusDriver(const orvek::test::TemporaryHome& home, model::ProductId id) {
  home.Write(
      "..\\Tuk\\Object\\Drivers\\" + std::string(model::DriverObjectFolder(id)) + "\\00901a.o", "");
}

inline model::PlcBlock& AddBlock(model::NetworkNode& node, std::string start, std::uint8_t size,
                                 std::string prefix) {
  model::PlcBlock block{.start = std::move(start),
                        .size = size,
                        .registerType = '2',
                        .name = "block",
                        .registerPrefix = std::move(prefix)};
  const auto at =
      node.blocks.UpperBound(block, [](const model::PlcBlock& a, const model::PlcBlock& b) {
        return model::CompareText(a.start, b.start) < 0;
      });
  return node.blocks.Insert(at, std::move(block));
}

inline model::Tag& AddTag(model::Application& app, const model::NetworkNode& node,
                          const model::PlcBlock& block, std::string address, std::string name) {
  return app.tags.InsertTagSorted(
      model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite,
                           std::move(address), 0, std::move(name), 2, 0, node, block.registerPrefix,
                           block.id),
      app.nodes);
}

inline model::Screen& AddScreen(model::Application& app, std::uint16_t number, std::string name) {
  model::Screen screen;
  screen.number = number;
  screen.name = std::move(name);
  return app.screens.InsertScreenSorted(std::move(screen));
}

/// The screen 0 of a touch model, as File New makes it; a file without one gets one on reading.
inline void AddPasswordScreen(model::Application& app) {
  if (model::IsTouchScreenModel(app.productId)) AddScreen(app, 0, "Password Screen");
}

/// A Modbus PLC at address 1 of port 1, which serves PLCs from then on.
inline model::NetworkNode& AddModbusNode(model::Application& app, std::string name) {
  model::NetworkNode plc;
  plc.type = formats::NodeType::Plc;
  plc.port = formats::Port::Com1;
  plc.address = 1;
  plc.protocol = formats::kPlcModbusRtuMaster;
  plc.registerLength = '6';
  plc.name = std::move(name);
  plc.definitionFile = "..\\plc\\0009_001.plc";
  app.unit.portFunctions[0] = formats::PortFunction::Plc;
  return app.nodes.InsertNode(std::move(plc));
}

/// A project with nodes, tags, objects of several kinds, a group, tasks, keys and alarms.
inline model::Application FullProject(model::ProductId id) {
  model::Application app =
      model::NewApplication(id, formats::Orientation::Horizontal, {2026, 12, 28, 9, 30, 5}, "");
  AddPasswordScreen(app);
  app.title = "Mixer";
  app.author = "Works";
  app.description = "Line 2";
  // The tags lie in a Modbus PLC on EV3 models, in the panel's own memory on the older ones.
  model::NetworkNode* node = app.nodes.FindOwnPanelNode();
  std::string firstAddress = "D0001";
  std::string secondAddress = "D0002";
  if (app.IsEv3()) {
    node = &AddModbusNode(app, "Drive");
    firstAddress = "400001";
    secondAddress = "400002";
  }
  model::PlcBlock& block = AddBlock(*node, firstAddress, 4, firstAddress.substr(0, 1));
  const model::TagId pressure = AddTag(app, *node, block, secondAddress, "Pressure").id;
  const model::TagId flow = AddTag(app, *node, block, firstAddress, "Flow").id;

  model::Task write = model::Task::Of(formats::TaskCode::Write);
  write.tagA = pressure;
  write.constant = 12;
  app.List(model::ApplicationList::PowerOn).push_back(write);
  model::Task add = model::Task::Of(formats::TaskCode::Add);
  add.tagA = flow;
  add.constant = 1.5;
  add.valueFormat = static_cast<std::uint8_t>(formats::ConstantType::Float);
  app.List(model::ApplicationList::Global).push_back(add);
  model::Task copy = model::Task::Of(formats::TaskCode::Copy);
  copy.tagA = flow;
  copy.tagB = pressure;
  app.List(model::ApplicationList::Global).push_back(copy);

  app.alarms = model::AlarmTable::For(id);
  app.alarms->texts[0] = "Too hot";
  app.alarms->texts[17] = "Cold";
  app.alarms->options[17] = 2;
  app.alarms->groupTags[1] = flow;
  if (model::KeepsEvenAlarmTexts(id))
    model::MakeAlarmTextsEven(*app.alarms);  // As edits keep them.

  model::Screen& main = AddScreen(app, 1, "Main");
  main.description = "The first";
  PlainObject& frame = Place(main, formats::ObjectTypeCode::Rectangle, {10, 10, 100, 60});
  PlainObject& entry = Place(main, formats::ObjectTypeCode::RegisterEntry, {20, 20, 60, 30}, 2);
  entry.valueTag = flow;
  Place(main, formats::ObjectTypeCode::Text, {0, 0, 50, 8});
  frame.group = 7;
  entry.group = 7;
  model::Task delay = model::Task::Of(formats::TaskCode::Delay);
  delay.option = 1;
  delay.value = 3;
  main.List(model::ScreenPhase::BeforeShowing).push_back(delay);
  model::Task wait = model::Task::Of(formats::TaskCode::Wait);
  wait.tagA = pressure;
  wait.constant = 40;
  main.List(model::ScreenPhase::WhileShowing).push_back(wait);
  model::KeyTaskLists key{.keyCode = 3};
  key.List(formats::KeyPhase::Press).push_back(model::Task::GoToScreen(2));
  main.keys.push_back(key);

  model::Screen& second = AddScreen(app, 2, "Second");
  second.associatedScreen = 1;
  if (app.IsEv3()) {
    model::AddDefaultPlcTagsForNodes(app);  // As the node dialog does.
    model::HstTimer& timer = app.functionBlocks.highSpeedTimer.timers[0];
    timer.enabled = 1;
    timer.preset = 250;
    app.functionBlocks.highSpeedCounters.channels[2].counterRegister = 321;
    app.logger.groupCount = 1;
    app.logger.groups[0].channels[0] = flow;
    app.logger.groups[0].channelCount = 1;
  }
  return app;
}

/// The services of one test: a home of its own and the test kind's records.
struct Services {
  orvek::test::TemporaryHome home;
  PlainRecords records;
  RefusingPrompts prompts;

  ImageServices Get(os::Prompts* other = nullptr) {
    return {home, records, other != nullptr ? *other : prompts};
  }
};

}  // namespace orvek::appfile::test
