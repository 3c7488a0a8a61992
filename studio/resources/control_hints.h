// The hints of the program's controls: a short tool tip beside the control and a longer text for
// the status bar, one row a control identifier, so that a command has the same hint wherever it
// is shown.
#pragma once

#include <optional>
#include <string_view>

class QWidget;

namespace orvek::resources {

struct ControlHint {
  std::string_view tip;
  std::optional<std::string_view> status;  ///< None leaves the status bar as it is.
};

/// The hint of a control identifier; none for a control without one.
std::optional<ControlHint> FindControlHint(int id);

/// Gives the widget the hint of the identifier: its tool tip and its status bar text. A control
/// without a row shows no tool tip and a blank status text.
void ShowControlHint(QWidget& widget, int id);

}  // namespace orvek::resources
