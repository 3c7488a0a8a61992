#include "firmware/common/data_logger.h"

#include <cstddef>

#include "firmware/common/application_area.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/event_logger.h"
#include "firmware/common/flash_blocks.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/logger_pages.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/tag_values.h"
#include "firmware/common/touch.h"
#include "firmware/common/variant.h"
#include "formats/application_header.h"
#include "formats/flash_map.h"
#include "formats/little_endian.h"
#include "formats/logged_data.h"
#include "formats/logger_records.h"
#include "formats/pc_link.h"

extern "C" {

// The printing of logged data, for a build that links no printing object.
[[gnu::weak]] unsigned char PrintStatus[10] = {};
[[gnu::weak]] unsigned char StopPrinting = 0;
[[gnu::weak]] unsigned char LogPrint1 = 0;
[[gnu::weak]] unsigned char LogPrint2 = 0;
[[gnu::weak]] void PrintLogData(std::uint8_t, std::uint8_t) {}
[[gnu::weak]] void StopLogDataPrinting(std::uint8_t) {}
// The event logger, for a build that links none.
[[gnu::weak]] unsigned char EventLoggerDefined = 0;
}

namespace orvek::firmware {

namespace board {
// A board without a logger keeps no room for its state.
[[gnu::weak]] std::span<std::uint8_t> LoggerStateMemory() { return {}; }
}  // namespace board

namespace logger {

LogGroupInfo LogInfo[kGroups];
std::uint8_t Loggroups = 0;
std::uint8_t FlashFullAction = 0;
std::uint16_t Recordgaps = 2;

namespace {

/// A group this close to the end of its part asks for a transfer: room for its next record.
constexpr std::uint32_t kTransferMargin = 150;
constexpr std::uint32_t kStartMargin = 300;

constexpr unsigned kFillByte = 4;
constexpr std::uint8_t kClockError = 0x04;
constexpr unsigned kPrintRequestCoil = 18;
constexpr unsigned kFirstGroupCoil = 28;

constexpr std::uint8_t kUnknownBit = 2;
constexpr std::uint8_t kFlagPowerOn = formats::LoggedPageHead::kAfterPowerOn;
constexpr std::uint8_t kFlagTagError = formats::LoggedPageHead::kAfterTagError;

/// What the logger keeps outside battery RAM, and loses at a power cut.
struct RunState {
  bool printingMode = false;
  bool firstlog = false;
  bool powerOnLog = false;
  bool tagErrorLog = false;
  bool commErrorLog = false;
  bool flashClearWait = false;
  bool rtoFWait = false;
  bool changeOver = false;
  std::uint8_t prevError = 0;
  bool clockKnown = false;
  std::uint8_t lastYear = 0, lastMonth = 0, lastDay = 0;
  std::uint32_t lastTime = 0;
  std::uint32_t clockSecond = 0;
  bool clockError = false;
  bool eventsAllowed = false;
  /// The clock as the last check read it: day, month, year, hour, minute, second. The event
  /// pages take their time from it, since the tick may not talk to the clock chip.
  std::uint8_t stamp[6] = {};
  std::uint32_t EventLoggerBitAddress[kGroups] = {};  ///< Offsets in the section; 0 for none.
  std::uint8_t Edge[kGroups] = {};
  std::uint8_t eventState[kGroups] = {};  ///< The bit's last value, or `kUnknown`.
  /// An edge whose page could not be written yet (a transfer or a clear ran), and its time.
  bool edgePending[kGroups] = {};
  std::uint32_t edgeAt[kGroups] = {};
  std::uint32_t printParts = 0;
};
RunState run;

}  // namespace

namespace pages {

std::span<const std::uint8_t> Section() {
  const formats::ApplicationHeader& header = ApplicationHeader();
  if (header.SectionLength(formats::Section::Logger) <= formats::kLoggerHeadSize) return {};
  return header.SectionBytes(formats::Section::Logger);
}

std::uint8_t SectionByte(std::uint32_t offset) {
  const std::span<const std::uint8_t> section = Section();
  return offset < section.size() ? section[offset] : 0;
}

const formats::TagReference* SectionTag(std::uint32_t offset) {
  const std::span<const std::uint8_t> section = Section();
  if (offset == 0 || offset + sizeof(formats::TagReference) > section.size()) return nullptr;
  return &formats::RecordAt<formats::TagReference>(section.data() + offset);
}

/// Other codes act as 0.
std::uint8_t SizeCodeOf(std::uint8_t code) { return code < formats::kLoggerSizeCodes ? code : 0; }

std::uint16_t* Group1Start() { return reinterpret_cast<std::uint16_t*>(board::LoggerRam()); }

std::uint8_t* Status() { return LadderMemory().Sys_Reg_Arry; }

void SetStatus(std::uint8_t set, std::uint8_t clear) {
  Status()[kStatusByte] = static_cast<std::uint8_t>((Status()[kStatusByte] & ~clear) | set);
  Status()[kStatusByte + 1] = 0;
}

Area FlashArea() {
  const formats::FlashMap& map = *ThisBuild().flash;
  // An unknown code gives no area at all: nothing is erased or written.
  const std::uint32_t size =
      loggerSizeCode < formats::kLoggerSizeCodes ? map.loggerSizes[loggerSizeCode] : 0;
  return {.start = map.loggerEnd - size, .end = map.loggerEnd, .units = size / kUnitBytes};
}

namespace {

/// Whether the application downloaded last reaches into the log area. Orvek32 leaves the area
/// free only when a group has channels, so an application of a logger without them may run on
/// into it, and clearing or filling the area would erase its end.
bool AreaHoldsApplication(const Area& area) {
  const formats::FlashArea& application = ThisBuild().flash->application;
  if (!application.hasTrailer) return false;
  const std::uint32_t length =
      formats::RecordAt<formats::AreaTrailer>(board::Flash(application.TrailerAddress())).length;
  return length <= application.Capacity() && application.start + length > area.start;
}

}  // namespace

bool FlashKnown() {
  const Area area = FlashArea();
  return FlashBlockSize() != 0 && area.units != 0 && !AreaHoldsApplication(area);
}

bool Full() {
  const LoggerState* state = State();
  return state == nullptr || !FlashKnown() || state->FlashlogPtr >= FlashArea().end;
}

std::uint32_t PartWords() { return State()->Groupoffset; }

std::uint16_t* PartOf(int g) { return Group1Start() + static_cast<std::uint32_t>(g) * PartWords(); }

formats::LoggedPageHead& HeadAt(int g, std::uint32_t word) {
  return *reinterpret_cast<formats::LoggedPageHead*>(PartOf(g) + word);
}

std::uint32_t WordsPerValue(int g) {
  const std::uint8_t size = LogInfo[g].valueSize;
  return size == 1 || size == 2 ? 2 : 1;
}

std::uint32_t SecondsOfDay() {
  using namespace clock;
  return std::uint32_t{FromBcd(Read_Hr())} * 3600 + std::uint32_t{FromBcd(Read_Min())} * 60 +
         FromBcd(Read_Sec());
}

/// Zeroes the page and the write positions, as after a transfer; the flash pointer stays.
void ClearPageAndPositions() {
  LoggerState& state = *State();
  std::uint16_t* page = Group1Start();
  for (std::uint32_t i = 0; i < kPageWords; ++i) {
    page[i] = 0;
    if (i == kPageWords / 2) board::ToggleWdi();
  }
  for (int g = 0; g < kGroups; ++g) {
    state.LogRecordPtr[g] = 0;
    state.RecordNum[g] = 0;
  }
  state.PageON = 0;
}

/// Writes the date and time into a page head: the clock's now, or `stamp`.
void StampHead(formats::LoggedPageHead& head, const std::uint8_t* stamp) {
  using namespace clock;
  std::uint8_t now[6];
  if (stamp == nullptr) {
    const std::uint8_t read[6] = {FromBcd(Read_Day()), FromBcd(Read_Month()), FromBcd(Read_Year()),
                                  FromBcd(Read_Hr()),  FromBcd(Read_Min()),   FromBcd(Read_Sec())};
    for (int i = 0; i < 6; ++i) now[i] = read[i];
    stamp = now;
  }
  head.day = stamp[0];
  head.month = stamp[1];
  head.year = stamp[2];
  head.hour = stamp[3];
  head.minute = stamp[4];
  head.second = stamp[5];
}

/// Opens a page at the group's write position, stamped with the clock now, or with `stamp`.
void WriteHeader(int g, std::uint8_t flags, const std::uint8_t* stamp = nullptr) {
  LoggerState& state = *State();
  std::uint32_t& at = state.LogRecordPtr[g];
  if (at > PartWords()) {
    // A position that no logging gives: start again from an empty page.
    ClearPageAndPositions();
  }
  if (at + kHeaderWords > PartWords()) return;
  HeadAt(g, at) = {.flags = flags};
  StampHead(HeadAt(g, at), stamp);
  at += kHeaderWords;
  state.RecordNum[g] = 0;
  state.PageON |= 1u << g;
}

void Store_Header(int g) { WriteHeader(g, 0); }

void Store_Header1(int g) {
  std::uint8_t flags = run.tagErrorLog ? kFlagTagError : 0;
  if (run.powerOnLog) flags |= kFlagPowerOn;
  WriteHeader(g, flags);
}

/// Fills in the value count of the open page. A group without an open page writes nothing: its
/// write position may lie in another group's values.
void Store_Footer(int g) {
  LoggerState& state = *State();
  if ((state.PageON & 1u << g) == 0) return;
  state.PageON &= ~(1u << g);
  const std::uint32_t back = state.RecordNum[g] * WordsPerValue(g) + kHeaderWords;
  const std::uint32_t at = state.LogRecordPtr[g];
  if (at > PartWords() || back > at) {
    ClearPageAndPositions();
    return;
  }
  HeadAt(g, at - back).SetCount(state.RecordNum[g]);
}

void CompletePrevPage() {
  for (int g = 0; g < kGroups; ++g) Store_Footer(g);
}

void StoreValue(int g, std::uint32_t value) {
  LoggerState& state = *State();
  std::uint16_t* at = PartOf(g) + state.LogRecordPtr[g];
  at[0] = static_cast<std::uint16_t>(value);
  if (WordsPerValue(g) == 2) at[1] = static_cast<std::uint16_t>(value >> 16);
  state.LogRecordPtr[g] += WordsPerValue(g);
  state.RecordNum[g] += 1;
}

/// One record: a value of each of the group's tags, in its tag order.
void Add_Record(int g) {
  run.tagErrorLog = false;
  LoggerState& state = *State();
  const LogGroupInfo& group = LogInfo[g];
  if (group.tagCount == 0 || (state.PageON & 1u << g) == 0) return;
  if (group.valueSize > 2) return;
  const std::uint32_t words = group.tagCount * WordsPerValue(g);
  if (state.LogRecordPtr[g] + words > PartWords()) return;  // The transfer makes room.
  // A page's rows are timed from its head: the head takes the time of its first record.
  if (state.RecordNum[g] == 0 && state.LogRecordPtr[g] >= kHeaderWords) {
    StampHead(HeadAt(g, state.LogRecordPtr[g] - kHeaderWords), nullptr);
  }
  for (std::uint32_t t = 0; t < group.tagCount; ++t) {
    const formats::TagReference* tag = SectionTag(group.tagList + t * 12 + 6);
    const TagValue value = tag ? ReadDataFromTagTable(*tag) : TagValue{0, false};
    if (!value.present) run.tagErrorLog = true;
    StoreValue(g, value.value);
  }
}

void Open(int g) {
  LogInfo[g].elapsed = 0;
  LogInfo[g].active = 1;
  Store_Header(g);
}

void Close(int g) {
  LogInfo[g].active = 0;
  Store_Footer(g);
}

void RequestTransfer() {
  PlcPortOf(1).pause = 1;
  PlcPortOf(2).pause = 1;
  run.rtoFWait = true;
}

void Checktimings(int g) {
  LogGroupInfo& group = LogInfo[g];
  const std::uint32_t now = SecondsOfDay();
  FlashStatus();
  if (group.windowStart <= now && now <= group.windowEnd && !group.active && !FullAndStop()) {
    Open(g);
  }
  if (now >= group.windowEnd && group.active) Close(g);
}

void Checkbittask(int g) {
  LogGroupInfo& group = LogInfo[g];
  FlashStatus();
  if (FullAndStop()) return;
  const bool bit = SystemCoil(kFirstGroupCoil + static_cast<unsigned>(g));
  if (bit && !group.active) {
    group.active = 1;
    Store_Header(g);
  } else if (!bit && group.active) {
    Close(g);
  }
}

}  // namespace pages

namespace {

using namespace pages;

/// The PLC ports fall silent for the flash work, and go on after it.
void PausePorts() {
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    if (PlcPortOf(port).pause == 0) PlcPortOf(port).pause = 1;
  }
}

void ResumePorts() {
  for (int port = kSerialPlcPorts; port >= 1; --port) ResumeAfterPause(PlcPortOf(port));
}

bool ArmedThenGo() {
  if (ClearMemOk != Guard::Armed) return false;
  ClearMemOk = Guard::Go;
  return true;
}

void ReadConfiguration(bool openPages) {
  LoggerState& state = *State();
  const std::span<const std::uint8_t> section = Section();
  Loggroups = 0;
  loggerGroups = 0;
  run.printingMode = false;
  run.printParts = 0;
  for (int g = 0; g < kGroups; ++g) {
    LogInfo[g] = {};
    run.EventLoggerBitAddress[g] = 0;
  }
  if (section.size() < formats::kLoggerHeadSize + sizeof(formats::LoggerHead)) return;
  std::uint32_t at = formats::kLoggerHeadSize;
  const auto& head = formats::RecordAt<formats::LoggerHead>(section.data() + at);
  const std::uint8_t groups = head.groupCount <= kGroups ? head.groupCount : kGroups;
  loggerSizeCode = SizeCodeOf(head.memoryIndex);
  FlashFullAction = head.whenFull != 0 ? 1 : 0;
  const bool tagForms = head.formatVersion >= formats::kLoggerFormatVersion;
  state.Groupoffset = formats::LoggedPartSize(groups) / 2;
  at += sizeof(formats::LoggerHead);
  for (int g = 0; g < groups; ++g) {
    LogGroupInfo& group = LogInfo[g];
    const auto type = static_cast<GroupType>(SectionByte(at));
    group.type = type;
    std::uint32_t settings = sizeof(formats::LoggerTimedGroup);
    if (tagForms && type == GroupType::Events) {
      settings = sizeof(formats::LoggerEventGroup);
      run.EventLoggerBitAddress[g] = at + offsetof(formats::LoggerEventGroup, eventTag.operand);
      run.Edge[g] = SectionByte(at + offsetof(formats::LoggerEventGroup, edge));
    } else if (tagForms && type == GroupType::PrintSnapshot) {
      const formats::TagReference* tag =
          SectionTag(at + offsetof(formats::LoggerIntervalGroup, intervalTag));
      const std::uint32_t minutes = tag ? ReadDataFromTagTable(*tag).value & 0xFFFF : 0;
      group.interval = (minutes != 0 ? minutes : 1) * 60;
      run.printingMode = true;
    } else {
      const auto time = [&](std::uint32_t field) {
        return std::uint32_t{SectionByte(at + field)} * 3600 +
               std::uint32_t{SectionByte(at + field + 1)} * 60 + SectionByte(at + field + 2);
      };
      group.interval = time(offsetof(formats::LoggerTimedGroup, interval));
      group.windowStart = time(offsetof(formats::LoggerTimedGroup, start));
      group.windowEnd = time(offsetof(formats::LoggerTimedGroup, stop));
    }
    group.valueSize = SectionByte(at + settings - 1);
    Recordgaps = group.valueSize == 0 ? 2 : 4;
    at += settings;
    group.tagCount = SectionByte(at);
    at += sizeof(formats::LoggerCount);
    if (group.tagCount != 0) group.tagList = at;
    at += group.tagCount * sizeof(formats::TagParameter);
    if (at > section.size()) {
      // A section that ends inside its groups logs nothing.
      for (LogGroupInfo& each : LogInfo) each = {};
      return;
    }
  }
  Loggroups = groups;
  loggerGroups = groups;
  run.printParts = at;
  for (std::uint8_t& state : run.eventState) state = kUnknownBit;
  if (!openPages) return;
  for (int g = 0; g < groups; ++g) {
    if (LogInfo[g].type == GroupType::Events) EventLoggerDefined = 1;
  }
  for (int g = 0; g < groups; ++g) {
    if (LogInfo[g].type == GroupType::Continuous && !FullAndStop()) Open(g);
  }
}

/// The clock's reading against the last good one: a date that goes back, or a time of day that
/// goes back within one date. A new date may start at any time.
std::uint8_t RTC_Error() {
  using namespace clock;
  const std::uint8_t year = FromBcd(Read_Year());
  const std::uint8_t month = FromBcd(Read_Month());
  const std::uint8_t day = FromBcd(Read_Day());
  const std::uint32_t t = SecondsOfDay();
  bool error = false;
  if (run.clockKnown) {
    if (year != run.lastYear) {
      // Two-digit years: 00 follows 99.
      error = year < run.lastYear && !(run.lastYear == 99 && year == 0);
    } else if (month != run.lastMonth) {
      error = month < run.lastMonth;
    } else if (day != run.lastDay) {
      error = day < run.lastDay;
    } else {
      error = run.lastTime > t && t != 0;
    }
  }
  if (!error) {
    const std::uint8_t stamp[6] = {
        day, month, year, FromBcd(Read_Hr()), FromBcd(Read_Min()), FromBcd(Read_Sec())};
    for (int i = 0; i < 6; ++i) run.stamp[i] = stamp[i];
    if (LoggerState* state = State()) {
      state->CurRTC[1] = year;
      state->CurRTC[2] = month;
      state->CurRTC[3] = day;
      state->CurRTC[4] = static_cast<std::uint8_t>(t);
    }
    run.clockKnown = true;
    run.lastYear = year;
    run.lastMonth = month;
    run.lastDay = day;
    run.lastTime = t;
  }
  const std::uint8_t result = error ? 0 : 1;
  if (result != run.prevError) run.changeOver = true;
  run.prevError = result;
  run.clockError = error;
  ++run.clockSecond;
  return result;
}

void CheckLoggerPrinting(int g) {
  LogGroupInfo& group = LogInfo[g];
  const bool request = SystemCoil(kPrintRequestCoil);
  if (request && !group.active) {
    group.active = 1;
    group.started = 1;
    Store_Header(g);
    run.firstlog = true;
    SetSystemCoil(kPrintRequestCoil, false);
  } else if (!request && group.active) {
    group.active = 0;
    group.started = 0;
    Store_Footer(g);
  }
}

void Split(int g, bool withFlags) {
  Store_Footer(g);
  if (withFlags) {
    Store_Header1(g);
  } else {
    Store_Header(g);
  }
}

/// The record of an active group whose interval has come.
void Record(int g) {
  LogGroupInfo& group = LogInfo[g];
  const LoggerState& state = *State();
  if (state.LogRecordPtr[g] > PartWords() - kTransferMargin) {
    RequestTransfer();
  } else if (run.powerOnLog && run.printingMode) {
    Split(g, true);
    run.powerOnLog = false;
    Add_Record(g);
  }
  if (run.tagErrorLog && run.printingMode) {
    Split(g, true);
    run.commErrorLog = true;
  } else if (!run.tagErrorLog && run.commErrorLog && run.printingMode) {
    Split(g, false);
    run.commErrorLog = false;
  }
  Add_Record(g);
  group.elapsed = 0;
}

/// The pending clear or transfer; false when the guard was not armed, to try again next second.
bool FlashWork(bool clear) {
  PausePorts();
  if (!ArmedThenGo()) return false;
  if (clear) {
    (void)Clear_Memory();
  } else {
    (void)TrRAMtoFLASH();
  }
  ResumePorts();
  return true;
}

}  // namespace

LoggerState* State() {
  const std::span<std::uint8_t> memory = board::LoggerStateMemory();
  if (memory.size() < sizeof(LoggerState) || board::LoggerRam() == nullptr) return nullptr;
  return reinterpret_cast<LoggerState*>(memory.data());
}

std::uint8_t FlashStatus() {
  const LoggerState* state = State();
  const Area area = FlashArea();
  std::uint8_t fill = 100;
  if (state != nullptr && FlashKnown() && state->FlashlogPtr <= area.end) {
    const std::uint32_t remaining = (area.end - state->FlashlogPtr) / kUnitBytes;
    fill = static_cast<std::uint8_t>(100 - remaining * 100 / area.units);
  }
  Status()[kFillByte] = fill;
  Status()[kFillByte + 1] = 0;
  return fill;
}

bool FullAndStop() { return FlashFullAction == 0 && Full(); }

void ReadLoggerInfo() {
  if constexpr (!kLineLimits.dataLogger) return;
  if (State() == nullptr) return;
  run.eventsAllowed = false;
  run.firstlog = true;
  loggerSizeCode = SizeCodeOf(SectionByte(formats::kLoggerHeadSize + 1));
  CheckState();
  FinishTransfer();
  CompletePrevPage();
  ReadConfiguration(true);
  FlashStatus();
  run.eventsAllowed = true;
}

void ReadLoggerInfoPowerUp() {
  if constexpr (!kLineLimits.dataLogger) return;
  if (State() == nullptr) return;
  run.firstlog = false;
  loggerSizeCode = SizeCodeOf(SectionByte(formats::kLoggerHeadSize + 1));
  CheckState();
  ReadConfiguration(false);
  FlashStatus();
  run.powerOnLog = true;
}

void LOG_DATA() {
  if constexpr (!kLineLimits.dataLogger) return;
  if (State() == nullptr || Loggroups == 0) return;
  if (Full()) {
    SetStatus(kFull, kNotFull);
  } else {
    SetStatus(kNotFull, kFull);
  }
  if (clock::Datechange == 1) {
    clock::Datechange = 0;
    for (int g = 0; g < Loggroups; ++g) {
      LogInfo[g].elapsed = 0;
      if (LogInfo[g].active) Split(g, false);
    }
  }
  if (run.flashClearWait) {
    if (!FlashWork(true)) return;
    run.flashClearWait = false;
    SetStatus(0, kFull);
    for (int g = 0; g < Loggroups; ++g) {
      if (LogInfo[g].type == GroupType::ByTasks && !LogInfo[g].active && LogInfo[g].started) {
        Open(g);
      }
    }
  }
  // The pass goes on after the copy, so that the second of a transfer has its record too.
  if (run.rtoFWait) {
    if (!FlashWork(false)) return;
    run.rtoFWait = false;
  }
  if (RTC_Error() == 0) {
    if (run.changeOver) {
      run.changeOver = false;
      for (int g = 0; g < Loggroups; ++g) {
        if (LogInfo[g].active) Store_Footer(g);
      }
    }
    SetStatus(kClockError, 0);
    return;
  }
  if (run.changeOver) {
    run.changeOver = false;
    for (int g = 0; g < Loggroups; ++g) {
      if (LogInfo[g].active) Split(g, false);
    }
  }
  SetStatus(0, kClockError);
  if (board::ReadClock(ClockRegister::Seconds) == 0xFF) {
    SetStatus(kClockError, 0);
    return;
  }
  for (int g = 0; g < Loggroups; ++g) {
    LogGroupInfo& group = LogInfo[g];
    FlashStatus();
    if (!FullAndStop()) {
      if (group.type == GroupType::DailyWindow) Checktimings(g);
      if (group.type == GroupType::PrintSnapshot) CheckLoggerPrinting(g);
      if (group.type == GroupType::WhileSystemBit) Checkbittask(g);
    }
    if (!group.active || group.type == GroupType::Events) continue;
    group.elapsed += 1;
    const bool due = group.type == GroupType::PrintSnapshot
                         ? run.firstlog
                         : group.elapsed >= group.interval || run.firstlog;
    if (due) Record(g);
  }
  run.firstlog = false;
}

void Start_Logging() {
  if constexpr (!kLineLimits.dataLogger) return;
  FlashStatus();
  for (int g = 0; g < Loggroups; ++g) {
    LogGroupInfo& group = LogInfo[g];
    if (group.type != GroupType::ByTasks || group.active || FullAndStop()) continue;
    group.started = 1;
    Open(g);
    if (Full() && State()->LogRecordPtr[g] >= PartWords() - kStartMargin) {
      RequestTransfer();
      return;
    }
  }
}

void Stop_Logging() {
  if constexpr (!kLineLimits.dataLogger) return;
  for (int g = 0; g < Loggroups; ++g) {
    if (LogInfo[g].type == GroupType::ByTasks && LogInfo[g].active) {
      LogInfo[g].started = 0;
      Close(g);
    }
  }
}

void StartChannel(std::uint8_t number) {
  if constexpr (!kLineLimits.dataLogger) return;
  const int g = number - 1;
  if (number == 0 || g >= Loggroups) return;
  LogGroupInfo& group = LogInfo[g];
  if (group.type != GroupType::ByTasks || group.active || FullAndStop()) return;
  group.started = 1;
  Open(g);
}

void StopChannel(std::uint8_t number) {
  if constexpr (!kLineLimits.dataLogger) return;
  const int g = number - 1;
  if (number == 0 || g >= Loggroups) return;
  LogGroupInfo& group = LogInfo[g];
  if (group.type != GroupType::ByTasks || !group.active) return;
  group.started = 0;
  Close(g);
}

void RefreshStop_Logging() {
  if constexpr (!kLineLimits.dataLogger) return;
  if (State() == nullptr) return;
  for (int g = 0; g < Loggroups; ++g) {
    if (!LogInfo[g].active) continue;
    Close(g);
    if (Full() && State()->LogRecordPtr[g] >= PartWords() - kStartMargin) {
      RequestTransfer();
      return;
    }
  }
}

void RefreshStart_Logging() {
  if constexpr (!kLineLimits.dataLogger) return;
  if (State() == nullptr) return;
  FlashStatus();
  for (int g = 0; g < Loggroups; ++g) {
    LogGroupInfo& group = LogInfo[g];
    if (group.active) continue;
    switch (group.type) {
      case GroupType::Continuous:
        if (!FullAndStop()) Open(g);
        break;
      case GroupType::DailyWindow:
        Checktimings(g);
        break;
      case GroupType::ByTasks:
        if (group.started) Open(g);
        break;
      case GroupType::WhileSystemBit:
        Checkbittask(g);
        break;
      default:
        break;
    }
  }
}

void Clear_Log() {
  if constexpr (!kLineLimits.dataLogger) return;
  RefreshStop_Logging();
  run.flashClearWait = true;
  PlcPortOf(1).pause = 1;
  PlcPortOf(2).pause = 1;
}

const formats::TagReference* EventBit(int g) {
  if (g < 0 || g >= Loggroups || LogInfo[g].type != GroupType::Events) return nullptr;
  return SectionTag(run.EventLoggerBitAddress[g]);
}

std::uint8_t EventEdge(int g) { return g >= 0 && g < kGroups ? run.Edge[g] : 0; }

namespace {

/// Group g can log no event page until the flash is cleared or the application changes.
bool EventRefused(int g) {
  return State() == nullptr || EventBit(g) == nullptr || EventFlashStatus == 1 || FullAndStop() ||
         LogInfo[g].valueSize > 2;
}

}  // namespace

bool WriteEventPage(int g, std::uint32_t milliseconds) {
  LoggerState* state = State();
  // A page stamped before the first clock check would carry day 0, which ends the part for every
  // reader and hides the pages behind it: the edge waits for the check.
  if (EventRefused(g) || !run.eventsAllowed || RtoF || !run.clockKnown) return false;
  const LogGroupInfo& group = LogInfo[g];
  const std::uint32_t words = kHeaderWords + (group.tagCount + 1u) * WordsPerValue(g);
  if (state->LogRecordPtr[g] + words > PartWords()) {
    run.rtoFWait = true;
    return false;
  }
  if ((state->PageON & 1u << g) != 0) Store_Footer(g);
  WriteHeader(g, 0, run.stamp);
  StoreValue(g, milliseconds);
  for (std::uint32_t t = 0; t < group.tagCount; ++t) {
    const formats::TagReference* tag = SectionTag(group.tagList + t * 12 + 6);
    StoreValue(g, tag ? ReadDataFromTagTable(*tag).value : 0);
  }
  Store_Footer(g);
  if (state->LogRecordPtr[g] > PartWords() - kTransferMargin) RequestTransfer();
  return true;
}

void ScanEvents(std::uint32_t milliseconds) {
  for (int g = 0; g < Loggroups; ++g) {
    const formats::TagReference* bit = EventBit(g);
    if (bit == nullptr) continue;
    const TagValue value = ReadDataFromTagTable(*bit);
    if (!value.present) continue;
    const std::uint8_t now = value.value != 0 ? 1 : 0;
    const std::uint8_t before = run.eventState[g];
    run.eventState[g] = now;
    const std::uint8_t edge = run.Edge[g];
    if (before != kUnknownBit && before != now && (edge == 2 || (edge == 0) == (now == 1))) {
      run.edgePending[g] = true;
      run.edgeAt[g] = milliseconds;
    }
    // While a transfer or a clear runs, or the part waits for its transfer, the edge waits for
    // its page; it is dropped only when the group can log no more.
    if (run.edgePending[g] && (WriteEventPage(g, run.edgeAt[g]) || EventRefused(g))) {
      run.edgePending[g] = false;
    }
  }
}

std::uint32_t PrintPartsOffset() { return run.printParts; }

std::uint32_t ValuesOf(int g, const formats::LoggedPageHead& head) {
  const LoggerState* state = State();
  if (state == nullptr || g < 0 || g >= kGroups || (state->PageON & 1u << g) == 0) {
    return head.Count();
  }
  const std::uint32_t back = state->RecordNum[g] * WordsPerValue(g) + kHeaderWords;
  const bool open =
      back <= state->LogRecordPtr[g] && &HeadAt(g, state->LogRecordPtr[g] - back) == &head;
  return open ? state->RecordNum[g] : head.Count();
}

std::uint32_t ClockSecond() { return run.clockSecond; }

bool ClockInError() { return run.clockError; }

void ForgetRunState() {
  run = {};
  for (LogGroupInfo& group : LogInfo) group = {};
  Loggroups = 0;
  FlashFullAction = 0;
  RtoF = 0;
  EventFlashStatus = 0;
}

}  // namespace logger
}  // namespace orvek::firmware
