// The picture section of the application image: the pictures that the application's objects use,
// copied from the library, and on reading them back into the library. Objects name a picture in
// the image by the offset of its record. See docs/formats/pictures.md.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/pictures/picture_library.h"

namespace orvek::pictures {

/// The objects' side of the section: which object shows the picture that lay at an address, and
/// so how large it is, and which library index it now has.
class PictureUsers {
 public:
  /// The size of the first object that refers to the address; none when no object does.
  virtual std::optional<raster::Size> GetPictureSizeFromUser(std::uint32_t address) = 0;
  /// Every reference to the address becomes the library picture `index`.
  virtual void RemapPictureReferences(std::uint32_t address, int index) = 0;

 protected:
  ~PictureUsers() = default;
};

/// The section's bytes: a record of each entry of a colour or grey library that `user` gives a
/// user, in library order. 0 when none is used or the library cannot be read. The users come
/// from the objects, not from the marks of the file, which a damaged library never gets.
std::size_t GetPictureSectionSize(const PictureLibrary& library, const PictureUser& user);

/// The offset of each used entry's record from the start of the section, by library index.
std::vector<std::pair<int, std::size_t>> PictureRecordOffsets(const PictureLibrary& library,
                                                              const PictureUser& user);

Status WritePictureSection(ByteWriter& out, const PictureLibrary& library, const PictureUser& user);

/// Reads the section that starts at image offset `sectionStart` into the library: a picture
/// equal to one there takes that one's index, any other is added. Bytes that no object refers to
/// are stepped over and counted; gives their number.
Result<std::size_t> ReadPictureSection(ByteView section, std::uint32_t sectionStart,
                                       PictureLibrary& library, PictureUsers& users);

/// The column form of every used picture of an older library, for an EV3 and later model.
Status WriteOldLibraryPicturesToApplication(ByteWriter& out, const PictureLibrary& library,
                                            const PictureUser& user);

/// A picture of the older form from its column bytes: `height` rows, the leftmost pixel in bit 7.
/// Refuses a size beyond the greatest that a monochrome panel shows.
Result<Bytes> ReadOldPictureFromApplication(ByteReader& in, int width, int height);

}  // namespace orvek::pictures
