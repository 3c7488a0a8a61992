#include "studio/editing/node_rules.h"

#include <algorithm>

#include "platform/os/text.h"
#include "studio/model/default_node_tags.h"
#include "studio/objects/builtin_screens.h"

namespace orvek::editing {
namespace {

using S = SpecificSettings;
constexpr const char* kBeckhoffRefusal = "BeckHoff ADS driver can be used with only one port.";
constexpr const char* kGasAnalyserRefusal = "Siemens Gas Analyser can be used with only one port.";

constexpr ProtocolRule kRules[] = {
    {.protocol = 2,
     .firstNodeAddress = 0,
     .closingNote = "Note that default PLC address for GE SNP PLC is 0.",
     .modelChangeable = true},
    {.protocol = 3, .onePerPort = true},
    {.protocol = 6,
     .firstNodeAddress = 0,
     .closingNote = "Note that default PLC address for Omron PLC is 0."},
    {.protocol = 7, .settings = S::SpecialData},
    {.protocol = 8, .onePerPort = true},
    {.protocol = 9, .interFrameDelay = true, .defaultPlcTags = true, .settings = S::Modbus},
    {.protocol = 15, .settings = S::SpecialData},
    {.protocol = 18, .onePerPort = true},
    {.protocol = 19, .onePerPort = true},
    {.protocol = 23, .onePerPort = true},
    {.protocol = 25,
     .firstNodeAddress = 0,
     .closingNote = "Note that default PLC address for Idec PLC is 0.",
     .settings = S::DataFormat},
    {.protocol = 29, .firstNodeAddress = 2},
    {.protocol = 37, .onePerPort = true},
    {.protocol = 39, .slave = true},
    {.protocol = 52, .onePerPort = true},
    {.protocol = 67, .interFrameDelay = true, .defaultPlcTags = true, .settings = S::Modbus},
    {.protocol = 77, .onePerPort = true, .firstNodeAddress = 2, .addressFixed = true},
    {.protocol = 90, .interFrameDelay = true, .defaultPlcTags = true, .settings = S::Modbus},
    {.protocol = 100, .interFrameDelay = true},
    {.protocol = 106,
     .firstNodeAddress = 0,
     .closingNote = "Note that default PLC address for GE SNP-X PLC is 0.",
     .modelChangeable = true},
    {.protocol = 108, .interFrameDelay = true},
    {.protocol = 112, .interFrameDelay = true},
    {.protocol = 115, .settings = S::SpecialData},
    {.protocol = 116, .onePerPort = true, .addressFixed = true},
    {.protocol = 131, .withoutIpAddress = true},
    {.protocol = 132, .defaultPlcTags = true, .settings = S::Modbus},
    {.protocol = 158, .interFrameDelay = true, .settings = S::MicroMaster},
    {.protocol = 170, .interFrameDelay = true, .defaultPlcTags = true, .settings = S::Modbus},
    {.protocol = 171, .popupScreens = true},
    {.protocol = 176, .singleSerialPort = kBeckhoffRefusal, .excludesOtherSerialPort = true},
    {.protocol = 178, .interFrameDelay = true, .singleSerialPort = kGasAnalyserRefusal},
    {.protocol = 180, .settings = S::MelsecQ},
    {.protocol = 181, .settings = S::MelsecQ},
    {.protocol = 183, .defaultPlcTags = true, .settings = S::Modbus},
};

// The closing notes name the PLCs in this order.
constexpr std::uint8_t kClosingNoteOrder[] = {25, 6, 2, 106};

constexpr ProtocolRule kCommon{};

Refusal Error(std::string text) { return Refusal{std::move(text), "Error"}; }

Port OtherSerialPort(Port port) { return port == Port::Com1 ? Port::Com2 : Port::Com1; }

/// The checks that do not depend on whether the node is new.
Status CheckNodeFields(const model::Application& app, std::uint8_t driver, const NodeFields& fields,
                       std::optional<std::uint8_t>& address) {
  const Port port = fields.port;
  if (port == Port::Com2) {
    if (app.nodes.IsDriverOnPort(77, Port::Com1) && model::UsesOkiProcessor(app.productId)) {
      return Refusal{"With S7300 PLC protocol defined on port1, no protocol is allowed on Port2."};
    }
  }
  if (port == Port::Com1 || port == Port::Com2) {
    const bool bigPanel = app.Display() == model::DisplayClass::Graphic800x600 ||
                          model::ModelHasEthernetPort(app.productId);
    for (const model::NetworkNode& other : app.nodes) {
      if (!other.IsPlc() || other.port != OtherSerialPort(port)) continue;
      const ProtocolRule& rule = RuleOf(other.protocol);
      if (rule.singleSerialPort == nullptr) continue;
      // The one protocol keeps every other off the second port, except on the panels that have
      // the processor for both.
      if (rule.excludesOtherSerialPort ? !bigPanel : other.protocol == driver) {
        return Refusal{rule.singleSerialPort};
      }
    }
  }
  const auto number = os::ParseInteger(fields.address);
  if (!number || *number < 0 || *number > 255) return Error("Node address is invalid.");
  if (driver == 26) {
    return Refusal{
        "Telemecanique PLC driver is not supported for V3 series products.\nHowever, you can use "
        "Unitelway PLC driver as a replacement for Telemecanique."};
  }
  if (driver == 112) {
    if (fields.modelIndex == 1 && *number > 10) {
      return Refusal{"For selected protocol node address should be within range ( 1 to 10 )"};
    }
    if (fields.modelIndex != 1 && *number > 32) {
      return Refusal{"For selected protocol node address should be within range ( 1 to 32 )"};
    }
  }
  if (driver == 39 && *number == 0) {
    return Refusal{
        "For Modbus slave protocol node address 0 is not allowed. Valid address range for this "
        "protocol is ( 1 to 255 )"};
  }
  address = static_cast<std::uint8_t>(*number);
  return {};
}

model::NodeTiming TimingOf(const NodeFields& fields) {
  model::NodeTiming timing = fields.timing;
  if (timing.responseTimeoutMs < 10) timing.responseTimeoutMs = 800;
  return timing;
}

void SetOwnAddressOn(model::NetworkNode& own, Port port, std::uint8_t address) {
  switch (port) {
    case Port::Com2:
      own.special[0] = address;
      break;
    case Port::Ethernet:
      own.special[1] = address;
      break;
    default:
      own.address = address;
      break;
  }
}

void AddGasAnalyserTags(model::Application& app, const os::Installation& installation,
                        model::NodeId node, std::uint8_t address) {
  (void)model::AddGasAnalyserTags(app, installation, "DefGasAnz.txt", node, address);
  if (const model::NetworkNode* own = app.nodes.FindOwnPanelNode()) {
    (void)model::AddGasAnalyserTags(app, installation, "DefOrvekGasAnz.txt", own->id, address);
  }
}

void AddDriverTags(model::Application& app, const os::Installation& installation,
                   const model::NetworkNode& node) {
  const ProtocolRule& rule = RuleOf(node.protocol);
  if (node.protocol == 101) model::AddFrequencyReferenceTag(app, node.port);
  if (node.protocol == 112) {
    model::AddIoModuleChannelTags(app, node.port, node.modelIndex, node.address - 1);
  }
  if (node.protocol == 109) model::AddDriveJogAndErrorTags(app, node.port);
  if (rule.defaultPlcTags) model::AddDefaultPlcTagsForNodes(app, node.protocol);
  if (node.protocol == 178) AddGasAnalyserTags(app, installation, node.id, node.address);
  model::AddNodeStatusTag(app, node.port, node.address);
  app.tags.SortTagList(app.nodes);
  if (rule.popupScreens) objects::CreateAlarmPopupScreen(app);
}

}  // namespace

const ProtocolRule& RuleOf(std::uint8_t protocol) {
  for (const ProtocolRule& rule : kRules) {
    if (rule.protocol == protocol) return rule;
  }
  return kCommon;
}

int AddressLimit(const model::Application& app, Port port, std::uint8_t protocol, int model) {
  if (protocol == 7) return 31;
  if (protocol == 112) return model == 1 ? 10 : 32;
  if (port == Port::Ethernet) return 255;
  if (model::IsLargeScreenModel(app.productId) || protocol == 39) return 255;
  if (protocol == 9) return 63;
  return 31;
}

std::string AddressRangeText(const model::Application& app, Port port, std::uint8_t protocol) {
  return os::Format("[ 0 to %d ]", AddressLimit(app, port, protocol, 1));
}

NodeFields ProposeNode(const model::Application& app, Port port) {
  NodeFields fields;
  fields.port = port;
  const int address = app.nodes.HighestAddressOnPort(port) + 1;
  fields.address = os::Format("%02d", address);
  fields.name = os::Format("Com%d : Node%d", static_cast<int>(port), address);
  return fields;
}

Result<model::NodeId> AddNode(model::Application& app, const os::Installation& installation,
                              const model::CatalogueEntry& driver, const NodeFields& fields) {
  const Port port = fields.port;
  const auto protocol = static_cast<std::uint8_t>(driver.driver);
  if (const model::NetworkNode* first = app.nodes.FindPlcNodeOnPort(port)) {
    if (RuleOf(first->protocol).slave) {
      return Refusal{
          "This port has slave protocol already defined.\nMultidropping with slave protocol is "
          "not allowed."};
    }
    if (RuleOf(first->protocol).onePerPort) {
      return Refusal{"Multinode is not supported for selected protocol."};
    }
  }
  if (os::Trim(fields.address).empty()) return Error("Node address is not defined.");
  const auto typed = os::ParseInteger(fields.address);
  if (typed && *typed >= 0 && *typed <= 255 &&
      !app.nodes.IsNodeAddressUnusedOnPort(static_cast<std::uint8_t>(*typed), port)) {
    return Error("Node address is already defined.");
  }
  if (fields.name.empty()) return Error("Node name is not defined.");
  if (!app.nodes.IsNodeNameUnusedOnPort(fields.name, port)) {
    return Error("Node name is already defined.");
  }
  std::optional<std::uint8_t> address;
  ORVEK_TRY(CheckNodeFields(app, protocol, fields, address));

  const auto models = model::ReadPlcModelList(installation, driver.driver);
  ORVEK_TRY(models);
  const bool firstOnPort = app.nodes.FindPlcNodeOnPort(port) == nullptr;
  model::NetworkNode node = model::ConstructNetworkNode(
      driver, *models, port, *address, fields.name, static_cast<std::uint8_t>(fields.modelIndex));
  const ProtocolRule& rule = RuleOf(protocol);
  model::NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (firstOnPort && rule.firstNodeAddress >= 0 && own != nullptr &&
      (port == Port::Com1 || port == Port::Com2)) {
    SetOwnAddressOn(*own, port, *address);
    node.address = static_cast<std::uint8_t>(rule.firstNodeAddress);
  }
  node.timing = TimingOf(fields);
  if (port == Port::Ethernet) {
    node.ipAddress = fields.ipAddress;
    node.tcpPort = fields.tcpPort;
  }
  if (protocol == 77 && own != nullptr) own->address = 1;
  model::NetworkNode& added = app.nodes.InsertNode(std::move(node));
  const model::NodeId id = added.id;
  app.unit.portFunctions[static_cast<std::size_t>(port) - 1] = formats::PortFunction::Plc;
  app.nodes.SortNodesByAddress();
  AddDriverTags(app, installation, *app.nodes.Find(id));
  return id;
}

Status ChangeNode(model::Application& app, const os::Installation& installation, model::NodeId id,
                  const NodeFields& fields) {
  model::NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr || node->IsOwn()) return {};
  if (os::Trim(fields.address).empty()) return Error("Node address is not defined.");
  if (fields.name.empty()) return Error("Node name is not defined.");
  NodeFields checked = fields;
  checked.port = node->port;
  std::optional<std::uint8_t> address;
  ORVEK_TRY(CheckNodeFields(app, node->protocol, checked, address));
  if (!RuleOf(node->protocol).modelChangeable && fields.modelIndex != node->modelIndex) {
    return Refusal{"Node change across PLC models is not allowed."};
  }
  if (*address != node->address && !app.nodes.IsNodeAddressUnusedOnPort(*address, node->port)) {
    return Error("Node address is already defined.");
  }
  // The name must be free on the node's own port, whichever that is.
  if (fields.name != node->name && !app.nodes.IsNodeNameUnusedOnPort(fields.name, node->port)) {
    return Error("Node name is already defined.");
  }
  const auto models = model::ReadPlcModelList(installation, node->protocol);
  if (models) {
    node->definitionFile = models->definitionFile;
    node->modelNames = models->modelNames;
    node->type = models->nodeType == 2 ? model::NodeType::PlcWithSpecialData : model::NodeType::Plc;
  }
  node->modelIndex = static_cast<std::uint8_t>(fields.modelIndex);
  node->registerLength =
      model::GetRegisterLengthDigit(installation, node->protocol, node->modelIndex);
  node->address = *address;
  node->name = fields.name.substr(0, model::kMaxNodeNameLength);
  node->timing = TimingOf(fields);
  if (node->port == Port::Ethernet) {
    node->ipAddress = fields.ipAddress;
    node->tcpPort = fields.tcpPort;
  }
  const Port port = node->port;
  const std::uint8_t protocol = node->protocol;
  app.nodes.SortNodesByAddress();
  if (protocol == 178) AddGasAnalyserTags(app, installation, id, *address);
  model::AddNodeStatusTag(app, port, *address);
  app.tags.SortTagList(app.nodes);
  return {};
}

