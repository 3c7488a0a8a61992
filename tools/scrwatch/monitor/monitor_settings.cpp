#include "tools/scrwatch/monitor/monitor_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/os/bytes.h"
#include "tools/scrwatch/monitor/panel_memory.h"

namespace orvek::scrwatch {
namespace {

constexpr std::size_t kFileSize = 10;
constexpr std::uint8_t kHighestSlave = 255;

const char* const kPrefixMessage =
    "Invalid block starting address.\nValid prefix's are :\nR : Retentive registers\n"
    "D : Data registers\nS : Systems registers\nJ : Internal registers\nU : Input registers\n"
    "L : Output registers\nT : Timer registers\nC : Counter registers\nX : Input Coil\n"
    "Y : Output Coil\nB : Internal Coil\n";

Refusal Told(std::string text) { return {std::move(text), kMonitorCaption}; }

/// A whole decimal number of digits alone.
std::optional<long> DecimalOf(std::string_view text) {
  long value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text[0] == '-') {
    return std::nullopt;
  }
  return value;
}

}  // namespace

os::LineSettings LineOf(const MonitorSettings& settings) {
  const bool known = settings.baudRateIndex >= 0 && settings.baudRateIndex < 7;
  os::LineSettings line;
  line.baudRate = known ? kBaudRates[settings.baudRateIndex] : 115200;
  line.stopBits = settings.stopBitsIndex == 1 ? 2 : 1;
  line.dataBits = settings.dataBitsIndex == 0 ? 7 : settings.dataBitsIndex == 1 ? 8 : 0;
  line.parity = settings.parityIndex == 1   ? os::Parity::Even
                : settings.parityIndex == 2 ? os::Parity::Odd
                                            : os::Parity::None;
  return line;
}

void ReadCommSettingsFile(const Path& file, MonitorSettings& settings) {
  const auto bytes = os::ReadFile(file);
  if (!bytes) return;
  Bytes padded(kFileSize);
  std::copy_n(bytes->begin(), std::min(bytes->size(), kFileSize), padded.begin());
  const auto signedByte = [&](std::size_t at) { return static_cast<std::int8_t>(padded[at]); };
  settings.comPortIndex = signedByte(0);
  settings.baudRateIndex = signedByte(1);
  settings.parityIndex = signedByte(2);
  settings.dataBitsIndex = signedByte(3);
  settings.stopBitsIndex = signedByte(4);
  settings.retryCount = signedByte(5);
  settings.interFrameDelay = padded[6] | padded[7] << 8;
  settings.responseTimeout = padded[8] | padded[9] << 8;
}

void WriteCommSettingsFile(const Path& file, const MonitorSettings& settings) {
  const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
  const Bytes bytes = {byte(settings.comPortIndex),    byte(settings.baudRateIndex),
                       byte(settings.parityIndex),     byte(settings.dataBitsIndex),
                       byte(settings.stopBitsIndex),   byte(settings.retryCount),
                       byte(settings.interFrameDelay), byte(settings.interFrameDelay >> 8),
                       byte(settings.responseTimeout), byte(settings.responseTimeout >> 8)};
  (void)os::ReplaceFile(file, bytes);
}

Result<std::vector<std::string>> NewBlockAddresses(std::string_view address,
                                                   std::string_view size) {
  if (address.empty()) return Told("Block address is not defined.");
  if (size.empty()) return Told("Block size is not defined.");
  const PanelArea* area = FindArea(address[0]);
  if (area == nullptr || area->kind == AreaKind::Constant) return Told(kPrefixMessage);

  // A start that is not a number of its own, or is negative, names no block.
  const auto start = DecimalOf(address.substr(1));
  const auto count = DecimalOf(size);
  if (!start || !count || *start + *count > area->blockLimit) {
    return Told("Invalid block.");
  }
  std::vector<std::string> addresses;
  for (long i = 0; i < *count; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%04ld", area->letter, *start + i);
    addresses.emplace_back(text);
  }
  return addresses;
}

Result<int> SlaveAddressOf(std::string_view text) {
  if (text.empty()) return Told("Slave address is not defined.");
  const auto value = DecimalOf(text);
  // A request carries the station in one byte: a larger one would reach another station.
  if (!value || *value > kHighestSlave) return Told("Slave address must be from 0 to 255.");
  return static_cast<int>(*value);
}

std::string SlaveNotFoundText(int slaveAddress, int comPortIndex) {
  char text[200];
  std::snprintf(text, sizeof text,
                "Slave device with station ID %03d not found connected on IBM port COM%d.\n"
                "Please ensure that communication settings defined are matching with slave "
                "device.",
                slaveAddress, comPortIndex + 1);
  return text;
}

}  // namespace orvek::scrwatch
