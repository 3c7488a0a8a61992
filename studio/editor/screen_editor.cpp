/*
 * Builds the window in which one screen of a project is edited, and links its toolbars and canvas
 * to the editing core. The shared ScreenEditing object holds the current screen, zoom, style and
 * chosen objects; the canvas draws from it, and the controls pass their choices on as command
 * numbers to Run or change the editing state directly. The constructor makes the editing object
 * first, then the canvas that refers to it, then the bars, and last brings title and controls up
 * to date. Memory checking, panel fonts and property dialogs are added afterwards by calls of
 * their own.
 */
#include "studio/editor/screen_editor.h"

#include <span>

#include <QAction>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "formats/bitmap_font_file.h"
#include "platform/ui/shown_text.h"
#include "studio/editing/object_kinds.h"
#include "studio/editor/character_set.h"
#include "studio/editor/colour_pickers.h"
#include "studio/editor/editor_commands.h"
#include "studio/editor/memory_gauge.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_dialogs.h"
#include "studio/editor/screen_picture.h"
#include "studio/editor/tool_icons.h"
#include "studio/model/screen_references.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/shape_kinds.h"
#include "studio/placement/object_placement.h"

namespace orvek::editor {
using namespace commands;
namespace tool = editing::tool;
using editing::StyleField;

namespace {

/// A dark line one pixel wide around what it holds.
class ScreenFrame : public QWidget {
 public:
  ScreenFrame() { setObjectName("screen_frame"); }

