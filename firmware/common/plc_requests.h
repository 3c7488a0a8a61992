// A task's requests on a PLC: a write queued on its port's command entry, a value fetched from the
// PLC at once, and the copies of register blocks between PLCs, the panel's registers and the
// clock. A task waits while the port's entry is busy, keeping the PC link alive, and gives up when
// the node is not attached or the port does not serve it in time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "firmware/common/application_reader.h"
#include "formats/task_records.h"

namespace orvek::firmware {

/// How a port's values travel: per port, from the application's header at power-on.
struct PortFormats {
  bool byteSwap = false;          ///< The two bytes of every register change places.
  bool floatWordOrder = false;    ///< A float's high word travels first, for the drivers that ask.
  bool integerWordOrder = false;  ///< A 32-bit integer's high word travels first.
};
extern PortFormats portFormats[3];

/// Loads the three ports' formats from the header.
void LoadPortFormats();

/// The longest wait for a port's entry or answer, in 10-ms steps, when the port never answers.
inline constexpr std::uint32_t kCommandWaitSteps = 500;

/// Whether a node is attached on a PLC port (1 to 3).
bool NodePresent(int port, std::uint16_t node);

/// Whether a tag lies in a PLC, so that its value goes through the port's command entry: not in
/// the panel's memory, nor in the own area of a port on which the panel is slave.
bool IsPlcTag(const FoundTag& tag);

/// Queues the write of a value of the tag's width (two bytes for a coil or a bit's register).
/// False when nothing was queued: the node is not attached, or the port stayed busy.
bool SendPortCommand(const FoundTag& tag, std::uint32_t value, bool isFloat);

/// Reads a tag's value from its PLC now. Empty when the node is not attached, the port did not
/// answer in time, or the answer could not be used.
std::optional<std::uint32_t> SendEntryToCMDQ(const FoundTag& tag, bool isFloat);

/// Writes a tag wherever it lies: the panel's memory, a node that the panel serves, or a PLC
/// through its port (a bit of a PLC register is read first, so that its other bits stay). False
/// when nothing was written, as for the screen register while the screen engine refuses it
/// (`ScreenChangesAllowed`).
bool WriteTagValue(const FoundTag& tag, std::uint32_t value, bool isFloat = false);

/// Writes registers from a tag's on: the panel's memory, or a PLC's in block requests.
bool WriteTagWords(const FoundTag& tag, std::span<const std::uint16_t> words);

/// Writes `number` into the digits of a PLC address text, from the right, skipping what is not
/// a digit; for the drivers that address in hexadecimal, as 8 digits after the first character.
void SetAddressNumber(std::span<char> text, std::uint32_t number, std::uint8_t plcCode);
/// The number that an address text's digits give, read as `SetAddressNumber` writes it.
std::uint32_t AddressTextNumber(std::string_view text, std::uint8_t plcCode);

/// The block copies. Each does nothing when its tags name nothing the panel can reach.
void CopyPLCBlkToRecipe(const formats::PlcBlockTask& task);
void CopyRecipeToPLCBlk(const formats::PanelBlockTask& task);
/// Copies hour, minute, second, date, month, year and day of week into seven PLC registers, at
/// most once in each period (0: on every call).
void CopyRTCToPLCBlk(const formats::ClockCopyTask& task);

/// Forgets the clock copy's period, as a restart does.
void ResetClockCopy();

}  // namespace orvek::firmware
