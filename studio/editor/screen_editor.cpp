#include "studio/editor/screen_editor.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/shown_text.h"
#include "studio/editing/object_kinds.h"
#include "studio/editor/colour_pickers.h"
#include "studio/editor/memory_gauge.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_dialogs.h"
#include "studio/editor/screen_picture.h"
#include "studio/editor/tool_icons.h"
#include "studio/model/screen_references.h"
#include "studio/objects/shape_kinds.h"

namespace orvek::editor {
namespace {

namespace tool = editing::tool;
using editing::Alignment;
using editing::StyleField;

// The tools of the palette, in its order, and what the plain placement can make of them.
constexpr int kPaletteTools[] = {
    tool::kSelector,       tool::kText,   tool::kDataEntry,  tool::kDisplayData, tool::kTime,
    tool::kDate,           tool::kAlarm,  tool::kTextWizard, tool::kRectangle,   tool::kEllipse,
    tool::kRoundRectangle, tool::kLine,   tool::kBitButton,  tool::kWordButton,  tool::kBitLamp,
    tool::kWordLamp,       tool::kBar,    tool::kMultibar,   tool::kMeter,       tool::kTrend,
    tool::kHistoryTrend,   tool::kKeypad, tool::kTextKeypad, tool::kBitmap,
};
constexpr int kScreenCommands[] = {129, 121, 122, 120, 130, 0, 152, 144, 0, 172, 173, 128, 127};
constexpr int kEditCommands[] = {337, 339, 190, 154, 155, 156, 0,   210, 232, 233, 341, 343, 115,
                                 0,   191, 192, 193, 194, 195, 196, 414, 415, 416, 420, 418};
constexpr int kOtherCommands[] = {918, 917, 914, 915, 916, 806, 807, 808, 809, 317, 319,
                                  103, 106, 911, 912, 913, 305, 308, 321, 324, 425, 427};

bool IsTool(int id) {
  return id == tool::kSelector || id == tool::kBarSecond || editing::FindTool(id) != nullptr;
}

/// The tools whose objects the placement here can make; the plug-in kinds come with their dialogs.
bool CanMake(int id) {
  switch (id) {
    case tool::kTextWizard:
    case tool::kWordButton:
    case tool::kWordLamp:
    case tool::kMultibar:
    case tool::kMeter:
    case tool::kTrend:
    case tool::kHistoryTrend:
    case tool::kPolygon:
    case tool::kXyGraph:
    case tool::kError:
    case tool::kThumbWheel:
    case tool::kRadioButton:
    case tool::kScale:
      return false;
    default:
      return true;
  }
}

}  // namespace

bool ScreenEditor::IsEditorCommand(int id) {
  const auto in = [id](const auto& list) {
    return std::find(std::begin(list), std::end(list), id) != std::end(list);
  };
  return IsTool(id) || in(kScreenCommands) || in(kEditCommands) || in(kOtherCommands);
}

ScreenEditor::ScreenEditor(model::Application& app, os::Prompts& prompts,
                           std::function<QAction*(int)> actionOf, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      prompts_(prompts),
      actionOf_(std::move(actionOf)),
      defaultPlacer_(std::make_unique<editing::DefaultPlacer>()),
      placer_(defaultPlacer_.get()) {
  setObjectName("screen_session");
  setWindowFlags(Qt::Widget);
  editing_ = std::make_unique<editing::ScreenEditing>(app_, prompts_, *placer_);
  editing_->onEdited = [this] { onEdited(); };
  if (app_.Display() != model::DisplayClass::Graphic800x600 && editing_->State().largeScreen) {
    editing_->State().zoom.tenths = 20;
  }

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  title_ = new QLabel(central);
  title_->setObjectName("title");
  layout->addWidget(title_);
  scroll_ = new QScrollArea(central);
  scroll_->setObjectName("screen_area");
  canvas_ = new ScreenCanvas(*editing_, prompts_);
  scroll_->setWidget(canvas_);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  layout->addWidget(scroll_, 1);
  setCentralWidget(central);
  canvas_->onCursor = [this](const QString& text) { onCursor(text); };
  canvas_->onSelectionChanged = [this] { UpdateControls(); };
  canvas_->onEditObject = [this] { Run(210); };

  BuildToolWindows();
  BuildPalette();
  UpdateTitle();
  UpdateControls();
}

ScreenEditor::~ScreenEditor() = default;

void ScreenEditor::CheckMemoryWith(const appfile::ImageServices& services) {
  gauge_ = std::make_unique<MemoryGauge>(app_, services);
  editing_->memoryCheck = [this] { return gauge_->Check(); };
}

void ScreenEditor::SetPlacer(editing::Placer& placer) {
  placer_ = &placer;
  editing_->SetPlacer(placer);
}

void ScreenEditor::BuildToolWindows() {
  const auto fill = [this](QToolBar* bar, const auto& ids) {
    for (const int id : ids) {
      if (id == 0) {
        bar->addSeparator();
        continue;
      }
      if (QAction* action = actionOf_(id)) {
        if (action->icon().isNull()) action->setIcon(CommandPicture(id));
        bar->addAction(action);
        if (QWidget* button = bar->widgetForAction(action)) {
          button->setObjectName(QString("button%1").arg(id));
        }
      }
    }
  };
  screenTools_ = new QToolBar("Screen tools", this);
  screenTools_->setObjectName("screen_menu");
  fill(screenTools_, kScreenCommands);
  addToolBar(Qt::TopToolBarArea, screenTools_);
  editTools_ = new QToolBar("Tools", this);
  editTools_->setObjectName("tools");
  fill(editTools_, kEditCommands);
  addToolBarBreak();
  addToolBar(Qt::TopToolBarArea, editTools_);
}

QToolButton* ScreenEditor::AddSwatch(QToolBar* bar, int id, const QString& tip) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString("button%1").arg(id));
  button->setToolTip(tip);
  button->setFixedSize(22, 22);
  // A widget in a tool bar shows and hides through its action.
  swatchActions_[id] = bar->addWidget(button);
  connect(button, &QToolButton::clicked, this, [this, id] { Run(id); });
  swatches_[id] = button;
  return button;
}

