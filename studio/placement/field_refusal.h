// A refusal of a dialog's OK, with the field that then takes the focus.
#pragma once

#include <optional>
#include <string>

#include "platform/os/status.h"

namespace orvek::placement {

struct FieldRefusal {
  Refusal why;
  /// The object name of the field to mend; empty to leave the focus.
  std::string field;
};

/// Success, or the first check that failed.
using Checked = std::optional<FieldRefusal>;

inline FieldRefusal Refuse(std::string text, std::string field = {}) {
  return {Failure(std::move(text)), std::move(field)};
}

}  // namespace orvek::placement
