// Which commands the tool windows offer, and the palette's controls for the current tool.
#include <span>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "platform/ui/shown_text.h"
#include "studio/editor/colour_pickers.h"
#include "studio/editor/editor_commands.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_dialogs.h"
#include "studio/editor/screen_editor.h"
#include "studio/editor/screen_picture.h"
#include "studio/editor/tool_icons.h"
#include "studio/model/screen_references.h"
#include "studio/objects/panel_object.h"
#include "studio/tags/task_list_dialog.h"

namespace orvek::editor {

using namespace commands;
namespace tool = editing::tool;
using editing::Alignment;
using editing::StyleField;

bool ScreenEditor::IsChecked(int id) const {
  const editing::EditorState& state = editing_->State();
  if (id == tool::kSelector) return state.selector;
  if (IsTool(id)) return !state.selector && state.tool == id;
  switch (id) {
    case 128:
      return state.grid.alphaNumericShown;
    case 127:
      return state.grid.touchShown;
    case 317:
      return state.style.border == formats::Border::Single;
    case 319:
      return state.style.border == formats::Border::Double;
    case 103:
      return state.style.effect == formats::Effect::Flash;
    case 106:
      return state.style.effect == formats::Effect::Scroll;
    default:
      return false;
  }
}

bool ScreenEditor::IsAvailable(int id) const {
  const editing::EditorState& state = editing_->State();
  const editing::Selection& chosen = editing_->Chosen();
  const model::Screen& screen = editing_->CurrentScreen();
  const bool text = state.TextDisplay();
  const bool several = chosen.Count() > 1;
  const bool whole = chosen.IsWholeGroup();
  const editing::ScreenObject* first = chosen.First();
  const bool touch = first != nullptr && first->Kind() == model::ObjectTypeCode::TouchArea;
  if (IsTool(id)) {
    if (id == tool::kSelector) return true;
    if (id == tool::kLine && !state.ev3) return false;
    if (state.productId == 524 && (id == tool::kBitButton || id == tool::kWordButton ||
                                   id == tool::kKeypad || id == tool::kTextKeypad)) {
      return false;
    }
    return CanMake(id);
  }
  switch (id) {
    case 337:
      return editing_->CanUndo();
    case 339:
      return editing_->CanRedo();
    case 120:
    case 190:
      return !screen.objects.empty();
    case 154:
    case 155:
      return !chosen.Empty();
    case 156:
      return !editing_->Clipboard().objects.empty();
    // The palette decides these for the current tool and selection.
    case 210:
      return offered_.edit;
    case 211:
      return offered_.animation;
    case 103:
      return offered_.flash;
    case 106:
      return offered_.scroll;
    case 317:
    case 319:
      return offered_.borders;
    case 806:
    case 807:
    case 808:
      return offered_.fonts;
    case 232:
      return !text && !chosen.Empty() && !touch && chosen.HighestLayer() != 1;
    case 233:
      return !text && !chosen.Empty() && !touch && chosen.HighestLayer() != 5;
    case 341:
      return !text && several && !whole;
    case 343:
      return !text && whole;
    case 115: {
      if (chosen.Count() != 1) return false;
      const int kind = static_cast<int>(first->Kind());
      return kind >= 10 && kind <= 14;
    }
    case 191:
    case 192:
    case 193:
    case 194:
    case 195:
    case 196:
      return !text && several && !whole;
    case 414:
    case 415:
      return !text && chosen.Count() > 2 && !whole;
    case 416:
    case 418:
    case 420:
      return several && !whole;
    case 172:
      return state.zoom.tenths < HighestZoom();
    case 173:
      return state.zoom.tenths > editing::kMinZoom;
    case 1010:  // The largest display's palette holds the project tools: they stay.
      return app_.Display() != model::DisplayClass::Graphic800x600;
    case 127:  // Wherever touch objects may be placed: a touch model's screen is its own.
      return !text && (app_.unit.touchScreen || state.touchScreen);
    case 143:
      return canvas_->Typing() != nullptr;
    case 116:  // Touch models have touch keys instead, but for three that have both.
      return !state.touchScreen || model::IsTouchScreenModelWithKeys(state.productId);
    case 809:
      return offered_.fonts && state.ev3;
    case 425:
    case 427:
      return state.ev3 && !text;
    default:
      return true;
  }
}

void ScreenEditor::UpdateControls() {
  if (!editing_->HasScreen()) return;
  const editing::EditorState& state = editing_->State();
  if (state.style.font == 2 && state.zoom.tenths >= 30) {
    // The 20 x 28 font, chosen or taken from an object, has no cell at the highest zoom.
    ApplyZoom(0);
    return;
  }
  // The palette's group follows a tool that was chosen or that follows the selection.
  if (state.tool != groupTool_) UpdatePaletteGroup(state.tool);
  ShowSelectionStatus();
  UpdateToolSelection();
  UpdatePaletteForTool();
  UpdateGridButtons();
  onControlsChanged();
}

void ScreenEditor::ShowSelectionStatus() {
  // While an object tool is chosen the status bar says what it does next, until it has placed
  // an object: the new object is then selected, and the status names it as any selection.
  const editing::EditorState& state = editing_->State();
  if (!state.selector && state.tool != tool::kNone && !toolHint_.empty() &&
      editing_->Chosen().Empty()) {
    onStatus(ui::ShownText(toolHint_));
  } else {
    onStatus(QString::fromStdString(editing::SelectionStatusText(editing_->Chosen())));
  }
  // Each command shows by the twin rule: available, or greyed in the windows and the menus.
  const auto enable = [this](std::span<const int> ids) {
    for (const int id : ids) {
      if (QAction* action = id != 0 ? actionOf_(id) : nullptr) action->setEnabled(IsAvailable(id));
    }
  };
  enable(kScreenCommands);
  enable(kEditCommands);
  enable(kOtherCommands);
  UpdateUndoRedoState();
  UpdateZoomInButton();
}

void ScreenEditor::UpdateZoomInButton() {
  if (zoomIn_ == nullptr) return;
  const editing::EditorState& state = editing_->State();
  zoomIn_->setEnabled(IsAvailable(172) && (state.largeScreen || state.zoom.tenths != 20));
}

void ScreenEditor::UpdateUndoRedoState() {
  for (const int id : {120, 190, 337, 339}) {
    if (QAction* action = actionOf_(id)) action->setEnabled(IsAvailable(id));
  }
}

void ScreenEditor::ShowLineThicknessSelection(bool show) {
  lines_->setVisible(show);
  lines_->setCurrentIndex(show ? editing_->State().style.lineThickness : -1);
}

void ScreenEditor::UpdateToolSelection() {
  for (const int id : kPaletteTools) {
    QAction* action = actionOf_(id);
    if (action == nullptr) continue;
    action->setEnabled(IsAvailable(id));
    action->setChecked(IsChecked(id));
  }
  for (const int id : {317, 319, 103}) {
    if (QAction* action = actionOf_(id); action != nullptr && action->isCheckable()) {
      action->setChecked(IsChecked(id));
    }
  }
}

void ScreenEditor::UpdateGridButtons() {
  const editing::EditorState& state = editing_->State();
  if (QAction* grid = actionOf_(128)) {
    grid->setText(state.grid.alphaNumericShown ? "Hide Alpha-numeric &Grid"
                                               : "Show Alpha-numeric &Grid");
  }
  if (QAction* touch = actionOf_(127)) {
    touch->setText(state.grid.touchShown ? "Hide Touch-screen G&rid" : "Show Touch-screen G&rid");
  }
  for (const auto& [id, text] :
       {std::pair{914, screenTools_->isHidden() ? "Show &Screen Tools" : "Hide &Screen Tools"},
        {915, palette_->isHidden() ? "Show O&bjects Tools" : "Hide O&bjects Tools"},
        {916, editTools_->isHidden() ? "Show T&ools" : "H&ide Tools"},
        {1010, projectTools_->isHidden() ? "Show &Project Tools..." : "Hide &Project Tools..."}}) {
    if (QAction* action = actionOf_(id)) action->setText(text);
  }
}

int ScreenEditor::ListedGroup(int code) const {
  // The bitmap counts among the shapes once the palette has left group 0 for it.
  if (code == tool::kBitmap) return 2;
  if (code == tool::kBar) return editing_->State().TextDisplay() ? 1 : 2;
  const editing::ToolInfo* info = editing::FindTool(code);
  return info != nullptr && (info->group == 1 || info->group == 2) ? info->group : -1;
}

void ScreenEditor::UpdatePaletteGroup(int code) {
  groupTool_ = code;
  if (code == tool::kNone) return;
  // A bitmap or a touch area first takes the palette to group 0, which keeps the controls.
  if ((code == tool::kBitmap || code == tool::kTouchArea) && paletteGroup_ != 0) {
    paletteGroup_ = 0;
    return;
  }
  // A tool of neither group (the historical trend, the radio button, the scale) keeps it.
  if (const int listed = ListedGroup(code); listed > 0) paletteGroup_ = listed;
}

void ScreenEditor::UpdatePaletteForTool() {
  editing::EditorState& state = editing_->State();
  const editing::ScreenObject* current = editing_->Chosen().First();
  const int group = paletteGroup_;
  const bool graphic = !state.TextDisplay();
  const int code = state.tool;
  if (code == tool::kNone) {
    ShowFontSizeControl(false);
    ShowBorderControls(false);
    ShowColourControls(false, false, false);
    ShowLineThicknessSelection(false);
    (void)editing::KeepEffectsForTool(state.style, code, state.TextDisplay(), state.ev3);
    ShowFlashScrollControls(false, false);
    ShowEditButtons(false);
    return;
  }
  if (ListedGroup(code) == group && (group == 1 || group == 2)) {
    // Group 0, and a tool that is not of the palette's group, change none of these controls.
    ShowFontSizeControl(group == 1 && graphic);
    ShowBorderControls(group == 1 && graphic);
    const bool line = code == tool::kLine;
    const bool filled = group == 2 && (code == tool::kRectangle || code == tool::kEllipse ||
                                       code == tool::kRoundRectangle || code == tool::kBar);
    ShowColourControls(group == 1 && graphic, group == 2 && (line || filled), filled);
    ShowLineThicknessSelection(line);
    if (const std::optional<editing::EffectChoice> effects =
            editing::KeepEffectsForTool(state.style, code, state.TextDisplay(), state.ev3)) {
      ShowFlashScrollControls(effects->flash, effects->scroll);
    } else {
      // The bitmap among the shapes neither flashes nor scrolls.
      state.style.effect = formats::Effect::None;
      ShowFlashScrollControls(false, false);
    }
  }
  ShowEditButtons(state.selector && editing_->Chosen().Count() == 1);
  // An object whose settings exclude them offers no flash and no scroll.
  const auto* panel = current != nullptr ? objects::AsPanelObject(*current) : nullptr;
  if (panel != nullptr && panel->RecordOptions() > 1) ShowFlashScrollControls(false, false);
}

void ScreenEditor::ShowFontSizeControl(bool enable) {
  offered_.fonts = enable;
  // The list stays in its place, greyed while the tool has no font size.
  fonts_->setEnabled(enable);
  const int index = fonts_->findData(editing_->State().style.font);
  if (index >= 0) fonts_->setCurrentIndex(index);
  for (const int id : {806, 807, 808, 809}) {
    if (QAction* action = actionOf_(id)) {
      action->setEnabled(enable && IsAvailable(id));
      action->setCheckable(true);
      action->setChecked(editing_->State().style.font == id - 806);
    }
  }
}

void ScreenEditor::ShowBorderControls(bool show) {
  offered_.borders = show;
  for (const int id : {317, 319}) {
    if (QAction* action = actionOf_(id)) action->setEnabled(show);
  }
}

void ScreenEditor::ShowFlashScrollControls(bool flash, bool scroll) {
  const editing::EditSettings& style = editing_->State().style;
  offered_.flash = flash;
  offered_.scroll = scroll;
  if (QAction* action = actionOf_(103)) action->setEnabled(flash);
  if (QAction* action = actionOf_(106)) action->setEnabled(scroll);
  speeds_->setEnabled(style.effect != formats::Effect::None);
  speeds_->setCurrentIndex(static_cast<int>(style.effectRate));
}

void ScreenEditor::ShowEditButtons(bool show) {
  if (QAction* edit = actionOf_(210)) edit->setEnabled(show);
  // Animation, but never for a touch area.
  const editing::ScreenObject* first = editing_->Chosen().First();
  const bool touch = first != nullptr && first->Kind() == model::ObjectTypeCode::TouchArea;
  offered_.edit = show;
  offered_.animation = show && !touch;
  if (QAction* animation = actionOf_(211)) animation->setEnabled(offered_.animation);
}

void ScreenEditor::ShowColourControls(bool text, bool pen, bool fill) {
  const editing::EditorState& state = editing_->State();
  const model::ProductId id = state.productId;
  const auto paint = [this](int button, bool shown, QColor colour) {
    swatches_.at(button)->setVisible(shown);
    QPixmap picture(16, 16);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 15);
    swatches_.at(button)->setIcon(picture);
  };
  paint(324, text, ShownColour(id, state.style.textForeground));
  paint(321, text, ShownColour(id, state.style.textBackground));
  paint(305, pen, ShownColour(id, state.style.pen));
  paint(308, fill, ShownColour(id, state.style.fill));
  // Patterns for the rectangle and the bar graph of the newer models.
  const bool patterns =
      fill && state.ev3 && (state.tool == tool::kRectangle || state.tool == tool::kBar);
  swatches_.at(425)->setVisible(patterns);
  // The patterns stand in the font size's place, and a greyed list where no colour applies.
  fonts_->setVisible(!patterns);
  noColours_->setVisible(!text && !pen && !fill);
  swatches_.at(425)->setIcon(PatternPicture(state.style.pattern,
                                            ShownColour(id, state.style.patternColour),
                                            ShownColour(id, state.style.fill)));
  paint(427, patterns, ShownColour(id, state.style.patternColour));
}

}  // namespace orvek::editor
