// The pages of the user guide that the Help buttons of the dialogs open.
#pragma once

#include <string_view>

namespace orvek::resources {

/// The help id of the dialogs of the objects that show letters and numbers.
inline constexpr int kHelpAlphanumericObjects = 5013;

/// The guide's page of a help id; empty for an id without one.
std::string_view HelpPageOf(int helpId);

/// Opens the guide at a page in the program's one help window.
void ShowHelpPage(std::string_view page);
/// The same by help id; an id without a page opens nothing. Returns the id.
int ShowHelpTopic(int helpId);

}  // namespace orvek::resources
