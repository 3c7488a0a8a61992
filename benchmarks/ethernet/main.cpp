// The round trip of a ping to the emulated panel on its tap, in wall time: the kernel's ping in
// a network of its own, the panel following the wall clock. Twenty pings of 56 bytes. Then the
// firmware image and the ladder downloaded to the boot loader and the firmware uploaded from the
// running panel, as Orvek32 sends and takes them, in kilobytes a second. Last an application
// uploaded fifty times, against the least time that its lock-step exchange allows on this link:
// one round trip of a small frame each for the connection, the start frame and the announcement,
// and one of a full frame for each data frame, as a flood ping measures them: it too sends each
// request as the answer to the last one comes, so both see the link alike. The exchange ends with
// the PC's "OK" to the last frame: neither end waits on anything after it. Orvek32 then saves the
// received file, synced to the disk, before it reports the upload received, and closes the
// connection; that is the PC's own work, timed beside the exchange and left out of its figure.
// Between the two, the web server's largest picture (18,120 bytes) fetched by curl five times, in
// curl's own total time.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/figure.h"
#include "emulator/boards/board_760.h"
#include "emulator/boards/panel_runner.h"
#include "emulator/boards/tap_link.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/application_header.h"
#include "formats/board_760.h"
#include "formats/down_up.h"
#include "formats/network_settings.h"
#include "platform/os/files.h"
#include "studio/transfer/ethernet_channel.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/failing_write.h"
#include "tests/support/folders.h"
#include "tests/support/network_namespace.h"

