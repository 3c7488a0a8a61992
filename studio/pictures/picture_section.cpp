/*
 * Copies the pictures that objects use from the library into the application image, and takes them
 * back out of it. For a colour or grey library, the size, the offsets and the bytes come from the
 * same walk, UsedEntries, so they agree as long as the library and the answers of `user` stay the
 * same between the calls. A record carries no width or height, so reading asks the objects for
 * them by address. It gathers all records first, adds them with one library write and only then
 * remaps the references. An older library has its own pair of functions, which pass bare column
 * bytes without a record head.
 */
#include "studio/pictures/picture_section.h"

#include "formats/picture_entry.h"
#include "formats/picture_section.h"
#include "studio/pictures/old_picture.h"

namespace orvek::pictures {
namespace {

using formats::PictureLibraryEntry;
using formats::PictureRecord;

// `data` is a view into the buffer that the caller of UsedEntries passes in, so that buffer must
// outlive the entries and stay unchanged.
struct UsedEntry {
  int index = 0;
  formats::ObjectTypeCode userKind = formats::ObjectTypeCode::Bitmap;
  ByteView data;
};

/// The used entries of a colour or grey library, with the bytes they lie in.
std::vector<UsedEntry> UsedEntries(const PictureLibrary& library, const PictureUser& user,
                                   Bytes& bytes) {
  std::vector<UsedEntry> used;
  const Result<Bytes> read = library.Contents();
  if (!read || library.Kind() == PictureLibraryKind::Older) return used;
  bytes = *read;
  for (const LibraryEntry& entry : library.Entries()) {
    // The index comes from the first two bytes of the entry's head, low byte first: 0x02, 0x01
    // gives 258. `user` is asked about this stored number, not about the entry's position.
    const int index = bytes[entry.offset] | bytes[entry.offset + 1] << 8;
    const std::optional<formats::ObjectTypeCode> kind = user(index);
    if (!kind) continue;
    used.push_back({index, *kind,
                    ByteView(bytes).subspan(entry.offset + sizeof(PictureLibraryEntry),
                                            entry.size - sizeof(PictureLibraryEntry))});
  }
  return used;
}

Refusal CannotOpenLibrary() { return Failure("Can not open pictures' library."); }

Refusal Damaged() { return Failure("The picture section of the application is damaged."); }

}  // namespace

std::size_t GetPictureSectionSize(const PictureLibrary& library, const PictureUser& user) {
  Bytes bytes;
  std::size_t size = 0;
  for (const UsedEntry& entry : UsedEntries(library, user, bytes)) {
    size += sizeof(PictureRecord) + entry.data.size();
  }
  return size;
}

std::vector<std::pair<int, std::size_t>> PictureRecordOffsets(const PictureLibrary& library,
                                                              const PictureUser& user) {
  Bytes bytes;
  std::vector<std::pair<int, std::size_t>> offsets;
  std::size_t offset = 0;
  for (const UsedEntry& entry : UsedEntries(library, user, bytes)) {
    // The offset is noted before the record is added to it, so the first used entry lies at 0 and
    // the next one follows its head and data.
    offsets.emplace_back(entry.index, offset);
    offset += sizeof(PictureRecord) + entry.data.size();
  }
  return offsets;
}

Status WritePictureSection(ByteWriter& out, const PictureLibrary& library,
                           const PictureUser& user) {
  // Having no library file is no error: the section is simply empty.
  if (!os::FileExists(library.File())) return {};
  Bytes bytes;
  for (const UsedEntry& entry : UsedEntries(library, user, bytes)) {
    PictureRecord record;
    record.userKind = entry.userKind;
    record.dataLength = static_cast<std::uint32_t>(entry.data.size());
    out.Record(record);
    out.Put(entry.data);
  }
  return {};
}

Result<std::size_t> ReadPictureSection(ByteView section, std::uint32_t sectionStart,
                                       PictureLibrary& library, PictureUsers& users) {
  ByteReader in(section);
  std::size_t skipped = 0;
  std::vector<std::uint32_t> addresses;
  std::vector<Bytes> entries;
  while (!in.AtEnd()) {
    // Objects refer to a record by its offset in the whole image, so the section's start is added:
    // 24 bytes into a section at 1000 is address 1024.
    const auto address = static_cast<std::uint32_t>(sectionStart + in.Position());
    const std::optional<raster::Size> size = users.GetPictureSizeFromUser(address);
    if (!size) {
      // Going on by a single byte lets the search find the next record wherever it starts.
      in.Skip(1);
      ++skipped;
      continue;
    }
    // An older record has its data length where a newer one has a zero.
    std::uint32_t length = in.U16();
    formats::ObjectTypeCode kind = formats::ObjectTypeCode::Bitmap;
    // A first word of 288 is itself the length, and the kind stays Bitmap. After a zero word come
    // a word whose low byte is the kind and then a length of 32 bits.
    if (length == 0) {
      kind = static_cast<formats::ObjectTypeCode>(in.U16() & 0xFF);
      length = in.U32();
    }
    const ByteView data = in.Take(length);
    // One bad record refuses the whole section. Nothing has been added to the library or remapped
    // at this point.
    if (!in.Ok() || length == 0) return Damaged();
    PictureLibraryEntry head;
    head.width = static_cast<std::uint16_t>(size->width);
    head.height = static_cast<std::uint16_t>(size->height);
    head.userKind = static_cast<std::uint16_t>(kind);
    head.dataLength = length;
    ByteWriter entry;
    entry.Record(head);
    entry.Put(data);
    addresses.push_back(address);
    entries.push_back(entry.Finish());
  }
  // One write of the library for all of them.
  const Result<std::vector<int>> indexes = library.AddPictureEntries(entries);
  // A failed write returns before the first remap, so the objects still hold their image
  // addresses.
  ORVEK_TRY(indexes);
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    users.RemapPictureReferences(addresses[i], (*indexes)[i]);
  }
  return skipped;
}

