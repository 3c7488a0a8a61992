// The commands of a --script file, one a line:
//   wait SECONDS, wait-for X Y RRGGBB SECONDS, touch X Y, release, key CODE,
//   screenshot FILE.png (the rest of the line), peek ADDRESS COUNT,
//   power-cycle
// Blank lines and lines that start with # are skipped.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "emulator/app/emulated_panel.h"

namespace orvek::emulator {

/// How long `key` holds a key down.
inline constexpr PanelTime kKeyPress = Milliseconds(100);

/// Runs the script on the panel; returns an empty text, or a one-line message for the first
/// line that fails or the stop of the board. `interrupted` is asked now and then whether to end
/// early.
std::string RunScript(
    EmulatedPanel& panel, std::istream& script, std::ostream& output,
    std::function<bool()> interrupted = [] { return false; });

}  // namespace orvek::emulator
