// The high-speed inputs of a panel with built-in I/O as the configuration program hands them to
// the counter wizard: five entries of 316 bytes whose layout both sides share. Entry 0 is not an
// input; entries 1 to 4 are X0001 to X0004, each an interrupt input or a counter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvek::pulsetally {

inline constexpr int kEntries = 5;
inline constexpr int kInputs = 4;
inline constexpr int kPresets = 4;
/// A ladder block's name of up to 20 characters and its terminator.
using BlockField = std::array<char, 21>;

enum Mode : std::uint8_t { InterruptOnly = 0, CounterWithRate = 1, HighSpeed = 2 };

struct CounterEntry {
  std::uint8_t mode = InterruptOnly;
  std::uint8_t interruptEnabled = 0;
  std::uint8_t interruptTransition = 0;  ///< 0 falling.
  BlockField interruptBlock = {};
  std::uint8_t counterEnabled = 0;
  std::uint8_t presetCount = 1;
  std::uint8_t counterType = 0;  ///< 0 normal, 1 quadrature.
  std::uint8_t unused27 = 0;
  std::int32_t counterRegister = 0;
  std::uint8_t directionFromInput = 0;  ///< 1 when the direction input is an X input.
  std::uint8_t directionType = 0;       ///< 0 up, 1 down.
  std::int32_t directionOutput = 0;
  std::int32_t inputA = 0;
  std::int32_t directionInput = 0;
  std::int32_t alarmBit = 0;
  std::array<std::int32_t, kPresets> presetOutput = {};
  std::array<std::uint8_t, kPresets> presetOutputKind = {};  ///< 0 B, 1 Y.
  std::array<std::uint8_t, kPresets> presetValueKind = {};   ///< 0 D, 1 R, 2 K, 3 @.
  std::array<std::int32_t, kPresets> presetValue = {};
  std::array<BlockField, kPresets> fromHigherBlock = {};
  std::array<BlockField, kPresets> fromLowerBlock = {};
  BlockField resetBlock = {};
  std::uint8_t rateEnabled = 0;
  std::uint8_t unused282 = 0;
  std::int32_t rateRegister = 0;
  std::uint8_t timeSpan = 0;  ///< 0 3 s, 1 1 s, 2 100 ms, 3 10 ms.
  std::uint8_t alarmEnabled = 0;
  std::uint8_t alarmType = 0;  ///< 0 low and high, 1 hysteresis.
  std::uint8_t limitKind = 0;  ///< 0 D, 1 R, 2 K.
  std::int32_t limit = 0;
  std::uint8_t lowKind = 0;
  std::int32_t low = 0;
  std::int32_t resetInput = 0;
  std::uint8_t resetInputKind = 0;  ///< 0 B, 1 X, 2 Y.
  std::uint8_t resetValueKind = 0;  ///< 0 D, 1 R, 2 K.
  std::int32_t resetValue = 0;

  bool operator==(const CounterEntry&) const = default;
};
static_assert(sizeof(CounterEntry) == 316);
static_assert(offsetof(CounterEntry, counterRegister) == 28 &&
              offsetof(CounterEntry, directionOutput) == 36 &&
              offsetof(CounterEntry, presetOutput) == 52 &&
              offsetof(CounterEntry, presetValue) == 76 &&
              offsetof(CounterEntry, fromHigherBlock) == 92 &&
              offsetof(CounterEntry, fromLowerBlock) == 176 &&
              offsetof(CounterEntry, resetBlock) == 260 &&
              offsetof(CounterEntry, rateRegister) == 284 && offsetof(CounterEntry, limit) == 292 &&
              offsetof(CounterEntry, low) == 300 && offsetof(CounterEntry, resetInput) == 304 &&
              offsetof(CounterEntry, resetValue) == 312);

using CounterTable = std::array<CounterEntry, kEntries>;

}  // namespace orvek::pulsetally
