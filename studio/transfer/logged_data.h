// The logged data that an upload brought ("Logger.bin"), as the comma-separated text that the
// Display Logged Data command opens ("LoggedData.txt").
#pragma once

#include <optional>
#include <string>

#include "platform/os/bytes.h"
#include "platform/os/files.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::transfer {

inline constexpr const char* kLoggedDataFile = "Logger.bin";
inline constexpr const char* kLoggedDataText = "LoggedData.txt";

/// The text of the logged data: for each group of the application, its heading, the column names
/// and a row a record, with the flash pages oldest first and the RAM page last. A page head with
/// an impossible time ends the text there; `stopped` then tells the user why.
std::string LoggedDataText(const model::Application& app, ByteView logged,
                           std::optional<os::Notice>& stopped);

/// Writes "LoggedData.txt" from "Logger.bin" in `folder`. Refuses when "Logger.bin" cannot be
/// read, or the text cannot be written; a damaged page head is told through `prompts`.
Status ConvertLoggedData(const model::Application& app, const Path& folder, os::Prompts& prompts);

}  // namespace orvek::transfer
