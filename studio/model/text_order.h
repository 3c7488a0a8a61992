// The order in which the project's address and name texts are sorted and compared.
#pragma once

#include <string_view>

namespace orvek::model {

/// Letters compare without regard to case, and on a tie the lower-case text comes first, so that
/// "s0003" and "S0003" stay distinct. Negative, 0 or positive as `a` comes before, equals or
/// follows `b`.
int CompareText(std::string_view a, std::string_view b);

}  // namespace orvek::model
