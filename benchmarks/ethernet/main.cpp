// The round trip of a ping to the emulated panel on its tap, in wall time: the kernel's ping in
// a network of its own, the panel following the wall clock. Twenty pings of 56 bytes. Then the
// firmware image and the ladder downloaded to the boot loader and the firmware uploaded from the
// running panel, as Orvek32 sends and takes them: kilobytes a second, and how much of the time the
// frames' own lock-step exchanges took (from the start frame's answer to the last frame's),
// beside connecting, the start frame and whatever else the steps spent.

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "benchmarks/figure.h"
#include "emulator/boards/board_760.h"
#include "emulator/boards/panel_runner.h"
#include "emulator/boards/tap_link.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/network_settings.h"
#include "studio/transfer/ethernet_channel.h"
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

/// A fw760tn with its firmware and ladder on the network's tap, started and waiting for a
/// download.
struct BenchPanel {
  BenchPanel() {
    const formats::FlashMap& map = formats::kLargeFlashMap;
    emulator::InstallImage(board.Flash(), map.firmware, images.firmware);
    emulator::InstallImage(board.Flash(), map.ladder, images.ladder);
    const formats::NetworkSettingsBlock settings =
        firmware::test::TestNetworkSettings(formats::AddressMode::Fixed);
    std::memcpy(&board.Flash().Contents()[map.networkSettings.start], &settings, sizeof settings);
    board.PowerUp();
    runner.Run(emulator::Seconds(9));
  }

  test::TemporaryHome home;
  const firmware::test::PanelImages images = firmware::test::BuildPanelImages(home, false, 522);
  test::TemporaryFolder state;
  emulator::Board760 board{*emulator::FindBoardModel("760tn"), emulator::StateFolder(state.Get())};
  emulator::BootLoader loader{board};
  emulator::TapLink tap{board.Lan(), test::NetworkNamespace::kTap};
  emulator::PanelRunner runner{board, {}, true, &tap};
};

double PingMilliseconds() {
  test::NetworkNamespace network;
  if (!network.Ready()) {
    std::fprintf(stderr, "%s\n", network.Ready().message());
    return -1;
  }
  BenchPanel panel;
  emulator::Board760& board = panel.board;
  emulator::PanelRunner& runner = panel.runner;
  const std::filesystem::path output = panel.state.Get() / "ping.txt";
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

using Clock = std::chrono::steady_clock;

/// Times the frames of a step: from the start frame's answer to the last frame's.
struct FrameTimes : transfer::EthernetView {
  void ShowStatus(std::string_view) override {}
  void StartProgress(std::uint32_t) override { first = last = Clock::now(); }
  void StepProgress() override { last = Clock::now(); }
  Clock::time_point first, last;
};

struct StepFigures {
  double kilobytesPerSecond = -1;
  double exchangeSeconds = 0;
  double takenSeconds = 0;
};

/// Runs `step` on a thread of its own, the panel beside it, and times it.
template <typename Step>
StepFigures Timed(emulator::PanelRunner& runner, std::size_t bytes, Step step) {
  FrameTimes view;
  std::atomic<bool> done = false;
  bool succeeded = false;
  Clock::time_point start, end;
  std::thread pc([&] {
    start = Clock::now();
    succeeded = step(view);
    end = Clock::now();
    done = true;
  });
  for (int i = 0; i < 1200 && !done; ++i) runner.Run(emulator::Milliseconds(50));
  pc.join();
  if (!succeeded) return {};
  const double taken = std::chrono::duration<double>(end - start).count();
  return {.kilobytesPerSecond = double(bytes) / 1000 / taken,
          .exchangeSeconds = std::chrono::duration<double>(view.last - view.first).count(),
          .takenSeconds = taken};
}

constexpr std::uint32_t kPanel = 0xC000020A;  // 192.0.2.10

void TransferFigures() {
  test::NetworkNamespace network;
  if (!network.Ready()) return;
  BenchPanel panel;
  emulator::PanelRunner& runner = panel.runner;
  const firmware::test::PanelImages& images = panel.images;
  auto download = [&](const std::vector<std::uint8_t>& image, formats::DownUpType type) {
    return [&image, type](FrameTimes& view) {
      transfer::EthernetChannel channel(kPanel, 5000);
      return channel.Connect() == transfer::TransferResult::Success &&
             channel.Download(view, image, type, 1) == transfer::TransferResult::Success;
    };
  };
  const StepFigures down = Timed(runner, images.firmware.size(),
                                 download(images.firmware, formats::DownUpType::Firmware));
  Timed(runner, images.ladder.size(),
        download(images.ladder, formats::DownUpType::LadderAfterFirmware));
  runner.Run(emulator::Seconds(9));
  transfer::UploadFile file;
  const StepFigures up = Timed(runner, images.firmware.size(), [&](FrameTimes& view) {
    transfer::EthernetChannel channel(kPanel, 5001);
    return channel.Connect() == transfer::TransferResult::Success &&
           channel.Upload(view, panel.state.Get() / "firmware.bin", formats::DownUpType::Firmware,
                          file) == transfer::TransferResult::Success;
  });
  std::fprintf(stderr, "download %.2f s (frames %.2f s), upload %.2f s (frames %.2f s)\n",
               down.takenSeconds, down.exchangeSeconds, up.takenSeconds, up.exchangeSeconds);
  PrintFigure("ethernet.download_kBps", down.kilobytesPerSecond, "kB/s");
  PrintFigure("ethernet.upload_kBps", up.kilobytesPerSecond, "kB/s");
  const double taken = down.takenSeconds + up.takenSeconds;
  PrintFigure("ethernet.efficiency",
              taken > 0 ? (down.exchangeSeconds + up.exchangeSeconds) / taken : -1, "ratio");
}

}  // namespace
}  // namespace orvek::bench

int main() {
  orvek::bench::PrintFigure("ethernet.ping_ms", orvek::bench::PingMilliseconds(), "ms");
  orvek::bench::TransferFigures();
}