void ScreenEditor::BuildPalette() {
  palette_ = new QToolBar(
      app_.Display() == model::DisplayClass::Graphic800x600 ? "Tools" : "Objects", this);
  const model::DisplayClass display = app_.Display();
  QString name = "orvek_objects";
  if (model::Number(display) < 50) {
    name = "txt_objects";
  } else if (display == model::DisplayClass::Graphic128x64) {
    name = app_.productId >= 510 && !model::ModelHasFunctionKeys(app_.productId)
               ? "orvek_objects-3"
               : "orvek_objects-2";
  } else if (display == model::DisplayClass::Graphic192x64) {
    name = "orvek_objects-3";
  } else if (display == model::DisplayClass::Graphic800x600) {
    name = "orvek_objects_4";
  }
  palette_->setObjectName(name);
  // The tools stand in two rows, as the palette always shows them all.
  auto* body = new QWidget(palette_);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(1);
  int cell = 0;
  for (const int id : kPaletteTools) {
    if (model::Number(display) < 50 &&
        (id >= tool::kRectangle && id <= tool::kBitmap && id != tool::kBar)) {
      continue;
    }
    QAction* action = actionOf_(id);
    if (action == nullptr) continue;
    action->setIcon(CommandPicture(id));
    action->setCheckable(true);
    auto* button = new QToolButton(body);
    button->setObjectName(QString("button%1").arg(id));
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    grid->addWidget(button, cell % 2, cell / 2);
    ++cell;
  }
  palette_->addWidget(body);
  palette_->addSeparator();
  fonts_ = new QComboBox(palette_);
  fonts_->setObjectName("802");
  fonts_->addItem("5 x 7", 0);
  if (model::Number(display) >= 50) {
    if (model::Number(display) > 50 || app_.IsEv3()) fonts_->addItem("7x14", 3);
    fonts_->addItem("10 x 14", 1);
    fonts_->addItem("20 x 28", 2);
  }
  fontsAction_ = palette_->addWidget(fonts_);
  connect(fonts_, &QComboBox::activated, this,
          [this](int index) { Run(806 + fonts_->itemData(index).toInt()); });
  for (const int id : {317, 319, 103}) {
    if (QAction* action = actionOf_(id)) {
      action->setIcon(CommandPicture(id));
      action->setCheckable(true);
      palette_->addAction(action);
    }
  }
  speeds_ = new QComboBox(palette_);
  speeds_->setObjectName("801");
  speeds_->addItems({"Slow", "Medium", "Fast"});
  palette_->addWidget(speeds_);
  connect(speeds_, &QComboBox::activated, this, [this](int index) { Run(911 + index); });
  AddSwatch(palette_, 324, "Text colour");
  AddSwatch(palette_, 321, "Text background colour");
  AddSwatch(palette_, 305, "Line colour");
  AddSwatch(palette_, 308, "Fill colour");
  AddSwatch(palette_, 425, "Fill pattern");
  AddSwatch(palette_, 427, "Pattern colour");
  addToolBarBreak();
  addToolBar(Qt::TopToolBarArea, palette_);
}

