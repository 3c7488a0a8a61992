// Which operands each instruction takes, and the check of what the engineer typed.
#pragma once

#include <string_view>

#include "ladder/block/block_store.h"
#include "ladder/block/range_profile.h"
#include "platform/os/status.h"

namespace orvek::ladder {

/// What one operand of an instruction may be.
struct OperandRule {
  std::string_view letters;  ///< The device letters.
  std::string_view message;  ///< Shown when the operand is refused.
  /// Takes four hexadecimal digits and H, typed as H and the digits: "H0F2A" is kept as "0F2AH".
  bool hexadecimal = false;
};

/// The caption of the message that refuses an operand.
inline constexpr std::string_view kOperandRefusalCaption = "Tuk";

/// The rule of a cell's operand; null for a cell that takes none.
const OperandRule* OperandRuleOf(const LadderCell& cell);

/// Checks the operand of a cell and rewrites it into its normal form: "  X12" becomes "X0012",
/// "         C5" becomes "      C0005" and "        K12" "K0000000012". A blank field passes, as
/// does a cell that takes no operand. A refusal carries the range message and leaves the text.
Status CheckOperand(LadderCell& cell, const LadderRangeProfile& profile);

/// Checks the operand of a cell inside the grid and, when it passes, lists it for tag comments.
Status ValidateOperandByInstruction(LadderBlockStore& block, int column, int line,
                                    const LadderRangeProfile& profile);

}  // namespace orvek::ladder
