// The bytes of the ladder block library. Programs work on the file through `LadderBlockLibrary`.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ladder/block/library.h"

namespace orvek::ladder {

/// A library in memory. Whatever a change does not touch is written back byte for byte.
class LibraryFile {
 public:
  /// None for a damaged library. No bytes at all are an empty one.
  static std::optional<LibraryFile> Decode(ByteView bytes);
  Bytes Encode() const;

  LibraryBlocks& Blocks() { return blocks_; }

  /// The name and the description must fit their length bytes.
  void Append(LadderLibraryEntry entry);
  /// Removes the first block of that name, if there is one.
  void Remove(std::string_view name);

 private:
  /// What a directory entry holds besides its block.
  struct EntryDetails {
    std::uint8_t otherFlags = 0;
    std::size_t descriptionSize = 0;  ///< With the zeros that pad it.
  };

  std::size_t DirectorySize() const;

  /// The format byte and the reserved bytes.
  Bytes preamble_;
  /// By how much the header overstates the directory's size.
  std::uint32_t directorySurplus_ = 0;
  LibraryBlocks blocks_;
  std::vector<EntryDetails> details_;
};

}  // namespace orvek::ladder