Status WriteOldLibraryPicturesToApplication(ByteWriter& out, const PictureLibrary& library,
                                            const PictureUser& user) {
  const Result<Bytes> bytes =
      os::FileExists(library.File()) ? library.Contents() : Result<Bytes>(CannotOpenLibrary());
  if (!bytes) return CannotOpenLibrary();
  int index = 0;
  // The position is the index here, so it must advance for unused pictures too.
  for (const OldPicture& picture : OldPicturesIn(*bytes)) {
    if (user(index++)) out.Put(OldPictureColumns(picture));
  }
  return {};
}

Result<Bytes> ReadOldPictureFromApplication(ByteReader& in, int width, int height) {
  // The size comes from the file; a larger one would overrun what the panel can hold.
  if (width <= 0 || height <= 0 || width > formats::kMaxMonochromePictureSide ||
      height > formats::kMaxMonochromePictureSide) {
    return Failure("The application holds a picture larger than its panel can show.");
  }
  const std::size_t bands = formats::BytesForPixels(height);
  const std::size_t rowBytes = formats::BytesForPixels(width);
  Bytes rows(rowBytes * static_cast<std::size_t>(height), 0);
  // The bytes run down each column in bands of eight rows, bit 0 uppermost, and the columns run
  // from left to right. For x = 10, band 1 and bit 3, the pixel is in row 11, byte 1 of that row,
  // mask 0x80 >> 2 = 0x20.
  for (int x = 0; x < width; ++x) {
    for (std::size_t band = 0; band < bands; ++band) {
      const std::uint8_t column = in.U8();
      for (int bit = 0; bit < 8; ++bit) {
        const int y = static_cast<int>(band) * 8 + bit;
        // The last band may reach below the picture: with a height of 12, bits 4 to 7 of band 1
        // would be rows 12 to 15 and are dropped.
        if (y >= height || (column >> bit & 1) == 0) continue;
        rows[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)] |=
            static_cast<std::uint8_t>(0x80 >> x % 8);
      }
    }
  }
  if (!in.Ok()) return Failure("The picture section of the application is damaged.");
  return rows;
}

}  // namespace orvek::pictures
