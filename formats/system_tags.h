// The registers and coils of the panel's own memory that have a fixed meaning.
#pragma once

#include <cstdint>

namespace orvek::formats {

/// Word numbers in `Sys_Reg_Arry`. An application knows register 17 as "S0017".
enum class SystemRegister : std::uint8_t {
  Language = 1,  ///< Counted from 1.
  FlashStatus = 2,
  Status = 3,  ///< See `StatusBit`.
  HistoricalAlarmCount = 4,
  Screen = 5,           ///< Writing it changes the screen.
  ScreenSaverTime = 6,  ///< Seconds.
  BatteryVoltage = 7,
  Date = 10,
  Month = 11,
  Year = 12,
  Hour = 13,
  Minute = 14,
  Second = 15,
  DayOfWeek = 16,
  ScanTime = 17,          ///< The last pass of the main loop, in units of 100 microseconds.
  RecoverTimePort1 = 18,  ///< Seconds between attempts to reach the port's failed nodes.
  RecoverTimePort2 = 19,
  DriverScanTimePort1 = 20,  ///< Milliseconds for one poll cycle.
  DriverScanTimePort2 = 21,
  RecoverTimePort3 = 22,
  PopupScreen = 23,       ///< The popup that `SystemBit::PopupControl` opens.
  FirstNodeStatus = 64,   ///< 16 registers a port, one bit a node.
  PassThroughCom1 = 112,  ///< 1 joins the serial ports with the settings of port 2.
  PassThroughCom2 = 113,  ///< 1 joins them with the settings of port 1.
  LoginMessage = 116,     ///< Chooses the message on the screen saver's login screen.
  LoginName = 117,        ///< The user name typed there, as text.
  Contrast = 121,         ///< On the 05 family only.
  LoginPassword = 125,    ///< The password typed there, as text.
};

/// Bit numbers in `SystemRegister::Status`.
enum class StatusBit : std::uint8_t {
  LoggerFull = 0,
  LoggerCleared = 1,
  ClockFailed = 2,
  PlcPresentPort3 = 13,
  PlcPresentPort1 = 14,
  PlcPresentPort2 = 15,
};

/// Bit numbers in `SystemCoil`. An application knows coil 20 as "s0020".
enum class SystemBit : std::uint8_t {
  Carry = 0,
  HighSpeedTimer = 1,
  MinutePulse = 3,
  HourPulse = 4,
  DatePulse = 5,
  MonthPulse = 6,
  YearPulse = 7,
  ScreenSaver = 8,
  Beeper = 9,
  BatteryStatus = 10,
  UpdateHistoricalTrend = 12,
  UnacknowledgedAlarm = 14,
  ValidKeyBeep = 16,
  InvalidKeyBeep = 17,
  PrintSnapshot = 18,
  InvalidDateEntry = 19,
  PopupControl = 20,
  RecoverPort1 = 21,
  RecoverPort2 = 22,
  RecoverPort3 = 23,
  StaticEntryFocus = 27,
  FirstLoggerGroup = 28,  ///< One coil for each of the four groups.
  LockDataEntry = 32,
  EnterStartsDataEntry = 33,
};

}  // namespace orvek::formats
