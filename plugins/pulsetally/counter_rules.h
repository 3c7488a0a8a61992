// The checks of the counter wizard's number boxes: each refused value is told by its message and
// replaced as the wizard's pages say; and the wizard's entry point.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/common/plugin_exports.h"
#include "plugins/pulsetally/counter_table.h"

namespace orvek::pulsetally {

/// What a box holds after its check, and what was told about it.
struct Checked {
  std::int64_t value = 0;
  std::vector<std::string> told;
};

/// A number of a box with a fixed letter: within [low, high], else `message` and `fallback`.
ORVEK_PLUGIN_EXPORT Checked CheckNumber(std::string_view typed, std::int64_t low, std::int64_t high,
                                        std::int64_t fallback, std::string_view message);

/// The ranges' messages and the rules of the pages' fixed-letter boxes.
ORVEK_PLUGIN_EXPORT Checked CheckCounterRegister(std::string_view typed);
ORVEK_PLUGIN_EXPORT Checked CheckBit(std::string_view typed);
ORVEK_PLUGIN_EXPORT Checked CheckQuadratureInput(std::string_view typed);
/// 0 to 99: the Y outputs, and the X and Y inputs of a reset.
ORVEK_PLUGIN_EXPORT Checked CheckSmallIo(std::string_view typed);
ORVEK_PLUGIN_EXPORT Checked CheckRateRegister(std::string_view typed);

enum ValueKind : std::uint8_t { KindD = 0, KindR = 1, KindK = 2, KindAt = 3 };

/// A preset, reset or limit value of its kind: D below 1000 and even (not for a Rate limit), @
/// below 1000, K unsigned in mode 1 and signed in mode 2, R unchecked.
ORVEK_PLUGIN_EXPORT Checked CheckValue(std::uint8_t kind, std::string_view typed, bool signedMode,
                                       bool evenRegisters = true);

/// A letter typed into a value's letter box: the kind it stores and whether the value must be
/// set to 0; a letter other than D or K is told and gives D.
struct LetterChoice {
  std::uint8_t kind = KindD;
  bool clearsValue = false;
  std::optional<std::string> told;
};
ORVEK_PLUGIN_EXPORT LetterChoice ChooseValueLetter(std::string_view typed);

/// The text that shows a value of its kind: four digits for D and @, else the decimal, unsigned in
/// mode 1 and signed in mode 2.
ORVEK_PLUGIN_EXPORT std::string ValueText(std::uint8_t kind, std::int32_t value, bool signedMode);

/// Choosing a quadrature counter: its direction comes from X0001 for input 3, else from X0003.
ORVEK_PLUGIN_EXPORT void ChooseQuadrature(CounterEntry& entry);

/// Runs the main window on the working copy; true when it ended with OK.
using Wizard = std::function<bool(CounterTable& working)>;

/// The wizard on a copy of the table. On OK the inputs' entries replace the caller's; entry 0
/// is never written, and Cancel leaves the whole table as it was.
ORVEK_PLUGIN_EXPORT void Pulsetally(CounterTable* table, const Wizard& wizard);

}  // namespace orvek::pulsetally
