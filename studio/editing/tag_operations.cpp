/*
 * Turns one choice of the tag operations dialog into a `Task`, or into the refusal the user is
 * shown. `BuildTagOperationTask` looks up the tags first, then checks the registers the operation
 * would write, and only then fills in the task for the operation. A typed number passes through
 * `NumberFormatFor`, which gives the range for Tag A, before it is parsed. Nothing in the
 * application is changed here.
 */
#include "studio/editing/tag_operations.h"

#include <cstdlib>

#include "studio/editing/task_rules.h"

namespace orvek::editing {

namespace {

using model::Task;
using model::TaskCode;

Refusal Error(const char* text) { return Failure(text); }

/// The registers that a write of the tag changes: a bit or byte changes the one that holds it.
int RegistersOf(const model::Tag& tag) {
  // A register tag of 4 bytes gives (4 + 1) / 2 = 2 registers; rounding up counts an odd last byte
  // as a register of its own.
  return tag.kind == model::DataKind::Register && tag.byteCount > 2 ? (tag.byteCount + 1) / 2 : 1;
}

}  // namespace

// Relies on Write, AddNumber and SubtractNumber keeping the values 1 to 3 in the enum.
bool TakesNumber(TagOperation op) { return static_cast<int>(op) >= 1 && static_cast<int>(op) <= 3; }

bool TakesTagB(TagOperation op) {
  return op == TagOperation::AddTag || op == TagOperation::SubtractTag ||
         op == TagOperation::Copy || op == TagOperation::Swap;
}

NumberFormat NumberFormatFor(int valueType, int tagBytes, bool ev3) {
  // Only a length of exactly 2 narrows the range on EV3, so a bit or single-byte tag there gets
  // the 32-bit limits too.
  const bool wide = ev3 && tagBytes != 2;
  switch (valueType) {
    case 0:
      return {os::NumberKind::Decimal, {ev3 ? "000" : "00000", wide ? "4294967295" : "65535"}};
    case 1:
      return {os::NumberKind::Signed,
              {wide ? "-2147483648" : "-32768", wide ? "2147483647" : "32767"}};
    case 2:
      return {os::NumberKind::Hexadecimal, {"0000", wide ? "FFFFFFFF" : "FFFF"}};
    case 3:
      return {os::NumberKind::Decimal, {"0000", wide ? "99999999" : "9999"}};
    case 4:
      return {os::NumberKind::Binary, {ev3 ? "000" : "0000000000000000", "1111111111111111"}};
    default:
      return {os::NumberKind::Unchecked, {}};
  }
}

Result<Task> BuildTagOperationTask(const model::Application& app, TagOperation op,
                                   model::TagId tagA, model::TagId tagB, std::string_view number,
                                   int valueType) {
  const model::Tag* a = app.FindTag(tagA);
  if (a == nullptr) return Error("Tag is not selected.");
  const model::Tag* b = app.FindTag(tagB);
  // Tag B may be missing for operations that do not use it. The later uses of `*b`, for a copy or
  // swap, depend on this check.
  if (TakesTagB(op) && b == nullptr) return Error("Tag is not selected.");
  // Every operation but the copies to a device writes Tag A; a swap writes Tag B too.
  if (op != TagOperation::CopyToStr && op != TagOperation::CopyToLed) {
    ORVEK_TRY(CheckCalibrationCopyUntouched(app, tagA, RegistersOf(*a)));
  }
  if (op == TagOperation::Swap)
    ORVEK_TRY(CheckCalibrationCopyUntouched(app, tagB, RegistersOf(*b)));
  Task task;
  task.tagA = tagA;
  switch (op) {
    case TagOperation::Write:
    case TagOperation::AddNumber:
    case TagOperation::SubtractNumber: {
      if (number.empty()) return Error("Number is not entered.");
      const bool ev3 = app.IsEv3();
      const NumberFormat format = NumberFormatFor(valueType, a->byteCount, ev3);
      if (format.kind != os::NumberKind::Unchecked &&
          os::CheckNumericRange(format.kind, number, format.limits) != os::RangeCheck::Inside) {
        return Error("Number is out of range for this tag.");
      }
      const std::string text(number);
      double constant = 0;
      // BCD is range-checked as decimal but parsed in base 16, so each digit fills four bits:
      // "1234" becomes 0x1234, which is 4660.
      if (valueType == 2 || valueType == 3) {
        constant = static_cast<double>(std::strtoull(text.c_str(), nullptr, 16));
      } else if (valueType == 4) {
        constant = static_cast<double>(std::strtoull(text.c_str(), nullptr, 2));
      } else if (ev3) {
        // One parse serves unsigned, signed and float text, as a double holds every 32-bit integer
        // exactly.
        constant = std::strtod(text.c_str(), nullptr);
      } else {
        constant = static_cast<double>(std::strtoll(text.c_str(), nullptr, 10));
      }
      task.code = op == TagOperation::Write       ? TaskCode::Write
                  : op == TagOperation::AddNumber ? TaskCode::Add
                                                  : TaskCode::Subtract;
      task.constant = constant;
      task.valueFormat = static_cast<std::uint8_t>(valueType);
      return task;
    }
    case TagOperation::AddTag:
    case TagOperation::SubtractTag:
      task.code = op == TagOperation::AddTag ? TaskCode::Add : TaskCode::Subtract;
      // Sub-code 1 tells adding or subtracting Tag B from the same task code with a typed
      // constant, which leaves the sub-code untouched.
      task.subCode = 1;
      task.tagB = tagB;
      return task;
    case TagOperation::Copy:
    case TagOperation::Swap: {
      // Only register against non-register is compared; byte lengths may differ.
      const auto bitLike = [](const model::Tag& tag) {
        return tag.kind != model::DataKind::Register;
      };
      if (bitLike(*a) != bitLike(*b)) return Error("TagA and TagB should be of same type.");
      task.code = op == TagOperation::Copy ? TaskCode::Copy : TaskCode::Swap;
      task.tagB = tagB;
      return task;
    }
    case TagOperation::CopyToStr:
    case TagOperation::CopyToLed:
      task.code = TaskCode::CopyToDevice;
      task.subCode = op == TagOperation::CopyToStr ? 0 : 1;
      return task;
    default:
      task.code = TaskCode::Bit;
      // The cases above leave BitOn to Toggle, 6 to 10, which become sub-codes 0 to 4; HoldOn, 8,
      // gives 2.
      task.subCode = static_cast<std::uint8_t>(static_cast<int>(op) - 6);
      return task;
  }
}

}  // namespace orvek::editing
