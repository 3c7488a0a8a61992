// The picture section of the small graphic models, whose pictures come from the older library:
// the pictures' bitmaps one after another, rows of bits before the EV3 generation and columns of
// bands on it. Objects name a picture by the image address of its bitmap.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/pictures/picture_library.h"

namespace orvek::appfile {

/// Whether a model's file carries this section.
bool HasOlderPictureSection(model::ProductId id);

/// Gives every picture that an object shows the address at which the section, which starts at
/// `sectionStart`, will hold it; 0 for a picture that the library lacks.
void AssignOlderPictureAddresses(model::Application& app, const pictures::PictureLibrary& library,
                                 std::uint32_t sectionStart);

/// The used pictures of the library, in library order. Nothing when there is no library.
void WriteOlderPictureSection(const model::Application& app,
                              const pictures::PictureLibrary& library, ByteWriter& out);

/// Takes each picture that an object names back into the library, which keeps one that it has,
/// and points the objects at their library pictures. Bytes that no object names are stepped
/// over. Refuses a picture cut short or a full library.
Status ReadOlderPictureSection(model::Application& app, pictures::PictureLibrary& library,
                               ByteView section, std::uint32_t sectionStart);

}  // namespace orvek::appfile
