/*
 * Finds screen objects by point or by overlap, and keeps the editor's ordered list of selected
 * ones. The list holds plain pointers into the screen, so KeepOnly has to run after objects leave
 * the screen and before anything else reads an entry. SelectCurrentObject and DeselectObject move
 * a group in and out as a unit. For the mouse, panel rectangles pass through Zoom into window
 * pixels, where HitTestSelection compares them with the pointer.
 */
#include "studio/editing/selection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "studio/editing/object_kinds.h"
#include "studio/objects/text_kinds.h"

namespace orvek::editing {
namespace {

// Right and bottom exclusive, as the overlap rules count a region.
bool RegionsOverlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that only share an edge stay apart: with a from 0 to
  // 10 and b from 10 to 20, b.left < a.right is 10 < 10 and fails.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Overlap(const Rect& object, const Rect& rect) {
  return object.Overlaps(rect) || RegionsOverlap(object, rect);
}

}  // namespace

ScreenObject* FindTopmostObjectAt(const Screen& screen, Point point) {
  ScreenObject* found = nullptr;
  for (const auto& object : screen.objects) {
    // The >= lets a later object of an equal layer replace the one already found.
    if (object->rect.Contains(point) && (found == nullptr || object->layer >= found->layer)) {
      found = object.get();
    }
  }
  return found;
}

ScreenObject* FindOverlappingObject(const Screen& screen, const ScreenObject* except,
                                    const Rect& rect) {
  for (const auto& object : screen.objects) {
    if (object.get() != except && Overlap(object->rect, rect)) return object.get();
  }
  return nullptr;
}

ScreenObject* FindOverlappingObjectOnLevel(const Screen& screen, const ScreenObject* except,
                                           const Rect& rect, int layer) {
  for (const auto& object : screen.objects) {
    if (object.get() != except && object->layer == layer && Overlap(object->rect, rect)) {
      return object.get();
    }
  }
  return nullptr;
}

int HighestOverlappedLevel(const Screen& screen, const std::vector<ScreenObject*>& except,
                           const Rect& rect) {
  int level = 1;
  for (const auto& object : screen.objects) {
    if (std::find(except.begin(), except.end(), object.get()) != except.end()) continue;
    if (object->rect.Overlaps(rect)) level = std::max<int>(level, object->layer);
  }
  return level;
}

int HighestOverlappedLevel(const Screen& screen, const ScreenObject* except, const Rect& rect) {
  return HighestOverlappedLevel(
      screen, std::vector<ScreenObject*>{const_cast<ScreenObject*>(except)}, rect);
}

// HitTestSelection computes the middles by the same formula; the two must stay alike, or the
// points given here and the spots that react drift apart.
std::array<Point, 8> HandlePoints(const Rect& w) {
  const int mx = w.left + (w.right - w.left) / 2;
  const int my = w.top + (w.bottom - w.top) / 2;
  return {Point{w.left, w.top}, {mx, w.top},        {w.right, w.top}, {w.left, my},
          {w.right, my},        {w.left, w.bottom}, {mx, w.bottom},   {w.right, w.bottom}};
}

int Selection::IndexInSelection(const ScreenObject* object) const {
  const auto found = std::find(objects_.begin(), objects_.end(), object);
  return found == objects_.end() ? -1 : static_cast<int>(found - objects_.begin());
}

void Selection::RemoveSelectionEntry(int index) {
  // An index of -1 from IndexInSelection is ignored, so removing an unselected object changes
  // nothing.
  if (index >= 0 && index < Count()) objects_.erase(objects_.begin() + index);
}

void Selection::SelectCurrentObject(const Screen& screen, ScreenObject& object) {
  const auto add = [&](ScreenObject* member) {
    if (!Contains(member)) objects_.push_back(member);
  };
  // Added before the group is walked, so it precedes the other new members: choosing B of a group
  // A, B, C into an empty selection gives B, A, C.
  add(&object);
  if (object.group == model::kNoGroup) return;
  for (const auto& member : screen.objects) {
    if (member->group == object.group) add(member.get());
  }
}

void Selection::DeselectObject(const ScreenObject& object) {
  const std::uint32_t group = object.group;
  // Ungrouped objects all carry kNoGroup, so matching by group would drop every ungrouped entry;
  // only this one goes.
  if (group == model::kNoGroup) {
    RemoveSelectionEntry(IndexInSelection(&object));
    return;
  }
  std::erase_if(objects_, [&](const ScreenObject* entry) {
    return entry == &object || (group != model::kNoGroup && entry->group == group);
  });
}

