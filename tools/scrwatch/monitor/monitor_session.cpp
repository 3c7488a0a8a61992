#include "tools/scrwatch/monitor/monitor_session.h"

#include <charconv>
#include <system_error>

#include "formats/tag_info_file.h"

namespace orvek::scrwatch {
namespace {

using std::chrono::milliseconds;

constexpr auto kCharacterTimeout = milliseconds(20);

}  // namespace

MonitorSession::MonitorSession(Path workingFolder, LineOpener opener, os::Clock& clock)
    : workingFolder_(std::move(workingFolder)), clock_(clock), master_(std::move(opener)) {}

MonitorSession::~MonitorSession() { Disconnect(); }

Status MonitorSession::RebuildTagsAndBlocks() {
  WaitForPass();
  auto addresses = LoadTagAddressList(workingFolder_ / formats::kTagInfoFileName, userAddresses_);
  addresses_ = addresses ? std::move(*addresses) : std::vector<std::string>{};
  SortTagAddressList(addresses_);
  blocks_ = BuildBlockList(addresses_);
  image_.Clear();
  return addresses;
}

void MonitorSession::AddUserBlock(const std::vector<std::string>& addresses) {
  userAddresses_.insert(userAddresses_.end(), addresses.begin(), addresses.end());
}

Status MonitorSession::Connect() {
  if (master_.IsPortOpen()) return {};
  if (addresses_.empty()) {
    return Refusal{"Tags are not defined, hence communication can not be started.",
                   kMonitorCaption};
  }
  valuesLive_ = false;
  const os::LineSettings line = LineOf(settings);
  master_.SetDataBits(line.dataBits);
  master_.SetStopBits(line.stopBits);
  master_.SetResponseTimeout(milliseconds(settings.responseTimeout));
  master_.SetCharacterTimeout(kCharacterTimeout);
  master_.SetSlave(settings.slaveAddress);
  if (!master_.OpenPort(settings.comPortIndex + 1, line.baudRate, line.parity)) {
    return Refusal{"Can not open selected COM port.This port is either busy or not available.",
                   kMonitorCaption};
  }
  if (!ProbeFirstBlock()) {
    master_.ClosePort();
    return Refusal{SlaveNotFoundText(settings.slaveAddress, settings.comPortIndex),
                   "Screen Monitor : Error"};
  }
  return {};
}

void MonitorSession::Disconnect() {
  WaitForPass();
  master_.ClosePort();
  image_.Clear();
  valuesLive_ = false;
}

bool MonitorSession::ProbeFirstBlock() {
  return blocks_.empty() || ReadBlock(master_, blocks_.front(), settings.retryCount, image_);
}

Status MonitorSession::StartPass() {
  if (addresses_.empty()) return {};
  valuesLive_ = true;
  if (passRunning_) return {};
  if (pass_.joinable()) pass_.join();
  passRunning_ = true;
  try {
    pass_ = std::thread([this] {
      if (ProbeFirstBlock()) PollAllBlocks();
      passRunning_ = false;
    });
  } catch (const std::system_error&) {
    passRunning_ = false;
    return Refusal{"CreateThread failed.", kMonitorCaption};
  }
  return {};
}

void MonitorSession::PollAllBlocks() {
  for (const MonitorBlock& block : blocks_) {
    ReadBlock(master_, block, settings.retryCount, image_);
    clock_.Sleep(milliseconds(settings.interFrameDelay));
  }
}

void MonitorSession::WaitForPass() {
  if (pass_.joinable()) pass_.join();
  passRunning_ = false;
}

std::optional<std::string> MonitorSession::ValueText(const std::string& address) const {
  if (!ParseTagAddress(address)) return std::nullopt;
  if (!valuesLive_) return "!";
  return image_.Shown(address);
}

std::uint16_t MonitorSession::Write(const std::string& address, const std::string& typed) {
  if (!master_.IsPortOpen()) return kPortNotOpen;
  const std::string text = typed.empty() ? "0" : typed;
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return WriteValue(master_, address, value, image_);
}

}  // namespace orvek::scrwatch
