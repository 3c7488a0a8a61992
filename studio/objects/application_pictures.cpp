/*
 * Connects the picture references inside the application's objects with the entries of a picture
 * library. Most functions share one walk over screens and objects and read or write through the
 * pointers that a PictureRef carries. On the way out, indexes lead to users, then to offsets and
 * image addresses; on the way in, the addresses saved in the objects lead back to new indexes. The
 * indexes must therefore be final before addresses are assigned, and the addresses must be loaded
 * before ApplicationPictureUsers is built.
 */
#include "studio/objects/application_pictures.h"

#include "studio/objects/object_pictures.h"
#include "studio/objects/panel_object.h"

namespace orvek::objects {
namespace {

// Visits references in screen order and then object order, which is what "first user" means below.
// Even from a const application the visitor can write, because PictureRef holds pointers to the
// object's own index and address fields.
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
    // The walk has no early exit, so the test on `user` is what keeps the first match.
    if (!user && *picture.index == index) user = object.Kind();
  });
  return user;
}

pictures::PictureUser PictureUsersOf(const model::Application& app) {
  std::map<int, ObjectTypeCode> first;
  ForEachPictureRef(app, [&](const PanelObject& object, const PictureRef& picture) {
    // try_emplace leaves an existing entry alone, so the first object met stays the user of that
    // picture.
    first.try_emplace(*picture.index, object.Kind());
  });
  // The map moves into the returned function, which stays usable on its own but answers from the
  // moment of the walk; build it again after indexes change.
  return [first = std::move(first)](int index) -> std::optional<ObjectTypeCode> {
    const auto found = first.find(index);
    if (found == first.end()) return std::nullopt;
    return found->second;
  };
}

Status RefreshResizedPictures(model::Application& app, pictures::PictureLibrary& library) {
  // Nothing is added to a damaged library; its pictures stay as they are.
  if (!library.CheckLibrary()) return {};
  const bool older = library.Kind() == pictures::PictureLibraryKind::Older;
  for (model::Screen& screen : app.screens) {
    for (const auto& object : screen.objects) {
      PanelObject* panel = AsPanelObject(*object);
      if (panel == nullptr) continue;
      // A keypad's first picture may be entry 0; for the others 0 means none.
      const int first = panel->Kind() == ObjectTypeCode::Keypad ? 0 : 1;
      bool resized = false;
      panel->VisitPictureRefs([&](const PictureRef& picture) {
        // One mismatch is enough, since the object is then rendered as a whole.
        if (resized || *picture.index < first) return;
        const std::optional<raster::Size> size =
            older ? library.GetOldLibraryPictureSize(*picture.index)
                  : library.GetLibraryPictureSize(*picture.index);
        // A picture whose size the library cannot give does not count as resized. A 60 x 48
        // reference with a 50 x 48 entry does.
        resized = size && *size != picture.size;
      });
      if (resized) {
        ORVEK_TRY(
            RenderObjectPictures(*panel, library, ColoursOf(app.productId), screen.background));
      }
    }
  }
  return {};
}

Status MarkPictureUsers(const model::Application& app, pictures::PictureLibrary& library) {
  const pictures::PictureUser user = PictureUsersOf(app);
  if (library.Kind() == pictures::PictureLibraryKind::Older) {
    return library.MarkPictureUsersInOldLibrary(user);
  }
  return library.MarkPictureUsersInLibrary(user);
}

void AssignPictureAddresses(model::Application& app, const pictures::PictureLibrary& library,
                            std::uint32_t sectionStart) {
  // The offsets depend on which pictures have users now, so a later change of objects or indexes
  // makes the addresses written here stale.
  const auto offsets = pictures::PictureRecordOffsets(library, PictureUsersOf(app));
  ForEachPictureRef(app, [&](const PanelObject&, const PictureRef& picture) {
    *picture.savedAddress = 0;
    // The address starts at 0 and is overwritten only on a match, so no address of an earlier save
    // survives.
    for (const auto& [index, offset] : offsets) {
      if (index == *picture.index) {
        *picture.savedAddress = static_cast<std::uint32_t>(sectionStart + offset);
      }
    }
  });
}

// Keeps raw pointers to the index fields inside the objects, so the objects must stay alive and in
// place while this is in use.
ApplicationPictureUsers::ApplicationPictureUsers(model::Application& app) {
  ForEachPictureRef(app, [&](const PanelObject&, const PictureRef& picture) {
    const auto [users, added] = byAddress_.try_emplace(*picture.savedAddress);
    if (added) users->second.size = picture.size;
    users->second.indexes.push_back(picture.index);
  });
}

std::optional<raster::Size> ApplicationPictureUsers::GetPictureSizeFromUser(std::uint32_t address) {
  // Address 0 stands for "no picture", as AssignPictureAddresses writes it, although such
  // references are in the map too.
  if (address == 0) return std::nullopt;
  const auto found = byAddress_.find(address);
  if (found == byAddress_.end()) return std::nullopt;
  return found->second.size;
}

void ApplicationPictureUsers::RemapPictureReferences(std::uint32_t address, int index) {
  const auto found = byAddress_.find(address);
  if (found == byAddress_.end()) return;
  // Objects that share an address all receive the same index. The map keeps its keys, so the saved
  // addresses need not change.
  for (std::int32_t* reference : found->second.indexes) *reference = index;
}

Result<std::size_t> RestorePictures(model::Application& app, pictures::PictureLibrary& library,
                                    ByteView section, std::uint32_t sectionStart) {
  // The users are collected before the section is read, because reading replaces indexes through
  // them. Marking comes last, since it must see the new indexes; if reading fails, it is not
  // reached.
  ApplicationPictureUsers users(app);
  Result<std::size_t> skipped = pictures::ReadPictureSection(section, sectionStart, library, users);
  ORVEK_TRY(skipped);
  ORVEK_TRY(MarkPictureUsers(app, library));
  return skipped;
}

}  // namespace orvek::objects
