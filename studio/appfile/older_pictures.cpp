#include "studio/appfile/older_pictures.h"

#include <map>

#include "formats/picture_entry.h"
#include "studio/objects/application_pictures.h"
#include "studio/objects/panel_object.h"
#include "studio/pictures/old_picture.h"
#include "studio/pictures/picture_section.h"

namespace orvek::appfile {

namespace {

/// The bytes that a picture takes in the section.
std::size_t SectionBytes(const pictures::OldPicture& picture, bool ev3) {
  if (ev3) return formats::BytesForPixels(picture.height) * static_cast<std::size_t>(picture.width);
  return picture.rows.size();
}

void ForEachPictureRef(model::Application& app,
                       const std::function<void(const objects::PictureRef&)>& visit) {
  for (model::Screen& screen : app.screens) {
    for (auto& object : screen.objects) {
      if (auto* panel = dynamic_cast<objects::PanelObject*>(object.get())) {
        panel->VisitPictureRefs(visit);
      }
    }
  }
}

/// The library's index of a picture of these rows: the entry of equal rows, or a new one.
Result<int> AddOlderPicture(pictures::PictureLibrary& library, const Bytes& rows, int width,
                            int height) {
  ByteWriter entry;
  entry.Record(formats::OldPictureLibraryEntry{
      .length =
          static_cast<std::uint16_t>(rows.size() + formats::OldPictureLibraryEntry::kSizeBytes),
      .width = static_cast<std::uint16_t>(width),
      .height = static_cast<std::uint16_t>(height)});
  entry.Put(rows);
  ORVEK_TRY(os::ReplaceFile(library.NewPictureFile(), entry.Data()));
  if (const std::optional<int> found = library.FindPictureInOldLibrary()) return *found;
  if (!os::FileExists(library.File())) ORVEK_TRY(os::ReplaceFile(library.File(), ByteView()));
  const int index = library.CountOldLibraryPictures();
  ORVEK_TRY(library.AppendPictureToOldLibrary());
  return index;
}

}  // namespace

bool HasOlderPictureSection(model::ProductId id) {
  const model::DisplayClass display = model::GetDisplayClass(id);
  return !model::IsLargeScreenModel(id) && (display == model::DisplayClass::Graphic128x64 ||
                                            display == model::DisplayClass::Graphic192x64);
}

void AssignOlderPictureAddresses(model::Application& app, const pictures::PictureLibrary& library,
                                 std::uint32_t sectionStart) {
  const auto bytes = library.Contents();
  std::map<int, std::uint32_t> addresses;
  if (bytes) {
    const bool ev3 = app.IsEv3();
    const pictures::PictureUser user = objects::PictureUsersOf(app);
    std::uint32_t offset = sectionStart;
    int index = 0;
    for (const pictures::OldPicture& picture : pictures::OldPicturesIn(*bytes)) {
      if (user(index)) {
        addresses[index] = offset;
        offset += static_cast<std::uint32_t>(SectionBytes(picture, ev3));
      }
      ++index;
    }
  }
  ForEachPictureRef(app, [&](const objects::PictureRef& picture) {
    const auto found = addresses.find(*picture.index);
    *picture.savedAddress = found == addresses.end() ? 0 : found->second;
  });
}

void WriteOlderPictureSection(const model::Application& app,
                              const pictures::PictureLibrary& library, ByteWriter& out) {
  const auto bytes = library.Contents();
  if (!bytes) return;
  const pictures::PictureUser user = objects::PictureUsersOf(app);
  int index = 0;
  for (const pictures::OldPicture& picture : pictures::OldPicturesIn(*bytes)) {
    if (!user(index++)) continue;
    if (app.IsEv3()) {
      out.Put(pictures::OldPictureColumns(picture));
    } else {
      out.Put(picture.rows);
    }
  }
}

Status ReadOlderPictureSection(model::Application& app, pictures::PictureLibrary& library,
                               ByteView section, std::uint32_t sectionStart) {
  objects::ApplicationPictureUsers users(app);
  ByteReader in(section);
  while (!in.AtEnd()) {
    const auto address = static_cast<std::uint32_t>(sectionStart + in.Position());
    const std::optional<raster::Size> size = users.GetPictureSizeFromUser(address);
    if (!size) {
      in.Skip(1);
      continue;
    }
    Result<Bytes> rows = Failure("");
    if (app.IsEv3()) {
      rows = pictures::ReadOldPictureFromApplication(in, size->width, size->height);
    } else if (size->width > 0 && size->height > 0 &&
               size->width <= formats::kMaxMonochromePictureSide &&
               size->height <= formats::kMaxMonochromePictureSide) {
      const ByteView taken =
          in.Take(formats::BytesForPixels(size->width) * static_cast<std::size_t>(size->height));
      rows = Bytes(taken.begin(), taken.end());
    }
    if (!rows || !in.Ok()) return Failure("The pictures of the application file are damaged.");
    const Result<int> index = AddOlderPicture(library, *rows, size->width, size->height);
    ORVEK_TRY(index);
    users.RemapPictureReferences(address, *index);
  }
  return objects::MarkPictureUsers(app, library);
}

}  // namespace orvek::appfile
