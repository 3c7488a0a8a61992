// The downloaded application, read in place in flash: byte by byte, little-endian, at any
// offset, so that nothing depends on how the image's fields are aligned.
#pragma once

#include <cstdint>

#include "formats/application_header.h"

namespace orvek::firmware {

/// Offsets are relative to the start of the application area.
std::uint8_t ReadByte(std::uint32_t offset);
std::uint16_t ReadTwoBytes(std::uint32_t offset);
std::uint32_t ReadFourBytes(std::uint32_t offset);
/// The bit pattern of an IEEE single, for the caller to read as a float.
std::uint32_t ReadFloatBytes(std::uint32_t offset);

const formats::ApplicationHeader& ApplicationHeader();

/// A reading position of one port's engine, which it sets and advances itself.
struct ReadCursor {
  volatile std::uint32_t offset = 0;
  std::uint8_t Read() const { return ReadByte(offset); }
};
/// Port 2's and the start of PLC communication; port 1's; port 3's.
extern ReadCursor AddrReadByte1, AddrReadBytePort1, AddrReadBytePort3;

/// A byte of the font area, at an absolute flash address.
std::uint8_t ReadFontByte(std::uint32_t address);

/// Where each of the four panel fonts starts in flash.
struct FontPointers {
  std::uint32_t font5x7 = 0;
  std::uint32_t font10x14 = 0;
  std::uint32_t font20x28 = 0;
  std::uint32_t font7x14 = 0;
};
extern FontPointers fontPointers;
void InitFontPtrs();

/// An IEEE single from the four bytes of a 32-bit register, high byte first.
constexpr std::uint32_t RegToFloat(std::uint8_t highHigh, std::uint8_t highLow,
                                   std::uint8_t lowHigh, std::uint8_t lowLow) {
  return std::uint32_t{highHigh} << 24 | std::uint32_t{highLow} << 16 |
         std::uint32_t{lowHigh} << 8 | lowLow;
}

/// What start-up reads of the application's hardware settings.
struct HardwareSettings {
  std::uint8_t languages = 0;
  std::uint16_t alarms = 0;
  formats::PortFunction ports[3] = {};
};
extern HardwareSettings hardwareSettings;
void Read_HW_Specs();

}  // namespace orvek::firmware
