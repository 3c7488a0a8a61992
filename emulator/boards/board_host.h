// What every emulated board shares with its host and its users: why it stopped, and the host code
// that serves it when the processor reaches address 0.
#pragma once

#include <cstdint>
#include <string>

#include "emulator/boards/symbol_table.h"
#include "emulator/cpu/guest_fault.h"

namespace orvek::emulator {

/// Why a board stopped: the processor's fault, with the function's name where it is known.
struct BoardStop {
  GuestFault fault;
  std::uint32_t address = 0;

  /// One line: what, where, and in which function when `symbols` knows it.
  std::string Describe(const SymbolTable* symbols = nullptr) const;
};

/// Host code that serves the board when the processor reaches address 0: the boot loader.
class BoardHost {
 public:
  virtual ~BoardHost() = default;
  /// The processor is held from here until the host starts it again on the board.
  virtual void Enter() = 0;
};

}  // namespace orvek::emulator
