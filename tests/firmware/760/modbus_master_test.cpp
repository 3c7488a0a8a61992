// The 760 as Modbus RTU master, against a server of an independent Modbus library on its port 1.

#include <gtest/gtest.h>

#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/modbus/modbus_server.h"

namespace orvek::firmware {
namespace {

using orvek::test::ModbusServer;
using test::PlcApplication;
using test::ShownValue;

// Each test runs linked firmware images on an emulated panel and judges them from both ends: the
// text drawn in a rectangle and the values in the server's tables. The fixture builds its images
// once and gives each of its tests a fresh panel and server, while the other tests build an
// application of their own. Applications number addresses from 1 after the type digit and the
// server from 0, so 400001 is Holding(0) and 300002 is Input(1). A server is made on the port of a
// panel that must already exist.
constexpr raster::Rect kHolding = {100, 100, 199, 119};
constexpr raster::Rect kInputRegister = {100, 150, 199, 169};
constexpr raster::Rect kCoil = {100, 200, 199, 219};
constexpr raster::Rect kInput = {100, 250, 199, 269};
constexpr raster::Rect kDoubleWord = {100, 300, 239, 319};
constexpr raster::Rect kSilentNode = {400, 100, 499, 119};

// Both nodes are asked for 400001, but the fixture's server stands for node 1 alone, so a value of
// node 1 drawn for the wrong node would show up in kSilentNode.
PlcApplication TwoNodes() {
  return {.nodes = {1, 2},
          .shown = {{.address = "400001", .rect = kHolding},
                    {.address = "300002", .rect = kInputRegister},
                    {.address = "000003", .rect = kCoil},
                    {.address = "100004", .rect = kInput},
                    {.address = "400007", .rect = kDoubleWord, .bytes = 4},
                    {.address = "400001", .node = 2, .rect = kSilentNode}}};
}

class ModbusMaster : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    images = test::BuildApplicationImages(*home, test::MakeApplication(TwoNodes()));
  }
  static void TearDownTestSuite() { home.reset(); }

  void SetUp() override {
    panel = std::make_unique<test::RunningPanel>(images);
    server = std::make_unique<ModbusServer>(panel->Port1(), 1);
    panel->WaitForPeer([this] { return server->DealtWith(); });
  }
  void TearDown() override {
    // The server was made on the panel's port, so it goes first. The tests with local variables
    // get the same order from reverse destruction.
    server.reset();
    panel.reset();
  }

  /// Runs until the display shows the text, for at most `milliseconds` of panel time.
  bool RunUntilShown(const raster::Rect& rect, const std::string& text, int milliseconds) {
    // The look comes before each 100 ms slice, so a text already on the display returns true
    // without panel time passing. To see a change, wait for a text other than the present one. A
    // limit of 2000 gives 20 slices, and the look after the loop covers the last.
    for (int ran = 0; ran < milliseconds; ran += 100) {
      if (panel->ShowsText(rect, text)) return true;
      panel->Run(100);
    }
    return panel->ShowsText(rect, text);
  }

  inline static std::unique_ptr<orvek::test::TemporaryHome> home;
  inline static test::ApplicationImages images;
  std::unique_ptr<test::RunningPanel> panel;
  std::unique_ptr<ModbusServer> server;
};

TEST_F(ModbusMaster, ShowsEveryRegisterTypeAndFollowsAChange) {
  server->Holding(0, 1234);
  server->Input(1, 4321);
  server->Coil(2, true);
  server->Discrete(3, false);
  server->Holding(6, 0x5678);  // The double word's low word comes first.
  server->Holding(7, 0x0012);
  EXPECT_TRUE(RunUntilShown(kHolding, "01234", 20000));
  panel->SavePicture("modbus_master_values");
  // The other values get no waiting time of their own: they must be on the display by the time the
  // first holding register is.
  EXPECT_TRUE(panel->ShowsText(kInputRegister, "04321"));
  EXPECT_TRUE(panel->ShowsText(kCoil, "ON"));
  EXPECT_TRUE(panel->ShowsText(kInput, "OFF"));
  // 0x12 * 65536 + 0x5678 = 1179648 + 22136 = 1201784, shown with eight digits.
  EXPECT_TRUE(panel->ShowsText(kDoubleWord, "01201784"));  // 0x125678

  server->Holding(0, 5678);
  EXPECT_TRUE(RunUntilShown(kHolding, "05678", 2000)) << "the changed register";
  EXPECT_FALSE(panel->ShowsText(kSilentNode, "01234")) << "the silent node's value";
  EXPECT_FALSE(panel->ShowsText(kSilentNode, "00000")) << "a value never read draws nothing";
}

TEST(ModbusMasterWrites, TasksWriteACoilAndSixteenAndThirtyTwoBitRegisters) {
  orvek::test::TemporaryHome home;
  const test::ApplicationImages images = test::BuildApplicationImages(
      home,
      test::MakeApplication({.shown = {{.address = "400001", .rect = kHolding}},
                             .writes = {{.address = "000005", .bytes = 1, .value = 1},
                                        {.address = "400003", .value = 4660},
                                        {.address = "400011", .bytes = 4, .value = 0x12345678}}}));
  test::RunningPanel panel(images);
  ModbusServer server(panel.Port1(), 1);
  panel.WaitForPeer([&server] { return server.DealtWith(); });
  // Holding(11) is the high word of 400011, which goes out after its low word in the last task
  // listed. Once it is no longer 0 the checks follow at once, so the earlier writes must have
  // arrived by then. The wait ends after 10 s at the latest.
  for (int step = 0; step < 100 && server.HoldingOf(11) == 0; ++step) panel.Run(100);
  EXPECT_TRUE(server.CoilOf(4));
  EXPECT_EQ(server.HoldingOf(2), 4660);
  // A double word's low word goes first.
  EXPECT_EQ(server.HoldingOf(10), 0x5678);
  EXPECT_EQ(server.HoldingOf(11), 0x1234);
}