void ScreenEditor::UpdateTitle() {
  const model::Screen& screen = editing_->CurrentScreen();
  const QString title =
      QString("Screen [ %1 : %2 ]").arg(screen.number).arg(ui::FromAnsi(screen.name));
  setWindowTitle(title);
  title_->setText(title);
}

void ScreenEditor::Repaint() {
  canvas_->Invalidate();
  UpdateControls();
}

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
  const int maxZoom = state.largeScreen ? 20 : 30;
  switch (id) {
    case 337:
      return editing_->History().CanUndo();
    case 339:
      return editing_->History().CanRedo();
    case 120:
    case 190:
      return !screen.objects.empty();
    case 154:
    case 155:
      return !chosen.Empty();
    case 156:
      return !editing_->Clipboard().objects.empty();
    case 210:
      return chosen.Count() == 1;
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
      return state.zoom.tenths < maxZoom && app_.Display() != model::DisplayClass::Graphic800x600;
    case 173:
      return state.zoom.tenths > editing::kMinZoom;
    case 127:
      return state.largeScreen && !text;
    case 809:
      return state.ev3;
    case 425:
    case 427:
      return state.ev3 && !text;
    default:
      return true;
  }
}

void ScreenEditor::UpdateControls() {
  const editing::EditorState& state = editing_->State();
  onStatus(QString::fromStdString(editing::SelectionStatusText(editing_->Chosen())));
  for (const int list : {0, 1, 2, 3}) {
    const auto apply = [&](const auto& ids) {
      for (const int id : ids) {
        if (id == 0) continue;
        if (QAction* action = actionOf_(id)) {
          action->setEnabled(IsAvailable(id));
          if (action->isCheckable()) action->setChecked(IsChecked(id));
        }
      }
    };
    if (list == 0) apply(kPaletteTools);
    if (list == 1) apply(kScreenCommands);
    if (list == 2) apply(kEditCommands);
    if (list == 3) apply(kOtherCommands);
  }
  // The property controls follow the tool: text-type tools take fonts and text colours, the
  // drawn ones line and fill colours.
  const editing::ToolInfo* info = editing::FindTool(state.tool);
  const int group = info != nullptr ? info->group : 0;
  const bool graphic = !state.TextDisplay();
  fontsAction_->setVisible(group == 1 && graphic);
  const int fontIndex = fonts_->findData(state.style.font);
  if (fontIndex >= 0) fonts_->setCurrentIndex(fontIndex);
  speeds_->setEnabled(state.style.effect != formats::Effect::None);
  speeds_->setCurrentIndex(static_cast<int>(state.style.effectRate));
  const auto paint = [this](int id, bool shown, QColor colour) {
    QToolButton* swatch = swatches_.at(id);
    swatchActions_.at(id)->setVisible(shown);
    QPixmap picture(16, 16);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 15);
    swatch->setIcon(picture);
  };
  const model::ProductId id = state.productId;
  paint(324, group == 1 && graphic, ShownColour(id, state.style.textForeground));
  paint(321, group == 1 && graphic, ShownColour(id, state.style.textBackground));
  const bool line = state.tool == tool::kLine;
  const bool filled = group == 2 && !line &&
                      (state.tool == tool::kRectangle || state.tool == tool::kEllipse ||
                       state.tool == tool::kRoundRectangle || state.tool == tool::kBar);
  paint(305, group == 2 && (line || filled), ShownColour(id, state.style.pen));
  paint(308, filled, ShownColour(id, state.style.fill));
  const bool patterns =
      filled && state.ev3 && (state.tool == tool::kRectangle || state.tool == tool::kBar);
  swatchActions_.at(425)->setVisible(patterns);
  swatches_.at(425)->setIcon(PatternPicture(state.style.pattern,
                                            ShownColour(id, state.style.patternColour),
                                            ShownColour(id, state.style.fill)));
  paint(427, patterns, ShownColour(id, state.style.patternColour));
  onControlsChanged();
}

