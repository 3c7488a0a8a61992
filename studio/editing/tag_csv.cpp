/*
 * Writes all tags as CSV text, and makes tags and blocks for one node from a CSV tag list of
 * another layout. The import takes only names and data types from the file: it numbers addresses
 * itself, counting lines of each type. New tags and blocks are collected aside while the text is
 * read, then put into the node and the application together. CsvImport carries the counts from the
 * import to CsvImportReport, which turns them into the user's message.
 */
#include "studio/editing/tag_csv.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "platform/os/text.h"
#include "studio/editing/tag_rules.h"
#include "studio/model/system_tags.h"
#include "studio/model/text_order.h"

namespace orvek::editing {

namespace {

using model::DataKind;
using model::Tag;

std::string CsvField(std::string_view text) {
  // Text without a comma, quotation mark or line break goes out bare. Otherwise it is wrapped and
  // inner marks are doubled: Pump "A" becomes "Pump ""A""".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string BytesColumn(const Tag& tag) {
  switch (tag.kind) {
    case DataKind::Coil:
      return "-";
    case DataKind::RegisterBit:
      return "_";
    case DataKind::Register:
      // Only a register of one byte needs to say which half it is; other sizes are written as a
      // number.
      if (tag.byteCount != 1) return std::to_string(tag.byteCount);
      if (tag.byteSelect == 0) return "Low";
      if (tag.byteSelect == 1) return "High";
      return "";
  }
  return "";
}

/// One data type of the tag export: the tags that a line of it makes.
struct ImportedType {
  std::string_view name;
  DataKind kind;
  std::uint8_t byteCount;
  std::uint8_t blockSize;
  char blockFlag;
  std::array<std::string_view, 3> prefixes;  ///< Empty past the type's tags.
  // The least width, padded with zeros: DINT number 7 gives DI0007. Number 10000 no longer fits
  // four digits and makes the address one character longer, which the length check then refuses on
  // a node whose addresses have six characters.
  int digits;
};

// Names must match the file's text exactly, case included. A type with three prefixes makes three
// tags from one line: the third TIMER line gives TC0002, TP0002 and TA0002, all under the line's
// name.
constexpr std::array<ImportedType, 9> kImportedTypes = {{
    {"BOOL", DataKind::Coil, 0, 1, '1', {"B"}, 5},
    {"INT", DataKind::Register, 2, 1, '2', {"I"}, 5},
    {"SINT", DataKind::Register, 2, 1, '2', {"SI"}, 4},
    {"DINT", DataKind::Register, 4, 2, '2', {"DI"}, 4},
    {"REAL", DataKind::Register, 4, 2, '2', {"RL"}, 4},
    {"Bit Array", DataKind::Register, 4, 2, '2', {"BA"}, 4},
    {"TIMER", DataKind::Register, 4, 2, '2', {"TC", "TP", "TA"}, 4},
    {"COUNTER", DataKind::Register, 4, 2, '2', {"CC", "CP", "CA"}, 4},
    {"CONTROL", DataKind::Register, 4, 2, '2', {"WC", "WL", "WP"}, 4},
}};

/// The fields of a line split at every comma, with every quotation mark dropped.
std::vector<std::string> SplitLine(std::string_view line) {
  // Starting with one empty field gives back() something to append to before the first comma; a
  // line with four commas always yields five fields.
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else if (c != '"' && c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

std::string TagsCsvText(const model::Application& app) {
  std::string text = "Sr.No,Node Name,Tag,Bytes,Tag Name\n";
  unsigned number = 0;
  for (const Tag& tag : app.tags) {
    const model::NetworkNode* node = app.GetTagNode(tag);
    char serial[16];
    std::snprintf(serial, sizeof serial, "%04u", ++number);
    text += serial;
    text += ',';
    // A tag whose node is not found keeps its row, with an empty node name.
    text += CsvField(node != nullptr ? node->name : "");
    text += ',';
    text += CsvField(tag.AddressKey());
    text += ',';
    text += BytesColumn(tag);
    text += ',';
    text += CsvField(tag.name);
    text += '\n';
  }
  return text;
}

Status ExportTagsToCsv(const model::Application& app, const Path& path) {
  if (path.empty()) return Failure(std::string(kNoExportFile));
  return os::ReplaceFile(path, TagsCsvText(app));
}

Status CheckCsvPath(const Path& path) {
  const std::string text = path.string();
  // Has to come before the substr, where size() - 4 would wrap round on a shorter path.
  if (text.size() < 4) return Failure(std::string(kNotCsvFile));
  std::string suffix = text.substr(text.size() - 4);
  for (char& c : suffix) {
    // Folds ASCII letters only, independent of the locale, so "tags.Csv" passes.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (suffix != ".CSV") return Failure(std::string(kNotCsvFile));
  return {};
}

namespace {

/// The key by which the import finds a tag of its node at an address, as
/// `model::FindTagByAddressWithSelect` compares them.
std::string ImportKey(const Tag& tag) {
  std::string key = tag.address;
  key += static_cast<char>('0' + static_cast<int>(tag.kind));
  // Appended as a raw character that may be zero; std::string keeps it, and the set compares the
  // full length.
  key += static_cast<char>(tag.byteSelect);
  // The bit number is left out for whole registers, so two of them at one address match whatever
  // their bit numbers are.
  if (tag.kind != DataKind::Register) key += static_cast<char>(tag.bitNumber);
  return key;
}

/// Whether the tag dialog would take the address for the node: the length that its node's
/// addresses have and, where the node's definition gives its register types, a part of their
/// ranges.
bool IsImportableAddress(const model::NetworkNode& node,
                         const std::vector<model::RegisterType>& types, std::string_view prefix,
                         std::string_view address) {
  // registerLength is a digit character: '6' stands for six characters, prefix included.
  if (address.size() != static_cast<std::size_t>(node.registerLength - '0')) return false;
  if (types.empty()) return true;
  const std::optional<std::size_t> type = model::FindRegisterTypeOfAddress(types, prefix, address);
  if (!type) return false;
  const TypedAddress typed{.parts = model::SplitTagAddress(types[*type], address), .bit = {}};
  return static_cast<bool>(CheckTypedAddress(types[*type], typed));
}

}  // namespace

CsvImport ImportTagsFromCsv(model::Application& app, model::NodeId nodeId, std::string_view text,
                            const std::vector<model::RegisterType>& types) {
  CsvImport outcome;
  model::NetworkNode* node = app.nodes.Find(nodeId);
  if (node == nullptr) return outcome;
  // The tags at the node's addresses, found by key: one look-up a tag keeps the import linear.
  std::unordered_set<std::string> taken;
  for (const Tag& tag : app.tags) {
    const model::NetworkNode* other = app.nodes.Find(tag.node);
    // Tags of any node with the same address and port count as taken, not just those of the node
    // itself.
    if (other != nullptr && other->address == node->address && other->port == node->port) {
      taken.insert(ImportKey(tag));
    }
  }
  std::vector<Tag> added;
  std::vector<model::PlcBlock> blocks;
  std::array<int, kImportedTypes.size()> running = {};
  std::size_t at = 0;
  int lineNumber = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // The last line may lack its line break; `at` then moves past the end and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string> fields = SplitLine(text.substr(at, end - at));
    at = end + 1;
    // Counted before any line is skipped, so that a reported number is the line's place in the
    // file, from 1.
    ++lineNumber;
    if (fields.size() < 5 || fields[0] != "TAG") continue;
    std::size_t type = 0;
    while (type < kImportedTypes.size() && kImportedTypes[type].name != fields[4]) ++type;
    if (type == kImportedTypes.size()) continue;
    // A tag without a name could never be saved: such a line is as unusable as a malformed one.
    if (fields[2].find_first_not_of(" \t\r") == std::string::npos) continue;
    ++outcome.matched;
    const ImportedType& kind = kImportedTypes[type];
    const std::string name = fields[2].substr(0, model::kMaxTagNameLength);
    // The number is used up even if the line is later refused or its tags exist. Importing the
    // same file again thus arrives at the same addresses and adds no duplicates.
    const int number = running[type]++;
    // Held back until every prefix has passed, so a refused line adds none of its tags.
    std::vector<Tag> made;
    bool refused = false;
    for (std::string_view prefix : kind.prefixes) {
      if (prefix.empty()) break;
      char digits[16];
      std::snprintf(digits, sizeof digits, "%0*d", kind.digits, number);
      const std::string address = std::string(prefix) + digits;
      if (!IsImportableAddress(*node, types, prefix, address)) {
        refused = true;
        // `refused` rises only after this loop, so 0 here still means that this is the first
        // refused line.
        if (outcome.refused == 0) {
          outcome.firstRefusedLine = lineNumber;
          outcome.firstRefusedAddress = address;
        }
        break;
      }
      made.push_back(model::InitTagRecord(kind.kind, model::TagAccess::ReadWrite, address, 0, name,
                                          kind.byteCount, 0, *node, std::string(prefix), {}));
    }
    if (refused) {
      ++outcome.refused;
      continue;
    }
    for (Tag& tag : made) {
      // One insert both tests and reserves the key, which also catches repeats within the file.
      // Tags are judged singly: if TC0002 exists, TP0002 and TA0002 can still be added.
      if (!taken.insert(ImportKey(tag)).second) continue;
      // Built before the tag is moved from below, as it copies the tag's address and prefix. Entry
      // i of `blocks` belongs to entry i of `added`.
      blocks.push_back({.start = tag.address,
                        .size = kind.blockSize,
                        .registerType = kind.blockFlag,
                        .name = "Block",
                        .registerPrefix = tag.registerPrefix});
      added.push_back(std::move(tag));
    }
  }
  // Appended, then sorted once: on a sorted list, the order that inserting each in its place
  // gives, in time linear in the lines but for the sort's n log n.
  const auto byStart = [](const model::PlcBlock& a, const model::PlcBlock& b) {
    return model::CompareText(a.start, b.start) < 0;
  };
  const bool sorted = std::is_sorted(node->blocks.begin(), node->blocks.end(), byStart);
  for (std::size_t i = 0; i < added.size(); ++i) {
    model::PlcBlock& block = sorted ? node->blocks.Append(std::move(blocks[i]))
                                    : model::InsertBlockSorted(*node, std::move(blocks[i]));
    // The id is known only once the block is in the node. Tags keep this id rather than a
    // position, so sorting the blocks afterwards does not break the link.
    added[i].block = block.id;
    app.tags.Append(std::move(added[i]));
  }
  if (sorted) node->blocks.StableSort(byStart);
  app.tags.SortTagList(app.nodes);
  // Counts tags, whereas `matched` and `refused` count lines: one TIMER line can add 3.
  outcome.added = static_cast<int>(added.size());
  return outcome;
}

std::string CsvImportReport(const CsvImport& outcome) {
  if (outcome.matched == 0) {
    return "No matching data type found in CSV file, hence tags are not imported.";
  }
  std::string report;
  if (outcome.added > 0) {
    report = std::to_string(outcome.added) + " : tags are imported successfully.";
  } else if (outcome.refused == 0) {
    // Reached only when lines matched, none was refused and nothing was added, so every tag's key
    // was already taken.
    return "No tags are imported because tags already exists with tag database.";
  } else {
    report = "No tags are imported.";
  }
  // Follows either opening sentence, so a partly successful import reports both its added tags and
  // its refused lines.
  if (outcome.refused == 1) {
    report += os::Format("\nLine %d is refused, since its address %s is outside the PLC's range.",
                         outcome.firstRefusedLine, outcome.firstRefusedAddress.c_str());
  } else if (outcome.refused > 1) {
    report += os::Format(
        "\n%d lines are refused, since their addresses are outside the PLC's range; the first "
        "is line %d, address %s.",
        outcome.refused, outcome.firstRefusedLine, outcome.firstRefusedAddress.c_str());
  }
  return report;
}

}  // namespace orvek::editing
