/*
 * Turns the text of the wizard's number boxes into values, and gives back the messages for
 * whatever is out of range instead of showing them. ValueOf does the reading for every check;
 * CheckNumber serves the boxes with one fixed range, CheckValue those whose range depends on the
 * letter. Pulsetally runs the wizard on a copy of the table, so edits reach the caller only on OK.
 */
#include "plugins/pulsetally/counter_rules.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace orvek::pulsetally {
namespace {

constexpr char kDOrK[] = "Invalid Entry.\nValid Entry:- D or K";
constexpr char kRegisterEntry[] = "Invalid Entry.\nValid Entry:- 0000 to 0999";
constexpr char kEvenRegister[] = "Select only Even value of Data Register";
constexpr char kUnsignedEntry[] = "Invalid Entry.\nValid Entry:- 0 to 4294967295";
constexpr char kSignedEntry[] = "Invalid Entry.\nValid Entry:- -2147483648 to 2147483647";

/// The value of a box's text, a leading minus allowed; far past any range for a text too long.
std::int64_t ValueOf(std::string_view typed) {
  std::int64_t value = 0;
  bool negative = false;
  std::size_t at = 0;
  if (!typed.empty() && typed[0] == '-') {
    negative = true;
    at = 1;
  }
  for (; at < typed.size(); ++at) {
    if (std::isdigit(static_cast<unsigned char>(typed[at])) == 0) break;
    // The cap keeps a long text from overflowing, as each step starts from at most
    // 100,000,000,000, far above every range. Reading stops at the first character that is not a
    // digit: 12a3 gives 12, and an empty text 0.
    value = std::min<std::int64_t>(value * 10 + (typed[at] - '0'), 100'000'000'000LL);
  }
  return negative ? -value : value;
}

}  // namespace

Checked CheckNumber(std::string_view typed, std::int64_t low, std::int64_t high,
                    std::int64_t fallback, std::string_view message) {
  const std::int64_t value = ValueOf(typed);
  if (value >= low && value <= high) return {value, {}};
  return {fallback, {std::string(message)}};
}

Checked CheckCounterRegister(std::string_view typed) {
  return CheckNumber(typed, 0, 177, 0, "Invalid Entry.\nValid Range:- 0000 to 0177");
}

Checked CheckBit(std::string_view typed) {
  return CheckNumber(typed, 0, 4999, 0, "Invalid Entry.\nValid Range:- 0000 to 4999");
}

// An empty box reads 0, which is below 1, so it is told and gives 1.
Checked CheckQuadratureInput(std::string_view typed) {
  return CheckNumber(typed, 1, 4, 1, "Invalid Entry.\nValid Range:- X0001 to X0004");
}

Checked CheckSmallIo(std::string_view typed) {
  return CheckNumber(typed, 0, 99, 0, "Invalid Entry.\nValid Range:- 0000 to 0099");
}

Checked CheckRateRegister(std::string_view typed) {
  return CheckNumber(typed, 0, 999, 0, kRegisterEntry);
}

// Both D messages can come at once: 1001 is too large and odd. Any message sets the value to 0.
Checked CheckValue(std::uint8_t kind, std::string_view typed, bool signedMode, bool evenRegisters) {
  const std::int64_t value = ValueOf(typed);
  Checked checked{value, {}};
  switch (kind) {
    case KindD:
      if (value >= 1000 || value < 0) checked.told.push_back(kRegisterEntry);
      if (evenRegisters && value % 2 != 0) checked.told.push_back(kEvenRegister);
      break;
    case KindAt:
      if (value >= 1000 || value < 0) checked.told.push_back(kRegisterEntry);
      break;
    case KindK:
      if (!signedMode && (value < 0 || value > 4294967295LL))
        checked.told.push_back(kUnsignedEntry);
      if (signedMode && (value < -2147483648LL || value > 2147483647LL)) {
        checked.told.push_back(kSignedEntry);
      }
      break;
    default:
      break;
  }
  if (!checked.told.empty()) checked.value = 0;
  return checked;
}

// Compares capitals only, so the caller must convert the text first.
LetterChoice ChooseValueLetter(std::string_view typed) {
  if (typed == "D") return {KindD, false, std::nullopt};
  if (typed == "K") return {KindK, false, std::nullopt};
  return {KindD, true, std::string(kDOrK)};
}

std::string ValueText(std::uint8_t kind, std::int32_t value, bool signedMode) {
  if (kind == KindD || kind == KindAt) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
  }
  // The cast undoes the storing of an unsigned value in 32 signed bits: a stored -1 shows
  // 4294967295 in mode 1.
  return signedMode ? std::to_string(value) : std::to_string(static_cast<std::uint32_t>(value));
}

void ChooseQuadrature(CounterEntry& entry) {
  entry.counterType = 1;
  entry.directionFromInput = 1;
  entry.directionInput = entry.inputA == 3 ? 1 : 3;
}

void Pulsetally(CounterTable* table, const Wizard& wizard) {
  if (table == nullptr || !wizard) return;
  CounterTable working = *table;
  if (!wizard(working)) return;
  // Entry 0 is skipped even if the wizard changed it in its copy.
  std::copy(working.begin() + 1, working.end(), table->begin() + 1);
}

}  // namespace orvek::pulsetally
