// The retentive data that the boards without battery-backed RAM save in flash when the power
// fails and before a download: a sector of two slots, used in turn. See docs/formats/flash.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/little_endian.h"

namespace orvek::formats {

/// The historical alarms that such a board keeps: 30 records of 18 bytes.
inline constexpr std::size_t kSavedHistoryRecords = 30;
inline constexpr std::size_t kSavedHistoryRecordBytes = 18;
/// The retentive counter registers, 256 to 355: bytes 512 to 711 of `CounterRegister`.
inline constexpr std::size_t kRetentiveCounterStart = 512;
inline constexpr std::size_t kRetentiveCounterBytes = 200;

/// One slot. It is programmed in the order of its fields, `check` last, so that a save which the
/// power cut short leaves a slot whose check does not match.
struct PowerDownSlot {
  static constexpr std::uint32_t kFree = 0xFFFFFFFF;

  std::uint8_t history[kSavedHistoryRecords * kSavedHistoryRecordBytes];
  Le16 historyCount;  ///< At most `kSavedHistoryRecords`.
  std::uint8_t counters[kRetentiveCounterBytes];
  Le16 historyNext;  ///< The record that the next alarm writes: below `kSavedHistoryRecords`.
  Le32 check;        ///< `SlotCheck` of the bytes before it.
  /// The application that the history's records belong to: its area's length word and check
  /// byte when the slot was saved. Written before `check`; erased in a slot of a firmware that
  /// did not keep them.
  Le32 applicationLength;
  std::uint8_t applicationCheck;
  std::uint8_t spare[0x320 - 0x2F1];

  /// A slot whose first word is erased has never been written since its sector was erased.
  bool Free() const {
    return history[0] == 0xFF && history[1] == 0xFF && history[2] == 0xFF && history[3] == 0xFF;
  }
};
static_assert(kIsRecordOf<PowerDownSlot, 0x320>);
static_assert(offsetof(PowerDownSlot, historyCount) == 0x21C);
static_assert(offsetof(PowerDownSlot, counters) == 0x21E);
static_assert(offsetof(PowerDownSlot, historyNext) == 0x2E6);
static_assert(offsetof(PowerDownSlot, check) == 0x2E8);
static_assert(offsetof(PowerDownSlot, applicationLength) == 0x2EC);

inline constexpr std::size_t kPowerDownSlots = 2;
/// The bytes of a slot that `check` covers.
inline constexpr std::size_t kPowerDownCheckedBytes = offsetof(PowerDownSlot, check);

/// The running sum of the covered bytes, continuing from `sum`.
constexpr std::uint16_t SlotSum(std::span<const std::uint8_t> bytes, std::uint16_t sum = 0) {
  for (const std::uint8_t byte : bytes) sum = static_cast<std::uint16_t>(sum + byte);
  return sum;
}

/// A marker in the high half, which neither erased nor half-programmed flash reads as, and the sum
/// of the covered bytes in the low half.
constexpr std::uint32_t SlotCheck(std::uint16_t sum) { return 0x5AFE0000u | sum; }

/// How a build decides whether its board saves at all, from the board descriptor in flash: the
/// address of a GPIO input register and a bit of it.
struct BoardDescriptor {
  std::uint32_t address = 0;
  std::uint32_t mask = 0;
  constexpr bool operator==(const BoardDescriptor&) const = default;
};

enum class PowerDownDecision : std::uint8_t {
  Never,       ///< The board has battery-backed RAM, or nothing to keep.
  Always,      ///< Whatever the descriptor says.
  Descriptor,  ///< Only a board whose descriptor is `saves`.
  /// Unless the descriptor is `never`: while the power-good input reads 1 at start.
  PowerGoodUnless,
};

struct PowerDownRule {
  PowerDownDecision decision = PowerDownDecision::Never;
  BoardDescriptor never;
  BoardDescriptor saves;
  std::uint32_t sector = 0;      ///< Flash address of the save sector; its slots follow each other.
  std::uint32_t descriptor = 0;  ///< Flash address of the board descriptor.
};

}  // namespace orvek::formats
