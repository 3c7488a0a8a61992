/*
 * Creates the tags that come with a node, in the panel's own node or in the node itself, with
 * addresses computed from port, module and number or read from a text file. The usual path is to
 * find the node, return quietly if there is none, build Tag records, add them through
 * AddDefaultTag or AddInto, and sort the tag list if something was added. The own node's tags use
 * D, B, S and s addresses, while Modbus tags begin with the digit of their register type.
 */
#include "studio/model/default_node_tags.h"

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/text.h"
#include "studio/model/drivers.h"
#include "studio/model/system_tags.h"

namespace orvek::model {

namespace {

/// The drivers whose nodes carry a Modbus communication tag.
bool IsModbusType(std::uint8_t driver) {
  // Gates both Modbus tag functions. kModbus183 is absent: it counts only as `currentDriver` in
  // AddDefaultPlcTagsForNodes.
  return driver == drivers::kModbusRtuMaster || driver == drivers::kModbus67 ||
         driver == drivers::kModbus90 || driver == drivers::kModbus132 ||
         driver == drivers::kModbus170;
}

int PortNumber(Port port) { return static_cast<int>(port); }

Tag OwnTag(const NetworkNode& own, DataKind kind, TagAccess access, std::string address,
           std::string name, std::uint8_t bit = 0) {
  // `address` must not be empty, as its first character becomes the prefix: D0030 gives D. Taken
  // here because the call below moves the address away.
  const std::string prefix(1, address.front());
  return InitTagRecord(kind, access, std::move(address), bit, std::move(name),
                       kind == DataKind::Register ? 2 : 0, 0, own, prefix, {});
}

/// The flag of a default tag's own block.
char FlagOf(DataKind kind) { return kind == DataKind::Coil ? '1' : '2'; }

// Takes the collected result of a batch, so the list is sorted once at the end and not at all if
// nothing changed.
void SortIfAdded(Application& app, bool added) {
  if (added) app.tags.SortTagList(app.nodes);
}

/// The rows of the remote I/O modules' channels: count and first number of each group.
struct ChannelGroup {
  // 0 means no channels in this direction; `first` then has no effect.
  int count = 0;
  int first = 0;
};
struct ModuleChannels {
  bool registers = false;
  ChannelGroup inputs;
  ChannelGroup outputs;
};

// `n` counts modules from 0, and every port but Com1 takes the second base. Model 1 with n = 2 has
// its 13 inputs at 230 to 242 on Com1 and at 260 to 272 elsewhere. An unknown model gives counts
// of 0 and so no tags.
ModuleChannels ChannelsOf(int model, int n, bool port1) {
  switch (model) {
    case 1:
      return {true, {13, 100 * n + (port1 ? 30 : 60)}, {5, 100 * n + (port1 ? 49 : 80)}};
    case 2:
      // Each module spans 64 coils: with n = 1 on Com1, inputs are B0064 to B0079 and outputs
      // B0096 to B0103. The second base is 2048 = 64 * 32, so Com1 stays below it up to n = 31.
      return {false, {16, 64 * n + (port1 ? 0 : 2048)}, {8, 64 * n + (port1 ? 32 : 2080)}};
    case 3:
      return {false, {16, 64 * n + (port1 ? 0 : 2048)}, {12, 64 * n + (port1 ? 32 : 2080)}};
    case 4:
      return {false, {0, 0}, {32, 64 * n + (port1 ? 32 : 2080)}};
    case 5:
      // Ten registers a module: n = 3 on Com1 gives inputs D0330 to D0333 and outputs D0335 and
      // D0336. Com1 stays below 650 up to n = 34.
      return {true, {4, 10 * n + (port1 ? 300 : 650)}, {2, 10 * n + (port1 ? 305 : 655)}};
    case 6:
      return {true, {8, 10 * n + (port1 ? 300 : 650)}, {0, 0}};
    default:
      return {};
  }
}

/// Every channel tag of a module, inputs first. `local` gives them the names of the panel's own
/// channels instead of the module's.
std::vector<Tag> ChannelTags(const NetworkNode& own, Port port, int model, int n,
                             bool local = false) {
  const bool port1 = port == Port::Com1;
  const int p = port1 ? 1 : PortNumber(port);
  const int address = n + 1;
  const ModuleChannels module = ChannelsOf(model, n, port1);
  std::vector<Tag> tags;
  for (const bool input : {true, false}) {
    const ChannelGroup group = input ? module.inputs : module.outputs;
    for (int k = 1; k <= group.count; ++k) {
      // `k` starts at 1, hence the - 1. Model 1 with n = 0 on Com1 runs from D0030 to D0042 for
      // its inputs, and the last is named "Digital I/P 1 for Com 1 Node 01".
      const int number = group.first + k - 1;
      const TagAccess access = input ? TagAccess::ReadOnly : TagAccess::ReadWrite;
      if (module.registers) {
        // The last register of model 1 in each direction carries the digital channels.
        const bool digital = model == 1 && k == group.count;
        const char* format = input ? (digital ? "Digital I/P %d for Com %d Node %02d"
                                              : "Analog I/P %d for Com %d Node %02d")
                                   : (digital ? "Digital O/P %d for Com %d Node %02d"
                                              : "Analog O/P %d for Com %d Node %02d");
        // Only the names change, so local and module tags claim the same addresses. These formats
        // use just the first of the three values passed below.
        if (local) {
          format = input ? (digital ? "Digital i/p %d" : "Analog i/p %01d")
                         : (digital ? "Digital o/p %d" : "Analog o/p %01d");
        }
        tags.push_back(OwnTag(own, DataKind::Register, access, os::Format("D%04d", number),
                              os::Format(format, digital ? 1 : k, p, address)));
      } else {
        const char* format = input ? "Input Channel %d for Com %d Node %02d"
                                   : "Output Channel %d for Com %d Node %02d";
        if (local) format = input ? "Input Channel %d" : "Output Channel %d";
        tags.push_back(OwnTag(own, DataKind::Coil, access, os::Format("B%04d", number),
                              os::Format(format, k, p, address)));
      }
    }
  }
  return tags;
}

/// The block of a node whose start begins with `letter` and holds the register `number`.
PlcBlock* FindBlockHolding(NetworkNode& node, char letter, int number) {
  for (PlcBlock& block : node.blocks) {
    if (block.start.empty() || block.start.front() != letter) continue;
    const std::int64_t start = os::LeadingInteger(std::string_view(block.start).substr(1));
    // The end is exclusive: start 20 and size 16 hold 20 to 35, but not 36.
    if (number >= start && number < start + block.size) return &block;
  }
  return nullptr;
}

/// Adds the tag into `block`, or a new block of `size`, unless such a tag is there.
bool AddInto(Application& app, NetworkNode& node, Tag tag, PlcBlock* block, char flag,
             std::uint8_t size) {
  tag.node = node.id;
  if (FindTagByAddressWithSelect(app, tag) != nullptr) return false;
  if (block != nullptr) {
    // Joining leaves the block's start and size alone, so the caller must pass a block that covers
    // the address, as FindBlockHolding finds it. `flag` and `size` matter only for a new block.
    tag.block = block->id;
    app.tags.InsertTagSorted(std::move(tag), app.nodes);
    return true;
  }
  return AddDefaultTag(app, node, std::move(tag), flag, size, false, "Block") != nullptr;
}

}  // namespace

void AddNodeStatusTag(Application& app, Port port, std::uint8_t address) {
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  int registerNumber = 0;
  int bit = 0;
  if (port == Port::Com1 || port == Port::Com2 || port == Port::Ethernet) {
    // A register holds 16 nodes and a port has 16 registers, enough for addresses 0 to 255. Port
    // number 2 and address 37 give 37 / 16 + 64 + 16 = 82 and bit 5.
    registerNumber = address / 16 + 64 + 16 * (PortNumber(port) - 1);
    bit = address % 16;
  }
  Tag tag =
      OwnTag(*own, DataKind::RegisterBit, TagAccess::ReadOnly, os::Format("S%04d", registerNumber),
             os::Format("Status tag : Com%0d : Node address %03d", PortNumber(port), address),
             static_cast<std::uint8_t>(bit));
  tag.registerPrefix = "S";
  SortIfAdded(app, AddDefaultTag(app, *own, std::move(tag), '2', 1, true) != nullptr);
}

void AddFrequencyReferenceTag(Application& app, Port port) {
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  const bool port1 = port == Port::Com1;
  Tag tag = OwnTag(*own, DataKind::Register, TagAccess::ReadWrite,
                   port1 ? os::Format("D%04d", 999) : "D0998",
                   port1 ? "External frequency ref:Com1" : "External frequency ref:COM2");
  SortIfAdded(app, AddDefaultTag(app, *own, std::move(tag), '2') != nullptr);
}

void AddIoModuleChannelTags(Application& app, Port port, int model, int n) {
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  bool added = false;
  for (Tag& tag : ChannelTags(*own, port, model, n)) {
    // Read into a variable first, so that the flag does not depend on whether the tag has already
    // been moved from.
    const char flag = FlagOf(tag.kind);
    // The call stands left of ||, because with `added` first the loop would add nothing more after
    // its first success.
    added = AddDefaultTag(app, *own, std::move(tag), flag) != nullptr || added;
  }
  SortIfAdded(app, added);
}

void AddLocalIoChannelTags(Application& app, Port port, int model, int n) {
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  bool added = false;
  for (Tag& tag : ChannelTags(*own, port, model, n, true)) {
    const char flag = FlagOf(tag.kind);
    added = AddDefaultTag(app, *own, std::move(tag), flag) != nullptr || added;
  }
  SortIfAdded(app, added);
}

bool HasIoModuleChannelTags(const Application& app, Port port, int model, int n) {
  const NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return false;
  // One match is enough, so a module that has lost some of its tags still counts as having them.
  for (const Tag& tag : ChannelTags(*own, port, model, n)) {
    if (FindTagByAddressWithSelect(app, tag) != nullptr) return true;
  }
  return false;
}

void AddDriveJogAndErrorTags(Application& app, Port port) {
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  const bool port1 = port == Port::Com1;
  Tag error =
      OwnTag(*own, DataKind::Register, TagAccess::ReadOnly, os::Format("S%04d", port1 ? 8 : 9),
             port1 ? "Error Code of Xtradrive : Port1" : "Error Code of Xtradrive : Port2");
  // The case of the letter matters: lowercase s for this coil, uppercase S for the register above.
  // OwnTag passes it on as the prefix.
  Tag jog =
      OwnTag(*own, DataKind::Coil, TagAccess::ReadWrite, os::Format("s%04d", port1 ? 11 : 13),
             port1 ? "Start/Stop Jog of XtraDrive : Port1" : "Start/Stop Jog of XtraDrive : Port2");
  jog.typeByte = 1;
  AddDefaultTag(app, *own, std::move(error), '2');
  AddDefaultTag(app, *own, std::move(jog), '3');
  app.tags.SortTagList(app.nodes);
}

void AddDefaultPlcTagsForNodes(Application& app, std::uint8_t currentDriver) {
  bool added = false;
  for (NetworkNode& node : app.nodes) {
    if (!node.IsPlc() || !IsModbusType(node.protocol)) continue;
    // A kModbus67 node with a register type other than 4 loses its data here, so the next check
    // lets it through and it gets the default tag.
    if (node.protocol == drivers::kModbus67 && ModbusTag::Of(node).registerType != 4)
      node.special = {};
    if (node.special != std::array<std::uint8_t, 3>{}) continue;
    // The second model of these drivers reads every register alone.
    const bool singleRegisters =
        node.modelIndex == 2 &&
        (node.protocol == drivers::kModbusRtuMaster || node.protocol == drivers::kModbus132 ||
         node.protocol == drivers::kModbus170 || node.protocol == drivers::kModbus67 ||
         currentDriver == drivers::kModbus183);
    const std::string address = os::Format("4%05d", 20);
    Tag tag = InitTagRecord(DataKind::Register, TagAccess::ReadWrite, address, 0,
                            os::Format("PLC tag %s for Com %d Node %02d", address.c_str(),
                                       PortNumber(node.port), node.address),
                            2, 0, node, "4", {});
    added = AddInto(app, node, std::move(tag), nullptr, '2', singleRegisters ? 1 : 16) || added;
    node.type = NodeType::PlcWithSpecialData;
    // Type 4 and number 20, as in 400020. It is set even if the tag was there already, and being
    // nonzero it is what the check above looks for on a later run.
    node.special = {4, 20, 0};
  }
  SortIfAdded(app, added);
}

void AddModbusAddressTag(Application& app, NodeId id, std::uint8_t registerType,
                         std::uint16_t number) {
  NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr || !IsModbusType(node->protocol)) return;
  const char digit = ModbusTag{.registerType = registerType}.Digit();
  // The number 0 means that the type has no digit. It is not the character '0', which is a valid
  // coil digit.
  if (digit == 0) return;
  // Five places hold any 16-bit number, so the address has six characters: '4' and 25 give 400025.
  const std::string address = os::Format("%c%05d", digit, number);
  const std::string name = os::Format("PLC Tag %s for Com %d Node %02d", address.c_str(),
                                      PortNumber(node->port), node->address);
  bool added = false;
  if (digit == '0' || digit == '1') {
    Tag tag = InitTagRecord(DataKind::Coil, TagAccess::ReadWrite, address, 0, name, 0, 0, *node,
                            std::string(1, digit), {});
    added = AddInto(app, *node, std::move(tag), nullptr, '1', 1);
  } else {
    // Narrower than the test in AddDefaultPlcTagsForNodes: kModbus67 is not listed, so a new block
    // for it has 16 registers.
    const bool single = node->modelIndex == 2 && (node->protocol == drivers::kModbusRtuMaster ||
                                                  node->protocol == drivers::kModbus132 ||
                                                  node->protocol == drivers::kModbus170);
    Tag tag = InitTagRecord(DataKind::Register, TagAccess::ReadWrite, address, 0, name, 2, 0, *node,
                            std::string(1, digit), {});
    // 400025 joins a block that starts at 400020 with size 16, while 400036 opens a new one. The
    // coils above do not search for a block.
    added = AddInto(app, *node, std::move(tag), FindBlockHolding(*node, digit, number), '2',
                    single ? 1 : 16);
  }
  SortIfAdded(app, added);
}

