// Placing an object from a tool click, and editing a placed one by a double-click: the step
// between the screen editor and the object factory. The editor has checked the screen's limits
// and the object's place; this runs the kind's property dialog on the edit buffer and makes the
// object from it, or changes the object as the dialog says.
#pragma once

#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

class ObjectPlacement final : public editing::Placer {
 public:
  /// `state` is the editor's, read at each placing. The built-in kinds' dialogs are registered.
  ObjectPlacement(model::Application& app, os::Prompts& prompts,
                  const os::Installation& installation, const editing::EditorState& state,
                  QWidget* parent = nullptr);

  /// Where further kinds register their dialogs.
  PropertyDialogs& Dialogs() { return dialogs_; }
  /// The parameter dialogs of the tasks that the task lists do not have themselves.
  void UseTaskDialogs(const tags::TaskParameters* dialogs) { taskDialogs_ = dialogs; }
  /// The folder that the file dialogs share, which a chosen file moves.
  void UseFileDialogFolder(Path* folder) { fileDialogFolder_ = folder; }
  /// What the tag dialog shows again when a property dialog opens it.
  void UseTagEditState(tags::TagEditState* state) { tagEditing_ = state; }
  objects::ObjectEditBuffer& Buffer() { return buffer_; }
  /// Called when a dialog changed the project beyond the object it placed or edited.
  std::function<void()> onProjectChanged = [] {};
  /// The objects that the editor's undo holds off the screens.
  HeldObjects heldObjects;
  /// Clears the pointer's position that the status bar shows.
  std::function<void()> onClearCursorPosition = [] {};

  Result<std::unique_ptr<ScreenObject>> Place(const model::Application& app, const Screen& screen,
                                              const PlacementRequest& request) override;
  Edited Edit(model::Application& app, Screen& screen, ScreenObject& object) override;
  bool EditAnimation(model::Application& app, Screen& screen, ScreenObject& object) override;

 private:
  DialogContext Context();

  model::Application& app_;
  os::Prompts& prompts_;
  const os::Installation& installation_;
  const editing::EditorState& state_;
  QWidget* parent_;
  objects::ObjectEditBuffer buffer_;
  PropertyDialogs dialogs_;
  editing::DefaultPlacer plain_;
  const tags::TaskParameters* taskDialogs_ = nullptr;
  tags::TaskParameters noTaskDialogs_;
  Path ownFileDialogFolder_;
  Path* fileDialogFolder_ = &ownFileDialogFolder_;
  tags::TagEditState* tagEditing_ = nullptr;
};

/// Sets the buffer's animation as a new object starts: no show/hide, flash, fill or colour
/// animation.
void ResetAnimationDefaults(objects::ObjectEditBuffer& buffer, int tool);

}  // namespace orvek::placement