 protected:
  // QPainter outlines a rectangle one pixel beyond its width and height, hence the -1: a frame 100
  // wide is drawn from x = 0 to x = 99. Without it the right and bottom lines would fall outside
  // the widget. The layout margin of 1 set by the constructor of ScreenEditor keeps the canvas off
  // this line.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

bool ScreenEditor::IsEditorCommand(int id) {
  const auto in = [id](const auto& list) {
    return std::find(std::begin(list), std::end(list), id) != std::end(list);
  };
  return IsTool(id) || in(kScreenCommands) || in(kEditCommands) || in(kOtherCommands);
}

// The editing object takes a placer by reference, so a default one is made in the initializer list
// and serves until SetPlacer puts another in its place. The bars come after the canvas, and
// UpdateControls comes last, when the controls exist.
ScreenEditor::ScreenEditor(model::Application& app, os::Prompts& prompts,
                           std::function<QAction*(int)> actionOf, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      prompts_(prompts),
      actionOf_(std::move(actionOf)),
      defaultPlacer_(std::make_unique<editing::DefaultPlacer>()),
      placer_(defaultPlacer_.get()) {
  setObjectName("screen_session");
  // QMainWindow makes itself a top-level window by default; this flag turns it back into a plain
  // child that can sit inside its parent.
  setWindowFlags(Qt::Widget);
  editing_ = std::make_unique<editing::ScreenEditing>(app_, prompts_, *placer_);
  editing_->onEdited = [this] { onEdited(); };
  // Zoom is kept in tenths, so 10 is actual size and 20 is double. It is set before the canvas is
  // built on the same state.
  editing_->State().zoom.tenths =
      editing::StartingZoom(editing_->State(), DesktopWidth(), Upright());

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  title_ = new QLabel(central);
  title_->setObjectName("title");
  layout->addWidget(title_);
  scroll_ = new QScrollArea(central);
  scroll_->setObjectName("screen_area");
  canvas_ = new ScreenCanvas(*editing_, prompts_);
  // The panel's screen stands in a dark frame, so that a background as light as the window
  // around it still shows where the screen ends.
  auto* frame = new ScreenFrame;
  auto* framed = new QVBoxLayout(frame);
  framed->setContentsMargins(1, 1, 1, 1);
  framed->setSizeConstraint(QLayout::SetFixedSize);
  framed->addWidget(canvas_);
  scroll_->setWidget(frame);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  layout->addWidget(scroll_, 1);
  setCentralWidget(central);
  canvas_->onCursor = [this](const QString& text) { onCursor(text); };
  canvas_->onSelectionChanged = [this] { UpdateControls(); };
  // Editing from the canvas takes the same route as the command 210 offered in the object's
  // context menu.
  canvas_->onEditObject = [this] { Run(210); };
  canvas_->onContextMenu = [this](QPoint global, bool overObject) {
    ShowContextMenu(global, overObject);
  };

  BuildToolWindows();
  BuildPalette();
  // The 800x600 display is left out because AddCombinedGroups has already put a language list into
  // its palette, and languages_ can point to only one.
  if (app_.IsEv3() && model::Number(app_.Display()) >= 50 &&
      app_.Display() != model::DisplayClass::Graphic800x600) {
    auto* bar = new QToolBar("Display Language", this);
    bar->setObjectName("Simulate_Language");
    languages_ = new QComboBox(bar);
    languages_->setObjectName("language");
    bar->addWidget(languages_);
    addToolBar(Qt::TopToolBarArea, bar);
    FillDisplayLanguageCombo();
    connect(languages_, &QComboBox::activated, this,
            [this](int index) { ChooseDisplayLanguage(index); });
  }
  // A tool window hidden or shown from the bars' own menu renames its item as its command does.
  for (QToolBar* bar : {screenTools_, projectTools_, editTools_, palette_}) {
    // On the 800x600 display all four pointers name the same bar, so it is connected four times
    // and UpdateGridButtons runs once for each connection. That function must therefore give the
    // same result when repeated.
    connect(bar, &QToolBar::visibilityChanged, this, [this] { UpdateGridButtons(); });
  }
  UpdateTitle();
  UpdateControls();
}

ScreenEditor::~ScreenEditor() {
  // The bars go after the editor's own parts: their hiding then must not reach them.
  for (QToolBar* bar : {screenTools_, projectTools_, editTools_, palette_}) {
    // The bars are children of this window and are deleted by the base class, after the members of
    // this class are gone. A late visibilityChanged would otherwise run the lambda on them.
    // Disconnecting the shared 800x600 bar again does no harm.
    if (bar != nullptr) disconnect(bar, nullptr, this, nullptr);
  }
}

// Replaces the gauge and hooks memory checks and picture rendering into the editing object. The
// callbacks run long after this call, so they reach the gauge and the services through members
// owned by the editor and not through the caller's argument.
void ScreenEditor::CheckMemoryWith(const appfile::ImageServices& services) {
  gauge_ = std::make_unique<MemoryGauge>(app_, services);
  services_ = std::make_unique<appfile::ImageServices>(services);
  editing_->memoryCheck = [this] { return gauge_->Check(); };
  // A resized object needs its pictures made anew for its new size. Objects that are not panel
  // objects are passed over, and so is a resize with no screen open, since the rendering needs the
  // current screen's background.
  editing_->onResized = [this](editing::ScreenObject& object) {
    auto* panel = objects::AsPanelObject(object);
    if (panel == nullptr || !editing_->HasScreen()) return;
    pictures::PictureLibrary library(services_->installation.WorkingFolder(),
                                     objects::LibraryKindOf(app_.productId));
    prompts_.Report(objects::RenderObjectPictures(
        *panel, library, objects::ColoursOf(app_.productId), editing_->CurrentScreen().background));
  };
}

namespace {

// Gives one time per known font file, in the fixed order of the name list, so two results can be
// compared as a whole. The overload with an error code does not throw for a missing file but
// yields the smallest time, so a file that appears or vanishes also counts as a change.
std::vector<std::filesystem::file_time_type> FontFileTimes(const Path& workingFolder) {
  std::vector<std::filesystem::file_time_type> times;
  for (const formats::FontFileNames& names : formats::kFontFileNames) {
    std::error_code error;
    times.push_back(std::filesystem::last_write_time(workingFolder / names.file, error));
  }
  return times;
}

}  // namespace

// Loads the fonts and calls itself again when their files change. The times are read before the
// fonts, so a file replaced during loading still differs at the next notice. Assigning panelFonts_
// frees the previous fonts, which is why the canvas is given the new ones straight after.
void ScreenEditor::UsePanelFontsOf(const Path& workingFolder) {
  fontTimes_ = FontFileTimes(workingFolder);
  panelFonts_ = std::make_unique<PanelFonts>(workingFolder);
  canvas_->UseFonts(panelFonts_->Get());
  // Created on the first call only; the reload from the handler below must not add a second
  // watcher and a second connection.
  if (fontWatcher_ == nullptr) {
    // A font file is replaced by a rename, which the folder sees.
    fontWatcher_ = new QFileSystemWatcher(this);
    fontWatcher_->addPath(ui::FromPath(workingFolder));
    connect(fontWatcher_, &QFileSystemWatcher::directoryChanged, this, [this, workingFolder] {
      // The folder reports every file added, removed or renamed in it, so the times decide whether
      // a font was touched. Without the comparison each unrelated file would cause a reload.
      if (FontFileTimes(workingFolder) != fontTimes_) UsePanelFontsOf(workingFolder);
    });
  }
}

// Only the address is kept: the caller's placer must live as long as it is in use here.
void ScreenEditor::SetPlacer(editing::Placer& placer) {
  placer_ = &placer;
  editing_->SetPlacer(placer);
}

// Swaps the default placer for one with property dialogs. `remembered` is used without a test and
// must be set beforehand; `fileDialogFolder` may be null, but takes effect only if set before this
// call. The returned reference belongs to placement_ and ends when a further call replaces it.
placement::PropertyDialogs& ScreenEditor::UsePropertyDialogs(const os::Installation& installation) {
  placement_ = std::make_unique<placement::ObjectPlacement>(app_, prompts_, installation,
                                                            editing_->State(), this);
  placement_->UseTaskDialogs(&taskDialogs);
  placement_->onProjectChanged = [this] { onEdited(); };
  placement_->heldObjects = [this](const auto& visit) { editing_->ForEachHeldObject(visit); };
  placement_->onClearCursorPosition = [this] { onCursor({}); };
  if (fileDialogFolder != nullptr) placement_->UseFileDialogFolder(fileDialogFolder);
  placement_->UseTagEditState(&remembered->tags);
  SetPlacer(*placement_);
  return placement_->Dialogs();
}

// Must run before BuildPalette: the bars are laid out in the order they are added, and for the
// 800x600 display BuildPalette fills in the three pointers left unset here. Screen and project
// tools share the first row, and the edit tools start the next.
void ScreenEditor::BuildToolWindows() {
  // The largest display's objects palette holds these tools itself.
  if (app_.Display() == model::DisplayClass::Graphic800x600) return;
  const auto fill = [this](QToolBar* bar, const auto& ids) {
    for (const int id : ids) {
      if (id == 0) {
        bar->addSeparator();
        continue;
      }
      // Commands for which the host has no action are skipped, so the lists may name more than is
      // on offer. An icon the action already has is kept.
      if (QAction* action = actionOf_(id)) {
        if (action->icon().isNull()) action->setIcon(CommandPicture(id));
        if (id == 172) {
          // Zoom In's button has a twin of its own: at double size the smaller displays grey the
          // button while the menu still zooms in.
          zoomIn_ = new QToolButton(bar);
          zoomIn_->setObjectName("button172");
          zoomIn_->setIcon(action->icon());
          zoomIn_->setToolTip(action->toolTip());
          zoomIn_->setAutoRaise(true);
          // The twin only triggers the shared action, so button and menu do the same thing while
          // each can be greyed by itself.
          connect(zoomIn_, &QToolButton::clicked, action, &QAction::trigger);
          bar->addWidget(zoomIn_);
          continue;
        }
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
  projectTools_ = new QToolBar("Project tools", this);
  projectTools_->setObjectName("Orvek_Define");
  for (const int id : kProjectCommands) {
    if (id == 0) {
      projectTools_->addSeparator();
    } else if (QAction* action = actionOf_(id); action != nullptr && !action->icon().isNull()) {
      // The commands without a picture stay in the Define menu.
      projectTools_->addAction(action);
      if (QWidget* button = projectTools_->widgetForAction(action)) {
        button->setObjectName(QString("button%1").arg(id));
      }
    }
  }
  addToolBar(Qt::TopToolBarArea, projectTools_);
  editTools_ = new QToolBar("Tools", this);
  editTools_->setObjectName("tools");
  fill(editTools_, kEditCommands);
  addToolBarBreak();
  addToolBar(Qt::TopToolBarArea, editTools_);
}

// Registers the button in swatches_ under its command number, where ChooseColour finds it again to
// place its chooser. The row must already be the layout of a widget, as that widget becomes the
// button's parent.
QToolButton* ScreenEditor::AddSwatch(QBoxLayout* row, int id, const QString& tip) {
  auto* button = new QToolButton(row->parentWidget());
  button->setObjectName(QString("button%1").arg(id));
  button->setToolTip(tip);
  button->setFixedSize(22, 22);
  row->addWidget(button);
  connect(button, &QToolButton::clicked, this, [this, id] { Run(id); });
  swatches_[id] = button;
  return button;
}

QWidget* ScreenEditor::BuildPropertyControls(QWidget* parent) {
  // The font size, line and colour controls take turns in places of their own, so that the
  // controls and windows below them stand still whichever tool is chosen.
  auto* area = new QWidget(parent);
  area->setObjectName("properties");
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);
  // A hidden widget normally gives its space back to the layout. Keeping its size reserved stops
  // the neighbouring controls from moving when it is hidden.
  const auto keepPlace = [](QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
  };
  // A row of colour swatches, with the layout left open for what follows them.
  const auto swatchRow = [&](std::initializer_list<std::pair<int, const char*>> swatches) {
    auto* row = new QWidget(area);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const auto& [id, tip] : swatches) AddSwatch(layout, id, tip);
    return std::pair{row, layout};
  };
  fonts_ = new QComboBox(area);
  fonts_->setObjectName("802");
  keepPlace(fonts_);
  grid->addWidget(fonts_, 0, 0);
  // The fill pattern and its colour stand in the font size's place.
  const auto [patterns, patternRow] = swatchRow({{425, "Fill pattern"}, {427, "Pattern colour"}});
  patternRow->addStretch(1);
  // Same grid cell as the font list, so at most one of the two should be visible at a time.
  grid->addWidget(patterns, 0, 0);
  lines_ = new QComboBox(area);
  lines_->setObjectName("803");
  lines_->addItem("1 pixel");
  keepPlace(lines_);
  grid->addWidget(lines_, 0, 1);
  const auto [colours, colourRow] = swatchRow({{324, "Text colour"},
                                               {321, "Text background colour"},
                                               {305, "Line colour"},
                                               {308, "Fill colour"}});
  noColours_ = new QComboBox(colours);
  noColours_->setObjectName("424");
  noColours_->setEnabled(false);
  colourRow->addWidget(noColours_);
  colourRow->addStretch(1);
  // The row is held at the taller of the list and the 22-pixel swatches: a list hint of 20 gives
  // 22, a hint of 25 gives 25. The height then stays the same whichever of them are shown.
  colours->setFixedHeight(std::max(noColours_->sizeHint().height(), 22));
  grid->addWidget(colours, 1, 0, 1, 2);
  return area;
}

// Picks the tool list by display, starting from the large palette and replacing it for character
// panels (numbers below 50) and for the 128x64, 192x64 and 800x600 displays. It then adds the
// property controls, the checkable commands and the speed list, which all stay created even where
// they are hidden, so other methods can use them.
void ScreenEditor::BuildPalette() {
  palette_ = new QToolBar(
      app_.Display() == model::DisplayClass::Graphic800x600 ? "Tools" : "Objects", this);
  const model::DisplayClass display = app_.Display();
  QString name = "orvek_objects";
  std::span<const int> tools = kLargePaletteTools;
  if (model::Number(display) < 50) {
    name = "txt_objects";
    tools = kTextPaletteTools;
  } else if (display == model::DisplayClass::Graphic128x64) {
    // Both conditions are needed on the 128x64 display: product 500 gets the plain small palette
    // whatever its keys, while a product from 510 on gets the one with keys only if it has no
    // function keys.
    const bool keys = app_.productId >= 510 && !model::ModelHasFunctionKeys(app_.productId);
    name = keys ? "orvek_objects-3" : "orvek_objects-2";
    tools = keys ? std::span<const int>(kSmallPaletteWithKeysTools) : kSmallPaletteTools;
  } else if (display == model::DisplayClass::Graphic192x64) {
    name = "orvek_objects-3";
    tools = kSmallPaletteWithKeysTools;
  } else if (display == model::DisplayClass::Graphic800x600) {
    name = "orvek_objects_4";
    tools = kWidePaletteTools;
  }
  palette_->setObjectName(name);
  // The tools stand in two rows, as the palette always shows them all.
  auto* body = new QWidget(palette_);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(1);
  int cell = 0;
  for (const int id : tools) {
    // The oldest models have no lamps, meters or multiple bar graphs.
    if ((app_.productId == 480 || app_.productId == 500) &&
        (id == 198 || id == 226 || id == 228 || id == 234)) {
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
    // Fills column by column: cells 0, 1, 2, 3 go to (row 0, column 0), (1, 0), (0, 1), (1, 1).
    // The count rises only for buttons really placed, so skipped tools leave no gap.
    grid->addWidget(button, cell % 2, cell / 2);
    ++cell;
  }
  const bool combined = display == model::DisplayClass::Graphic800x600;
  if (combined) {
    palette_->setOrientation(Qt::Vertical);
    auto* objects = new QGroupBox("Objects", palette_);
    auto* box = new QVBoxLayout(objects);
    box->setContentsMargins(2, 2, 2, 2);
    box->addWidget(body);
    palette_->addWidget(objects);
  } else {
    palette_->addWidget(body);
  }
  palette_->addSeparator();
  QWidget* properties = BuildPropertyControls(palette_);
  // The number stored with each entry is the font's own number, not its position: "7x14" is listed
  // second but is font 3. Entries can thus be left out or reordered without changing what they
  // select.
  fonts_->addItem("5 x 7", 0);
  if (model::Number(display) >= 50) {
    if (model::Number(display) > 50 || app_.IsEv3()) fonts_->addItem("7x14", 3);
    fonts_->addItem("10 x 14", 1);
    fonts_->addItem("20 x 28", 2);
  }
  // A character panel has neither font sizes nor colours.
  palette_->addWidget(properties)->setVisible(model::Number(display) >= 50);
  // Font 0 runs command 806 and font 3 runs 809. The activated signal comes only from a choice by
  // the user, so setting the list from code does not run the command again.
  connect(fonts_, &QComboBox::activated, this,
          [this](int index) { Run(806 + fonts_->itemData(index).toInt()); });
  for (const int id : {317, 319, 103}) {
    // A character panel has no borders.
    if (model::Number(display) < 50 && id != 103) continue;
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
  // Slow, Medium and Fast run 911, 912 and 913; the order of the entries must match the order of
  // the commands.
  connect(speeds_, &QComboBox::activated, this, [this](int index) { Run(911 + index); });
  if (combined) {
    AddCombinedGroups();
    addToolBar(Qt::LeftToolBarArea, palette_);
    // One window stands for the screen, project and edit tools: hiding any hides it.
    screenTools_ = editTools_ = projectTools_ = palette_;
    return;
  }
  addToolBarBreak();
  addToolBar(Qt::TopToolBarArea, palette_);
}

// Puts the project, screen and edit commands into the 800x600 palette as titled groups, followed
// by the language list. Separators (0) and commands without an action take no cell.
void ScreenEditor::AddCombinedGroups() {
  const auto greyed = [this](int id) { return GreyedInCombinedPalette(id); };
  const auto group = [&](const QString& title, std::span<const int> ids) {
    auto* box = new QGroupBox(title, palette_);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    int cell = 0;
    for (const int id : ids) {
      QAction* action = id != 0 ? actionOf_(id) : nullptr;
      if (action == nullptr) continue;
      if (action->icon().isNull()) action->setIcon(CommandPicture(id));
      auto* button = new QToolButton(box);
      button->setObjectName(QString("button%1").arg(id));
      button->setAutoRaise(true);
      if (greyed(id)) {
        // A twin of the command's button that never becomes available.
        button->setIcon(action->icon());
        button->setToolTip(action->toolTip());
        button->setEnabled(false);
      } else {
        button->setDefaultAction(action);
      }
      // Four buttons to a row: cell 5 lands in row 1, column 1.
      grid->addWidget(button, cell / 4, cell % 4);
      ++cell;
    }
    palette_->addWidget(box);
  };
  group("Define", kProjectCommands);
  group("Screen Menus", kScreenCommands);
  group("Tools", kEditCommands);
  languages_ = new QComboBox(palette_);
  languages_->setObjectName("8001");
  palette_->addWidget(languages_);
  FillDisplayLanguageCombo();
  connect(languages_, &QComboBox::activated, this,
          [this](int index) { ChooseDisplayLanguage(index); });
}

bool ScreenEditor::GreyedInCombinedPalette(int id) const {
  return app_.Display() == model::DisplayClass::Graphic800x600 && (id == 1008 || id == 1016);
}

// Shows at least one language and no more than there are name slots, so a stored count of 0 still
// gives "Language 1". Unnamed languages are numbered from 1.
void ScreenEditor::FillDisplayLanguageCombo() {
  if (languages_ == nullptr) return;
  languages_->clear();
  const int count = std::clamp(app_.unit.languageCount, 1, int(app_.unit.languageNames.size()));
  for (int i = 0; i < count; ++i) {
    const std::string& name = app_.unit.languageNames[static_cast<std::size_t>(i)];
    languages_->addItem(name.empty() ? QString("Language %1").arg(i + 1) : ui::FromAnsi(name));
  }
  // A project language beyond the list is shown as the last entry, without changing the project:
  // language 4 with three entries selects index 2. Setting the index from code does not emit
  // activated, so ChooseDisplayLanguage is not called.
  languages_->setCurrentIndex(std::min<int>(app_.displayLanguage, count - 1));
}

void ScreenEditor::ChooseDisplayLanguage(int index) {
  // The project keeps the language it is shown in: another one must be saved.
  if (index < 0 || app_.displayLanguage == index) return;
  app_.displayLanguage = static_cast<std::uint8_t>(index);
  onEdited();
  Repaint();
}

// The object menu appears only when the click is over an object and exactly one is chosen; with
// several chosen, the screen menu is shown even over an object.
void ScreenEditor::ShowContextMenu(QPoint global, bool overObject) {
  QMenu menu(this);
  const bool object = overObject && editing_->Chosen().Count() == 1;
  menu.setObjectName(object ? "rb_object" : "rb_screen");
  const std::initializer_list<int> objectItems = {154, 155, 0, 232, 233, 0, 210, 211};
  const std::initializer_list<int> screenItems = {156, 0, 129, 121, 122, 130, 0, 116, 171};
  for (const int id : object ? objectItems : screenItems) {
    if (id == 0) {
      menu.addSeparator();
    } else if (QAction* action = actionOf_(id)) {
      menu.addAction(action);
    }
  }
  menu.exec(global);
}

// Keeps a single character window: a second call raises the open one. The window deletes itself on
// closing, so characterSet_ has to read null after that for a new one to be made. It is shown
// without taking the focus, which leaves the keyboard with the screen while characters are picked.
void ScreenEditor::OpenCharacterSet() {
  if (characterSet_ != nullptr) {
    characterSet_->raise();
    return;
  }
  auto* palette = new CharacterSet(
      this, [this](char c) { canvas_->TypeCharacter(c); },
      panelFonts_ != nullptr ? panelFonts_->Get() : nullptr);
  palette->setAttribute(Qt::WA_DeleteOnClose);
  palette->setAttribute(Qt::WA_ShowWithoutActivating);
  palette->setWindowFlag(Qt::Tool);
  characterSet_ = palette;
  palette->show();
}

void ScreenEditor::FocusScreenWindow() { canvas_->setFocus(); }

void ScreenEditor::UpdateTitle() {
  if (!editing_->HasScreen()) return;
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

// Typing is finished first, while the screen it belongs to is still the current one. The title and
// the controls are read from the new screen, so they follow the switch.
void ScreenEditor::OpenScreen(model::ScreenId screen) {
  canvas_->FinishTyping();
  editing_->OpenScreen(screen);
  UpdateTitle();
  Repaint();
}

// Falls back to the primary screen, and to 0 when there is none; the zoom limits are worked out
// from this width.
int ScreenEditor::DesktopWidth() const {
  const QScreen* desktop = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  return desktop != nullptr ? desktop->geometry().width() : 0;
}

bool ScreenEditor::Upright() const { return app_.orientation == formats::Orientation::Vertical; }

int ScreenEditor::HighestZoom() const {
  return editing::HighestZoom(editing_->State(), DesktopWidth(), Upright());
}

// One step is 10 tenths, a whole size. The upper bound never drops below 10, even if HighestZoom
// gives less, for instance on a narrow desktop.
void ScreenEditor::ApplyZoom(int step) {
  editing::EditorState& state = editing_->State();
  state.zoom.tenths =
      std::clamp(state.zoom.tenths + 10 * step, editing::kMinZoom, std::max(10, HighestZoom()));
  // The 20 x 28 font has no cell at the highest zoom: the view goes back a step.
  if (state.style.font == 2 && state.zoom.tenths >= 30) state.zoom.tenths -= 10;
  canvas_->Resize();
  UpdateControls();
}

// Opens the chooser for a swatch and stores the result in the current style. The button number
// selects the style field, and the chooser opens at that swatch, or at the editor itself when the
// palette has none. A cancelled chooser returns nothing and leaves the style as it was.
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
  // The pattern is a kind and not a colour, so it has its own chooser and leaves before the
  // current colour is looked up.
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
  // Large screens choose from colours, the others from shades, where the mode tells the chooser
  // which part of the object the shade is for.
  if (state.largeScreen) {
    chosen = GetColor(at, state.productId, current);
  } else {
    const ShadeMode mode = button == 305   ? ShadeMode::Pen
                           : button == 308 ? ShadeMode::Fill
                           : button == 324 ? ShadeMode::TextForeground
                                           : ShadeMode::TextBackground;
    chosen = ChooseShade(at, state.productId, mode, current);
  }
  if (chosen) editing_->SetStyle(field, *chosen);
}

// Brings the editor back in line after the project was changed elsewhere, such as when the shown
// screen was removed. The first remaining screen then takes its place.
void ScreenEditor::Refresh() {
  editing_->ForgetStepsWithMissingTags();
  if (app_.screens.Find(editing_->State().screen) == nullptr) {
    if (app_.screens.size() == 0) {
      onCloseRequested();
      // Leaves at once, because everything below needs a current screen.
      return;
    }
    OpenScreen(app_.screens.begin()->id);
  }
  // Comes after a possible switch of screen, so that the choice is checked against the screen now
  // shown before the controls are updated from it.
  editing_->Chosen().KeepOnly(editing_->CurrentScreen());
  UpdateTitle();
  Repaint();
}

}  // namespace orvek::editor
