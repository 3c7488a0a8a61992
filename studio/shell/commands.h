// Every command of Orvek32 in one table: menus, shortcuts, tool bar and tool tips come from it.
#pragma once

#include <span>
#include <string_view>

namespace orvek::studio {

class MainWindow;

enum class Availability {
  Always,        ///< Also with no project open.
  WithProject,   ///< Only while a project is open.
  WithBlocks,    ///< Only while a project of a model with function blocks is open.
  NotBuilt,      ///< Shown, greyed: this release does not have the feature.
  WhileEditing,  ///< The screen, object and tool commands: while the screen editor is open.
};

struct Command {
  int id = 0;
  std::string_view menu;  ///< "File", "Define", "Communicate", "Utilities" or "Help".
  std::string_view text;
  std::string_view shortcut;
  Availability availability = Availability::NotBuilt;
  std::string_view icon;    ///< Its tool bar picture; commands without one are not on the bar.
  std::string_view tip;     ///< The tool tip.
  std::string_view status;  ///< The longer hint in the status bar.
  void (MainWindow::*handler)() = nullptr;
  bool separatorBefore = false;
};

/// In menu order.
std::span<const Command> CommandTable();
const Command* FindCommand(int id);
/// The menus of the menu bar, in their order.
std::span<const std::string_view> MenuNames();
/// The tool station, in its order; 0 is a separator.
std::span<const int> ToolBarCommands();
/// Whether the command first makes sure that the application still fits the unit's memory.
bool ChecksMemoryFirst(int id);

// The identifiers that the program refers to by name.
inline constexpr int kNewCommand = 451;
inline constexpr int kOpenCommand = 452;
inline constexpr int kSaveCommand = 454;
inline constexpr int kSaveAsCommand = 903;
inline constexpr int kCloseCommand = 902;
inline constexpr int kExitCommand = 216;
/// The wizard objects' texts into a file and back, which mark the project changed themselves.
inline constexpr int kImportTextsCommand = 906;
inline constexpr int kExportTextsCommand = 907;
inline constexpr int kFirstRecentCommand = 500;
inline constexpr int kOffLineSimulationCommand = 1003;
inline constexpr int kScreensCommand = 457;
inline constexpr int kCloseScreensCommand = 917;
inline constexpr int kDownloadCommand = 477;
inline constexpr int kUploadCommand = 453;
inline constexpr int kAnalogConfigurationCommand = 1018;
inline constexpr int kGlobalKeysCommand = 458;
inline constexpr int kClearPicturesCommand = 1002;

}  // namespace orvek::studio
