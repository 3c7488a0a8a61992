// The property dialogs of the object kinds, found by the tool that places an object and by the
// kind of a placed one. Each dialog works on the one edit buffer of the placement, whose fields
// keep their values from one object to the next.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/placement_rules.h"
#include "studio/model/application.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/placement/picture_exports.h"
#include "studio/tags/tag_dialog.h"
#include "studio/tags/task_list_dialog.h"

class QDialog;
class QWidget;

namespace orvek::placement {

using editing::PlacementRequest;
using model::ObjectTypeCode;
using model::Screen;
using model::ScreenObject;
namespace tool = editing::tool;
using K = ObjectTypeCode;
/// What placing an object of a kind gives: the object, or a refusal; one without text is a
/// cancel.
using Made = Result<std::unique_ptr<ScreenObject>>;
/// What an edit of a placed object gives.
using Edited = editing::Placer::Edited;

/// What a property dialog works with while it runs.
struct DialogContext {
  model::Application& app;
  os::Prompts& prompts;
  const os::Installation& installation;
  /// The window over which the dialogs open; none in tests below the windows.
  QWidget* parent;
  /// The editor's zoom, display, grids and style.
  const editing::EditorState& state;
  objects::ObjectEditBuffer& buffer;
  /// The parameter dialogs of the tasks that the task lists do not have themselves.
  const tags::TaskParameters& taskDialogs;
  /// Marks the project changed where a dialog changed more than its object, as the picture
  /// library does, whichever way the dialog ends.
  std::function<void()> projectChanged = [] {};
  /// The folder in which the file dialogs start, which a chosen file moves; none for the working
  /// folder.
  Path* fileDialogFolder = nullptr;
  /// The objects that undo holds off the screens, whose pictures the library keeps.
  HeldObjects heldObjects;
  /// Clears the pointer's position in the status bar, as a dialog over the screen opens.
  std::function<void()> clearCursorPosition = [] {};
  /// What the tag dialog shows again when a dialog opens it; none for a fresh start each time.
  tags::TagEditState* tagEditing = nullptr;
};

/// Runs the dialog of a new object and makes it from the buffer: the object, or a refusal; one
/// without text is a cancel, which leaves nothing behind.
using PlaceDialog = std::function<Made(DialogContext& context, const Screen& screen,
                                       const PlacementRequest& request)>;

/// Runs the dialog of a placed object, whose settings its kind has loaded into the buffer.
using EditDialog =
    std::function<Edited(DialogContext& context, Screen& screen, ScreenObject& object)>;

/// The same for the dialogs that need no more than their context.
using PlaceInContext = std::function<Made(DialogContext& context, const PlacementRequest& request)>;
using EditInContext = std::function<Edited(DialogContext& context, ScreenObject& object)>;

class PropertyDialogs {
 public:
  /// The dialog that placing an object with the tool runs; a later one replaces an earlier one.
  void OnPlacing(int tool, PlaceDialog dialog) { placing_[tool] = std::move(dialog); }
  void OnPlacing(int tool, PlaceInContext dialog);
  /// The dialog that a double-click on an object of the kind runs.
  void OnEditing(ObjectTypeCode kind, EditDialog dialog) { editing_[kind] = std::move(dialog); }
  void OnEditing(ObjectTypeCode kind, EditInContext dialog);

  /// None where the tool or the kind has no dialog of its own.
  const PlaceDialog* ForTool(int tool) const;
  const EditDialog* ForKind(ObjectTypeCode kind) const;

 private:
  std::map<int, PlaceDialog> placing_;
  std::map<ObjectTypeCode, EditDialog> editing_;
};

/// Runs a dialog modally; true when it ended with OK.
bool RunAccepted(QDialog& dialog);

/// The panel's display, in panel pixels.
raster::Size DisplayOf(const DialogContext& context);

/// The rectangle moved back inside the display where it passes an edge, keeping its size.
raster::Rect MoveInside(raster::Rect rect, raster::Size display);

/// The object of `kind` that the buffer describes, at the request's rectangle and layer, in the
/// editor's style: what a dialog's OK makes.
Result<std::unique_ptr<ScreenObject>> MakeFromBuffer(DialogContext& context, ObjectTypeCode kind,
                                                     const PlacementRequest& request);

}  // namespace orvek::placement