Status SetOwnAddresses(model::Application& app, const std::array<std::uint8_t, 3>& addresses) {
  model::NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return {};
  constexpr Port kPorts[] = {Port::Com1, Port::Com2, Port::Ethernet};
  constexpr const char* kAddressTaken[] = {"This Node-address is already defined for Com1",
                                           "This Node-address is already defined for Com2",
                                           "This Node-address is already defined for Com3"};
  for (std::size_t at = 0; at < 3; ++at) {
    if (app.nodes.NodeAddressUsedOnPort(addresses[at], kPorts[at])) {
      return Refusal{kAddressTaken[at]};
    }
  }
  // Stored only after every check passed, so that a refusal leaves all three as they were.
  for (std::size_t at = 0; at < 3; ++at) SetOwnAddressOn(*own, kPorts[at], addresses[at]);
  app.nodes.SortNodesByAddress();
  app.tags.SortTagList(app.nodes);
  return {};
}

Result<model::NodeId> SaveOlderNode(model::Application& app, const os::Installation& installation,
                                    const model::CatalogueEntry& driver, const NodeFields& fields,
                                    model::NodeId editing) {
  const bool ev3 = false;
  const auto typed = os::ParseInteger(os::Trim(fields.address));
  if (os::Trim(fields.address).empty()) return Error("Node address is not defined.");
  if (!typed || *typed < 1 || *typed > 255) return Error("Node address is invalid.");
  const auto address = static_cast<std::uint8_t>(*typed);
  if (!app.nodes.IsNodeAddressUnused(address, Port::Own, ev3, editing)) {
    return Error("Node address is already defined.");
  }
  if (fields.name.empty()) return Error("Node name is not defined.");
  if (!app.nodes.IsNodeNameUnused(fields.name, editing)) {
    return Error("Node name is already defined.");
  }
  model::NetworkNode* edited = app.nodes.Find(editing);
  const bool own = edited != nullptr && edited->IsOwn();
  if (!own && driver.driver == 39 && fields.modelIndex == 2) {
    return Error("Selected PLC model is supported for Ev3 series products only.");
  }
  if (edited != nullptr) {
    edited->address = address;
    edited->name = fields.name.substr(0, model::kMaxNodeNameLength);
    if (!own) {
      const auto models = model::ReadPlcModelList(installation, driver.driver);
      ORVEK_TRY(models);
      model::NetworkNode fresh =
          model::ConstructNetworkNode(driver, *models, Port::Own, address, edited->name,
                                      static_cast<std::uint8_t>(fields.modelIndex));
      edited->type = fresh.type;
      edited->protocol = fresh.protocol;
      edited->modelIndex = fresh.modelIndex;
      edited->registerLength = fresh.registerLength;
      if (fresh.type == model::NodeType::PlcWithSpecialData) edited->special = fresh.special;
      edited->definitionFile = fresh.definitionFile;
      edited->plcName = fresh.plcName;
      edited->modelNames = fresh.modelNames;
    }
    app.nodes.SortNodesByAddress();
    app.tags.SortTagList(app.nodes);
    return editing;
  }
  if (app.nodes.size() >= kMaxOlderNodes) return Error("More than 255 nodes not allowed.");
  const auto models = model::ReadPlcModelList(installation, driver.driver);
  ORVEK_TRY(models);
  model::NetworkNode node =
      model::ConstructNetworkNode(driver, *models, Port::Own, address, fields.name,
                                  static_cast<std::uint8_t>(fields.modelIndex));
  const model::NodeId id = app.nodes.InsertNode(std::move(node)).id;
  if (driver.driver == 77) {
    if (model::NetworkNode* panel = app.nodes.FindOwnPanelNode()) panel->address = 1;
    app.nodes.SortNodesByAddress();
  }
  if (driver.driver == 69) {
    (void)model::AddDefaultNodeTagsFromFile(app, installation, "DefRtp.txt", id);
    if (const model::NetworkNode* panel = app.nodes.FindOwnPanelNode()) {
      (void)model::AddDefaultNodeTagsFromFile(app, installation, "DefOrvekRtp.txt", panel->id);
    }
  }
  app.tags.SortTagList(app.nodes);
  return id;
}

