// "TukLibrary.bin", the file that holds the ladder blocks of all projects of an installation.
// See docs/formats/ladder-library.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ladder/block/block_file.h"
#include "platform/os/files.h"
#include "platform/os/status.h"

namespace orvek::ladder {

/// The library's name in the working directory, the installation's "Result" folder.
inline constexpr std::string_view kLibraryFileName = "TukLibrary.bin";

/// What the library and the exchange files hold. The editor's dialogs take less.
inline constexpr std::size_t kLongestBlockName = 28;
inline constexpr std::size_t kLongestBlockDescription = 59;

struct LadderLibraryEntry {
  std::string name;
  std::string description;
  bool used = false;       ///< The open application names the block.
  bool hasErrors = false;  ///< The block was stored although it did not compile.
  StoredBlock block = {};

  bool IsCompiled() const { return !block.capture.code.empty(); }
  bool operator==(const LadderLibraryEntry&) const = default;
};

/// The blocks of a library in their order. A block's number is its index plus one.
struct LibraryBlocks : std::vector<LadderLibraryEntry> {
  /// The first block of that name, compared byte for byte; null when there is none.
  const LadderLibraryEntry* Find(std::string_view name) const;
};

/// How a block that comes with a project relates to the library.
enum class LibraryMatch { Absent, Different, Identical };

/// The library file. Two programs work on it, so nothing is kept between calls: each one reads the
/// file afresh, and a change replaces it whole or not at all.
///
/// A missing file is an empty library. A damaged one is never overwritten: whatever returns a
/// status refuses it, and the plain questions see no blocks in it.
class LadderBlockLibrary {
 public:
  explicit LadderBlockLibrary(Path file) : file_(std::move(file)) {}

  /// The library file; the working files of a block lie beside it.
  const Path& File() const { return file_; }

  /// Every block with its code. Ask this once where many blocks are needed.
  Result<LibraryBlocks> Read() const;

  /// The names in the library's order, for the lists that offer a block.
  std::vector<std::string> BlockNames() const;
  bool LibraryBlockExists(std::string_view name) const;
  bool IsLibraryBlockUsed(std::string_view name) const;
  /// Only the block files are compared, not the code.
  LibraryMatch CompareBlockWithLibrary(std::string_view name, const LadderBlockFile& file) const;

  /// The cells and comments of a block, which it leaves in "temp.tuk" beside the library; an empty
  /// block for a name that the library lacks.
  Result<LadderBlockStore> ExtractLibraryBlock(std::string_view name) const;

  /// Stores the editor's block as the last one. It takes the place of a block of the same name and
  /// keeps that block's used mark; a used block is not replaced by one with errors.
  Status SaveBlockToLibrary(LadderLibraryEntry entry) const;
  /// Stores a block that came with a project in the same way.
  Status ImportBlock(std::string_view name, StoredBlock block) const;
  /// Deleting the only block deletes the file. Whether the block may go is the caller's to ask.
  Status DeleteLibraryBlock(std::string_view name) const;

  /// A name that the library lacks changes nothing.
  Status SetLibraryBlockUsedFlag(std::string_view name, bool used) const;
  /// Marks the named blocks as used, and no others.
  Status SetUsedBlocks(const std::vector<std::string>& names) const;

 private:
  Path file_;
};

}  // namespace orvek::ladder
