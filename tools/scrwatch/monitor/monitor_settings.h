// The screen monitor's settings: the line, the port and the station, kept in "CommSetting.bin"
// of the working folder (all but the station), and the checks of the dialogs that change them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/serial_port.h"
#include "platform/os/status.h"

namespace orvek::scrwatch {

inline constexpr std::string_view kCommSettingsFile = "CommSetting.bin";
inline constexpr const char* kMonitorCaption = "Screen Monitor";

/// The choices as the dialogs' lists offer them.
inline constexpr int kBaudRates[] = {4800, 9600, 19200, 38400, 57600, 115200, 187500};

struct MonitorSettings {
  int comPortIndex = 0;  ///< COM1 is 0.
  int baudRateIndex = 5;
  int parityIndex = 0;        ///< None, even, odd.
  int dataBitsIndex = 1;      ///< Seven, eight.
  int stopBitsIndex = 0;      ///< One, two.
  int interFrameDelay = 10;   ///< Milliseconds after each polled block.
  int responseTimeout = 300;  ///< Milliseconds.
  int retryCount = 3;
  int slaveAddress = 1;  ///< Not kept: 1 at every start.

  bool operator==(const MonitorSettings&) const = default;
};

/// The line that the settings describe. A data bits index other than 0 and 1 gives 0 bits, which
/// no port opens with.
os::LineSettings LineOf(const MonitorSettings& settings);

/// Keeps the settings as they are when the file is missing; a short file gives 0 for what it lacks.
void ReadCommSettingsFile(const Path& file, MonitorSettings& settings);
/// A file that cannot be written is left as it is.
void WriteCommSettingsFile(const Path& file, const MonitorSettings& settings);

/// The addresses that the New block dialog adds, or its refusal.
Result<std::vector<std::string>> NewBlockAddresses(std::string_view address, std::string_view size);

/// The station of the Select Slave Address dialog, or its refusal.
Result<int> SlaveAddressOf(std::string_view text);

/// "Slave device with station ID ... not found ...", for a probe that got no answer.
std::string SlaveNotFoundText(int slaveAddress, int comPortIndex);

}  // namespace orvek::scrwatch
