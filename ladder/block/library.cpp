/*
 * Keeps ladder blocks by name in one library file. Nothing is cached: each call loads the whole
 * file, and a change is made in memory and then replaces the file, so a step refused before that
 * leaves the disk as it was. Store serves both ways of adding a block, and MarkBlocks both ways of
 * setting the used marks. Simple queries treat an unreadable library as empty, while changes and
 * full reads report the failure.
 */
#include "ladder/block/library.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "ladder/block/library_file.h"
#include "ladder/block/working_files.h"

namespace orvek::ladder {
namespace {

constexpr std::string_view kImportedDescription = "BlockComment";
// 65,535, the largest 16-bit number.
constexpr std::size_t kMostBlocks = std::numeric_limits<std::uint16_t>::max();

Result<LibraryFile> Load(const Path& path) {
  // A missing file is an empty library, not an error; the first block stored creates it.
  if (!os::FileExists(path)) return LibraryFile();

  const Result<Bytes> bytes = os::ReadFile(path);
  std::optional<LibraryFile> file = bytes ? LibraryFile::Decode(*bytes) : std::nullopt;
  if (!file) return Failure("Cannot read from Library file.");
  // The move is spelled out because returning the content of an optional would otherwise copy it.
  return std::move(*file);
}

/// For the plain questions, to which a library that cannot be read holds no blocks.
LibraryBlocks BlocksOrNone(const Path& path) {
  Result<LibraryFile> file = Load(path);
  return file ? std::move(file->Blocks()) : LibraryBlocks();
}

Status Store(const Path& path, LadderLibraryEntry entry, const std::string& creationFailure) {
  if (entry.name.size() > kLongestBlockName) return Failure("The block name is too long.");
  // A long description is cut without notice, whereas a name that is too long is refused, since
  // blocks are found by it.
  entry.description = entry.description.substr(0, kLongestBlockDescription);

  Result<LibraryFile> file = Load(path);
  ORVEK_TRY(file);
  const bool creating = file->Blocks().empty();
  const LadderLibraryEntry* old = file->Blocks().Find(entry.name);
  // The mark comes from the library and overrides the caller's. It has to be read before Remove,
  // which takes away the entry that `old` points to.
  entry.used = old && old->used;
  if (entry.used && entry.hasErrors) {
    return Refusal{
        "The current block is used in the application.\nHence cannot save the block with errors."};
  }

  // Removing the old version before the size check lets a block be replaced even in a full
  // library: 65,535 entries drop to 65,534 and there is room again.
  file->Remove(entry.name);
  if (file->Blocks().size() == kMostBlocks) return Failure("The ladder library is full.");
  file->Append(std::move(entry));
  const Status written = os::ReplaceFile(path, file->Encode());
  // The extra text is added just when the library held no blocks before.
  return !written && creating ? Failure(creationFailure + "\n" + written.Why().text) : written;
}

/// Gives every block the used mark that `isUsed` answers. The file is written only for a change.
Status MarkBlocks(const Path& path, const std::function<bool(const LadderLibraryEntry&)>& isUsed) {
  Result<LibraryFile> file = Load(path);
  ORVEK_TRY(file);

  bool changed = false;
  for (LadderLibraryEntry& entry : file->Blocks()) {
    const bool used = isUsed(entry);
    // Compared before the mark is overwritten, and kept once true, so one changed block is enough
    // to write the file.
    changed = changed || used != entry.used;
    entry.used = used;
  }
  return changed ? os::ReplaceFile(path, file->Encode()) : Status();
}

}  // namespace

const LadderLibraryEntry* LibraryBlocks::Find(std::string_view name) const {
  // Names must match exactly, including case. The pointer leads into this list and is good only
  // while the list lives unchanged.
  const auto found = std::ranges::find(*this, name, &LadderLibraryEntry::name);
  return found == end() ? nullptr : &*found;
}

Result<LibraryBlocks> LadderBlockLibrary::Read() const {
  Result<LibraryFile> file = Load(file_);
  ORVEK_TRY(file);
  return std::move(file->Blocks());
}

std::vector<std::string> LadderBlockLibrary::BlockNames() const {
  std::vector<std::string> names;
  // The temporary list lives until the loop ends, and the names are copied out of it.
  for (const LadderLibraryEntry& entry : BlocksOrNone(file_)) names.push_back(entry.name);
  return names;
}

bool LadderBlockLibrary::LibraryBlockExists(std::string_view name) const {
  return BlocksOrNone(file_).Find(name) != nullptr;
}

bool LadderBlockLibrary::IsLibraryBlockUsed(std::string_view name) const {
  // Held in a local because `entry` points into it.
  const LibraryBlocks blocks = BlocksOrNone(file_);
  const LadderLibraryEntry* entry = blocks.Find(name);
  return entry && entry->used;
}

LibraryMatch LadderBlockLibrary::CompareBlockWithLibrary(std::string_view name,
                                                         const LadderBlockFile& file) const {
  const LibraryBlocks blocks = BlocksOrNone(file_);
  const LadderLibraryEntry* entry = blocks.Find(name);
  if (!entry) return LibraryMatch::Absent;
  // Compares the stored cells and comments byte for byte; the compiled C and the description play
  // no part.
  return entry->block.blockFile == file ? LibraryMatch::Identical : LibraryMatch::Different;
}

Result<LadderBlockStore> LadderBlockLibrary::ExtractLibraryBlock(std::string_view name) const {
  const Result<LibraryBlocks> blocks = Read();
  ORVEK_TRY(blocks);
  // With no blocks at all the temporary file is not touched.
  if (blocks->empty()) return LadderBlockStore();
  // The block comes out by way of "temp.tuk", which is left empty for a name the library lacks.
  const LadderLibraryEntry* entry = blocks->Find(name);
  const Path cells = file_.parent_path() / kBlockFileName;
  ORVEK_TRY(os::ReplaceFile(cells, entry ? ByteView(entry->block.blockFile) : ByteView()));
  if (!entry) return LadderBlockStore();
  // The block is decoded from what is now on disk, so a failed write or read is reported instead
  // of a block.
  const Result<Bytes> extracted = os::ReadFile(cells);
  ORVEK_TRY(extracted);
  return ReadBlockFile(*extracted);
}

Status LadderBlockLibrary::SaveBlockToLibrary(LadderLibraryEntry entry) const {
  return Store(file_, std::move(entry), "Error creating Ladder library");
}

Status LadderBlockLibrary::ImportBlock(std::string_view name, StoredBlock block) const {
  LadderLibraryEntry entry{.name = std::string(name),
                           .description = std::string(kImportedDescription),
                           .block = std::move(block)};
  return Store(file_, std::move(entry), "Error in creating Tuk library");
}

Status LadderBlockLibrary::DeleteLibraryBlock(std::string_view name) const {
  Result<LibraryFile> file = Load(file_);
  ORVEK_TRY(file);
  // Deleting a name that is not there succeeds and writes nothing.
  if (!file->Blocks().Find(name)) return {};

  file->Remove(name);
  // Removing the last block deletes the file, which Load then reads as an empty library.
  return file->Blocks().empty() ? os::RemoveFile(file_) : os::ReplaceFile(file_, file->Encode());
}

Status LadderBlockLibrary::SetLibraryBlockUsedFlag(std::string_view name, bool used) const {
  return MarkBlocks(file_, [&](const LadderLibraryEntry& entry) {
    // Other blocks answer with the mark they have, so an unknown name changes nothing.
    return entry.name == name ? used : entry.used;
  });
}

// Sets the marks of the whole library: with names A and B, a block C that was marked loses its
// mark. Names that the library lacks are ignored.
Status LadderBlockLibrary::SetUsedBlocks(const std::vector<std::string>& names) const {
  return MarkBlocks(file_, [&](const LadderLibraryEntry& entry) {
    return std::ranges::find(names, entry.name) != names.end();
  });
}

}  // namespace orvek::ladder
