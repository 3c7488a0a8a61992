#include "studio/objects/object_pictures.h"

#include <algorithm>

#include "studio/objects/button_object.h"
#include "studio/objects/gauge_objects.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/trend_objects.h"
#include "studio/objects/word_button_objects.h"
#include "studio/pictures/panel_fonts.h"

namespace orvek::objects {
namespace {

/// Draws at screen coordinates into an image of the object's size.
class ShiftedSurface final : public raster::Surface {
 public:
  ShiftedSurface(raster::PixelImage& image, raster::Point origin)
      : image_(image), origin_(origin) {}
  void Fill(const raster::Rect& area, raster::Colour colour) override {
    image_.Fill(area.Moved(-origin_.x, -origin_.y), colour);
  }
  void PaintColumn(int x, int y, int count, std::uint32_t bits, raster::Colour ink,
                   raster::Colour paper) override {
    image_.PaintColumn(x - origin_.x, y - origin_.y, count, bits, ink, paper);
  }

 private:
  raster::PixelImage& image_;
  raster::Point origin_;
};

template <typename Paint>
raster::PixelImage RenderWith(const PanelObject& object, raster::ColourModel colours,
                              Rgb background, const std::array<raster::Font, 4>* fonts,
                              Paint paint) {
  raster::PixelImage image(object.rect.Extent(), raster::ColourCodeOf(colours, background));
  ShiftedSurface shifted(image, object.rect.TopLeft());
  const plugins::PluginCanvas canvas = {raster::Canvas(shifted, object.rect), colours, fonts};
  paint(canvas);
  return image;
}

/// A picture per language of a gauge, without what moves, which the panel draws over it.
template <typename Gauge>
Status RenderLanguagePictures(Gauge& gauge, pictures::PictureLibrary& library,
                              raster::ColourModel colours, Rgb background,
                              const std::array<raster::Font, 4>* fonts) {
  const int languages = std::clamp(gauge.settings.languageCount, 1, plugins::kLanguages);
  for (int language = 0; language < languages; ++language) {
    const raster::PixelImage image = RenderWith(
        gauge, colours, background, fonts,
        [&](const plugins::PluginCanvas& canvas) { gauge.DrawStatic(canvas, language); });
    Result<int> index = library.AddPicture(image, gauge.Kind());
    ORVEK_TRY(index);
    gauge.pictures.index[static_cast<std::size_t>(language)] = *index;
  }
  return {};
}

/// A picture per language of a trend window: its background and caption, over which the panel
/// draws the plot.
template <typename Window>
Status RenderWindowPictures(Window& window, pictures::PictureLibrary& library,
                            raster::ColourModel colours, Rgb background,
                            const std::array<raster::Font, 4>* fonts) {
  const int languages = std::clamp(window.settings.languageCount, 1, plugins::kLanguages);
  for (int language = 0; language < languages; ++language) {
    const raster::PixelImage image = RenderWith(
        window, colours, background, fonts,
        [&](const plugins::PluginCanvas& canvas) { window.DrawStatic(canvas, language); });
    Result<int> index = library.AddPicture(image, window.Kind());
    ORVEK_TRY(index);
    window.settings.pictureIndex[static_cast<std::size_t>(language)] = *index;
  }
  return {};
}

/// The pictures of one object, in `fonts` or, without them, the program's own.
Status RenderPictures(PanelObject& object, pictures::PictureLibrary& library,
                      raster::ColourModel colours, Rgb background,
                      const std::array<raster::Font, 4>* fonts) {
  object.Refresh();
  if (auto* keypad = dynamic_cast<KeypadObject*>(&object)) {
    const int languages = std::clamp(keypad->settings.languageCount, 1, numentry::kLanguages);
    for (int language = 0; language < languages; ++language) {
      KeypadObject copy = *keypad;
      copy.settings.previewLanguage = language;
      Result<int> index =
          library.AddPicture(RenderObject(copy, colours, background, fonts), object.Kind());
      ORVEK_TRY(index);
      keypad->settings.languagePicture[static_cast<std::size_t>(language)] = *index;
    }
    keypad->settings.pictureIndex = keypad->settings.languagePicture[0];
  } else if (auto* textKeypad = dynamic_cast<TextKeypadObject*>(&object)) {
    const int languages = std::clamp(textKeypad->settings.languageCount, 1, charboard::kLanguages);
    for (int language = 0; language < languages; ++language) {
      TextKeypadObject copy = *textKeypad;
      copy.settings.currentLanguage = language;
      Result<int> index =
          library.AddPicture(RenderObject(copy, colours, background, fonts), object.Kind());
      ORVEK_TRY(index);
      textKeypad->settings.pictureIndex[static_cast<std::size_t>(language)] = *index;
    }
  } else if (auto* meter = dynamic_cast<MeterObject*>(&object)) {
    ORVEK_TRY(RenderLanguagePictures(*meter, library, colours, background, fonts));
  } else if (auto* bars = dynamic_cast<MultibarObject*>(&object)) {
    ORVEK_TRY(RenderLanguagePictures(*bars, library, colours, background, fonts));
  } else if (auto* trend = dynamic_cast<TrendObject*>(&object)) {
    ORVEK_TRY(RenderWindowPictures(*trend, library, colours, background, fonts));
  } else if (auto* history = dynamic_cast<HistoryTrendObject*>(&object)) {
    ORVEK_TRY(RenderWindowPictures(*history, library, colours, background, fonts));
  } else if (auto* word = dynamic_cast<WordButtonObject*>(&object)) {
    const int languages = std::clamp(word->settings.languageCount, 1, plugins::kLanguages);
    const auto render = [&](int state, int language) {
      return library.AddPicture(RenderWith(object, colours, background, fonts,
                                           [&](const plugins::PluginCanvas& canvas) {
                                             word->DrawState(canvas, state, language);
                                           }),
                                object.Kind());
    };
    for (int language = 0; language < languages; ++language) {
      const auto at = static_cast<std::size_t>(language);
      Result<int> index = render(word->settings.currentState, language);
      ORVEK_TRY(index);
      word->placed.index[at] = *index;
      for (int state = 0; state < word->StateCount(); ++state) {
        Result<int> shown = render(state, language);
        ORVEK_TRY(shown);
        word->statePictures[static_cast<std::size_t>(state)].index[at] = *shown;
      }
    }
  } else if (auto* text = dynamic_cast<TextWizardObject*>(&object)) {
    const int languages = std::clamp(text->settings.languageCount, 1, plugins::kLanguages);
    for (int language = 0; language < languages; ++language) {
      const raster::PixelImage image = RenderWith(
          object, colours, background, fonts,
          [&](const plugins::PluginCanvas& canvas) { text->DrawLanguage(canvas, language); });
      Result<int> index = library.AddPicture(image, object.Kind());
      ORVEK_TRY(index);
      text->pictures.index[static_cast<std::size_t>(language)] = *index;
    }
  } else if (auto* button = dynamic_cast<ButtonObject*>(&object)) {
    const int languages = std::clamp(button->languageCount, 1, kLanguageSlots);
    for (int language = 0; language < languages; ++language) {
      StatePictureSet& set = button->finished[static_cast<std::size_t>(language)];
      for (const bool on : {false, true}) {
        const raster::PixelImage image = RenderWith(
            object, colours, background, fonts,
            [&](const plugins::PluginCanvas& canvas) { button->DrawState(canvas, on, language); });
        Result<int> index = library.AddPicture(image, object.Kind());
        ORVEK_TRY(index);
        (on ? set.onIndex : set.offIndex) = *index;
      }
    }
  }
  return {};
}

}  // namespace

PanelFonts::PanelFonts(const Path& workingFolder) {
  ByteWriter image;
  if (!pictures::WriteFourFontsToApplication(workingFolder, image)) return;
  image_ = image.Finish();
  if (image_.size() < formats::PanelFontImage::kSize) return;
  // In the order of the font codes, as the objects ask for them.
  const std::uint8_t* tables = image_.data();
  using formats::FontSize;
  fonts_ = std::array<raster::Font, 4>{raster::Font::FromImage(tables, FontSize::Font5x7),
                                       raster::Font::FromImage(tables, FontSize::Font10x14),
                                       raster::Font::FromImage(tables, FontSize::Font20x28),
                                       raster::Font::FromImage(tables, FontSize::Font7x14)};
}

raster::ColourModel ColoursOf(model::ProductId id) {
  if (model::UsesColorPictureLibrary(id)) return raster::ColourModel::Palette;
  return model::IsLargeScreenModel(id) ? raster::ColourModel::Grey
                                       : raster::ColourModel::Monochrome;
}

pictures::PictureLibraryKind LibraryKindOf(model::ProductId id) {
  if (model::UsesColorPictureLibrary(id)) return pictures::PictureLibraryKind::Colour;
  return model::IsLargeScreenModel(id) ? pictures::PictureLibraryKind::Grey
                                       : pictures::PictureLibraryKind::Older;
}

raster::PixelImage RenderObject(const PanelObject& object, raster::ColourModel colours,
                                Rgb background, const std::array<raster::Font, 4>* fonts) {
  return RenderWith(object, colours, background, fonts,
                    [&](const plugins::PluginCanvas& canvas) { object.Draw(canvas); });
}

Status UpgradeApplicationObjects(model::Application& app, pictures::PictureLibrary& library,
                                 const std::function<void(std::string_view)>& status) {
  status("Upgrading application, please wait...");
  const PanelFonts fonts(library.Folder());
  Status upgraded;
  for (model::Screen& screen : app.screens) {
    if (app.IsEv3() && screen.IsPasswordScreen()) continue;
    for (const auto& object : screen.objects) {
      PanelObject* panel = AsPanelObject(*object);
      if (panel == nullptr) continue;
      panel->Refresh();
      upgraded =
          RenderPictures(*panel, library, ColoursOf(app.productId), screen.background, fonts.Get());
      if (!upgraded) break;
    }
    if (!upgraded) break;
  }
  status("");
  return upgraded;
}

Status RenderObjectPictures(PanelObject& object, pictures::PictureLibrary& library,
                            raster::ColourModel colours, Rgb background) {
  const PanelFonts fonts(library.Folder());
  return RenderPictures(object, library, colours, background, fonts.Get());
}

}  // namespace orvek::objects
