/*
 * Prepares the state folder of an emulated board and runs panel-emulator on it as a child process.
 * The constructor launches the child without waiting; Started then polls until the requested port
 * links and time file exist, and Stop or Finished waits for the end and lets Outcome judge the
 * exit. They share one QProcess, so the exit result has a meaning only after the child has ended.
 * Failures come back as a Status, except in the destructor, which drops it.
 */
#include "samples/tank/launch/panel_run.h"

#include <filesystem>
#include <stdexcept>

#include <QElapsedTimer>
#include <QThread>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/image_install.h"

namespace orvek::samples {
namespace {

constexpr int kStartMs = 20'000;
constexpr int kStopMs = 30'000;

QString Q(const Path& path) { return QString::fromStdString(path.string()); }

// Tens go in the high four bits, ones in the low: 47 becomes 0x47. This holds for 0 to 99, hence
// the year's remainder by 100 below.
std::uint8_t Bcd(int value) { return static_cast<std::uint8_t>(value / 10 << 4 | value % 10); }

/// The clock chip's registers for a moment; its days of the week count from Sunday as 1.
emulator::ClockChip::Registers ClockAt(const os::DateTime& now) {
  return {Bcd(now.second), Bcd(now.minute),      Bcd(now.hour),       Bcd(now.day),
          Bcd(now.month),  Bcd(now.weekday + 1), Bcd(now.year % 100), 0};
}

}  // namespace

Status FlashNewPanel(const Path& state, const SampleImages& images, const os::DateTime& now) {
  if (std::filesystem::exists(state)) {
    return Failure("The panel " + state.string() + " is there already.");
  }
  try {
    const emulator::BoardModel& model = *emulator::FindBoardModel(kSampleBoard);
    emulator::Board760 board(model, emulator::StateFolder(state));
    const formats::FlashMap& map = *model.flash;
    const std::pair<const formats::FlashArea*, ByteView> areas[] = {
        {&map.firmware, images.firmware},
        {&map.ladder, images.ladder},
        {&map.application, images.ApplicationPanelPart()},
        {&map.fonts, images.fonts}};
    for (const auto& [area, image] : areas) {
      if (!image.empty()) emulator::InstallImage(board.Flash(), *area, image);
    }
    board.Clock().SetValues(ClockAt(now));
    board.Save();
  } catch (const std::runtime_error& error) {
    std::error_code ignored;
    // Without this the half-made folder would pass for a finished board on the next start. The
    // error code keeps a failing removal from throwing over the first error.
    std::filesystem::remove_all(state, ignored);
    return Failure(std::string("The sample could not be flashed: ") + error.what());
  }
  return {};
}

PanelRun::PanelRun(const Path& emulator, const PanelOptions& options) : options_(options) {
  QStringList arguments = {"--model", kSampleBoard, "--state", Q(options.state)};
  if (options.com1) arguments << "--com1" << Q(*options.com1);
  if (options.com2) arguments << "--com2" << Q(*options.com2);
  if (options.script) arguments << "--script" << Q(*options.script);
  if (options.clock) arguments << "--clock" << Q(*options.clock);
  if (options.owner) arguments << "--owner" << QString::number(*options.owner);
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.setStandardOutputFile(QProcess::nullDevice());
  process_.start(Q(emulator), arguments);
}

PanelRun::~PanelRun() { (void)Stop(); }

Status PanelRun::Outcome() {
  if (process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0) return {};
  return Failure("The emulated panel stopped.");
}

Status PanelRun::Started() {
  if (!process_.waitForStarted(kStartMs)) {
    return Failure("panel-emulator did not start: " + process_.errorString().toStdString());
  }
  // One timer for both links and the time file: together they get 20 seconds, not 20 each.
  QElapsedTimer waited;
  waited.start();
  for (const std::optional<Path>& link : {options_.com1, options_.com2}) {
    while (link && !std::filesystem::is_symlink(*link)) {
      if (process_.state() == QProcess::NotRunning) return Outcome();
      if (waited.elapsed() > kStartMs) return Failure("The emulated panel linked no port.");
      // This is both the pause between two looks and what lets QProcess notice the child's end, as
      // no event loop runs here.
      process_.waitForFinished(50);
    }
  }
  while (options_.clock && !std::filesystem::exists(*options_.clock)) {
    if (process_.state() == QProcess::NotRunning) return Outcome();
    if (waited.elapsed() > kStartMs) return Failure("The emulated panel made no time file.");
    process_.waitForFinished(50);
  }
  return {};
}

Status PanelRun::Stop() {
  if (process_.state() == QProcess::NotRunning) return {};
  process_.terminate();
  if (!process_.waitForFinished(kStopMs)) {
    process_.kill();
    process_.waitForFinished(kStopMs);
    return Failure("The emulated panel did not end.");
  }
  // A child killed by the termination signal counts as failed: the emulator has to catch the
  // request and exit with 0.
  return Outcome();
}

Status PanelRun::Finished() {
  process_.waitForFinished(-1);
  return Outcome();
}

}  // namespace orvek::samples
