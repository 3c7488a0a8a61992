/*
 * Keeps two lists of steps for a screen, newest at the back, and moves a step from one to the
 * other as it is undone or redone. Recording pushes onto the undo list; applying a step turns it
 * into its own inverse, so the same code serves both directions. Steps name objects by plain
 * pointer and own only those they took off the screen. For that reason a step is checked against
 * the screen before it acts, and whenever held objects are destroyed or replaced, the other steps
 * that name them are dropped or corrected.
 */
#include "studio/editing/undo_history.h"

#include <algorithm>
#include <set>
#include <utility>

#include "studio/objects/shape_kinds.h"

namespace orvek::editing {
namespace {

// Compares addresses and never looks inside `object`, so it can be asked about a pointer whose
// object may no longer exist.
bool OnScreen(const Screen& screen, const ScreenObject* object) {
  return std::any_of(screen.objects.begin(), screen.objects.end(),
                     [&](const auto& entry) { return entry.get() == object; });
}

// Gives null both for the last object and for one that is not on the screen. The bound is written
// `i + 1 < size` because `size - 1` would wrap round on an empty screen.
const ScreenObject* Successor(const Screen& screen, const ScreenObject* object) {
  for (std::size_t i = 0; i + 1 < screen.objects.size(); ++i) {
    if (screen.objects[i].get() == object) return screen.objects[i + 1].get();
  }
  return nullptr;
}

bool Exchanges(UndoKind kind) {
  return kind == UndoKind::SettingsChanged || kind == UndoKind::Replaced;
}

// The kind a step takes on after it has been applied. An undone creation holds its objects off the
// screen, which is just what a Deleted step does, so applying it again puts them back. Kinds that
// swap states or whole objects stay as they are, since the swapped data already points the other
// way.
UndoKind Counterpart(UndoKind kind) {
  switch (kind) {
    case UndoKind::Created:
      return UndoKind::Deleted;
    case UndoKind::Deleted:
      return UndoKind::Created;
    case UndoKind::Grouped:
      return UndoKind::Ungrouped;
    case UndoKind::Ungrouped:
      return UndoKind::Grouped;
    case UndoKind::SentBack:
      return UndoKind::BroughtFront;
    case UndoKind::BroughtFront:
      return UndoKind::SentBack;
    default:
      return kind;
  }
}

}  // namespace

// Fields that an object does not have keep their defaults, so two captures of an unchanged object
// compare equal; Fits depends on that comparison. A property added here must also be written back
// in ApplyState, or undo would leave it as it is.
ObjectState CaptureState(const ScreenObject& object) {
  ObjectState state;
  state.rect = object.rect;
  state.layer = object.layer;
  state.group = object.group;
  if (const auto* panel = objects::AsPanelObject(object)) {
    state.font = panel->font;
    state.background = panel->background;
    state.foreground = panel->foreground;
    state.border = static_cast<std::uint8_t>(panel->border);
    state.effect = static_cast<std::uint8_t>(panel->effect);
    state.effectRate = static_cast<std::uint8_t>(panel->effectRate);
  }
  if (const auto* panel = objects::AsPanelObject(object)) {
    if (const auto fill = panel->GetFillPattern()) {
      state.pattern = fill->pattern;
      state.patternColour = fill->colour;
    }
  }
  if (const auto* points = dynamic_cast<const objects::PointsObject*>(&object)) {
    state.points = points->points;
  } else if (const auto* text = dynamic_cast<const objects::TextObject*>(&object)) {
    state.text = text->text;
  }
  return state;
}

// The casts undo the narrowing in CaptureState. The state should come from the same object or one
// of its kind, since for another kind the defaults would be written over its own values.
void ApplyState(ScreenObject& object, const ObjectState& state) {
  object.rect = state.rect;
  object.layer = state.layer;
  object.group = state.group;
  if (auto* panel = objects::AsPanelObject(object)) {
    panel->font = state.font;
    panel->background = state.background;
    panel->foreground = state.foreground;
    panel->border = static_cast<formats::Border>(state.border);
    panel->effect = static_cast<formats::Effect>(state.effect);
    panel->effectRate = static_cast<formats::BlinkRate>(state.effectRate);
    panel->SetFillPattern({state.pattern, state.patternColour});
  }
  if (auto* points = dynamic_cast<objects::PointsObject*>(&object)) {
    points->points = state.points;
  } else if (auto* text = dynamic_cast<objects::TextObject*>(&object)) {
    text->text = state.text;
  }
}

void UndoHistory::RecordCreated(std::vector<ScreenObject*> objects) {
  if (objects.empty()) return;
  undo_.push_back({.kind = UndoKind::Created, .objects = std::move(objects)});
}

// An object that is not on the screen is skipped, and so is the second mention of one listed
// twice, because the first has already taken it off. When nothing was taken, no step is recorded.
int UndoHistory::RecordDeletion(Screen& screen, const std::vector<ScreenObject*>& objects) {
  UndoStep step{.kind = UndoKind::Deleted};
  for (ScreenObject* object : objects) {
    if (!OnScreen(screen, object)) continue;
    // Must be read before the removal, after which the object has no successor to find.
    const ScreenObject* next = Successor(screen, object);
    std::unique_ptr<ScreenObject> taken = screen.RemoveObjectFromScreen(*object);
    if (!taken) continue;
    step.objects.push_back(object);
    step.before.push_back(next);
    step.parked.push_back(std::move(taken));
  }
  const int taken = static_cast<int>(step.objects.size());
  // An object whose successor was deleted with it goes back before that one's successor.
  for (std::size_t i = 0; i < step.before.size(); ++i) {
    while (step.before[i] != nullptr && !OnScreen(screen, step.before[i])) {
      const auto found = std::find(step.objects.begin(), step.objects.end(), step.before[i]);
      step.before[i] =
          found == step.objects.end() ? nullptr : step.before[found - step.objects.begin()];
    }
  }
  if (taken > 0) undo_.push_back(std::move(step));
  return taken;
}

// Has to run before the command touches the objects, since it captures them as they are now.
// `states` runs parallel to `objects`, one entry each.
void UndoHistory::RecordChange(UndoKind kind, const std::vector<ScreenObject*>& objects) {
  if (objects.empty()) return;
  UndoStep step{.kind = kind, .objects = objects};
  for (const ScreenObject* object : objects) step.states.push_back(CaptureState(*object));
  undo_.push_back(std::move(step));
}

void UndoHistory::JoinNewestChange(const std::vector<ScreenObject*>& objects) {
  if (undo_.empty()) return;
  UndoStep& step = undo_.back();
  // Only a step that keeps one state per object and has not yet been applied can take more
  // objects. Once `expected` is filled, an object added without its entry there would make Fits
  // reject the step.
  if (step.kind == UndoKind::Created || step.kind == UndoKind::Deleted ||
      step.kind == UndoKind::SelectionChanged || !step.expected.empty() ||
      step.states.size() != step.objects.size()) {
    return;
  }
  for (ScreenObject* object : objects) {
    // An object already in the step keeps its first state, the one from before the command.
    if (std::find(step.objects.begin(), step.objects.end(), object) != step.objects.end()) continue;
    step.objects.push_back(object);
    step.states.push_back(CaptureState(*object));
  }
}

void UndoHistory::RecordSettings(ScreenObject& object, std::unique_ptr<ScreenObject> before) {
  UndoStep step{.kind = UndoKind::SettingsChanged, .objects = {&object}};
  // A null copy would give a step that Fits rejects, so it would be dropped instead of applied.
  step.parked.push_back(std::move(before));
  step.before.push_back(nullptr);
  // Exchange swaps this object whole and does not read its state; the entry keeps `states` as long
  // as `objects`, which JoinNewestChange requires and which the indexes of joined objects rely on.
  step.states.push_back(CaptureState(object));
  undo_.push_back(std::move(step));
}

void UndoHistory::RecordReplacement(Screen& screen, ScreenObject& edited,
                                    ScreenObject& replacement) {
  UndoStep step{.kind = UndoKind::Replaced, .objects = {&replacement}};
  // Read while the edited object is still on the screen, because this is the place it goes back
  // to.
  step.before.push_back(Successor(screen, &edited));
  step.parked.push_back(screen.RemoveObjectFromScreen(edited));
  step.states.push_back(CaptureState(replacement));
  undo_.push_back(std::move(step));
}

// The newcomer takes over the slot itself, so the drawing order stays as it was. If `object` is
// not on the screen, the result is null and `whole` keeps what it holds.
std::unique_ptr<ScreenObject> UndoHistory::Swap(Screen& screen, ScreenObject& object,
                                                std::unique_ptr<ScreenObject>& whole) {
  for (auto& slot : screen.objects) {
    if (slot.get() != &object) continue;
    std::unique_ptr<ScreenObject> gone = std::exchange(slot, std::move(whole));
    Rename(gone.get(), slot.get());
    return gone;
  }
  return nullptr;
}

// `whole` must not be null. On success the old object is destroyed before this returns, so the
// caller has to go on with the returned reference and not with `object`. If `object` was not on
// the screen, it is `whole` that is destroyed and `object` that comes back.
ScreenObject& UndoHistory::Restore(Screen& screen, ScreenObject& object,
                                   std::unique_ptr<ScreenObject> whole) {
  ScreenObject& back = *whole;
  return Swap(screen, object, whole) ? back : object;
}

// Covers both lists, and the neighbours in `before` as well as the objects acted on. A step that
// has been taken out of its list, as during Apply, is not reached and must be corrected by its
// holder.
void UndoHistory::Rename(ScreenObject* from, ScreenObject* to) {
  for (List* list : {&undo_, &redo_}) {
    for (UndoStep& step : *list) {
      std::replace(step.objects.begin(), step.objects.end(), from, to);
      std::replace(step.before.begin(), step.before.end(), static_cast<const ScreenObject*>(from),
                   static_cast<const ScreenObject*>(to));
    }
  }
}

void UndoHistory::RecordSelection(std::vector<ScreenObject*> selection) {
  undo_.push_back({.kind = UndoKind::SelectionChanged, .objects = std::move(selection)});
}

bool UndoHistory::Undo(Screen& screen, std::vector<ScreenObject*>& selection,
                       const std::function<bool(const ScreenObject&)>& canReturn) {
  return Step(undo_, redo_, screen, selection, canReturn);
}

bool UndoHistory::Redo(Screen& screen, std::vector<ScreenObject*>& selection,
                       const std::function<bool(const ScreenObject&)>& canReturn) {
  return Step(redo_, undo_, screen, selection, canReturn);
}

bool UndoHistory::Fits(const UndoStep& step, const Screen& screen,
                       const std::function<bool(const ScreenObject&)>& canReturn) {
  switch (step.kind) {
    case UndoKind::SelectionChanged:
      return true;
    // These objects are off the screen, so the test is whether the step still owns each of them
    // and whether the caller lets them return. An empty `canReturn` lets everything return.
    case UndoKind::Deleted:
      if (step.parked.size() != step.objects.size()) return false;
      return std::all_of(step.parked.begin(), step.parked.end(), [&](const auto& object) {
        return object != nullptr && (!canReturn || canReturn(*object));
      });
    case UndoKind::SettingsChanged:
    case UndoKind::Replaced:
      // There may be more objects than parked ones: those joined by JoinNewestChange are only
      // moved and have no partner to swap with.
      if (step.parked.size() > step.objects.size() ||
          !std::all_of(step.parked.begin(), step.parked.end(), [&](const auto& object) {
            return object != nullptr && (!canReturn || canReturn(*object));
          })) {
        return false;
      }
      [[fallthrough]];
    default:
      // The presence test comes before any state is compared, because CaptureState reads the
      // object and the pointer may be stale.
      if (step.objects.empty() ||
          !std::all_of(step.objects.begin(), step.objects.end(),
                       [&](const ScreenObject* object) { return OnScreen(screen, object); })) {
        return false;
      }
      // A step just recorded has nothing to compare with; presence on the screen is enough.
      if (step.expected.empty()) return true;
      // The step gives back a whole state: applied over a later edit it would undo that edit.
      for (std::size_t i = 0; i < step.objects.size(); ++i) {
        if (i >= step.expected.size() || CaptureState(*step.objects[i]) != step.expected[i]) {
          return false;
        }
      }
      return true;
  }
}

// Asks about each step as the screen stands now and drops none, so it can serve to enable a
// command.
bool UndoHistory::AnyFits(const List& list, const Screen& screen,
                          const std::function<bool(const ScreenObject&)>& canReturn) {
  return std::any_of(list.begin(), list.end(),
                     [&](const UndoStep& step) { return Fits(step, screen, canReturn); });
}

bool UndoHistory::Step(List& from, List& to, Screen& screen, std::vector<ScreenObject*>& selection,
                       const std::function<bool(const ScreenObject&)>& canReturn) {
  while (!from.empty()) {
    if (!Fits(from.back(), screen, canReturn)) {
      // Later edits have moved its objects on: it can no longer be applied.
      Drop(from, from.size() - 1);
      // Drop can take further steps out of this list too, so the new back is looked up afresh.
      continue;
    }
    // Taken out of the list before it is applied, so that Rename cannot alter it half-way;
    // Exchange updates the names in it itself.
    UndoStep step = std::move(from.back());
    from.pop_back();
    if (step.kind == UndoKind::SelectionChanged) {
      // The present selection becomes the step for the way back.
      UndoStep present{.kind = UndoKind::SelectionChanged, .objects = selection};
      selection.clear();
      for (ScreenObject* object : step.objects) {
        // Fits accepts every selection step, so objects that have since left the screen are
        // filtered out here.
        if (OnScreen(screen, object)) selection.push_back(object);
      }
      to.push_back(std::move(present));
      return true;
    }
    Apply(step, screen, selection);
    to.push_back(std::move(step));
    return true;
  }
  return false;
}

// The first `parked.size()` objects are swapped whole, the rest by state. With one parked object
// and three named, index 0 changes places with its copy and indexes 1 and 2 exchange states.
void UndoHistory::Exchange(UndoStep& step, Screen& screen, std::vector<ScreenObject*>& selection) {
  for (std::size_t i = 0; i < step.parked.size(); ++i) {
    ScreenObject* present = step.objects[i];
    std::unique_ptr<ScreenObject>& held = step.parked[i];
    if (step.kind == UndoKind::SettingsChanged) {
      // The copy takes the object's place, and its name in the other steps.
      ScreenObject* back = held.get();
      // Relies on Fits having found `present` on the screen: with no slot to fill, Swap returns
      // null and the assignment would destroy the held copy.
      held = Swap(screen, *present, held);
      step.objects[i] = back;
      continue;
    }
    // Noted before the removal, then stored as the place for the way back.
    const ScreenObject* next = Successor(screen, present);
    std::unique_ptr<ScreenObject> taken = screen.RemoveObjectFromScreen(*present);
    const ScreenObject* at = OnScreen(screen, step.before[i]) ? step.before[i] : nullptr;
    step.objects[i] = &screen.InsertObjectIntoScreen(std::move(held), at);
    held = std::move(taken);
    step.before[i] = next;
  }
  // Objects that the same command moved as well exchange their states.
  for (std::size_t i = step.parked.size(); i < step.objects.size(); ++i) {
    ObjectState present = CaptureState(*step.objects[i]);
    ApplyState(*step.objects[i], step.states[i]);
    step.states[i] = std::move(present);
  }
  screen.SortObjectsByLayer();
  // Only the objects swapped whole end up selected, not those that joined the step.
  selection.assign(step.objects.begin(), step.objects.begin() + step.parked.size());
  // Captured last, when all objects have their final state, so that the next Fits compares with
  // what this step really left.
  step.expected.clear();
  for (const ScreenObject* object : step.objects) step.expected.push_back(CaptureState(*object));
}

void UndoHistory::Apply(UndoStep& step, Screen& screen, std::vector<ScreenObject*>& selection) {
  if (Exchanges(step.kind)) {
    Exchange(step, screen, selection);
    return;
  }
  switch (step.kind) {
    case UndoKind::Created: {
      step.parked.clear();
      step.before.clear();
      // Each neighbour is read just before its object goes. With B and C taken from A B C D, B is
      // noted before C, then C before D; the way back starts from the last, so C is there again
      // when B returns.
      for (ScreenObject* object : step.objects) {
        step.before.push_back(Successor(screen, object));
        step.parked.push_back(screen.RemoveObjectFromScreen(*object));
      }
      selection.clear();
      break;
    }
    case UndoKind::Deleted: {
      selection.clear();
      for (std::size_t i = step.parked.size(); i-- > 0;) {
        const ScreenObject* before = OnScreen(screen, step.before[i]) ? step.before[i] : nullptr;
        screen.InsertObjectIntoScreen(std::move(step.parked[i]), before);
      }
      // The moved-from entries are null. Left in place, they would make Forget take this step for
      // one that still owns its objects.
      step.parked.clear();
      step.before.clear();
      selection = step.objects;
      break;
    }
    default: {
      bool levelsChanged = false;
      for (std::size_t i = 0; i < step.objects.size(); ++i) {
        // The present state is saved before it is overwritten and then takes the slot of the
        // applied one, which makes the step its own inverse.
        ObjectState present = CaptureState(*step.objects[i]);
        levelsChanged = levelsChanged || present.layer != step.states[i].layer;
        ApplyState(*step.objects[i], step.states[i]);
        step.states[i] = std::move(present);
      }
      // The draw order follows the levels, whichever command changed them.
      if (levelsChanged || step.kind == UndoKind::SentBack || step.kind == UndoKind::BroughtFront) {
        screen.SortObjectsByLayer();
      }
      step.expected.clear();
      for (const ScreenObject* object : step.objects)
        step.expected.push_back(CaptureState(*object));
      break;
    }
  }
  step.kind = Counterpart(step.kind);
}

void UndoHistory::Drop(List& list, std::size_t index) {
  std::set<const ScreenObject*> gone;
  // Addresses are collected before the erase destroys the objects; afterwards they serve only for
  // comparison.
  for (const auto& object : list[index].parked) gone.insert(object.get());
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  if (!gone.empty()) {
    Forget({gone.begin(), gone.end()});
  }
}

// Dropping a step destroys what it held, which can strand further steps. The set of lost objects
// therefore grows and the search starts again after each drop, until a pass finds nothing more; it
// ends because each restart has removed a step.
void UndoHistory::Forget(const std::vector<const ScreenObject*>& objects) {
  std::set<const ScreenObject*> gone(objects.begin(), objects.end());
  bool dropped = true;
  while (dropped) {
    dropped = false;
    for (List* list : {&undo_, &redo_}) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        UndoStep& step = (*list)[i];
        const bool names = std::any_of(step.objects.begin(), step.objects.end(),
                                       [&](const ScreenObject* o) { return gone.count(o) > 0; }) ||
                           std::any_of(step.before.begin(), step.before.end(),
                                       [&](const ScreenObject* o) { return gone.count(o) > 0; });
        if (!names) continue;
        if (step.kind == UndoKind::SelectionChanged) {
          std::erase_if(step.objects, [&](const ScreenObject* o) { return gone.count(o) > 0; });
          continue;
        }
        // True for a step that holds objects and has lost none of those it names, so the match was
        // in `before`.
        const bool ownsNamed =
            !step.parked.empty() &&
            std::all_of(step.objects.begin(), step.objects.end(),
                        [&](const ScreenObject* o) { return gone.count(o) == 0; });
        if (ownsNamed) {
          // Only a neighbour went: the objects go back at the end instead.
          for (auto& before : step.before) {
            if (gone.count(before) > 0) before = nullptr;
          }
          continue;
        }
        for (const auto& object : step.parked) gone.insert(object.get());
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
        break;
      }
      if (dropped) break;
    }
  }
}

