/*
 * Reads, searches and edits the picture library of a working folder, in its older and newer forms.
 * One walk over the file's bytes finds the entries and any damage, and the other operations build
 * on its list. An edit loads the whole library, refuses a damaged one, changes the bytes in memory
 * and replaces the file in one go. Pictures come in through the new picture file, which is
 * compared with the entries and appended if none matches, or as a batch of ready entries. Marking
 * users starts from the file itself and ends in `StoreMarks`.
 */
#include "studio/pictures/picture_library.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "formats/picture_entry.h"
#include "platform/os/text.h"
#include "raster/picture.h"
#include "studio/pictures/old_picture.h"

namespace orvek::pictures {
namespace {

using formats::OldPictureLibraryEntry;
using formats::PictureLibraryEntry;

// The struct is copied straight from the file's bytes, so its size must equal that of the entry
// head in the file.
constexpr std::size_t kNewHead = sizeof(PictureLibraryEntry);
constexpr std::size_t kOldHead = sizeof(OldPictureLibraryEntry);

/// The rows of output that picture row `y` takes at `zoom` tenths.
int RowsAtZoom(int y, int zoom) {
  // Half steps are spread over neighbouring rows: at 15, rows 0, 1 and 2 take 2, 1 and 2 output
  // rows; at 25 they take 3, 2 and 2.
  if (zoom == 15) return y % 2 == 0 ? 2 : 1;
  if (zoom == 25) return y % 3 == 0 ? 3 : 2;
  return zoom / 10;
}

// Draws one output column at a time. The picture must be whole, since `rows` is indexed by its
// width and height without a further check.
void DrawOlderPicture(const OldPicture& picture, const raster::Canvas& canvas, raster::Point at,
                      int zoom, bool blackBits) {
  // The editor of a monochrome panel draws in true colours' codes of its own palette.
  const raster::ColourModel model = raster::ColourModel::Palette;
  const raster::Colour white = raster::ColourCodeOf(model, raster::kWhiteRgb);
  const raster::Colour dark = raster::ColourCodeOf(model, blackBits ? raster::kBlackRgb : 0x808080);
  const std::size_t rowBytes = formats::BytesForPixels(picture.width);
  const int columns = zoom * picture.width / 10;
  int top = at.y;
  for (int y = 0; y < picture.height; ++y) {
    const int rows = RowsAtZoom(y, zoom);
    for (int k = 0; k < columns; ++k) {
      // Maps the output column back to its picture column. A width of 5 at zoom 15 gives 7
      // columns, which show picture columns 0, 0, 1, 2, 2, 3 and 4, so `x` stays below the width.
      const int x = k * 10 / zoom;
      const std::uint8_t byte =
          picture.rows[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)];
      // The leftmost pixel is the top bit: `x` = 9 shifts byte 1 left by one and tests what was
      // bit 0x40.
      const bool set = (byte << x % 8 & 0x80) != 0;
      canvas.Fill({at.x + k, top, at.x + k, top + rows - 1}, set ? white : dark);
    }
    // Rows can differ in height, so the top is summed up rather than computed from `y`.
    top += rows;
  }
}

Refusal CannotOpen() { return Failure("Error in opening picture library 'ovp' file"); }

/// The entries of a library's bytes and, where the library is damaged, what is wrong: the entries
/// are then those before the damage.
struct LibraryWalk {
  std::vector<LibraryEntry> entries;
  std::string damage;
};

// Finds the entries in file order; an entry's place in the list is the position that the public
// methods take. Damage ends the walk of the newer form, and what was found before it is kept.
LibraryWalk WalkEntries(ByteView bytes, PictureLibraryKind kind) {
  LibraryWalk walk;
  if (kind == PictureLibraryKind::Older) {
    // One walk of the older form, so that every user numbers its pictures alike.
    for (const OldPicture& picture : OldPicturesIn(bytes, &walk.damage)) {
      // An unused entry's sizes need not agree with its bytes, so none are given for it.
      const bool whole = IsWhole(picture);
      walk.entries.push_back({picture.offset, picture.size, whole ? picture.width : 0,
                              whole ? picture.height : 0,
                              static_cast<formats::ObjectTypeCode>(picture.mark),
                              picture.mark != OldPictureLibraryEntry::kUnused});
    }
    return walk;
  }
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const int number = static_cast<int>(walk.entries.size());
    // Leftover bytes too few for a head count as damage, even a single one. The check also keeps
    // the copy below within the file.
    if (bytes.size() - offset < kNewHead) {
      walk.damage = PictureCutText(number);
      break;
    }
    PictureLibraryEntry head;
    std::memcpy(&head, bytes.data() + offset, kNewHead);
    // An entry without data ends the walk with no damage noted, and nothing after it is taken for
    // an entry.
    if (head.dataLength == 0) break;
    if (head.width > kMaxPictureSide || head.height > kMaxPictureSide) {
      walk.damage = PictureSizeText(number, head.width, head.height, kMaxPictureSide);
      break;
    }
    // Subtracting instead of adding `dataLength` to the offset rules out overflow, and the head
    // check above keeps the difference from going below zero.
    if (bytes.size() - offset - kNewHead < head.dataLength) {
      walk.damage = PictureCutText(number);
      break;
    }
    const std::size_t size = kNewHead + head.dataLength;
    // Only the low byte of the stored user kind counts.
    walk.entries.push_back({offset, size, head.width, head.height,
                            static_cast<formats::ObjectTypeCode>(head.userKind.Get() & 0xFF),
                            head.used != 0});
    offset += size;
  }
  return walk;
}

