// The undo and redo steps of one screen. A step names the objects it acts on; an object that a
// step took off the screen belongs to that step until it goes back. Before a step is applied its
// objects are checked to be where it left them, and a step that no longer fits is dropped, so
// that a step never acts twice on one object or brings back an object whose tag is gone.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "raster/geometry.h"
#include "raster/palette.h"
#include "studio/model/screen.h"

namespace orvek::editing {

using model::Screen;
using model::ScreenObject;

/// What a step records, by the numbers the editor's commands give them.
enum class UndoKind : std::uint8_t {
  Created = 16,
  Deleted = 17,
  Rotated = 18,
  MovedSized = 19,
  SelectionChanged = 20,
  Grouped = 22,
  Ungrouped = 23,
  SentBack = 24,
  BroughtFront = 25,
  FontSize = 48,
  BackColour = 49,
  ForeColour = 50,
  Border = 51,
  Effect = 52,
  Pattern = 53,      ///< A fill pattern or its colour.
  TextChanged = 54,  ///< A placed text typed into again.
  /// A property or animation dialog changed an object: the step keeps it whole as it was, and
  /// the two change places on the screen.
  SettingsChanged = 55,
  /// An object of another kind took the place of an edited one: the two change places.
  Replaced = 56,
};

/// Everything about an object that an editing command other than create and delete changes.
struct ObjectState {
  raster::Rect rect;
  std::uint8_t layer = 1;
  std::uint32_t group = 0;
  std::vector<raster::Point> points;
  std::uint8_t font = 0;
  raster::Rgb background = 0;
  raster::Rgb foreground = 0;
  std::uint8_t border = 0;
  std::uint8_t effect = 0;
  std::uint8_t effectRate = 0;
  std::uint8_t pattern = 0;
  raster::Rgb patternColour = 0;
  std::string text;

  bool operator==(const ObjectState&) const = default;
};
ObjectState CaptureState(const ScreenObject& object);
void ApplyState(ScreenObject& object, const ObjectState& state);

struct UndoStep {
  UndoKind kind = UndoKind::SelectionChanged;
  /// In selection order. Live on the screen, or held in `parked` while deleted.
  std::vector<ScreenObject*> objects;
  /// The deleted objects, in the order of `objects`, and the object each stood before. For the
  /// steps that exchange objects, the other object of each pair, and where it goes back.
  std::vector<std::unique_ptr<ScreenObject>> parked;
  std::vector<const ScreenObject*> before;
  /// For the other kinds: the objects' state to go back to.
  std::vector<ObjectState> states;
  /// Once the step has been applied: the state it left its objects in, which it must find
  /// again to be applied back. Empty for a step just recorded, whose objects are as it left them.
  std::vector<ObjectState> expected;
};

class UndoHistory {
 public:
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  /// Whether Undo or Redo would apply a step: one of the list still fits the screen.
  bool CanUndo(const Screen& screen,
               const std::function<bool(const ScreenObject&)>& canReturn = {}) const {
    return AnyFits(undo_, screen, canReturn);
  }
  bool CanRedo(const Screen& screen,
               const std::function<bool(const ScreenObject&)>& canReturn = {}) const {
    return AnyFits(redo_, screen, canReturn);
  }
  std::size_t UndoCount() const { return undo_.size(); }

  /// Objects just placed or pasted onto the screen.
  void RecordCreated(std::vector<ScreenObject*> objects);
  /// Takes the objects off the screen into a step; returns how many it took.
  int RecordDeletion(Screen& screen, const std::vector<ScreenObject*>& objects);
  /// The state of the objects before a command changes them.
  void RecordChange(UndoKind kind, const std::vector<ScreenObject*>& objects);
  void RecordSelection(std::vector<ScreenObject*> selection);
  /// A dialog changed the object on the screen; `before` is a copy of it as it was.
  void RecordSettings(ScreenObject& object, std::unique_ptr<ScreenObject> before);
  /// `replacement`, already on the screen, takes the place of `edited`, which the step takes off
  /// the screen to hold.
  void RecordReplacement(Screen& screen, ScreenObject& edited, ScreenObject& replacement);
  /// Puts `whole` back in the place of `object`, which goes, and lets every step name it instead.
  ScreenObject& Restore(Screen& screen, ScreenObject& object, std::unique_ptr<ScreenObject> whole);
  /// Objects that the command of the newest change step changes as well: their state before it
  /// joins that step.
  void JoinNewestChange(const std::vector<ScreenObject*>& objects);

  /// Applies the newest step of one list and moves it onto the other. False when there was none
  /// that still fits. `selection` receives what the step leaves selected.
  bool Undo(Screen& screen, std::vector<ScreenObject*>& selection,
            const std::function<bool(const ScreenObject&)>& canReturn = {});
  bool Redo(Screen& screen, std::vector<ScreenObject*>& selection,
            const std::function<bool(const ScreenObject&)>& canReturn = {});

  /// Drops every step that holds or names an object for which `drop` holds, with the steps that
  /// name objects those steps held.
  void DropStepsWhere(const std::function<bool(const ScreenObject&)>& drop);
  /// The objects leave the screen by other means: the steps that name them go.
  void Forget(const std::vector<const ScreenObject*>& objects);
  void Clear();

  /// The highest group number that an object held or a state kept by a step carries: a new group
  /// must not take it, or an object that comes back would join that group.
  std::uint32_t HighestGroup() const;

  /// Each object that a step holds off the screen, which undo or redo may bring back.
  void ForEachHeldObject(const std::function<void(ScreenObject&)>& visit);

 private:
  using List = std::deque<UndoStep>;
  bool Step(List& from, List& to, Screen& screen, std::vector<ScreenObject*>& selection,
            const std::function<bool(const ScreenObject&)>& canReturn);
  static bool Fits(const UndoStep& step, const Screen& screen,
                   const std::function<bool(const ScreenObject&)>& canReturn);
  static bool AnyFits(const List& list, const Screen& screen,
                      const std::function<bool(const ScreenObject&)>& canReturn);
  void Apply(UndoStep& step, Screen& screen, std::vector<ScreenObject*>& selection);
  void Exchange(UndoStep& step, Screen& screen, std::vector<ScreenObject*>& selection);
  /// `whole` takes the place of `object` on the screen and in the steps; the object comes back.
  std::unique_ptr<ScreenObject> Swap(Screen& screen, ScreenObject& object,
                                     std::unique_ptr<ScreenObject>& whole);
  /// Every step that names `from` names `to` instead.
  void Rename(ScreenObject* from, ScreenObject* to);
  void Drop(List& list, std::size_t index);

  List undo_;
  List redo_;
};

/// The steps of each screen of an application.
using ScreenHistories = std::map<model::ScreenId, UndoHistory>;

}  // namespace orvek::editing