// Asks `drop` about the objects that steps hold, not about those on the screen. A matching step
// goes with everything it held, and one Forget at the end deals with the steps that name any of
// it.
void UndoHistory::DropStepsWhere(const std::function<bool(const ScreenObject&)>& drop) {
  std::vector<const ScreenObject*> doomed;
  for (List* list : {&undo_, &redo_}) {
    for (std::size_t i = 0; i < list->size();) {
      const auto& parked = (*list)[i].parked;
      if (std::any_of(parked.begin(), parked.end(),
                      [&](const auto& object) { return object && drop(*object); })) {
        for (const auto& object : parked) doomed.push_back(object.get());
        // The index stays, since the next step has moved into this position.
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
  if (!doomed.empty()) Forget(doomed);
}

// States count as well as objects: a step may keep group 7 when nothing on the screen carries it
// any more, and undoing it would bring 7 back. Without any steps the result is 0.
std::uint32_t UndoHistory::HighestGroup() const {
  std::uint32_t highest = 0;
  for (const List* list : {&undo_, &redo_}) {
    for (const UndoStep& step : *list) {
      for (const auto& object : step.parked) {
        if (object) highest = std::max(highest, object->group);
      }
      for (const ObjectState& state : step.states) highest = std::max(highest, state.group);
      for (const ObjectState& state : step.expected) highest = std::max(highest, state.group);
    }
  }
  return highest;
}

// `visit` may change the objects but must not record, apply or drop steps, as both lists are being
// walked.
void UndoHistory::ForEachHeldObject(const std::function<void(ScreenObject&)>& visit) {
  for (List* list : {&undo_, &redo_}) {
    for (UndoStep& step : *list) {
      for (const auto& object : step.parked) {
        if (object) visit(*object);
      }
    }
  }
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace orvek::editing
