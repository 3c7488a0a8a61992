/*
 * Connects the editor's tools and object kinds to their property dialogs. The constructor fills
 * one registry, which Place searches by tool and Edit by object kind. One edit buffer is shared by
 * all of them, so it is set up before each dialog: from defaults and the current style for a new
 * object, from the object itself for a placed one. Each dialog then gets a fresh DialogContext
 * that refers to this buffer and to the other members.
 */
#include "studio/placement/object_placement.h"

#include "plugins/common/pages/keypad_sheet_pages.h"
#include "plugins/common/pages/text_keypad_sheet_pages.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/placing_sizes.h"
#include "studio/placement/alarm_window_placement.h"
#include "studio/placement/bar_graph_placement.h"
#include "studio/placement/bit_object_placement.h"
#include "studio/placement/builtin_dialogs.h"
#include "studio/placement/clock_placement.h"
#include "studio/placement/gauge_placement.h"
#include "studio/placement/keypad_placement.h"
#include "studio/placement/picture_dialogs.h"
#include "studio/placement/trend_placement.h"
#include "studio/placement/word_button_placement.h"

namespace orvek::placement {
namespace {

/// The settings that every kind has, which the editor copies into the buffer before a dialog.
void LoadCommonSettings(const ScreenObject& object, objects::ObjectEditBuffer& buffer) {
  // The buffer still holds what the last dialog left, so these fields are overwritten before the
  // next one reads them.
  buffer.rect = object.rect;
  buffer.layer = object.layer;
  buffer.valueTag = object.valueTag;
  buffer.showHide = object.showHide;
  buffer.flash = object.flash;
  buffer.flashSpeed = object.flashRate;
  if (const auto* panel = objects::AsPanelObject(object)) {
    buffer.textFont = panel->font;
    buffer.effect = panel->effect;
    buffer.effectRate = panel->effectRate;
    buffer.colourAnimation = panel->colourAnimation;
    // Runs last, so whatever the kind loads for itself has the final word over the common
    // settings.
    panel->LoadObjectEditBuffer(buffer);
  }
}

}  // namespace

// Clears what an earlier placing or edit left in the buffer. Low 0 and high 65535 span the whole
// 16-bit range. The hatch pattern is reset for the ellipse and round rectangle tools; with another
// tool it carries over from the previous use.
void ResetAnimationDefaults(objects::ObjectEditBuffer& buffer, int tool) {
  buffer.showHide = {.mode = formats::RangeMode::Off, .tag = {}, .low = 0, .high = 65535};
  buffer.flash = {.mode = formats::RangeMode::Off, .tag = {}, .low = 0, .high = 65535};
  buffer.flashSpeed = formats::BlinkRate::Slow;
  buffer.fill.animated = false;
  buffer.colourAnimation = {};
  if (tool == editing::tool::kEllipse || tool == editing::tool::kRoundRectangle) {
    buffer.hatchPattern = 0;
  }
}

ObjectPlacement::ObjectPlacement(model::Application& app, os::Prompts& prompts,
                                 const os::Installation& installation,
                                 const editing::EditorState& state, QWidget* parent)
    : app_(app), prompts_(prompts), installation_(installation), state_(state), parent_(parent) {
  RegisterBuiltInDialogs(dialogs_);
  RegisterBitObjectDialogs(dialogs_);
  RegisterPictureDialogs(dialogs_);
  RegisterClockDialogs(dialogs_);
  RegisterBarGraphDialogs(dialogs_);
  RegisterAlarmWindowDialogs(dialogs_);
  // The keypad sheets are made from prompts_ and parent_, which are already set because the
  // initialiser list runs before this body.
  RegisterKeypadPlacement(dialogs_, {plugins::KeypadPropertySheet(prompts_, parent_),
                                     plugins::TextKeypadPropertySheet(prompts_, parent_)});
  RegisterGaugePlacement(dialogs_);
  RegisterWordButtonPlacement(dialogs_);
  RegisterTrendPlacement(dialogs_);
}

// Made anew for each dialog, so that later calls to the Use... setters take effect. It refers to
// members and its callbacks capture `this`, so it must not outlive this object. Without task
// dialogs set, the empty noTaskDialogs_ stands in.
DialogContext ObjectPlacement::Context() {
  return {app_,
          prompts_,
          installation_,
          parent_,
          state_,
          buffer_,
          taskDialogs_ != nullptr ? *taskDialogs_ : noTaskDialogs_,
          [this] { onProjectChanged(); },
          fileDialogFolder_,
          heldObjects,
          [this] { onClearCursorPosition(); },
          tagEditing_};
}

Result<std::unique_ptr<ScreenObject>> ObjectPlacement::Place(const model::Application& app,
                                                             const Screen& screen,
                                                             const PlacementRequest& request) {
  ResetAnimationDefaults(buffer_, request.tool);
  // The character cells of what a dialog sizes are those of the current font.
  buffer_.textFont = request.style.font;
  const PlaceDialog* dialog = dialogs_.ForTool(request.tool);
  // A tool without a dialog goes to the default placer with the request as it came, not resized
  // here.
  if (dialog == nullptr) return plain_.Place(app, screen, request);
  // The kinds that are sized at placement take their size before their dialog, as they would
  // without one.
  PlacementRequest sized = request;
  if (const editing::ToolInfo* info = editing::FindTool(request.tool)) {
    sized.rect = editing::NewObjectRect(state_, screen, info->kind, request.rect);
  }
  // The buffer and the request must agree on the rectangle, since the dialog receives both.
  buffer_.rect = sized.rect;
  DialogContext context = Context();
  return (*dialog)(context, screen, sized);
}

editing::Placer::Edited ObjectPlacement::Edit(model::Application&, Screen& screen,
                                              ScreenObject& object) {
  const EditDialog* dialog = dialogs_.ForKind(object.Kind());
  // A kind without an edit dialog reports no change and leaves the buffer alone.
  if (dialog == nullptr) return {};
  LoadCommonSettings(object, buffer_);
  DialogContext context = Context();
  return (*dialog)(context, screen, object);
}

// Needs no look-up by kind: the same animation dialog serves them all, and it limits the choices
// itself.
bool ObjectPlacement::EditAnimation(model::Application&, Screen&, ScreenObject& object) {
  LoadCommonSettings(object, buffer_);
  DialogContext context = Context();
  return RunAnimationDialog(context, object);
}

}  // namespace orvek::placement
