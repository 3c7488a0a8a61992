/*
 * Carries out the edits of one open screen: choosing, placing, moving, resizing, editing, deleting
 * and undoing its objects. State_ holds the open screen, tool and style, selection_ points at
 * objects the screen owns, and each screen has its own history. An edit usually records its undo
 * step from the objects' old state, changes them, fits a popup's objects into its area, and then
 * marks the project edited. That order matters: recording later would capture the new state, and
 * the fitting joins the newest step. Objects must leave the selection and history before they are
 * freed.
 */
#include "studio/editing/screen_editing.h"

#include <algorithm>
#include <cstdio>

#include "studio/editing/object_kinds.h"
#include "studio/editing/placing_sizes.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/text_kinds.h"

namespace orvek::editing {

// Opens the first screen in the list whose number is not 0; when there is none, the first screen
// of all.
ScreenEditing::ScreenEditing(model::Application& app, os::Prompts& prompts, Placer& placer)
    : app_(app), prompts_(prompts), placer_(&placer) {
  state_ = MakeEditorState(app.productId, app.Geometry().value_or(model::DisplayGeometry{}));
  clipboard_.name = "Clipboard";
  for (const model::Screen& screen : app_.screens) {
    if (!state_.screen || (screen.number != 0 && app_.screens.Find(state_.screen)->number == 0)) {
      state_.screen = screen.id;
    }
  }
}

// Needs an open screen that still exists, since the lookup result is dereferenced unchecked;
// KeepPopupFitted, CanUndo and CanRedo ask HasScreen first.
Screen& ScreenEditing::CurrentScreen() { return *app_.screens.Find(state_.screen); }
const Screen& ScreenEditing::CurrentScreen() const { return *app_.screens.Find(state_.screen); }

// An unknown id changes nothing. The selection is emptied before the switch, as its pointers
// belong to the screen being left.
void ScreenEditing::OpenScreen(model::ScreenId screen) {
  if (app_.screens.Find(screen) == nullptr) return;
  selection_.Clear();
  state_.screen = screen;
  state_.tool = tool::kNone;
  state_.selector = true;
  // A popup is edited as the panel shows it: its objects fitted into its area.
  if (FitPopupObjects()) Edited();
}

void ScreenEditing::SetScreenBackground(Screen& screen, raster::Rgb colour) {
  if (screen.background == colour) return;
  // Must run while screen.background still holds the old colour, which tells it which object
  // backgrounds to swap.
  model::SwapObjectBackColor(screen, screen.background, colour);
  screen.background = colour;
  for (const auto& object : screen.objects) onResized(*object);
}

// Changes must be recorded before the objects are altered, created objects once they are on the
// screen. A selection change gets a step but does not mark the project edited. The result is true
// for every kind.
bool ScreenEditing::RecordUndoOrConfirm(UndoKind kind, const std::vector<ScreenObject*>& objects) {
  if (kind == UndoKind::Created) {
    History().RecordCreated(objects);
  } else if (kind == UndoKind::SelectionChanged) {
    History().RecordSelection(objects);
  } else {
    History().RecordChange(kind, objects);
  }
  if (kind != UndoKind::SelectionChanged) Edited();
  return true;
}

// Refits a popup after an edit and folds the result into that edit's undo step. Call it only once
// the step is recorded, because it joins whatever step is newest.
void ScreenEditing::KeepPopupFitted() {
  if (!HasScreen() || !CurrentScreen().IsPopup()) return;
  std::vector<std::pair<ScreenObject*, ObjectState>> before;
  for (const auto& object : CurrentScreen().objects)
    before.emplace_back(object.get(), CaptureState(*object));
  if (!FitPopupObjects()) return;
  // The edit's step gives back what the fitting changed as well.
  for (auto& [object, state] : before) {
    const ObjectState fitted = CaptureState(*object);
    if (fitted == state) continue;
    // Puts the state from before the fitting back for a moment, so that the step captures it, then
    // applies the fitted state again. Joining without this would make undo return to the fitted
    // rectangle.
    ApplyState(*object, state);
    History().JoinNewestChange({object});
    ApplyState(*object, fitted);
  }
}

void ScreenEditing::SelectAll() {
  // Choosing all is a selector's work: the next press moves what is chosen.
  if (!state_.selector) (void)ChooseTool(tool::kSelector);
  const std::vector<ScreenObject*> before = selection_.Objects();
  selection_.Clear();
  for (const auto& object : CurrentScreen().objects)
    selection_.SelectCurrentObject(CurrentScreen(), *object);
  // Choosing all when all were already chosen adds no step.
  if (selection_.Objects() != before) History().RecordSelection(before);
  FollowSelection();
}

void ScreenEditing::ClearSelection(bool record) {
  if (record && !selection_.Empty()) History().RecordSelection(selection_.Objects());
  selection_.Clear();
}

// With control, a click toggles the object and leaves the rest chosen; without it, the object
// becomes the whole selection. Nothing is recorded here: SelectionChangedFrom does that by
// comparing with an earlier copy.
void ScreenEditing::ClickObject(ScreenObject& object, bool control) {
  if (control && selection_.Contains(&object)) {
    selection_.DeselectObject(object);
  } else {
    if (!control) selection_.Clear();
    selection_.SelectCurrentObject(CurrentScreen(), object);
  }
}

void ScreenEditing::SelectWithin(const Rect& band, bool control) {
  if (!control) selection_.Clear();
  for (const auto& object : CurrentScreen().objects) {
    const Rect& r = object->rect;
    // The object must lie wholly inside, edges included: for a band from 10 to 50, an object
    // ending at 50 counts and one ending at 51 does not.
    const bool inside = r.left >= band.left && r.top >= band.top && r.right <= band.right &&
                        r.bottom <= band.bottom;
    if (!inside) continue;
    if (!selection_.Contains(object.get())) {
      selection_.SelectCurrentObject(CurrentScreen(), *object);
    } else if (control) {
      // Control turns the band into a toggle, so objects already chosen drop out.
      selection_.DeselectObject(*object);
    }
  }
}

// The caller passes the selection as it stood before the gesture, which is what the step must give
// back.
void ScreenEditing::SelectionChangedFrom(const std::vector<ScreenObject*>& before) {
  if (selection_.Objects() != before && !CurrentScreen().objects.empty()) {
    History().RecordSelection(before);
  }
  FollowSelection();
}

Status ScreenEditing::ResizeEdited(ScreenObject& object) {
  // The kinds that show a text or a value take the size of what they show; the rule leaves
  // the others as they are.
  const auto* panel = objects::AsPanelObject(object);
  if (panel == nullptr) return {};
  objects::ObjectEditBuffer settings;
  panel->LoadObjectEditBuffer(settings);
  settings.textFont = panel->font;
  // Sized on a copy, so a refusal or a cancel leaves the object's rectangle untouched.
  Rect sized = object.rect;
  ORVEK_TRY(FinishDraggedRectangle(state_, prompts_, object.Kind(), settings, sized));
  object.rect = sized;
  return {};
}

// Runs the settings dialog of the single chosen object and handles its outcomes: removed, replaced
// by a new object, changed in place, or unchanged. True means that the screen changed. A popup's
// close button cannot be edited.
bool ScreenEditing::EditSelected() {
  if (selection_.Count() != 1) return false;
  ScreenObject& object = *selection_.First();
  if (IsPopupCloseButton(object)) return false;
  // Opening the settings counts as an edit, whatever the dialog then does.
  Edited();
  // The dialogs change the object in place: the step keeps it whole as it was.
  std::unique_ptr<ScreenObject> before = object.Clone();
  Placer::Edited edited = placer_->Edit(app_, CurrentScreen(), object);
  if (edited.removed) {
    History().RecordDeletion(CurrentScreen(), {&object});
    selection_.Clear();
    state_.tool = tool::kNone;
    return true;
  }
  if (edited.replacement) {
    // Sized before it is inserted, so a replacement that does not fit is simply dropped. An empty
    // reason is a cancel and shows no message.
    if (Status fits = ResizeEdited(*edited.replacement); !fits) {
      // What does not fit does not take the old object's place.
      if (!fits.Why().text.empty()) prompts_.Notify({fits.Why().text, fits.Why().caption});
      return false;
    }
    // The new object takes the old one's place in one step, which one Undo reverses.
    ScreenObject& placed = CurrentScreen().InsertObjectIntoScreen(std::move(edited.replacement));
    if (const Rect clamped = ClampToDisplay(placed, placed.rect); clamped != placed.rect) {
      StoreEditRectIntoObject(placed, clamped);
    }
    // Recorded after the clamping, and before KeepPopupFitted, which needs this step to be the
    // newest.
    History().RecordReplacement(CurrentScreen(), object, placed);
    selection_.Clear();
    selection_.SelectCurrentObject(CurrentScreen(), placed);
    KeepPopupFitted();
    FollowSelection();
    Edited();
    return true;
  }
  if (!edited.changed) return false;
  // The dialog has already changed the object, so a refusal has to bring back the clone. Restore
  // returns the object that now stands on the screen, and the selection must point at that one.
  if (Status fits = ResizeEdited(object); !fits) {
    // An object that no longer fits keeps its settings as they were.
    selection_.Set({&History().Restore(CurrentScreen(), object, std::move(before))});
    if (!fits.Why().text.empty()) prompts_.Notify({fits.Why().text, fits.Why().caption});
    return false;
  }
  History().RecordSettings(object, std::move(before));
  KeepPopupFitted();
  Edited();
  return true;
}

// Clones first because the dialog works on the object itself; the clone becomes the undo step only
// if the dialog reports a change.
bool ScreenEditing::AnimateSelected() {
  if (selection_.Count() != 1) return false;
  ScreenObject& object = *selection_.First();
  std::unique_ptr<ScreenObject> before = object.Clone();
  if (!placer_->EditAnimation(app_, CurrentScreen(), object)) return false;
  History().RecordSettings(object, std::move(before));
  Edited();
  return true;
}

// Makes the palette show the tool and style of the single chosen object; with none or several
// chosen there is no tool. The selector flag is left alone, so showing a tool here does not arm it
// for placing.
void ScreenEditing::FollowSelection() {
  if (selection_.Count() != 1) {
    state_.tool = tool::kNone;
    return;
  }
  const ScreenObject& object = *selection_.First();
  // A kind without a tool gives 0 and keeps the tool that was set.
  if (const int code = SelectToolForObjectKind(object.Kind()); code != 0) state_.tool = code;
  CopyObjectStyleToEditSettings(object, state_.style, state_.TextDisplay());
}

// Arms a tool for placing, or returns to the selector, which is kept as kNone with the selector
// flag set. Going back to the selector does not clear the selection; arming a tool does, with an
// undo step.
Status ScreenEditing::ChooseTool(int code) {
  if (code == tool::kNone || code == tool::kSelector) {
    state_.tool = tool::kNone;
    state_.selector = true;
    return {};
  }
  if (code == tool::kPolygon || code == tool::kXyGraph || code == tool::kError) {
    return Refusal{"Not available in this version."};
  }
  if (code == tool::kLine && !state_.ev3) {
    return Refusal{"This object is not supported for selected orvek model."};
  }
  // A full screen drops back to the selector. The inner call returns from the first branch, so it
  // cannot recurse further.
  if (Status fits = CheckObjectLimit(state_, CurrentScreen()); !fits) {
    (void)ChooseTool(tool::kSelector);
    return fits;
  }
  ClearSelection(true);
  // Both bar tools are kept as kBar, so later code has one code to test.
  state_.tool = code == tool::kBarSecond ? tool::kBar : code;
  state_.selector = false;
  return {};
}

Status ScreenEditing::PressWithTool(Point panel) {
  if (!state_.TextDisplay() || FindTopmostObjectAt(CurrentScreen(), panel) == nullptr) return {};
  // Looked up before the selector is chosen, because that resets state_.tool and the message needs
  // the kind's name.
  const ToolInfo* info = FindTool(state_.tool);
  (void)ChooseTool(tool::kSelector);
  return Refusal{TextDisplayOverlapText(info != nullptr ? TypeNameOf(info->kind) : "")};
}

void ScreenEditing::Deselect() {
  ClearSelection(true);
  (void)ChooseTool(tool::kSelector);
}

Result<std::uint8_t> ScreenEditing::LayerFor(const Rect& panel) const {
  return NewObjectLayer(CurrentScreen(), panel);
}

// Places an object in stages: limits and overlap are checked on the gesture's rectangle, the
// placer makes the object, its own settings size it, and the checks run again if the rectangle
// changed. The object joins the screen only in Adopt, so an earlier return just discards it.
Result<ScreenObject*> ScreenEditing::PlaceObjectAtClick(PlacementRequest request) {
  Screen& screen = CurrentScreen();
  // Refuses and also returns to the selector. Refusals that return Why() directly keep the tool
  // armed, so the user can click again elsewhere.
  const auto refuse = [&](Status status) -> Result<ScreenObject*> {
    state_.tool = tool::kNone;
    state_.selector = true;
    return status.Why();
  };
  if (Status memory = memoryCheck(); !memory) return memory.Why();
  if (Status limits = CheckToolLimits(state_, screen, request.tool); !limits) return refuse(limits);
  if (Status supported = CheckToolSupported(state_, request.tool); !supported) {
    return supported.Why();
  }
  if (Status limit = CheckObjectLimit(state_, screen); !limit) return refuse(limit);
  if (Status popup = CheckPopupArea(screen, request.rect.TopLeft()); !popup) return popup.Why();
  if (request.tool == tool::kDataEntry) {
    if (screen.IsPopup()) return Refusal{"Data entry objects not allowed on Popup screen."};
    if (app_.screens.FindScreenAssociatedWith(screen.number) != nullptr) {
      return Refusal{"Data entry object is not allowed on associated screen."};
    }
  }
  // Only the left and top edges move, so the rectangle shrinks rather than shifts: -5 to 20
  // becomes 0 to 20.
  request.rect.left = std::max(request.rect.left, 0);
  request.rect.top = std::max(request.rect.top, 0);
  const ToolInfo* info = FindTool(request.tool);
  const std::string_view name = info != nullptr ? TypeNameOf(info->kind) : std::string_view();
  if (Status overlap = CheckPlacementOverlap(state_, screen, nullptr, request.rect, name);
      !overlap) {
    return refuse(overlap);
  }
  const Result<std::uint8_t> layer = LayerFor(request.rect);
  if (!layer) return refuse(layer.Why());
  request.layer = *layer;
  request.style = state_.style;
  request.editor = &state_;
  request.prompts = &prompts_;
  Result<std::unique_ptr<ScreenObject>> made = placer_->Place(app_, screen, request);
  if (!made) {
    // A cancelled dialog leaves no object, and but for a few sheets no tool: the next click
    // selects.
    if (made.Why().text.empty()) {
      return KeepsToolOnCancel(request.tool) ? made.Why() : refuse(made);
    }
    return made.Why();
  }
  ScreenObject& object = **made;
  // The kinds sized at placement take their size from their own settings, whichever placer made
  // them; an object already sized keeps it.
  objects::ObjectEditBuffer settings;
  if (const auto* panel = objects::AsPanelObject(object)) {
    panel->LoadObjectEditBuffer(settings);
    settings.textFont = panel->font;
  }
  Rect sized = NewObjectRect(state_, screen, object.Kind(), object.rect);
  if (Status fits = FinishDraggedRectangle(state_, prompts_, object.Kind(), settings, sized);
      !fits) {
    // A cancelled question puts the tool down, while a refusal with a message keeps it.
    return fits.Why().text.empty() ? refuse(fits) : fits.Why();
  }
  object.rect = SnapNewObjectToGrid(state_, object, sized);
  if (object.rect != request.rect) {
    // Sized at placement: the rules hold for the rectangle it took.
    if (Status overlap = CheckPlacementOverlap(state_, screen, nullptr, object.rect, name);
        !overlap) {
      return refuse(overlap);
    }
    const Result<std::uint8_t> sizedLayer = LayerFor(object.rect);
    if (!sizedLayer) return refuse(sizedLayer.Why());
    // The layer was chosen for the gesture's rectangle; the final one may overlap other objects.
    object.layer = *sizedLayer;
  }
  // A text is still to be typed, so its creation is not recorded yet; FinishText records it or
  // removes it if it stays empty.
  const bool typed = request.tool == tool::kText;
  ScreenObject& placed = Adopt(std::move(*made), !typed);
  return &placed;
}

// Gives the screen ownership of a new object, clamps it to the display, and makes it the
// selection. Without record the project is still marked edited, and the caller owes the step.
ScreenObject& ScreenEditing::Adopt(std::unique_ptr<ScreenObject> object, bool record) {
  ScreenObject& placed = CurrentScreen().InsertObjectIntoScreen(std::move(object));
  if (const Rect clamped = ClampToDisplay(placed, placed.rect); clamped != placed.rect) {
    StoreEditRectIntoObject(placed, clamped);
  }
  selection_.Clear();
  selection_.SelectCurrentObject(CurrentScreen(), placed);
  // Fitted before it is recorded: no older step takes the fitting.
  (void)FitPopupObjects();
  if (record) {
    RecordUndoOrConfirm(UndoKind::Created, {&placed});
  } else {
    Edited();
  }
  // The new object's tool and style are the ones that the palette shows next.
  FollowSelection();
  return placed;
}

// Collects the empty texts first and removes them afterwards, since removing inside the first loop
// would disturb the list it walks.
void ScreenEditing::RemoveEmptyTexts() {
  Screen& screen = CurrentScreen();
  std::vector<const ScreenObject*> empty;
  for (const auto& object : screen.objects) {
    const auto* text = dynamic_cast<const objects::TextObject*>(object.get());
    if (text != nullptr && text->text.empty()) empty.push_back(object.get());
  }
  if (empty.empty()) return;
  // No step may keep the address of a freed object: a later object could take it.
  History().Forget(empty);
  for (const ScreenObject* object : empty) {
    selection_.DeselectObject(*object);
    (void)screen.RemoveObjectFromScreen(*object);
  }
}

// Ends the typing of a text. An empty one is removed with its steps, a new one gets its creation
// step, and an existing one gets a step only if its state differs from before. Afterwards nothing
// is chosen and the selector is active; a null object returns without touching either.
void ScreenEditing::FinishText(ScreenObject* typed, bool created,
                               const std::optional<ObjectState>& before) {
  if (typed == nullptr) return;
  auto* text = dynamic_cast<objects::TextObject*>(typed);
  if (text != nullptr && text->text.empty()) {
    selection_.DeselectObject(*typed);
    History().Forget({typed});
    (void)CurrentScreen().RemoveObjectFromScreen(*typed);
  } else if (created) {
    (void)FitPopupObjects();
    RecordUndoOrConfirm(UndoKind::Created, {typed});
  } else if (before && !(CaptureState(*typed) == *before)) {
    // The typed text is already in the object, so the old state is put back while the step is
    // recorded, and then the new one returns.
    const ObjectState after = CaptureState(*typed);
    ApplyState(*typed, *before);
    RecordUndoOrConfirm(UndoKind::TextChanged, {typed});
    ApplyState(*typed, after);
    KeepPopupFitted();
  }
  selection_.Clear();
  state_.tool = tool::kNone;
  state_.selector = true;
}

bool ScreenEditing::DeleteSelection() {
  if (selection_.Empty()) return false;
  char text[200];
  if (selection_.Count() == 1) {
    std::snprintf(text, sizeof text, "Are you sure you want to delete object ' %s ' ?",
                  std::string(TypeNameOf(selection_.First()->Kind())).c_str());
  } else {
    std::snprintf(text, sizeof text, "Are you sure you want to delete selected %d Objects?",
                  selection_.Count());
  }
  if (!prompts_.Confirm({text, "Confirmation"})) return false;
  std::vector<ScreenObject*> doomed;
  bool keptCloseButton = false;
  // The close button of a popup is left out, and the user is told why after the rest is deleted.
  for (ScreenObject* object : selection_.Objects()) {
    if (CurrentScreen().IsPopup() && IsPopupCloseButton(*object)) {
      keptCloseButton = true;
    } else {
      doomed.push_back(object);
    }
  }
  History().RecordDeletion(CurrentScreen(), doomed);
  selection_.Clear();
  state_.tool = tool::kNone;
  // The deletion is an edit like any other: closing must ask to save it.
  Edited();
  if (keptCloseButton) {
    prompts_.Notify(
        {"Bit button object can not be deleted because it has task defined for "
         "closing popup screen."});
  }
  return true;
}

// Text displays return the rectangle unchanged. Elsewhere the object's border counts, taken as
// none for an object that is not a panel object.
Rect ScreenEditing::ClampToDisplay(const ScreenObject& object, const Rect& rect) const {
  if (state_.TextDisplay()) return rect;
  // The panel keeps a border on the display: it moves the object in from the edges.
  const auto* panel = objects::AsPanelObject(object);
  const formats::Border border = panel != nullptr ? panel->border : formats::Border::None;
  return model::ClampObjectToDisplay(rect, border, state_.geometry,
                                     object.Kind() == ObjectTypeCode::Meter);
}

// The shifted rectangle is clamped, so near an edge the object may move less than asked.
void ScreenEditing::MoveObject(ScreenObject& object, int dx, int dy) {
  StoreEditRectIntoObject(object, ClampToDisplay(object, object.rect.Moved(dx, dy)));
}

// Moves all chosen objects by the same offset, each clamped on its own, so their spacing can
// change at an edge. A caller that passes record as false should have its step recorded already,
// because KeepPopupFitted joins the newest one.
void ScreenEditing::MoveSelection(int dx, int dy, bool record) {
  // A popup's close button stays in its corner.
  std::vector<ScreenObject*> moving;
  for (ScreenObject* object : selection_.Objects()) {
    if (!IsPopupCloseButton(*object)) moving.push_back(object);
  }
  if (moving.empty() || (dx == 0 && dy == 0)) return;
  if (record) RecordUndoOrConfirm(UndoKind::MovedSized, moving);
  for (ScreenObject* object : moving) MoveObject(*object, dx, dy);
  KeepPopupFitted();
  Edited();
}

bool ScreenEditing::MoveSelectionByKey(int dx, int dy) {
  if (selection_.Empty()) return false;
  const Rect bounds = selection_.PanelRect();
  const Rect window = state_.zoom.PanelToWindowPixels(bounds);
  const Rect area = state_.ScreenArea();
  // Tested on the bounds of the whole selection in window pixels: with the area's right edge at
  // 800, a selection reaching 795 no longer moves right.
  if ((dx < 0 && window.left < 1) || (dy < 0 && window.top < 1) ||
      (dx > 0 && window.right >= area.right - 5) || (dy > 0 && window.bottom >= area.bottom - 1)) {
    return false;
  }
  // Read before the move, as SettleLevel must know whether the overlap is new.
  const bool overlapped = OverlapsAnother(selection_.First());
  RecordUndoOrConfirm(UndoKind::MovedSized, selection_.Objects());
  for (ScreenObject* object : selection_.Objects()) MoveObjectByKey(*object, dx, dy);
  KeepPopupFitted();
  SettleLevel(overlapped);
  Edited();
  return true;
}

// Moves one object by a single key step, whose size depends on its kind: a touch cell, a drawing
// grid step, a character cell, or else one pixel. A blocked object stays put without stopping the
// others in the selection.
void ScreenEditing::MoveObjectByKey(ScreenObject& object, int dx, int dy) {
  if (IsPopupCloseButton(object)) return;
  Screen& screen = CurrentScreen();
  Rect display = state_.DisplayRect();
  int step = 1;
  int stepY = 1;
  if (object.Kind() == ObjectTypeCode::TouchArea) {
    step = state_.grid.touchCellWidth;
    stepY = state_.grid.touchCellHeight;
  } else if (state_.grid.snapToDrawingGrid && CanResizeObject(object, selection_.Count())) {
    step = state_.grid.stepX;
    stepY = state_.grid.stepY;
  } else if (IsTextCellObject(&object, state_.TextDisplay()) &&
             !(state_.largeScreen || (state_.ev3 && !state_.TextDisplay()))) {
    const auto* panel = objects::AsPanelObject(object);
    const CellSize cell = state_.Cell(panel != nullptr ? panel->font : 0);
    // At least one pixel, in case the zoom conversion gives 0 and the key would do nothing.
    step = std::max(1, state_.zoom.WindowToPanelPixels(cell.width));
    stepY = std::max(1, state_.zoom.WindowToPanelPixels(cell.height));
    // On the cells it stays clear of the character margins.
    const Point limit = TextLimit(state_, panel != nullptr ? panel->font : 0);
    display.right = limit.x;
    display.bottom = limit.y;
  }
  const Rect entry = object.rect;
  int mx = dx * step;
  int my = dy * stepY;
  // Shortens the step to end on the edge: from left 3, a step of -8 becomes -3.
  if (entry.left + mx < 0) mx = -entry.left;
  if (entry.top + my < 0) my = -entry.top;
  if (entry.right + mx > display.right) mx = display.right - entry.right;
  if (entry.bottom + my > display.bottom) my = display.bottom - entry.bottom;
  const Rect moved = entry.Moved(mx, my);
  // The same overlap rule as a drag: a step into what may not be overlapped goes back.
  if (state_.TextDisplay()) {
    if (FindOverlappingObject(screen, &object, moved) != nullptr) return;
  } else if (state_.display != model::DisplayClass::Graphic128x64) {
    // A protected object blocks the move only when a single object is chosen. The level test below
    // applies to any number, and stops at 5 because SettleLevel cannot raise a layer above that.
    for (const auto& other : screen.objects) {
      if (other.get() != &object && other->rect.Overlaps(moved) &&
          IsProtectedFromOverlap(*other, !screen.IsPopup()) && selection_.Count() == 1) {
        return;
      }
    }
    if (HighestOverlappedLevel(screen, selection_.Objects(), moved) >= 5) return;
  }
  MoveObject(object, mx, my);
}

bool ScreenEditing::OverlapsAnother(const ScreenObject* object) const {
  return object != nullptr &&
         FindOverlappingObject(CurrentScreen(), object, object->rect) != nullptr;
}

// Sets the layer of a single chosen object after a key move on a graphic display. Free of overlap,
// it returns to layer 1, and so do other objects that no longer overlap anything.
void ScreenEditing::SettleLevel(bool overlappedBefore) {
  if (selection_.Count() != 1 || state_.TextDisplay()) return;
  Screen& screen = CurrentScreen();
  ScreenObject& object = *selection_.First();
  if (!OverlapsAnother(&object)) {
    object.layer = 1;
    std::vector<ScreenObject*> alone;
    for (const auto& other : screen.objects) {
      if (other->layer != 1 && !OverlapsAnother(other.get())) alone.push_back(other.get());
    }
    // Joined before the layers change, so that undoing the move gives the old ones back.
    History().JoinNewestChange(alone);
    for (ScreenObject* other : alone) other->layer = 1;
  } else {
    const int level = HighestOverlappedLevel(screen, &object, object.rect);
    // An object on layer 1 rises only when the overlap is new; a higher one rises only when it
    // meets its own level. Moved from free space onto level 2, a layer 1 object goes to 3; a layer
    // 3 object meeting level 3 goes to 4.
    const bool rises = object.layer == 1 ? !overlappedBefore : level == object.layer;
    if (rises) object.layer = static_cast<std::uint8_t>(std::min(5, level + 1));
  }
  // The list is kept in layer order, so it is sorted again after any layer change.
  screen.SortObjectsByLayer();
}

// Applies a batch of rectangles as one undo step. Those equal to the present rectangle are left
// out, and if none differs there is no step and no edit.
void ScreenEditing::SetRects(const std::vector<std::pair<ScreenObject*, Rect>>& rects,
                             UndoKind kind) {
  std::vector<ScreenObject*> changed;
  for (const auto& [object, rect] : rects) {
    if (object->rect != rect) changed.push_back(object);
  }
  if (changed.empty()) return;
  RecordUndoOrConfirm(kind, changed);
  for (const auto& [object, rect] : rects) {
    if (object->rect == rect) continue;
    // Compared after clamping, so onResized runs only for a real change of size, not for a plain
    // move.
    const raster::Size size = object->rect.Extent();
    StoreEditRectIntoObject(*object, ClampToDisplay(*object, rect));
    if (object->rect.Extent() != size) onResized(*object);
  }
  KeepPopupFitted();
}

// An unset tag does not count as missing; only a set one that the project no longer has does.
bool ScreenEditing::ObjectTagsExist(const ScreenObject& object) const {
  bool exist = true;
  object.ForEachTag([&](model::TagId tag, model::ObjectTagRole, bool) {
    if (tag && app_.FindTag(tag) == nullptr) exist = false;
  });
  return exist;
}

// Covers the histories of all screens, not just the open one, and the clipboard, so neither can
// bring back an object whose tag is gone.
void ScreenEditing::ForgetStepsWithMissingTags() {
  for (auto& [screen, history] : *histories_) {
    history.DropStepsWhere([&](const ScreenObject& object) { return !ObjectTagsExist(object); });
  }
  std::erase_if(clipboard_.objects, [&](const auto& object) { return !ObjectTagsExist(*object); });
}

// Undoes when which is 1 and redoes otherwise. The selection is handed to the history and set
// again from the result, because a step can change which objects exist.
bool ScreenEditing::UndoOrRedo(int which) {
  (void)ChooseTool(tool::kSelector);
  std::vector<ScreenObject*> chosen = selection_.Objects();
  const auto canReturn = [&](const ScreenObject& object) { return ObjectTagsExist(object); };
  std::map<const ScreenObject*, raster::Size> sizes;
  // Sizes are noted by address before the step; an object that the step brings back has no entry
  // and so gets no onResized call.
  for (const auto& object : CurrentScreen().objects) sizes[object.get()] = object->rect.Extent();
  const bool applied = which == 1 ? History().Undo(CurrentScreen(), chosen, canReturn)
                                  : History().Redo(CurrentScreen(), chosen, canReturn);
  if (!applied) return false;
  // What a step gives back was fitted when it was recorded; the area may have grown since, and
  // the close button follows it. The step that was applied keeps what it gave.
  (void)FitPopupObjects();
  for (const auto& object : CurrentScreen().objects) {
    const auto before = sizes.find(object.get());
    if (before != sizes.end() && before->second != object->rect.Extent()) onResized(*object);
  }
  selection_.Set(std::move(chosen));
  Edited();
  return true;
}

// Looks the history up without creating one, so a screen never edited answers no. HasScreen is
// tested before CurrentScreen is used.
bool ScreenEditing::CanUndo() const {
  const auto found = histories_->find(state_.screen);
  return HasScreen() && found != histories_->end() &&
         found->second.CanUndo(CurrentScreen(),
                               [&](const ScreenObject& object) { return ObjectTagsExist(object); });
}

bool ScreenEditing::CanRedo() const {
  const auto found = histories_->find(state_.screen);
  return HasScreen() && found != histories_->end() &&
         found->second.CanRedo(CurrentScreen(),
                               [&](const ScreenObject& object) { return ObjectTagsExist(object); });
}

bool ScreenEditing::Undo() { return UndoOrRedo(1); }
bool ScreenEditing::Redo() { return UndoOrRedo(2); }

void ScreenEditing::InitializeScreen() {
  Screen& screen = CurrentScreen();
  // The emptying cannot be undone. The steps go first, as they may refer to the objects freed on
  // the next line.
  History().Clear();
  screen.objects.clear();
  selection_.Clear();
  state_.tool = tool::kNone;
  state_.selector = true;
  Edited();
}

// Adds a missing close button, puts it in its corner, and fits every other object into the popup's
// area. Returns whether anything changed and records nothing itself: callers fit before recording
// a creation, or use KeepPopupFitted after another edit.
bool ScreenEditing::FitPopupObjects() {
  Screen& screen = CurrentScreen();
  if (!screen.IsPopup()) return false;
  const model::DisplayGeometry& display = state_.geometry;
  bool changed = false;
  if (!screen.HasPopupCloseButton()) {
    std::unique_ptr<objects::ButtonObject> button =
        objects::NewPopupCloseButton(app_, screen.popupArea);
    button->layer = 2;
    screen.InsertObjectIntoScreen(std::move(button));
    changed = true;
  }
  for (const auto& object : screen.objects) {
    if (IsPopupCloseButton(*object)) {
      const Rect corner = model::PopupCloseButtonRect(screen.popupArea, state_.largeScreen);
      if (object->rect != corner) {
        object->rect = corner;
        changed = true;
      }
      continue;
    }
    if (auto* keypad = dynamic_cast<objects::KeypadObject*>(object.get())) {
      // A keypad is as large as its keys.
      const Rect unsized = keypad->rect;
      // Sized before the fitting below, which has to work with the keypad's final size.
      objects::SizeKeypad(app_, *keypad);
      changed = changed || keypad->rect != unsized;
    }
    // Fitted on a copy, so an object that already fits is not rewritten and does not count as a
    // change.
    Rect rect = object->rect;
    model::FitObjectIntoPopup(rect, screen.popupArea, display, state_.largeScreen);
    if (rect != object->rect) {
      StoreEditRectIntoObject(*object, rect);
      changed = true;
    }
  }
  return changed;
}

// One above the highest number in use: with 4 in the steps and 2 on the screen it gives 5, and
// with no groups at all it gives 1.
std::uint32_t ScreenEditing::NewGroupNumber() const {
  // Objects that the steps hold off the screen, and group numbers that undo gives back, keep
  // their numbers too.
  const auto history = histories_->find(state_.screen);
  std::uint32_t highest = history != histories_->end() ? history->second.HighestGroup() : 0;
  for (const auto& object : CurrentScreen().objects) highest = std::max(highest, object->group);
  return highest + 1;
}

}  // namespace orvek::editing
