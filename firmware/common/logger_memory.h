// The logged data's memory: pages in battery-backed RAM, then pages in the top of the
// application area, whose amount the application chooses by a size code.
#pragma once

#include <cstdint>

namespace orvek::firmware {

/// The logger's groups, as the application defines them; 0 while nothing is logged.
extern std::uint8_t loggerGroups;

/// The size code of the logger's flash, as the application set it; 0 after power-up.
extern std::uint8_t loggerSizeCode;

/// The bytes of logged data that an upload sends for the current size code: the RAM pages and
/// the flash pages. An unknown code keeps the last known length.
std::uint32_t DetectLogDataLength();

/// Where the flash pages start for the current size code, or 0 for an unknown code.
std::uint32_t DetectFlashLogDataStart();

/// Guards the logger's erase against a call that nobody meant: the main loop arms it on every
/// pass, and whoever decides to erase writes the go value just before the call.
enum class Guard : std::uint8_t { StartUp = 0x5A, Armed = 0xA5, Go = 0x3C, Spent = 0xC3 };
extern volatile Guard ClearMemOk;

/// Erases the RAM and flash pages, only when the guard holds the go value, which it spends.
/// False, with the flash left as it was, without the go value or on an unknown flash.
bool EraseLoggerMemory();

}  // namespace orvek::firmware
