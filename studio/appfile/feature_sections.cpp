#include "studio/appfile/feature_sections.h"

#include <algorithm>

#include "formats/feature_records.h"
#include "studio/model/drivers.h"
#include "studio/model/languages.h"

namespace orvek::appfile {

using formats::Port;
using Need = FieldLimits::Need;

namespace {

constexpr std::uint8_t kDriverDrive158 = 158;
constexpr std::uint8_t kDriverDrive170 = 170;
constexpr Port kBroadcastPorts[] = {Port::Com1, Port::Com2};
constexpr Port kAllPorts[] = {Port::Own, Port::Com1, Port::Com2, Port::Ethernet};
/// What a name in the tag name section may have, and what a tag keeps of it.
constexpr std::size_t kLongestStoredTagName = 50;
constexpr std::size_t kLongestStoredScreenName = model::kMaxScreenNameLength;

bool IsBroadcastNode(const model::NetworkNode& node) {
  return (node.protocol == formats::kPlcModbusRtuMaster || node.protocol == kDriverDrive170) &&
         (node.special[0] & formats::PlcDescriptor::kBroadcast) != 0;
}

/// The port whose first PLC node broadcasts, or none.
bool PortBroadcasts(const model::Application& app, Port port) {
  const model::NetworkNode* node = app.nodes.FindPlcNodeOnPort(port);
  return node != nullptr && IsBroadcastNode(*node);
}

std::vector<const model::NetworkNode*> Code170Nodes(const model::Application& app) {
  std::vector<const model::NetworkNode*> nodes;
  for (const Port port : kBroadcastPorts) {
    for (const model::NetworkNode& node : app.nodes) {
      if (node.port == port && node.protocol == kDriverDrive170 && !IsBroadcastNode(node)) {
        nodes.push_back(&node);
      }
    }
  }
  return nodes;
}

bool IsMelsecNode(const model::NetworkNode& node) {
  return node.protocol == model::drivers::kMelsecEthernet ||
         node.protocol == model::drivers::kMelsecSerial;
}

void CountedText(ByteWriter& out, std::string_view text) {
  out.U8(static_cast<std::uint8_t>(text.size()));
  out.Text(text);
}

/// A counted text, or none when it is longer than `longest`; it is read past either way.
std::optional<std::string> ReadCountedText(ByteReader& in, std::size_t longest) {
  std::string text = in.Text(in.U8());
  if (text.size() > longest) return std::nullopt;
  return text;
}

std::vector<const model::Tag*> TagsOfNode(const model::Application& app,
                                          const model::NetworkNode& node) {
  std::vector<const model::Tag*> tags;
  for (const model::Tag& tag : app.tags) {
    const model::NetworkNode* owner = app.GetTagNode(tag);
    if (owner != nullptr && owner->port == node.port && owner->address == node.address) {
      tags.push_back(&tag);
    }
  }
  return tags;
}

std::string_view StoredTagName(const model::Tag& tag) {
  return std::string_view(tag.name).substr(0, model::kMaxTagNameLength);
}

}  // namespace

void WriteLanguageSection(WriteContext& context, ByteWriter& out) {
  const model::Application& app = context.app;
  formats::LanguageSection section;
  for (std::size_t slot = 0; slot < formats::kLanguageSlots; ++slot) {
    const std::string& name = app.unit.languageNames[slot];
    const std::u16string wide(name.begin(), name.end());
    section.languageIds[slot] = name.empty() ? 0 : model::GetLanguageId(wide).value_or(0);
    section.options[slot] = app.languageFlags[slot];
  }
  out.Record(section);
}

Status ReadLanguageSection(ReadContext& context, ByteReader& in) {
  model::UnitSettings& unit = context.app.unit;
  for (std::size_t slot = 0; slot < formats::kLanguageSlots; ++slot) {
    const std::uint32_t id = in.U32();
    if (id == 0) continue;
    const auto name =
        id > 0xFFFF ? std::nullopt : model::GetLanguageName(static_cast<std::uint16_t>(id));
    unit.languageNames[slot] = name ? model::ToProjectText(*name) : "";
    unit.languageValues[slot] = 0;
  }
  if (context.revision >= formats::kFirstRevisionWithLanguageOptions) {
    for (std::size_t slot = 0; slot < formats::kLanguageSlots; ++slot) {
      context.app.languageFlags[slot] = in.U8() != 0 ? 1 : 0;
    }
  }
  // The section is the ids alone before the option bytes came: what is left over is damage.
  if (!in.Ok() || !in.AtEnd()) return Damaged();
  return {};
}

void WriteTagNameSection(WriteContext& context, ByteWriter& out) {
  const model::Application& app = context.app;
  if (!app.unit.downloadTagNames) return;
  for (const Port port : kAllPorts) {
    ByteWriter nodes = Beside(out);
    std::uint16_t nodeCount = 0;
    for (const model::NetworkNode& node : app.nodes) {
      if (node.port != port) continue;
      ++nodeCount;
      const auto tags = TagsOfNode(app, node);
      ByteWriter names = Beside(out);
      for (const model::Tag* tag : tags) CountedText(names, StoredTagName(*tag));
      nodes.U16(
          context.limits.Word(4 + names.Size(), Need::Panel, "The bytes of a node's tag names"));
      nodes.U16(node.address);
      nodes.U16(context.limits.Word(tags.size(), Need::Panel, "The tag names of a node"));
      Append(nodes, names);
    }
    out.U8(static_cast<std::uint8_t>(port));
    out.U16(context.limits.Word(2 + nodes.Size(), Need::Panel, "The bytes of a port's tag names"));
    out.U16(nodeCount);
    Append(out, nodes);
  }
  for (const model::Screen& screen : app.screens) CountedText(out, screen.name);
}

Status ReadTagNameSection(ReadContext& context, ByteReader& in, std::uint8_t layout) {
  model::Application& app = context.app;
  const auto takeTagName = [&in](model::Tag& tag) {
    if (const auto name = ReadCountedText(in, kLongestStoredTagName)) {
      tag.name = name->substr(0, model::kMaxTagNameLength);
    }
  };
  if (layout == formats::UnitSettingsBlock::kCurrent) {
    for (const Port port : kAllPorts) {
      in.Skip(sizeof(formats::PortNames));
      for (const model::NetworkNode& node : app.nodes) {
        if (node.port != port) continue;
        in.Skip(sizeof(formats::NodeNames));
        for (const model::Tag* tag : TagsOfNode(app, node)) {
          takeTagName(*app.FindTag(tag->id));
        }
      }
    }
  } else if (layout == 1) {
    in.Skip(2);
    in.Skip(2 * std::size_t{in.U16()});
    for (const Port port : kAllPorts) {
      for (model::Tag& tag : app.tags) {
        const model::NetworkNode* node = app.GetTagNode(tag);
        if (node != nullptr && node->port == port) takeTagName(tag);
      }
    }
  } else {
    for (model::Tag& tag : app.tags) takeTagName(tag);
  }
  for (model::Screen& screen : app.screens) {
    if (const auto name = ReadCountedText(in, kLongestStoredScreenName)) screen.name = *name;
  }
  if (!in.Ok()) return Damaged();
  return {};
}

void WriteBroadcastSection(WriteContext& context, ByteWriter& out) {
  const model::Application& app = context.app;
  for (std::size_t i = 0; i < std::size(kBroadcastPorts); ++i) {
    if (!PortBroadcasts(app, kBroadcastPorts[i])) continue;
    const model::BroadcastSettings& settings = app.broadcast[i];
    out.Record(formats::BroadcastRecord{
        .enableCoil = static_cast<std::uint16_t>(settings.enableBit),
        .countIsInRegister = settings.blockType,
        .count = static_cast<std::uint16_t>(settings.blockType == 0 ? settings.registerCount
                                                                    : settings.countRegister),
        .area = static_cast<formats::BroadcastArea>(settings.modbusTag),
        .modbusAddress = static_cast<std::uint16_t>(settings.modbusAddress),
        .firstDataRegister = static_cast<std::uint16_t>(settings.dataAddress)});
  }
}

Status ReadBroadcastSection(ReadContext& context, ByteReader& in) {
  model::Application& app = context.app;
  for (std::size_t i = 0; i < std::size(kBroadcastPorts); ++i) {
    if (!PortBroadcasts(app, kBroadcastPorts[i])) continue;
    const auto record = in.Record<formats::BroadcastRecord>();
    model::BroadcastSettings& settings = app.broadcast[i];
    settings.enableBit = record.enableCoil;
    settings.blockType = record.countIsInRegister;
    (record.countIsInRegister == 0 ? settings.registerCount : settings.countRegister) =
        record.count;
    settings.modbusTag = static_cast<std::uint8_t>(record.area);
    settings.modbusAddress = record.modbusAddress;
    settings.dataAddress = record.firstDataRegister;
  }
  if (!in.Ok()) return Damaged();
  return {};
}

void WriteCode158Section(WriteContext& context, ByteWriter& out) {
  for (const model::NetworkNode& node : context.app.nodes) {
    if (node.protocol != kDriverDrive158) continue;
    formats::Code158Record record{.port = node.port, .nodeAddress = node.address};
    for (int i = 0; i < 3; ++i)
      record.controlWords[i] = static_cast<std::uint16_t>(node.driveWordsA[i]);
    for (int i = 0; i < 2; ++i)
      record.statusWords[i] = static_cast<std::uint16_t>(node.driveWordsA[3 + i]);
    out.Record(record);
  }
}

Status ReadCode158Section(ReadContext& context, ByteReader& in) {
  for (model::NetworkNode& node : context.app.nodes) {
    if (node.protocol != kDriverDrive158) continue;
    const auto record = in.Record<formats::Code158Record>();
    for (int i = 0; i < 3; ++i) node.driveWordsA[i] = record.controlWords[i];
    for (int i = 0; i < 2; ++i) node.driveWordsA[3 + i] = record.statusWords[i];
  }
  if (!in.Ok()) return Damaged();
  return {};
}

void WriteCode170Section(WriteContext& context, ByteWriter& out) {
  for (const model::NetworkNode* node : Code170Nodes(context.app)) {
    out.Record(formats::Code170Record{
        .port = node->port,
        .nodeAddress = node->address,
        .controlWord = static_cast<std::uint16_t>(node->driveWordsB[0]),
        .referenceValue = static_cast<std::uint16_t>(node->driveWordsB[1]),
        .statusWord = static_cast<std::uint16_t>(node->driveWordsB[2]),
        .outputFrequency = static_cast<std::uint16_t>(node->driveWordsB[3])});
  }
}

Status ReadCode170Section(ReadContext& context, ByteReader& in) {
  for (const model::NetworkNode* found : Code170Nodes(context.app)) {
    model::NetworkNode& node = *context.app.nodes.Find(found->id);
    const auto record = in.Record<formats::Code170Record>();
    node.driveWordsB = {record.controlWord, record.referenceValue, record.statusWord,
                        record.outputFrequency};
  }
  if (!in.Ok()) return Damaged();
  return {};
}

void WriteScreenSaverLoginSection(WriteContext& context, ByteWriter& out) {
  const model::Application& app = context.app;
  if (!app.unit.screenSaverEnabled) return;
  CountedText(out, app.screenSaverUser);
  CountedText(out, app.screenSaverPassword);
}

Status ReadScreenSaverLoginSection(ReadContext& context, ByteReader& in) {
  const auto user = ReadCountedText(in, model::kMaxScreenSaverUserLength);
  const auto password = ReadCountedText(in, model::kMaxScreenSaverPasswordLength);
  if (!in.Ok() || !user || !password) return Damaged();
  context.app.screenSaverUser = *user;
  context.app.screenSaverPassword = *password;
  return {};
}

void WriteMelsecSection(WriteContext& context, ByteWriter& out) {
  if (!model::HasMelsecNode(context.app)) return;
  for (const model::NetworkNode& node : context.app.nodes) {
    if (!IsMelsecNode(node)) continue;
    out.Record(
        formats::MelsecRecord{.port = node.port,
                              .nodeAddress = node.address,
                              .networkNumber = node.networkNumber,
                              .pcNumber = node.pcNumber,
                              .moduleIoNumber = static_cast<std::uint16_t>(node.moduleIoNumber),
                              .moduleStationNumber = node.moduleStationNumber});
  }
}

Status ReadMelsecSection(ReadContext& context, ByteReader& in) {
  for (model::NetworkNode& node : context.app.nodes) {
    if (!IsMelsecNode(node)) continue;
    const auto record = in.Record<formats::MelsecRecord>();
    node.networkNumber = record.networkNumber;
    node.pcNumber = record.pcNumber;
    node.moduleIoNumber = record.moduleIoNumber;
    node.moduleStationNumber = record.moduleStationNumber;
  }
  if (!in.Ok()) return Damaged();
  return {};
}

}  // namespace orvek::appfile
