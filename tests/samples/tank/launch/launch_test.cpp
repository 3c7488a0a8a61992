// The panel that ./run starts beside Orvek32 ends with Orvek32, also when Orvek32 is killed and
// when the program that started both was killed before it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "tests/support/folders.h"
#include "tests/support/own_processes.h"

namespace orvek::samples {
namespace {

namespace fs = std::filesystem;

QString Q(const Path& path) { return QString::fromStdString(path.string()); }

/// The running process of that name whose parent is `parent`, if there is one.
std::optional<pid_t> Child(qint64 parent, const std::string& name) {
  for (const test::Descendant& process : test::RunningDescendants()) {
    if (process.parent == parent && process.name == name) return process.id;
  }
  return std::nullopt;
}

/// Gone, or ended and not yet reaped.
bool Ended(pid_t id) {
  // Looks the process up among the running ones, since a signal-0 probe would still succeed for
  // one that has ended but isn't reaped.
  const std::vector<test::Descendant> running = test::RunningDescendants();
  return std::none_of(running.begin(), running.end(),
                      [id](const test::Descendant& process) { return process.id == id; });
}

// Once the launcher is killed, its children get another parent. Ended still tells the truth about
// them only while they count as descendants of this test.
class SampleLaunch : public test::OwnsItsProcesses {};

TEST_F(SampleLaunch, ThePanelEndsWithOrvek32KilledHard) {
  for (const bool launcherKilledFirst : {false, true}) {
    SCOPED_TRACE(launcherKilledFirst ? "the launcher was killed first" : "the launcher lives");
    test::TemporaryHome home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVEK_HOME", Q(home.Home()));
    environment.insert("DISPLAY", ":0");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    // Puts the launcher's errors into readAll too, which is the message when the start fails.
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(Q(test::BuildFolder() / "libexec" / "launch_sample"),
                   {Q(test::BuildFolder() / "bin"), Q(test::BuildFolder() / "sample")});
    ASSERT_TRUE(launcher.waitForStarted());
    const Path com1 = home.Home() / "ports" / "COM1";
    const Path com2 = home.Home() / "ports" / "COM2";
    std::optional<pid_t> orvek32, panel;
    // Waits for both links as well as both processes; otherwise their absence at the end would
    // prove nothing. The ids are kept because a search by parent fails once the launcher is dead.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          orvek32 = Child(launcher.processId(), "Orvek32");
          panel = Child(launcher.processId(), "panel-emulator");
          return orvek32 && panel && fs::is_symlink(com1) && fs::is_symlink(com2);
        },
        60000))
        << launcher.readAll().toStdString();

    if (launcherKilledFirst) {
      launcher.kill();
      // waitForFinished returns false for a process that has already ended, so the state is asked
      // first.
      ASSERT_TRUE(launcher.state() == QProcess::NotRunning || launcher.waitForFinished());
      ASSERT_FALSE(Ended(*panel)) << "the panel lives on with Orvek32";
    }
    ::kill(*orvek32, SIGKILL);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ended(*panel); }, 20000))
        << "the panel outlived Orvek32";
    // After a failure, keeps the panel from running on into the next round.
    if (!Ended(*panel)) ::kill(*panel, SIGKILL);
    // symlink_status looks at the link itself; a plain exists would follow it and take a dangling
    // link for a removed one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(com1)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(com2)));
    // A launcher that wasn't killed must end by itself once Orvek32 is gone.
    if (!launcherKilledFirst) {
      EXPECT_TRUE(launcher.state() == QProcess::NotRunning || launcher.waitForFinished(20000));
    }
  }
}

}  // namespace
}  // namespace orvek::samples
