// Cut, copy and paste through the editor's own clipboard: a screen that is never shown.
#include <cstdio>
#include <map>

#include "studio/editing/object_kinds.h"
#include "studio/editing/screen_editing.h"
#include "studio/objects/shape_kinds.h"

namespace orvek::editing {
namespace {

/// What a paste may not overlap: the protected kinds, and an ASCII register display.
bool RefusesPasteOverlap(const ScreenObject& object) {
  if (object.Kind() == ObjectTypeCode::RegisterDisplay) return IsProtectedFromOverlap(object, true);
  return KindHas(object.Kind(), kPasteProtected);
}

}  // namespace

// Clones the objects in the order given and hands the clones to `to`, leaving the originals as
// they were. The returned pointers do not own anything, and they follow the order of `objects`,
// not the layer order that the sort gives the screen.
std::vector<ScreenObject*> CopyObjectsToScreen(const std::vector<const ScreenObject*>& objects,
                                               Screen& to, Point offset) {
  std::map<std::uint32_t, std::uint32_t> groups;
  std::uint32_t nextGroup = 1;
  // Numbering starts above the highest group on the target, so a copied group cannot merge with
  // one already there. If the highest is 5, copies from groups 3, 3 and 7 get 6, 6 and 7.
  for (const auto& object : to.objects) nextGroup = std::max(nextGroup, object->group + 1);
  std::vector<ScreenObject*> copies;
  for (const ScreenObject* object : objects) {
    std::unique_ptr<ScreenObject> copy = object->Clone();
    copy->rect = copy->rect.Moved(offset.x, offset.y);
    // These objects keep their own point coordinates beside the rectangle, so both must shift by
    // the same offset or the shape would part from its bounds.
    if (auto* points = dynamic_cast<objects::PointsObject*>(copy.get())) {
      for (Point& point : points->points) point = {point.x + offset.x, point.y + offset.y};
    }
    // The copies of one group form a group of their own.
    if (copy->group != model::kNoGroup) {
      auto [entry, added] = groups.try_emplace(copy->group, nextGroup);
      if (added) ++nextGroup;
      copy->group = entry->second;
    }
    to.objects.push_back(std::move(copy));
    copies.push_back(to.objects.back().get());
  }
  to.SortObjectsByLayer();
  return copies;
}

// The two window pixels become 2 panel pixels at zoom 10 and 1 at zoom 20.
int ScreenEditing::ClipboardNudge() const {
  // On the graphic displays a copy lies a little off its original, so that a paste next to it is
  // seen.
  return model::Number(state_.display) > 50 ? state_.zoom.WindowToPanelPixels(2) : 0;
}

bool ScreenEditing::Copy() {
  if (selection_.Empty()) return false;
  // The clipboard is emptied only once there is something to replace it, so a copy with no
  // selection keeps the earlier contents.
  clipboard_.objects.clear();
  // A copy keeps its place relative to the selection.
  const Rect bounds = selection_.PanelRect();
  const int nudge = ClipboardNudge();
  const std::vector<const ScreenObject*> chosen(selection_.Objects().begin(),
                                                selection_.Objects().end());
  // The offset brings the top-left corner of the selection's bounds to (nudge, nudge). With bounds
  // starting at (40, 24) and a nudge of 1 it is (-39, -23), so an object at x 40 is stored at x 1.
  CopyObjectsToScreen(chosen, clipboard_, {nudge - bounds.left, nudge - bounds.top});
  return true;
}

bool ScreenEditing::Cut() {
  if (selection_.Empty()) return false;
  clipboard_.objects.clear();
  // What is cut keeps its place.
  const int nudge = ClipboardNudge();
  const std::vector<const ScreenObject*> chosen(selection_.Objects().begin(),
                                                selection_.Objects().end());
  CopyObjectsToScreen(chosen, clipboard_, {nudge, nudge});
  // The clipboard already holds its clones here, so it does not depend on what becomes of the
  // originals. The selection is cleared afterwards because the deletion record is made from it.
  History().RecordDeletion(CurrentScreen(), selection_.Objects());
  selection_.Clear();
  Edited();
  return true;
}

// Pastes clones, so the clipboard stays filled for another paste. The result is true as soon as
// one object was placed, even if others were refused.
bool ScreenEditing::PasteClipboardObjects() {
  (void)ChooseTool(tool::kSelector);
  if (clipboard_.objects.empty()) return false;
  Screen& screen = CurrentScreen();
  const int adding = static_cast<int>(clipboard_.objects.size());
  if (state_.ev3 &&
      screen.CountSpecialWizardObjects() + adding > state_.limits.specialWizardObjects) {
    return prompts_.Report(SpecialWizardLimitRefusal(state_));
  }
  if (Status room = CheckObjectLimit(state_, screen, adding); !room) {
    return prompts_.Report(room);
  }
  // Both limit checks count the whole clipboard in advance, and a refusal there returns with the
  // old selection intact.
  selection_.Clear();
  std::vector<ScreenObject*> pasted;
  std::map<std::uint32_t, std::uint32_t> groups;
  std::uint32_t nextGroup = NewGroupNumber();
  for (const auto& source : clipboard_.objects) {
    // The search sees the screen as it now stands, with the objects that earlier rounds placed.
    const ScreenObject* over = FindOverlappingObject(screen, nullptr, source->rect);
    if (over != nullptr && !state_.TextDisplay() && RefusesPasteOverlap(*over)) {
      prompts_.Notify({std::string(kProtectedOverlap)});
      // On a graphic display a protected object ends the paste, but what was already placed stays
      // and is still selected and recorded below. On a text display only the overlapping object is
      // skipped.
      break;
    }
    if (over != nullptr && state_.TextDisplay()) {
      prompts_.Notify({TextDisplayOverlapText(TypeNameOf(source->Kind()))});
      continue;
    }
    if (KindHas(source->Kind(), kTrendKind)) {
      const int tool = source->Kind() == ObjectTypeCode::Trend ? tool::kTrend : tool::kHistoryTrend;
      // Checked anew for each trend, since every one placed changes the screen that the next is
      // measured against.
      if (Status limits = CheckToolLimits(state_, screen, tool); !limits) {
        prompts_.Report(limits);
        break;
      }
    }
    std::unique_ptr<ScreenObject> copy = source->Clone();
    // A tag deleted since the copy is no longer named.
    copy->VisitTags([&](model::TagId& tag, model::ObjectTagRole, bool) {
      // Only the clone loses the tag; the clipboard's object still names it.
      if (tag && app_.FindTag(tag) == nullptr) tag = {};
    });
    if (copy->group != model::kNoGroup) {
      auto [entry, added] = groups.try_emplace(copy->group, nextGroup);
      if (added) ++nextGroup;
      copy->group = entry->second;
    }
    ScreenObject& placed = screen.InsertObjectIntoScreen(std::move(copy));
    pasted.push_back(&placed);
  }
  for (ScreenObject* object : pasted) selection_.SelectCurrentObject(screen, *object);
  if (pasted.empty()) return false;
  (void)FitPopupObjects();
  RecordUndoOrConfirm(UndoKind::Created, pasted);
  return true;
}

}  // namespace orvek::editing
