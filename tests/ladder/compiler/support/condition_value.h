#pragma once

#include <string>
#include <string_view>

namespace orvek::test {

/// The condition by which the first output of generated code is driven; empty when there is none.
std::string OutputCondition(std::string_view code);

/// The bits that a condition tests: the inputs X0000 to X0031, one bit each.
struct ConditionInputs {
  unsigned inputs = 0;
};

/// Evaluates a condition of generated code: "1", bit tests of the coil areas, !, && and ||.
bool ConditionValue(std::string_view condition, const ConditionInputs& bits);

}  // namespace orvek::test
