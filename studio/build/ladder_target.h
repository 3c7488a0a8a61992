// What the generated ladder sources depend on: the unit they are built for and the settings of the
// project that decide which blocks, timers and counters they carry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvek::build {

/// The processors of the panels' firmware, named as their driver folders are.
enum class ProcessorFamily { None, Lh7a400, Sharp, Oki };

/// What an application file is being written as.
enum class WriteKind { SavedProject = 0, Download = 1, Simulation = 2 };

/// The high-speed timer of a project, as its generated routines use it.
struct HighSpeedTimerSettings {
  enum class Preset : std::uint8_t { DataRegister = 0, Constant = 2, Indirect = 3 };

  /// Some families take any value but 0 as enabled, others only 1.
  std::uint8_t enabled = 0;
  /// The coil or output that comes on when the time has run out.
  std::int32_t bit = 0;
  bool physicalOutput = false;
  /// A value that names no `Preset` writes no preset.
  std::uint8_t presetKind = 0;
  std::int32_t preset = 0;
  std::string block = "None";
};

/// One channel of the high-speed counter table, as far as the ladder sources use it.
struct CounterChannelSettings {
  struct Preset {
    std::string fromAbove = "None";  ///< Run when the count falls to the preset.
    std::string fromBelow = "None";  ///< Run when the count rises to it.
  };

  /// 0 for a high-speed interrupt, anything else for a counter.
  std::uint8_t function = 0;
  bool interruptEnabled = false;
  bool counterEnabled = false;
  bool rateEnabled = false;
  /// The counter wizard's code: 0 for 3 s, 1 for 1 s, 2 for 100 ms, 3 for 10 ms.
  std::uint8_t timeSpan = 0;
  std::int32_t counterRegister = 0;
  std::string interruptBlock = "None";
  std::vector<Preset> presets;
  std::string resetBlock = "None";

  bool IsCounter() const { return function != 0 && counterEnabled; }
  bool SamplesRate() const { return IsCounter() && rateEnabled; }
};

inline constexpr std::size_t kCounterChannels = 5;

/// The unit and the project, for the ladder sources.
struct LadderSourceSettings {
  WriteKind kind = WriteKind::Download;
  /// The family whose timer and EEPROM routines a project with logic gets; None for a model that
  /// has none.
  ProcessorFamily family = ProcessorFamily::Oki;
  /// The family of the EEPROM routines of a project without logic.
  ProcessorFamily eepromFamily = ProcessorFamily::Oki;
  /// Counters are reached as 16-bit words, as the firmware of these units keeps them.
  bool wordCounters = false;
  /// The model has analog channels of its own, or is of the 230 family.
  bool builtInAnalog = false;
  bool converterInterrupt = false;
  /// The inputs and outputs (as many of each) that the immediate commands reach, where the unit's
  /// product decides it rather than its board: the h05's 8, or 6 where its analog channels take
  /// the last two lines. 0 where the immediate I/O knows its own.
  int immediateLines = 0;

  /// The blocks of the project's "Execute PLC Block" tasks, in the order of the address list.
  std::vector<std::string> taskBlocks;
  std::array<CounterChannelSettings, kCounterChannels> channels;
  /// The blocks that the ASCII ports run after a reception.
  std::vector<std::string> asciiBlocks;
  HighSpeedTimerSettings timer;

  /// True when any task, counter, interrupt, port or the timer runs a block.
  bool NeedsLadderCode() const;
};

/// A block as the ladder program takes it from the library.
struct LadderBlockCode {
  std::string name;
  /// The C that the block was compiled to; empty for a block that the library lacks.
  std::string code;
  /// The timers of its timer instructions, T0000 to T0127.
  std::vector<int> timers;
};

/// The blocks a project runs, each once, in the order in which they are to be copied: its tasks,
/// then its counters and interrupts, its ASCII ports and its high-speed timer. "None" names none.
std::vector<std::string> LadderBlockNames(const LadderSourceSettings& settings);

}  // namespace orvek::build
