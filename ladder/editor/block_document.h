// The open block and the commands of the Block menu: when a block is started, opened, stored,
// closed and deleted, with the questions they ask on the way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ladder/block/library.h"
#include "ladder/compiler/compiler.h"
#include "ladder/editing/ladder_editor.h"
#include "platform/os/files.h"
#include "platform/os/prompts.h"

namespace orvek::ladder {

inline constexpr std::string_view kInsertEndText = "Please Insert END Instruction";
inline constexpr std::string_view kSaveOnCloseText =
    "This block is not saved. Do you want to save it now?";
inline constexpr std::string_view kSaveOnOpenText =
    "The current block is not saved. Do you wish to save now?";
inline constexpr std::string_view kSaveWithErrorsText =
    "Error found while compilation. Do you still wish to save the block?";
inline constexpr std::string_view kUsedWithErrorsText =
    "The current block is used in the application.\nHence cannot save the block with errors.";
inline constexpr std::string_view kOverwriteText =
    "This block is already present in library.\nDo you want to overwrite?";
inline constexpr std::string_view kDeleteOpenText =
    "You are trying to delete a block that is open.\nPlease close the block.";
inline constexpr std::string_view kDeleteUsedText =
    "You are trying to delete a block that is used in the application.\nHence remove the block "
    "from the application and then try \"Delete\" again.";
inline constexpr std::string_view kClosePreviewFirstText =
    "Press 'Close' button from toolbar to close print preview page";
inline constexpr std::string_view kApplicationTitle = "Tuk";

/// The editor's own settings, as the installation names them.
inline constexpr std::string_view kEditorSettingsName = "..\\Tuk\\Tuk.ini";
inline constexpr std::string_view kRecentFileSection =
    "Local AppWizard-Generated Applications\\Tuk\\Recent File List";
inline constexpr std::size_t kRecentFileCount = 4;
/// What the open-file command offers: block files.
inline constexpr std::string_view kBlockFileFilter = "Tuk Files (*.tuk)";

/// The block files opened last, the latest first, kept in the editor's settings file.
class RecentFileList {
 public:
  /// Reads the list; a missing or unreadable settings file gives an empty one.
  explicit RecentFileList(Path settings);

  const std::vector<Path>& Files() const { return files_; }
  /// Puts the file first, and writes the list.
  Status Add(const Path& file);
  Status Remove(const Path& file);

 private:
  Status Write() const;

  Path settings_;
  std::vector<Path> files_;
};

/// The hardware unit chosen for the open block: none until one is chosen.
enum class HardwareUnit { None = 0, Tuk10 = 10, Tuk50 = 50 };

/// Where the editor's files lie.
struct EditorFiles {
  Path library;
  Path titleRecord;
  Path ladderCode;  ///< "Ladder.c", the code of the last compile that succeeded.
};

struct BlockName {
  std::string name;
  std::string description;
};

/// The dialogs that the commands need of the window.
struct BlockDialogs {
  /// The name under which to store the block; none when the user cancels.
  std::function<std::optional<BlockName>(const BlockName& proposal)> saveAs;
  /// The library block to open; none when the user cancels.
  std::function<std::optional<std::string>()> open;
  std::function<std::optional<std::string>()> remove;
};

class BlockDocument {
 public:
  BlockDocument(LadderEditor& editor, EditorFiles files, os::Prompts& prompts, BlockDialogs dialogs)
      : editor_(editor),
        files_(std::move(files)),
        prompts_(prompts),
        dialogs_(std::move(dialogs)) {}

  void SetDialogs(BlockDialogs dialogs) { dialogs_ = std::move(dialogs); }
  bool IsOpen() const { return open_; }
  bool IsUntitled() const { return !name_; }
  const std::optional<std::string>& Name() const { return name_; }
  std::string Title() const;
  /// Called whenever the title may have changed.
  std::function<void()> titleChanged;
  /// Called with every compile report, for the results pane, and with the reason when a clean
  /// compile's code could not be written, which makes it a failed one.
  std::function<void(const CompileReport&, std::string_view failure)> reported;

  /// Starts an empty untitled block, asking first whether the open one is to be stored.
  bool New();
  /// Opens a library block by name; a name that the library lacks gives an empty block.
  void Load(const std::string& name);
  bool Open();
  /// Opens a block file as a new, untitled block; a file that holds no block is refused and told.
  bool OpenFile(const Path& file);
  bool Save();
  bool SaveAs();
  /// False when the block stays open because it was not stored and the user wants to keep it,
  /// or because its print preview is shown.
  bool Close();
  /// While the print preview shows the block's pages, the block may not close under it.
  void SetPrintPreviewActive(bool shown) { printPreviewActive_ = shown; }
  bool PrintPreviewActive() const { return printPreviewActive_; }
  /// Chosen anew for each block: closing or leaving a block forgets it.
  HardwareUnit& ChosenHardwareUnit() { return hardwareUnit_; }
  void Delete();

  /// Compiles the present cells, shows the report and writes or removes "Ladder.c". The code is
  /// empty unless the compile succeeded and the code was written; a failure to write it is told.
  CompiledBlock Compile();

 private:
  /// Asks whether to store a changed block; false when the user wants to keep it open.
  bool OfferToSave(std::string_view question);
  bool Store(bool askName);
  void PublishTitle();
  void Start(LadderBlockStore block, std::optional<std::string> name);

  LadderEditor& editor_;
  EditorFiles files_;
  os::Prompts& prompts_;
  BlockDialogs dialogs_;
  bool open_ = false;
  bool printPreviewActive_ = false;
  HardwareUnit hardwareUnit_ = HardwareUnit::None;
  std::optional<std::string> name_;
  std::string description_ = "BlockComment";
};

}  // namespace orvek::ladder
