// The check that follows every keystroke in a number box of a plug-in's page.
#pragma once

#include "plugins/common/numeric_entry.h"

class QLineEdit;

namespace orvek::plugins {

/// Checks the box's text as the engineer types: at most 19 characters are looked at; a character
/// that the type has not, or a last digit that takes the value past its limits, is taken out, and
/// the rewritten text is then selected whole. Gives true while the text may stand.
bool ValidateEditBox(QLineEdit& box, EntryType type, const EntryLimits& limits);

/// `ValidateEditBox` with the fixed limits of a tag's data type (0 unsigned, 1 signed,
/// 2 hexadecimal, 3 BCD) at 2 or 4 bytes: 1 accepted, 0 refused. Another data type is not checked
/// and gives itself back.
int ValidateEditByDataType(QLineEdit& box, int dataType, int size);

/// Checks the box with `ValidateEditBox` after every keystroke.
void WatchEditBox(QLineEdit& box, EntryType type, EntryLimits limits);

}  // namespace orvek::plugins
