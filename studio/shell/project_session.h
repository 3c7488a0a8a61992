// The one project that Orvek32 holds: opening, saving and closing it, and whether it changed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/os/clock.h"
#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/settings_files.h"
#include "studio/editing/undo_history.h"
#include "studio/model/application.h"

class QWidget;

namespace orvek::studio {

enum class ProjectState { None = -1, Untitled = 0, Loading = 1, Unchanged = 2, Changed = 3 };

inline constexpr std::string_view kSaveFailed = "Can not save the applicaion.";
/// Asked before a project opened without the end of its file replaces that file.
inline constexpr const char* kReplaceUnread =
    "%s was opened without the end of its file, so its names, information and ladder blocks are "
    "not in the project as it is now.\nReplace the file with it all the same?";

/// The length of the panel's part of an image, which its first field holds.
std::optional<std::size_t> PanelPartLength(ByteView image);

/// The file dialogs of the application files. Compare chooses a file to hold the project
/// against, and leaves the folder where the file dialogs start as it was.
enum class BrowseMode { Open = 0, Save = 1, Compare = 2 };
/// Asks for an application file, starting in `start` (a folder, or a file to propose).
std::optional<Path> BrowseApplicationFile(os::Prompts& prompts, BrowseMode mode, const Path& start);

class ProjectSession {
 public:
  ProjectSession(const os::Installation& installation, os::Prompts& prompts,
                 appfile::ObjectRecords& objects, const os::Clock& clock);

  bool IsOpen() const { return app_ != nullptr; }
  ProjectState State() const { return state_; }
  model::Application* App() { return app_.get(); }
  const model::Application* App() const { return app_.get(); }
  /// The project file, empty while untitled.
  const std::string& CurrentFile() const { return file_; }
  std::array<std::string, appfile::kRecentFiles>& Recent() { return recent_; }

  /// "ORVEK", or "ORVEK - [name]" with the file as it is on disk or "untitled".
  std::string Title() const;

  /// Takes over a new project, untitled. The open one must have been closed.
  void StartNew(model::Application app);

  /// Reads a project file, as chosen: any open project must have been closed. A file that cannot
  /// be read is named to the user and leaves no project open; one that reading converts to
  /// another model opens untitled.
  bool Open(const Path& file);

  /// Saves under the project's name, or asks for one when it has none. On every failure the old
  /// file stays as it was, the user is told and the project stays changed. A file that was
  /// opened without its trailer is replaced only after the user says yes.
  bool Save();
  /// Asks for a name and saves under it. The name and the recent files change only if it saved.
  bool SaveAs();

  /// Asks for a project file in the folder of the last one chosen; the folder follows the choice.
  std::optional<Path> Browse(BrowseMode mode);
  /// Where the file dialogs start until a file is chosen in one.
  void SetBrowseFolder(Path folder) { browseFolder_ = std::move(folder); }
  const Path& BrowseFolder() const { return browseFolder_; }
  /// The same folder for the program's other file dialogs, which a choice there moves too.
  Path& BrowseFolder() { return browseFolder_; }

  /// Asks, where the project changed, whether to save it first. False when the user cancelled,
  /// or the save he asked for did not happen: then the project stays open.
  bool Close();

  /// Compiles the project for the panel and writes the download image "dnld_ovk.ovz" into the
  /// working folder; the length of its panel part. Every refusal has been shown to the user.
  std::optional<std::size_t> WriteDownloadImage();

  /// Opens an image that a panel uploaded as a new, untitled project. False, with no project
  /// open, when it cannot be read; the transfer dialog tells why.
  bool OpenUpload(const Path& image);

  /// Yes saves (-1 when that did not happen), No gives 0, Cancel -1.
  int AskSaveChanges();

  /// After a command that may have changed the project.
  void MarkChanged();

  /// The length of the panel's part of the image last saved or opened: what the unit holds.
  std::optional<std::size_t> ImageSize() const { return imageSize_; }

  /// The touch grid that the project file keeps for the screen editor.
  appfile::TouchGrid& Grid() { return grid_; }
  /// The undo and redo steps of the project's screens, which outlive a screen editor.
  editing::ScreenHistories& Histories() { return histories_; }

  /// Called when the title or the state changed.
  std::function<void()> onStateChanged = [] {};
  /// Shows what opening, upgrading or saving is doing; an empty text clears it.
  appfile::StatusLine onStatus = [](std::string_view) {};
  /// The window over which the questions of opening a file stand.
  void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }

 private:
  appfile::ImageServices Services();
  /// Reads an image and makes it the project, without a file; on failure there is no project and
  /// a project file's failure is shown.
  bool Adopt(const Path& file, bool upload);
  bool SaveTo(const std::string& file);
  void SetState(ProjectState state);

  const os::Installation& installation_;
  os::Prompts& prompts_;
  appfile::ObjectRecords& objects_;
  const os::Clock& clock_;
  std::unique_ptr<model::Application> app_;
  appfile::TouchGrid grid_;
  editing::ScreenHistories histories_;
  ProjectState state_ = ProjectState::None;
  std::string file_;
  std::array<std::string, appfile::kRecentFiles> recent_;
  std::optional<std::size_t> imageSize_;
  /// The file read last was of another model, which reading converted to this one.
  bool converted_ = false;
  /// The file that was opened without its trailer, until the user agrees to replace it.
  std::string unreadFile_;
  bool IsUnreadFile(const std::string& file) const;
  Path browseFolder_;
  QWidget* dialogParent_ = nullptr;
};

}  // namespace orvek::studio
