/*
 * Runs the dialog of a bit button or bit lamp, for placing and for editing, and turns the accepted
 * fields into an object with rendered pictures. Placing starts from default settings, stores the
 * result in the context's edit buffer and has the object made from there. Editing starts from the
 * object's own settings and writes them back into it. Both settle the rectangle first and render
 * last, because the pictures are rendered from the finished object into the library that the
 * dialog used.
 */
#include "studio/placement/bit_object_placement.h"

#include <QScreen>

#include "studio/editing/object_kinds.h"
#include "studio/objects/object_pictures.h"
#include "studio/placement/bit_object_dialog.h"
#include "studio/placement/picture_dialogs.h"
#include "studio/placement/wizard_checks.h"

namespace orvek::placement {
namespace {

using objects::ButtonStyle;
using objects::CaptionSet;

raster::Rgb LightOf(const model::Application& app) {
  return model::IsLargeScreenModel(app.productId) ? raster::MakeRgb(240, 240, 240)
                                                  : raster::kWhiteRgb;
}

// Fills all language slots, including those beyond the project's language count: slot 0 takes
// `first`, the rest take `others`.
void SetCaptions(CaptionSet& set, const char16_t* first, const char16_t* others,
                 raster::Rgb light) {
  for (std::size_t language = 0; language < set.text.size(); ++language) {
    set.text[language] = language == 0 ? first : others;
  }
  set.font = {};
  set.textColour = raster::kBlackRgb;
  set.background = light;
}

/// The settings as the dialog leaves them, in the edit buffer of the object's kind.
void StoreIntoBuffer(objects::ObjectEditBuffer& buffer, model::ObjectTypeCode kind,
                     const BitObjectFields& fields) {
  // A kind other than BitLamp lands in the button settings.
  objects::ButtonSettings& settings =
      kind == model::ObjectTypeCode::BitLamp ? buffer.bitLampSettings : buffer.bitButtonSettings;
  settings = fields.settings;
  // Has to follow the copy above, which overwrites the whole structure, this flag included.
  settings.showsState = fields.tagFlag;
  buffer.buttonTagFlag = fields.tagFlag;
  // Without the flag the tag is cleared, so the buffer does not carry one over from an earlier
  // object.
  buffer.valueTag = fields.tagFlag ? fields.tag : model::TagId{};
  buffer.touchTasks = fields.lists;
}

/// A picture style takes the size of its pictures.
raster::Rect SizedRect(raster::Rect rect, pictures::PictureLibrary& library,
                       const BitObjectFields& fields, raster::Size display) {
  // Other styles leave here without being moved inside the display, so a caller that has changed
  // the rectangle must do that itself.
  if (fields.settings.style != static_cast<std::uint8_t>(ButtonStyle::LibraryPicture)) {
    return rect;
  }
  // When no size is found the rectangle keeps its own. Otherwise the top left corner stays and the
  // extent changes, which is why the move inside the display comes afterwards.
  if (const auto size = PictureSize(library, fields.settings, fields.tagFlag)) {
    rect = raster::Rect::At(rect.TopLeft(), *size);
  }
  return MoveInside(rect, display);
}

/// Renders the object's pictures of every state and language into the library.
void RenderPictures(DialogContext& context, objects::PanelObject& object,
                    pictures::PictureLibrary& library, raster::Rgb background) {
  context.prompts.Report(objects::RenderObjectPictures(
      object, library, objects::ColoursOf(context.app.productId), background));
}

Result<std::unique_ptr<ScreenObject>> PlaceBitObject(DialogContext& context, const Screen& screen,
                                                     const PlacementRequest& request,
                                                     model::ObjectTypeCode kind) {
  // Without a parent window there is no screen to ask: the depth counts as 32 and the check of the
  // screen size is left out.
  const QScreen* screenOfPc = context.parent != nullptr ? context.parent->screen() : nullptr;
  const int depth = screenOfPc != nullptr ? screenOfPc->depth() : 32;
  // A refusal with its text keeps the tool once the editor has shown it.
  if (Status colours = WizardColourDepth(context.app, RunningPlatform(), depth); !colours) {
    return colours.Why();
  }
  if (screenOfPc != nullptr) {
    CheckScreenSizeForWizardSheets(context.prompts,
                                   {screenOfPc->size().width(), screenOfPc->size().height()});
  }

  const raster::Size display = DisplayOf(context);
  BitObjectFields fields;
  SetBitObjectDefaults(fields.settings, kind, context.app);
  // Of the requested rectangle just the top left corner counts; the size comes from the panel
  // model.
  const raster::Rect rect = NewBitObjectRect(context.app, request.rect.TopLeft(), display);
  fields.size = rect.Extent();
  PictureExports exports = MakePictureExports(context);
  BitObjectDialog dialog(context, exports, kind, std::move(fields), screen.background);
  const bool accepted = RunAccepted(dialog);
  // Comes before the return for a cancelled dialog, because the picture library can have changed
  // even when the object is not placed.
  if (exports.LibraryChanged()) context.projectChanged();
  if (!accepted) return Cancelled();

  // The buffer must be filled before MakeFromBuffer, which is handed no settings other than the
  // context, the kind and the request.
  StoreIntoBuffer(context.buffer, kind, dialog.Fields());
  PlacementRequest placed = request;
  placed.rect = SizedRect(rect, exports.Library(), dialog.Fields(), display);
  Result<std::unique_ptr<ScreenObject>> made = MakeFromBuffer(context, kind, placed);
  if (made) {
    RenderPictures(context, static_cast<objects::PanelObject&>(**made), exports.Library(),
                   screen.background);
  }
  return made;
}

/// The rectangle that keeps the body's size when the caption moves outside or inside it: the
/// caption's band is added above or below, or taken away again.
raster::Rect MoveForCaption(raster::Rect rect, const objects::ButtonSettings& before,
                            const objects::ButtonSettings& after) {
  // Example with a band of 16: a body from top 100 to bottom 148 whose caption moves outside above
  // gets top 84, and top 100 again when the caption moves back inside. With the caption below,
  // bottom goes to 164 and back to 148.
  if (before.captionOutside == after.captionOutside) return rect;
  // The band is the one that the caption outside takes, before or after the change.
  const objects::ButtonSettings& outside = after.captionOutside ? after : before;
  const int band = objects::CaptionBandHeight(outside.captionSize);
  const int grow = after.captionOutside ? band : -band;
  if (outside.captionBelow) {
    rect.bottom += grow;
  } else {
    rect.top -= grow;
  }
  // Taking the band away can use up the whole height: top 10, bottom 20 and a band of 16 below
  // give bottom 4, which becomes 11 here.
  if (rect.bottom <= rect.top) rect.bottom = rect.top + 1;
  return rect;
}

/// With snapping on, a drawn body ends on the drawing grid.
raster::Rect SnapToGrid(raster::Rect rect, const editing::GridSettings& grid, std::uint8_t style) {
  // The comparison relies on the order of the ButtonStyle values: a style numbered above Round is
  // not snapped.
  if (!grid.snapToDrawingGrid || style > static_cast<std::uint8_t>(ButtonStyle::Round)) return rect;
  // Rounds an edge down to a multiple of the step, counted from the display's origin and not from
  // the object. With step 10 a right edge of 67 becomes 60, but with left at 62 it becomes 63, so
  // that at least one pixel remains. A step of 0 leaves the edge alone.
  const auto down = [](int edge, int from, int step) {
    return step > 0 ? std::max(from + 1, edge / step * step) : edge;
  };
  rect.right = down(rect.right, rect.left, grid.stepX);
  rect.bottom = down(rect.bottom, rect.top, grid.stepY);
  return rect;
}

editing::Placer::Edited EditBitObject(DialogContext& context, Screen& screen,
                                      ScreenObject& object) {
  auto& button = static_cast<objects::ButtonObject&>(object);
  const raster::Size display = DisplayOf(context);
  BitObjectFields fields;
  // Copies just the ButtonSettings part of the object; the tag, the lists and the size follow
  // separately.
  fields.settings = button;
  fields.tagFlag = button.showsState;
  fields.tag = button.valueTag;
  fields.lists = button.lists;
  fields.size = button.rect.Extent();
  // The count follows the project as it is now, not the one stored in the object, and stays within
  // 1 and the number of slots.
  fields.settings.languageCount =
      std::clamp(context.app.unit.languageCount, 1, objects::kLanguageSlots);
  PictureExports exports = MakePictureExports(context);
  BitObjectDialog dialog(context, exports, button.Kind(), std::move(fields), screen.background);
  if (!RunAccepted(dialog)) return {};

  const BitObjectFields& edited = dialog.Fields();
  StoreIntoBuffer(context.buffer, button.Kind(), edited);
  // Must run while the button still holds its old settings: once they are overwritten below, both
  // sides of the comparison would be equal and the caption's band would never be added or removed.
  raster::Rect rect = MoveForCaption(button.rect, button, edited.settings);
  rect = SnapToGrid(rect, context.state.grid, edited.settings.style);
  // The outer move serves the styles that SizedRect returns untouched, since the caption's band
  // may have pushed them over the edge.
  rect = MoveInside(SizedRect(rect, exports.Library(), edited, display), display);
  static_cast<objects::ButtonSettings&>(button) = edited.settings;
  button.showsState = edited.tagFlag;
  button.valueTag = edited.tagFlag ? edited.tag : model::TagId{};
  // A lamp keeps the lists it had, whatever the fields hold.
  if (button.Kind() == model::ObjectTypeCode::BitButton) button.lists = edited.lists;
  button.rect = rect;
  RenderPictures(context, button, exports.Library(), screen.background);
  return {.changed = true};
}

}  // namespace

void SetBitObjectDefaults(objects::ButtonSettings& settings, model::ObjectTypeCode kind,
                          const model::Application& app) {
  const bool lamp = kind == model::ObjectTypeCode::BitLamp;
  const raster::Rgb light = LightOf(app);
  // Clears everything first, so settings not named below start from their default values.
  settings = {};
  settings.style = static_cast<std::uint8_t>(ButtonStyle::Raised);
  settings.actsAsButton = !lamp;
  SetCaptions(settings.label, lamp ? u"Lamp" : u"Button", u"LABEL", light);
  SetCaptions(settings.on, u"ON", u"On", light);
  SetCaptions(settings.off, u"OFF", u"Off", light);
  // A project with a language count of 0 still gets one language.
  settings.languageCount = std::clamp(app.unit.languageCount, 1, objects::kLanguageSlots);
}

raster::Rect NewBitObjectRect(const model::Application& app, raster::Point start,
                              raster::Size display) {
  const raster::Size size =
      model::IsLargeScreenModel(app.productId) ? raster::Size{60, 48} : raster::Size{18, 24};
  return MoveInside(raster::Rect::At(start, size), display);
}

void RegisterBitObjectDialogs(PropertyDialogs& dialogs) {
  for (const auto& [tool, kind] : {std::pair{editing::tool::kBitButton, ObjectTypeCode::BitButton},
                                   std::pair{editing::tool::kBitLamp, ObjectTypeCode::BitLamp}}) {
    // The kind is captured by value because the handler is called long after the loop variable is
    // gone.
    dialogs.OnPlacing(tool, [kind](DialogContext& context, const Screen& screen,
                                   const PlacementRequest& request) {
      return PlaceBitObject(context, screen, request, kind);
    });
    dialogs.OnEditing(kind, &EditBitObject);
  }
}

}  // namespace orvek::placement
