/*
 * Starts the sample in one of two ways and turns each outcome into an exit status. Beside Orvek32
 * it flashes a board if none is there, starts Orvek32, then the panel, and blocks until Orvek32
 * ends. Without a display it runs two panels in turn on one temporary board: the first receives
 * the download, the second starts from what that left in the board's folder and takes the picture.
 * The order matters in both, as each step uses files, links or state that the one before has made.
 */
#include "samples/tank/launch/sample_launcher.h"

#include <filesystem>
#include <fstream>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/os/clock.h"
#include "platform/os/instance.h"
#include "samples/tank/launch/panel_clock.h"
#include "samples/tank/launch/panel_run.h"
#include "samples/tank/tank_project.h"
#include "studio/appfile/settings_files.h"
#include "studio/transfer/link.h"
#include "studio/transfer/sender.h"

namespace orvek::samples {
namespace {

/// Where the panel's data registers start for a Modbus master, as PDU addresses.
constexpr int kDataRegisterBase = 50000;
/// How long the panel runs after the download before its picture is taken: the start-up, and
/// the level on its way up.
constexpr int kRunSeconds = 20;
/// How long Orvek32 is given to show its window before the panel's.
constexpr int kOrvek32WindowMs = 2000;

Path PortLink(const os::Installation& installation, int number) {
  return installation.Home() / "ports" / ("COM" + std::to_string(number));
}

/// A path as a shell takes it, whatever it holds.
std::string Quoted(const Path& path) {
  // Inside single quotes a shell takes everything literally but the quote itself, so each one
  // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  std::string quoted = "'";
  for (const char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

/// The transfer's status lines, as the download dialog shows them.
class PrintedTransfer final : public transfer::TransferView {
 public:
  explicit PrintedTransfer(std::ostream& out) : out_(out) {}
  void ShowStatus(std::string_view text) override {
    while (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    // A text of nothing but line breaks prints no line.
    if (!text.empty()) out_ << "  " << text << std::endl;
  }
  void ShowProgress(unsigned, unsigned, bool) override {}
  void ClearProgress() override {}

 private:
  std::ostream& out_;
};

// Gives 0 for success and 1 for a refusal, which it prints, so a caller can write `if (const int
// failed = Report(...)) return failed;`.
int Report(std::ostream& out, const Status& status) {
  if (status) return 0;
  out << status.Why().text << std::endl;
  return 1;
}

Status WriteText(const Path& file, const std::string& text) {
  std::ofstream stream(file);
  stream << text;
  // Closed before the test, because a full disk may show only when the buffer is written out. A
  // file that could not be opened is caught by the same test.
  stream.close();
  if (!stream) return Failure("Can not write " + file.string() + ".");
  return {};
}

/// A blank board with its clock set, whose boot loader waits for a download.
Status MakeBlankPanel(const Path& state, const os::DateTime& now) {
  return FlashNewPanel(state, {}, now);
}

}  // namespace

Path SampleProject(const os::Installation& installation) {
  return installation.Resolve("..\\Projects\\Tank.ovk");
}

Path SamplePanelState(const os::Installation& installation) {
  return installation.Home() / "panels" / "sample";
}

Path SamplePanelClock(const os::Installation& installation) {
  return installation.Home() / "ports" / "panel time";
}

// With -0 mbpoll takes the register number as the PDU address itself; without it the address read
// would be one lower. The link's path is quoted because the line is meant to be pasted into a
// shell.
std::string LevelPollLine(const os::Installation& installation) {
  return "mbpoll -m rtu -b " + std::to_string(kSlaveBaudRate) + " -d 8 -s 1 -P none -a " +
         std::to_string(kSlaveAddress) + " -0 -t 4 -r " + std::to_string(kDataRegisterBase) +
         " -c 1 " + Quoted(PortLink(installation, 2));
}

Status AddSampleToRecentFiles(const os::Installation& installation) {
  appfile::UserSettings settings = appfile::ReadUserSettings(installation);
  const std::string sample = SampleProject(installation).string();
  for (const std::string& recent : settings.recent) {
    // A sample already listed keeps its place, and the settings file is not written.
    if (recent == sample) return {};
  }
  appfile::PushRecentFile(settings.recent, sample);
  return appfile::WriteUserSettings(installation, settings);
}

int RunBesideOrvek32(const os::Installation& installation, const LaunchFolders& folders,
                     std::ostream& out) {
  // Held until this function returns, so a second launch during the session finds it taken.
  const os::InstanceLock run(installation, "SampleRun");
  // This lock is a temporary that ends with the statement: it only probes, and is gone before
  // Orvek32 is started below.
  const bool orvek32Running = !os::InstanceLock(installation, "Orvek32").IsHeld();
  if (!run.IsHeld() || orvek32Running) {
    out << "Orvek32 is running already: nothing was started.\nThe tank's level: "
        << LevelPollLine(installation) << std::endl;
    return 0;
  }
  if (const int failed = Report(out, AddSampleToRecentFiles(installation))) return failed;

  const Path state = SamplePanelState(installation);
  // The images are read only for a new board; a later start does without them.
  if (!std::filesystem::exists(state)) {
    const auto images = SampleImages::Read(folders.images);
    if (!images) return Report(out, images.Why());
    if (const int failed =
            Report(out, FlashNewPanel(state, *images, os::SystemClock().LocalTime()))) {
      return failed;
    }
    out << "The sample is flashed into a new emulated panel, " << state.string() << "."
        << std::endl;
  }
  QProcess orvek32;
  orvek32.setProcessChannelMode(QProcess::ForwardedChannels);
  orvek32.start(QString::fromStdString((folders.programs / "Orvek32").string()), {});
  if (!orvek32.waitForStarted()) {
    out << "Orvek32 did not start." << std::endl;
    return 1;
  }
  const auto outcome = [&] {
    // The exit code means nothing after a crash, so a crash gives 1.
    return orvek32.exitStatus() == QProcess::NormalExit ? orvek32.exitCode() : 1;
  };
  // The panel's window comes up after Orvek32's, so that it stands beside it, not under it.
  if (orvek32.waitForFinished(kOrvek32WindowMs)) return outcome();

  std::error_code error;
  std::filesystem::create_directories(installation.Home() / "ports", error);
  // The panel ends with Orvek32 even where this program does not live to stop it.
  PanelRun panel(folders.programs / "panel-emulator", {.state = state,
                                                       .com1 = PortLink(installation, 1),
                                                       .com2 = PortLink(installation, 2),
                                                       .clock = SamplePanelClock(installation),
                                                       .owner = orvek32.processId()});
  // A panel that fails to start is reported, but Orvek32 goes on and its exit status is still the
  // result.
  if (Report(out, panel.Started()) == 0) {
    out << "The emulated panel's port 1 is COM1, the PC link, and its port 2 is COM2, a Modbus "
           "slave.\nThe tank's level: "
        << LevelPollLine(installation) << std::endl;
  }
  orvek32.waitForFinished(-1);
  (void)panel.Stop();
  // Removed after the panel has stopped: a file left behind would satisfy the next run's Started
  // before the new panel has made its own.
  std::filesystem::remove(SamplePanelClock(installation), error);
  return outcome();
}

int RunWithoutDisplay(const LaunchFolders& folders, std::ostream& out) {
  const auto images = SampleImages::Read(folders.images);
  if (!images) return Report(out, images.Why());
  // Deleted with its contents on return. It is declared before the panels, so they are stopped
  // first; the picture lies outside it and stays.
  QTemporaryDir work;
  if (!work.isValid()) return Report(out, Failure("No folder for the emulated panel."));
  const Path folder = work.path().toStdString();
  const Path board = folder / "board";
  const Path link = folder / "COM1";
  const Path picture = folders.images / "panel.png";
  const Path emulator = folders.programs / "panel-emulator";
  // The panels end with this program, however it ends.
  const qint64 self = QCoreApplication::applicationPid();
  if (const int failed = Report(out, MakeBlankPanel(board, os::SystemClock().LocalTime()))) {
    return failed;
  }

  out << "Downloading the sample to a blank emulated panel:" << std::endl;
  {
    // The script merely keeps the panel running without a window while the download goes on; Stop
    // ends it long before the hour is over.
    const Path waiting = folder / "waiting.txt";
    if (const int failed = Report(out, WriteText(waiting, "wait 3600\n"))) return failed;
    // The download waits by the panel's clock, which a busy machine may slow down.
    const Path time = folder / "time";
    PanelRun blank(emulator,
                   {.state = board, .com1 = link, .script = waiting, .clock = time, .owner = self});
    // The port link and the time file exist only after this, and the next steps open both.
    if (const int failed = Report(out, blank.Started())) return failed;
    auto port = transfer::OpenDownloadPort(link, images->Target().product);
    if (!port) return Report(out, port.Why());
    PanelClock clock;
    clock.Follow(time);
    PrintedTransfer view(out);
    // The session uses the port, the clock and the view, so it is declared last and destroyed
    // first. On an early return the panel's destructor runs after all of them.
    transfer::TransferSession session(**port, clock, view);
    if (const int failed =
            Report(out, transfer::DownloadParts(session, images->Target(), images->AllParts()))) {
      return failed;
    }
    // Stopped here and not left to the destructor, so that a failure is reported and the board's
    // folder is free before the second panel opens it.
    if (const int failed = Report(out, blank.Stop())) return failed;
  }

  const Path script = folder / "picture.txt";
  (void)std::filesystem::remove(picture);
  if (const int failed =
          Report(out, WriteText(script, "wait " + std::to_string(kRunSeconds) + "\nscreenshot " +
                                            picture.string() + "\n"))) {
    return failed;
  }
  // This panel gets no ports and no time file, as nothing talks to it; its script alone decides
  // when it ends.
  PanelRun running(emulator, {.state = board, .script = script, .owner = self});
  if (const int failed = Report(out, running.Started())) return failed;
  if (const int failed = Report(out, running.Finished())) return failed;
  // Any older picture was removed before the run, so a file found here is this run's.
  if (!std::filesystem::exists(picture)) {
    return Report(out, Failure("The emulated panel wrote no picture."));
  }
  out << "The sample ran on the emulated panel; its picture is " << picture.string() << "."
      << std::endl;
  return 0;
}

}  // namespace orvek::samples
