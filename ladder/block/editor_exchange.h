// The two small files through which other programs start the ladder editor and find it again.
// See docs/formats/ladder-library.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/files.h"
#include "platform/os/installation.h"
#include "platform/os/status.h"

namespace orvek::ladder {

/// The files' names as the installation resolves them.
inline constexpr std::string_view kLaunchRecordName = "Comm.tuk";
inline constexpr std::string_view kTitleRecordName = "..\\Config\\Block_Name.inf";

/// What the editor is to open when it starts.
struct EditorLaunchRecord {
  /// The library block to edit; none for a new block.
  std::optional<std::string> blockName;

  bool operator==(const EditorLaunchRecord&) const = default;
};

/// Replaces the file's first record and keeps whatever followed it.
Status WriteEditorLaunchRecord(const Path& file, const EditorLaunchRecord& record);

/// Refuses a missing file, and a name that is cut short or too long.
Result<EditorLaunchRecord> ReadEditorLaunchRecord(const Path& file);

/// The editor's window title while it shows the named block, or a new one.
std::string EditorTitle(const std::optional<std::string>& blockName);

/// Publishes the title of the editor's window.
Status WriteEditorTitleRecord(const Path& file, std::string_view title);

/// The title that was published last; none when no editor has run.
std::optional<std::string> ReadEditorTitleRecord(const Path& file);

/// Closes the ladder editor whose window title the title record names, and returns once it has
/// handled the request (closed, or asked whether to save and been told to stay): the next editor
/// may then start with its own request. False when none was open.
bool CloseLadderEditorWindow(const os::Installation& installation);

}  // namespace orvek::ladder
