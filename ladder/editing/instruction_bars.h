// The instruction bars: which instructions the tool bars and the function keys offer.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ladder/block/instruction.h"

namespace orvek::ladder {

/// The bar that is shown: the two TOOLBOX bars, or one family's bar.
enum class InstructionBarState {
  Main = 0,
  Math = 1,
  Compare = 2,
  Counters = 3,
  Shift = 4,
  Rotate = 5,
  Log = 6,
  Move = 7,
  Immediate = 8,
  Timers = 9,
  Conversion = 10,
  FloatMath = 11,
  FloatCompare = 12,
};

/// A button of a TOOLBOX bar: an instruction, a family bar, or the selection tool.
struct ToolboxButton {
  std::string_view tip;
  Code code = Code::Empty;
  InstructionBarState family = InstructionBarState::Main;
};

struct FamilyBar {
  InstructionBarState bar;
  std::string_view title;
  /// In button order; the function keys F2 to F9, F11 and F12 choose them in this order.
  std::vector<Code> codes;
  /// Instructions that only keys reach.
  int buttonCount = 0;
};

std::span<const ToolboxButton> ToolboxButtons(int bar);
const FamilyBar& FamilyBarOf(InstructionBarState bar);

}  // namespace orvek::ladder
