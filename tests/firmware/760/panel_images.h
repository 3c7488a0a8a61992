// The 760 model folder linked into panel images, as the firmware build links it for a project
// without function blocks or logic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "studio/build/toolchain.h"

namespace orvek::firmware::test {

struct PanelImages {
  std::vector<std::uint8_t> firmware;
  std::vector<std::uint8_t> ladder;
  Path firmwareElf;
};

/// Links the firmware of one orientation and the ladder image in `folder`; fails the test on any
/// tool's failure.
PanelImages LinkPanelImages(const Path& folder, bool vertical);

/// The address of a symbol of a linked image.
std::optional<std::uint32_t> SymbolAddress(const Path& image, const std::string& symbol);

/// The tool's messages when it failed, else an empty text.
std::string Failures(const os::Command& command);

const build::Toolchain& PanelToolchain();

}  // namespace orvek::firmware::test
