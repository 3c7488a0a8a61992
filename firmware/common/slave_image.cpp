#include "firmware/common/slave_image.h"

#include "firmware/common/port_tables.h"

namespace orvek::firmware {

namespace {

constexpr unsigned kRegisterBytes = 2 * kSlaveImageRegisters;
constexpr unsigned kCoilBytes = (kSlaveImageCoils + 7) / 8;

}  // namespace

std::optional<std::uint16_t> SlaveImage::Register(std::uint32_t n) const {
  if (n == 0 || n > kSlaveImageRegisters || 2 * n > registers_.size()) return std::nullopt;
  return static_cast<std::uint16_t>(registers_[2 * n - 2] << 8 | registers_[2 * n - 1]);
}

bool SlaveImage::SetRegister(std::uint32_t n, std::uint16_t value) const {
  if (n == 0 || n > kSlaveImageRegisters || 2 * n > registers_.size()) return false;
  registers_[2 * n - 2] = static_cast<std::uint8_t>(value >> 8);
  registers_[2 * n - 1] = static_cast<std::uint8_t>(value);
  return true;
}

std::optional<bool> SlaveImage::Coil(std::uint32_t n) const {
  if (n == 0 || n > kSlaveImageCoils || (n - 1) / 8 >= coils_.size()) return std::nullopt;
  return (coils_[(n - 1) / 8] >> (n - 1) % 8 & 1) != 0;
}

bool SlaveImage::SetCoil(std::uint32_t n, bool on) const {
  if (n == 0 || n > kSlaveImageCoils || (n - 1) / 8 >= coils_.size()) return false;
  const auto mask = static_cast<std::uint8_t>(1u << (n - 1) % 8);
  std::uint8_t& byte = coils_[(n - 1) / 8];
  byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
  return true;
}

bool ServesOwnArea(const formats::NodeRecord& node) {
  return node.plc.plcCode == formats::kPlcModbusRtuSlave && node.plc.model == kOwnAreaModel;
}

bool InSlaveImage(const formats::NodeRecord& node) {
  const auto port = static_cast<int>(node.port);
  return port >= 1 && port <= kPlcPorts && TablesOf(port).slave && ServesOwnArea(node);
}

SlaveImage SlaveImageOf(int port) {
  if (port < 1 || port > kPlcPorts || !TablesOf(port).slaveArea) return {};
  const std::span<std::uint16_t> table = TablesOf(port).memory.tagTable;
  if (table.size_bytes() < kRegisterBytes + kCoilBytes) return {};
  // The tag table's bytes, which a slave port never fills with polled values.
  const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(table.data()),
                                      table.size_bytes());
  return {bytes.first(kRegisterBytes), bytes.subspan(kRegisterBytes, kCoilBytes)};
}

}  // namespace orvek::firmware