namespace orvek::bench {
namespace {

constexpr int kPings = 20;
constexpr int kUploads = 50;
constexpr int kFloodPings = 200;
constexpr int kFetches = 5;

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

enum class Pace {
  Spaced,    ///< Twenty requests, 50 ms apart.
  LockStep,  ///< Each request as the last answer comes.
};

/// The average round trip of pings of `bytes` to the panel, in milliseconds, or -1.
double PingMilliseconds(test::NetworkNamespace& network, BenchPanel& panel, int bytes,
                        Pace pace = Pace::Spaced) {
  emulator::Board760& board = panel.board;
  emulator::PanelRunner& runner = panel.runner;
  const std::filesystem::path output = panel.state.Get() / "ping.txt";
  std::vector<std::string> arguments = {"ping", "-q", "-W", "1", "-s", std::to_string(bytes)};
  if (pace == Pace::LockStep) {
    arguments.insert(arguments.end(), {"-f", "-c", std::to_string(kFloodPings)});
  } else {
    arguments.insert(arguments.end(), {"-i", "0.05", "-c", std::to_string(kPings)});
  }
  arguments.emplace_back("192.0.2.10");
  const pid_t ping = network.Start(arguments, output);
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

/// The average time that curl reports for a fetch of the web server's largest picture, in
/// milliseconds, or -1.
double WebPictureMilliseconds(test::NetworkNamespace& network, BenchPanel& panel) {
  double total = 0;
  for (int fetch = 0; fetch < kFetches; ++fetch) {
    const std::filesystem::path output = panel.state.Get() / "curl.txt";
    const pid_t curl = network.Start(
        {"curl", "--silent", "--max-time", "10", "--output", "/dev/null", "--write-out",
         "%{http_code} %{size_download} %{time_total}\n", "http://192.0.2.10:8080/aboutus.gif"},
        output);
    for (int step = 0; step < 400 && !network.Finished(curl); ++step) {
      panel.runner.Run(emulator::Milliseconds(25));
    }
    std::ifstream file(output);
    int code = 0;
    long size = 0;
    double seconds = -1;
    if (!(file >> code >> size >> seconds) || code != 200 || size != 18120) {
      std::fprintf(stderr, "curl did not fetch the picture whole\n");
      return -1;
    }
    total += seconds;
  }
  return total * 1000 / kFetches;
}

using Clock = std::chrono::steady_clock;

struct NoView : transfer::EthernetView {
  void ShowStatus(std::string_view) override {}
  void StartProgress(std::uint32_t count) override {
    frames = count;
    announced = lastFrame = Clock::now();
  }
  void StepProgress() override { lastFrame = Clock::now(); }
  std::uint32_t frames = 0;
  Clock::time_point announced, lastFrame;
};

/// Where a step's time goes, in milliseconds: the connection up to the announcement of what
/// comes, the data frames up to the PC's answer to the last one, and what follows (the save and
/// the close).
struct Phases {
  double announcement = 0;
  double frames = 0;
  double end = 0;
};

struct StepFigures {
  double kilobytesPerSecond = -1;
  double takenSeconds = 0;
  /// Up to the PC's answer to the last frame.
  double exchangeSeconds = 0;
  std::uint32_t frames = 0;
  Phases phases;
};

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

/// Runs `step` on a thread of its own, the panel beside it, and times it.
template <typename Step>
StepFigures Timed(emulator::PanelRunner& runner, std::size_t bytes, Step step) {
  NoView view;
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
          .takenSeconds = taken,
          .exchangeSeconds = std::chrono::duration<double>(view.lastFrame - start).count(),
          .frames = view.frames,
          .phases = {.announcement = Milliseconds(start, view.announced),
                     .frames = Milliseconds(view.announced, view.lastFrame),
                     .end = Milliseconds(view.lastFrame, end)}};
}

constexpr std::uint32_t kPanel = 0xC000020A;  // 192.0.2.10
constexpr std::uint16_t kDownloadPort = formats::kDefaultDownloadPort;
constexpr std::uint16_t kUploadPort = formats::kDefaultDownloadPort + 1;

void Figures() {
  test::NetworkNamespace network;
  if (!network.Ready()) {
    std::fprintf(stderr, "%s\n", network.Ready().message());
    return;
  }
  BenchPanel panel;
  PrintFigure("ethernet.ping_ms", PingMilliseconds(network, panel, 56), "ms");
  PrintFigure("web.gif_ms", WebPictureMilliseconds(network, panel), "ms");
  emulator::PanelRunner& runner = panel.runner;
  const firmware::test::PanelImages& images = panel.images;
  auto download = [](const std::vector<std::uint8_t>& image, formats::DownUpType type) {
    return [&image, type](NoView& view) {
      transfer::EthernetChannel channel(kPanel, kDownloadPort);
      return channel.Connect() == transfer::TransferResult::Success &&
             channel.Download(view, image, type, 1) == transfer::TransferResult::Success;
    };
  };
  auto upload = [&panel](formats::DownUpType type) {
    return [&panel, type](NoView& view) {
      const test::DiskWaits waits;
      transfer::UploadFile file;
      transfer::EthernetChannel channel(kPanel, kUploadPort);
      return channel.Connect() == transfer::TransferResult::Success &&
             channel.Upload(view, panel.state.Get() / "uploaded.bin", type, file) ==
                 transfer::TransferResult::Success;
    };
  };
  const StepFigures down = Timed(runner, images.firmware.size(),
                                 download(images.firmware, formats::DownUpType::Firmware));
  Timed(runner, images.ladder.size(),
        download(images.ladder, formats::DownUpType::LadderAfterFirmware));
  runner.Run(emulator::Seconds(9));
  const StepFigures up =
      Timed(runner, images.firmware.size(), upload(formats::DownUpType::Firmware));
  // What the flash allows at most: the erase that the start answer waits for, then every
  // halfword programmed, with no time at all on the wire.
  const double programming =
      double(images.firmware.size()) / 2 * formats::board760::flash::kProgramMicroseconds / 1e6;
  std::fprintf(
      stderr,
      "the flash alone allows a download of this image at most %.1f kB/s (erase %.2f s, "
      "programming %.2f s), and programming alone %.0f kB/s\n",
      double(images.firmware.size()) / 1000 / (down.phases.announcement / 1000 + programming),
      down.phases.announcement / 1000, programming,
      2.0 / formats::board760::flash::kProgramMicroseconds * 1000);
  PrintFigure("ethernet.download_kBps", down.kilobytesPerSecond, "kB/s");
  PrintFigure("ethernet.upload_kBps", up.kilobytesPerSecond, "kB/s");

  // The firmware's upload leaves the panel waiting for more: it starts again with the
  // application.
  std::vector<std::uint8_t> application = firmware::test::ApplicationImage(
      panel.home, firmware::test::MakeApplication({.nodes = {}, .product = 522}));
  const std::uint32_t panelPart =
      formats::RecordAt<formats::CommonHeader>(application.data()).panelPartLength;
  application.resize(panelPart);
  emulator::InstallImage(panel.board.Flash(), formats::kLargeFlashMap.application, application);
  panel.board.PowerCut();
  panel.board.PowerUp();
  runner.Run(emulator::Seconds(9));
  const double small = PingMilliseconds(network, panel, 56, Pace::LockStep);
  // An echo of this much data is as long on the wire as a data frame: ICMP's header is 12 bytes
  // shorter than TCP's.
  const double full =
      PingMilliseconds(network, panel, formats::kDownUpFrameData + 1 + 12, Pace::LockStep);
  // Uploads of the application with more to follow leave the panel waiting for the next one.
  // The figure takes the middle half of the uploads, so that a moment when the machine is busy
  // elsewhere does not move it; the slowest is shown beside it.
  std::vector<double> exchanges;
  std::vector<double> wholes;
  std::vector<Phases> phases;
  double least = 0;
  for (int i = 0; i < kUploads; ++i) {
    const StepFigures app =
        Timed(runner, application.size(), upload(formats::DownUpType::ApplicationWithMore));
    if (app.takenSeconds <= 0) {
      exchanges.clear();
      wholes.clear();
      break;
    }
    exchanges.push_back(app.exchangeSeconds * 1000);
    wholes.push_back(app.takenSeconds * 1000);
    phases.push_back(app.phases);
    least = 3 * small + app.frames * full;
  }
  // The save alone, as Orvek32 makes it after each upload.
  const double save = [&] {
    const test::DiskWaits waits;
    bool saved = true;
    const double seconds = MedianSeconds(21, [&] {
      saved = saved && os::ReplaceFile(panel.state.Get() / "saved.bin", application);
    });
    return saved ? seconds * 1000 : -1;
  }();
  auto middleHalf = [](std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t from = values.size() / 4, to = values.size() * 3 / 4;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += values[i];
    return to > from ? sum / double(to - from) : 0;
  };
  const double exchange = middleHalf(exchanges);
  const double whole = middleHalf(wholes);
  auto median = [&phases](double Phases::*phase) {
    std::vector<double> values;
    for (const Phases& each : phases) values.push_back(each.*phase);
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
  };
  const bool measured = exchange > 0 && small > 0 && full > 0;
  std::fprintf(
      stderr,
      "download %.2f s (%.2f s to the start answer, the erase; %u frames in %.2f s), upload "
      "%.2f s; %zu uploads of an application of %zu bytes, in the middle half: the exchange "
      "%.2f ms, with the save and the close %.2f ms, the slowest %.2f ms; least %.2f ms (round "
      "trips %.2f ms small, %.2f ms full); medians: %.2f ms to the announcement, %.2f ms the "
      "frames, %.2f ms after the last (save and close); a synced save alone %.2f ms; "
      "efficiency of the exchange %.3f, with the save and the close %.3f\n",
      down.takenSeconds, down.phases.announcement / 1000, down.frames, down.phases.frames / 1000,
      up.takenSeconds, exchanges.size(), application.size(), exchange, whole,
      wholes.empty() ? 0 : *std::ranges::max_element(wholes), least, small, full,
      median(&Phases::announcement), median(&Phases::frames), median(&Phases::end), save,
      measured ? least / exchange : -1, measured ? least / whole : -1);
  PrintFigure("ethernet.efficiency", measured ? least / exchange : -1, "ratio");
}

}  // namespace
}  // namespace orvek::bench

int main() { orvek::bench::Figures(); }
