// Small projects for the tests: a model, PLC nodes with blocks, and tags in them.
#pragma once

#include <string>

#include "studio/model/application.h"

namespace orvek::model::sample {

// The panel's own node goes in before anything else, so a bare project already has one node and
// tests can take it from the front of the list or through FindOwnPanelNode.
inline Application Bare(ProductId id) {
  Application app = ConstructApplication(id, formats::Orientation::Horizontal, {}, "");
  app.nodes.InsertNode(MakeOwnNode());
  return app;
}

// The list picks the place by address, so the new node need not be the last one. The returned
// reference is the element inside the list, not the local that was moved from, and tests go on to
// set fields through it.
inline NetworkNode& AddPlcNode(Application& app, Port port, std::uint8_t address,
                               std::uint8_t protocol, std::string name = "PLC") {
  NetworkNode node;
  node.type = NodeType::Plc;
  node.port = port;
  node.address = address;
  node.protocol = protocol;
  node.name = std::move(name);
  node.registerLength = '6';
  node.modelNames = {"Model"};
  return app.nodes.InsertNode(std::move(node));
}

// The block is sorted into the node's own list by start address, whatever the order of the calls.
inline PlcBlock& AddBlock(NetworkNode& node, std::string start, std::uint8_t size,
                          std::string prefix, char registerType = '2') {
  return InsertBlockSorted(node, {.start = std::move(start),
                                  .size = size,
                                  .registerType = registerType,
                                  .name = "block",
                                  .registerPrefix = std::move(prefix)});
}

// The tag takes its register prefix and block id from the given block, which must therefore belong
// to the given node. The node list goes along because tags are sorted by the address of their node
// first.
inline Tag& AddTag(Application& app, const NetworkNode& node, const PlcBlock& block,
                   std::string address, std::string name, DataKind kind = DataKind::Register,
                   std::uint8_t byteCount = 2, TagAccess access = TagAccess::ReadWrite,
                   std::uint8_t bit = 0) {
  return app.tags.InsertTagSorted(
      InitTagRecord(kind, access, std::move(address), bit, std::move(name), byteCount, 0, node,
                    block.registerPrefix, block.id),
      app.nodes);
}

/// A task with its tags.
inline Task TwoTags(TaskCode code, TagId a, TagId b = {}, std::uint8_t subCode = 0) {
  Task task = Task::Of(code, subCode);
  task.tagA = a;
  task.tagB = b;
  return task;
}

// A number that is already there is not refused: the new screen goes behind the earlier ones.
inline Screen& AddScreen(Application& app, std::uint16_t number,
                         ScreenType type = ScreenType::Base) {
  Screen screen;
  screen.number = number;
  screen.type = type;
  return app.screens.InsertScreenSorted(std::move(screen));
}

}  // namespace orvek::model::sample
