// The 545 as a station of a DH-485 network on port 2, its RS-485 line, built through the
// configuration program's firmware build from a project whose port-2 node speaks DH-485, which
// links the line's DH-485 object. The test's own master, station 1, on the port's terminal: the
// panel claims the silent network and scans it, joins the ring, answers a command and passes the
// token on, each frame heard whole.
#include <gtest/gtest.h>

#include "tests/firmware/760/support/dh485_master.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using test::Bytes;
using test::Dh485Frame;
using test::Joined;
using namespace test::dh485;

constexpr std::uint8_t kPanel = 0x85, kMaster = 0x81;

TEST(Dh485Panel545, ClaimsTheNetworkJoinsTheRingAndAnswersACommandOnPort2) {
  const orvek::test::TemporaryHome home;
  const test::ApplicationImages images = test::BuildApplicationImages(
      home, test::Dh485StationApplication(home, 681, formats::Port::Com2, 5));
  ASSERT_EQ(images.board, "545mf");
  test::RunningPanel panel(images, true, 2);
  test::Dh485Master master(panel.Link());

  const std::vector<Bytes> scan = test::HearTheFirstScan(panel, master, kPanel);
  panel.SavePicture("dh485_station_545mf");
  EXPECT_TRUE(panel.ShowsText(test::kDh485Title, test::kDh485TitleText));
  ASSERT_GE(scan.size(), 32u);
  EXPECT_EQ(scan[scan.size() - 32], Dh485Frame({kPanel, 0x02, kPanel})) << "the claim";
  EXPECT_EQ(scan[scan.size() - 31], Dh485Frame({0x86, kSolicit, kPanel, kPanel}))
      << "then the scan from node 6";

  const Bytes ack = Dh485Frame({kMaster, kAck, kPanel});
  EXPECT_EQ(master.Say(panel, Dh485Frame({kPanel, kSolicit, kMaster, kMaster}), 100), ack);
  const Bytes tokenToPanel = Dh485Frame({kPanel, kTokenPass, kMaster});
  EXPECT_EQ(master.Say(panel, tokenToPanel, 250),
            Joined({Dh485Frame({0x86, kSolicit, kPanel, kMaster}),
                    Dh485Frame({kMaster, kTokenPass, kPanel})}));
  const Bytes command = Dh485Frame(
      {kPanel, kData, kMaster, 0x0F, 0x00, 0x10, 0x21, 0x22, 0x23, 0x56, 0x78, 0x01, 0x02});
  EXPECT_EQ(master.Say(panel, command, 100), ack);
  EXPECT_EQ(master.Say(panel, tokenToPanel, 100),
            Dh485Frame({kMaster, kData, kPanel, 0x4F, 0x30, 0x56, 0x78}));
}

}  // namespace
}  // namespace orvek::firmware
