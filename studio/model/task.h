// The steps that the panel carries out, and their lists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/task_codes.h"
#include "studio/model/tag.h"

namespace orvek::model {

using formats::KeyFunction;
using formats::KeyPhase;
using formats::kKeyPhases;
using formats::TaskCode;

inline constexpr int kMaxLadderBlockNameLength = 31;

struct Task {
  TaskCode code = TaskCode::None;
  std::uint8_t subCode = 0;
  /// A delay's unit; a wait's comparison, or for a bit the state it waits for.
  std::uint8_t option = 0;
  /// The screen of a go-to, a delay, an older wait's value, a logger or printing group, a trend's
  /// scroll step, a block copy's count, the first value of a ladder block task.
  std::int32_t value = 0;
  /// The constant of a write, add or subtract, and of a wait on EV3 and later models.
  double constant = 0;
  /// The constant's `formats::ConstantType`; for a wait, non-zero when tag A is compared with B.
  std::uint8_t valueFormat = 0;
  TagId tagA;
  TagId tagB;
  std::string text;                         ///< The ladder block of `RunLadderBlock`.
  std::array<std::int32_t, 4> values = {};  ///< The further values 2 to 5.
  std::int32_t value6 = 0;
  std::uint8_t port = 0;             ///< The printer port of the printing key functions.
  std::uint8_t waitValueFormat = 0;  ///< A `formats::NumberType`.
  std::array<std::int32_t, 2> values7 = {};

  static Task GoToScreen(std::uint16_t screen);
  static Task GoToPopup(std::uint16_t screen);
  static Task Key(KeyFunction function);
  static Task Of(TaskCode code, std::uint8_t subCode = 0);

  /// A key function, whatever its code.
  bool Is(KeyFunction function) const {
    return code == TaskCode::KeyFunction && subCode == static_cast<std::uint8_t>(function);
  }
  bool Is(TaskCode taskCode, std::uint8_t sub) const { return code == taskCode && subCode == sub; }

  /// Equal for the screen reference checks: code, sub-code, option, value, format and both tags.
  bool SameStep(const Task& other) const;

  bool operator==(const Task&) const = default;
};

using TaskList = std::vector<Task>;

/// The application's own lists, in the order of the image.
enum class ApplicationList : std::uint8_t {
  PowerOn = 0,
  Global = 1,
  Interrupt1 = 2,
  Interrupt2 = 3,
  TimerInterrupt = 4,
};
inline constexpr int kApplicationLists = 5;

/// A screen's lists.
enum class ScreenPhase : std::uint8_t { BeforeShowing = 0, WhileShowing = 1, AfterHiding = 2 };
inline constexpr int kScreenPhases = 3;

/// The lists of one key or touch area, by `KeyPhase`.
using KeyTaskListSet = std::array<TaskList, kKeyPhases>;

}  // namespace orvek::model
