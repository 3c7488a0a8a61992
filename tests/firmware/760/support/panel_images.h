// The 760 model folder linked into panel images, as the firmware build links it for a project
// without function blocks or logic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/network_settings.h"
#include "platform/os/files.h"
#include "studio/model/application.h"
#include "studio/model/product.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"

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

/// The images that the firmware build makes for an empty project of a product of the 760 line, in
/// a home of its own that lives as long as the images are needed.
PanelImages BuildPanelImages(const orvek::test::TemporaryHome& home, bool vertical,
                             model::ProductId product = 523);
/// The same for a project of the line, whose logger and counters choose the objects.
PanelImages BuildPanelImages(const orvek::test::TemporaryHome& home, const model::Application& app);

/// The network settings that the tests give a panel: 192.0.2.10/24, gateway 192.0.2.1, download
/// port 5000, in a network of the test's own.
formats::NetworkSettingsBlock TestNetworkSettings(formats::AddressMode mode);

/// A product's firmware from its model folder with its `main` replaced by that of a probe, a C++
/// source that may call the board support: for what no part of the firmware does by itself yet.
std::vector<std::uint8_t> LinkProbe(const Path& folder, const std::string& source,
                                    model::ProductId product = 523, bool vertical = false);

}  // namespace orvek::firmware::test
