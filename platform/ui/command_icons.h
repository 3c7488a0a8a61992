// The pictures of the commands, drawn here so that they are the package's own and sharp at any
// size.
#pragma once

#include <string_view>

#include <QIcon>

namespace orvek::ui {

/// The picture of a command by its name, such as "new" or "download"; an empty icon for a name
/// that has none. The greyed form comes from the same drawing.
QIcon CommandIcon(std::string_view name);

/// The program's own icon: a panel with its screen.
QIcon ProgramIcon();

}  // namespace orvek::ui
