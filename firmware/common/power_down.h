// The retentive data of the boards without battery-backed RAM: the historical alarms and the
// retentive counters go into a slot of flash when the power fails and before a download, and come
// back at the next start. A start chooses the slot that the run may write, so that a run saves at
// most once; a save writes its slot's check last, and a start restores only a slot whose check
// holds, so that a save cut short never comes back.
#pragma once

#include <cstdint>

#include "formats/power_down.h"

namespace orvek::firmware {

/// The historical alarms as these boards keep them in RAM: the alarm history's ring of their
/// 18-byte records, which these boards give the history as its memory.
struct SavedHistory {
  std::uint16_t next;   ///< The record that the next alarm writes, below `kSavedHistoryRecords`.
  std::uint16_t count;  ///< At most `kSavedHistoryRecords`.
  std::uint8_t records[formats::kSavedHistoryRecords][formats::kSavedHistoryRecordBytes];
};
static_assert(sizeof(SavedHistory) ==
              4 + formats::kSavedHistoryRecords * formats::kSavedHistoryRecordBytes);
extern SavedHistory savedHistory;

/// Whether this board saves its retentive data, by the build's rule and the board descriptor.
bool CheckPowerDownSave();

/// Once a start, before the ladder's data are used: restores the newest complete slot, if any,
/// and chooses the slot that the next save writes (after erasing the sector when both are used).
void GetPowerDownSavedData();

/// Writes the retentive data into the slot that the start chose; does nothing a second time, or
/// when the board does not save.
void PowerDownSave();

/// The same from the power-fail interrupt, which the start armed only where the board saves: it
/// asks no input again, since the power-good input that some boards' rule reads is low by then.
/// Its flash writes run from RAM.
void PowerFailSave();

}  // namespace orvek::firmware
