// The six bytes by which the panel finds a tag's value: in its own memory, or at a word offset in
// the copy it keeps of a port's used blocks.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "formats/tag_reference.h"
#include "studio/model/address_book.h"
#include "studio/model/application.h"
#include "studio/model/used_blocks.h"

namespace orvek::model {

/// Encodes and decodes the tag references of one application, with its used blocks as they stand
/// when it is made: the application must not change while it is in use. The listing collects the
/// lines of the text listing of each PLC reference.
class TagOperands {
 public:
  TagOperands(const Application& app, const AddressBook& addresses);

  /// None for a tag without a node, or one that does not lie in its block by its node's register
  /// types. `screen` is the screen that the reference lies in, or null.
  std::optional<formats::TagReference> EncodeTagOperand(TagId tag, const Screen* screen);

  /// The tag that a reference read from a file names, with `blocks` the block list of its
  /// context as the file gave it, and `globalBlocks` the application's. None when nothing matches.
  std::optional<TagId> DecodeTagOperand(formats::TagReference reference, const Screen* screen,
                                        std::span<const BlockId> blocks,
                                        std::span<const BlockId> globalBlocks,
                                        std::uint8_t fileRevision);

  /// "%05u %03d %9s %c %03d %03d %03d" lines of the encodings, and "%5u %3d %9s %c %3d %3d %3d"
  /// lines of the decodings.
  const std::string& Listing() const { return listing_; }

 private:
  const BlockList& ScreenBlocks(const Screen& screen);
  /// The encoder of the drivers that count a port's tags rather than its blocks' words.
  formats::TagReference EncodeScreenTagOperand(const Tag& tag, const NetworkNode& node,
                                               formats::OperandLetter letter, std::uint8_t selector,
                                               const Screen* screen);
  /// The reference, added to the listing.
  formats::TagReference Listed(const Tag& tag, const NetworkNode& node,
                               formats::OperandLetter letter, std::uint8_t selector, int number,
                               const Screen* screen);

  const Application& app_;
  const AddressBook& addresses_;
  BlockList global_;
  std::unordered_map<const Screen*, BlockList> screens_;
  std::string listing_;
};

/// The number after the first character of an address, or after the first two when the second
/// is 'R'.
int ParseTagAddressNumber(std::string_view address);

}  // namespace orvek::model