// Drops the damage text, so readers work with the entries before the damage. Methods that change
// the library call `RefuseDamage` first.
std::vector<LibraryEntry> ParseEntries(ByteView bytes, PictureLibraryKind kind) {
  return WalkEntries(bytes, kind).entries;
}

// Compares pictures by content, leaving out the bytes that tell who uses them or where they stand,
// so that the same picture is found again under another label.
bool SamePicture(ByteView a, ByteView b, PictureLibraryKind kind) {
  if (kind == PictureLibraryKind::Older) {
    // The new picture lacks the closing byte, which copies its last.
    const ByteView& entry = a.size() > b.size() ? a : b;
    const ByteView& picture = a.size() > b.size() ? b : a;
    // The entry must be exactly one byte longer: a picture of 120 bytes can only match an entry of
    // 121. Byte 2, the user mark, is passed over, and the closing byte is not compared.
    return picture.size() > 3 && entry.size() == picture.size() + 1 &&
           std::equal(picture.begin(), picture.begin() + 2, entry.begin()) &&
           std::equal(picture.begin() + 3, picture.end(), entry.begin() + 3);
  }
  // Width, height, the two zeros, and from the data length on; not the index, use or user.
  const ByteView sa = a.subspan(3), sb = b.subspan(3);
  if (sa.size() != sb.size()) return false;
  // Counted from the entry's start, bytes 3 to 6 and those from 11 on are compared. Bytes 9 and 10
  // hold the user kind and may differ.
  return std::equal(sa.begin(), sa.begin() + 4, sb.begin()) &&
         std::equal(sa.begin() + 8, sa.end(), sb.begin() + 8);
}

}  // namespace

// A library file that does not exist counts as an empty library, while one that exists and cannot
// be read is a failure.
Result<Bytes> PictureLibrary::Contents() const {
  if (!os::FileExists(File())) return Bytes{};
  return os::ReadFile(File());
}

// `file` holds the bytes before marking, and these are what the walk examines. For a damaged
// library the result is still success, though nothing is written.
Status PictureLibrary::StoreMarks(const Bytes& file, Bytes marked) const {
  // A damaged library is never written; the image takes its users from the objects anyway.
  if (!WalkEntries(file, kind_).damage.empty()) return {};
  return os::ReplaceFile(File(), marked);
}

Status PictureLibrary::RefuseDamage(ByteView library) const {
  const std::string damage = WalkEntries(library, kind_).damage;
  if (!damage.empty()) return DamagedLibrary(damage);
  return {};
}

