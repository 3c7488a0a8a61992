#include "studio/editing/tag_rules.h"

#include <string>

#include "studio/model/block_placement.h"
#include "studio/model/tag_lookup.h"
#include "studio/model/tag_references.h"

namespace orvek::editing {

namespace {

using model::Tag;

Refusal Error(std::string_view text) { return Failure(std::string(text)); }

std::optional<char> PrefixLetterFor(const model::NetworkNode& node,
                                    const model::RegisterType& type) {
  if (node.protocol != kNamedTagDriver || type.prefix.empty()) return std::nullopt;
  return type.prefix.front();
}

/// On a driver-138 node the tags of one register type may share names.
bool IsNameFree(const model::Application& app, std::string_view name, model::TagId skip,
                std::optional<char> prefixLetter) {
  return prefixLetter ? model::IsNewTagNameUniqueForPrefix(app, name, skip, *prefixLetter)
                      : model::IsNewTagNameUnique(app, name, skip);
}

/// A tag of 4 bytes whose second register would lie past the end of the register type's range.
/// `exempt` drivers address their last register as a whole; the panel's counters are exempt too.
bool IsFourByteAtRangeEnd(const model::NetworkNode& node, const model::RegisterType& type,
                          const Tag& tag, std::initializer_list<std::uint8_t> exempt) {
  if (tag.byteCount != 4) return false;
  if (node.IsOwn()) {
    if (type.prefix == "C") return false;
  } else {
    for (std::uint8_t driver : exempt) {
      if (node.protocol == driver) return false;
    }
  }
  return tag.address == model::LastAddress(type);
}

model::TagAddress AddressOf(const Tag& tag) {
  return {.kind = tag.kind,
          .node = tag.node,
          .address = tag.address,
          .bitNumber = tag.bitNumber,
          .byteSelect = tag.byteSelect,
          .byteCount = tag.byteCount};
}

/// A change that leaves the tag at its address and bit changes only its name, length and select.
bool KeepsAddress(const Tag& tag, const Tag& changed) {
  return tag.kind == changed.kind && tag.address == changed.address &&
         tag.bitNumber == changed.bitNumber;
}

/// A read-only tag may take a read-only or read-write type, a write-only tag a write-only or
/// read-write type, a read-write tag only a read-write type.
bool IsAccessCompatible(model::TagAccess from, char to) {
  if (to == '2') return true;
  if (from == model::TagAccess::ReadOnly) return to == '0';
  if (from == model::TagAccess::WriteOnly) return to == '1';
  return false;
}

}  // namespace

Status CheckTypedAddress(const model::RegisterType& type, const TypedAddress& typed) {
  for (std::size_t part = 0; part < type.parts.size() && part < typed.parts.parts.size(); ++part) {
    std::string text = typed.parts.parts[part];
    if (type.parts[part].IsFixed()) continue;
    const Status checked = model::CheckTypedPart(type, part, text);
    if (!checked && !checked.Why().text.empty()) return checked;
    if (!checked || text != typed.parts.parts[part] || text.empty()) {
      return Error(kAddressOutOfRange);
    }
  }
  if (typed.bit && (*typed.bit < 0 || *typed.bit > model::LastBitNumber(type.width))) {
    return Error(kAddressOutOfRange);
  }
  return {};
}

Status CheckNewTag(const model::Application& app, const model::NetworkNode& node,
                   const model::RegisterType& type, const Tag& tag) {
  if (tag.name.empty()) return Error(kNoTagName);
  if (!IsNameFree(app, tag.name, {}, PrefixLetterFor(node, type))) {
    return Error(kTagNameTaken);
  }
  model::TagAddress wanted = AddressOf(tag);
  wanted.node = node.id;
  if (model::FindTagByAddress(app, wanted) != nullptr) return Error(kTagDefined);
  if (IsFourByteAtRangeEnd(node, type, tag, {47, 86, 109})) return Error(kLastFourByteTag);
  return {};
}

Result<model::TagId> AddTag(model::Application& app, model::NetworkNode& node,
                            const model::RegisterType& type, Tag tag) {
  tag.node = node.id;
  ORVEK_TRY(CheckNewTag(app, node, type, tag));
  return model::AddTagInPlace(app, node, type, std::move(tag)).id;
}

Status CheckChangedTag(const model::Application& app, model::TagId id,
                       const model::RegisterType& type, const Tag& changed) {
  const Tag* tag = app.FindTag(id);
  if (tag == nullptr) return Cancelled();
  const model::NetworkNode* node = app.GetTagNode(*tag);
  if (node == nullptr) return Cancelled();
  if (!IsAccessCompatible(tag->access, type.access)) return Error(kAccessIncompatible);
  if (model::CheckSystemTagAddress(app, *tag)) {
    return Refusal{std::string(kSystemTagUnchangeable), "Information"};
  }
  ORVEK_TRY(model::CheckTagChangeable(app, id));
  if (IsFourByteAtRangeEnd(*node, type, changed, {86, 109})) return Error(kLastFourByteTag);
  if (changed.name.empty()) return Error(kNoTagName);
  if (!IsNameFree(app, changed.name, id, PrefixLetterFor(*node, type))) {
    return Error(kTagNameTaken);
  }
  // At the same address a clash only keeps the old byte length: the name still changes.
  if (KeepsAddress(*tag, changed)) return {};
  model::TagAddress wanted = AddressOf(changed);
  wanted.node = node->id;
  if (model::FindDuplicateTag(app, wanted, id) != nullptr) return Error(kTagDefined);
  return {};
}

Result<TagChange> ChangeTag(model::Application& app, model::TagId id,
                            const model::RegisterType& type, Tag changed,
                            std::span<const model::RegisterType> types) {
  ORVEK_TRY(CheckChangedTag(app, id, type, changed));
  const Tag& tag = *app.FindTag(id);
  TagChange outcome;
  if (KeepsAddress(tag, changed)) {
    model::TagAddress wanted = AddressOf(changed);
    wanted.node = tag.node;
    if (model::FindDuplicateTag(app, wanted, id) != nullptr) {
      changed.byteCount = tag.byteCount;
      changed.byteSelect = tag.byteSelect;
      outcome.lengthKept = true;
    }
  }
  ORVEK_TRY(model::ChangeTagInPlace(app, id, type, std::move(changed), types));
  return outcome;
}

}  // namespace orvek::editing
