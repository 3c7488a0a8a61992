/*
 * Writes and reads the sections for nodes with their blocks and tags, for block lists and for
 * alarms. Nodes, blocks and tags are nested records with their length in front, so the writers
 * build or measure the inner part first and the readers confine each part to its length. Other
 * sections name a block or tag by its position, not by an id. ReadNodeSection therefore has to run
 * before ReadBlockList and ReadAlarmSection: it fills the position maps in ReadContext that they
 * search. A reader that refuses leaves the application partly filled.
 */
#include "studio/appfile/node_sections.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "formats/alarm_records.h"
#include "formats/node_records.h"
#include "studio/model/node.h"
#include "studio/model/plc_catalogue.h"

namespace orvek::appfile {

using formats::Port;
using Need = FieldLimits::Need;

namespace {

/// A text and, on the newer ids, the zero that makes its length even.
void WriteEvenText(const Generation& generation, std::string_view text, ByteWriter& out) {
  out.Text(text);
  // An address of five characters takes six bytes on the newer ids. ReadTags drops the extra zero
  // again.
  if (generation.newerIds && text.size() % 2 != 0) out.U8(0);
}

void WriteTagRecord(WriteContext& context, const model::Tag& tag, ByteWriter& out) {
  const Generation& generation = context.generation;
  // The length does not count its own one or two bytes. It comes from the model and not from what
  // is written here, so it must equal the six single bytes below plus the address with its
  // padding; ReadTags finds the next tag by it.
  const std::size_t length = model::TagRecordSize(tag, generation.id);
  if (generation.newerIds) {
    out.U16(context.limits.Word(length, Need::File, "The bytes of a tag record"));
  } else {
    out.U8(context.limits.Byte(length, Need::File, "The bytes of a tag record"));
  }
  out.U8(tag.typeByte);
  out.U8(static_cast<std::uint8_t>(tag.kind));
  out.U8(static_cast<std::uint8_t>(tag.access));
  out.U8(tag.bitNumber);
  out.U8(tag.byteCount);
  out.U8(tag.byteSelect);
  WriteEvenText(generation, tag.address, out);
}

void WriteBlockRecord(WriteContext& context, const model::PlcBlock& block,
                      const std::vector<const model::Tag*>& tags, ByteWriter& out) {
  const Generation& generation = context.generation;
  // The record's length goes out first, so the body is collected apart. When out only counts, body
  // only counts too.
  ByteWriter body = Beside(out);
  // This is the length without padding. Unlike in a tag record, the padding zero stands before the
  // text: a start of three characters gives 3, 0 and then the characters. ReadBlocks skips the
  // zero by the same test.
  body.U8(context.limits.Byte(block.start.size(), Need::File,
                              "The characters of a block's start address"));
  if (generation.newerIds && block.start.size() % 2 != 0) body.U8(0);
  body.Text(block.start);
  body.U8(block.size);
  // A block with 256 tags is noted as a refusal and its count byte becomes 0; the writing still
  // runs to its end.
  body.U8(context.limits.Byte(tags.size(), Need::File, "The tags of a block"));
  body.U8(static_cast<std::uint8_t>(block.registerType));
  for (const model::Tag* tag : tags) WriteTagRecord(context, *tag, body);
  out.U16(context.limits.Word(body.Size(), Need::File, "The bytes of a block record"));
  Append(out, body);
}

/// The tags of each block, in tag list order.
std::map<std::uint32_t, std::vector<const model::Tag*>> TagsByBlock(const model::Application& app) {
  std::map<std::uint32_t, std::vector<const model::Tag*>> byBlock;
  // The order within a block matters: a tag's index here is the tag number under which ReadTags
  // files it. The pointers hold as long as the tag list is not changed.
  for (const model::Tag& tag : app.tags) byBlock[tag.block.value].push_back(&tag);
  return byBlock;
}

void WriteNodeHead(WriteContext& context, const model::NetworkNode& node, std::size_t rest,
                   ByteWriter& out) {
  const formats::PlcDescriptor plc{.plcCode = node.protocol,
                                   .model = node.modelIndex,
                                   .registerLength = node.registerLength,
                                   .special1 = node.special[0],
                                   .special2 = node.special[1],
                                   .special3 = node.special[2]};
  const std::uint16_t blockCount =
      context.limits.Word(node.blocks.size(), Need::File, "The blocks of a node");
  if (!context.generation.ev3) {
    // Models before EV3 have no ports: the byte is the whole address.
    formats::OlderNodeRecord record{
        .type = node.type, .address = node.address, .plc = plc, .blockCount = blockCount};
    // The length covers all that follows the length field itself: the remainder of this head and
    // the rest bytes of blocks. ReadNodeHead takes the head off again to get the size of the
    // blocks.
    record.length = static_cast<std::uint32_t>(sizeof record - sizeof record.length + rest);
    out.Record(record);
    return;
  }
  formats::NodeRecord record{.type = node.type,
                             .port = node.port,
                             .address = node.address,
                             .plc = plc,
                             .blockCount = blockCount};
  // The port decides which link form the record carries, and ReadNodeHead chooses by the same
  // test. All ports but Ethernet take the serial form.
  if (node.port == Port::Ethernet) {
    formats::EthernetLink link;
    std::copy(node.ipAddress.begin(), node.ipAddress.end(), link.ipAddress);
    // A port of 70000 is noted as too big and stored as 70000 & 65535 = 4464.
    link.tcpPort = context.limits.Word(node.tcpPort, Need::File, "The digits of a node's TCP port");
    link.interFrameDelayMs = static_cast<std::uint16_t>(node.timing.interFrameDelayMs);
    link.responseTimeoutMs = static_cast<std::uint16_t>(node.timing.responseTimeoutMs);
    record.ethernet = link;
  } else {
    record.serial = {.baudRate = node.portSettings.baudRate,
                     .parity = static_cast<formats::Parity>(node.portSettings.parity),
                     .dataBits = node.portSettings.dataBits,
                     .stopBits = node.portSettings.stopBits,
                     .retryCount = node.timing.retryCount,
                     .interFrameDelayMs = static_cast<std::uint16_t>(node.timing.interFrameDelayMs),
                     .responseTimeoutMs = static_cast<std::uint16_t>(node.timing.responseTimeoutMs),
                     .powerOnDelaySeconds = node.portSettings.powerOnDelaySeconds};
  }
  record.length = static_cast<std::uint32_t>(sizeof record - sizeof record.length + rest);
  out.Record(record);
}

}  // namespace

void WriteNodeSection(WriteContext& context, ByteWriter& out) {
  // Grouped once for all nodes, which spares a pass over the whole tag list for each block.
  const auto byBlock = TagsByBlock(context.app);
  static const std::vector<const model::Tag*> kNone;
  for (const model::NetworkNode& node : context.app.nodes) {
    // The blocks come first because the head in front of them holds their total size.
    ByteWriter blocks = Beside(out);
    for (const model::PlcBlock& block : node.blocks) {
      const auto tags = byBlock.find(block.id.value);
      // A block without tags still gets a record with a tag count of 0. Leaving it out would shift
      // the numbers of the blocks after it, and stored positions would name the wrong ones.
      WriteBlockRecord(context, block, tags == byBlock.end() ? kNone : tags->second, blocks);
    }
    WriteNodeHead(context, node, blocks.Size(), out);
    Append(out, blocks);
  }
}

std::size_t TagRecordsLength(const WriteContext& context) {
  std::size_t length = 0;
  // The size of the length prefix that WriteTagRecord puts before each record, which TagRecordSize
  // leaves out.
  const std::size_t head = context.generation.newerIds ? 2 : 1;
  for (const model::Tag& tag : context.app.tags) {
    // Tags without a block are not counted, as WriteNodeSection reaches tags only through the
    // blocks of the nodes.
    if (context.app.GetTagBlock(tag) != nullptr) {
      length += head + model::TagRecordSize(tag, context.generation.id);
    }
  }
  return length;
}

// Writes the listed blocks grouped by node, each group with its node's address and a count. The
// order of the list itself is not kept: the groups follow the node list, and the numbers in a
// group follow the node's blocks. A block listed twice is written once.
void WriteBlockList(WriteContext& context, const model::BlockList& blocks, ByteWriter& out) {
  const Generation& generation = context.generation;
  for (const model::NetworkNode& node : context.app.nodes) {
    std::vector<std::uint16_t> numbers;
    std::uint16_t number = 0;
    for (const model::PlcBlock& block : node.blocks) {
      if (std::find(blocks.begin(), blocks.end(), block.id) != blocks.end()) {
        numbers.push_back(number);
      }
      // Counts listed and unlisted blocks alike, so that the number is the block's position in the
      // node section. If a node has three blocks and the first and third are listed, the numbers
      // are 0 and 2.
      ++number;
    }
    // ReadBlockList refuses a group with a count of 0, so a node with no listed block gets no
    // group.
    if (numbers.empty()) continue;
    const std::uint16_t count = static_cast<std::uint16_t>(numbers.size());
    if (generation.ev3 && generation.newerIds) {
      out.Record(
          formats::BlockGroup{.port = node.port, .nodeAddress = node.address, .count = count});
    } else if (generation.newerIds) {
      out.Record(formats::OlderBlockGroup{.nodeAddress = node.address, .count = count});
    } else {
      out.Record(formats::OldestBlockGroup{.nodeAddress = node.address, .count = count});
    }
    for (const std::uint16_t block : numbers) out.U16(block);
  }
}

// The application must have an alarm table when this is called. First come the mode and the group
// records, then one record for each alarm that has a text.
void WriteAlarmSection(WriteContext& context, ByteWriter& out) {
  const model::AlarmTable& alarms = *context.app.alarms;
  const Generation& generation = context.generation;
  const int count = alarms.CountAlarms();
  out.U8(static_cast<std::uint8_t>(alarms.mode));
  // ReadAlarmSection reads exactly this many group records, so CountGroupsInUse must count a group
  // by the same rule as the loop below: at least one of its texts is not empty.
  out.U8(static_cast<std::uint8_t>(alarms.CountGroupsInUse()));
  for (unsigned group = 0; group < formats::kAlarmGroups; ++group) {
    bool used = false;
    for (unsigned i = 0; i < formats::kAlarmsPerGroup; ++i) {
      // The texts lie in one flat array, group after group, so alarm i of a group is at group *
      // kAlarmsPerGroup + i.
      used = used || !alarms.texts[group * formats::kAlarmsPerGroup + i].empty();
    }
    // A skipped group loses its tag too, even if one is set. The records carry their group number,
    // so gaps do not move the later groups.
    if (!used) continue;
    const model::TagId tag = alarms.groupTags[group];
    // Each group record holds the count of the whole table, cut to its low byte, so 256 would be
    // stored as 0. ReadAlarmSection does not use the field.
    const auto low = static_cast<std::uint8_t>(count);  // The panel counts its alarms itself.
    if (generation.ev3) {
      out.Record(formats::AlarmGroupRecord{.group = static_cast<std::uint8_t>(group),
                                           .alarmCount = low,
                                           .tag = context.Parameter(tag, nullptr)});
    } else if (generation.newerIds) {
      out.Record(formats::OlderAlarmGroupRecord{
          .group = static_cast<std::uint8_t>(group), .alarmCount = low, .tag = context.Older(tag)});
    } else {
      out.Record(formats::OldestAlarmGroupRecord{.group = static_cast<std::uint8_t>(group),
                                                 .tag = context.Older(tag)});
    }
  }
  for (int number = 0; number < model::kAlarms; ++number) {
    const std::string& text = alarms.texts[number];
    if (text.empty()) continue;
    // ReadAlarmSection refuses texts above this limit, so longer ones are cut here.
    const std::size_t shown = std::min<std::size_t>(text.size(), model::kMaxAlarmTextLength);
    const std::string_view cut(text.data(), shown);
    if (generation.newerIds) {
      const std::string even = model::EvenAlarmText(cut);
      // The 3 stands for the number, the options and the text length. An even text of 10
      // characters gives 13, number, options, 10, text.
      out.U8(static_cast<std::uint8_t>(even.size() + 3));
      out.U8(static_cast<std::uint8_t>(number));
      out.U8(alarms.options[number]);
      out.U8(static_cast<std::uint8_t>(even.size()));
      out.Text(even);
    } else {
      // The older form has no text length of its own, so only two bytes are added: 10 characters
      // give 12. The reader takes what is left of the record as the text.
      out.U8(static_cast<std::uint8_t>(shown + 2));
      out.U8(static_cast<std::uint8_t>(number));
      out.U8(alarms.options[number]);
      out.Text(cut);
    }
  }
}

namespace {

/// What the installation says of a node's driver.
Status TakeDriver(ReadContext& context, model::NetworkNode& node) {
  // The panel's own node needs no driver, so it opens whatever is installed.
  if (node.IsOwn()) return {};
  const auto catalogue = model::ReadCatalogue(context.installation, model::kAllDriversFile);
  ORVEK_TRY(catalogue);
  const auto entry = model::FindDriver(*catalogue, node.protocol);
  ORVEK_TRY(entry);
  // From EV3 on the driver is looked for by protocol and port, before that by protocol alone. This
  // is why ReadNodeHead must have set the port by now.
  const bool installed =
      context.generation.ev3
          ? model::DriverObjectExists(context.installation, context.generation.id, node.protocol,
                                      node.port)
          : model::DriverBinaryExists(context.installation, context.generation.id, node.protocol);
  if (!installed) {
    return Refusal{"PLC driver for selected Orvek model is not found."};
  }
  const auto models = model::ReadPlcModelList(context.installation, node.protocol);
  ORVEK_TRY(models);
  // The node is changed only after all lookups have succeeded.
  node.plcName = entry->name;
  node.definitionFile = models->definitionFile;
  node.modelNames = models->modelNames;
  return {};
}

// Reads one node head in the form that generation and revision call for. On success rest is the
// number of bytes of block records that follow, and blockCount is how many records they should
// hold.
Status ReadNodeHead(ReadContext& context, ByteReader& in, model::NetworkNode& node,
                    std::size_t& rest, std::size_t& blockCount) {
  const Generation& generation = context.generation;
  formats::PlcDescriptor plc;
  if (context.PortsStand()) {
    const auto record = in.Record<formats::NodeRecord>();
    rest = record.length;
    node.type = record.type;
    node.port = record.port;
    node.address = static_cast<std::uint8_t>(record.address.Get());
    // The test uses the record's full address, because the node keeps one byte: 300 would
    // otherwise pass as 44.
    if (record.address.Get() > 0xFF || record.port > Port::Ethernet) return Damaged();
    plc = record.plc;
    blockCount = record.blockCount;
    if (node.port == Port::Ethernet) {
      std::copy(std::begin(record.ethernet.ipAddress), std::end(record.ethernet.ipAddress),
                node.ipAddress.begin());
      node.tcpPort = record.ethernet.tcpPort;
      node.timing.interFrameDelayMs = record.ethernet.interFrameDelayMs;
      node.timing.responseTimeoutMs = record.ethernet.responseTimeoutMs;
    } else {
      const formats::SerialLink& link = record.serial;
      node.portSettings = {link.baudRate, static_cast<std::uint8_t>(link.parity), link.dataBits,
                           link.stopBits, link.powerOnDelaySeconds};
      node.timing = {link.interFrameDelayMs, link.responseTimeoutMs, link.retryCount};
    }
    // The subtraction is capped so that a length smaller than the head gives 0 and does not wrap
    // round to a huge size. With no bytes left, a block count above 0 then fails in ReadBlocks.
    rest -= std::min<std::size_t>(rest, sizeof record - sizeof record.length);
  } else {
    const auto record = in.Record<formats::OlderNodeRecord>();
    rest = record.length;
    node.type = record.type;
    node.address = record.address;
    if (generation.ev3) {
      // The EV3 form before the ports had their own byte.
      const auto split = formats::SplitOlderNodeByte(record.address);
      // Here one byte holds both port and address, and a byte that does not split into the two is
      // refused.
      if (!split) return Damaged();
      node.port = split->port;
      node.address = split->address;
      // The first four bytes are baud rate, parity, data bits and stop bits, the fifth is the
      // retry count, and two words follow with the low byte first: 0xE8, 0x03 is 1000 ms. The
      // tenth byte is not used, and the power-on delay, which this form lacks, becomes 0.
      const auto link = in.Record<std::array<std::uint8_t, 10>>();
      node.portSettings = {link[0], link[1], link[2], link[3], 0};
      node.timing = {static_cast<std::uint32_t>(link[5] | link[6] << 8),
                     static_cast<std::uint32_t>(link[7] | link[8] << 8), link[4]};
      // The stored length counts these ten bytes as well, so they come off besides the head below.
      rest -= std::min<std::size_t>(rest, 10);
    }
    plc = record.plc;
    blockCount = record.blockCount;
    rest -= std::min<std::size_t>(rest, sizeof record - sizeof record.length);
  }
  // A read past the end in either branch is caught here, before the caller uses any of the values.
  if (!in.Ok() || node.type > formats::NodeType::PlcWithSpecialData) return Damaged();
  node.protocol = plc.plcCode;
  node.modelIndex = plc.model;
  node.registerLength = plc.registerLength;
  node.special = {plc.special1, plc.special2, plc.special3};
  return {};
}

/// What makes a tag one of its node: two tags alike in all of it are one tag stored twice.
using TagPlace =
    std::tuple<formats::DataKind, std::string, std::uint8_t, std::uint8_t, std::uint8_t>;

// Reads the tags of one block, with in confined to that block's record. It appends them to the
// application's list and files their ids under port, address, block number and tag number. The
// placesTaken set is shared by all blocks of the node, so twins in different blocks are refused
// too.
Status ReadTags(ReadContext& context, ByteReader& in, model::NetworkNode& node,
                const model::PlcBlock& block, std::uint16_t blockNumber, std::size_t count,
                bool& widenBlock, std::set<TagPlace>& placesTaken) {
  const Generation& generation = context.generation;
  // Models before EV3 file everything under Port::Own, the port that FindOlderTag asks for on
  // them.
  const Port port = generation.ev3 ? node.port : Port::Own;
  for (std::size_t number = 0; number < count; ++number) {
    const std::size_t length = generation.newerIds ? in.U16() : in.U8();
    ByteReader record(in.Take(length));
    model::Tag tag;
    tag.typeByte = record.U8();
    tag.kind = static_cast<formats::DataKind>(record.U8());
    tag.access = static_cast<formats::TagAccess>(record.U8());
    tag.bitNumber = record.U8();
    tag.byteCount = record.U8();
    tag.byteSelect = record.U8();
    // The address has no length of its own: it is whatever the record holds after the six bytes.
    std::string address = record.Text(record.Remaining());
    // Takes off the zero that WriteEvenText adds, or the address would differ from the one that
    // was saved.
    if (generation.newerIds && !address.empty() && address.back() == '\0') address.pop_back();
    if (!in.Ok() || !record.Ok() || address.size() > model::kMaxAddressLength) return Damaged();
    if (tag.kind < formats::DataKind::Coil || tag.kind > formats::DataKind::RegisterBit ||
        tag.access < formats::TagAccess::ReadOnly || tag.access > formats::TagAccess::ReadWrite) {
      return Damaged();
    }
    // Twins are told by what the file stores, before the widths below are brought up to date.
    if (!placesTaken.emplace(tag.kind, address, tag.bitNumber, tag.byteSelect, tag.byteCount)
             .second) {
      return Failure("Can't create new Tag.");
    }
    tag.address = std::move(address);
    tag.node = node.id;
    tag.block = block.id;
    tag.registerPrefix = block.registerPrefix;
    if (node.protocol == 29 && tag.address.starts_with("VD") && tag.byteCount != 4) {
      tag.byteCount = 4;
      // The block is const here, so the flag asks ReadBlocks to change its size.
      widenBlock = true;
    }
    // Has the last word on the width: a VD tag just set to 4 still ends at 1 if its byteSelect is
    // 1.
    if (tag.byteSelect == 1) tag.byteCount = 1;
    // The list is sorted once, when all nodes are read.
    const model::Tag& added = context.app.tags.Append(std::move(tag));
    // The count comes from a single byte, so the number is at most 254 and the cast loses nothing.
    // The map holds ids, which stay right when the tag list is sorted later.
    context.tags[{port, node.address, blockNumber, static_cast<std::uint8_t>(number)}] = added.id;
  }
  return {};
}

Status ReadBlocks(ReadContext& context, ByteReader& in, model::NetworkNode& node,
                  std::size_t count) {
  const Generation& generation = context.generation;
  const Port port = generation.ev3 ? node.port : Port::Own;
  std::set<TagPlace> placesTaken;
  std::set<std::pair<std::string, char>> blocksTaken;
  for (std::uint16_t number = 0; number < count; ++number) {
    ByteReader record(in.Take(in.U16()));
    model::PlcBlock block;
    const std::size_t length = record.U8();
    // The padding zero stands before the text and is not part of the length.
    if (generation.newerIds && length % 2 != 0) record.Skip(1);
    block.start = record.Text(length);
    block.size = record.U8();
    const std::size_t tagCount = record.U8();
    block.registerType = static_cast<char>(record.U8());
    block.name = "block";
    if (!in.Ok() || !record.Ok() || length > model::kMaxAddressLength) return Damaged();
    // A node holds one block of each start and register type.
    if (!blocksTaken.emplace(block.start, block.registerType).second) {
      return Failure("Can't create new block.");
    }
    // The tags must go into the inserted block, since the local one has been moved from. The
    // reference is used only until the next block is inserted.
    model::PlcBlock& added = model::InsertBlockSorted(node, std::move(block));
    // Filed under the position in the file. The sorted insert may give the block another place in
    // the node, but stored references mean the file's order.
    context.blocks[{port, node.address, number}] = added.id;
    bool widen = false;
    ORVEK_TRY(ReadTags(context, record, node, added, number, tagCount, widen, placesTaken));
    // Bytes left over mean that the length and the tag count disagree.
    if (!record.AtEnd()) return Damaged();
    if (widen) added.size = 2;
  }
  return {};
}

/// Whether the list already holds the panel's own node, or a node of this port and address (of
/// this address alone on the models before the EV3 generation).
bool IsTaken(const model::NodeList& nodes, const model::NetworkNode& node, bool ev3) {
  for (const model::NetworkNode& other : nodes) {
    // The own node clashes only with another own node, whatever the addresses; it may share an
    // address with a PLC node.
    if (node.IsOwn() || other.IsOwn()) {
      if (node.IsOwn() && other.IsOwn()) return true;
      continue;
    }
    if (other.address == node.address && (!ev3 || other.port == node.port)) return true;
  }
  return false;
}

}  // namespace

Status ReadNodeSection(ReadContext& context, ByteReader& in, std::size_t count) {
  model::Application& app = context.app;
  for (std::size_t i = 0; i < count; ++i) {
    model::NetworkNode node;
    std::size_t rest = 0;
    std::size_t blockCount = 0;
    ORVEK_TRY(ReadNodeHead(context, in, node, rest, blockCount));
    if (node.IsOwn()) {
      // The own node is built afresh and takes just four values from the file; what else the head
      // held, such as port settings, is dropped.
      model::NetworkNode own = model::MakeOwnNode();
      own.address = node.address;
      own.special = node.special;
      own.registerLength = node.registerLength;
      own.modelIndex = node.modelIndex;
      node = std::move(own);
    }
    // Comes before TakeDriver, so that this message is given and not one about a driver that is
    // not found.
    if (context.generation.ev3 && node.protocol == formats::kPlcModbusRtuSlave &&
        node.modelIndex == 1) {
      return Refusal{
          "This application has modbus slave PLC node defined with older version of slave "
          "model. Since this model is no more supported with new driver, can not open this "
          "application."};
    }
    ORVEK_TRY(TakeDriver(context, node));
    if (context.generation.ev3 && node.IsPlc() &&
        (node.port == Port::Com1 || node.port == Port::Com2)) {
      // The port functions start at index 0, the serial ports at the value 1.
      auto& function = app.unit.portFunctions[static_cast<std::size_t>(node.port) - 1];
      function = formats::PortFunction::Plc;
    }
    // A damaged file may hold one node twice: the references stored by position would then name
    // the other copy's tags, and the project would open changed.
    if (IsTaken(app.nodes, node, context.generation.ev3)) return Failure("Can't create new node.");
    // Inserted before its blocks are read, so that they go into the node in the list and not into
    // the local one, which is now moved from.
    model::NetworkNode& added = app.nodes.InsertNode(std::move(node));
    ByteReader blocks(in.Take(rest));
    if (!in.Ok()) return Damaged();
    ORVEK_TRY(ReadBlocks(context, blocks, added, blockCount));
    if (!blocks.AtEnd()) return Damaged();
  }
  // Waits until all nodes are in, as the sorting takes the node list.
  app.tags.SortTagList(app.nodes);
  return {};
}

// With a null list the section is only checked: every group is still read and every block must
// still be found.
Status ReadBlockList(ReadContext& context, ByteReader& in, std::vector<model::BlockId>* blocks) {
  const Generation& generation = context.generation;
  // An empty section is valid and adds nothing; a remainder of one to four bytes is refused at
  // once.
  if (in.Remaining() > 0 && in.Remaining() < 5) return Damaged();
  while (!in.AtEnd()) {
    Port port = Port::Own;
    std::uint16_t address = 0;
    std::uint16_t count = 0;
    if (generation.newerIds && context.PortsStand()) {
      const auto group = in.Record<formats::BlockGroup>();
      port = group.port;
      address = group.nodeAddress;
      count = group.count;
    } else if (generation.newerIds) {
      const auto group = in.Record<formats::OlderBlockGroup>();
      address = group.nodeAddress;
      // EV3 files from before the separate port byte pack port and address into one, which must be
      // split to match the keys in the block map.
      if (generation.ev3) {
        const auto split = formats::SplitOlderNodeByte(static_cast<std::uint8_t>(address));
        if (!split) return Damaged();
        port = split->port;
        address = split->address;
      }
      count = group.count;
    } else {
      const auto group = in.Record<formats::OldestBlockGroup>();
      address = group.nodeAddress;
      count = group.count;
    }
    if (!in.Ok() || count == 0) return Damaged();
    for (std::uint16_t i = 0; i < count; ++i) {
      // A number read past the end could still match a block, so the reader's state is tested
      // along with the result.
      const std::optional<model::BlockId> block = context.FindBlock(port, address, in.U16());
      if (!block || !in.Ok()) return Damaged();
      if (blocks != nullptr) blocks->push_back(*block);
    }
  }
  return {};
}

namespace {

/// Zeros name no tag, but they are also the position of the panel's first tag: the older
/// records cannot tell the two apart, so zeros name that tag where the panel has one.
bool IsZero(const formats::OlderTagReference& tag) {
  return tag.nodeAddress == 0 && tag.block == 0 && tag.tag == 0;
}

/// Only all twelve bytes zero name no tag; six zeros are the position of the panel's first tag.
bool IsZero(const formats::TagParameter& tag) {
  const auto bytes = formats::BytesOf(tag);
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

Status ReadAlarmSection(ReadContext& context, ByteReader& in, std::size_t count) {
  const Generation& generation = context.generation;
  // Replaces any table that is already there, so all texts start from what AlarmTable::For gives.
  model::AlarmTable& alarms = context.app.alarms.emplace(model::AlarmTable::For(generation.id));
  alarms.mode = static_cast<model::AlarmDisplayMode>(in.U8());
  const std::size_t groups = in.U8();
  for (std::size_t i = 0; i < groups; ++i) {
    std::uint8_t group = 0;
    std::optional<model::TagId> tag;
    bool none = false;
    if (context.PortsStand()) {
      const auto record = in.Record<formats::AlarmGroupRecord>();
      group = record.group;
      none = IsZero(record.tag);
      // In this form twelve zero bytes surely mean no tag, so no lookup is made. The older forms
      // below look the tag up even for zeros.
      if (!none) tag = context.FindTag(record.tag.stored);
    } else if (generation.ev3) {
      const auto record = in.Record<formats::OlderAlarmGroupRecord>();
      // Four further bytes follow the record in this form; without the skip the next group would
      // be read from the wrong place.
      in.Skip(4);
      group = record.group;
      none = IsZero(record.tag);
      tag = context.FindOlderTag(record.tag);
    } else if (generation.newerIds) {
      const auto record = in.Record<formats::OlderAlarmGroupRecord>();
      group = record.group;
      none = IsZero(record.tag);
      tag = context.FindOlderTag(record.tag);
    } else {
      const auto record = in.Record<formats::OldestAlarmGroupRecord>();
      group = record.group;
      none = IsZero(record.tag);
      tag = context.FindOlderTag(record.tag);
    }
    // The group is checked before it serves as an index below.
    if (!in.Ok() || group >= formats::kAlarmGroups) return Damaged();
    // A tag that was found is taken even if the reference was all zeros. If none was found, zeros
    // leave the group without a tag, and any other reference is refused because it names a tag
    // that the node section lacks.
    if (tag)
      alarms.groupTags[group] = *tag;
    else if (!none)
      return Damaged();
  }
  for (std::size_t i = 0; i < count; ++i) {
    // The first byte confines the record, so the next alarm starts in the right place even if
    // bytes are left over in this one.
    ByteReader record(in.Take(in.U8()));
    const std::uint8_t number = record.U8();
    const std::uint8_t flags = record.U8();
    const std::size_t length = generation.newerIds ? record.U8() : record.Remaining();
    std::string text = record.Text(length);
    if (!in.Ok() || !record.Ok() || text.size() > model::kMaxAlarmTextLength) return Damaged();
    // Every alarm has a text, so a number that has one already comes twice.
    if (text.empty() || number >= alarms.texts.size() || !alarms.texts[number].empty()) {
      return Damaged();
    }
    alarms.texts[number] = std::move(text);
    alarms.options[number] = flags;
  }
  if (generation.newerIds) model::MakeAlarmTextsEven(alarms);
  return {};
}

}  // namespace orvek::appfile
