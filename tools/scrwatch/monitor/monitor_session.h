// The screen monitor without its window: the tags it shows, the blocks it polls, the connection
// and the polling passes, which run on a thread of their own.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/status.h"
#include "tools/scrwatch/monitor/modbus_master.h"
#include "tools/scrwatch/monitor/monitor_settings.h"
#include "tools/scrwatch/monitor/panel_memory.h"

namespace orvek::scrwatch {

class MonitorSession {
 public:
  MonitorSession(Path workingFolder, LineOpener opener, os::Clock& clock);
  ~MonitorSession();

  MonitorSettings settings;

  /// Reads the tags again and builds the blocks; a tag file that cannot be read is refused, with
  /// the user's blocks left out too.
  Status RebuildTagsAndBlocks();
  /// Adds the addresses of a New block.
  void AddUserBlock(const std::vector<std::string>& addresses);

  const std::vector<std::string>& Addresses() const { return addresses_; }
  const std::vector<MonitorBlock>& Blocks() const { return blocks_; }

  /// Opens the port and reads the first block. Refused, with the message to show, when there are
  /// no tags, the port does not open or the station does not answer.
  Status Connect();
  /// Waits for a pass under way, then closes the port and forgets the values.
  void Disconnect();
  bool Connected() const { return master_.IsPortOpen(); }

  /// The polling timer: values count as live from now on, and a pass begins unless one runs. The
  /// pass reads the first block first and goes on only when it answered, so a silent panel never
  /// holds the window. Refused when no thread can be made for it.
  Status StartPass();
  bool PassRunning() const { return passRunning_; }
  /// Waits for a pass under way to end.
  void WaitForPass();

  /// What the Value column shows for a row; none where its cell keeps its text.
  std::optional<std::string> ValueText(const std::string& address) const;

  /// Writes a typed value when the port is open; the copy takes it only once the panel has.
  std::uint16_t Write(const std::string& address, const std::string& typed);

  ModbusMaster& Master() { return master_; }

 private:
  bool ProbeFirstBlock();
  void PollAllBlocks();

  Path workingFolder_;
  os::Clock& clock_;
  ModbusMaster master_;
  std::vector<std::string> userAddresses_;
  std::vector<std::string> addresses_;
  std::vector<MonitorBlock> blocks_;
  RegisterImage image_;
  std::atomic<bool> valuesLive_ = false;
  std::atomic<bool> passRunning_ = false;
  std::thread pass_;
};

}  // namespace orvek::scrwatch
