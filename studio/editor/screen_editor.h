// The screen editor: the canvas of the current screen with the screen tools, the edit tools and
// the objects palette around it. It carries out the screen, object and tool commands that the
// main window's command table hands it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include "platform/os/prompts.h"
#include "studio/appfile/application_image.h"
#include "studio/editing/screen_editing.h"
#include "studio/tags/dialog_memory.h"
#include "studio/tags/task_list_dialog.h"

class QAction;
class QBoxLayout;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace orvek::objects {
class PanelFonts;
}  // namespace orvek::objects

namespace orvek::placement {
class ObjectPlacement;
class PropertyDialogs;
}  // namespace orvek::placement

namespace orvek::editor {

class MemoryGauge;
class ScreenCanvas;

class ScreenEditor final : public QMainWindow {
 public:
  /// `actionOf` gives the main window's action of a command, which the tool windows show too.
  ScreenEditor(model::Application& app, os::Prompts& prompts, std::function<QAction*(int)> actionOf,
               QWidget* parent = nullptr);
  ~ScreenEditor() override;

  editing::ScreenEditing& Editing() { return *editing_; }
  ScreenCanvas& Canvas() { return *canvas_; }
  /// Each placing first checks that the application still fits the unit, written with these.
  void CheckMemoryWith(const appfile::ImageServices& services);
  /// Texts show in the panel fonts of the installation's working folder, read again whenever a
  /// font file there changes, as the font editor saves it.
  void UsePanelFontsOf(const Path& workingFolder);
  /// Object placement with its dialogs replaces the plain one.
  void SetPlacer(editing::Placer& placer);
  /// Places and edits objects through their property dialogs, over this window; further kinds
  /// register theirs into what it returns.
  placement::PropertyDialogs& UsePropertyDialogs(const os::Installation& installation);
  /// The placement that `UsePropertyDialogs` made; none before.
  placement::ObjectPlacement* Placement() { return placement_.get(); }

  /// Carries out a screen, object or tool command; false for a command that is not one of them.
  bool Run(int id);
  /// Whether the command can run now.
  bool IsAvailable(int id) const;
  /// Whether the command is one of the editor's, and for a tool whether it is drawn checked.
  static bool IsEditorCommand(int id);
  bool IsChecked(int id) const;

  /// After anything that another window may have changed: tags, screens.
  void Refresh();
  /// Makes another screen current, with nothing selected.
  void OpenScreen(model::ScreenId screen);

  std::function<void()> onEdited = [] {};
  /// The parameter dialogs of the tasks whose dialogs the task lists do not have.
  tags::TaskParameters taskDialogs;
  /// Where the file dialogs start, shared with the program's others; set before the dialogs.
  Path* fileDialogFolder = nullptr;
  /// What the tag and key dialogs show again, shared with the program's others; set before the
  /// dialogs.
  tags::DialogMemory* remembered = &ownMemory_;
  /// The grid dialog changed the touch cell's size (panel pixels).
  std::function<void(int width, int height)> onTouchGridChanged = [](int, int) {};
  /// The editor has no screen left to show: the main window closes it.
  std::function<void()> onCloseRequested = [] {};
  std::function<void()> onControlsChanged = [] {};
  std::function<void(const QString&)> onStatus = [](const QString&) {};
  std::function<void(const QString&)> onCursor = [](const QString&) {};