void ScreenEditor::OpenScreen(model::ScreenId screen) {
  canvas_->FinishTyping();
  editing_->OpenScreen(screen);
  UpdateTitle();
  Repaint();
}

void ScreenEditor::ApplyZoom(int step) {
  editing::EditorState& state = editing_->State();
  const int maxZoom = state.largeScreen ? 20 : 30;
  state.zoom.tenths = std::clamp(state.zoom.tenths + 10 * step, editing::kMinZoom, maxZoom);
  if (app_.Display() == model::DisplayClass::Graphic800x600) state.zoom.tenths = editing::kMinZoom;
  canvas_->Resize();
  UpdateControls();
}

void ScreenEditor::ChooseColour(int button) {
  editing::EditorState& state = editing_->State();
  QWidget* at = swatches_.count(button) > 0 ? static_cast<QWidget*>(swatches_.at(button)) : this;
  const auto field = [button] {
    switch (button) {
      case 324:
        return StyleField::TextForeground;
      case 321:
        return StyleField::TextBackground;
      case 305:
        return StyleField::Pen;
      case 308:
        return StyleField::Fill;
      case 427:
        return StyleField::PatternColour;
      default:
        return StyleField::Pattern;
    }
  }();
  if (button == 425) {
    if (const auto pattern = GetPattern(at, state.productId)) {
      editing_->SetStyle(StyleField::Pattern, static_cast<std::uint32_t>(*pattern));
    }
    return;
  }
  const raster::Rgb current = [&] {
    switch (field) {
      case StyleField::TextForeground:
        return state.style.textForeground;
      case StyleField::TextBackground:
        return state.style.textBackground;
      case StyleField::Pen:
        return state.style.pen;
      case StyleField::Fill:
        return state.style.fill;
      default:
        return state.style.patternColour;
    }
  }();
  std::optional<raster::Rgb> chosen;
  if (state.largeScreen) {
    chosen = GetColor(at, state.productId, current);
  } else {
    const ShadeMode mode = button == 305   ? ShadeMode::Pen
                           : button == 308 ? ShadeMode::Fill
                           : button == 324 ? ShadeMode::TextForeground
                                           : ShadeMode::TextBackground;
    chosen = ChooseShade(at, mode, current);
  }
  if (chosen) editing_->SetStyle(field, *chosen);
}

