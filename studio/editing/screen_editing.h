// The screen editor's work on the open application: the current screen and its selection, the
// commands that act on the selection, the clipboard, and the undo and redo steps of each screen.
// It draws nothing; the editor's windows call it and repaint.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/os/prompts.h"
#include "studio/editing/editor_state.h"
#include "studio/editing/placement_rules.h"
#include "studio/editing/selection.h"
#include "studio/editing/undo_history.h"
#include "studio/model/application.h"

namespace orvek::editing {

enum class Alignment { Top = 1, Bottom, Right, Left, MiddleVertical, MiddleHorizontal };
enum class StyleField {
  Font,
  Border,
  Effect,
  TextForeground,
  TextBackground,
  Pen,
  Fill,
  Pattern,
  PatternColour
};

/// How far one unit (an object, or a group's bounds) moves to align with the selection's bounds.
Point AlignObject(Alignment alignment, const Rect& reference, const Rect& unit);

/// Copies of the objects appended to `to`, moved by `offset`, each group of them a new group
/// there. Cut, Copy and Duplicate Screen copy through it.
std::vector<ScreenObject*> CopyObjectsToScreen(const std::vector<const ScreenObject*>& objects,
                                               Screen& to, Point offset);

class ScreenEditing {
 public:
  /// The application must have a screen to edit.
  ScreenEditing(model::Application& app, os::Prompts& prompts, Placer& placer);

  model::Application& App() { return app_; }
  EditorState& State() { return state_; }
  const EditorState& State() const { return state_; }
  /// False once the current screen has gone, until another is opened.
  bool HasScreen() const { return app_.screens.Find(state_.screen) != nullptr; }
  Screen& CurrentScreen();
  const Screen& CurrentScreen() const;
  Selection& Chosen() { return selection_; }
  const Selection& Chosen() const { return selection_; }
  UndoHistory& History() { return (*histories_)[state_.screen]; }
  const Screen& Clipboard() const { return clipboard_; }
  /// Placement with its dialogs takes the place of the plain one.
  void SetPlacer(Placer& placer) { placer_ = &placer; }

  /// Called after every change of the application, so that it counts as changed.
  std::function<void()> onEdited = [] {};
  /// Called for each object whose size or colours an edit or an undo changed, so that the objects
  /// the panel shows as library pictures render them again.
  std::function<void(ScreenObject&)> onResized = [](ScreenObject&) {};
  /// Measures whether the application still fits the unit; success where nothing measures it.
  std::function<Status()> memoryCheck = [] { return Status(); };

  /// Makes another screen current, with nothing selected.
  void OpenScreen(model::ScreenId screen);
  /// Gives a screen another background: its objects that stood on the old colour take the new
  /// one, and their pictures are rendered again.
  void SetScreenBackground(Screen& screen, raster::Rgb colour);

  // Selection. Each change that the user makes is a step of its own.
  void SelectAll();
  void ClearSelection(bool record);
  /// A click on an object: alone, or toggled in with Control.
  void ClickObject(ScreenObject& object, bool control);
  /// Selects the objects that lie wholly within a panel rectangle.
  void SelectWithin(const Rect& panel, bool control);
  /// The tool that matches a single selected object, and its style into the edit settings.
  void FollowSelection();
  /// Ends a gesture that may have changed the selection: the old one becomes a step.
  void SelectionChangedFrom(const std::vector<ScreenObject*>& before);
  /// Opens the settings of the single selected object through the placer; true when it changed.
  bool EditSelected();
  /// Opens the animation of the single selected object through the placer; true when it changed.
  bool AnimateSelected();

  /// Chooses an object tool, or the selector for 0; refuses one the screen has no room for.
  Status ChooseTool(int tool);
  /// A press of the chosen tool at a panel point. On text displays a press on an object is
  /// refused and select mode returns.
  Status PressWithTool(Point panel);
  /// Escape: nothing selected, as a step of its own, and select mode with no tool.
  void Deselect();

  // Placing.
  /// The layer a new object takes at a rectangle, or the refusal of the layer rule.
  Result<std::uint8_t> LayerFor(const Rect& panel) const;
  /// Makes, inserts and selects an object for the current tool at a panel rectangle.
  Result<ScreenObject*> PlaceObjectAtClick(PlacementRequest request);
  /// Inserts an object that the caller made, as a created step.
  ScreenObject& Adopt(std::unique_ptr<ScreenObject> object, bool record);

