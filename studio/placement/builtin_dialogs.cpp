/*
 * Connects tools and object kinds with the functions that open their dialogs. For data entries and
 * displays the context's edit buffer carries the settings: placing puts defaults into it, runs the
 * dialog and makes the object from it, while editing expects it to hold the object's settings
 * already and ends in TakeOrReplace. Touch areas and drawn shapes hand the object itself to their
 * dialog instead. An editing function answers with whether the object changed, was removed or has
 * a replacement.
 */
#include "studio/placement/builtin_dialogs.h"

#include "studio/editing/object_kinds.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/placement/data_entry_dialog.h"
#include "studio/placement/display_data_dialog.h"
#include "studio/placement/object_dimensions_dialog.h"

namespace orvek::placement {
namespace {

/// What placing the object again would ask: its rectangle, layer and look.
PlacementRequest RequestFor(const DialogContext& context, const ScreenObject& object) {
  PlacementRequest request{.tool = editing::SelectToolForObjectKind(object.Kind()),
                           .rect = object.rect,
                           .layer = object.layer};
  // The editor's current style is the base and the object's own look is laid over it, so the order
  // of these two steps matters.
  request.style = context.state.style;
  editing::CopyObjectStyleToEditSettings(object, request.style, context.state.TextDisplay());
  return request;
}

/// The object of another kind that takes the edited one's place, or the edited one taking the
/// buffer's settings: the answer of an edit whose dialog may change the kind. The editor then
/// sizes either from its settings.
Edited TakeOrReplace(DialogContext& context, ScreenObject& object, K kind) {
  // The edited object is not touched in this branch. If the new one cannot be made, the reason is
  // reported and the empty answer leaves the old object in place.
  if (object.Kind() != kind) {
    Made made = MakeFromBuffer(context, kind, RequestFor(context, object));
    if (!made) {
      context.prompts.Report(made.Why());
      return {};
    }
    return {.changed = true, .replacement = std::move(*made)};
  }
  auto* panel = objects::AsPanelObject(object);
  if (panel == nullptr) return {};
  panel->TakeObjectEditBuffer(context.buffer, context.app);
  // The tag is copied separately, and just for objects that take one.
  if (panel->TakesValueTag()) object.valueTag = context.buffer.valueTag;
  return {.changed = true};
}

// Data entries.

void SetDataEntryDefaults(DialogContext& context) {
  objects::ObjectEditBuffer& buffer = context.buffer;
  // On touch models a new entry starts with the keypad popup switched on; the dialog reads this
  // value for its check box.
  buffer.useKeypadPopup = model::IsTouchScreenModel(context.app.productId);
  buffer.ascii.length = 20;
  buffer.ascii.byteOrder = formats::ByteOrder::LowFirst;
  buffer.ascii.editWithExistingData = 1;
  buffer.dataType = formats::DataType::Bcd;
  buffer.hideData = false;
}

/// A data entry that opens a keypad popup shows a border.
void SetEntryBorder(ScreenObject& object, bool popup) {
  // An object that is not a panel object is left as it is.
  if (auto* panel = objects::AsPanelObject(object)) {
    panel->border = popup ? formats::Border::Single : formats::Border::None;
  }
}

Made PlaceDataEntry(DialogContext& context, const PlacementRequest& request) {
  // Must precede the dialog, whose constructor reads the buffer.
  SetDataEntryDefaults(context);
  DataEntryDialog dialog(context, EntryDialog::InPlace, std::nullopt, context.parent);
  if (!RunAccepted(dialog)) return Cancelled();
  // The kind is known only now, since the user picks coil or register in the dialog.
  Made made = MakeFromBuffer(context, dialog.Coil() ? K::CoilEntry : K::RegisterEntry, request);
  if (made) SetEntryBorder(**made, context.buffer.useKeypadPopup);
  return made;
}

Edited EditDataEntry(DialogContext& context, ScreenObject& object, EntryDialog form) {
  DataEntryDialog dialog(context, form, object.Kind(), context.parent);
  if (!RunAccepted(dialog)) return {};
  const bool popup = form == EntryDialog::Popup;
  // The user can switch between coil and register but not between in place and popup. A
  // PopupCoilEntry switched to register therefore becomes a PopupRegisterEntry.
  const K kind = dialog.Coil() ? (popup ? K::PopupCoilEntry : K::CoilEntry)
                               : (popup ? K::PopupRegisterEntry : K::RegisterEntry);
  Edited edited = TakeOrReplace(context, object, kind);
  // When the kind has changed, the border belongs on the replacement and not on the object that is
  // about to go. Popup entries keep the border they have.
  ScreenObject& now = edited.replacement ? *edited.replacement : object;
  if (!popup) SetEntryBorder(now, context.buffer.useKeypadPopup);
  return edited;
}

// Data displays.

Made PlaceDisplayData(DialogContext& context, const PlacementRequest& request) {
  objects::ObjectEditBuffer& buffer = context.buffer;
  // Drops ranges that an earlier object may have left in the shared buffer.
  buffer.registerTextList.clear();
  buffer.ascii.length = 20;
  buffer.ascii.byteOrder = formats::ByteOrder::LowFirst;
  buffer.hideData = false;
  buffer.dataType = formats::DataType::Bcd;
  DisplayDataDialog dialog(context, std::nullopt, context.parent);
  if (!RunAccepted(dialog)) return Cancelled();
  return MakeFromBuffer(context, KindOfForm(dialog.Form()), request);
}

Edited EditDisplayData(DialogContext& context, ScreenObject& object) {
  // The ranges in the buffer are a register text's own: a display of another form has none.
  std::vector<objects::RegisterTextEntry>& ranges = context.buffer.registerTextList;
  if (object.Kind() != K::RegisterText) ranges.clear();
  DisplayDataDialog dialog(context, object.Kind(), context.parent);
  const bool accepted = RunAccepted(dialog);
  Edited edited;
  // A removal is checked first and counts however the dialog was closed.
  if (dialog.RemovesObject()) {
    edited.removed = true;
  } else if (accepted) {
    edited = TakeOrReplace(context, object, KindOfForm(dialog.Form()));
  }
  // What no object took is not left for the next dialog.
  ranges.clear();
  return edited;
}

// Touch areas.

Made PlaceTouchArea(DialogContext& context, const PlacementRequest& request) {
  // The object is made before the dialog opens, because the dialog works on the object's own
  // lists.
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
  // The dialog's result is not consulted, so the area counts as changed even after a cancel.
  return {.changed = true};
}

// Drawn shapes.

Edited EditDimensions(DialogContext& context, ScreenObject& object) {
  ObjectDimensionsDialog dialog(context, object, context.parent);
  // The result is ignored because Changed() gives the answer.
  RunAccepted(dialog);
  return {.changed = dialog.Changed()};
}

}  // namespace

bool RunAnimationDialog(DialogContext& context, ScreenObject& object) {
  AnimationDialog dialog(context, object, context.parent);
  RunAccepted(dialog);
  return dialog.Changed();
}

void RegisterBuiltInDialogs(PropertyDialogs& dialogs) {
  dialogs.OnPlacing(tool::kDataEntry, PlaceDataEntry);
  for (const K kind : {K::CoilEntry, K::RegisterEntry}) {
    dialogs.OnEditing(kind, [](DialogContext& c, ScreenObject& o) {
      return EditDataEntry(c, o, EntryDialog::InPlace);
    });
  }
  // The popup kinds share the function of the in-place ones and differ in the form alone. They get
  // no placing tool here.
  for (const K kind : {K::PopupCoilEntry, K::PopupRegisterEntry}) {
    dialogs.OnEditing(kind, [](DialogContext& c, ScreenObject& o) {
      return EditDataEntry(c, o, EntryDialog::Popup);
    });
  }
  dialogs.OnPlacing(tool::kDisplayData, PlaceDisplayData);
  // One function serves all three kinds, since the form chosen in the dialog can turn one into
  // another.
  for (const K kind : {K::CoilDisplay, K::RegisterDisplay, K::RegisterText}) {
    dialogs.OnEditing(kind, EditDisplayData);
  }
  dialogs.OnPlacing(tool::kTouchArea, PlaceTouchArea);
  dialogs.OnEditing(K::TouchArea, EditTouchArea);
  for (const K kind : {K::Rectangle, K::Ellipse, K::RoundRectangle, K::Line, K::Polygon}) {
    dialogs.OnEditing(kind, EditDimensions);
  }
}

}  // namespace orvek::placement
