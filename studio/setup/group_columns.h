// Groups of a form side by side, for the forms that would stand taller than a screen.
#pragma once

#include <initializer_list>
#include <utility>

class QGroupBox;

namespace orvek::ui {
class FormDialog;
}

namespace orvek::setup {

/// Moves the form's groups into columns: each goes below the groups placed in its column before
/// it (0 is the left one). The fields keep their tab order.
void ArrangeGroupsInColumns(ui::FormDialog& dialog,
                            std::initializer_list<std::pair<QGroupBox*, int>> places);

}  // namespace orvek::setup