bool ScreenEditor::Run(int id) {
  if (!IsEditorCommand(id)) return false;
  editing::ScreenEditing& e = *editing_;
  editing::EditorState& state = e.State();
  if (id != 156 && id != 210) canvas_->FinishTyping();
  if (IsTool(id)) {
    if (prompts_.Report(e.ChooseTool(id == tool::kSelector ? tool::kNone : id)) &&
        id != tool::kSelector) {
      if (const editing::ToolInfo* info = editing::FindTool(id)) {
        onStatus(ui::ShownText(std::string(info->hint)));
      }
    }
    Repaint();
    if (id != tool::kSelector) {
      if (const editing::ToolInfo* info = editing::FindTool(id))
        onStatus(ui::ShownText(std::string(info->hint)));
    }
    canvas_->setFocus();
    return true;
  }
  switch (id) {
    case 129:
    case 122:
    case 130: {
      const ScreenDialogMode mode = id == 129   ? ScreenDialogMode::New
                                    : id == 122 ? ScreenDialogMode::Duplicate
                                                : ScreenDialogMode::Information;
      if (id != 130 && app_.screens.size() >= 65534) {
        prompts_.Notify({"This application contains 65534 screens.\nCan not add new screen."});
        break;
      }
      if (id == 122 && e.CurrentScreen().IsPopup()) {
        prompts_.Notify({"Duplication of popup screen is not allowed."});
        break;
      }
      if (const auto screen = RunScreenPropertiesDialog(this, prompts_, e, mode)) {
        OpenScreen(*screen);
        onEdited();
      }
      UpdateTitle();
      break;
    }
    case 121: {
      const model::ScreenId doomed = state.screen;
      if (!prompts_.Report(model::CheckScreenDeletable(app_, e.CurrentScreen().number))) break;
      if (!prompts_.Confirm({"Are you sure you want to delete this screen?", "Confirmation"}))
        break;
      e.Chosen().Clear();
      if (!prompts_.Report(model::DeleteScreen(app_, doomed))) break;
      e.ForgetScreen(doomed);
      onEdited();
      model::ScreenId next;
      for (const model::Screen& screen : app_.screens) {
        if (!next || screen.number != 0) next = screen.id;
        if (screen.number != 0) break;
      }
      if (!next) {
        prompts_.Notify({"The application has no screen left."});
        break;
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
      if (const auto screen = RunAllScreensDialog(this, app_, state.screen)) OpenScreen(*screen);
      break;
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
      RunGridDialog(this, prompts_, state);
      break;
    case 914:
      screenTools_->setVisible(!screenTools_->isVisible());
      break;
    case 915:
      palette_->setVisible(!palette_->isVisible());
      break;
    case 916:
      editTools_->setVisible(!editTools_->isVisible());
      break;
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
      e.Paste();
      break;
    case 210:
      if (e.EditSelected()) onEdited();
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
    case 806:
    case 807:
    case 808:
    case 809:
      if (id == 809 && !state.ev3) {
        prompts_.Notify({"Selected font is not supported for EV1 products."});
        break;
      }
      e.SetStyle(StyleField::Font, static_cast<std::uint32_t>(id - 806));
      break;
    case 317:
    case 319: {
      const auto border = id == 317 ? formats::Border::Single : formats::Border::Double;
      e.SetStyle(StyleField::Border,
                 static_cast<std::uint32_t>(state.style.border == border ? formats::Border::None
                                                                         : border));
      break;
    }
    case 103:
      if (state.style.effect != formats::Effect::Scroll && state.tool != tool::kNone) {
        const bool on = state.style.effect == formats::Effect::None;
        e.SetStyle(StyleField::Effect,
                   on ? 0x80u + static_cast<unsigned>(state.style.effectRate) : 0u);
      }
      break;
    case 106:
      if (state.style.effect != formats::Effect::Flash && state.tool != tool::kNone) {
        const bool on = state.style.effect == formats::Effect::None;
        e.SetStyle(StyleField::Effect,
                   on ? 0xC0u + static_cast<unsigned>(state.style.effectRate) : 0u);
      }
      break;
    case 911:
    case 912:
    case 913: {
      const unsigned high = state.style.effect == formats::Effect::Scroll ? 0xC0 : 0x80;
      e.SetStyle(StyleField::Effect, high + static_cast<unsigned>(id - 911));
      break;
    }
    case 305:
    case 308:
    case 321:
    case 324:
    case 425:
    case 427:
      ChooseColour(id);
      break;
    case 917:
      break;  // The main window closes the session.
    default:
      break;
  }
  Repaint();
  return true;
}

void ScreenEditor::Refresh() {
  editing_->ForgetStepsWithMissingTags();
  if (app_.screens.Find(editing_->State().screen) == nullptr && app_.screens.size() > 0) {
    OpenScreen(app_.screens.begin()->id);
  }
  UpdateTitle();
  Repaint();
}

}  // namespace orvek::editor
