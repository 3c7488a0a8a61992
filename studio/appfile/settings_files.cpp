/*
 * Turns the texts of `orvek.ini` and `Mode.ini` into values and back, with thin functions around
 * them that read and replace the files. `ParseUserSettings` goes by line number and ignores the
 * key names, so it and `FormatUserSettings` have to keep the same twelve lines in the same order.
 * Reading has no error result: a file that can't be read gives the defaults, while writing returns
 * a `Status`.
 */
#include "studio/appfile/settings_files.h"

#include <vector>

#include "platform/os/text.h"

namespace orvek::appfile {
namespace {

constexpr std::string_view kUserSettingsFile = "orvek.ini";
constexpr std::string_view kModeFile = "Mode.ini";

// The views point into `text`, which has to outlive them. Blank lines are kept because the parser
// counts lines, but a final newline adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

/// The text after the first '=', cut to the longest path; empty without one.
std::string ValueOf(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  return std::string(line.substr(equals + 1, os::kLongestPath));
}

}  // namespace

UserSettings ParseUserSettings(std::string_view text) {
  UserSettings settings;
  const std::vector<std::string_view> lines = Lines(text);
  // Numbers count from 1, as in an editor. The length checks below come before each dereference of
  // its result.
  const auto line = [&](std::size_t number) -> std::optional<std::string_view> {
    if (number > lines.size()) return std::nullopt;
    return lines[number - 1];
  };
  if (lines.size() < 3) return settings;
  settings.userName = ValueOf(*line(2)).substr(0, 99);
  settings.companyName = ValueOf(*line(3)).substr(0, 99);
  if (lines.size() < 6) return settings;
  const auto port = os::ParseInteger(os::Trim(ValueOf(*line(6))));
  // The file holds the port number and the program its index: "ComPort=3" gives 2. 0, 32 or text
  // that is no number leaves the default.
  if (port && *port >= 1 && *port <= kPorts) settings.portIndex = static_cast<int>(*port - 1);
  if (lines.size() < 9) return settings;
  settings.currentFile = ValueOf(*line(9));
  // The file has one line for both, so after a read the current file and the newest recent entry
  // are the same.
  settings.recent[0] = settings.currentFile;
  for (std::size_t entry = 1; entry < kRecentFiles; ++entry) {
    if (const auto value = line(9 + entry)) settings.recent[entry] = ValueOf(*value);
  }
  // An empty entry ends the list: nothing after it counts.
  for (std::size_t entry = 0; entry < kRecentFiles; ++entry) {
    if (settings.recent[entry].empty()) {
      for (std::size_t rest = entry; rest < kRecentFiles; ++rest) settings.recent[rest].clear();
      break;
    }
  }
  return settings;
}

std::string FormatUserSettings(const UserSettings& settings) {
  std::string text;
  const auto line = [&](std::string_view part, std::string_view value = {}) {
    text.append(part).append(value).append("\n");
  };
  line("[UserInfo]");
  line("UserName=", settings.userName);
  line("CompName=", settings.companyName);
  line("");
  line("[COM]");
  line("ComPort=", std::to_string(settings.portIndex + 1));
  line("");
  line("[Last Application]");
  // `currentFile` itself is not written; a project is remembered only once it is in the recent
  // list.
  line("FileName=", settings.recent[0]);
  line("FileName1=", settings.recent[1]);
  line("FileName2=", settings.recent[2]);
  line("FileName3=", settings.recent[3]);
  return text;
}

CommunicationMode ParseModeFile(std::string_view text) {
  // The range check has to come before the cast, which relies on the enumerators being 0 to 2.
  if (text.empty() || text[0] < '0' || text[0] > '2') return CommunicationMode::Serial;
  return static_cast<CommunicationMode>(text[0] - '0');
}

std::string FormatModeFile(CommunicationMode mode) {
  return std::to_string(static_cast<int>(mode)) + "\n";
}

void PushRecentFile(std::array<std::string, kRecentFiles>& recent, const std::string& path) {
  if (path.empty()) return;
  // Without a match the last place is the one given up. With A, B, C, D, pushing C gives C, A, B,
  // D, and pushing E gives E, A, B, C.
  std::size_t at = kRecentFiles - 1;
  for (std::size_t entry = 0; entry < kRecentFiles; ++entry) {
    if (os::ToLower(recent[entry]) == os::ToLower(path)) {
      at = entry;
      break;
    }
  }
  // Runs from the back so that each entry is copied before it is overwritten.
  for (std::size_t entry = at; entry > 0; --entry) recent[entry] = recent[entry - 1];
  recent[0] = path;
}

UserSettings ReadUserSettings(const os::Installation& installation) {
  const auto text = os::ReadTextFile(installation.Resolve(kUserSettingsFile));
  return text ? ParseUserSettings(*text) : UserSettings{};
}

Status WriteUserSettings(const os::Installation& installation, const UserSettings& settings) {
  // The names are never edited here: they are carried over from the file as it stands.
  UserSettings written = settings;
  // Read just before the write, so names in `settings` are ignored. Without a readable file both
  // are written empty.
  const UserSettings stored = ReadUserSettings(installation);
  written.userName = stored.userName;
  written.companyName = stored.companyName;
  return os::ReplaceFile(installation.Resolve(kUserSettingsFile), FormatUserSettings(written));
}

CommunicationMode ReadModeFile(const os::Installation& installation) {
  const auto text = os::ReadTextFile(installation.Resolve(kModeFile));
  return text ? ParseModeFile(*text) : CommunicationMode::Serial;
}

Status WriteModeFile(const os::Installation& installation, CommunicationMode mode) {
  return os::ReplaceFile(installation.Resolve(kModeFile), FormatModeFile(mode));
}

}  // namespace orvek::appfile