std::vector<std::string> ClosingNotes(const model::Application& app) {
  std::vector<std::string> notes;
  for (const std::uint8_t protocol : kClosingNoteOrder) {
    const bool shown = std::any_of(app.nodes.begin(), app.nodes.end(), [&](const auto& node) {
      return node.protocol == protocol && node.address != 0 &&
             (node.port == Port::Com1 || node.port == Port::Com2);
    });
    if (shown) notes.push_back(RuleOf(protocol).closingNote);
  }
  if (app.unit.portFunctions[0] == formats::PortFunction::Plc &&
      app.unit.portFunctions[1] == formats::PortFunction::Plc) {
    notes.push_back(
        "Both ports are defined to communicate with external devices. To download configuration "
        "data from the IBM PC, simply disconnect the device connected to either of the ports.");
  }
  return notes;
}

std::optional<std::array<std::uint8_t, 4>> ParseIpAddress(std::string_view text) {
  const std::vector<std::string_view> parts = os::Split(os::Trim(text), '.');
  if (parts.size() != 4) return std::nullopt;
  std::array<std::uint8_t, 4> ip = {};
  for (std::size_t at = 0; at < 4; ++at) {
    const auto number = os::ParseInteger(parts[at]);
    if (parts[at].empty() || !number || *number < 0 || *number > 255) return std::nullopt;
    ip[at] = static_cast<std::uint8_t>(*number);
  }
  return ip;
}

SpecificSettings SpecificSettingsOf(const model::NetworkNode& node) {
  const SpecificSettings settings = RuleOf(node.protocol).settings;
  if (settings == SpecificSettings::Modbus || settings == SpecificSettings::None) return settings;
  if (node.type == model::NodeType::PlcWithSpecialData) return SpecificSettings::SpecialData;
  return settings;
}

TimingControls TimingControlsOf(std::uint8_t protocol) {
  if (RuleOf(protocol).slave) return {.interFrameDelay = false, .timeoutAndRetries = false};
  return {.interFrameDelay = RuleOf(protocol).interFrameDelay, .timeoutAndRetries = true};
}

}  // namespace orvek::editing