Refusal PictureLibrary::DamagedLibrary(std::string_view damage) const {
  // A `string_view` need not end in a zero, so its length is passed along for `%.*s`.
  return Failure(os::Format(
      "The picture library %s is damaged: %.*s.\nIt is left as it is: no picture is added to it "
      "or deleted from it until it is replaced or removed.",
      LibraryFileName(kind_), static_cast<int>(damage.size()), damage.data()));
}

Status PictureLibrary::CheckLibrary() const {
  const Result<Bytes> bytes = Read();
  if (!bytes) return CannotOpen();
  return RefuseDamage(*bytes);
}

// An unreadable library gives an empty list here, so callers cannot tell it from an empty one;
// `CheckLibrary` can.
std::vector<LibraryEntry> PictureLibrary::Entries() const {
  const Result<Bytes> bytes = Read();
  return bytes ? ParseEntries(*bytes, kind_) : std::vector<LibraryEntry>{};
}

int PictureLibrary::CountSelectableLibraryPictures() const {
  const std::vector<LibraryEntry> entries = Entries();
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const LibraryEntry& e) {
    return static_cast<int>(e.userKind) == 0;
  }));
}

// `index` is the position in the file, not the number stored in a newer entry. The two can part
// after a deletion, until `ReindexLibraryPictures` runs. An older entry that is not whole gives 0
// by 0.
std::optional<raster::Size> PictureLibrary::GetLibraryPictureSize(int index) const {
  const std::vector<LibraryEntry> entries = Entries();
  if (index < 0 || index >= static_cast<int>(entries.size())) return std::nullopt;
  return raster::Size{entries[static_cast<std::size_t>(index)].width,
                      entries[static_cast<std::size_t>(index)].height};
}

// Returns a copy of the entry with its head. A position out of range gives the same refusal as an
// unreadable library.
Result<Bytes> PictureLibrary::EntryBytes(int index) const {
  Result<Bytes> bytes = Read();
  ORVEK_TRY(bytes);
  const std::vector<LibraryEntry> entries = ParseEntries(*bytes, kind_);
  if (index < 0 || index >= static_cast<int>(entries.size())) return CannotOpen();
  const LibraryEntry& entry = entries[static_cast<std::size_t>(index)];
  return Bytes(bytes->begin() + static_cast<std::ptrdiff_t>(entry.offset),
               bytes->begin() + static_cast<std::ptrdiff_t>(entry.offset + entry.size));
}

std::optional<int> PictureLibrary::FindNewPictureInLibrary() const {
  const Result<Bytes> library = Read();
  const Result<Bytes> picture = os::ReadFile(NewPictureFile());
  if (!library || !picture) return std::nullopt;
  const std::vector<LibraryEntry> entries = ParseEntries(*library, kind_);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ByteView entry = ByteView(*library).subspan(entries[i].offset, entries[i].size);
    if (SamePicture(entry, *picture, kind_)) {
      // Older entries are known by position. Newer ones answer with the number stored in their
      // head, which need not be their position.
      if (kind_ == PictureLibraryKind::Older) return static_cast<int>(i);
      PictureLibraryEntry head;
      std::memcpy(&head, entry.data(), kNewHead);
      return static_cast<int>(head.index.Get());
    }
  }
  return std::nullopt;
}

// The bytes go in as they are, so the index in a newer picture's head must already be right;
// `AddPicture` sets it to the entry count beforehand.
Status PictureLibrary::AppendNewPictureToLibrary() {
  Result<Bytes> library = Read();
  const Result<Bytes> picture = os::ReadFile(NewPictureFile());
  // An empty picture has to be refused here, because the older form copies its last byte below.
  if (!library || !picture || picture->empty()) return CannotOpen();
  ORVEK_TRY(RefuseDamage(*library));
  if (ParseEntries(*library, kind_).size() >= kMaxLibraryPictures) {
    return Failure("The picture library is full.");
  }
  library->insert(library->end(), picture->begin(), picture->end());
  // An older entry closes with a copy of its last byte.
  if (kind_ == PictureLibraryKind::Older) library->push_back(picture->back());
  return os::ReplaceFile(File(), *library);
}

