// The pages of the user guide that the Help buttons of the dialogs open.
#pragma once

#include <string_view>

namespace orvek::resources {

/// The help id of the dialogs of the objects that show letters and numbers.
inline constexpr int kHelpAlphanumericObjects = 5013;

/// The guide's page of a help id; empty for an id without one.
std::string_view HelpPageOf(int helpId);

/// Opens a guide at a page: the program's own, or with `guide` another one of the help folder,
/// such as the ladder editor's "tuk". Each guide has one window, beside the others; closing it
/// only hides it.
void ShowHelpPage(std::string_view page, std::string_view guide = {});
/// The same by help id; an id without a page opens nothing. Returns the id.
int ShowHelpTopic(int helpId);

}  // namespace orvek::resources
