// The rules by which the tag dialog adds and changes a tag: what it refuses, with the texts the
// user is shown, and where the tag then goes among its node's blocks.
#pragma once

#include <span>
#include <string_view>

#include "platform/os/status.h"
#include "studio/model/address.h"
#include "studio/model/application.h"
#include "studio/model/plc_definition.h"

namespace orvek::editing {

/// The driver whose tags are addressed by name, which a CSV list of its tags imports; tags of its
/// register types whose prefixes begin with different letters may share a name.
inline constexpr std::uint8_t kNamedTagDriver = 138;

inline constexpr std::string_view kNoTagName = "Tag name is not defined.";
inline constexpr std::string_view kTagNameTaken = "Tag name should be unique.";
inline constexpr std::string_view kTagDefined = "This tag is already defined.";
inline constexpr std::string_view kLastFourByteTag =
    "This tag is last tag of address range, hence can not be defined as 4 bytes tag.";
inline constexpr std::string_view kAccessIncompatible =
    "The Read/Write type is not compatible.\nCan't change.";
inline constexpr std::string_view kSystemTagUnchangeable =
    "This tag is system tag, hence can not be changed.";
inline constexpr std::string_view kAddressOutOfRange = "The address is outside its range.";

/// The address fields of the dialog: the typed parts and, for a bit of a register, the bit.
struct TypedAddress {
  model::AddressParts parts;
  std::optional<int> bit;
};

/// Checks every typed part and the bit number; a part outside its range, or with characters its
/// radix has not, refuses with `kAddressOutOfRange` so that no tag takes an address the error mark
/// shows to be wrong.
Status CheckTypedAddress(const model::RegisterType& type, const TypedAddress& typed);

/// Refuses a new tag of the node: no name, a name taken, an address taken, or a tag of 4 bytes at
/// the last address of the register type's range.
Status CheckNewTag(const model::Application& app, const model::NetworkNode& node,
                   const model::RegisterType& type, const model::Tag& tag);

/// Adds a tag that `CheckNewTag` allows, in its block.
Result<model::TagId> AddTag(model::Application& app, model::NetworkNode& node,
                            const model::RegisterType& type, model::Tag tag);

/// Refuses a change of a listed tag: the access of the new register type, a system tag, a tag the
/// logger uses, 4 bytes at the end of the range, no name, a name or address taken.
Status CheckChangedTag(const model::Application& app, model::TagId id,
                       const model::RegisterType& type, const model::Tag& changed);

/// What a change could not apply.
struct TagChange {
  /// The tag stayed at its address and another tag there has the new byte length and select, so
  /// the tag kept its own; its name changed all the same. The user is told `kTagDefined`.
  bool lengthKept = false;
};

/// Changes a tag that `CheckChangedTag` allows; it keeps its identity, so what refers to it
/// follows, and a block left without tags goes. `types` are the register types of the tag's node.
Result<TagChange> ChangeTag(model::Application& app, model::TagId id,
                            const model::RegisterType& type, model::Tag changed,
                            std::span<const model::RegisterType> types = {});

}  // namespace orvek::editing
