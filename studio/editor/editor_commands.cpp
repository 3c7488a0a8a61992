// What each screen, object and tool command does.
#include "studio/editor/editor_commands.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "platform/ui/shown_text.h"
#include "studio/editor/colour_pickers.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_dialogs.h"
#include "studio/editor/screen_editor.h"
#include "studio/editor/screen_memory_dialog.h"
#include "studio/editor/screen_picture.h"
#include "studio/editor/tool_icons.h"
#include "studio/model/screen_references.h"
#include "studio/tags/key_tasks_dialog.h"
#include "studio/tags/task_list_dialog.h"

namespace orvek::editor {

using namespace commands;
namespace tool = editing::tool;
using editing::Alignment;
using editing::StyleField;

// Carries out one command and tells whether it belonged to the editor. True does not mean that
// anything changed: a refused or cancelled command gives it too. Tools are taken first; other ids
// pass through the three handlers until one answers something other than NotMine.
bool ScreenEditor::Run(int id) {
  if (!IsEditorCommand(id)) return false;
  // What a held button was moving, sizing or drawing may change: its release does nothing.
  canvas_->DropGesture();
  // Text being typed is finished before a command acts, except for paste, edit and the character
  // set, which leave the typing open.
  if (id != 156 && id != 210 && id != 143) canvas_->FinishTyping();
  if (IsTool(id)) {
    ChooseToolCommand(id);
    return true;
  }
  Outcome outcome = RunScreenCommand(id);
  if (outcome == Outcome::NotMine) outcome = RunEditCommand(id);
  if (outcome == Outcome::NotMine) outcome = RunStyleCommand(id);
  // Shown comes from a command that opened something of its own or asked for the editor to close,
  // so the repaint is left out.
  if (outcome != Outcome::Shown) Repaint();
  return true;
}

// The selector is passed on as no tool. A refused choice still repaints and takes the focus back,
// but leaves the hint and the palette group as they were.
void ScreenEditor::ChooseToolCommand(int id) {
  const bool chosen =
      prompts_.Report(editing_->ChooseTool(id == tool::kSelector ? tool::kNone : id));
  // Choosing a tool again moves the palette's group on: a second bitmap leaves group 0.
  if (chosen) UpdatePaletteGroup(editing_->State().tool);
  Repaint();
  if (chosen) SetToolCursorAndHint();
  FocusScreenWindow();
}

void ScreenEditor::SetToolCursorAndHint() {
  const editing::ToolInfo* info = editing::FindTool(editing_->State().tool);
  if (info != nullptr && !info->hint.empty()) {
    toolHint_ = info->hint;
    canvas_->ShowToolCursor();
  }
  // A tool without a hint of its own, such as the selector, shows the last one again.
  if (!toolHint_.empty()) onStatus(ui::ShownText(toolHint_));
}

ScreenEditor::Outcome ScreenEditor::RunScreenCommand(int id) {
  editing::ScreenEditing& e = *editing_;
  editing::EditorState& state = e.State();
  switch (id) {
    case 129:
    case 122:
    case 130: {
      const ScreenDialogMode mode = id == 129   ? ScreenDialogMode::New
                                    : id == 122 ? ScreenDialogMode::Duplicate
                                                : ScreenDialogMode::Information;
      // Information adds no screen, so the limit holds back only the other two: at 65533 screens
      // one more is allowed, at 65534 none.
      if (id != 130 && app_.screens.size() >= 65534) {
        prompts_.Notify({"This application contains 65534 screens.\nCan not add new screen."});
        break;
      }
      if (id == 122 && e.CurrentScreen().IsPopup()) {
        prompts_.Notify({"Duplication of popup screen is not allowed."});
        break;
      }
      const auto showMemory = [this, &e](QWidget* over) {
        if (services_) RunScreenMemoryDialog(over, app_, e.CurrentScreen(), *services_);
      };
      if (const auto screen = RunScreenPropertiesDialog(this, prompts_, e, mode, showMemory)) {
        OpenScreen(*screen);
        onEdited();
      }
      UpdateTitle();
      break;
    }
    case 121: {
      const model::ScreenId doomed = state.screen;
      // Checked before the question, so the user is not asked to confirm a deletion that this
      // check refuses.
      if (!prompts_.Report(model::CheckScreenDeletable(app_, e.CurrentScreen().number))) break;
      if (!prompts_.Confirm({"Are you sure you want to delete this screen?", "Confirmation"}))
        break;
      // The selection refers to objects of the screen, so it is emptied before they go.
      // DeleteScreen may still refuse, and the screen then stays with nothing selected.
      e.Chosen().Clear();
      if (!prompts_.Report(model::DeleteScreen(app_, doomed))) break;
      e.ForgetScreen(doomed);
      onEdited();
      model::ScreenId next;
      // Picks the first screen whose number is not 0, and falls back on screen 0 when there is no
      // other. With 0, 3 and 5 in the list, 0 is taken first and then replaced by 3, where the
      // loop stops.
      for (const model::Screen& screen : app_.screens) {
        if (!next || screen.number != 0) next = screen.id;
        if (screen.number != 0) break;
      }
      // With no screen left to open, the editor asks to be closed.
      if (!next) {
        onCloseRequested();
        return Outcome::Shown;
      }
      OpenScreen(next);
      break;
    }
    case 120: {
      const QString question = QString(
                                   "Initialize Screen :%1 ?\nNote initialization will delete "
                                   "all objects on the screen.")
                                   .arg(e.CurrentScreen().number);
      if (prompts_.Confirm({question.toStdString(), "Confirmation"})) e.InitializeScreen();
      break;
    }
    case 144:
      if (const auto screen = RunSelectScreenDialog(this, app_, state.screen)) OpenScreen(*screen);
      break;
    case 152:
      if (const auto screen = RunAllScreensDialog(
              this, app_, state.screen, panelFonts_ != nullptr ? panelFonts_->Get() : nullptr))
        OpenScreen(*screen);
      break;
    case 171:
      tags::RunScreenTasksDialog(this, app_, prompts_, e.CurrentScreen(), taskDialogs);
      onEdited();
      break;
    case 116:
      tags::RunScreenKeyTasksDialog(this, app_, prompts_, e.CurrentScreen(), remembered->keys,
                                    taskDialogs);
      onEdited();
      break;
    case 143:
      OpenCharacterSet();
      return Outcome::Shown;
    case 172:
      ApplyZoom(+1);
      break;
    case 173:
      ApplyZoom(-1);
      break;
    case 128:
      state.grid.alphaNumericShown = !state.grid.alphaNumericShown;
      break;
    case 127:
      state.grid.touchShown = !state.grid.touchShown;
      break;
    case 918:
      if (RunGridDialog(this, prompts_, state)) {
        onTouchGridChanged(state.grid.touchCellWidth, state.grid.touchCellHeight);
      }
      break;
    case 914:
      screenTools_->setVisible(!screenTools_->isVisible());
      break;
    case 915:
      palette_->setVisible(!palette_->isVisible());
      break;
    case 1010:
      projectTools_->setVisible(projectTools_->isHidden());
      break;
    case 916:
      editTools_->setVisible(!editTools_->isVisible());
      break;
    case 917:
      break;  // The main window closes the editor.
    default:
      return Outcome::NotMine;
  }
  return Outcome::Done;
}

ScreenEditor::Outcome ScreenEditor::RunEditCommand(int id) {
  editing::ScreenEditing& e = *editing_;
  switch (id) {
    case 337:
      e.Undo();
      break;
    case 339:
      e.Redo();
      break;
    case 190:
      e.SelectAll();
      break;
    case 154:
      e.Cut();
      break;
    case 155:
      e.Copy();
      break;
    case 156:
      e.PasteClipboardObjects();
      break;
    case 210:
      // Editing in place is tried first. Only when the canvas does not start it does EditSelected
      // run, and onEdited follows if that reports a change.
      if (canvas_->EditTextInPlace()) return Outcome::Shown;
      if (e.EditSelected()) onEdited();
      break;
    case 211:
      if (e.AnimateSelected()) onEdited();
      break;
    case 232:
      e.SendBack();
      break;
    case 233:
      e.BringFront();
      break;
    case 341:
      e.Group();
      break;
    case 343:
      e.Ungroup();
      break;
    case 115:
      e.RotateRight();
      break;
    case 191:
    case 192:
    case 193:
    case 194:
    case 195:
    case 196:
      // 191 to 196 become alignments 1 to 6, so the ids and the enumerators must keep the same
      // order.
      e.Align(static_cast<Alignment>(id - 190));
      break;
    case 414:
      e.SpaceAcross();
      break;
    case 415:
      e.SpaceVertical();
      break;
    case 416:
      e.MakeSameWidth();
      break;
    case 420:
      e.MakeSameHeight();
      break;
    case 418:
      e.MakeSameSize();
      break;
    default:
      return Outcome::NotMine;
  }
  return Outcome::Done;
}

ScreenEditor::Outcome ScreenEditor::RunStyleCommand(int id) {
  editing::ScreenEditing& e = *editing_;
  const editing::EditorState& state = e.State();
  switch (id) {
    case 806:
    case 807:
    case 808:
    case 809:
      if (id == 809 && !state.ev3) {
        prompts_.Notify({"Selected font is not supported for EV1 products."});
        break;
      }
      // 806 to 809 become fonts 0 to 3, the numbers ShowFontSizeControl compares with to tick the
      // font in use.
      e.SetStyle(StyleField::Font, static_cast<std::uint32_t>(id - 806));
      break;
    case 317:
    case 319: {
      const auto border = id == 317 ? formats::Border::Single : formats::Border::Double;
      // Choosing the border already in use takes it off; choosing the other one replaces it in a
      // single step.
      e.SetStyle(StyleField::Border,
                 static_cast<std::uint32_t>(state.style.border == border ? formats::Border::None
                                                                         : border));
      break;
    }
    case 103:
      // Flash does nothing while scrolling is on or no tool is chosen. Otherwise it toggles: 0
      // turns it off, and 0x80 plus the rate turns it on, so rate 2 gives 0x82.
      if (state.style.effect != formats::Effect::Scroll && state.tool != tool::kNone) {
        const bool on = state.style.effect == formats::Effect::None;
        e.SetStyle(StyleField::Effect,
                   on ? 0x80u + static_cast<unsigned>(state.style.effectRate) : 0u);
      }
      break;
    case 106:
      // The mirror of flash with 0xC0 as its base, so rate 1 gives 0xC1; flashing has to be turned
      // off first.
      if (state.style.effect != formats::Effect::Flash && state.tool != tool::kNone) {
        const bool on = state.style.effect == formats::Effect::None;
        e.SetStyle(StyleField::Effect,
                   on ? 0xC0u + static_cast<unsigned>(state.style.effectRate) : 0u);
      }
      break;
    case 911:
    case 912:
    case 913: {
      // Speed and effect travel in one value, so the effect's base is sent again with the new
      // speed: 912 gives 0xC1 while scrolling and 0x81 otherwise.
      const unsigned high = state.style.effect == formats::Effect::Scroll ? 0xC0 : 0x80;
      e.SetStyle(StyleField::Effect, high + static_cast<unsigned>(id - 911));
      break;
    }
    // These are the swatch buttons that ShowColourControls paints: pen, fill, text background,
    // text foreground, pattern and pattern colour, in this order.
    case 305:
    case 308:
    case 321:
    case 324:
    case 425:
    case 427:
      ChooseColour(id);
      break;
    default:
      return Outcome::NotMine;
  }
  return Outcome::Done;
}

}  // namespace orvek::editor
