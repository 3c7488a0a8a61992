// What ./run starts once it has built the programs, run as a user who is not root, from another
// folder, with blanks in every path: without a display, the sample downloaded to a blank emulated
// panel and its picture; with one, Orvek32 beside the panel that runs the sample, whose level a
// Modbus master reads on COM2.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "samples/tank/launch/panel_clock.h"
#include "samples/tank/launch/sample_images.h"
#include "samples/tank/launch/sample_launcher.h"
#include "studio/transfer/link.h"
#include "tests/support/folders.h"
#include "tests/support/own_processes.h"

namespace orvek::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
/// How long the launcher is given to end once what it started has been asked to end.
constexpr int kEndMs = 30000;

QString Q(const Path& path) { return QString::fromStdString(path.string()); }

/// Lets a user who is not root work in a folder that root made.
void OpenToEveryone(const Path& folder) {
  fs::permissions(folder, fs::perms::all);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    fs::permissions(entry.path(), entry.is_directory()
                                      ? fs::perms::all
                                      : fs::perms::owner_all | fs::perms::group_all |
                                            fs::perms::others_read | fs::perms::others_write);
  }
}

/// The processes whose parent is `parent`, of that name if one is given; setpriv runs in place
/// of its child.
std::vector<pid_t> Children(qint64 parent, const std::string& name = {}) {
  std::vector<pid_t> children;
  for (const Descendant& process : RunningDescendants()) {
    if (process.parent == parent && (name.empty() || process.name == name)) {
      children.push_back(process.id);
    }
  }
  return children;
}

/// The program that ./run hands over to, as a user who is not root.
class Launch {
 public:
  Launch(const Path& from, const Path& images, const QProcessEnvironment& environment) {
    QStringList arguments = {Q(BuildFolder() / "libexec" / "launch_sample"),
                             Q(BuildFolder() / "bin"), Q(images)};
    QString program = arguments.takeFirst();
    if (::geteuid() == 0) {
      arguments.prepend(program);
      arguments.prepend("--clear-groups");
      arguments.prepend(QString("--regid=%1").arg(kNobody));
      arguments.prepend(QString("--reuid=%1").arg(kNobody));
      program = "setpriv";
    }
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(Q(from));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, arguments);
  }
  /// Ends what it started first, Orvek32, with which its panel ends; then the launcher, which
  /// ends with them.
  ~Launch() {
    if (process_.state() == QProcess::NotRunning) return;
    for (const pid_t child : Children(Id())) ::kill(child, SIGTERM);
    if (!process_.waitForFinished(kEndMs)) {
      process_.kill();
      process_.waitForFinished();
    }
  }

  /// What it said so far.
  std::string Output() {
    output_ += process_.readAll().toStdString();
    return output_;
  }
  /// Waits until it has said `text`.
  bool Said(const std::string& text, int timeoutMs) {
    return QTest::qWaitFor([&] { return Output().find(text) != std::string::npos; }, timeoutMs);
  }
  /// Its exit status, once it has ended.
  int Ended(int timeoutMs) {
    if (!process_.waitForFinished(timeoutMs)) return -1;
    Output();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }
  qint64 Id() const { return process_.processId(); }

 private:
  QProcess process_;
  std::string output_;
};

/// The transfer's last status line.
class LastStatus final : public transfer::TransferView {
 public:
  void ShowStatus(std::string_view text) override { last = text; }
  void ShowProgress(unsigned, unsigned, bool) override {}
  void ClearProgress() override {}
  std::string last;
};

/// The levels that the printed poll line reads, one a second.
std::vector<int> PollLevels(const std::string& line, std::size_t count) {
  QProcess poll;
  poll.setProcessChannelMode(QProcess::MergedChannels);
  // Line by line, as on a terminal.
  poll.start("sh", {"-c", "exec stdbuf -oL " + QString::fromStdString(line)});
  std::vector<int> levels;
  std::string output;
  const std::regex value(R"(\[50000\]:\s*(-?\d+))");
  (void)QTest::qWaitFor(
      [&] {
        output += poll.readAll().toStdString();
        levels.clear();
        for (std::sregex_iterator it(output.begin(), output.end(), value), end; it != end; ++it) {
          levels.push_back(std::stoi((*it)[1]));
        }
        return levels.size() >= count || poll.state() == QProcess::NotRunning;
      },
      60000);
  poll.kill();
  poll.waitForFinished();
  EXPECT_GE(levels.size(), count) << output;
  return levels;
}

