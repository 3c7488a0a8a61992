// The application's objects as users of the picture library: which picture each shows, where it
// lies in the image, and how a read image gives them their library indexes again.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "studio/model/application.h"
#include "studio/pictures/picture_section.h"

namespace orvek::objects {

/// The kind of the first object, in screen order, that shows library picture `index`.
std::optional<model::ObjectTypeCode> FirstPictureUser(const model::Application& app, int index);

/// Renders again, into the library, every object whose library picture is no longer the object's
/// size (an object resized outside the editor, or in a file written elsewhere), so that the
/// image never carries a picture that its object would clip or leave half drawn.
Status RefreshResizedPictures(model::Application& app, pictures::PictureLibrary& library);

/// The first user of each library picture, looked up in one walk of the objects.
pictures::PictureUser PictureUsersOf(const model::Application& app);

/// Marks each library entry used or not by the application's objects.
Status MarkPictureUsers(const model::Application& app, pictures::PictureLibrary& library);

/// Gives every picture reference the image address of its picture, whose section starts at
/// `sectionStart`; a picture that the section lacks gets 0.
void AssignPictureAddresses(model::Application& app, const pictures::PictureLibrary& library,
                            std::uint32_t sectionStart);

/// The objects' picture references, by the addresses that the file gave them. The references are
/// collected once: a reader asks about every byte of the section.
class ApplicationPictureUsers final : public pictures::PictureUsers {
 public:
  explicit ApplicationPictureUsers(model::Application& app);
  std::optional<raster::Size> GetPictureSizeFromUser(std::uint32_t address) override;
  void RemapPictureReferences(std::uint32_t address, int index) override;

 private:
  struct Users {
    raster::Size size;  ///< That of the first object that refers to the address.
    std::vector<std::int32_t*> indexes;
  };
  std::map<std::uint32_t, Users> byAddress_;
};

/// Reads a picture section into the library and marks the users: the library is filled again
/// from the application, whatever it held before.
Result<std::size_t> RestorePictures(model::Application& app, pictures::PictureLibrary& library,
                                    ByteView section, std::uint32_t sectionStart);

}  // namespace orvek::objects
