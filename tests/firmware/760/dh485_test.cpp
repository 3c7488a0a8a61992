// The 760 as a station of a DH-485 network on port 1, built through the configuration program's
// firmware build from a project whose node on that port speaks DH-485, the panel's own address
// on it 2. The test's own master, station 1, is on the port's terminal at baud code 0 (slot time
// 133 ms, idle time 14 ms): it hears the panel claim the silent network and scan it, takes it
// into the ring, passes it the token and sends it commands, and reads what the panel sends byte
// for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/firmware/760/support/dh485_master.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using test::Bytes;
using test::Dh485Frame;
using test::Dh485FramesOf;
using test::Dh485Master;
using test::Joined;
using namespace test::dh485;

constexpr std::uint8_t kPanel = 0x82, kMaster = 0x81;

class Dh485Panel : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    images = test::BuildApplicationImages(
        *home, test::Dh485StationApplication(*home, 523, formats::Port::Com1, 2));
  }
  static void TearDownTestSuite() { home.reset(); }

  /// Starts the panel and hears its first scan of the silent network to its end.
  std::vector<Bytes> StartAndHearTheFirstScan() {
    panel = std::make_unique<test::RunningPanel>(images, true);
    master = std::make_unique<Dh485Master>(panel->Link());
    return test::HearTheFirstScan(*panel, *master, kPanel);
  }

  inline static std::unique_ptr<orvek::test::TemporaryHome> home;
  inline static test::ApplicationImages images;
  std::unique_ptr<test::RunningPanel> panel;
  std::unique_ptr<Dh485Master> master;
};

// Alone on the line, the panel claims the token after 0.9 s of silence and solicits every other
// address, from the one after its own round to the one below it, a slot time each.
TEST_F(Dh485Panel, ClaimsTheSilentNetworkAndScansItFromTheNextAddress) {
  const std::vector<Bytes> frames = StartAndHearTheFirstScan();
  panel->SavePicture("dh485_station_760");
  EXPECT_TRUE(panel->ShowsText(test::kDh485Title, test::kDh485TitleText))
      << "the application runs meanwhile";
  ASSERT_GE(frames.size(), 2u);
  const auto claim = std::find(frames.begin(), frames.end(),
                               Bytes{0x10, 0x02, 0x82, 0x02, 0x82, 0x10, 0x03, 0xA9, 0x19});
  ASSERT_NE(claim, frames.end()) << "the claim";
  std::vector<Bytes> scan(claim + 1, frames.end());
  std::vector<Bytes> expected;
  for (int node = 3; node != 2; node = (node + 1) % 32) {
    expected.push_back(
        Dh485Frame({static_cast<std::uint8_t>(0x80 + node), kSolicit, kPanel, kPanel}));
  }
  EXPECT_EQ(scan, expected) << "nodes 3 to 31, then 0 and 1";
}

// Station 1 takes the panel into the ring and passes it the token: the panel solicits the next
// address of its gap and passes the token back. A command is acknowledged at once and answered
// on the next token; a frame from source 40 changes nothing.
TEST_F(Dh485Panel, JoinsTheRingAnswersACommandAndPassesTheTokenOn) {
  StartAndHearTheFirstScan();
  const Bytes ack = {0x10, 0x02, 0x81, 0x18, 0x82, 0x10, 0x03, 0x88, 0x9A};
  EXPECT_EQ(master->Say(*panel, Dh485Frame({kPanel, kSolicit, kMaster, kMaster}), 100), ack);

  const Bytes tokenToPanel = Dh485Frame({kPanel, kTokenPass, kMaster});
  const Bytes tokenBack = Dh485Frame({kMaster, kTokenPass, kPanel});
  EXPECT_EQ(master->Say(*panel, tokenToPanel, 250),
            Joined({{0x10, 0x02, 0x83, 0x01, 0x82, 0x81, 0x10, 0x03, 0xC4, 0x5B}, tokenBack}))
      << "after the idle time the next address, then, after its slot time, the token";

  // Its transaction number in bytes 11 and 12 of the frame, a DLE among its data.
  const Bytes command = Dh485Frame(
      {kPanel, kData, kMaster, 0x0F, 0x00, 0x10, 0x21, 0x22, 0x23, 0x56, 0x78, 0x01, 0x02});
  EXPECT_EQ(master->Say(*panel, command, 100), ack);
  EXPECT_EQ(master->Say(*panel, tokenToPanel, 100),
            Dh485Frame({kMaster, kData, kPanel, 0x4F, 0x30, 0x56, 0x78}))
      << "the reply to the command, with its transaction number";
  EXPECT_EQ(master->Say(*panel, Dh485Frame({kPanel, kAck, kMaster}), 250),
            Joined({Dh485Frame({0x84, kSolicit, kPanel, kMaster}), tokenBack}))
      << "the reply acknowledged, the rest of the token goes as before";

  // Source 40's command goes unanswered, and leaves the panel as it was: its token is still
  // passed again for want of an answer, and station 1's next command is acknowledged, not
  // refused.
  const Bytes fromForty =
      Dh485Frame({kPanel, kData, 0xA8, 0x0F, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
  EXPECT_EQ(master->Say(*panel, fromForty, 150), tokenBack) << "only the token again";
  const std::vector<Bytes> next = Dh485FramesOf(master->Say(*panel, command, 100));
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(next.back(), ack);
  for (const Bytes& frame : next) EXPECT_NE(frame[3], kNak);
}

// The 760q's port 2 is an RS-485 line: the station turns it to sending for each frame and back
// to listening after it, or it would hear nobody.
TEST(Dh485PanelOnRs485, JoinsTheRingOnPort2) {
  const orvek::test::TemporaryHome home;
  const test::ApplicationImages images = test::BuildApplicationImages(
      home, test::Dh485StationApplication(home, 688, formats::Port::Com2, 2));
  ASSERT_EQ(images.board, "760q");
  test::RunningPanel panel(images, true, 2);
  Dh485Master master(panel.Link());
  const std::vector<Bytes> scan = test::HearTheFirstScan(panel, master, kPanel);
  ASSERT_GE(scan.size(), 32u);
  EXPECT_EQ(scan[scan.size() - 32], Dh485Frame({kPanel, 0x02, kPanel})) << "the claim";
  EXPECT_EQ(master.Say(panel, Dh485Frame({kPanel, kSolicit, kMaster, kMaster}), 100),
            Dh485Frame({kMaster, kAck, kPanel}));
  EXPECT_EQ(master.Say(panel, Dh485Frame({kPanel, kTokenPass, kMaster}), 250),
            Joined({Dh485Frame({0x83, kSolicit, kPanel, kMaster}),
                    Dh485Frame({kMaster, kTokenPass, kPanel})}));
}

}  // namespace
}  // namespace orvek::firmware
