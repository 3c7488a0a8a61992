// Where the sample plant keeps its values in the panel's own memory. The ladder block, the screens
// and the Modbus master on port 2 all meet here.
#pragma once

namespace orvek::samples {

/// The tank's level in tenths of a percent, 0 to 1000. A Modbus master reads it as holding
/// register 50000 of the panel, the first of its data registers.
inline constexpr const char* kLevel = "D0000";
/// The settings, in the retentive registers so that they outlast a power cut: the pump stops at
/// the high level and starts at the low one in automatic mode; every cycle the running pump adds
/// its rate to the level and the open valve takes its own. A setting outside its range, as on a
/// new panel, whose retentive registers read 65535, takes its default.
inline constexpr const char* kHighLevel = "R0000";
inline constexpr const char* kLowLevel = "R0001";
inline constexpr const char* kFillRate = "R0002";
inline constexpr const char* kDrainRate = "R0003";
inline constexpr const char* kHighLevelDefault = "K800";
inline constexpr const char* kLowLevelDefault = "K200";
inline constexpr const char* kFillRateDefault = "K40";
inline constexpr const char* kDrainRateDefault = "K20";
/// The fastest rate, in tenths of a percent a cycle.
inline constexpr int kHighestRate = 200;
inline constexpr const char* kHighestRateConstant = "K200";

/// The drives.
inline constexpr const char* kPump = "Y0000";
inline constexpr const char* kValve = "Y0001";
/// The pump follows the level by itself while this is on.
inline constexpr const char* kAutomatic = "B0000";

/// The alarms are the bits of one internal coil word, J0001, that is B0016 to B0031.
inline constexpr const char* kAlarmWord = "J0001";
inline constexpr const char* kLevelVeryHigh = "B0016";
inline constexpr const char* kLevelVeryLow = "B0017";
inline constexpr const char* kOverflowStop = "B0018";
inline constexpr int kFirstAlarmCoil = 16;

/// A pulse of one scan every plant cycle, a second.
inline constexpr const char* kCyclePulse = "B0020";
/// The 100 ms timer that times the cycle, and the cycle in its ticks.
inline constexpr const char* kCycleTimer = "T0031";
inline constexpr const char* kCycleTicks = "K10";

/// The level's full scale, and where the alarms lie, in tenths of a percent.
inline constexpr int kFullLevel = 1000;
/// The start level lies below this level and the stop level at or above it, so that the pump
/// never stops lower than it starts.
inline constexpr int kStopLevelLowest = 500;
inline constexpr const char* kFullLevelConstant = "K1000";
inline constexpr const char* kVeryHighConstant = "K950";
inline constexpr const char* kVeryLowConstant = "K50";

}  // namespace orvek::samples