 private:
  /// Whether a command was one of a group, and whether it has shown its outcome itself.
  enum class Outcome { NotMine, Done, Shown };
  void ChooseToolCommand(int id);
  /// The current tool's cursor on the canvas and its hint in the status bar.
  void SetToolCursorAndHint();
  Outcome RunScreenCommand(int id);
  Outcome RunEditCommand(int id);
  Outcome RunStyleCommand(int id);
  void BuildToolWindows();
  void BuildPalette();
  /// The groups that the largest display's palette holds beside its objects: the project, screen
  /// and edit tools and the display language.
  void AddCombinedGroups();
  /// What the largest display's palette offers greyed whatever the menus say: the interrupt and
  /// pulse commands. (The objects a model cannot press are greyed everywhere.)
  bool GreyedInCombinedPalette(int id) const;
  QToolButton* AddSwatch(QBoxLayout* row, int id, const QString& tip);
  QWidget* BuildPropertyControls(QWidget* parent);
  void UpdateControls();
  void ShowSelectionStatus();
  void UpdateUndoRedoState();
  void UpdateZoomInButton();
  void ShowLineThicknessSelection(bool show);
  void FocusScreenWindow();
  void UpdateToolSelection();
  void UpdateGridButtons();
  /// The palette group of the tool's list: 1 the text-type tools, 2 the shapes and touch
  /// objects, -1 neither.
  int ListedGroup(int code) const;
  /// Moves the palette to the group of a tool as it is chosen or follows the selection.
  void UpdatePaletteGroup(int code);
  void UpdatePaletteForTool();
  void ShowFontSizeControl(bool enable);
  void ShowBorderControls(bool show);
  void ShowFlashScrollControls(bool flash, bool scroll);
  void ShowEditButtons(bool show);
  void ShowColourControls(bool text, bool pen, bool fill);
  void UpdateTitle();
  void Repaint();
  void ApplyZoom(int step);
  /// The width of the desktop that the editor shows on, and whether the application's screen
  /// stands upright: the large-screen models zoom by them.
  int DesktopWidth() const;
  bool Upright() const;
  int HighestZoom() const;
  void ChooseColour(int button);
  void ShowContextMenu(QPoint global, bool overObject);
  void OpenCharacterSet();
  /// The application's display languages, the current one chosen.
  void FillDisplayLanguageCombo();
  void ChooseDisplayLanguage(int index);

  model::Application& app_;
  os::Prompts& prompts_;
  std::function<QAction*(int)> actionOf_;
  std::unique_ptr<editing::DefaultPlacer> defaultPlacer_;
  std::unique_ptr<placement::ObjectPlacement> placement_;
  tags::DialogMemory ownMemory_;
  editing::Placer* placer_;
  std::unique_ptr<editing::ScreenEditing> editing_;
  /// The hint of the last tool that has one, which a tool without one shows again.
  std::string toolHint_;
  std::unique_ptr<MemoryGauge> gauge_;
  std::unique_ptr<appfile::ImageServices> services_;
  std::unique_ptr<objects::PanelFonts> panelFonts_;
  /// The font files' times when they were read, and the folder watch that finds them changed.
  std::vector<std::filesystem::file_time_type> fontTimes_;
  QFileSystemWatcher* fontWatcher_ = nullptr;
  ScreenCanvas* canvas_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* title_ = nullptr;
  QToolBar* screenTools_ = nullptr;
  QToolBar* editTools_ = nullptr;
  QToolBar* palette_ = nullptr;
  QToolBar* projectTools_ = nullptr;
  QComboBox* fonts_ = nullptr;
  QComboBox* speeds_ = nullptr;
  QComboBox* languages_ = nullptr;
  QComboBox* lines_ = nullptr;
  /// Stands where no colour control applies.
  QComboBox* noColours_ = nullptr;
  QPointer<QDialog> characterSet_;
  std::map<int, QToolButton*> swatches_;
  QToolButton* zoomIn_ = nullptr;
  /// The palette group: 0 none, 1 the text-type tools, 2 the shapes and touch objects. It
  /// changes with the tool chosen and keeps the property controls in group 0.
  int paletteGroup_ = 0;
  /// What the palette offers for the current tool and selection, which its commands follow.
  struct Offered {
    bool fonts = false;
    bool borders = false;
    bool flash = false;
    bool scroll = false;
    bool edit = false;
    bool animation = false;
  } offered_;
  int groupTool_ = -1;
};

}  // namespace orvek::editor