namespace {

void AddOwnDataRegister(Application& app, int number, TagAccess access, std::string name) {
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  Tag tag =
      OwnTag(*own, DataKind::Register, access, os::Format("%c%04d", 'D', number), std::move(name));
  // Uses a D block that already covers the number, or else opens one of size 1.
  SortIfAdded(app, AddInto(app, *own, std::move(tag), FindBlockHolding(*own, 'D', number), '2', 1));
}

}  // namespace

void AddMicroMasterTags(Application& app, int number, TagAccess access) {
  AddOwnDataRegister(app, number, access, os::Format("Tag D%04d ", number));
}

void AddDriveParameterTag(Application& app, int number, TagAccess access, std::string_view name,
                          Port port, std::uint8_t nodeAddress) {
  // Any port but Com1 is named Com2. The closing space belongs to the name, as in "Control Word
  // for Com1 Node address 3 ".
  const char* format =
      port == Port::Com1 ? "%s for Com1 Node address %d " : "%s for Com2 Node address %d ";
  AddOwnDataRegister(app, number, access,
                     os::Format(format, std::string(name).c_str(), nodeAddress));
}

void AddDriveParameterTags(Application& app, const std::array<int, 4>& numbers, Port port,
                           std::uint8_t nodeAddress) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // The index pairs `numbers` with kDriveParameterNames, so both must keep the same order; the
    // access switches after the second entry.
    AddDriveParameterTag(app, numbers[i], i < 2 ? TagAccess::ReadWrite : TagAccess::ReadOnly,
                         kDriveParameterNames[i], port, nodeAddress);
  }
}

