#include <cstddef>

#include "firmware/common/board.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/flash_blocks.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/logger_pages.h"
#include "firmware/common/touch.h"
#include "firmware/common/variant.h"

extern "C" {
/// 0 after a clear; 1 after a transfer that left the flash full with the stop action.
unsigned char EventFlashStatus = 0;
/// 1 while a transfer copies the page, when nothing else may write into it.
volatile unsigned char RtoF = 0;
unsigned char SectPtr = 0;
}

namespace orvek::firmware::logger {

using namespace pages;

namespace pages {

/// Sets up a state that battery RAM did not keep, and keeps the flash pointer inside the area
/// that the application gives the logger now, so that no transfer writes outside it. A state kept
/// for another size code starts the area again from its start.
void CheckState() {
  LoggerState& state = *State();
  const Area area = FlashArea();
  if (state.valid != LoggerState::kValid) {
    auto* words = reinterpret_cast<volatile std::uint32_t*>(&state);
    for (std::size_t i = 0; i < sizeof(LoggerState) / 4; ++i) words[i] = 0;
    state.FlashlogPtr = area.start;
    state.LastFlashWritten = area.start;
    state.Groupoffset = kPageWords;
    ClearPageAndPositions();
    state.valid = LoggerState::kValid;
  }
  const std::uint32_t page = state.FlashlogPtr - area.start;
  const bool inArea =
      state.FlashlogPtr >= area.start && state.FlashlogPtr <= area.end && page % kPageBytes == 0;
  // Between transfers the directory stands where the pointer does: its next row at the pointer's
  // units from the start, or every unit used at the end. A state that disagrees was kept for an
  // area of another size code, and its rows describe pages that are not this area's.
  const bool idle = static_cast<Phase>(state.phase) == Phase::Idle;
  const bool rowsAgree = state.FlashlogPtr == area.end
                             ? state.Max_Gr_Offset_Var == area.units
                             : state.Cur_Gr_Offset_Var == page / kUnitBytes;
  if (!inArea || (idle && !rowsAgree)) {
    state.FlashlogPtr = area.start;
    state.LastFlashWritten = area.start;
    state.Cur_Gr_Offset_Var = 0;
    state.Max_Gr_Offset_Var = 0;
    for (std::uint32_t& word : state.Groupoffsettemp) word = 0;
  }
  if (state.Cur_Gr_Offset_Var > LoggerState::kDirectoryPositions) state.Cur_Gr_Offset_Var = 0;
  if (state.Groupoffset != kPageWords && state.Groupoffset != kPageWords / 2 &&
      state.Groupoffset != kPageWords / 4) {
    state.Groupoffset = kPageWords / 4;
  }
}

// A transfer in three steps, each of which start-up can repeat after a power cut.

bool CopyPage() {
  const LoggerState& state = *State();
  const std::uint32_t block = FlashBlockSize();
  const std::uint8_t* page = board::LoggerRam();
  bool copied = true;
  SectPtr = 0;
  for (std::uint32_t offset = 0; offset < kPageBytes; offset += block) {
    board::ToggleWdi();
    copied = board::EraseFlashBlock(state.target + offset) && copied;
    board::ToggleWdi();
    copied = board::ProgramFlash(state.target + offset, {page + offset, block}) && copied;
    ++SectPtr;
  }
  return copied;
}

void CommitPage() {
  LoggerState& state = *State();
  const Area area = FlashArea();
  for (int g = 0; g < kGroups; ++g)
    state.Groupoffsettemp[state.row + g + 1] = state.LogRecordPtr[g] * 2;
  state.Cur_Gr_Offset_Var = state.row + 4;
  if (state.Cur_Gr_Offset_Var > state.Max_Gr_Offset_Var)
    state.Max_Gr_Offset_Var = state.Cur_Gr_Offset_Var;
  if (state.Max_Gr_Offset_Var > area.units) state.Max_Gr_Offset_Var = area.units;
  state.FlashlogPtr = state.target + kPageBytes;
  state.LastFlashWritten = state.FlashlogPtr;
  Barrier();
  state.phase = static_cast<std::uint32_t>(Phase::Clearing);
  Barrier();
}

void ClearCopiedPage() {
  ClearPageAndPositions();
  Barrier();
  State()->phase = static_cast<std::uint32_t>(Phase::Idle);
  Barrier();
}

/// A copy that the flash refused: the page and its records stay in RAM, the directory and the
/// pointers stay where they were, and the flash counts as full.
void KeepFailedPage() {
  Barrier();
  State()->phase = static_cast<std::uint32_t>(Phase::Idle);
  Barrier();
  SetStatus(kFull, kNotFull);
}

/// Repeats what a power cut broke off: a copy from its start, or the clearing after it.
void FinishTransfer() {
  LoggerState& state = *State();
  const Area area = FlashArea();
  const auto phase = static_cast<Phase>(state.phase);
  if (phase == Phase::Copying) {
    const bool inArea = state.target >= area.start && state.target + kPageBytes <= area.end &&
                        state.row + 4 <= LoggerState::kDirectoryPositions;
    if (!inArea || !FlashKnown()) {
      state.phase = static_cast<std::uint32_t>(Phase::Idle);
      return;
    }
    RtoF = 1;
    if (CopyPage()) {
      CommitPage();
      ClearCopiedPage();
    } else {
      KeepFailedPage();
    }
    RtoF = 0;
  } else if (phase == Phase::Clearing) {
    ClearCopiedPage();
  } else if (phase != Phase::Idle) {
    state.phase = static_cast<std::uint32_t>(Phase::Idle);
  }
}

/// Opens the groups again in the fresh page, each as its type starts.
void ReopenAfterTransfer() {
  for (int g = 0; g < Loggroups; ++g) {
    LogGroupInfo& group = LogInfo[g];
    switch (group.type) {
      case GroupType::Continuous:
        Open(g);
        break;
      case GroupType::DailyWindow:
        group.active = 0;
        break;
      case GroupType::ByTasks:
        if (group.started) Open(g);
        break;
      case GroupType::WhileSystemBit:
        group.active = 0;
        break;
      case GroupType::PrintSnapshot:
        // A group that logs across the transfer goes on in a new page of its own.
        if (group.active) Store_Header(g);
        break;
      default:
        break;
    }
  }
}

}  // namespace pages

namespace {

bool TakeGo() {
  if (ClearMemOk != Guard::Go) return false;
  ClearMemOk = Guard::Spent;
  return true;
}

}  // namespace

bool Clear_Memory() {
  if (!TakeGo() || State() == nullptr) return false;
  CheckState();
  if (!FlashKnown()) {
    SetStatus(kFull, kNotFull);
    return false;
  }
  LoggerState& state = *State();
  board::SetBuzzer(false);
  EventFlashStatus = 0;
  SetStatus(kNotFull, 0);
  RtoF = 1;
  const Area area = FlashArea();
  state.phase = static_cast<std::uint32_t>(Phase::Idle);
  state.Cur_Gr_Offset_Var = 0;
  state.Max_Gr_Offset_Var = 0;
  for (std::uint32_t& word : state.Groupoffsettemp) word = 0;
  ClearPageAndPositions();
  state.FlashlogPtr = area.start;
  const bool erased = EraseFlashRange(area.start, area.end);
  state.LastFlashWritten = area.start;
  RtoF = 0;
  FlashStatus();
  // Reading the configuration again forgets which groups the tasks started; the clear keeps it,
  // so that those groups log again in the empty area.
  std::uint8_t started[kGroups];
  for (int g = 0; g < kGroups; ++g) started[g] = LogInfo[g].started;
  ReadLoggerInfo();
  for (int g = 0; g < kGroups; ++g) {
    if (LogInfo[g].type == GroupType::ByTasks) LogInfo[g].started = started[g];
  }
  if (ThisBuild().loggerClearEmptiesKeys) {
    for (volatile std::uint32_t& entry : KeyBuffer.entries) entry = kNoKey;
    for (volatile std::uint32_t& entry : touch::KeyBufferIntrBased.entries) entry = touch::kLifted;
  }
  return erased;
}

bool TrRAMtoFLASH() {
  if (!TakeGo() || State() == nullptr) return false;
  LoggerState& state = *State();
  if (!FlashKnown()) {
    // Nothing can be written: the page stays, and the flash counts as full.
    SetStatus(kFull, kNotFull);
    return false;
  }
  RtoF = 1;
  CompletePrevPage();
  const Area area = FlashArea();
  if (state.Cur_Gr_Offset_Var + 4 > area.units) state.Cur_Gr_Offset_Var = 0;
  std::uint32_t target = state.FlashlogPtr;
  if (target + kPageBytes > area.end) {
    if (FlashFullAction == 0) {
      for (LogGroupInfo& group : LogInfo) group.active = 0;
      RtoF = 0;
      FlashStatus();
      return false;
    }
    target = area.start;
    state.Cur_Gr_Offset_Var = 0;
  } else {
    SetStatus(0, kFull);
  }
  state.target = target;
  state.row = state.Cur_Gr_Offset_Var;
  Barrier();
  state.phase = static_cast<std::uint32_t>(Phase::Copying);
  Barrier();
  const bool copied = CopyPage();
  if (copied) {
    CommitPage();
    ClearCopiedPage();
  } else {
    // The page stays whole; its groups go on in the room it has left, and the next transfer
    // tries again.
    KeepFailedPage();
  }
  RtoF = 0;
  FlashStatus();
  if (copied && FullAndStop()) {
    for (LogGroupInfo& group : LogInfo) group.active = 0;
    state.Max_Gr_Offset_Var = area.units;
    state.Cur_Gr_Offset_Var = 0;
    EventFlashStatus = 1;
  } else {
    EventFlashStatus = 0;
    ReopenAfterTransfer();
    for (int g = 0; g < Loggroups; ++g) {
      if (LogInfo[g].type == GroupType::DailyWindow) Checktimings(g);
      if (LogInfo[g].type == GroupType::WhileSystemBit) Checkbittask(g);
    }
  }
  return copied;
}

}  // namespace orvek::firmware::logger
