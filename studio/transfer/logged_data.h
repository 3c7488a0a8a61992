// The logged data that an upload brought ("Logger.bin"), as the comma-separated text that the
// Display Logged Data command opens ("LoggedData.txt").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/files.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::transfer {

inline constexpr const char* kLoggedDataFile = "Logger.bin";
inline constexpr const char* kLoggedDataText = "LoggedData.txt";

/// One sample of a group: when it was taken (the year in two digits) and its channels' values.
struct LoggedRow {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::vector<std::uint32_t> values;
};

/// The samples of one page head, a sampling interval apart (events at the head's moment).
struct LoggedRun {
  std::vector<LoggedRow> rows;
  /// Logging stopped for a while before this run: it starts later than the sample after the
  /// run before it.
  bool afterPause = false;
};

/// A group's runs, with the flash pages oldest first and the RAM page last. A page head with an
/// impossible time ends the walk there; `stopped` then tells the user why.
std::vector<LoggedRun> LoggedRunsOf(const model::Application& app, ByteView logged, int group,
                                    std::optional<os::Notice>& stopped);

/// The text of the logged data: for each group of the application, its heading, the column names
/// and a row a record, with the flash pages oldest first and the RAM page last. A page head with
/// an impossible time ends the text there; `stopped` then tells the user why.
std::string LoggedDataText(const model::Application& app, ByteView logged,
                           std::optional<os::Notice>& stopped);

/// Writes "LoggedData.txt" from "Logger.bin" in `folder`. Refuses when "Logger.bin" cannot be
/// read, or the text cannot be written; a damaged page head is told through `prompts`.
Status ConvertLoggedData(const model::Application& app, const Path& folder, os::Prompts& prompts);

}  // namespace orvek::transfer