void Selection::KeepOnly(const Screen& screen) {
  // Compares pointers without reading through them, so an entry whose object is already destroyed
  // can still be dropped.
  std::erase_if(objects_, [&](const ScreenObject* entry) {
    return std::none_of(screen.objects.begin(), screen.objects.end(),
                        [&](const auto& object) { return object.get() == entry; });
  });
}

Rect Selection::PanelRect() const {
  Rect bounds;
  for (const ScreenObject* object : objects_) bounds = bounds.Union(object->rect);
  return bounds;
}

Rect Selection::RecomputeSelectionRect(const Zoom& zoom) const {
  if (objects_.empty()) return {9999, 9999, -1, -1};
  return zoom.PanelToWindowPixels(PanelRect());
}

int Selection::HighestLayer() const {
  int layer = 0;
  for (const ScreenObject* object : objects_) {
    if (object->Kind() != ObjectTypeCode::TouchArea) layer = std::max<int>(layer, object->layer);
  }
  // Layer 0 means nothing counted, as with an empty selection or touch areas alone, and becomes 1.
  return layer == 0 ? 1 : layer;
}

// Compares the selected entries only with each other and does not look for members left out. A
// single member of a group gives false.
bool Selection::IsWholeGroup() const {
  if (objects_.size() < 2) return false;
  const std::uint32_t group = objects_.front()->group;
  return group != model::kNoGroup &&
         std::all_of(objects_.begin(), objects_.end(),
                     [&](const ScreenObject* object) { return object->group == group; });
}

Rect LoadGroupRect(const Screen& screen, const ScreenObject& object) {
  if (object.group == model::kNoGroup) return object.rect;
  Rect bounds;
  for (const auto& member : screen.objects) {
    if (member->group == object.group) bounds = bounds.Union(member->rect);
  }
  return bounds;
}

HitResult HitTestSelection(const Screen& screen, const Selection& selection, const Zoom& zoom,
                           Point m) {
  constexpr int kTolerance = 2;
  const auto near = [](int a, int b) { return std::abs(a - b) <= kTolerance; };
  // Entries are tried in selection order and the first hit wins, so one object's inside comes
  // before a later object's handle. Handles lie on the group's rectangle, while Inside tests the
  // object's own.
  for (ScreenObject* object : selection.Objects()) {
    const Rect w = zoom.PanelToWindowPixels(LoadGroupRect(screen, *object));
    const int mx = w.left + (w.right - w.left) / 2;
    const int my = w.top + (w.bottom - w.top) / 2;
    Hit hit = Hit::None;
    const auto column = [&](Hit left, Hit middle, Hit right) {
      // Left is tried before middle and right, so on a very narrow rectangle the left handle wins.
      // With w.left at 100, x from 98 to 102 counts as left.
      if (near(m.x, w.left)) return left;
      if (near(m.x, mx) && middle != Hit::None) return middle;
      if (near(m.x, w.right)) return right;
      return Hit::None;
    };
    if (near(m.y, w.top)) {
      hit = column(Hit::TopLeft, Hit::Top, Hit::TopRight);
    } else if (near(m.y, my)) {
      // The centre is no handle: None for the middle lets the point fall through to the Inside
      // test.
      hit = column(Hit::Left, Hit::None, Hit::Right);
    } else if (near(m.y, w.bottom)) {
      hit = column(Hit::BottomLeft, Hit::Bottom, Hit::BottomRight);
    }
    if (hit == Hit::None && zoom.PanelToWindowPixels(object->rect).Contains(m)) hit = Hit::Inside;
    if (hit != Hit::None) return {hit, object};
  }
  return {};
}

std::string SelectionStatusText(const Selection& selection) {
  char text[160];
  if (selection.Empty()) return "No object is selected.";
  if (selection.Count() == 1) {
    const ScreenObject& object = *selection.First();
    // The std::string supplies the terminating null that %s needs and lives until snprintf
    // returns.
    std::snprintf(text, sizeof text, "Selected '%s' : Z-Level %d. Double-click to edit.",
                  std::string(TypeNameOf(object.Kind())).c_str(), object.layer);
  } else if (selection.IsWholeGroup()) {
    std::snprintf(text, sizeof text, "Selected Group : Z-Level %d.", selection.HighestLayer());
  } else {
    std::snprintf(text, sizeof text, "Selected %d objects.", selection.Count());
  }
  return text;
}

}  // namespace orvek::editing
