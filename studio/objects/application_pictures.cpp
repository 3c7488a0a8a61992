#include "studio/objects/application_pictures.h"

#include "studio/objects/panel_object.h"

namespace orvek::objects {
namespace {

template <typename Visit>
void ForEachPictureRef(const model::Application& app, Visit visit) {
  for (model::Screen& screen : app.screens) {
    for (const auto& object : screen.objects) {
      if (PanelObject* panel = AsPanelObject(*object)) {
        panel->VisitPictureRefs([&](const PictureRef& picture) { visit(*panel, picture); });
      }
    }
  }
}

}  // namespace

std::optional<ObjectTypeCode> FirstPictureUser(const model::Application& app, int index) {
  std::optional<ObjectTypeCode> user;
  ForEachPictureRef(app, [&](const PanelObject& object, const PictureRef& picture) {
    if (!user && *picture.index == index) user = object.Kind();
  });
  return user;
}

Status MarkPictureUsers(const model::Application& app, pictures::PictureLibrary& library) {
  return library.MarkPictureUsersInLibrary([&](int index) { return FirstPictureUser(app, index); });
}

void AssignPictureAddresses(model::Application& app, const pictures::PictureLibrary& library,
                            std::uint32_t sectionStart) {
  const auto offsets = pictures::PictureRecordOffsets(library);
  ForEachPictureRef(app, [&](const PanelObject&, const PictureRef& picture) {
    *picture.savedAddress = 0;
    for (const auto& [index, offset] : offsets) {
      if (index == *picture.index) {
        *picture.savedAddress = static_cast<std::uint32_t>(sectionStart + offset);
      }
    }
  });
}

std::optional<raster::Size> ApplicationPictureUsers::GetPictureSizeFromUser(std::uint32_t address) {
  std::optional<raster::Size> size;
  ForEachPictureRef(app_, [&](const PanelObject&, const PictureRef& picture) {
    if (!size && address != 0 && *picture.savedAddress == address) size = picture.size;
  });
  return size;
}

void ApplicationPictureUsers::RemapPictureReferences(std::uint32_t address, int index) {
  ForEachPictureRef(app_, [&](const PanelObject&, const PictureRef& picture) {
    if (*picture.savedAddress == address) *picture.index = index;
  });
}

Result<std::size_t> RestorePictures(model::Application& app, pictures::PictureLibrary& library,
                                    ByteView section, std::uint32_t sectionStart) {
  ApplicationPictureUsers users(app);
  Result<std::size_t> skipped = pictures::ReadPictureSection(section, sectionStart, library, users);
  ORVEK_TRY(skipped);
  ORVEK_TRY(MarkPictureUsers(app, library));
  return skipped;
}

}  // namespace orvek::objects