namespace {

/// A line of a device tag file: address, name, bytes and kind, perhaps after a node address.
struct DeviceLine {
  int nodeAddress = -1;
  std::string address;
  std::string name;
  std::uint8_t bytes = 0;
  char kind = '2';
};

std::vector<DeviceLine> ReadDeviceLines(std::string_view text, bool withNode) {
  std::vector<DeviceLine> lines;
  for (const std::string_view line : os::Lines(text)) {
    // An empty line ends the list and nothing after it is read, whereas a malformed line is only
    // skipped.
    if (line.empty()) break;
    std::vector<std::string_view> fields = os::Split(line, '|');
    std::size_t at = 0;
    DeviceLine parsed;
    if (withNode) {
      if (fields.empty()) continue;
      parsed.nodeAddress = static_cast<std::uint8_t>(os::LeadingInteger(fields[at++]));
    }
    // `at` is 1 after a node column, so five fields are needed then and four otherwise:
    // "3|D0010|Flow|2|2" gives node address 3, address D0010, name Flow, 2 bytes and kind '2'.
    if (fields.size() < at + 4) continue;
    parsed.address = std::string(os::Trim(fields[at]).substr(0, kMaxAddressLength));
    parsed.name = std::string(os::Trim(fields[at + 1]).substr(0, kMaxTagNameLength));
    parsed.bytes = static_cast<std::uint8_t>(os::LeadingInteger(fields[at + 2]));
    const std::string_view kind = os::Trim(fields[at + 3]);
    parsed.kind = kind.empty() ? '2' : kind.front();
    // AddFromFile takes the first character of the address and casts the kind to DataKind, so an
    // empty address or another kind must not get through.
    if (parsed.address.empty() ||
        (parsed.kind != '1' && parsed.kind != '2' && parsed.kind != '3')) {
      continue;
    }
    lines.push_back(std::move(parsed));
  }
  return lines;
}

// The presence of `nodeAddress` says that the file has a node column, and its value selects the
// lines. An unknown `id` returns success before the file is opened.
Status AddFromFile(Application& app, const os::Installation& installation, std::string_view file,
                   NodeId id, std::optional<std::uint8_t> nodeAddress, std::string_view failure) {
  NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr) return {};
  const Result<std::string> text = os::ReadTextFile(installation.Resolve(file));
  if (!text) return Failure(std::string(failure));
  bool added = false;
  for (const DeviceLine& line : ReadDeviceLines(*text, nodeAddress.has_value())) {
    if (nodeAddress && line.nodeAddress != *nodeAddress) continue;
    const auto kind = static_cast<DataKind>(line.kind);
    Tag tag = InitTagRecord(kind, TagAccess::ReadWrite, line.address, 0, line.name, line.bytes, 0,
                            *node, std::string(1, line.address.front()), {});
    // A 4-byte value gets a block of size 2, any other a block of size 1.
    added =
        AddDefaultTag(app, *node, std::move(tag), line.kind, line.bytes == 4 ? 2 : 1) != nullptr ||
        added;
  }
  SortIfAdded(app, added);
  return {};
}

}  // namespace

Status AddDefaultNodeTagsFromFile(Application& app, const os::Installation& installation,
                                  std::string_view file, NodeId node) {
  return AddFromFile(app, installation, file, node, std::nullopt,
                     "Error in opening file 'DefRtp.txt'");
}

Status AddGasAnalyserTags(Application& app, const os::Installation& installation,
                          std::string_view file, NodeId node, std::uint8_t address) {
  // `node` is the id of the node that receives the tags; `address` only selects lines and must
  // match the file's first column.
  return AddFromFile(app, installation, file, node, address,
                     "Error in opening file '" + std::string(file) + "'");
}

}  // namespace orvek::model
