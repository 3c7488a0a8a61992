// The panel pictures of the kinds that the panel shows as pictures: keypads, buttons and lamps.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/os/bytes.h"
#include "raster/text.h"
#include "studio/model/application.h"
#include "studio/objects/panel_object.h"
#include "studio/pictures/picture_library.h"

namespace orvek::objects {

/// The panel's four fonts as the installation's font files give them, so that texts show as the
/// panel will draw them; the program's own where the files cannot be read.
class PanelFonts {
 public:
  explicit PanelFonts(const Path& workingFolder);
  /// Null where the files could not be read.
  const std::array<raster::Font, 4>* Get() const { return fonts_ ? &*fonts_ : nullptr; }

 private:
  Bytes image_;
  std::optional<std::array<raster::Font, 4>> fonts_;
};

/// The colour model and library of a panel model.
raster::ColourModel ColoursOf(model::ProductId id);
pictures::PictureLibraryKind LibraryKindOf(model::ProductId id);

/// The object drawn alone on the screen's background, as the panel will show it, in `fonts` or,
/// without them, the program's own.
raster::PixelImage RenderObject(const PanelObject& object, raster::ColourModel colours,
                                Rgb background, const std::array<raster::Font, 4>* fonts = nullptr);

/// Renders the pictures of each language (and state) of a keypad, button or lamp into the
/// library, and keeps their indexes in the object. Other kinds have none. Their texts are in the
/// fonts of the library's working folder, as the editor draws them.
Status RenderObjectPictures(PanelObject& object, pictures::PictureLibrary& library,
                            raster::ColourModel colours, Rgb background);

/// Lays every object out again and renders anew the pictures of those drawn into the library, as
/// after an older file was read or the languages changed; screen 0 of the EV3 and later models
/// keeps its own. `status` shows "Upgrading application, please wait..." meanwhile.
Status UpgradeApplicationObjects(model::Application& app, pictures::PictureLibrary& library,
                                 const std::function<void(std::string_view)>& status);

}  // namespace orvek::objects
