/*
 * Two slots lie one after the other in a single flash sector and are filled in turn.
 * GetPowerDownSavedData reads them once at start-up, copies the newer good one into savedHistory
 * and the ladder's counter registers, and leaves the address for this run's save in writeSlot.
 * PowerDownSave and PowerFailSave both end in the same write, which uses that address up. The
 * counters come back from any complete slot, while the history comes back only if the application
 * still matches.
 */
#include "firmware/common/power_down.h"

#include <initializer_list>
#include <span>

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/variant.h"

namespace orvek::firmware {

SavedHistory savedHistory;

namespace {

using formats::PowerDownDecision;
using formats::PowerDownSlot;

// No slot may lie at flash address 0, because that value means that there is nothing to write.
constexpr std::uint32_t kNoSlot = 0;

/// The flash address that this run's save writes, or `kNoSlot`.
std::uint32_t writeSlot = kNoSlot;

std::uint32_t SlotAddress(unsigned slot) {
  return ThisBuild().powerDown.sector + slot * std::uint32_t{sizeof(PowerDownSlot)};
}

// Nothing is copied here, so Restore has to finish reading through the reference before the sector
// is erased.
const PowerDownSlot& SlotAt(std::uint32_t address) {
  return *reinterpret_cast<const PowerDownSlot*>(board::Flash(address));
}

// A free slot is ruled out first. Otherwise the sum over the leading checked bytes must give the
// stored check, which PowerFailSave programs last.
bool Complete(const PowerDownSlot& slot) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&slot);
  return !slot.Free() &&
         slot.check ==
             formats::SlotCheck(formats::SlotSum({bytes, formats::kPowerDownCheckedBytes}));
}

// Built byte by byte, low byte first, so the address needs no alignment: 78 56 34 12 reads as
// 0x12345678.
std::uint32_t ReadWord(std::uint32_t address) {
  const std::uint8_t* bytes = board::Flash(address);
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

// A view of the live registers: Restore writes the ladder's counters through it, and a save reads
// them as they stand at that moment.
std::span<std::uint8_t> RetentiveCounters() {
  return std::span(LadderMemory().CounterRegister)
      .subspan(formats::kRetentiveCounterStart, formats::kRetentiveCounterBytes);
}

/// The application area's length word and check byte as the flash holds them now.
struct ApplicationIdentity {
  std::uint32_t length;
  std::uint8_t check;
};
ApplicationIdentity CurrentApplication() {
  const std::uint32_t trailer = ThisBuild().flash->application.TrailerAddress();
  return {ReadWord(trailer), *board::Flash(trailer + 4)};
}

/// The history's records name alarms by offsets into the application that was there when they
/// were saved: after a download of another one they would name whatever lies there now. A slot
/// of a firmware that kept no identity keeps its history.
bool HistoryBelongsHere(const PowerDownSlot& slot) {
  const std::uint32_t length = slot.applicationLength;
  if (length == PowerDownSlot::kFree && slot.applicationCheck == 0xFF) return true;
  const ApplicationIdentity now = CurrentApplication();
  return length == now.length && slot.applicationCheck == now.check;
}

void Restore(const PowerDownSlot& slot) {
  const std::span<std::uint8_t> counters = RetentiveCounters();
  for (std::size_t i = 0; i < counters.size(); ++i) counters[i] = slot.counters[i];
  if (!HistoryBelongsHere(slot)) {
    savedHistory = {};
    return;
  }
  // The slot holds the records as one run of bytes: with 18-byte records, byte 40 goes to record
  // 2, byte 4.
  for (std::size_t i = 0; i < sizeof slot.history; ++i) {
    savedHistory
        .records[i / formats::kSavedHistoryRecordBytes][i % formats::kSavedHistoryRecordBytes] =
        slot.history[i];
  }
  const std::uint16_t count = slot.historyCount, next = slot.historyNext;
  // Both values are brought into range, since next is an index into the ring and one past the end
  // would reach beyond the records.
  savedHistory.count = static_cast<std::uint16_t>(
      count < formats::kSavedHistoryRecords ? count : formats::kSavedHistoryRecords);
  savedHistory.next = static_cast<std::uint16_t>(
      next < formats::kSavedHistoryRecords ? next : formats::kSavedHistoryRecords - 1);
}

/// Restores the first of the slots that is complete.
void RestoreFirstComplete(std::initializer_list<unsigned> slots) {
  // The caller lists the slots newest first; if none is complete, the counters and the history
  // stay untouched.
  for (const unsigned slot : slots) {
    if (Complete(SlotAt(SlotAddress(slot)))) {
      Restore(SlotAt(SlotAddress(slot)));
      return;
    }
  }
}

struct Field {
  std::uint32_t offset;
  std::span<const std::uint8_t> bytes;
};

}  // namespace

