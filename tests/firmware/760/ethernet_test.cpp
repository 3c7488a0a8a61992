// The 760's network start-up against its peers: a fixed address and a conflict, no cable, DHCP,
// ping and a name lookup.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "firmware/net/frame.h"
#include "tests/firmware/760/ethernet_panel.h"

namespace orvek::firmware::test {
namespace {

TEST_F(EthernetPanel, StartsOnItsFixedAddressAfterCheckingForAConflict) {
  Open(formats::AddressMode::Fixed);
  EXPECT_TRUE(RunUntilShown(EthernetScreen({{1, 3, kEthernetFont, "Checking IP conflict..."},
                                            {24, 3, kEthernetFont, "No Conflict"}},
                                           "192.0.2.10", "255.255.255.0", "192.0.2.1"),
                            15));
  KeepPicture("ethernet_fixed_address");
}

TEST_F(EthernetPanel, ReportsAnAddressThatTheNetworkHoldsAndGoesOn) {
  // Another station on 192.0.2.10, with the kernel's defaults: it answers a probe.
  ASSERT_EQ(network_->Run({"ip", "address", "add", "192.0.2.10/24", "dev", NetworkNamespace::kTap}),
            0);
  Open(formats::AddressMode::Fixed);
  EXPECT_TRUE(RunUntilShown(EthernetScreen({{1, 3, kEthernetFont, "Checking IP conflict..."},
                                            {24, 3, kEthernetFont, "Conflict!!!"}},
                                           "192.0.2.10", "255.255.255.0", "192.0.2.1"),
                            20));
  KeepPicture("ethernet_conflict");
}

/// Without a cable the panel needs no network at all.
class EthernetPanelWithoutCable : public EthernetPanel {
 protected:
  bool WithNetwork() const override { return false; }
};

TEST_F(EthernetPanelWithoutCable, StartsWithoutACableAndGoesOn) {
  Open(formats::AddressMode::Fixed, false);
  EXPECT_TRUE(RunUntilShown({{1, 1, kEthernetFont, "Problem in initializing Ethernet "},
                             {1, 3, kEthernetFont, "Loading Default addreses"},
                             {1, 7, kEthernetFont, "IP Address : "},
                             {19, 7, kEthernetFont, "192.0.2.10"},
                             {1, 9, kEthernetFont, "Subnet Mask : "},
                             {19, 9, kEthernetFont, "255.255.255.0"},
                             {1, 11, kEthernetFont, "Default Gateway : "},
                             {19, 11, kEthernetFont, "192.0.2.1"}},
                            20));
  KeepPicture("ethernet_no_cable");
  EXPECT_TRUE(RunUntilShown({{2, 3, FontSize::Font5x7, "                            "},
                             {5, 4, FontSize::Font10x14, "No setup loaded."},
                             {5, 6, FontSize::Font10x14, "Download application."}},
                            10));
}

/// The DHCP messages that the panel sent: each UDP payload from port 68.
std::vector<std::vector<std::uint8_t>> DhcpMessages(const Recorder& recorder) {
  std::vector<std::vector<std::uint8_t>> messages;
  for (const auto& frame : recorder.frames) {
    if (frame.size() < 42 || frame[12] != 0x08 || frame[13] != 0x00 || frame[23] != 17) continue;
    if (frame[34] != 0 || frame[35] != 68) continue;
    const std::size_t length = std::size_t(frame[38] << 8 | frame[39]) - 8;
    messages.emplace_back(frame.begin() + 42, frame.begin() + 42 + long(length));
  }
  return messages;
}

TEST_F(EthernetPanel, TakesItsAddressFromADhcpServer) {
  for (const bool otherBootServer : {false, true}) {
    SCOPED_TRACE(otherBootServer ? "the offer names another boot server" : "plain offer");
    orvek::test::TemporaryFolder folder;
    std::vector<std::string> more;
    // The offer's server address is then another's; the request must name the DHCP server.
    if (otherBootServer) more.push_back("--dhcp-boot=b,,192.0.2.9");
    const pid_t server = network_->Start(Dnsmasq(folder.Get(), more));
    Open(formats::AddressMode::Dhcp);
    // However busy the machine, the server's answer comes within the panel's second.
    runner_->HoldUntilAnswered(true, std::chrono::seconds(5));
    EXPECT_TRUE(RunUntilShown(EthernetScreen({{1, 3, kEthernetFont, "Connecting to DHCP Server..."},
                                              {29, 3, kEthernetFont, "Done"}},
                                             "192.0.2.50", "255.255.255.0", "192.0.2.1"),
                              15));
    if (!otherBootServer) KeepPicture("ethernet_dhcp");
    const auto messages = DhcpMessages(recorder_);
    ASSERT_GE(messages.size(), 2u);
    const std::uint8_t lastMacByte =
        board_->Flash().Contents()[formats::HardwareAddressAt(kLargeFlashMap) + 5];
    EXPECT_EQ(messages.front().size(), 259u) << "DISCOVER";
    EXPECT_EQ(messages.back().size(), 266u) << "REQUEST";
    for (const auto& message : messages) {
      EXPECT_EQ(std::vector<std::uint8_t>(message.begin() + 4, message.begin() + 8),
                (std::vector<std::uint8_t>{0x22, 0x10, lastMacByte, 0x00}));
    }
    runner_.reset();
    tap_.reset();
    loader_.reset();
    board_.reset();
    recorder_.frames.clear();
    network_->Wait(server, std::chrono::milliseconds(1));
  }
}

TEST_F(EthernetPanel, KeepsItsOwnAddressWhenNoDhcpServerAnswers) {
  Open(formats::AddressMode::Dhcp);
  EXPECT_TRUE(RunUntilShown(EthernetScreen({{1, 3, kEthernetFont, "Connecting to DHCP Server..."},
                                            {29, 3, kEthernetFont, "Error"},
                                            {1, 5, kEthernetFont, "Loading Default addresses"}},
                                           "192.0.2.10", "255.255.255.0", "192.0.2.1"),
                            15));
}

TEST_F(EthernetPanel, AnswersEveryPingThatFitsItsFrameBufferAndNoLonger) {
  Open(formats::AddressMode::Fixed);
  RunUntilShown({{2, 3, FontSize::Font5x7, "                            "},
                 {5, 4, FontSize::Font10x14, "No setup loaded."},
                 {5, 6, FontSize::Font10x14, "Download application."}},
                15);
  const std::string panel = "192.0.2.10";
  // 1458 bytes of data make a frame of 1500, which the frame buffer holds whole.
  EXPECT_EQ(RunBeside({"ping", "-c", "1", "-W", "2", "-s", "1458", panel}, 4), 0);
  EXPECT_EQ(RunBeside({"ping", "-c", "3", "-i", "0.2", "-W", "2", "-s", "56", panel}, 4), 0);
  // Behind the buffer, a canary that a longer frame would overwrite.
  const std::uint32_t behind = Symbol("_ZN5orvek8firmware3net10frameStoreE") +
                               offsetof(net::FrameStore, frame) + net::kBufferSize;
  const std::uint8_t canary[8] = {0xC5, 0x5C, 0xA5, 0x5A, 0x3C, 0xC3, 0x96, 0x69};
  std::uint8_t before[8];
  ASSERT_TRUE(board_->Peek(behind, before));
  for (int i = 0; i < 8; ++i) board_->Bus().Write8(behind + std::uint32_t(i), canary[i]);
  for (const char* size : {"1459", "1472"}) {
    EXPECT_NE(RunBeside({"ping", "-c", "1", "-W", "2", "-s", size, panel}, 4), 0) << size;
  }
  std::uint8_t after[8];
  ASSERT_TRUE(board_->Peek(behind, after));
  for (int i = 0; i < 8; ++i) board_->Bus().Write8(behind + std::uint32_t(i), before[i]);
  EXPECT_EQ(std::vector<std::uint8_t>(after, after + 8),
            std::vector<std::uint8_t>(canary, canary + 8));
  EXPECT_EQ(RunBeside({"ping", "-c", "1", "-W", "2", "-s", "1458", panel}, 4), 0)
      << "the panel still answers after the long frames";
  // No service listens on this port: a connection is refused at once, not left to time out.
  EXPECT_EQ(RunBeside({"curl", "-s", "--max-time", "3", "http://" + panel + ":8081/"}, 5), 7);
}

// Takes an address by DHCP, then resolves a name whose answer starts with an alias; the
// outcome in the report: the three results, the address found, and a mark.
const std::string kNameProbe = DhcpProbe(R"(
#include "firmware/net/dns.h"
)",
                                         R"(
  const char name[] = "smtp.test";
  for (unsigned i = 0; i < sizeof name; ++i) net::SERVERNAME[i] = name[i];
  report[2] = net::GetIPFromDNS();
  for (int i = 0; i < 4; ++i) report[3 + i] = net::DNSIPReply[i];
  report[7] = 0xD0;
  for (;;) {
  }
)");

TEST_F(EthernetPanel, ResolvesANameWhoseAnswerBeginsWithAnAlias) {
  orvek::test::TemporaryFolder probeFolder, dnsFolder;
  const std::vector<std::uint8_t> probe = test::LinkProbe(probeFolder.Get(), kNameProbe);
  network_->Start(Dnsmasq(dnsFolder.Get()));
  OpenWithProbe(probe);
  const std::array<std::uint8_t, 8> report = RunProbe(7, 0xD0, 10);
  EXPECT_EQ(std::vector<std::uint8_t>(report.begin(), report.end()),
            (std::vector<std::uint8_t>{0, 0, 0, 192, 0, 2, 25, 0xD0}))
      << "negotiated, an address taken, the name resolved to mail.test's address";
}

}  // namespace
}  // namespace orvek::firmware::test
