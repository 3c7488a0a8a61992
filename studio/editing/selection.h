// The objects of the current screen that the editor works on, and the queries that find objects
// by point and by overlap. Groups are chosen whole: selecting one member selects all of them, in
// the screen's order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "studio/editing/editor_state.h"
#include "studio/model/screen.h"

namespace orvek::editing {

using model::Screen;
using model::ScreenObject;

/// The topmost object that holds the panel point: the highest layer, and of one layer the later.
ScreenObject* FindTopmostObjectAt(const Screen& screen, Point point);

/// The first object other than `except` whose rectangle overlaps `rect` (panel pixels).
ScreenObject* FindOverlappingObject(const Screen& screen, const ScreenObject* except,
                                    const Rect& rect);
/// The same among the objects of one layer.
ScreenObject* FindOverlappingObjectOnLevel(const Screen& screen, const ScreenObject* except,
                                           const Rect& rect, int layer);
/// The highest layer among the objects other than `except` that `rect` overlaps; 1 for none.
int HighestOverlappedLevel(const Screen& screen, const ScreenObject* except, const Rect& rect);
/// The same, not counting any of `except`.
int HighestOverlappedLevel(const Screen& screen, const std::vector<ScreenObject*>& except,
                           const Rect& rect);

/// Where the mouse is over the selection: a handle, inside an object, or nothing.
enum class Hit : std::uint8_t {
  None = 0,
  TopLeft = 1,
  Top = 2,
  TopRight = 3,
  Left = 4,
  Right = 5,
  BottomLeft = 6,
  Bottom = 7,
  BottomRight = 8,
  Inside = 10,
};

/// The eight handles of a window rectangle, in the order of `Hit` 1 to 8.
std::array<Point, 8> HandlePoints(const Rect& window);

class Selection {
 public:
  const std::vector<ScreenObject*>& Objects() const { return objects_; }
  int Count() const { return static_cast<int>(objects_.size()); }
  bool Empty() const { return objects_.empty(); }
  bool Contains(const ScreenObject* object) const { return IndexInSelection(object) >= 0; }
  /// The entry's position, -1 when the object is not selected.
  int IndexInSelection(const ScreenObject* object) const;
  void RemoveSelectionEntry(int index);
  ScreenObject* First() const { return objects_.empty() ? nullptr : objects_.front(); }

  /// Appends the object, with the rest of its group; already selected members stay once.
  void SelectCurrentObject(const Screen& screen, ScreenObject& object);
  /// Removes the object with its group.
  void DeselectObject(const ScreenObject& object);
  void Clear() { objects_.clear(); }
  /// Keeps only what is still on the screen, in its order.
  void KeepOnly(const Screen& screen);
  /// Exactly these, in this order.
  void Set(std::vector<ScreenObject*> objects) { objects_ = std::move(objects); }
  /// Orders the selection by a key, as the spacing commands do.
  template <typename Key>
  void SortBy(Key key) {
    std::stable_sort(
        objects_.begin(), objects_.end(),
        [&](const ScreenObject* a, const ScreenObject* b) { return key(*a) < key(*b); });
  }

  /// The bounding rectangle in panel pixels; empty when nothing is selected.
  Rect PanelRect() const;
  /// The same in window pixels, each edge covering its whole zoomed pixel.
  Rect RecomputeSelectionRect(const Zoom& zoom) const;
  /// The highest layer, touch areas not counted.
  int HighestLayer() const;
  /// The selection is one whole group.
  bool IsWholeGroup() const;

 private:
  std::vector<ScreenObject*> objects_;
};

/// The rectangle that the object moves and sizes with: its group's bounding rectangle when it is
/// grouped.
Rect LoadGroupRect(const Screen& screen, const ScreenObject& object);

/// The selected object and handle under a window point, with a tolerance of 2 pixels.
struct HitResult {
  Hit hit = Hit::None;
  ScreenObject* object = nullptr;
};
HitResult HitTestSelection(const Screen& screen, const Selection& selection, const Zoom& zoom,
                           Point window);

/// The status bar's text of the selection.
std::string SelectionStatusText(const Selection& selection);

}  // namespace orvek::editing
