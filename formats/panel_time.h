// The time file of an emulated panel: how long its board has run, which panel-emulator keeps up
// to date in the file while it runs, so that a program beside the panel can time its waits by the
// panel's clock rather than by the wall clock. Both ends map the file and run on one machine, so
// the count is in the machine's own byte order. See docs/emulator.md.
#pragma once

#include <cstdint>

namespace orvek::formats {

struct PanelTimeFile {
  /// Microseconds of panel time since the program started the board; it only grows.
  std::uint64_t microseconds;
};

}  // namespace orvek::formats