// Adds a batch and returns one index for each picture, in the order given. The changes stay in
// memory until the end, so a refusal halfway leaves the file as it was.
Result<std::vector<int>> PictureLibrary::AddPictureEntries(const std::vector<Bytes>& pictures) {
  Result<Bytes> library = Read();
  if (!library) return CannotOpen();
  ORVEK_TRY(RefuseDamage(*library));
  std::vector<LibraryEntry> entries = ParseEntries(*library, kind_);
  std::vector<int> indexes;
  for (const Bytes& picture : pictures) {
    if (picture.empty()) return CannotOpen();
    std::optional<int> found;
    // The search also covers pictures added earlier in this batch, so a picture given twice is
    // stored once and yields the same index twice.
    for (std::size_t i = 0; i < entries.size() && !found; ++i) {
      const ByteView entry = ByteView(*library).subspan(entries[i].offset, entries[i].size);
      if (!SamePicture(entry, picture, kind_)) continue;
      found = kind_ == PictureLibraryKind::Older ? static_cast<int>(i) : entry[0] | entry[1] << 8;
    }
    if (!found) {
      if (entries.size() >= kMaxLibraryPictures) return Failure("The picture library is full.");
      found = static_cast<int>(entries.size());
      // The old end of the library is where the new entry's head starts; its first two bytes then
      // take the index, low byte first, so 300 is stored as 0x2C, 0x01.
      const std::size_t at = library->size();
      library->insert(library->end(), picture.begin(), picture.end());
      if (kind_ == PictureLibraryKind::Older) {
        library->push_back(picture.back());
      } else {
        (*library)[at] = static_cast<std::uint8_t>(*found);
        (*library)[at + 1] = static_cast<std::uint8_t>(*found >> 8);
      }
      // Parsed again so that the next picture is compared with this entry too, and the count gives
      // the next index.
      entries = ParseEntries(*library, kind_);
    }
    indexes.push_back(*found);
  }
  ORVEK_TRY(os::ReplaceFile(File(), *library));
  return indexes;
}

// A position out of range succeeds and writes nothing. Later entries move up but keep their stored
// numbers: deleting position 1 of 0, 1, 2 leaves 0, 2.
Status PictureLibrary::DeleteLibraryPicture(int index) {
  Result<Bytes> library = Read();
  ORVEK_TRY(library);
  ORVEK_TRY(RefuseDamage(*library));
  const std::vector<LibraryEntry> entries = ParseEntries(*library, kind_);
  if (index < 0 || index >= static_cast<int>(entries.size())) return {};
  const LibraryEntry& entry = entries[static_cast<std::size_t>(index)];
  library->erase(library->begin() + static_cast<std::ptrdiff_t>(entry.offset),
                 library->begin() + static_cast<std::ptrdiff_t>(entry.offset + entry.size));
  return os::ReplaceFile(File(), *library);
}

// Makes the stored numbers equal the positions again, so 0, 2 becomes 0, 1. Indexes obtained
// earlier may then mean another picture. The older form stores no number and needs nothing.
Status PictureLibrary::ReindexLibraryPictures() {
  if (kind_ == PictureLibraryKind::Older) return {};
  Result<Bytes> library = Read();
  if (!library) return CannotOpen();
  ORVEK_TRY(RefuseDamage(*library));
  const std::vector<LibraryEntry> entries = ParseEntries(*library, kind_);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    (*library)[entries[i].offset] = static_cast<std::uint8_t>(i);
    (*library)[entries[i].offset + 1] = static_cast<std::uint8_t>(i >> 8);
  }
  return os::ReplaceFile(File(), *library);
}

