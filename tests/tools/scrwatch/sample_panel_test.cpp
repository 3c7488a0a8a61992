// The monitor against the sample's emulated panel on COM2, and against a Modbus server of an
// independent library, which must see the same frames and give the same values.
#include <gmock/gmock.h>
#include <unistd.h>

#include "samples/tank/launch/panel_run.h"
#include "tests/support/folders.h"
#include "tests/support/modbus/modbus_server.h"
#include "tests/support/outcomes.h"
#include "tests/tools/scrwatch/recorded_line.h"
#include "tools/scrwatch/monitor/monitor_session.h"

namespace orvek::test {
namespace {

using namespace scrwatch;
using testing::Contains;
using testing::ElementsAre;

constexpr int kCom2 = 1;
constexpr int kPatientTimeout = 2000;
const std::vector<std::string> kTags = {"D0000", "C0005", "X0070", "X0001"};

Bytes TagInfo(const std::vector<std::string>& texts) {
  Bytes file{static_cast<std::uint8_t>(texts.size()), 0};
  for (const std::string& text : texts) {
    file.push_back(static_cast<std::uint8_t>(text.size()));
    file.insert(file.end(), text.begin(), text.end());
  }
  return file;
}

class Scrwatch : public testing::Test {
 protected:
  /// A monitor on COM2 at 115200 baud, station 1, as the sample's port 2 is set.
  MonitorSession& Monitor(const std::vector<std::string>& tags, int slave = 1) {
    EXPECT_TRUE(os::ReplaceFile(folder / "STagInfo.bin", TagInfo(tags)));
    session = std::make_unique<MonitorSession>(
        folder.Get(), RecordingOpener([this](int port) { return home.PortDevice(port); }, sent),
        clock);
    session->settings.comPortIndex = kCom2;
    session->settings.slaveAddress = slave;
    // A busy machine may keep the panel from answering within the usual time.
    session->settings.responseTimeout = kPatientTimeout;
    EXPECT_TRUE(session->RebuildTagsAndBlocks());
    return *session;
  }

  /// One whole polling pass.
  void Poll() {
    EXPECT_TRUE(session->StartPass());
    session->WaitForPass();
  }

  /// The frames and values against whichever station answers on COM2. Without a level given, the
  /// level is any that the tank can have.
  void ReadsAndWritesAsThePanelDoes(std::optional<std::string> level, bool refusesInputs) {
    MonitorSession& monitor = Monitor({"D0000"});
    EXPECT_EQ(monitor.ValueText("D0000"), "!");
    ASSERT_OK(monitor.Connect());
    EXPECT_THAT(sent.Take(), ElementsAre(Bytes{1, 3, 0xC3, 0x50, 0, 1, 0xB8, 0x5F}));
    Poll();
    const std::string shown = monitor.ValueText("D0000").value_or("");
    if (level) {
      EXPECT_EQ(shown, *level);
    } else {
      ASSERT_THAT(shown, testing::MatchesRegex("[0-9]+"));
      EXPECT_LE(std::stoi(shown), 1000);
    }
    monitor.Disconnect();

    Monitor(kTags);
    ASSERT_OK(session->Connect());
    ASSERT_EQ(session->Master().WriteSingleRegister(10010, 70000 & 0xFFFF), kOk);
    ASSERT_EQ(session->Master().WriteSingleRegister(10011, 70000 >> 16), kOk);
    sent.Take();
    Poll();
    EXPECT_THAT(sent.Take(), Contains(Bytes{1, 1, 0, 0x40, 0, 0x24, 0x3D, 0xC5}));
    EXPECT_EQ(session->ValueText("C0005"), "70000");

    EXPECT_EQ(session->Write("C0005", "5"), kOk);
    EXPECT_THAT(sent.Take(), ElementsAre(Bytes{1, 6, 0x27, 0x1A, 0, 5, 0x62, 0xBA},
                                         Bytes{1, 6, 0x27, 0x1B, 0, 0, 0xF3, 0x79}));
    Poll();
    EXPECT_EQ(session->ValueText("C0005"), "5");

    const std::uint16_t written = session->Write("X0001", "1");
    Poll();
    if (refusesInputs) {
      EXPECT_EQ(written, kException + 2);
      EXPECT_EQ(session->ValueText("X0001"), "0");
    }
  }

  TemporaryHome home;
  TemporaryFolder folder;
  os::SystemClock clock;
  SentFrames sent;
  std::unique_ptr<MonitorSession> session;
};

class OnTheSamplePanel : public Scrwatch {
 protected:
  void SetUp() override {
    const auto images = samples::SampleImages::Read(BuildFolder() / "sample");
    ASSERT_TRUE(images);
    ASSERT_OK(samples::FlashNewPanel(board.Get() / "board", *images, os::DateTime{}));
    panel.emplace(BuildFolder() / "bin" / "panel-emulator",
                  samples::PanelOptions{.state = board.Get() / "board",
                                        .com2 = home.Home() / "ports" / "COM2",
                                        .owner = ::getpid()});
    ASSERT_OK(panel->Started());
    // The panel answers once it has booted and started its ports.
    MonitorSession& probe = Monitor({"D0000"});
    for (int tries = 0; tries < 30 && !probe.Connect(); ++tries) {
    }
    ASSERT_TRUE(probe.Connected());
    probe.Disconnect();
    sent.Take();
  }
  void TearDown() override {
    session.reset();
    if (panel) {
      EXPECT_TRUE(panel->Stop());
    }
  }

  TemporaryFolder board;
  std::optional<samples::PanelRun> panel;
};

TEST_F(OnTheSamplePanel, ShowsTheLevelAndWritesWhatThePanelTakes) {
  ReadsAndWritesAsThePanelDoes(std::nullopt, true);
}

TEST_F(OnTheSamplePanel, NamesTheStationThatDoesNotAnswer) {
  MonitorSession& monitor = Monitor(kTags, 2);
  monitor.settings.responseTimeout = 300;
  EXPECT_EQ(RefusalText(monitor.Connect()),
            "Slave device with station ID 002 not found connected on IBM port COM2.\nPlease "
            "ensure that communication settings defined are matching with slave device.");
  // Three tries, each of one request.
  EXPECT_EQ(sent.Take().size(), 3u);
}

TEST_F(Scrwatch, GetsTheSameFromAnIndependentServer) {
  NullModem cable;
  ASSERT_OK(os::MakeFolder(home.Home() / "ports"));
  std::filesystem::create_symlink(cable.First(), home.Home() / "ports" / "COM2");
  ModbusServer server(cable.Second(), 1, {.baudRate = 115200}, ModbusServer::kWholeMap);
  server.Holding(50000, 640);
  ReadsAndWritesAsThePanelDoes("640", false);
}

}  // namespace
}  // namespace orvek::test
