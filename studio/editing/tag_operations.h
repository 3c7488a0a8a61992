// The tasks that work on tags, as the tag operations dialog builds them: which operation makes
// which task, the number's limits for a tag, and the checks on OK.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/numeric_text.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::editing {

/// The operations, numbered as the dialog's radios give them.
enum class TagOperation : int {
  Write = 1,
  AddNumber = 2,
  SubtractNumber = 3,
  AddTag = 4,
  SubtractTag = 5,
  BitOn = 6,
  BitOff = 7,
  HoldOn = 8,
  HoldOff = 9,
  Toggle = 10,
  Copy = 11,
  Swap = 12,
  CopyToStr = 13,
  CopyToLed = 14,
};

bool TakesNumber(TagOperation op);
bool TakesTagB(TagOperation op);

/// How the number is written: 0 unsigned, 1 signed, 2 hexadecimal, 3 BCD, 4 binary, 5 float.
struct NumberFormat {
  os::NumberKind kind = os::NumberKind::Decimal;
  os::NumericLimits limits;
};
/// The limits of a number for a tag of that byte length: 16-bit ranges for 2 bytes, 32-bit
/// ones for the others on EV3 and later models; always 16-bit on the older ones.
NumberFormat NumberFormatFor(int valueType, int tagBytes, bool ev3);

/// The task of an operation, checked as on OK: a tag chosen, a number typed and inside the range
/// of Tag A as it is now (a number typed for another tag is checked again), Tag A and Tag B of
/// one kind for a copy or swap.
Result<model::Task> BuildTagOperationTask(const model::Application& app, TagOperation op,
                                          model::TagId tagA, model::TagId tagB,
                                          std::string_view number, int valueType);

}  // namespace orvek::editing