TEST(ModbusMasterWrites, AnEntryWritesWhatIsTypedOnItsKeypad) {
  orvek::test::TemporaryHome home;
  const raster::Rect entry = {100, 300, 199, 319};
  model::Application app = test::MakeApplication({});
  test::AddKeypadEntry(app, home, {.address = "400005", .rect = entry});
  const test::ApplicationImages images = test::BuildApplicationImages(home, app);
  test::RunningPanel panel(images);
  ModbusServer server(panel.Port1(), 1);
  panel.WaitForPeer([&server] { return server.DealtWith(); });
  // Panel time passes both while the finger is down and after it lifts, so that two touches in a
  // row count as two keys.
  const auto touch = [&panel](raster::Point at) {
    panel.Board().Touch()->Touch({at.x, at.y});
    panel.Run(200);
    panel.Board().Touch()->Release();
    panel.Run(300);
  };
  panel.Run(12000);  // Start-up and its result screens, up to screen 1.
  // The point lies inside the entry's rectangle, and touching it brings up the keypad whose keys
  // follow.
  touch({150, 310});
  panel.SavePicture("modbus_master_entry_keypad");
  touch(test::KeypadKey(app, formats::DigitKey(4)));
  touch(test::KeypadKey(app, formats::DigitKey(2)));
  EXPECT_EQ(server.HoldingOf(4), 0) << "nothing is written before ENT";
  touch(test::KeypadKey(app, formats::KeyFunction::AcceptEntry));
  panel.Run(1000);
  EXPECT_EQ(server.HoldingOf(4), 42);
  panel.SavePicture("modbus_master_entry_written");
}

TEST(ModbusMasterWithoutPlc, ShowsNothingForAValueThatItHasNotReadYet) {
  // The node's probes take two minutes, longer than the minute for which the start waits.
  orvek::test::TemporaryHome home;
  // One try and three retries of 30 s each make the 120 s of probing.
  const test::ApplicationImages images = test::BuildApplicationImages(
      home, test::MakeApplication({.shown = {{.address = "400001", .rect = kHolding}},
                                   .responseTimeoutMs = 30000,
                                   .retries = 3}));
  test::RunningPanel panel(images);
  ModbusServer server(panel.Port1(), 1);
  server.SetLine(ModbusServer::Line::Cut);
  panel.Run(61000);
  // The looks fall at 61 to 74 s, after the start has stopped waiting and well before the probes
  // end.
  for (int second = 61; second < 75; ++second) {
    EXPECT_FALSE(panel.ShowsText(kHolding, "00000")) << "at " << second << " s";
    panel.Run(1000);
  }
  panel.SavePicture("modbus_master_unread");
}

TEST(ModbusMasterWithoutPlc, LetsThePcLinkInWhileNoNodeAnswers) {
  orvek::test::TemporaryHome home;
  const test::ApplicationImages images =
      test::BuildApplicationImages(home, test::MakeApplication({}));
  test::RunningPanel panel(images);
  panel.Run(6000);  // The probe of the only node fails: the port serves the PC link.
  test::RawLine pc(panel.Port1());
  EXPECT_EQ(pc.Ask(panel, {0xEE}, 50), std::vector<std::uint8_t>{0xF0});
}

TEST_F(ModbusMaster, ShowsNoWrongValueWhileTheLineIsCutOrNoisyAndResumesAfter) {
  server->Holding(0, 1111);
  ASSERT_TRUE(RunUntilShown(kHolding, "01111", 20000));
  for (const ModbusServer::Line line : {ModbusServer::Line::Cut, ModbusServer::Line::Noise}) {
    SCOPED_TRACE(line == ModbusServer::Line::Cut ? "cut" : "noise");
    server->SetLine(line);
    // An exchange under way when the line changed ends with the value it read, before the new one.
    panel->Run(300);
    // The value changes while the line is bad, so 02222 can reach the display only through an
    // exchange made after the line is good again.
    server->Holding(0, 2222);
    for (int step = 0; step < 30; ++step) {
      panel->Run(100);
      // The last value read stays, shown as it was read.
      ASSERT_TRUE(panel->ShowsText(kHolding, "01111")) << "step " << step;
    }
    panel->SavePicture(line == ModbusServer::Line::Cut ? "modbus_master_cut"
                                                       : "modbus_master_noise");
    server->SetLine(ModbusServer::Line::Good);
    EXPECT_TRUE(RunUntilShown(kHolding, "02222", 90000)) << "polling resumes by itself";
    // Puts back the value that the next round expects to see throughout its bad line.
    server->Holding(0, 1111);
    ASSERT_TRUE(RunUntilShown(kHolding, "01111", 5000));
  }
}

}  // namespace
}  // namespace orvek::firmware
