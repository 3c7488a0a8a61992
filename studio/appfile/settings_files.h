// The two small files in the working folder that outlive a run of Orvek32: orvek.ini (user,
// serial port, the last four projects) and Mode.ini (how transfers reach the panel).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/os/installation.h"

namespace orvek::appfile {

inline constexpr std::size_t kRecentFiles = 4;
/// COM1 to COM31.
inline constexpr int kPorts = 31;

enum class CommunicationMode { Serial = 0, Usb = 1, Ethernet = 2 };

struct UserSettings {
  std::string userName;
  std::string companyName;
  int portIndex = 0;  ///< 0 is COM1.
  std::string currentFile;
  /// Most recent first; an empty entry ends the list.
  std::array<std::string, kRecentFiles> recent;
};

/// Reads the lines by their place, as the file is written. A missing or short file keeps the
/// values read so far; a port outside COM1 to COM31 keeps COM1.
UserSettings ParseUserSettings(std::string_view text);
/// All twelve lines. The recent list is kept whether or not a project is open.
std::string FormatUserSettings(const UserSettings& settings);

/// The mode of the first character; anything but 0, 1 or 2 keeps serial.
CommunicationMode ParseModeFile(std::string_view text);
std::string FormatModeFile(CommunicationMode mode);

/// Moves `path` to the top of the list, or drops the oldest entry to make room for it. Letter case
/// does not tell two entries apart.
void PushRecentFile(std::array<std::string, kRecentFiles>& recent, const std::string& path);

/// The files of the installation's working folder.
UserSettings ReadUserSettings(const os::Installation& installation);
Status WriteUserSettings(const os::Installation& installation, const UserSettings& settings);
CommunicationMode ReadModeFile(const os::Installation& installation);
Status WriteModeFile(const os::Installation& installation, CommunicationMode mode);

}  // namespace orvek::appfile
