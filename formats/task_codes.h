// What a task does: its code and, for each code, its sub-codes and options.
#pragma once

#include <cstdint>

namespace orvek::formats {

enum class TaskCode : std::uint8_t {
  None = 0,
  GoToScreen = 1,  ///< `ScreenStep`
  Write = 2,
  Add = 3,       ///< `SecondOperand`
  Subtract = 4,  ///< `SecondOperand`
  Bit = 5,       ///< `BitAction`
  Copy = 6,
  Swap = 7,
  Print = 8,
  StepClock = 9,       ///< `ClockStep`
  CopyToDevice = 10,   ///< `CopyTarget`
  OpenCollector = 11,  ///< `BitAction::On` or `Off`; older models only.
  Delay = 12,
  Wait = 13,
  KeyFunction = 14,  ///< `KeyFunction`
  RunLadderBlock = 15,
  CopyPlcBlockToPanel = 16,
  CopyPanelBlock = 17,
  CopyClockToPlc = 18,
  MultiStateKey = 19,  ///< Never a task: it marks a touch key with lists for each value range.
  GoToPopup = 20,
};

enum class ScreenStep : std::uint8_t { Numbered = 0, Next = 1, Previous = 2 };

enum class SecondOperand : std::uint8_t { Constant = 0, Tag = 1 };

enum class BitAction : std::uint8_t { On = 0, Off = 1, HoldOn = 2, HoldOff = 3, Toggle = 4 };

enum class ClockStep : std::uint8_t {
  YearUp = 0,
  MonthUp,
  DateUp,
  HourUp,
  MinuteUp,
  SecondUp,
  DayOfWeekUp,
  YearDown,
  MonthDown,
  DateDown,
  HourDown,
  MinuteDown,
  SecondDown,
  DayOfWeekDown,
};

enum class CopyTarget : std::uint8_t { ScreenTrigger = 0, Leds = 1 };

enum class KeyFunction : std::uint8_t {
  ClearEntry = 0,
  CancelEntry = 1,
  AcceptEntry = 2,
  NextEntry = 3,
  IncreaseValue = 4,
  DecreaseValue = 5,
  IncreaseDigit = 6,
  DecreaseDigit = 7,
  ShiftLeft = 8,
  CursorLeft = 9,
  CursorRight = 10,
  Sign = 11,
  SignAndZero = 12,
  Digit0 = 13,  ///< The digits 0 to 9 and A to F follow each other: see `DigitKey`.
  DigitF = 28,
  BitOn = 29,
  BitOff = 30,
  SelectAlarm = 31,
  AcknowledgeAlarm = 32,
  PreviousAlarm = 33,
  NextAlarm = 34,
  StartLogger = 35,
  StopLogger = 36,
  ClearLog = 37,
  PreviousHistoricalAlarm = 38,
  NextHistoricalAlarm = 39,
  ClearPassword = 40,
  AcceptPassword = 41,
  AbortPassword = 42,
  StartLoggerGroup = 43,
  StopLoggerGroup = 44,
  ClearHistoricalAlarms = 45,
  GoToPopup = 46,
  HidePopup = 47,
  RefreshTrends = 48,
  ScrollTrendLeft = 49,
  ScrollTrendRight = 50,
  AcknowledgeAllAlarms = 51,
  StartPrintingGroup = 52,
  StopPrintingGroup = 53,
  OldestAlarm = 54,
  LatestAlarm = 55,
  OldestHistoricalAlarm = 56,
  LatestHistoricalAlarm = 57,
  PreviousEntry = 58,

  // The ASCII keypad: key i has the function `FirstCharacter` + i.
  FirstCharacter = 100,
  LastCharacter = 146,
  ClearText = 147,
  Home = 148,
  End = 149,
  Space = 150,
  Backspace = 151,
  TextCursorLeft = 152,
  TextCursorRight = 153,
  Shift = 154,
  AcceptText = 155,
};

/// The function that types a digit from 0 to 15.
constexpr KeyFunction DigitKey(unsigned digit) {
  return static_cast<KeyFunction>(static_cast<unsigned>(KeyFunction::Digit0) + digit);
}

/// How the constant of a write, add or subtract task was typed. Only `Float` and `Bcd` change what
/// the panel does with it.
enum class ConstantType : std::uint8_t {
  Unsigned = 0,
  Signed = 1,
  Hexadecimal = 2,
  Bcd = 3,
  Binary = 4,
  Float = 5,
};

/// How a register's contents are taken by a wait task, a bar graph or a meter.
enum class NumberType : std::uint8_t {
  Unsigned = 0,
  Signed = 1,
  Hexadecimal = 2,
  Bcd = 3,
  Float = 4,
};

/// A wait task holds its list while this is true of its register.
enum class Comparison : std::uint8_t {
  Equal = 0,
  NotEqual = 1,
  Less = 2,
  LessOrEqual = 3,
  Greater = 4,
  GreaterOrEqual = 5,
};

enum class DelayUnit : std::uint8_t { Milliseconds = 0, Seconds = 1, Minutes = 2 };

/// The three task lists of a key or a touch area, in the order in which they are stored.
enum class KeyPhase : std::uint8_t { Press = 0, Pressed = 1, Release = 2 };
inline constexpr unsigned kKeyPhases = 3;

}  // namespace orvek::formats