class RunSample : public OwnsItsProcesses {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "another folder");
    fs::create_directories(folder / "user home");
    fs::copy(BuildFolder() / "sample", images, fs::copy_options::recursive);
    OpenToEveryone(folder.Get());
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("HOME", Q(folder / "user home"));
    environment.insert("XDG_RUNTIME_DIR", Q(folder / "user home"));
  }

  TemporaryFolder folder;
  const Path images = folder / "sample images";
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(RunSample, WithoutADisplayTheSampleRunsOnABlankPanelThatIsPictured) {
  Launch run(folder / "another folder", images, environment);
  ASSERT_EQ(run.Ended(300000), 0) << run.Output();
  EXPECT_NE(run.Output().find("Download is completed successfully."), std::string::npos);
  const Path picture = images / "panel.png";
  EXPECT_NE(run.Output().find("its picture is " + picture.string()), std::string::npos);

  // The overview: its frame, and water in the tank, which its ladder logic fills.
  const QImage shown(Q(picture));
  ASSERT_FALSE(shown.isNull()) << run.Output();
  EXPECT_EQ(shown.size(), QSize(800, 600));
  const QColor frame = shown.pixelColor(400, 2);
  EXPECT_GT(frame.blue(), frame.red() + 0x30) << "the header's dark blue";
  const QColor water = shown.pixelColor(200, 450);
  EXPECT_GT(water.blue(), 0xA0) << "the tank's foot is under water";
  EXPECT_LT(water.red(), 0x40);
  fs::copy_file(picture, PicturePath("sample_on_a_blank_panel"),
                fs::copy_options::overwrite_existing);
}

TEST_F(RunSample, BesideOrvek32ThePanelRunsTheSampleUntilOrvek32Ends) {
  TemporaryHome home;
  OpenToEveryone(home.Home());
  environment.insert("ORVEK_HOME", Q(home.Home()));
  environment.insert("DISPLAY", ":0");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  const Path com1 = home.Home() / "ports" / "COM1";
  const Path com2 = home.Home() / "ports" / "COM2";
  const std::string level = "The tank's level: ";
  {
    Launch run(folder / "another folder", images, environment);
    ASSERT_TRUE(run.Said(level, 120000)) << run.Output();
    EXPECT_NE(run.Output().find("The sample is flashed into a new emulated panel"),
              std::string::npos);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Children(run.Id(), "Orvek32").empty(); }, 30000));
    const Path com1Pty = fs::read_symlink(com1);
    const Path com2Pty = fs::read_symlink(com2);

    // The printed line reads the level, which rises while the pump fills the tank.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return run.Output().find('\n', run.Output().rfind(level)) != std::string::npos; },
        5000));
    const std::string output = run.Output();
    const std::size_t start = output.rfind(level) + level.size();
    const std::string poll = output.substr(start, output.find('\n', start) - start);
    const std::vector<int> levels = PollLevels(poll, 4);
    ASSERT_GE(levels.size(), 4u);
    EXPECT_GE(levels.front(), 0);
    EXPECT_LE(levels.back(), 1000);
    EXPECT_GT(levels.back(), levels.front()) << "the level rises";

    // COM1 is the PC link: the running panel takes a download of the application.
    {
      const auto sample = samples::SampleImages::Read(images);
      ASSERT_TRUE(sample);
      transfer::DownloadRequest application = sample->AllParts();
      application.options = transfer::kApplicationPart;
      auto port = transfer::OpenDownloadPort(com1, sample->Target().product);
      ASSERT_TRUE(port);
      // The download waits by the panel's clock, which a busy machine may slow down.
      samples::PanelClock clock;
      clock.Follow(samples::SamplePanelClock(home));
      LastStatus view;
      transfer::TransferSession session(**port, clock, view);
      EXPECT_TRUE(transfer::DownloadParts(session, sample->Target(), application));
      EXPECT_EQ(view.last, "\nDownload is completed successfully.");
    }

    // The sample is among Orvek32's recent files.
    EXPECT_NE(home.Read("orvek.ini").find((home.Home() / "Projects" / "Tank.ovk").string()),
              std::string::npos);

    // A second run starts nothing and leaves the links alone.
    {
      Launch second(folder / "another folder", images, environment);
      EXPECT_EQ(second.Ended(60000), 0);
      EXPECT_NE(second.Output().find("nothing was started"), std::string::npos) << second.Output();
    }
    EXPECT_EQ(fs::read_symlink(com1), com1Pty);
    EXPECT_EQ(fs::read_symlink(com2), com2Pty);

    // The panel ends with Orvek32, and its links go with it.
    for (const pid_t orvek32 : Children(run.Id(), "Orvek32")) ::kill(orvek32, SIGTERM);
    run.Ended(60000);
    EXPECT_FALSE(fs::exists(fs::symlink_status(com1)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(com2)));
    EXPECT_FALSE(fs::exists(samples::SamplePanelClock(home))) << "nor its time file";
  }

  // The next run takes the board as it was left: nothing is flashed again.
  Launch again(folder / "another folder", images, environment);
  ASSERT_TRUE(again.Said(level, 120000)) << again.Output();
  EXPECT_EQ(again.Output().find("flashed"), std::string::npos) << again.Output();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Children(again.Id(), "Orvek32").empty(); }, 30000));
  for (const pid_t orvek32 : Children(again.Id(), "Orvek32")) ::kill(orvek32, SIGTERM);
  again.Ended(60000);
}

}  // namespace
}  // namespace orvek::test
