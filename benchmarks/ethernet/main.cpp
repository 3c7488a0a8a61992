// The round trip of a ping to the emulated panel on its tap, in wall time: the kernel's ping in
// a network of its own, the panel following the wall clock. Twenty pings of 56 bytes.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "benchmarks/figure.h"
#include "emulator/boards/board_760.h"
#include "emulator/boards/panel_runner.h"
#include "emulator/boards/tap_link.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/network_settings.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/support/folders.h"
#include "tests/support/network_namespace.h"

namespace orvek::bench {
namespace {

constexpr int kPings = 20;

/// The average round trip that ping reports ("rtt min/avg/max/mdev = ..."), or -1.
double AverageFrom(const std::filesystem::path& output) {
  std::ifstream file(output);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t equals = line.find(" = ");
    if (line.rfind("rtt", 0) != 0 || equals == std::string::npos) continue;
    std::istringstream figures(line.substr(equals + 3));
    double minimum = 0, average = 0;
    char slash = 0;
    if (figures >> minimum >> slash >> average) return average;
  }
  return -1;
}

double PingMilliseconds() {
  test::NetworkNamespace network;
  if (!network.Ready()) {
    std::fprintf(stderr, "%s\n", network.Ready().message());
    return -1;
  }
  test::TemporaryHome home;
  const firmware::test::PanelImages images = firmware::test::BuildPanelImages(home, false, 522);
  test::TemporaryFolder state;
  emulator::Board760 board(*emulator::FindBoardModel("760tn"), emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  const formats::FlashMap& map = formats::kLargeFlashMap;
  emulator::InstallImage(board.Flash(), map.firmware, images.firmware);
  emulator::InstallImage(board.Flash(), map.ladder, images.ladder);
  const formats::NetworkSettingsBlock settings =
      firmware::test::TestNetworkSettings(formats::AddressMode::Fixed);
  std::memcpy(&board.Flash().Contents()[map.networkSettings.start], &settings, sizeof settings);
  emulator::TapLink tap(board.Lan(), test::NetworkNamespace::kTap);
  emulator::PanelRunner runner(board, {}, true, &tap);
  board.PowerUp();
  runner.Run(emulator::Seconds(9));
  const std::filesystem::path output = state.Get() / "ping.txt";
  const pid_t ping = network.Start(
      {"ping", "-q", "-c", std::to_string(kPings), "-i", "0.05", "-W", "1", "192.0.2.10"}, output);
  for (int step = 0; step < 100 && !network.Finished(ping); ++step) {
    runner.Run(emulator::Milliseconds(50));
  }
  if (const auto& stop = board.Stopped()) {
    std::fprintf(stderr, "the panel stopped: %s\n", stop->Describe().c_str());
    return -1;
  }
  const double average = AverageFrom(output);
  if (average < 0) std::fprintf(stderr, "ping reported no round trip\n");
  return average;
}

}  // namespace
}  // namespace orvek::bench

int main() {
  orvek::bench::PrintFigure("ethernet.ping_ms", orvek::bench::PingMilliseconds(), "ms");
}
