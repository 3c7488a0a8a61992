/*
 * Filters, formats and searches the tag list, with every walk following the order of app.tags.
 * ChooseTags and TagIndexInChooser put each tag through the same test, Lists, so an index counts
 * exactly the tags that the chooser shows. ListTags builds its rows with TagListRow, and it also
 * changes the model: it sets the access of some tags as it goes. The Find functions return the
 * first match as a pointer through which the caller can change the tag, or null.
 */
#include "studio/model/tag_lists.h"

#include "platform/os/text.h"
#include "studio/model/drivers.h"

namespace orvek::model {

namespace {

// A tag whose node cannot be found does not count as a panel tag.
bool IsPanelTag(const Application& app, const Tag& tag) {
  const NetworkNode* node = app.GetTagNode(tag);
  return node != nullptr && node->IsOwn();
}

/// Whether a chooser lists a tag; the last two choosers list some tags by their own kind only.
bool Lists(const Application& app, TagChooser chooser, KindFilter kind, AccessFilter access,
           const Tag& tag) {
  // The access filter comes first and holds for every chooser.
  if (!Accepts(access, tag.access)) return false;
  const NetworkNode* node = app.GetTagNode(tag);
  // False for a tag without a node as well, so such a tag takes the same path as a PLC tag below.
  const bool panel = node != nullptr && node->IsOwn();
  switch (chooser) {
    case TagChooser::All:
      return Accepts(kind, tag.kind);
    case TagChooser::PlcNodes:
      return node != nullptr && node->IsPlc() && Accepts(kind, tag.kind);
    case TagChooser::WithoutSystemTags:
      // Looks at the first character of the address and only at a capital 'S', so an address that
      // begins with 's' stays listed. The empty test must come before front().
      return !(panel && !tag.address.empty() && tag.address.front() == 'S') &&
             Accepts(kind, tag.kind);
    case TagChooser::WithoutSystemRegisters:
      if (panel) return tag.registerPrefix != "S" && Accepts(kind, tag.kind);
      // Outside the panel the Bits filter lists register bits but not coils, Any lists everything,
      // and any other filter lists nothing.
      return (tag.kind == DataKind::RegisterBit && kind == KindFilter::Bits) ||
             kind == KindFilter::Any;
    case TagChooser::DataRegisters:
      // A panel tag with another prefix is judged by the rule below, like a PLC tag.
      if (panel && (tag.registerPrefix == "R" || tag.registerPrefix == "D")) {
        return Accepts(kind, tag.kind);
      }
      return (tag.kind == DataKind::RegisterBit && kind == KindFilter::Bits) ||
             kind == KindFilter::Any;
  }
  return false;
}

/// The same tag by what it is, as the index functions find it.
bool SameContent(const Application& app, const Tag& a, const Tag& b, bool comparePort) {
  // Id, name and access are not compared, so the wanted tag may be one that is not in the list
  // itself.
  if (a.address != b.address || a.kind != b.kind || a.bitNumber != b.bitNumber ||
      a.byteCount != b.byteCount || a.byteSelect != b.byteSelect) {
    return false;
  }
  const NetworkNode* na = app.GetTagNode(a);
  const NetworkNode* nb = app.GetTagNode(b);
  // Two tags without a node count as being at the same place; one with and one without do not.
  if (na == nullptr || nb == nullptr) return na == nb;
  return na->type == nb->type && na->address == nb->address &&
         (!comparePort || na->port == nb->port);
}

// The text brings its own leading tab, since TagListRow appends it directly to the address. A
// register bit begins with '_' instead, so address "D0010" with bit 5 reads "D0010_05" and the
// size column shows "-".
std::string SizeText(const Tag& tag) {
  switch (tag.kind) {
    case DataKind::Coil:
      return "\t-";
    case DataKind::Register:
      if (tag.byteCount == 1)
        return os::Format("\t%d%s", 1, tag.byteSelect == 1 ? " High" : " Low");
      return os::Format("\t%d", tag.byteCount);
    case DataKind::RegisterBit:
      return os::Format("%c%02d\t%c", '_', tag.bitNumber, '-');
  }
  return {};
}

}  // namespace

std::vector<TagId> ChooseTags(const Application& app, TagChooser chooser, KindFilter kind,
                              AccessFilter access) {
  std::vector<TagId> tags;
  for (const Tag& tag : app.tags) {
    if (Lists(app, chooser, kind, access, tag)) tags.push_back(tag.id);
  }
  return tags;
}

std::vector<std::string> ChooserTexts(const Application& app, const std::vector<TagId>& tags) {
  std::vector<std::string> texts;
  texts.reserve(tags.size());
  for (const TagId id : tags) {
    // An id that is no longer found is passed over, so the texts can be fewer than the ids.
    if (const Tag* tag = app.FindTag(id)) texts.push_back(tag->DisplayText());
  }
  return texts;
}

int TagIndexInChooser(const Application& app, TagChooser chooser, KindFilter kind,
                      AccessFilter access, const Tag& wanted) {
  // For these two choosers, a tag with the same content and node address on another port counts as
  // the wanted one.
  const bool comparePort =
      chooser != TagChooser::WithoutSystemRegisters && chooser != TagChooser::DataRegisters;
  int index = 0;
  for (const Tag& tag : app.tags) {
    if (!Lists(app, chooser, kind, access, tag)) continue;
    // The index moves on only past listed tags. 0 is also the result for a hit on the first listed
    // tag.
    if (SameContent(app, tag, wanted, comparePort)) return index;
    ++index;
  }
  return 0;
}

std::string TagListRow(const Application& app, const Tag& tag, int number) {
  const NetworkNode* node = app.GetTagNode(tag);
  const PlcBlock* block = app.GetTagBlock(tag);
  // Without a block the column stays empty, but its tab remains, so the later columns keep their
  // places.
  const std::string blockText =
      block == nullptr ? std::string() : os::Format("%s : %03d", block->start.c_str(), block->size);
  // A two-byte register "D0010" named "Speed", without node or block, as number 7 gives the fields
  // 00007, 00, 000, an empty one, D0010, 2 and Speed.
  return os::Format("\t%05u\t%02u\t%03u\t%s\t%s%s\t%s", static_cast<unsigned>(number),
                    node == nullptr ? 0u : static_cast<unsigned>(node->port),
                    node == nullptr ? 0u : static_cast<unsigned>(node->address), blockText.c_str(),
                    tag.address.c_str(), SizeText(tag).c_str(), tag.name.c_str());
}

TagListRows ListTags(Application& app) {
  TagListRows list;
  int number = 0;
  for (Tag& tag : app.tags) {
    // Checked before the tag is touched: a tag of an unknown kind keeps its access, while changes
    // made to earlier tags remain.
    if (tag.kind != DataKind::Coil && tag.kind != DataKind::Register &&
        tag.kind != DataKind::RegisterBit) {
      list.status = Failure("Wrong Tag-type.");
      return list;
    }
    const NetworkNode* node = app.GetTagNode(tag);
    if (app.IsEv3() && node != nullptr && node->address == 0 &&
        (node->protocol == drivers::kModbusRtuMaster || node->protocol == drivers::kModbus170)) {
      // Replaces whatever access the tag had, at each call, from the broadcast flag of its node.
      tag.access = (node->special[0] & ModbusTag::kBroadcast) != 0 ? TagAccess::WriteOnly
                                                                   : TagAccess::ReadWrite;
    }
    list.rows.push_back(TagListRow(app, tag, ++number));
  }
  return list;
}

std::string BlockListRow(const Application& app, const PlcBlock& block) {
  return os::Format("\t%s\t%03d\t%s\t%d", block.start.c_str(), block.size, block.name.c_str(),
                    app.tags.CountIn(block.id));
}

std::string BlockChoiceText(const PlcBlock& block) {
  // A block "D100" of size 8 named "Pump" reads "D100 : 008 ( Pump )".
  return os::Format("%s : %03d ( %s )", block.start.c_str(), block.size, block.name.c_str());
}

Tag* FindPanelTagByDisplayText(const Application& app, std::string_view text) {
  for (Tag& tag : app.tags) {
    // The node is tested first, so display texts are built only for panel tags. When texts are
    // equal, the first tag in the list wins.
    if (IsPanelTag(app, tag) && tag.DisplayText() == text) return &tag;
  }
  return nullptr;
}

Tag* FindPlcTagByDisplayText(const Application& app, std::string_view text) {
  for (Tag& tag : app.tags) {
    const NetworkNode* node = app.GetTagNode(tag);
    if (node != nullptr && node->IsPlc() && tag.DisplayText() == text) return &tag;
  }
  return nullptr;
}

Tag* FindPanelTagByAddress(const Application& app, std::string_view address) {
  for (Tag& tag : app.tags) {
    const NetworkNode* node = app.GetTagNode(tag);
    // Only the address text is compared: if a word and one of its bits share it, the earlier in
    // the list is returned.
    if (node != nullptr && node->protocol == 0 && tag.address == address) return &tag;
  }
  return nullptr;
}

}  // namespace orvek::model
