// The picture library of the working folder: a flat file of picture entries that screen objects
// name by their index. Every change replaces the file whole or not at all.
// See docs/formats/pictures.md.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "raster/canvas.h"
#include "raster/pixel_image.h"
#include "studio/pictures/new_picture.h"

namespace orvek::pictures {

/// The library file of a kind of panel, relative to the working folder.
constexpr const char* LibraryFileName(PictureLibraryKind kind) {
  if (kind == PictureLibraryKind::Colour) return "Pctrs.ovp";
  return kind == PictureLibraryKind::Grey ? "MonoPctrs.ovp" : "OvkPctrs.ovp";
}

/// The most pictures that a library holds.
inline constexpr int kMaxLibraryPictures = 0xFFFF;

/// Where one entry lies in the library file.
struct LibraryEntry {
  std::size_t offset = 0;
  std::size_t size = 0;  ///< Head, data and, in the older format, the closing byte.
  int width = 0;
  int height = 0;
  formats::ObjectTypeCode userKind = formats::ObjectTypeCode::Bitmap;
  bool used = false;
};

/// Says which object kind first uses picture `index`, if any.
using PictureUser = std::function<std::optional<formats::ObjectTypeCode>(int index)>;

class PictureLibrary {
 public:
  PictureLibrary(Path folder, PictureLibraryKind kind) : folder_(std::move(folder)), kind_(kind) {}

  /// The working folder that the library belongs to.
  const Path& Folder() const { return folder_; }
  Path File() const { return folder_ / LibraryFileName(kind_); }
  Path NewPictureFile() const { return folder_ / NewPictureFileName(kind_); }
  PictureLibraryKind Kind() const { return kind_; }

  /// The entries in file order; none when the library cannot be read. Of a damaged library, one
  /// that ends inside an entry or holds one larger than any panel's screen, those before the
  /// damage: it is read, but nothing is added to it or deleted from it.
  std::vector<LibraryEntry> Entries() const;
  /// Refuses a library that cannot be read or is damaged, saying what is wrong.
  Status CheckLibrary() const;
  int CountLibraryPictures() const { return static_cast<int>(Entries().size()); }
  /// The entries of user kind 0: the pictures of bitmaps, not those that a keypad, button or other
  /// object rendered for itself.
  int CountSelectableLibraryPictures() const;
  std::optional<raster::Size> GetLibraryPictureSize(int index) const;

  /// The index of the entry whose pixels equal the new picture's; the head's index, use and
  /// user are not compared. None when there is no such entry or no new picture.
  std::optional<int> FindNewPictureInLibrary() const;
  /// Adds the new picture at the end. Refuses when either file cannot be read or written, or when
  /// the library is full.
  Status AppendNewPictureToLibrary();
  /// Adds many pictures, each given as an entry of this library's form, with one write of the
  /// library: a picture equal to one there, or to one added before it, takes that one's index.
  /// The indexes, in order; the library stays as it was when the write fails or it would be full.
  Result<std::vector<int>> AddPictureEntries(const std::vector<Bytes>& pictures);
  /// Removes an entry; the library is kept as it was when that fails.
  Status DeleteLibraryPicture(int index);
  /// Writes every entry's position into its index field.
  Status ReindexLibraryPictures();
  /// Puts the new picture in the place of entry `index`.
  Status OverwriteLibraryPicture(int index);
  /// Sets each entry's use from the objects: used or not, and the kind of its first user. A
  /// damaged library's file is left as it is, unmarked.
  Status MarkPictureUsersInLibrary(const PictureUser& user);
  /// The library's bytes; empty when there is no library.
  Result<Bytes> Contents() const;
  /// The bytes of entry `index`, head and data.
  Result<Bytes> EntryBytes(int index) const;

  /// The library index of an image: the entry of equal pixels, or a new one made from it.
  Result<int> AddPicture(const raster::PixelImage& image, formats::ObjectTypeCode userKind);

  /// The entries of user kind 0, which the library dialog offers; each holds its library index.
  std::vector<int> BuildSelectablePictureList() const;
  /// The library index at a position of that list; -1 beyond it.
  int GetSelectablePictureIndex(int position) const;
  /// The position in that list of a library index; -1 when it is not there.
  int GetSelectablePicturePosition(int index) const;

  /// The older library's names for the same work: its entries carry no index field, so an
  /// entry's position is its index. Only for a library of the older kind.
  int CountOldLibraryPictures() const { return Older().CountLibraryPictures(); }
  std::optional<raster::Size> GetOldLibraryPictureSize(int index) const {
    return Older().GetLibraryPictureSize(index);
  }
  std::optional<int> FindPictureInOldLibrary() const { return Older().FindNewPictureInLibrary(); }
  Status AppendPictureToOldLibrary() { return Older().AppendNewPictureToLibrary(); }
  Status DeleteOldLibraryPicture(int index) { return Older().DeleteLibraryPicture(index); }
  /// Writes each entry's mark: that of a bitmap, the kind of another first user, or 0 unused.
  Status MarkPictureUsersInOldLibrary(const PictureUser& user) {
    return Older().MarkPictureUsersInLibrary(user);
  }

  /// A new application: the first entry counts as unused until the users are marked again.
  Status ResetPictureUsageMark();

  /// Draws entry `index` with its top left at `at` for an editor at `zoom` tenths: a colour or
  /// grey picture at 10 and 20 only, an older one at any zoom, its clear bits black or, without
  /// `blackBits`, grey. False when there is no such entry.
  bool DrawLibraryPicture(int index, const raster::Canvas& canvas, raster::Point at, int zoom,
                          bool blackBits) const;

 private:
  PictureLibrary& Older() {
    assert(kind_ == PictureLibraryKind::Older);
    return *this;
  }
  const PictureLibrary& Older() const {
    assert(kind_ == PictureLibraryKind::Older);
    return *this;
  }
  Result<Bytes> Read() const { return Contents(); }
  /// Writes the marked bytes of `file`, or keeps them in memory when `file` is damaged.
  Status StoreMarks(const Bytes& file, Bytes marked) const;
  /// Refuses to change a damaged library.
  Status RefuseDamage(ByteView library) const;
  Refusal DamagedLibrary(std::string_view damage) const;

  Path folder_;
  PictureLibraryKind kind_;
};

/// The command that removes the library files of every kind of panel and the new pictures, after
/// the user agrees. Objects keep their own copies, from which the library fills again.
void ClearPictureLibrary(const Path& folder, os::Prompts& prompts);

}  // namespace orvek::pictures
