// The separate area that a port on which the panel is Modbus slave serves when its node does not
// map the panel's own memory (PLC model 1 of the RTU slave): 112 registers, kept as they travel,
// high byte first, and 255 coils. A slave port polls nothing, so the area lies in the port's tag
// table and needs no memory of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "formats/node_records.h"

namespace orvek::firmware {

/// The model byte of the RTU slave's older model, whose nodes have the area instead of the map.
inline constexpr std::uint8_t kOwnAreaModel = 1;
inline constexpr unsigned kSlaveImageRegisters = 112;
inline constexpr unsigned kSlaveImageCoils = 255;

/// Registers and coils are numbered from 1, as the tags name them.
class SlaveImage {
 public:
  SlaveImage() = default;
  SlaveImage(std::span<std::uint8_t> registers, std::span<std::uint8_t> coils)
      : registers_(registers), coils_(coils) {}

  explicit operator bool() const { return !registers_.empty(); }

  /// Empty outside the area.
  std::optional<std::uint16_t> Register(std::uint32_t n) const;
  /// False outside the area.
  bool SetRegister(std::uint32_t n, std::uint16_t value) const;
  std::optional<bool> Coil(std::uint32_t n) const;
  bool SetCoil(std::uint32_t n, bool on) const;

  /// The area's bytes as they lie, for the slave's answers.
  std::span<std::uint8_t> RegisterBytes() const { return registers_; }
  std::span<std::uint8_t> CoilBytes() const { return coils_; }

 private:
  std::span<std::uint8_t> registers_;  ///< Register n at bytes 2n - 2 (high) and 2n - 1 (low).
  std::span<std::uint8_t> coils_;      ///< Coil n at bit (n - 1) % 8 of byte (n - 1) / 8.
};

/// The area of a port (1 to 3); empty unless the port works as slave for a node that does not
/// map the panel's memory (`PortTables::slaveArea`).
SlaveImage SlaveImageOf(int port);

/// Whether a slave node has the area instead of the map: an RTU slave of the older model.
bool ServesOwnArea(const formats::NodeRecord& node);

/// Whether a node's tags lie in its port's slave area: a node that serves its own area, on a slave
/// port.
bool InSlaveImage(const formats::NodeRecord& node);

}  // namespace orvek::firmware
