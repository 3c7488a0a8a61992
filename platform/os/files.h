#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/os/bytes.h"
#include "platform/os/status.h"

namespace orvek {

using Path = std::filesystem::path;

}  // namespace orvek

// Every refusal names the file and the system's reason.
namespace orvek::os {

/// The longest path that the installation's files and dialogs take.
inline constexpr std::size_t kLongestPath = 259;

bool FileExists(const Path& path);

Result<Bytes> ReadFile(const Path& path);
Result<std::string> ReadTextFile(const Path& path);

/// Creates or replaces a file, whole or not at all: after a failure or a power cut the old contents
/// are still there. A link is followed, permissions are kept and a read-only file is refused.
Status ReplaceFile(const Path& path, ByteView contents);
Status ReplaceFile(const Path& path, std::string_view contents);

/// Replaces `to` as ReplaceFile does.
Status CopyFile(const Path& from, const Path& to);

/// A file that is not there counts as removed.
Status RemoveFile(const Path& path);

/// Creates the folder and those above it, where they are missing.
Status MakeFolder(const Path& path);

}  // namespace orvek::os
