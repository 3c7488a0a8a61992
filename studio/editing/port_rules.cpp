/*
 * Checks what the port and node dialogs chose against the model and driver, and converts a node's
 * Modbus settings between packed bytes and separate fields. ModbusChoiceOf unpacks a node into a
 * ModbusChoice and StoreModbusChoice packs it back, so the two must agree on every bit and port
 * index. Storing reaches beyond the node: broadcast settings and word orders belong to the port,
 * and tags are added to the project. Both store functions check values before changing anything,
 * and do nothing, successfully, when the node id is not found.
 */
#include "studio/editing/port_rules.h"

#include <algorithm>

#include "studio/editing/node_rules.h"
#include "studio/model/default_node_tags.h"
#include "studio/model/plc_catalogue.h"

namespace orvek::editing {
namespace {

using model::Port;

// Maps the port value to one of three slots: 1 gives 0, 3 gives 2. A value of 0 shares the first
// slot and one above 3 shares the last, so the index stays in range.
std::size_t FormatIndex(Port port) {
  return std::clamp<std::size_t>(static_cast<std::size_t>(port), 1, 3) - 1;
}

}  // namespace

// Everything but Com2 gives 0, so callers test for a serial port first, or they would reach COM1's
// entry.
std::size_t SerialPortIndex(Port port) { return port == Port::Com2 ? 1 : 0; }

bool HasModbusSettings(std::uint8_t protocol) {
  return RuleOf(protocol).settings == SpecificSettings::Modbus;
}

Status CheckPrinterBaudRate(const model::Application& app, Port port, int baud) {
  if (port == Port::Com2 && baud <= 1 && model::DriverObjectFolder(app.productId) == "Oki") {
    return Failure("Selected baud rate is not supported for COM2.");
  }
  return {};
}

Status CheckPlcBaudRate(const model::Application& app, int driver, int baud) {
  constexpr int k19200 = 2;
  constexpr int k187500 = 6;
  if (driver != 77) {
    if (baud == k187500) return Refusal{"This baud rate is not supported."};
    return {};
  }
  // True for the models that take only index 2 with driver 77; the others take index 6 as well.
  const bool onlyFast = app.productId == 721 ||
                        app.Display() == model::DisplayClass::Graphic800x600 ||
                        model::ModelHasEthernetPort(app.productId);
  if (onlyFast && baud != k19200) {
    return Refusal{
        "For selected model, Siemens-S7 300 protocol is supported with baudrate 19.2k only."};
  }
  if (!onlyFast && baud != k19200 && baud != k187500) {
    return Refusal{
        "For selected model, Siemens-S7 300 protocol is supported with baudrate 19.2k and 187.5k "
        "only"};
  }
  return {};
}

ModbusChoice ModbusChoiceOf(const model::Application& app, const model::NetworkNode& node) {
  ModbusChoice choice;
  const std::uint8_t settings = node.special[0];
  // The low six bits hold the register type plus one: a stored 4 reads as 3, and a stored 0 gives
  // -1, which is raised to 0.
  choice.registerType = std::clamp((settings & 0x3F) - 1, 0, 3);
  choice.broadcast = (settings & 0x80) != 0;
  choice.forceMultipleWrites = (settings & 0x40) != 0;
  // Low byte first: bytes 0x34 and 0x12 give 0x1234.
  choice.address = node.special[1] | node.special[2] << 8;
  if (node.port == Port::Com1 || node.port == Port::Com2) {
    choice.broadcastSettings = app.broadcast[SerialPortIndex(node.port)];
  }
  // Port::Own reads COM1's float order here, and StoreModbusChoice writes it there too.
  choice.floatOrder = model::PortDataFormat(app, node.port == Port::Own ? Port::Com1 : node.port);
  choice.integerOrder = app.portFormats.integerWordOrder[FormatIndex(node.port)];
  choice.byteOrder = app.portFormats.byteOrder[FormatIndex(node.port)];
  for (std::size_t at = 0; at < 4; ++at)
    choice.driveWords[at] = static_cast<int>(node.driveWordsB[at]);
  return choice;
}

Status StoreModbusChoice(model::Application& app, model::NodeId id, const ModbusChoice& choice) {
  model::NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr) return {};
  // Checked before anything is stored, so that a refusal and then Cancel leave the node as it was.
  if (choice.address < 1 || choice.address > 65535) return Failure("Invalid address");
  // Protocol 67 stores 4 whatever type was chosen, so it reads back as type 3.
  std::uint8_t settings =
      node->protocol == 67 ? 4 : static_cast<std::uint8_t>(choice.registerType + 1);
  if (choice.broadcast) settings |= 0x80;
  if (choice.forceMultipleWrites) settings |= 0x40;
  node->special[0] = settings;
  node->special[1] = static_cast<std::uint8_t>(choice.address & 0xFF);
  node->special[2] = static_cast<std::uint8_t>(choice.address >> 8);
  // Copied out because the calls below change the project; the node is looked up again before it
  // is written.
  const Port port = node->port;
  const std::uint8_t protocol = node->protocol;
  const std::uint8_t address = node->address;
  if (port == Port::Com1 || port == Port::Com2)
    app.broadcast[SerialPortIndex(port)] = choice.broadcastSettings;
  model::AddModbusAddressTag(app, id, static_cast<std::uint8_t>(settings & 0x3F),
                             static_cast<std::uint16_t>(choice.address));
  model::SetModbusTagDataFormat(
      app, choice.broadcast ? model::TagAccess::WriteOnly : model::TagAccess::ReadWrite);
  model::SetPortDataFormat(app, choice.floatOrder, port == Port::Own ? Port::Com1 : port);
  app.portFormats.integerWordOrder[FormatIndex(port)] = choice.integerOrder;
  app.portFormats.byteOrder[FormatIndex(port)] = choice.byteOrder;
  // With broadcast on, the drive words are neither stored nor given tags.
  if (protocol == 170 && !choice.broadcast) {
    model::NetworkNode* stored = app.nodes.Find(id);
    static constexpr const char* kNames[] = {"Control Word", "Reference Value", "Status Word",
                                             "Output frequency"};
    for (std::size_t at = 0; at < 4; ++at) {
      stored->driveWordsB[at] = static_cast<std::uint32_t>(choice.driveWords[at]);
      model::AddDriveParameterTag(app, choice.driveWords[at],
                                  at < 2 ? model::TagAccess::ReadWrite : model::TagAccess::ReadOnly,
                                  kNames[at], port, address);
    }
  }
  return {};
}

Status StoreMicroMasterWords(model::Application& app, model::NodeId id,
                             const std::array<int, 5>& words) {
  model::NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr) return {};
  // A separate pass, so that a bad last word leaves the earlier ones unstored.
  for (const int word : words) {
    if (word < 0 || word > 1999) return Failure("Each word must lie from 0 to 1999.");
  }
  for (std::size_t at = 0; at < words.size(); ++at) {
    node->driveWordsA[at] = static_cast<std::uint32_t>(words[at]);
    model::AddMicroMasterTags(app, words[at], model::TagAccess::ReadWrite);
  }
  return {};
}

}  // namespace orvek::editing