  // Commands on the selection.
  bool DeleteSelection();
  /// One arrow-key step of every selected object; false when nothing moved.
  bool MoveSelectionByKey(int dx, int dy);
  /// Moves the selected objects by whole panel pixels, as a drag ends, with one step.
  void MoveSelection(int dx, int dy, bool record);
  /// Whether the object overlaps any other object of the screen.
  bool OverlapsAnother(const ScreenObject* object) const;
  /// After a single object moved or was sized on a graphic display: one that now overlaps
  /// nothing goes to level 1, with every other object that overlaps nothing; one that came to
  /// overlap rises above, when it stood on level 1 clear of the others before or what it now
  /// overlaps stands on its own level. The screen is sorted by level again; the levels belong to
  /// the newest step.
  void SettleLevel(bool overlappedBefore);
  /// Gives each object its rectangle, keeping lines' points in step, and records one step.
  void SetRects(const std::vector<std::pair<ScreenObject*, Rect>>& rects, UndoKind kind);
  bool Align(Alignment alignment);
  bool SpaceAcross();
  bool SpaceVertical();
  bool MakeSameWidth();
  bool MakeSameHeight();
  bool MakeSameSize();
  bool RotateRight();
  bool Group();
  bool Ungroup();
  bool SendBack();
  bool BringFront();
  /// Sets an edit setting and, where objects are selected, the first one's.
  bool SetStyle(StyleField field, std::uint32_t value);

  // Clipboard.
  bool Copy();
  bool Cut();
  bool PasteClipboardObjects();

  /// Applies the newest undo step (1) or redo step (2) of the current screen.
  bool UndoOrRedo(int which);
  bool Undo();
  bool Redo();
  /// Whether Undo or Redo has a step that still applies.
  bool CanUndo() const;
  bool CanRedo() const;
  /// Removes every object of the current screen and forgets its steps.
  void InitializeScreen();

  /// Drops the steps that would bring back an object whose tag the application no longer has.
  void ForgetStepsWithMissingTags();
  /// Forgets the screen's steps when it goes.
  void ForgetScreen(model::ScreenId screen) { histories_->erase(screen); }
  /// The screens' steps live as long as their screens, beyond this editor: they are kept in
  /// `histories`, which the project keeps, and the editor starts at their ends.
  void KeepHistoriesIn(ScreenHistories& histories) { histories_ = &histories; }
  /// Each object that the undo steps of any screen hold off their screens.
  void ForEachHeldObject(const std::function<void(ScreenObject&)>& visit) {
    for (auto& [screen, history] : *histories_) history.ForEachHeldObject(visit);
  }

  /// Keeps a popup's objects within its area, growing the area where one is larger, its close
  /// button in the top right corner and its keypads at the size of their keys, and gives it a
  /// close button where it has none. True when anything changed. Opening a screen fits it, and
  /// so does every edit of its objects.
  bool FitPopupObjects();

  /// Removes the text objects whose text is empty, as every click does first, with the steps
  /// that name them.
  void RemoveEmptyTexts();

  /// Ends in-place text: an empty text goes, a new one becomes a created step, and a placed one
  /// typed into again a step back to `before`.
  void FinishText(ScreenObject* typed, bool created, const std::optional<ObjectState>& before = {});

 private:
  bool RecordUndoOrConfirm(UndoKind kind, const std::vector<ScreenObject*>& objects);
  /// After an edit of a popup's objects that recorded a change step: fits them into the area, the
  /// fitted rectangles part of that step. What is created is fitted before its step is recorded.
  void KeepPopupFitted();
  /// An object whose settings an edit changed takes the size they give, where its kind shows a
  /// text or a value.
  Status ResizeEdited(ScreenObject& object);
  void Edited() { onEdited(); }
  /// The shift of what goes into the clipboard, panel pixels.
  int ClipboardNudge() const;
  void Space(bool across);
  bool ChangeLayer(int direction);
  bool MakeSame(bool width, bool height);
  /// On the graphic displays a rectangle kept far enough from the edges for the object's border.
  Rect ClampToDisplay(const ScreenObject& object, const Rect& rect) const;
  void MoveObject(ScreenObject& object, int dx, int dy);
  void MoveObjectByKey(ScreenObject& object, int dx, int dy);
  bool ObjectTagsExist(const ScreenObject& object) const;
  std::uint32_t NewGroupNumber() const;

  model::Application& app_;
  os::Prompts& prompts_;
  Placer* placer_;
  EditorState state_;
  Selection selection_;
  ScreenHistories ownHistories_;
  ScreenHistories* histories_ = &ownHistories_;
  Screen clipboard_;
};

}  // namespace orvek::editing
