#include "studio/placement/builtin_dialogs.h"

#include <algorithm>

#include "platform/ui/modal.h"
#include "studio/editing/in_place_text.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/placing_sizes.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/placement/data_entry_dialog.h"
#include "studio/placement/display_data_dialog.h"
#include "studio/placement/object_dimensions_dialog.h"

namespace orvek::placement {
namespace {

namespace tool = editing::tool;
using K = ObjectTypeCode;
using Made = Result<std::unique_ptr<ScreenObject>>;
using Edited = editing::Placer::Edited;

bool Run(QDialog& dialog) { return ui::RunModalDialog(dialog) == QDialog::Accepted; }

/// What placing the object again would ask: its rectangle, layer and look.
PlacementRequest RequestFor(const DialogContext& context, const ScreenObject& object) {
  PlacementRequest request{.tool = editing::SelectToolForObjectKind(object.Kind()),
                           .rect = object.rect,
                           .layer = object.layer};
  request.style = context.state.style;
  editing::CopyObjectStyleToEditSettings(object, request.style, context.state.TextDisplay());
  return request;
}

/// A one-line ASCII value is as wide as its length, within the display.
raster::Rect AsciiRect(const DialogContext& context, raster::Point start) {
  const editing::CellSize cell = editing::PanelCell(context.state, context.buffer.textFont);
  const raster::Rect display = context.state.DisplayRect();
  const int columns = std::max(1, static_cast<int>(context.buffer.ascii.length));
  return {start.x, start.y, std::min(display.right, start.x + columns * cell.width - 1),
          std::min(display.bottom, start.y + cell.height - 1)};
}

bool IsAsciiValue(const DialogContext& context, K kind) {
  return (kind == K::RegisterEntry || kind == K::RegisterDisplay ||
          kind == K::PopupRegisterEntry) &&
         context.buffer.dataType == formats::DataType::Ascii;
}

/// The rectangle that the settings in the buffer give an object of the kind at `rect`: a value's
/// or a text's as wide as what it shows. A refusal leaves nothing changed; one without text is
/// a cancel.
Status SizeFromSettings(DialogContext& context, K kind, raster::Rect& rect) {
  const bool ascii =
      (kind == K::RegisterEntry || kind == K::RegisterDisplay || kind == K::PopupRegisterEntry) &&
      context.buffer.dataType == formats::DataType::Ascii;
  if (ascii) {
    rect = AsciiRect(context, rect.TopLeft());
    return {};
  }
  return editing::FinishDraggedRectangle(context.state, context.prompts, kind, context.buffer,
                                         rect);
}

/// Makes a new object of `kind` from the buffer. The editor sizes what it shows from its
/// settings once it is made, apart from an ASCII value, which is as wide as its length.
Made MakeSized(DialogContext& context, K kind, PlacementRequest request) {
  if (IsAsciiValue(context, kind)) request.rect = AsciiRect(context, request.rect.TopLeft());
  return MakeFromBuffer(context, kind, request);
}

/// The object of another kind that takes the edited one's place, or the edited one taking the
/// buffer's settings: the answer of an edit whose dialog may change the kind.
Edited TakeOrReplace(DialogContext& context, ScreenObject& object, K kind, bool sized) {
  PlacementRequest request = RequestFor(context, object);
  if (object.Kind() != kind) {
    Made made = sized ? MakeSized(context, kind, request) : MakeFromBuffer(context, kind, request);
    if (!made) {
      context.prompts.Report(made.Why());
      return {};
    }
    return {.changed = true, .replacement = std::move(*made)};
  }
  auto* panel = objects::AsPanelObject(object);
  if (panel == nullptr) return {};
  raster::Rect rect = object.rect;
  if (sized && !context.prompts.Report(SizeFromSettings(context, kind, rect))) return {};
  panel->TakeObjectEditBuffer(context.buffer, context.app);
  if (panel->TakesValueTag()) object.valueTag = context.buffer.valueTag;
  object.rect = rect;
  return {.changed = true};
}

// Data entries.

void SetDataEntryDefaults(DialogContext& context) {
  objects::ObjectEditBuffer& buffer = context.buffer;
  buffer.useKeypadPopup = model::IsTouchScreenModel(context.app.productId);
  buffer.ascii.length = 20;
  buffer.ascii.byteOrder = formats::ByteOrder::LowFirst;
  buffer.ascii.editWithExistingData = 1;
  buffer.dataType = formats::DataType::Bcd;
  buffer.hideData = false;
}

/// A data entry that opens a keypad popup shows a border.
void SetEntryBorder(ScreenObject& object, bool popup) {
  if (auto* panel = objects::AsPanelObject(object)) {
    panel->border = popup ? formats::Border::Single : formats::Border::None;
  }
}

Made PlaceDataEntry(DialogContext& context, const PlacementRequest& request) {
  SetDataEntryDefaults(context);
  context.buffer.rect = request.rect;
  DataEntryDialog dialog(context, EntryDialog::InPlace, std::nullopt, context.parent);
  if (!Run(dialog)) return Cancelled();
  Made made = MakeSized(context, dialog.Coil() ? K::CoilEntry : K::RegisterEntry, request);
  if (made) SetEntryBorder(**made, context.buffer.useKeypadPopup);
  return made;
}

Edited EditDataEntry(DialogContext& context, ScreenObject& object, EntryDialog form) {
  DataEntryDialog dialog(context, form, object.Kind(), context.parent);
  if (!Run(dialog)) return {};
  const bool popup = form == EntryDialog::Popup;
  const K kind = dialog.Coil() ? (popup ? K::PopupCoilEntry : K::CoilEntry)
                               : (popup ? K::PopupRegisterEntry : K::RegisterEntry);
  Edited edited = TakeOrReplace(context, object, kind, true);
  ScreenObject& now = edited.replacement ? *edited.replacement : object;
  if (!popup) SetEntryBorder(now, context.buffer.useKeypadPopup);
  return edited;
}

// Data displays.

Made PlaceDisplayData(DialogContext& context, const PlacementRequest& request) {
  objects::ObjectEditBuffer& buffer = context.buffer;
  buffer.registerTextList.clear();
  buffer.ascii.length = 20;
  buffer.ascii.byteOrder = formats::ByteOrder::LowFirst;
  buffer.hideData = false;
  buffer.dataType = formats::DataType::Bcd;
  buffer.rect = request.rect;
  DisplayDataDialog dialog(context, std::nullopt, context.parent);
  if (!Run(dialog)) return Cancelled();
  return MakeSized(context, KindOfForm(dialog.Form()), request);
}

Edited EditDisplayData(DialogContext& context, ScreenObject& object) {
  // The ranges in the buffer are a register text's own: a display of another form has none.
  std::vector<objects::RegisterTextEntry>& ranges = context.buffer.registerTextList;
  if (object.Kind() != K::RegisterText) ranges.clear();
  DisplayDataDialog dialog(context, object.Kind(), context.parent);
  const bool accepted = Run(dialog);
  Edited edited;
  if (dialog.RemovesObject()) {
    edited.removed = true;
  } else if (accepted) {
    edited = TakeOrReplace(context, object, KindOfForm(dialog.Form()), true);
  }
  // What no object took is not left for the next dialog.
  ranges.clear();
  return edited;
}

// The error line, which has no settings of its own.

Made PlaceWithoutDialog(DialogContext& context, K kind, const PlacementRequest& request) {
  return MakeSized(context, kind, request);
}

// Touch areas.

Made PlaceTouchArea(DialogContext& context, const PlacementRequest& request) {
  Made made = MakeFromBuffer(context, K::TouchArea, request);
  if (!made) return made;
  // The key stays whatever its lists dialog ends with.
  tags::RunTouchTasksDialog(context.parent, context.app, context.prompts, **made, -1,
                            context.taskDialogs);
  return made;
}

Edited EditTouchArea(DialogContext& context, ScreenObject& object) {
  tags::RunTouchTasksDialog(context.parent, context.app, context.prompts, object, -1,
                            context.taskDialogs);
  return {.changed = true};
}

// Drawn shapes.

Edited EditDimensions(DialogContext& context, ScreenObject& object) {
  ObjectDimensionsDialog dialog(context, object, context.parent);
  Run(dialog);
  return {.changed = dialog.Changed()};
}

}  // namespace

bool RunAnimationDialog(DialogContext& context, ScreenObject& object) {
  AnimationDialog dialog(context, object, context.parent);
  Run(dialog);
  return dialog.Changed();
}

void RegisterBuiltInDialogs(PropertyDialogs& dialogs) {
  const auto placing = [&dialogs](int code, auto place) {
    dialogs.OnPlacing(
        code, [place](DialogContext& context, const Screen&, const PlacementRequest& request) {
          return place(context, request);
        });
  };
  const auto editing = [&dialogs](K kind, auto edit) {
    dialogs.OnEditing(kind, [edit](DialogContext& context, Screen&, ScreenObject& object) {
      return edit(context, object);
    });
  };
  placing(tool::kDataEntry, PlaceDataEntry);
  for (const K kind : {K::CoilEntry, K::RegisterEntry}) {
    editing(kind, [](DialogContext& c, ScreenObject& o) {
      return EditDataEntry(c, o, EntryDialog::InPlace);
    });
  }
  for (const K kind : {K::PopupCoilEntry, K::PopupRegisterEntry}) {
    editing(kind, [](DialogContext& c, ScreenObject& o) {
      return EditDataEntry(c, o, EntryDialog::Popup);
    });
  }
  placing(tool::kDisplayData, PlaceDisplayData);
  for (const K kind : {K::CoilDisplay, K::RegisterDisplay, K::RegisterText}) {
    editing(kind, EditDisplayData);
  }
  placing(tool::kError, [](DialogContext& c, const PlacementRequest& r) {
    return PlaceWithoutDialog(c, K::Error, r);
  });
  placing(tool::kTouchArea, PlaceTouchArea);
  editing(K::TouchArea, EditTouchArea);
  for (const K kind : {K::Rectangle, K::Ellipse, K::RoundRectangle, K::Line, K::Polygon}) {
    editing(kind, EditDimensions);
  }
}

}  // namespace orvek::placement