// Unlike deletion, this refuses a position out of range. The new picture brings its own head, so
// in the newer form its index and user replace the old entry's.
Status PictureLibrary::OverwriteLibraryPicture(int index) {
  Result<Bytes> library = Read();
  const Result<Bytes> picture = os::ReadFile(NewPictureFile());
  if (!library || !picture) return CannotOpen();
  ORVEK_TRY(RefuseDamage(*library));
  const std::vector<LibraryEntry> entries = ParseEntries(*library, kind_);
  if (index < 0 || index >= static_cast<int>(entries.size())) return CannotOpen();
  const LibraryEntry& entry = entries[static_cast<std::size_t>(index)];
  Bytes replacement = *picture;
  if (kind_ == PictureLibraryKind::Older && !replacement.empty())
    replacement.push_back(replacement.back());
  // The two pictures may differ in length, so the old bytes are cut out before the new ones go in
  // at the same offset. `entry` stays usable, as it belongs to the separate list.
  library->erase(library->begin() + static_cast<std::ptrdiff_t>(entry.offset),
                 library->begin() + static_cast<std::ptrdiff_t>(entry.offset + entry.size));
  library->insert(library->begin() + static_cast<std::ptrdiff_t>(entry.offset), replacement.begin(),
                  replacement.end());
  return os::ReplaceFile(File(), *library);
}

// Asks `user` for each entry, by position in the older form and by stored number in the newer, and
// notes the kind of object it names, or that there is none.
Status PictureLibrary::MarkPictureUsersInLibrary(const PictureUser& user) {
  // Marked from the file itself, so that kept marks never build on older ones.
  Result<Bytes> library = os::FileExists(File()) ? os::ReadFile(File()) : Result<Bytes>(Bytes{});
  if (!library) return CannotOpen();
  // `StoreMarks` needs the bytes as they were, so they are copied before the marks go in.
  const Bytes file = *library;
  const std::vector<LibraryEntry> entries = ParseEntries(*library, kind_);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The pointer holds for the whole pass, because marking changes bytes but not the library's
    // length.
    std::uint8_t* head = library->data() + entries[i].offset;
    const int index =
        kind_ == PictureLibraryKind::Older ? static_cast<int>(i) : head[0] | head[1] << 8;
    const std::optional<formats::ObjectTypeCode> kind = user(index);
    if (kind_ == PictureLibraryKind::Older) {
      // The older form has a single byte for both use and user: 0 for no user, a value of its own
      // for a bitmap object, otherwise the kind's code.
      head[2] = !kind                                      ? 0
                : *kind == formats::ObjectTypeCode::Bitmap ? OldPictureLibraryEntry::kUsedByBitmap
                                                           : static_cast<std::uint8_t>(*kind);
      continue;
    }
    // The newer form keeps them apart: byte 2 says whether the picture is used, bytes 9 and 10 by
    // whom. Without a user, the kind noted earlier stays.
    head[2] = kind ? 1 : 0;
    if (kind) {
      head[9] = static_cast<std::uint8_t>(*kind);
      head[10] = 0;
    }
  }
  return StoreMarks(file, std::move(*library));
}

Result<int> PictureLibrary::AddPicture(const raster::PixelImage& image,
                                       formats::ObjectTypeCode userKind) {
  // Taken before anything is added, this count is the index that the picture gets if it has to be
  // appended.
  const int count = CountLibraryPictures();
  // Each library takes the entries of its own form.
  const Bytes entry = kind_ == PictureLibraryKind::Older
                          ? MakeOlderPictureEntry(image, static_cast<std::uint8_t>(userKind))
                          : MakePictureEntry(image, {static_cast<std::uint16_t>(count), userKind});
  // The search and the append both read the new picture from its file, so it must be written
  // first. It replaces the previous new picture even if the library turns out to hold the image
  // already.
  ORVEK_TRY(os::ReplaceFile(NewPictureFile(), entry));
  if (const std::optional<int> found = FindNewPictureInLibrary()) return *found;
  ORVEK_TRY(AppendNewPictureToLibrary());
  return count;
}

