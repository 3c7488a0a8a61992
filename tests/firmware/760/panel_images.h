// The 760 model folder linked into panel images, as the firmware build links it for a project
// without function blocks or logic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "tests/studio/build/support/panel_tools.h"

namespace orvek::firmware::test {

using build::test::SymbolAddress;

struct PanelImages {
  std::vector<std::uint8_t> firmware;
  std::vector<std::uint8_t> ladder;
  Path firmwareElf;
};

/// Links the firmware of one orientation and the ladder image in `folder`; fails the test on any
/// tool's failure.
PanelImages LinkPanelImages(const Path& folder, bool vertical);

}  // namespace orvek::firmware::test
