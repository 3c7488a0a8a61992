// The data logger: up to four groups of tags sampled into pages of battery-backed RAM, whose full
// page is copied into a ring of flash pages at the top of the application area.
//
// The RAM page holds one part a group (one group: all 256 KB; two: 128 KB each; three or four:
// 64 KB each). A part is a run of pages, each a 10-byte head (day, month, year, hour, minute,
// second, flags, a 24-bit value count) and the values of its records, 16 or 32 bits each. A part
// ends where a day of 0 (or 0xFF, in erased flash) begins.
#pragma once

#include <cstdint>

#include "firmware/common/line_limits.h"
#include "formats/logged_data.h"
#include "formats/tag_reference.h"

namespace orvek::firmware::logger {

inline constexpr int kGroups = 4;

/// How a group starts and stops logging, as the application's logger section gives it.
enum class GroupType : std::uint8_t {
  Continuous = 0,
  DailyWindow = 1,
  ByTasks = 2,
  PrintSnapshot = 3,
  WhileSystemBit = 4,
  Events = 5,
};

struct LogGroupInfo {
  std::uint32_t windowStart = 0;  ///< Seconds of the day.
  std::uint32_t windowEnd = 0;
  std::uint8_t tagCount = 0;
  std::uint8_t active = 0;  ///< 1 while the group logs into an open page.
  std::uint8_t valueSize = 0;
  GroupType type = GroupType::Continuous;
  std::uint8_t started = 0;  ///< A task or the print request has started the group.
  std::uint32_t elapsed = 0;
  std::uint32_t interval = 0;  ///< Seconds between records.
  std::uint32_t tagList = 0;   ///< Offset in the logger section of the first tag entry.
};
extern LogGroupInfo LogInfo[kGroups];
extern std::uint8_t Loggroups;
extern std::uint8_t FlashFullAction;  ///< 0 stop logging when full, 1 wrap.
extern std::uint16_t Recordgaps;      ///< Bytes a value of the last group read: 2 or 4.

/// The state that must outlive a power cut, kept in the board's battery RAM beside the page.
/// A transfer copies the page, then commits the page directory and the pointers, then clears the
/// page; `phase` says how far it came, so that start-up finishes it once.
struct LoggerState {
  static constexpr std::uint32_t kDirectoryPositions = kLineLimits.loggerUnits;

  std::uint32_t valid;        ///< `kValid` once set up; anything else is set up from nothing.
  std::uint32_t Groupoffset;  ///< Words of a group's part of the RAM page.
  std::uint32_t FlashlogPtr;  ///< Where the next transfer writes.
  std::uint32_t PageON;       ///< Bit g: group g has an open page.
  std::uint32_t RecordNum[kGroups];
  std::uint32_t LogRecordPtr[kGroups];  ///< Each group's write position, in words of its part.
  std::uint32_t LastFlashWritten;
  std::uint32_t Max_Gr_Offset_Var;  ///< Highest directory position used.
  std::uint32_t Cur_Gr_Offset_Var;  ///< The position of the next transfer's row.
  /// One row of four words a transfer, at positions p + 1 to p + 4: the bytes each group wrote.
  std::uint32_t Groupoffsettemp[kDirectoryPositions + 4];
  std::uint32_t phase;
  std::uint32_t target;  ///< The flash page that the transfer in `phase` writes.
  std::uint32_t row;     ///< Its directory position.
  /// The clock's last good reading: +1 year, +2 month, +3 day, +4 the low byte of the seconds of
  /// the day.
  std::uint8_t CurRTC[8];

  static constexpr std::uint32_t kValid = 0x4C4F4721;
};

enum class Phase : std::uint32_t { Idle = 0, Copying = 0xC0C0, Clearing = 0xC1EA };

/// The state, or null on a board that keeps no logger.
LoggerState* State();

// The main loop's side.

/// At start-up, when the application has been read: finishes a transfer that a power cut broke
/// off, closes the pages left open, reads the configuration and opens the continuous groups.
void ReadLoggerInfo();
/// Reads the configuration alone; opens nothing.
void ReadLoggerInfoPowerUp();
/// Once a second while a group is defined.
void LOG_DATA();

// The tasks.
void Start_Logging();
void Stop_Logging();
/// `group` counts from 1; another number does nothing.
void StartChannel(std::uint8_t group);
void StopChannel(std::uint8_t group);
void Clear_Log();
void RefreshStart_Logging();
void RefreshStop_Logging();

/// Erases the RAM page and the whole flash area, only with the go value in the guard, which it
/// spends. False, with nothing erased, without it or on an unknown flash.
bool Clear_Memory();
/// Copies the RAM page into the next flash page, only with the go value in the guard.
bool TrRAMtoFLASH();

/// The fill level of the flash area in percent, also in system register 2.
std::uint8_t FlashStatus();
/// The flash area is full and the groups must stop.
bool FullAndStop();

// The event groups' side, which runs in the tick.

/// The tag of group g's event bit, or null when g is no event group.
const formats::TagReference* EventBit(int group);
/// The edge that logs: 0 rising, 1 falling, 2 both.
std::uint8_t EventEdge(int group);
/// Writes one page of one record for group g: the milliseconds, then the group's tags. False,
/// writing nothing, while a transfer or a clear runs, when the flash is full with the stop
/// action, or when the page would not fit in the group's part.
bool WriteEventPage(int group, std::uint32_t milliseconds);
/// Counts up once each second that the logger's clock check sees, for the event time stamps.
std::uint32_t ClockSecond();
/// The clock failed its last check.
bool ClockInError();
/// In the tick: logs a page for each event group whose bit has just taken its chosen edge.
void ScanEvents(std::uint32_t milliseconds);

/// The values that a page head of group g holds: its count, or for the page still open in RAM,
/// what has been written into it so far.
std::uint32_t ValuesOf(int group, const formats::LoggedPageHead& head);

/// Where the groups' print parts begin in the logger section (at the repeated group count), or 0
/// without a configuration.
std::uint32_t PrintPartsOffset();

/// For the tests: forgets everything that lives outside battery RAM, as a power cut does.
void ForgetRunState();

}  // namespace orvek::firmware::logger
