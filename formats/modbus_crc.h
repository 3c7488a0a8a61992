#pragma once

#include <array>
#include <cstdint>
#include <span>

// The checksum that ends every Modbus RTU frame, for the panel's slave and masters and for the
// PC's screen monitor alike.

namespace orvek::formats {

namespace modbus_crc {

/// The CRC-16 (reflected polynomial 0xA001) of one byte from 0.
constexpr std::uint16_t OfByte(unsigned byte) {
  auto crc = static_cast<std::uint16_t>(byte);
  for (int bit = 0; bit < 8; ++bit) {
    crc = static_cast<std::uint16_t>((crc & 1) != 0 ? crc >> 1 ^ 0xA001 : crc >> 1);
  }
  return crc;
}

template <int Shift>
constexpr std::array<std::uint8_t, 256> Table() {
  std::array<std::uint8_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(OfByte(i) >> Shift);
  return table;
}

}  // namespace modbus_crc

/// The protocol's two tables, so that each byte costs two loads: `CrcHiVal` gives the byte that
/// is sent first, `CrcLoVal` the one sent after it.
inline constexpr std::array<std::uint8_t, 256> CrcHiVal = modbus_crc::Table<0>();
inline constexpr std::array<std::uint8_t, 256> CrcLoVal = modbus_crc::Table<8>();

/// The checksum so far, `crc`, taken on over one more byte: for a checksum made byte by byte as
/// a frame goes.
constexpr std::uint16_t ModbusCrcStep(std::uint16_t crc, std::uint8_t byte) {
  const auto index = static_cast<std::uint8_t>(crc ^ byte);
  const auto first = static_cast<std::uint8_t>(crc >> 8 ^ CrcHiVal[index]);
  return static_cast<std::uint16_t>(CrcLoVal[index] << 8 | first);
}

/// The checksum of `bytes`, from 0xFFFF. A frame carries its low byte first: the nine characters
/// "123456789" end in 0x37, 0x4B, and 01 03 00 00 00 0A in C5 CD.
constexpr std::uint16_t ModbusCrc(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : bytes) crc = ModbusCrcStep(crc, byte);
  return crc;
}

static_assert(ModbusCrc(std::array<std::uint8_t, 6>{1, 3, 0, 0, 0, 0x0A}) == 0xCDC5);
static_assert(ModbusCrc(std::array<std::uint8_t, 9>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}) ==
              0x4B37);
static_assert(ModbusCrc(std::span<const std::uint8_t>{}) == 0xFFFF);

}  // namespace orvek::formats