bool CheckPowerDownSave() {
  const formats::PowerDownRule& rule = ThisBuild().powerDown;
  const formats::BoardDescriptor descriptor = {ReadWord(rule.descriptor),
                                               ReadWord(rule.descriptor + 4)};
  switch (rule.decision) {
    case PowerDownDecision::Never:
      return false;
    case PowerDownDecision::Always:
      return true;
    case PowerDownDecision::Descriptor:
      return descriptor == rule.saves && descriptor != rule.never;
    // The descriptor is compared first, so the power-good input is read only on boards that it
    // does not exclude.
    case PowerDownDecision::PowerGoodUnless:
      return descriptor != rule.never && board::PowerGood();
  }
  return false;
}

void GetPowerDownSavedData() {
  writeSlot = kNoSlot;
  if (!CheckPowerDownSave()) return;
  const bool firstFree = SlotAt(SlotAddress(0)).Free();
  const bool secondFree = SlotAt(SlotAddress(1)).Free();
  if (firstFree) {
    writeSlot = SlotAddress(0);
  } else if (secondFree) {
    RestoreFirstComplete({0});
    writeSlot = SlotAddress(1);
  } else {
    // Slot 1 is the later save, and slot 0 stands in if that one was cut short. The restore must
    // precede the erase, which wipes both. If the erase fails, writeSlot stays kNoSlot and this
    // run saves nothing.
    RestoreFirstComplete({1, 0});
    if (board::EraseFlashBlock(ThisBuild().powerDown.sector)) writeSlot = SlotAddress(0);
  }
}

void PowerDownSave() {
  if (!CheckPowerDownSave()) {
    // Dropping the slot here also keeps a later PowerFailSave from writing.
    writeSlot = kNoSlot;
    return;
  }
  PowerFailSave();
}

void PowerFailSave() {
  const std::uint32_t slot = writeSlot;
  // Given up before the first byte is programmed, so that even after a failed write no later call
  // programs the same slot again.
  writeSlot = kNoSlot;
  if (slot == kNoSlot) return;
  const ApplicationIdentity application = CurrentApplication();
  const std::uint8_t identity[5] = {std::uint8_t(application.length),
                                    std::uint8_t(application.length >> 8),
                                    std::uint8_t(application.length >> 16),
                                    std::uint8_t(application.length >> 24), application.check};
  board::UnProtectFlash();
  const std::uint16_t count = savedHistory.count, next = savedHistory.next;
  const std::uint8_t countBytes[2] = {std::uint8_t(count), std::uint8_t(count >> 8)};
  const std::uint8_t nextBytes[2] = {std::uint8_t(next), std::uint8_t(next >> 8)};
  const Field fields[] = {
      {offsetof(PowerDownSlot, history),
       {&savedHistory.records[0][0], sizeof savedHistory.records}},
      {offsetof(PowerDownSlot, historyCount), countBytes},
      {offsetof(PowerDownSlot, counters), RetentiveCounters()},
      {offsetof(PowerDownSlot, historyNext), nextBytes},
  };
  std::uint16_t sum = 0;
  // The sum carries on from field to field and must equal the one that Complete takes over the
  // checked bytes in one run. A failed write returns before the check is written, which leaves the
  // slot incomplete.
  for (const Field& field : fields) {
    if (!board::ProgramFlash(slot + field.offset, field.bytes)) return;
    sum = formats::SlotSum(field.bytes, sum);
  }
  // The identity is not added to the sum, but it goes in before the check, so a slot whose check
  // was written by this save also has its identity.
  if (!board::ProgramFlash(slot + offsetof(PowerDownSlot, applicationLength), identity)) return;
  const std::uint32_t check = formats::SlotCheck(sum);
  const std::uint8_t checkBytes[4] = {std::uint8_t(check), std::uint8_t(check >> 8),
                                      std::uint8_t(check >> 16), std::uint8_t(check >> 24)};
  board::ProgramFlash(slot + offsetof(PowerDownSlot, check), checkBytes);
}

}  // namespace orvek::firmware