// Lists, in library order, the number in the first two bytes of each entry whose user kind is
// `Bitmap`. An unreadable library gives an empty list.
std::vector<int> PictureLibrary::BuildSelectablePictureList() const {
  std::vector<int> selectable;
  const Result<Bytes> library = Read();
  if (!library) return selectable;
  for (const LibraryEntry& entry : ParseEntries(*library, kind_)) {
    if (entry.userKind == formats::ObjectTypeCode::Bitmap) {
      selectable.push_back((*library)[entry.offset] | (*library)[entry.offset + 1] << 8);
    }
  }
  return selectable;
}

// Turns a place in the selectable list into a picture index: with 0, 2, 5 in the list, position 1
// gives 2 and position 3 gives -1.
int PictureLibrary::GetSelectablePictureIndex(int position) const {
  const std::vector<int> selectable = BuildSelectablePictureList();
  return position >= 0 && position < static_cast<int>(selectable.size())
             ? selectable[static_cast<std::size_t>(position)]
             : -1;
}

// The reverse of `GetSelectablePictureIndex`: with 0, 2, 5 in the list, index 5 gives 2 and index
// 3 gives -1.
int PictureLibrary::GetSelectablePicturePosition(int index) const {
  if (index == -1) return -1;
  const std::vector<int> selectable = BuildSelectablePictureList();
  const auto at = std::find(selectable.begin(), selectable.end(), index);
  return at == selectable.end() ? -1 : static_cast<int>(at - selectable.begin());
}

Status PictureLibrary::ResetPictureUsageMark() {
  Result<Bytes> library = os::FileExists(File()) ? os::ReadFile(File()) : Result<Bytes>(Bytes{});
  if (!library) return CannotOpen();
  // With no entry there may be no byte 2 to clear. Otherwise just that one byte changes, and the
  // marks of later entries stay.
  if (ParseEntries(*library, kind_).empty()) return {};
  const Bytes file = *library;
  (*library)[2] = 0;
  return StoreMarks(file, std::move(*library));
}

bool PictureLibrary::DrawLibraryPicture(int index, const raster::Canvas& canvas, raster::Point at,
                                        int zoom, bool blackBits) const {
  const Result<Bytes> entry = EntryBytes(index);
  if (!entry) return false;
  // `at` is given in unzoomed pixels and scaled with the picture: x = 30 at zoom 15 lands on 45.
  const raster::Point place = {at.x * zoom / 10, at.y * zoom / 10};
  if (kind_ != PictureLibraryKind::Older) {
    const raster::Size size = *GetLibraryPictureSize(index);
    const raster::ColourModel model = ColourModelOf(kind_);
    const raster::PixelImage image = DecodeRuns(ByteView(*entry).subspan(kNewHead), size, model);
    // Newer pictures are drawn at zoom 10 and 20 only. At other zooms nothing is painted, yet the
    // result is still true.
    const int scale = zoom == 10 ? 1 : zoom == 20 ? 2 : 0;
    for (int y = 0; scale != 0 && y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        canvas.Fill(raster::Rect::At({place.x + x * scale, place.y + y * scale}, {scale, scale}),
                    image.At(x, y));
      }
    }
    return true;
  }
  // The entry's bytes are parsed as a small library of their own, whose first picture is the one
  // to draw. One that is not whole is turned down, since drawing relies on its sizes.
  const std::vector<OldPicture> pictures = OldPicturesIn(*entry);
  if (pictures.empty() || !IsWhole(pictures.front())) return false;
  DrawOlderPicture(pictures.front(), canvas, place, zoom, blackBits);
  return true;
}

void ClearPictureLibrary(const Path& folder, os::Prompts& prompts) {
  const os::Question question = {
      "Are you sure you want to delete all unused pictures from picture Library?"};
  if (prompts.Ask(question) != os::Answer::Yes) return;
  for (const char* name : {"NewBmp.ovp", "NewMonoBmp.ovp", "Pctrs.ovp", "MonoPctrs.ovp",
                           "OvkPctrs.ovp", "NewPctr.ovp"}) {
    // The first file whose removal is reported as failed ends the run without the closing message;
    // those removed before it stay removed.
    if (!prompts.Report(os::RemoveFile(folder / name))) return;
  }
  prompts.Notify({"Picture Library is cleared successfully."});
}

}  // namespace orvek::pictures
