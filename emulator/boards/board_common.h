// What every emulated board does alike, whatever devices it composes: running its processor
// under the panel-time queue, reading its bus for scripts, and keeping its state folder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "emulator/boards/board_host.h"
#include "emulator/boards/state_folder.h"
#include "emulator/cpu/arm_core.h"
#include "emulator/devices/clock_chip.h"
#include "emulator/devices/event_queue.h"
#include "formats/flash_map.h"

namespace orvek::emulator {

/// Runs a board for `duration` of panel time, or until `stop` is set. The queue's events come due
/// in order; between them the processor runs, unless the board is off or its processor held,
/// when time only passes. `powered` and `held` are read afresh at each step, since the board's
/// devices and host change them as it runs. A fault of the guest stops the board.
const std::optional<BoardStop>& RunBoard(ArmCore& core, EventQueue& queue, const bool& powered,
                                         const bool& held, std::optional<BoardStop>& stop,
                                         PanelTime duration);

/// Bytes of the bus, for scripts; false where nothing answers.
bool PeekBus(const AddressSpace& bus, std::uint32_t address, std::span<std::uint8_t> bytes);

/// Writes a little-endian word at `at`.
void PutWord(std::span<std::uint8_t> bytes, std::uint32_t at, std::uint32_t word);

/// The factory fonts and the length and check words that make the font area whole.
void PutFactoryFonts(std::span<std::uint8_t> flash, const formats::FlashArea& area);

/// Whether the folder holds a board already, whose model file names it.
bool HoldsBoard(const StateFolder& state);
/// The model file names the board that the folder holds: saves it, and checks it on loading.
void SaveModelFile(const StateFolder& state, std::string_view id);
/// Throws `std::runtime_error` when the folder holds a board of another model.
void CheckModelFile(const StateFolder& state, std::string_view id);

/// Copies a saved file over `into`; leaves `into` as it is when there is no file. Throws
/// `std::runtime_error` when the file has another size.
void RestoreFile(const StateFolder& state, std::string_view name, std::span<std::uint8_t> into);

/// Sets the clock as a panel leaves the factory: to the PC's time.
void SetFactoryTime(ClockChip& clock);
/// The clock file of a board whose battery keeps the clock chip running: its registers and the
/// wall time at which they were saved. Restoring moves the clock on by the wall time that has
/// passed since; a file of the registers alone is as old as its date. Throws
/// `std::runtime_error` when the file has another size.
void SaveBatteryClock(const StateFolder& state, const ClockChip& clock);
void RestoreBatteryClock(const StateFolder& state, ClockChip& clock);

}  // namespace orvek::emulator
