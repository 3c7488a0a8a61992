/*
 * Turns the bytes of a ladder library into blocks and back. The layout is a preamble, two counts,
 * a directory with one entry per block, then the data records in the same order. `Decode` also
 * keeps what the blocks do not show, such as other flag bits, padding and the surplus of the
 * stated directory size, and `Encode` puts it back. `blocks_` and `details_` run in parallel by
 * index, so `Append` and `Remove` change both together.
 */
#include "ladder/block/library_file.h"

#include <algorithm>

namespace orvek::ladder {
namespace {

constexpr std::uint8_t kFormat = 2;
constexpr std::size_t kReservedBytes = 9;
/// The block count and the directory size.
constexpr std::size_t kCountsSize = 6;
/// A directory entry without its name and description.
constexpr std::size_t kBareEntrySize = 13;
/// From a data record's start to its block file: the block number and the file's length.
constexpr std::size_t kRecordHeadSize = 6;

constexpr std::uint8_t kUsedMark = 0x10;
constexpr std::uint8_t kErrorMark = 0x01;

/// A library begins with a directory size that is too large, and with a padded description.
constexpr std::uint32_t kFirstDirectorySurplus = 10;
constexpr std::size_t kFirstDescriptionSize = 12;

// Sets the preamble's length in `Decode`: ten bytes for formats 1 and 2, and the format byte alone
// for any other value, which is not refused.
bool HasReservedBytes(std::uint8_t format) { return format == 1 || format == kFormat; }

struct RecordOffsets {
  std::uint32_t data;
  std::uint32_t code;

  bool operator==(const RecordOffsets&) const = default;
};

// Both offsets count from the start of the file. A record at 44 with a block file of 100 bytes
// gives 44 for the data and 44 + 6 + 100 = 150 for the code.
RecordOffsets OffsetsOf(const StoredBlock& block, std::size_t position) {
  return {static_cast<std::uint32_t>(position),
          static_cast<std::uint32_t>(position + kRecordHeadSize + block.blockFile.size())};
}

}  // namespace

std::optional<LibraryFile> LibraryFile::Decode(ByteView bytes) {
  LibraryFile file;
  if (bytes.empty()) return file;

  ByteReader in(bytes);
  const ByteView preamble = in.Take(HasReservedBytes(bytes[0]) ? 1 + kReservedBytes : 1);
  file.preamble_.assign(preamble.begin(), preamble.end());
  const std::size_t count = in.U16();
  const std::uint32_t statedDirectorySize = in.U32();

  std::vector<RecordOffsets> offsets;
  for (std::size_t number = 1; number <= count && in.Ok(); ++number) {
    if (in.U16() != number) in.Fail();
    const std::uint8_t flags = in.U8();
    std::string name = in.Text(in.U8());
    const std::size_t descriptionSize = in.U8();
    file.blocks_.push_back({.name = std::move(name),
                            .description = in.PaddedText(descriptionSize),
                            .used = (flags & kUsedMark) != 0,
                            .hasErrors = (flags & kErrorMark) != 0});
    file.details_.push_back(
        {static_cast<std::uint8_t>(flags & ~(kUsedMark | kErrorMark)), descriptionSize});
    offsets.push_back({in.U32(), in.U32()});
  }
  // `DirectorySize` sums the entries just read, so this must follow the loop. A header that states
  // 38 for 28 bytes of entries leaves a surplus of 10.
  file.directorySurplus_ = statedDirectorySize - file.DirectorySize();

  // The records follow one another, so the directory's offsets only serve as a check.
  for (std::size_t index = 0; index < count && in.Ok(); ++index) {
    // A directory that breaks off leaves fewer than `count` blocks, but the reader has then failed
    // and the loop does not get here.
    const std::size_t position = in.Position();
    if (in.U16() != index + 1) in.Fail();
    file.blocks_[index].block = ReadStoredBlock(in);
    if (offsets[index] != OffsetsOf(file.blocks_[index].block, position)) in.Fail();
  }
  if (!in.Ok() || !in.AtEnd()) return std::nullopt;
  return file;
}

Bytes LibraryFile::Encode() const {
  // The directory holds offsets into the data behind it, so its size is needed first. A sole block
  // "ABC" with a description of 12 bytes takes 13 + 3 + 12 = 28, and its record starts at 10 + 6 +
  // 28 = 44.
  const std::size_t dataStart = preamble_.size() + kCountsSize + DirectorySize();
  ByteWriter out;
  out.Put(preamble_);
  out.U16(blocks_.size());
  out.U32(DirectorySize() + directorySurplus_);

  ByteWriter data;
  for (std::size_t index = 0; index < blocks_.size(); ++index) {
    const LadderLibraryEntry& entry = blocks_[index];
    const EntryDetails& details = details_[index];
    const RecordOffsets offsets = OffsetsOf(entry.block, dataStart + data.Size());
    out.U16(index + 1);
    out.U8(details.otherFlags | (entry.used ? kUsedMark : 0) | (entry.hasErrors ? kErrorMark : 0));
    out.U8(entry.name.size());
    out.Text(entry.name);
    out.U8(details.descriptionSize);
    out.PaddedText(entry.description, details.descriptionSize);
    out.U32(offsets.data);
    out.U32(offsets.code);

    data.U16(index + 1);
    WriteStoredBlock(entry.block, data);
  }
  out.Put(data.Data());
  return out.Finish();
}

void LibraryFile::Append(LadderLibraryEntry entry) {
  std::size_t descriptionSize = entry.description.size();
  // The first block sets the format anew, even if a library without blocks was decoded with
  // another preamble.
  if (blocks_.empty()) {
    preamble_.assign(1 + kReservedBytes, 0);
    preamble_.front() = kFormat;
    directorySurplus_ = kFirstDirectorySurplus;
    descriptionSize = std::max(descriptionSize, kFirstDescriptionSize);
  }
  blocks_.push_back(std::move(entry));
  details_.push_back({.descriptionSize = descriptionSize});
}

void LibraryFile::Remove(std::string_view name) {
  const auto found = std::ranges::find(blocks_, name, &LadderLibraryEntry::name);
  if (found == blocks_.end()) return;

  // Erasing from `blocks_` invalidates `found`, which gives the index here, so `details_` goes
  // first.
  details_.erase(details_.begin() + (found - blocks_.begin()));
  blocks_.erase(found);
  directorySurplus_ = 0;
}

std::size_t LibraryFile::DirectorySize() const {
  std::size_t size = 0;
  for (std::size_t index = 0; index < blocks_.size(); ++index) {
    size += kBareEntrySize + blocks_[index].name.size() + details_[index].descriptionSize;
  }
  return size;
}

}  // namespace orvek::ladder
