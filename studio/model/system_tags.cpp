/*
 * Fills an application with the tags of the panel's own system registers and coils. One table
 * lists the rows with the models and the occasion each is meant for; the creating, completing and
 * port-3 functions pick rows from it and pass them through CreateRow to AddDefaultTag. That
 * function drops a tag that already exists, finds or makes its block, and inserts it in order, so
 * running these functions over existing tags leaves those as they are. They work on the panel's
 * own node and do nothing when there is none.
 */
#include "studio/model/system_tags.h"

#include <algorithm>
#include <string>

#include "platform/os/text.h"

namespace orvek::model {

namespace {

using enum SystemTagModels;
using enum SystemTagTime;
constexpr DataKind kRegister = DataKind::Register;
constexpr DataKind kCoil = DataKind::Coil;
constexpr DataKind kBit = DataKind::RegisterBit;
constexpr TagAccess kR = TagAccess::ReadOnly;
constexpr TagAccess kRW = TagAccess::ReadWrite;

// The case of the first letter matters: a lower-case s is a coil and a capital S a register or one
// of its bits, so s0003 and S0003 are different addresses. Several rows may share an address when
// their bits differ, as the status bits of S0003 do. Some functions look rows up by name, so a
// changed name must be changed there as well.
constexpr SystemTagRow kSystemTags[] = {
    {"S0001", "Language", kRegister, 0, kRW, Graphic},
    {"s0003", "Minute Change Pulse", kCoil, 0, kR, All},
    {"s0004", "Hour Change Pulse", kCoil, 0, kR, All},
    {"s0005", "Date Change Pulse", kCoil, 0, kR, All},
    {"s0006", "Month Change Pulse", kCoil, 0, kR, All},
    {"s0007", "Year Change Pulse", kCoil, 0, kR, All},
    {"S0003", "Comm1 status", kBit, 14, kR, All},
    {"S0003", "Comm2 status", kBit, 15, kR, All},
    {"S0003", "Comm3 status", kBit, 13, kR, Port3},
    {"S0005", "Screen trigger register", kRegister, 0, kRW, All},
    {"S0007", "Battery voltage", kRegister, 0, kR, Battery},
    {"s0010", "Battery status", kCoil, 0, kR, Battery},
    {"S0010", "RTC Date", kRegister, 0, kR, All},
    {"S0011", "RTC Month", kRegister, 0, kR, All},
    {"S0012", "RTC Year", kRegister, 0, kR, All},
    {"S0013", "RTC Hour", kRegister, 0, kR, All},
    {"S0014", "RTC Minutes", kRegister, 0, kR, All},
    {"S0015", "RTC Seconds", kRegister, 0, kR, All},
    {"S0016", "RTC day of week", kRegister, 0, kR, All},
    {"S0017", "ScanTime Register", kRegister, 0, kR, All},
    {"S0018", "Communication recover time(s) for Port1", kRegister, 0, kRW, All},
    {"S0019", "Communication recover time(s) for Port2", kRegister, 0, kRW, All},
    {"S0020", "Driver scan time(ms) for Port1", kRegister, 0, kR, All},
    {"S0021", "Driver scan time(ms) for Port2", kRegister, 0, kR, All},
    {"S0022", "Communication recover time(s) for Port3", kRegister, 0, kRW, Port3},
    {"s0000", "Carry bit", kCoil, 0, kRW, All},
    {"s0001", "High speed timer control bit", kCoil, 0, kRW, NoPort3},
    {"s0014", "Acknowledge all alarms", kCoil, 0, kR, All},
    {"s0021", "Communication recover enable bit for port1", kCoil, 0, kRW, All},
    {"s0022", "Communication recover enable bit for port2", kCoil, 0, kRW, All},
    {"s0032", "Lock Data Entry", kCoil, 0, kRW, All},
    {"s0033", "Start Data Entry with 'Enter'key", kCoil, 0, kRW, All},
    {"s0023", "Communication recover enable bit for port3", kCoil, 0, kRW, Port3},
    {"s0009", "Beeper On/Off", kCoil, 0, kRW, Touch},
    {"s0016", "Valid key beeper", kCoil, 0, kRW, Touch},
    {"s0017", "Invalid key beeper", kCoil, 0, kRW, Touch},
    {"s0020", "Popup Screen control coil.", kCoil, 0, kRW, Touch},
    {"S0023", "Popup Screen trigger register", kRegister, 0, kRW, Touch},
    {"s0008", "Screen saver control", kCoil, 0, kRW, Large},
    {"s0012", "Update historical trend", kCoil, 0, kRW, Large},
    {"s0019", "Invalid date entry.", kCoil, 0, kRW, Large},
    {"S0006", "Screen saver time", kRegister, 0, kRW, Large},
    {"S0003", "Logger memory full status", kBit, 0, kR, Large},
    {"S0003", "Logger memory clear status", kBit, 1, kR, Large},
    {"S0003", "RTC Fail", kBit, 2, kR, Large},
    {"S0004", "Number of Historical Alarms", kRegister, 0, kR, Large},
    {"S0002", "Flash Status", kRegister, 0, kR, Large},
    {"s0028", "Bit task for group 1", kCoil, 0, kRW, Large, CompletionOnly},
    {"s0029", "Bit task for group 2", kCoil, 0, kRW, Large, CompletionOnly},
    {"s0030", "Bit task for group 3", kCoil, 0, kRW, Large, CompletionOnly},
    {"s0031", "Bit task for group 4", kCoil, 0, kRW, Large, CompletionOnly},
    {"S0006", "Screen saver time", kRegister, 0, kRW, Class53},
    {"s0008", "Screen saver control", kCoil, 0, kRW, Class53},
    {"s0027", "Enable focus for static Data Entry", kCoil, 0, kRW, Keys},
    {"S0121", "Contrast Control Register", kRegister, 0, kRW, Family05},
};

/// The rows of the reduced set, by name, in their order.
constexpr std::string_view kZetaTags[] = {
    "Comm1 status",
    "Comm2 status",
    "ScanTime Register",
    "Communication recover time(s) for Port1",
    "Communication recover time(s) for Port2",
    "Driver scan time(ms) for Port1",
    "Driver scan time(ms) for Port2",
    "Carry bit",
    "High speed timer control bit",
    "Communication recover enable bit for port1",
    "Communication recover enable bit for port2",
};

/// The registers S0116 to S0127 that the 800 x 600 panels have for the login screen.
constexpr int kFirstLoginRegister = 116;
// The last register is included, which makes twelve registers.
constexpr int kLastLoginRegister = 127;

// Turns a row's model group into a test of the application's product or display. Port3 and NoPort3
// are exact opposites, so one of the two holds for any product.
bool Applies(const Application& app, SystemTagModels models) {
  const ProductId id = app.productId;
  switch (models) {
    case All:
      return true;
    case Graphic:
      return Number(app.Display()) >= 50;
    case Port3:
      return ModelHasEthernetPort(id);
    case NoPort3:
      return !ModelHasEthernetPort(id);
    case Battery:
      return app.Display() == DisplayClass::Graphic192x64 || IsLargeScreenModel(id);
    case Touch:
      return IsTouchScreenModel(id);
    case Large:
      return IsLargeScreenModel(id);
    case Class53:
      return app.Display() == DisplayClass::Graphic192x64;
    case Keys:
      return ModelHasFunctionKeys(id);
    case Family05:
      return IsModel05Family(id);
  }
  return false;
}

/// The flag of a system address's block; written into the image with the block.
char BlockFlagOf(std::string_view address, DataKind kind) {
  // The comparison is case-sensitive: register S0004 gets '4', whereas coil s0004 falls through to
  // '1'. Bits of registers get '2' like ordinary registers, because their block is one of
  // registers.
  if (address == "S0006") return '6';
  if (address == "S0004" || address == "S0002") return '4';
  return kind == DataKind::Coil ? '1' : '2';
}

// Builds the tag of one table row, with a byte count of 2 for a register. The block id is left
// empty here because AddDefaultTag sets it, and the flag matters only if that function has to make
// a new block. A row whose tag exists already is silently skipped.
void CreateRow(Application& app, NetworkNode& own, const SystemTagRow& row, bool joinBlock) {
  // The coil test reads the address and not the kind, so the letter case in the table also decides
  // the prefix and the type byte.
  const bool coil = row.address.front() == 's';
  Tag tag =
      InitTagRecord(row.kind, row.access, std::string(row.address), row.bit, std::string(row.name),
                    row.kind == DataKind::Register ? 2 : 0, 0, own, coil ? "s" : "S", {});
  tag.typeByte = coil ? 1 : 2;
  AddDefaultTag(app, own, std::move(tag), BlockFlagOf(row.address, row.kind), 1, joinBlock);
}

void CreateLoginRegisters(Application& app, NetworkNode& own) {
  // Number 116 gives the address S0116 and the name Tag_S0116. Blocks are not joined, so each
  // register that is added gets a block of size 1. If the table has already supplied S0121, that
  // tag stays and the one from this loop is dropped.
  for (int number = kFirstLoginRegister; number <= kLastLoginRegister; ++number) {
    const std::string address = os::Format("S0%u", number);
    const SystemTagRow row{address, "", DataKind::Register, 0, TagAccess::ReadWrite, All};
    Tag tag = InitTagRecord(row.kind, row.access, address, 0, "Tag_" + address, 2, 0, own, "S", {});
    AddDefaultTag(app, own, std::move(tag), '2', 1, false);
  }
}

}  // namespace

std::span<const SystemTagRow> SystemTagTable() { return kSystemTags; }

// Nodes are matched by address and port instead of by id, so a tag on another node entry with the
// same address and port also counts. If either node cannot be found there is no match.
Tag* FindTagByAddressWithSelect(const Application& app, const Tag& like) {
  const NetworkNode* node = app.nodes.Find(like.node);
  for (Tag& tag : app.tags) {
    if (tag.kind != like.kind || tag.address != like.address || tag.byteSelect != like.byteSelect) {
      continue;
    }
    // The bit number takes part for coils and bits of registers, which lets bits 14 and 15 of
    // S0003 exist side by side. For registers it is ignored.
    if (like.kind != DataKind::Register && tag.bitNumber != like.bitNumber) continue;
    const NetworkNode* other = app.nodes.Find(tag.node);
    if (node == nullptr || other == nullptr) continue;
    if (other->address == node->address && other->port == node->port) return &tag;
  }
  return nullptr;
}

// Compares the number after the first letter with each block's half-open range: a block starting
// at S0010 with size 3 covers 10 to 12, not 13. Where blocks overlap, the first in the node's list
// is returned.
PlcBlock* FindBlockContainingAddress(const NetworkNode& node, std::string_view address) {
  // An empty address has no letter to cut off, and substr(1) would throw on it; the test of the
  // block's start below has the same reason.
  if (address.empty()) return nullptr;
  const std::int64_t number = os::LeadingInteger(address.substr(1));
  for (PlcBlock& block : node.blocks) {
    if (block.registerPrefix.empty() || block.registerPrefix.front() != address.front()) continue;
    if (block.start.empty()) continue;
    const std::int64_t start = os::LeadingInteger(std::string_view(block.start).substr(1));
    if (number >= start && number < start + block.size) return &block;
  }
  return nullptr;
}

Tag* AddDefaultTag(Application& app, NetworkNode& node, Tag tag, char blockFlag,
                   std::uint8_t blockSize, bool joinBlock, std::string_view blockName) {
  // The node must be set before the lookup, which finds the node's address and port through it.
  tag.node = node.id;
  if (FindTagByAddressWithSelect(app, tag) != nullptr) return nullptr;
  // With joining, Comm1 status makes a block at S0003 and Comm2 status then lands in it. A joined
  // block keeps its own flag and size; the ones passed in are used only for a new block.
  PlcBlock* block = joinBlock ? FindBlockContainingAddress(node, tag.address) : nullptr;
  if (block == nullptr) {
    PlcBlock made{.start = tag.address,
                  .size = blockSize,
                  .registerType = blockFlag,
                  .name = std::string(blockName),
                  .registerPrefix = tag.registerPrefix};
    block = &InsertBlockSorted(node, std::move(made));
  }
  // The new block has copied the address and prefix by now, so the tag can be moved into the list
  // once it carries the block's id.
  tag.block = block->id;
  return &app.tags.InsertTagSorted(std::move(tag), app.nodes);
}

void CreateZetaSystemTags(Application& app) {
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  for (std::string_view name : kZetaTags) {
    // The result is used without a test, so every name in the reduced set must match a table name
    // exactly.
    const auto row = std::find_if(std::begin(kSystemTags), std::end(kSystemTags),
                                  [&](const SystemTagRow& r) { return r.name == name; });
    CreateRow(app, *own, *row, true);
  }
}

void CreateSystemTags(Application& app) {
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  if (IsZetaModel(app.productId)) {
    CreateZetaSystemTags(app);
  } else {
    for (const SystemTagRow& row : kSystemTags) {
      // Completion-only rows are left to EnsureSystemTags, so a new application starts without
      // them.
      if (row.time == CompletionOnly || !Applies(app, row.models)) continue;
      CreateRow(app, *own, row, true);
    }
    if (app.Display() == DisplayClass::Graphic800x600) CreateLoginRegisters(app, *own);
  }
  app.tags.SortTagList(app.nodes);
}

// Revision 0 runs both passes, revision 1 only the one for the Family05 rows, and from 2 on
// nothing is changed, not even the order. Tags already present are kept by AddDefaultTag.
void EnsureSystemTags(Application& app, int revision) {
  if (revision >= 2) return;
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  if (revision == 0) {
    for (const SystemTagRow& row : kSystemTags) {
      // The Family05 rows are held back here because the second pass adds them for both older
      // revisions.
      if (row.time == CreationOnly || row.models == Family05 || !Applies(app, row.models)) continue;
      CreateRow(app, *own, row, true);
    }
  }
  for (const SystemTagRow& row : kSystemTags) {
    if (row.models == Family05 && Applies(app, row.models)) CreateRow(app, *own, row, true);
  }
  app.tags.SortTagList(app.nodes);
}

// Takes its rows by name without asking Applies, so the caller decides whether the model has the
// port.
void AddComm3SystemTags(Application& app) {
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  const auto rowNamed = [](std::string_view name) -> const SystemTagRow& {
    return *std::find_if(std::begin(kSystemTags), std::end(kSystemTags),
                         [&](const SystemTagRow& r) { return r.name == name; });
  };
  const bool hasS0003 = std::any_of(own->blocks.begin(), own->blocks.end(),
                                    [](const PlcBlock& block) { return block.start == "S0003"; });
  // The status bit is added only where a block already starts at S0003, and it joins a block that
  // covers that address; without one it is left out. The two rows after it get blocks of their
  // own.
  if (hasS0003) CreateRow(app, *own, rowNamed("Comm3 status"), true);
  CreateRow(app, *own, rowNamed("Communication recover enable bit for port3"), false);
  CreateRow(app, *own, rowNamed("Communication recover time(s) for Port3"), false);
  app.tags.SortTagList(app.nodes);
}

}  // namespace orvek::model
