// The panel that ./run starts beside Orvek32 ends with Orvek32, also when Orvek32 is killed and
// when the program that started both was killed before it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "tests/support/folders.h"

namespace orvek::samples {
namespace {

namespace fs = std::filesystem;

QString Q(const Path& path) { return QString::fromStdString(path.string()); }

struct ProcessEntry {
  pid_t id = 0;
  pid_t parent = 0;
  std::string name;
  char state = 0;
};

std::optional<ProcessEntry> ReadEntry(pid_t id) {
  std::string text;
  try {
    std::ifstream stat(fs::path("/proc") / std::to_string(id) / "stat");
    text.assign(std::istreambuf_iterator<char>(stat), {});
  } catch (const std::ios_base::failure&) {
    return std::nullopt;  // it ended while it was read
  }
  const std::size_t open = text.find('('), close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return std::nullopt;
  ProcessEntry entry{.id = id, .name = text.substr(open + 1, close - open - 1)};
  std::istringstream rest(text.substr(close + 2));
  rest >> entry.state >> entry.parent;
  return entry;
}

/// The process of that name whose parent is `parent`, if there is one.
std::optional<pid_t> Child(qint64 parent, const std::string& name) {
  for (const auto& folder : fs::directory_iterator("/proc")) {
    const std::string id = folder.path().filename().string();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto entry = ReadEntry(static_cast<pid_t>(std::stoi(id)));
    if (entry && entry->parent == parent && entry->name == name) return entry->id;
  }
  return std::nullopt;
}

/// Gone, or ended and not yet taken in by its new parent.
bool Ended(pid_t id) {
  const auto entry = ReadEntry(id);
  return !entry || entry->state == 'Z';
}

TEST(SampleLaunch, ThePanelEndsWithOrvek32KilledHard) {
  for (const bool launcherKilledFirst : {false, true}) {
    SCOPED_TRACE(launcherKilledFirst ? "the launcher was killed first" : "the launcher lives");
    test::TemporaryHome home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVEK_HOME", Q(home.Home()));
    environment.insert("DISPLAY", ":0");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(Q(test::BuildFolder() / "libexec" / "launch_sample"),
                   {Q(test::BuildFolder() / "bin"), Q(test::BuildFolder() / "sample")});
    ASSERT_TRUE(launcher.waitForStarted());
    const Path com1 = home.Home() / "ports" / "COM1";
    const Path com2 = home.Home() / "ports" / "COM2";
    std::optional<pid_t> orvek32, panel;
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
      ASSERT_TRUE(launcher.state() == QProcess::NotRunning || launcher.waitForFinished());
      ASSERT_FALSE(Ended(*panel)) << "the panel lives on with Orvek32";
    }
    ::kill(*orvek32, SIGKILL);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ended(*panel); }, 20000))
        << "the panel outlived Orvek32";
    if (!Ended(*panel)) ::kill(*panel, SIGKILL);
    EXPECT_FALSE(fs::exists(fs::symlink_status(com1)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(com2)));
    if (!launcherKilledFirst) {
      EXPECT_TRUE(launcher.state() == QProcess::NotRunning || launcher.waitForFinished(20000));
    }
  }
}

}  // namespace
}  // namespace orvek::samples
