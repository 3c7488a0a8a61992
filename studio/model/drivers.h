// The protocol drivers that the model treats apart from the others, by their number in the driver
// catalogue. A rule that only one place knows keeps its driver's name beside it.
#pragma once

#include <cstdint>

#include "formats/node_records.h"

namespace orvek::model::drivers {

inline constexpr std::uint8_t kDh485 = 7;
inline constexpr std::uint8_t kModbusRtuMaster = formats::kPlcModbusRtuMaster;
inline constexpr std::uint8_t kModbusRtuSlave = formats::kPlcModbusRtuSlave;
/// Counts the registers of its word blocks in bytes.
inline constexpr std::uint8_t kS7 = 77;
inline constexpr std::uint8_t kModbusTcpSlave = formats::kPlcModbusTcpSlave;
inline constexpr std::uint8_t kAsciiCommunication = formats::kPlcAsciiCommunication;
/// Its word tags of one register class name one half of a double word.
inline constexpr std::uint8_t kWordHalves = formats::kPlcSingleRegister;
/// Its tags are addressed by name, and a CSV list of its tags imports them; tags of its register
/// types whose prefixes begin with different letters may share a name.
inline constexpr std::uint8_t kNamedTags = 138;
inline constexpr std::uint8_t kMelsecEthernet = formats::kPlcMelsecEthernet;
inline constexpr std::uint8_t kMelsecSerial = formats::kPlcMelsecSerial;
// Drivers that speak Modbus to other devices and carry a Modbus communication tag.
inline constexpr std::uint8_t kModbus67 = 67;
inline constexpr std::uint8_t kModbus90 = 90;
inline constexpr std::uint8_t kModbus132 = 132;
inline constexpr std::uint8_t kModbus170 = 170;
/// Not a Modbus-type driver itself, but a node dialog left on one of its nodes makes the Modbus
/// nodes of a second model read their communication tag alone.
inline constexpr std::uint8_t kModbus183 = 183;

}  // namespace orvek::model::drivers
