// How the emulator stops when the program on the board does something that real hardware would
// get wrong, or that the emulator does not model.
#pragma once

#include <cstdint>
#include <string>

namespace orvek::emulator {

enum class FaultKind : std::uint8_t {
  Misaligned,   ///< A halfword or word access at an address that is not a multiple of its size.
  Unmapped,     ///< Nothing answers at the address.
  Undefined,    ///< The instruction is not one of the processor's.
  GuestError,   ///< A device was driven in a way that it refuses, such as programming unerased
                ///< flash.
  NotModelled,  ///< Real hardware does something here that the emulator does not reproduce.
};

const char* FaultKindName(FaultKind kind);

/// An address or value as the messages print it: "0x" and eight hexadecimal digits.
std::string Hex(std::uint32_t value);

/// Thrown from inside an instruction or a device access; the processor catches it, stops and keeps
/// it, together with the address of the instruction.
struct GuestFault {
  FaultKind kind = FaultKind::GuestError;
  std::uint32_t address = 0;  ///< The address accessed, or the instruction's.
  std::string what;
};

}  // namespace orvek::emulator
