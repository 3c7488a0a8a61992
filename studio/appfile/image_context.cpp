/*
 * Decides which record forms a model's files use, notes values too big for their fields, and turns
 * tags into stored references and back. On writing, a value that does not fit is cut and the work
 * goes on, so the failure shows only when FieldLimits::Check is asked. On reading, FindTag and
 * FindBlock search maps by position, which must be filled first.
 */
#include "studio/appfile/image_context.h"

#include <cstdio>

namespace orvek::appfile {

using formats::Section;

Generation Generation::Of(model::ProductId id) {
  return {.id = id,
          .ev3 = model::IsEV3OrLaterModel(id),
          .newerIds = id > 500,
          .touch = model::IsTouchScreenModel(id)};
}

std::size_t Generation::HeaderSize() const {
  return ev3 ? sizeof(formats::ApplicationHeader) : formats::kOlderHeaderSize;
}

bool HasSection(const Generation& generation, Section section) {
  // Relies on the order of the Section values: those up to Logger, and Pictures, exist for all
  // models, the rest from EV3 on.
  if (section == Section::Pictures || section <= Section::Logger) return true;
  return generation.ev3;
}

std::uint32_t FieldLimits::Fit(std::uint64_t value, unsigned bytes, Need need,
                               std::string_view what) {
  // One byte gives a limit of 255, two give 65535. A value of 300 for one byte is noted and comes
  // back as 300 & 255 = 44.
  const std::uint64_t limit = (std::uint64_t{1} << (8 * bytes)) - 1;
  if (value <= limit) return static_cast<std::uint32_t>(value);
  std::optional<Refusal>& first = need == Need::File ? file_ : panel_;
  // The first misfit of each kind is kept, so later ones do not replace its message.
  if (!first) {
    char text[200];
    std::snprintf(text, sizeof text, "%.*s are %llu, more than the file can hold (%llu).",
                  static_cast<int>(what.size()), what.data(),
                  static_cast<unsigned long long>(value), static_cast<unsigned long long>(limit));
    first = Failure(text);
  }
  return static_cast<std::uint32_t>(value & limit);
}

Status FieldLimits::Check(bool forPanel) const {
  // A file failure counts for both purposes and goes before a panel one.
  if (file_) return *file_;
  if (forPanel && panel_) return *panel_;
  return {};
}

formats::StoredTagReference WriteContext::Stored(model::TagId tag) const {
  if (!tag) return {};
  return numbering.MakeTagReference(tag).value_or(formats::StoredTagReference{});
}

formats::TagReference WriteContext::Operand(model::TagId tag, const model::Screen* screen) const {
  if (!tag) return {};
  return operands.EncodeTagOperand(tag, screen).value_or(formats::TagReference{});
}

formats::OlderTagReference WriteContext::Older(model::TagId tag) const {
  return formats::OlderReferenceOf(Stored(tag));
}

Refusal Damaged() { return Failure(std::string(kDamagedFile)); }

std::optional<model::TagId> ReadContext::FindTag(
    const formats::StoredTagReference& reference) const {
  // The key has the same four parts, in the same order, as the one ReadTags stores under.
  const auto found = tags.find(
      {reference.port, reference.nodeAddress.Get(), reference.block.Get(), reference.tag});
  if (found == tags.end()) return std::nullopt;
  return found->second;
}

std::optional<model::TagId> ReadContext::FindOlderTag(const formats::OlderTagReference& reference,
                                                      bool withPort) const {
  // Models older than EV3 have no ports, and addresses up to 255: the byte is the address.
  formats::Port port = formats::Port::Own;
  std::uint16_t address = reference.nodeAddress;
  if (generation.ev3 && withPort) {
    const auto split = formats::SplitOlderNodeByte(reference.nodeAddress);
    if (!split) return std::nullopt;
    port = split->port;
    address = split->address;
  }
  return FindTag(
      {.port = port, .nodeAddress = address, .block = reference.block, .tag = reference.tag});
}

std::optional<model::BlockId> ReadContext::FindBlock(formats::Port port, std::uint16_t address,
                                                     std::uint16_t number) const {
  const auto found = blocks.find({port, address, number});
  if (found == blocks.end()) return std::nullopt;
  return found->second;
}

}  // namespace orvek::appfile
