// The 760 with Ethernet on a tap of a network of the test's own, with Debian's programs as its
// peers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QImage>

#include "emulator/boards/board_760.h"
#include "emulator/boards/panel_runner.h"
#include "emulator/boards/tap_link.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "firmware/net/frame.h"
#include "formats/application_header.h"
#include "formats/down_up.h"
#include "formats/flash_map.h"
#include "formats/network_settings.h"
#include "formats/pc_link.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "raster/text.h"
#include "studio/transfer/ethernet_channel.h"
#include "studio/transfer/ethernet_steps.h"
#include "studio/transfer/logged_data.h"
#include "tests/firmware/760/support/logging_application.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"
#include "tests/support/network_namespace.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::firmware {
namespace {

using emulator::Board760;
using emulator::Milliseconds;
using formats::FontSize;
using formats::kLargeFlashMap;
using orvek::test::NetworkNamespace;

struct Text {
  int column;
  int row;
  FontSize font;
  std::string text;
};

constexpr FontSize kEthernetFont = FontSize::Font7x14;

std::vector<Text> EthernetScreen(std::vector<Text> check, const std::string& address,
                                 const std::string& mask, const std::string& gateway) {
  std::vector<Text> texts = {{1, 1, kEthernetFont, "Initializing Ethernet..."},
                             {25, 1, kEthernetFont, "Done"}};
  texts.insert(texts.end(), check.begin(), check.end());
  const std::vector<Text> addresses = {
      {1, 7, kEthernetFont, "IP Address : "},       {19, 7, kEthernetFont, address},
      {1, 9, kEthernetFont, "Subnet Mask : "},      {19, 9, kEthernetFont, mask},
      {1, 11, kEthernetFont, "Default Gateway : "}, {19, 11, kEthernetFont, gateway}};
  texts.insert(texts.end(), addresses.begin(), addresses.end());
  return texts;
}

/// What the panel sends, on its way to the tap.
struct Recorder : emulator::FramePeer {
  emulator::FramePeer* next = nullptr;
  std::vector<std::vector<std::uint8_t>> frames;
  void Transmitted(std::span<const std::uint8_t> frame) override {
    frames.emplace_back(frame.begin(), frame.end());
    if (next) next->Transmitted(frame);
  }
};

class EthernetPanel : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    images = test::BuildPanelImages(*home, false, 522);
  }
  static void TearDownTestSuite() { home.reset(); }

  void SetUp() override {
    if (!WithNetwork()) return;
    network_.emplace();
    ORVEK_NEED_NETWORK(*network_);
  }
  virtual bool WithNetwork() const { return true; }

  /// A new fw760tn board with the firmware and the ladder, whose start-up stops at the missing
  /// application, and the network settings; on the tap when `cable`.
  void Open(formats::AddressMode mode, bool cable = true) {
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel("760tn"),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.firmware, images.firmware);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.ladder, images.ladder);
    const formats::NetworkSettingsBlock block = test::TestNetworkSettings(mode);
    std::memcpy(&board_->Flash().Contents()[kLargeFlashMap.networkSettings.start], &block,
                sizeof block);
    if (cable) {
      tap_ = std::make_unique<emulator::TapLink>(board_->Lan(), NetworkNamespace::kTap);
      recorder_.next = tap_.get();
      board_->Lan().Attach(&recorder_);
    }
    runner_ = std::make_unique<emulator::PanelRunner>(*board_, std::vector<emulator::PtyLink*>{},
                                                      true, tap_.get());
    board_->PowerUp();
  }

  void TearDown() override {
    runner_.reset();
    tap_.reset();
  }

  void Run(int milliseconds) {
    const auto& stop = runner_->Run(Milliseconds(std::uint64_t(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  /// Runs until the screen shows exactly `texts`, at most `seconds` of panel time.
  testing::AssertionResult RunUntilShown(const std::vector<Text>& texts, int seconds) {
    testing::AssertionResult shown = testing::AssertionFailure();
    for (int step = 0; step < seconds * 10; ++step) {
      Run(100);
      shown = Shows(texts);
      if (shown) return shown;
    }
    return shown;
  }

  testing::AssertionResult Shows(const std::vector<Text>& texts) {
    raster::PixelImage expected({800, 600}, 26);
    const std::uint8_t* fonts = &board_->Flash().Contents()[kLargeFlashMap.fonts.start];
    for (const Text& text : texts) {
      const raster::Font font = raster::Font::FromImage(fonts, text.font);
      raster::DrawText(expected.MakeCanvas(),
                       {text.column * font.Width(), text.row * font.Height()}, text.text, font, 240,
                       26);
    }
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    if (picture.width != 800 || picture.height != 600) {
      return testing::AssertionFailure()
             << "the display is " << picture.width << " x " << picture.height;
    }
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        const raster::Rgb shown = picture.pixels[std::size_t(y * 800 + x)];
        if (raster::ToRgb555(shown) != raster::Color16Bit[expected.At(x, y)]) {
          return testing::AssertionFailure() << "screen pixel (" << x << ", " << y << ") differs";
        }
      }
    }
    return testing::AssertionSuccess();
  }

  /// Keeps the screen as build/pictures/NAME.png, for a person to look at.
  void KeepPicture(const std::string& name) {
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const raster::Rgb rgb = picture.pixels[std::size_t(y * picture.width + x)];
        image.setPixel(x, y, qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb)));
      }
    }
    const auto folder = orvek::test::BuildFolder() / "pictures";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / (name + ".png")).string()));
  }

  /// Runs `arguments` in the network beside the panel, which runs meanwhile: its exit status.
  /// With `clock`, that file holds the panel's time in milliseconds after every step, for a
  /// client that must wait on the panel's time rather than the wall clock's.
  int RunBeside(const std::vector<std::string>& arguments, int seconds,
                const std::filesystem::path& output = {}, const std::filesystem::path& clock = {}) {
    const auto tell = [&] {
      if (clock.empty()) return;
      const std::filesystem::path next = clock.string() + ".next";
      std::ofstream(next) << board_->Now() / emulator::Milliseconds(1);
      std::filesystem::rename(next, clock);
    };
    tell();
    const pid_t process = network_->Start(arguments, output);
    for (int step = 0; step < seconds * 20; ++step) {
      Run(50);
      tell();
      if (const auto status = network_->Finished(process)) return *status;
    }
    return network_->Wait(process, std::chrono::milliseconds(1));
  }

  std::uint32_t Symbol(const char* name) {
    const auto address = test::SymbolAddress(images.firmwareElf, name);
    EXPECT_TRUE(address) << name;
    return address.value_or(0);
  }

  inline static std::unique_ptr<orvek::test::TemporaryHome> home;
  inline static test::PanelImages images;

  std::optional<NetworkNamespace> network_;
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
  std::unique_ptr<emulator::TapLink> tap_;
  Recorder recorder_;
  std::unique_ptr<emulator::PanelRunner> runner_;
};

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

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

/// dnsmasq on the host side as DHCP server, router and name server, giving the panel
/// 192.0.2.50; its ping check would delay the offer past the panel's patience.
std::vector<std::string> Dnsmasq(const std::filesystem::path& folder,
                                 std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {"dnsmasq",
                                        "--no-daemon",
                                        "--conf-file=/dev/null",
                                        "--no-resolv",
                                        "--no-hosts",
                                        "--interface=" + std::string(NetworkNamespace::kTap),
                                        "--bind-interfaces",
                                        "--dhcp-range=192.0.2.50,192.0.2.50,255.255.255.0,1h",
                                        "--no-ping",
                                        "--dhcp-leasefile=" + (folder / "leases").string(),
                                        "--pid-file=",
                                        "--user=root",
                                        "--log-facility=" + (folder / "log").string(),
                                        "--log-dhcp",
                                        "--host-record=mail.test,192.0.2.25",
                                        "--cname=smtp.test,mail.test"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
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

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

// Takes an address by DHCP, then resolves a name whose answer starts with an alias; the
// outcome at 0xC1F00000: the three results, the address found, and a mark.
constexpr const char* kNameProbe = R"(
#include "firmware/760/handlers.h"
#include "firmware/760/time_base.h"
#include "firmware/net/controller.h"
#include "firmware/net/dhcp.h"
#include "firmware/net/dns.h"
using namespace orvek::firmware;
int main() {
  board760::Timer2_Enable_Eth();
  board760::InitTimerInt();
  net::InitEthernetInt();
  auto* report = reinterpret_cast<volatile std::uint8_t*>(0xC1F00000);
  report[0] = net::InitLAN91c111();
  report[1] = net::GetIPFromDHCP();
  const char name[] = "smtp.test";
  for (unsigned i = 0; i < sizeof name; ++i) net::SERVERNAME[i] = name[i];
  report[2] = net::GetIPFromDNS();
  for (int i = 0; i < 4; ++i) report[3 + i] = net::DNSIPReply[i];
  report[7] = 0xD0;
  for (;;) {
  }
}
)";

TEST_F(EthernetPanel, ResolvesANameWhoseAnswerBeginsWithAnAlias) {
  orvek::test::TemporaryFolder probeFolder, dnsFolder;
  const std::vector<std::uint8_t> probe = test::LinkProbe(probeFolder.Get(), kNameProbe);
  network_->Start(Dnsmasq(dnsFolder.Get()));
  Open(formats::AddressMode::Dhcp);
  runner_->HoldUntilAnswered(true, std::chrono::seconds(5));
  emulator::InstallImage(board_->Flash(), kLargeFlashMap.firmware, probe);
  board_->PowerUp();
  std::uint8_t report[8] = {};
  for (int step = 0; step < 100 && report[7] != 0xD0; ++step) {
    Run(100);
    ASSERT_TRUE(board_->Peek(0xC1F00000, report));
  }
  EXPECT_EQ(std::vector<std::uint8_t>(report, report + 8),
            (std::vector<std::uint8_t>{0, 0, 0, 192, 0, 2, 25, 0xD0}))
      << "negotiated, an address taken, the name resolved to mail.test's address";
}

/// The mail settings behind the network settings block, as the tests' mail server takes them.
void WriteMailSettings(Board760& board) {
  formats::MailSettings mail;
  std::memset(&mail, 0xFF, sizeof mail);
  std::strcpy(mail.server, "smtp.test");
  std::strcpy(mail.localDomain, "panel.test");
  std::strcpy(mail.from, "<panel@panel.test>");
  std::strcpy(mail.to, "<engineer@smtp.test>");
  std::strcpy(mail.subject, "Tank");
  std::strcpy(mail.userName, "a12345678-01");
  std::strcpy(mail.password, "ab1234");
  std::memcpy(&board.Flash()
                   .Contents()[kLargeFlashMap.networkSettings.start + formats::kMailSettingsOffset],
              &mail, sizeof mail);
}

// Takes an address by DHCP, then sends the test mail; the outcome at 0xC1F00000: the
// controller's and the lookup's results, the dialogue's step after a while, and a mark.
constexpr const char* kMailProbe = R"(
#include "firmware/760/handlers.h"
#include "firmware/760/time_base.h"
#include "firmware/common/board.h"
#include "firmware/net/controller.h"
#include "firmware/net/dhcp.h"
#include "firmware/net/smtp.h"
using namespace orvek::firmware;
int main() {
  board760::Timer2_Enable_Eth();
  board760::InitTimerInt();
  net::InitEthernetInt();
  auto* report = reinterpret_cast<volatile std::uint8_t*>(0xC1F00000);
  report[0] = net::InitLAN91c111();
  report[1] = net::GetIPFromDHCP();
  net::Send_Email();
  report[2] = net::smtp_flag;
  report[7] = 0xD0;
  for (;;) {
    report[3] = net::smtp_flag;
    board::Idle();
  }
}
)";

/// A mail server of Debian's aiosmtpd on 192.0.2.25, which takes any login without TLS and
/// writes the login into `folder`/login and each message it gets into `folder`/mail.
constexpr const char* kMailServer = R"(
import asyncio, pathlib, sys
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult
folder = pathlib.Path(sys.argv[1])
class Keep:
    async def handle_DATA(self, server, session, envelope):
        (folder / "mail").write_bytes(envelope.original_content)
        return "250 OK"
def accept(server, session, envelope, mechanism, auth_data):
    (folder / "login").write_bytes(auth_data.login + b" " + auth_data.password)
    return AuthResult(success=True)
controller = Controller(Keep(), hostname="192.0.2.25", port=25, authenticator=accept,
                        auth_require_tls=False, auth_exclude_mechanism=["PLAIN"])
controller.start()
(folder / "ready").write_text("")
asyncio.get_event_loop().run_forever()
)";

TEST_F(EthernetPanel, SendsTheTestMailToTheServerThatTheNameServerGives) {
  orvek::test::TemporaryFolder probeFolder, dnsFolder, mailFolder;
  const std::vector<std::uint8_t> probe = test::LinkProbe(probeFolder.Get(), kMailProbe);
  ASSERT_EQ(network_->Run({"ip", "address", "add", "192.0.2.25/24", "dev",
                           std::string(NetworkNamespace::kTap)}),
            0);
  const std::filesystem::path script = mailFolder.Get() / "server.py";
  std::ofstream(script) << kMailServer;
  network_->Start({"/usr/bin/python3", script.string(), mailFolder.Get().string()},
                  mailFolder.Get() / "server.log");
  network_->Start(Dnsmasq(dnsFolder.Get()));
  for (int wait = 0; wait < 100 && !std::filesystem::exists(mailFolder.Get() / "ready"); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Open(formats::AddressMode::Dhcp);
  WriteMailSettings(*board_);
  runner_->HoldUntilAnswered(true, std::chrono::seconds(5));
  emulator::InstallImage(board_->Flash(), kLargeFlashMap.firmware, probe);
  board_->PowerUp();
  std::uint8_t report[8] = {};
  for (int step = 0; step < 200 && report[3] != 240; ++step) {
    Run(100);
    ASSERT_TRUE(board_->Peek(0xC1F00000, report));
  }
  EXPECT_EQ(report[7], 0xD0);
  EXPECT_EQ(report[3], 240) << "the dialogue ended with QUIT";
  std::ifstream file(mailFolder.Get() / "mail", std::ios::binary);
  const std::string mail{std::istreambuf_iterator<char>(file), {}};
  std::string body;
  for (int i = 0; i < 20; ++i) body += "hello this is a test mail from ORVEK760 ";
  EXPECT_NE(mail.find("Subject: Tank\r\n"), std::string::npos) << mail;
  EXPECT_NE(mail.find(body), std::string::npos) << mail;
  std::ifstream login(mailFolder.Get() / "login", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(login), {}), "a12345678-01 ab1234")
      << "logged in with the settings' name and password";
}

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

/// A PC's steps on a thread of their own, beside the panel that the test's thread runs.
class PcSteps {
 public:
  explicit PcSteps(std::function<void()> steps)
      : thread_([this, steps = std::move(steps)] {
          steps();
          done_ = true;
        }) {}
  ~PcSteps() { thread_.join(); }
  bool Done() const { return done_; }

 private:
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

struct NoView : transfer::EthernetView {
  void ShowStatus(std::string_view text) override { statuses.emplace_back(text); }
  void StartProgress(std::uint32_t) override {}
  void StepProgress() override { ++frames; }
  std::vector<std::string> statuses;
  int frames = 0;
};

constexpr std::uint32_t kPanelAddress = 0xC000020A;  // 192.0.2.10

class EthernetTransfer : public EthernetPanel {
 protected:
  /// The panel runs until `pc` is done, at most `seconds` of panel time.
  void RunBeside(PcSteps& pc, int seconds) {
    for (int step = 0; step < seconds * 20 && !pc.Done(); ++step) Run(50);
  }

  /// Runs until the firmware has finished its start-up.
  testing::AssertionResult RunUntilStarted(int seconds) {
    const std::uint32_t started = Symbol("_ZN5orvek8firmware3net15StartUpCompleteE");
    for (int step = 0; step < seconds * 10; ++step) {
      Run(100);
      std::uint8_t value = 0;
      if (board_->Peek(started, {&value, 1}) && value == 1) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the firmware did not start within " << seconds << " s";
  }

  std::vector<std::uint8_t> Area(const formats::FlashArea& area, std::size_t length) {
    const auto flash = board_->Flash().Contents();
    return {flash.begin() + area.start, flash.begin() + area.start + long(length)};
  }

  /// Drops one frame in ten each way on the tap.
  void LoseFrames() {
    const std::string tap = NetworkNamespace::kTap;
    ASSERT_EQ(network_->Run({"nft", "add table inet loss"}), 0);
    for (const std::string& hook : {std::string("input"), std::string("output")}) {
      ASSERT_EQ(network_->Run({"nft", "add chain inet loss " + hook + " { type filter hook " +
                                          hook + " priority 0 ; }"}),
                0);
      const std::string device = hook == "input" ? "iifname" : "oifname";
      ASSERT_EQ(network_->Run({"nft", "add rule inet loss " + hook + " " + device + " \"" + tap +
                                          "\" numgen random mod 10 0 drop"}),
                0);
    }
  }

  /// Counts the PC's segments to the download port whose data begins `01 00 00 00` and holds the
  /// type `06 00` at 12: the start frame of an application with its ladder, for the 522.
  void CountStartFrames() {
    for (const std::string& command :
         {std::string("add table inet probe"), std::string("add counter inet probe start"),
          std::string("add chain inet probe output { type filter hook output priority -10 ; }"),
          std::string("add rule inet probe output tcp dport 5000 @ih,0,32 0x01000000 "
                      "@ih,96,16 0x0600 counter name start")}) {
      ASSERT_EQ(network_->Run({"nft", command}), 0) << command;
    }
  }

  int StartFramesCounted() {
    orvek::test::TemporaryFolder folder;
    const std::filesystem::path listing = folder.Get() / "counter.txt";
    EXPECT_EQ(EthernetPanel::RunBeside({"nft", "list counter inet probe start"}, 2, listing), 0);
    std::ifstream file(listing);
    std::string word;
    while (file >> word) {
      if (word == "packets" && file >> word) return std::stoi(word);
    }
    return -1;
  }

  void DownloadApplicationAndLadder(bool lossy) {
    const model::Application app = test::MakeApplication({.nodes = {}, .product = 522});
    const auto application = test::ApplicationImage(*home, app);
    // The product field that Orvek32 sends for this application.
    const std::uint16_t product = transfer::EthernetDownloadOf(app, *home).product;
    Open(formats::AddressMode::Fixed);
    // Without an application the panel waits for a download.
    ASSERT_TRUE(RunUntilShown({{2, 3, FontSize::Font5x7, "                            "},
                               {5, 4, FontSize::Font10x14, "No setup loaded."},
                               {5, 6, FontSize::Font10x14, "Download application."}},
                              15));
    CountStartFrames();
    if (lossy) LoseFrames();
    // Orvek32's own steps for "Application + Ladder", and the erase that the user agrees to.
    orvek::test::TemporaryFolder folder;
    const transfer::EthernetFiles files{.downloadImage = folder.Get() / "dnld_ovk.ovz",
                                        .ladder = folder.Get() / "Ladder.bin"};
    ASSERT_TRUE(os::ReplaceFile(files.downloadImage, application));
    ASSERT_TRUE(os::ReplaceFile(files.ladder, images.ladder));
    orvek::test::ScriptedPrompts prompts;
    prompts.WillAnswer(os::Answer::Yes);
    NoView view;
    bool done = false;
    {
      PcSteps pc([&] {
        os::SystemClock clock;
        transfer::EthernetSteps steps(prompts, view, clock);
        done = steps.Download(transfer::DownloadChoice::ApplicationAndLadder, files,
                              {kPanelAddress, 5000}, product, true);
      });
      RunBeside(pc, 240);
      ASSERT_TRUE(pc.Done()) << "the PC is still waiting";
    }
    EXPECT_TRUE(done);
    EXPECT_GE(StartFramesCounted(), 1) << "the start frame went with the product field 1";
    EXPECT_EQ(prompts.TakeShown(),
              (std::vector<std::string>{"Application has logger information defined. Do you "
                                        "want to erase/clear logger memory in unit?"}))
        << "and no box of a failure";
    EXPECT_EQ(view.statuses.back(), "Download completed successfully.")
        << "the erase connected to the restarted panel";
    const formats::FlashMap& flash = kLargeFlashMap;
    EXPECT_EQ(Area(flash.application, application.size()), application);
    EXPECT_TRUE(formats::HoldsDownload(flash.application,
                                       &board_->Flash().Contents()[flash.application.start]));
    EXPECT_EQ(Area(flash.ladder, images.ladder.size()), images.ladder);
    EXPECT_TRUE(RunUntilStarted(30)) << "the application runs after the erase's restart";
  }
};

TEST_F(EthernetTransfer, DownloadsTheApplicationAndTheLadderThenErasesTheLogger) {
  DownloadApplicationAndLadder(false);
  KeepPicture("ethernet_after_download");
}

TEST_F(EthernetTransfer, DownloadsWhenOneFrameInTenIsLost) { DownloadApplicationAndLadder(true); }

TEST_F(EthernetTransfer, UploadsTheApplicationFromTheRunningPanelWhichThenRestarts) {
  const auto application =
      test::ApplicationImage(*home, test::MakeApplication({.nodes = {}, .product = 522}));
  Open(formats::AddressMode::Fixed);
  emulator::InstallImage(board_->Flash(), kLargeFlashMap.application, application);
  ASSERT_TRUE(RunUntilStarted(30));
  orvek::test::TemporaryFolder folder;
  const Path uploaded = folder.Get() / "upld_ovk.ovz";
  transfer::TransferResult result = transfer::TransferResult::ConnectionFailed;
  NoView view;
  {
    PcSteps pc([&] {
      transfer::EthernetChannel channel(kPanelAddress, 5001);
      transfer::UploadFile file;
      if (channel.Connect() == transfer::TransferResult::Success) {
        result = channel.Upload(view, uploaded, formats::DownUpType::Application, file);
      }
    });
    RunBeside(pc, 60);
    ASSERT_TRUE(pc.Done());
  }
  EXPECT_EQ(result, transfer::TransferResult::Success);
  EXPECT_EQ(os::ReadFile(uploaded).ValueOr({}), application);
  EXPECT_EQ(view.frames, int(formats::DownUpFrames(std::uint32_t(application.size()))));
  EXPECT_TRUE(RunUntilStarted(30)) << "the panel restarts after an application's upload";
}

/// A 522 whose project logs D0000 each second, on the network.
class EthernetLogger : public EthernetTransfer {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    app = std::make_unique<model::Application>(test::LoggingApplication(522));
    images = test::BuildPanelImages(*home, *app);
    const auto image = test::ApplicationImage(*home, *app);
    const std::uint32_t panelPart =
        formats::RecordAt<formats::CommonHeader>(image.data()).panelPartLength;
    application.assign(image.begin(), image.begin() + panelPart);
  }
  static void TearDownTestSuite() {
    app.reset();
    EthernetTransfer::TearDownTestSuite();
  }

  /// Runs Orvek32's "Application + Logged data" upload: the logged data, or none.
  std::optional<Bytes> UploadLoggedData(const orvek::test::TemporaryFolder& folder) {
    const transfer::EthernetFiles files{.uploadImage = folder.Get() / "upld_ovk.ovz",
                                        .firmwareOrLoggedData = folder.Get() / "Logger.bin"};
    orvek::test::ScriptedPrompts prompts;
    bool done = false;
    NoView view;
    {
      PcSteps pc([&] {
        os::SystemClock clock;
        transfer::EthernetSteps steps(prompts, view, clock);
        done = steps.Upload(transfer::UploadChoice::ApplicationAndLoggedData, files,
                            {kPanelAddress, 5001});
      });
      RunBeside(pc, 120);
      EXPECT_TRUE(pc.Done());
    }
    EXPECT_EQ(prompts.TakeShown(),
              (std::vector<std::string>{"Application received  successfully.",
                                        "Logged data received successfully."}));
    EXPECT_EQ(os::ReadFile(files.uploadImage).ValueOr({}), application);
    if (!done) return std::nullopt;
    return os::ReadFile(files.firmwareOrLoggedData).ValueOr({});
  }

  /// Runs until the firmware has started again: its start-up flag falls, then rises.
  testing::AssertionResult RunUntilRestarted() {
    const std::uint32_t started = Symbol("_ZN5orvek8firmware3net15StartUpCompleteE");
    std::uint8_t value = 1;
    for (int step = 0; step < 600 && value == 1; ++step) {
      Run(100);
      if (!board_->Peek(started, {&value, 1})) return testing::AssertionFailure();
    }
    if (value != 0) return testing::AssertionFailure() << "the panel did not restart";
    return RunUntilStarted(30);
  }

  std::string Text(const Bytes& logged) {
    std::optional<os::Notice> stopped;
    return transfer::LoggedDataText(*app, logged, stopped);
  }

  inline static std::unique_ptr<model::Application> app;
  inline static Bytes application;
};

TEST_F(EthernetLogger, UploadsBothPartsOfTheLoggedDataAndErasesThem) {
  Open(formats::AddressMode::Fixed);
  emulator::InstallImage(board_->Flash(), kLargeFlashMap.application, application);
  ASSERT_TRUE(RunUntilStarted(30));
  board_->Bus().Write16(Symbol("Data_Reg_Arry"), 4660);
  Run(3000);
  orvek::test::TemporaryFolder folder;
  const std::optional<Bytes> logged = UploadLoggedData(folder);
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->size(), formats::kLoggerRamSize + kLargeFlashMap.loggerSizes[0])
      << "the page in RAM, then the flash area of size code 0";
  EXPECT_NE(Text(*logged).find(",04660,"), std::string::npos) << Text(*logged);

  // The upload of the flash part restarts the panel; its erase clears what was logged.
  ASSERT_TRUE(RunUntilRestarted()) << "after the upload";
  orvek::test::ScriptedPrompts prompts;
  NoView view;
  {
    PcSteps pc([&] {
      os::SystemClock clock;
      EXPECT_TRUE(transfer::EraseUnitLogger(view, clock, kPanelAddress, 5001, 522));
    });
    RunBeside(pc, 60);
  }
  // The erase takes seconds of the panel's own.
  ASSERT_TRUE(RunUntilRestarted()) << "after the erase";
  const std::optional<Bytes> after = UploadLoggedData(folder);
  ASSERT_TRUE(after);
  EXPECT_EQ(Text(*after).find(",04660,"), std::string::npos)
      << "only what was logged since the erase: " << Text(*after);
}

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

/// An application with the panel as Modbus TCP slave on its Ethernet port and as Modbus RTU slave
/// on port 1, whose terminal is a pseudo-terminal.
class ModbusTcpPanel : public EthernetPanel {
 protected:
  static void SetUpTestSuite() {
    EthernetPanel::SetUpTestSuite();
    model::Application app = test::MakeApplication(
        {.nodes = {}, .port = formats::Port::Com1, .slaveAddress = 1, .product = 522});
    model::NetworkNode node;
    node.type = formats::NodeType::Plc;
    node.port = formats::Port::Ethernet;
    node.address = 1;
    node.protocol = formats::kPlcModbusTcpSlave;
    node.registerLength = '6';
    node.name = "Client";
    node.definitionFile = "..\\plc\\0131_001.plc";
    app.nodes.InsertNode(std::move(node));
    app.unit.portFunctions[2] = formats::PortFunction::Plc;
    slaveImages = test::BuildApplicationImages(*home, std::move(app));
  }

  void OpenSlave() {
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(slaveImages.board),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    test::InstallApplicationImages(*board_, slaveImages);
    const formats::NetworkSettingsBlock block =
        test::TestNetworkSettings(formats::AddressMode::Fixed);
    std::memcpy(&board_->Flash().Contents()[kLargeFlashMap.networkSettings.start], &block,
                sizeof block);
    tap_ = std::make_unique<emulator::TapLink>(board_->Lan(), NetworkNamespace::kTap);
    recorder_.next = tap_.get();
    board_->Lan().Attach(&recorder_);
    com1_ = state_->Get() / "com1";
    pty_ = std::make_unique<emulator::PtyLink>(board_->Uart1(), com1_);
    runner_ = std::make_unique<emulator::PanelRunner>(
        *board_, std::vector<emulator::PtyLink*>{pty_.get()}, true, tap_.get());
    board_->PowerUp();
  }

  void TearDown() override {
    EthernetPanel::TearDown();
    pty_.reset();
  }

  /// Runs until the Ethernet port's slave listens, after the start-up screens.
  testing::AssertionResult RunUntilSlave(int seconds) {
    const auto slave =
        test::SymbolAddress(slaveImages.panel.firmwareElf, "_ZN5orvek8firmware3net12Port3IsSlaveE");
    if (!slave) return testing::AssertionFailure() << "no slave in the firmware";
    for (int step = 0; step < seconds * 10; ++step) {
      Run(100);
      std::uint8_t value = 0;
      if (board_->Peek(*slave, {&value, 1}) && value == 1) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the slave did not start within " << seconds << " s";
  }

  /// mbpoll's output, run beside the panel with `arguments` after its program name.
  std::string Mbpoll(const std::vector<std::string>& arguments, int& status) {
    std::vector<std::string> words = {"mbpoll"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::filesystem::path output = state_->Get() / "mbpoll.txt";
    status = RunBeside(words, 20, output);
    std::ifstream file(output);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  /// The Modbus bytes of the frames that the panel sent from its port 502.
  std::vector<std::vector<std::uint8_t>> SlaveAnswers() const {
    std::vector<std::vector<std::uint8_t>> answers;
    for (const auto& frame : recorder_.frames) {
      if (frame.size() < 54 || frame[12] != 0x08 || frame[23] != 6) continue;
      if ((frame[34] << 8 | frame[35]) != 502) continue;
      const std::size_t total = std::size_t(frame[16] << 8 | frame[17]);
      if (total <= 40 || 14 + total > frame.size()) continue;
      answers.emplace_back(frame.begin() + 54, frame.begin() + 14 + long(total));
    }
    return answers;
  }

  inline static test::ApplicationImages slaveImages;
  std::unique_ptr<emulator::PtyLink> pty_;
  Path com1_;
};

TEST_F(ModbusTcpPanel, AnswersReadsOfItsEepromRegistersAndWritesThatTheRtuSlaveReadsBack) {
  OpenSlave();
  ASSERT_TRUE(RunUntilSlave(30));
  int status = -1;
  const std::string written = Mbpoll({"-m", "tcp", "-a", "1", "-t", "4", "-r", "30003", "-1", "-o",
                                      "2", "192.0.2.10", "4660", "22136"},
                                     status);
  EXPECT_EQ(status, 0) << written;
  const std::string read = Mbpoll(
      {"-m", "tcp", "-a", "1", "-t", "4", "-r", "30001", "-c", "10", "-1", "-o", "2", "192.0.2.10"},
      status);
  EXPECT_EQ(status, 0) << read;
  EXPECT_NE(read.find("[30003]: \t4660"), std::string::npos) << read;
  EXPECT_NE(read.find("[30004]: \t22136"), std::string::npos) << read;
  const auto answers = SlaveAnswers();
  ASSERT_FALSE(answers.empty());
  const std::vector<std::uint8_t>& last = answers.back();
  ASSERT_EQ(last.size(), 29u) << "the header, unit, function, count and 20 bytes";
  EXPECT_EQ(std::vector<std::uint8_t>(last.begin() + 4, last.begin() + 9),
            (std::vector<std::uint8_t>{0x00, 0x17, 0x01, 0x03, 0x14}));
  EXPECT_EQ(std::vector<std::uint8_t>(last.begin() + 13, last.begin() + 17),
            (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78}));

  // The serial slave reads the same EEPROM registers.
  const std::string overRtu =
      Mbpoll({"-m", "rtu", "-b", "19200", "-P", "none", "-a", "1", "-t", "4", "-r", "30003", "-c",
              "2", "-1", "-o", "2", com1_.string()},
             status);
  EXPECT_EQ(status, 0) << overRtu;
  EXPECT_NE(overRtu.find("[30003]: \t4660"), std::string::npos) << overRtu;
  EXPECT_NE(overRtu.find("[30004]: \t22136"), std::string::npos) << overRtu;
}

/// Two clients of the slave: one falls silent after its first request, the other asks every five
/// seconds; after 40 s of the panel's time the silent one asks again.
constexpr const char* kAgeingClients = R"(
import socket, struct, sys, time
def ask(client, transaction):
    client.sendall(struct.pack('>HHHBBHH', transaction, 0, 6, 1, 3, 30000, 1))
    answer = client.recv(64)
    if len(answer) != 11: raise OSError('answer of %d bytes' % len(answer))
def panel_ms():
    with open(sys.argv[1]) as clock: return int(clock.read())
silent = socket.create_connection(('192.0.2.10', 502), timeout=5)
busy = socket.create_connection(('192.0.2.10', 502), timeout=5)
ask(silent, 1)
ask(busy, 1)
# The silence is counted in the panel's time, which falls behind the wall clock on a busy machine.
start = panel_ms()
transaction = 2
while panel_ms() - start < 40000:
    time.sleep(5)
    ask(busy, transaction)
    transaction += 1
try:
    ask(silent, 99)
    print('silent answered')
except OSError as failure:
    print('silent refused', type(failure).__name__)
ask(busy, 100)
print('busy answered')
)";

TEST_F(ModbusTcpPanel, FreesAConnectionThatHasBeenSilentForThirtySeconds) {
  OpenSlave();
  ASSERT_TRUE(RunUntilSlave(30));
  const std::filesystem::path script = state_->Get() / "clients.py";
  std::ofstream(script) << kAgeingClients;
  const std::filesystem::path output = state_->Get() / "clients.txt";
  const std::filesystem::path clock = state_->Get() / "panel_ms.txt";
  EXPECT_EQ(RunBeside({"/usr/bin/python3", script.string(), clock.string()}, 70, output, clock), 0);
  std::ifstream file(output);
  const std::string said{std::istreambuf_iterator<char>(file), {}};
  EXPECT_NE(said.find("silent refused ConnectionResetError"), std::string::npos) << said;
  EXPECT_NE(said.find("busy answered"), std::string::npos) << said;
}

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

/// A Modbus TCP server beside the panel, on the network's own address and port 5020: holding
/// register n holds 1000 + n, and writes are kept. It serves one connection until it has answered
/// 20 reads and taken a write, or 60 s have passed, then says what it saw.
constexpr const char* kModbusServer = R"(
import socket, struct, time
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(('192.0.2.1', 5020))
server.listen(1)
server.settimeout(60)
reads, units, writes, end = 0, set(), [], time.time() + 60
def take(client, count):
    data = b''
    while len(data) < count:
        more = client.recv(count - len(data))
        if not more: raise EOFError
        data += more
    return data
try:
    client, _ = server.accept()
    client.settimeout(1)
    while time.time() < end and (reads < 20 or not writes):
        try: transaction, protocol, length, unit = struct.unpack('>HHHB', take(client, 7))
        except socket.timeout: continue
        pdu = take(client, length - 1)
        units.add(unit)
        if pdu[0] == 3:
            address, count = struct.unpack('>HH', pdu[1:5])
            answer = bytes([3, 2 * count]) + b''.join(
                struct.pack('>H', 1000 + address + i) for i in range(count))
            reads += 1
        elif pdu[0] == 6:
            writes.append('%d=%d' % struct.unpack('>HH', pdu[1:5]))
            answer = pdu[:5]
        else:
            answer = bytes([pdu[0] | 0x80, 1])
        client.sendall(struct.pack('>HHHB', transaction, 0, len(answer) + 1, unit) + answer)
except (socket.timeout, EOFError, OSError) as failure:
    print('ended', type(failure).__name__)
print('reads', reads, 'units', sorted(units), 'writes', ' '.join(writes))
)";

/// The panel as Modbus TCP master on its Ethernet port: one node, the server above, whose holding
/// register 400001 screen 1 shows, and into whose 400005 the power-on list writes 4660.
class ModbusTcpMasterPanel : public EthernetPanel {
 protected:
  static constexpr raster::Rect kValueRect = {100, 100, 199, 119};

  static void SetUpTestSuite() {
    EthernetPanel::SetUpTestSuite();
    masterImages = test::BuildApplicationImages(
        *home, test::MakeApplication({.nodes = {1},
                                      .port = formats::Port::Ethernet,
                                      .shown = {{.address = "400001", .rect = kValueRect}},
                                      .writes = {{.address = "400005", .value = 4660}},
                                      .responseTimeoutMs = 500,
                                      .product = 522,
                                      .plcAddress = {192, 0, 2, 1},
                                      .plcPort = 5020}));
  }

  void OpenMaster() {
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(masterImages.board),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    test::InstallApplicationImages(*board_, masterImages);
    const formats::NetworkSettingsBlock block =
        test::TestNetworkSettings(formats::AddressMode::Fixed);
    std::memcpy(&board_->Flash().Contents()[kLargeFlashMap.networkSettings.start], &block,
                sizeof block);
    tap_ = std::make_unique<emulator::TapLink>(board_->Lan(), NetworkNamespace::kTap);
    runner_ = std::make_unique<emulator::PanelRunner>(*board_, std::vector<emulator::PtyLink*>{},
                                                      true, tap_.get());
    board_->PowerUp();
  }

  inline static test::ApplicationImages masterImages;
};

TEST_F(ModbusTcpMasterPanel, ReadsAndWritesTheRegistersOfAServerOnItsNetwork) {
  OpenMaster();
  const std::filesystem::path script = state_->Get() / "server.py";
  std::ofstream(script) << kModbusServer;
  const std::filesystem::path output = state_->Get() / "server.txt";
  EXPECT_EQ(RunBeside({"/usr/bin/python3", script.string()}, 90, output), 0);
  std::ifstream file(output);
  const std::string said{std::istreambuf_iterator<char>(file), {}};
  EXPECT_NE(said.find("reads 20 units [1] writes 4=4660\n"), std::string::npos)
      << "the power-on list's write, then the reads of the screen: " << said;
  Run(500);
  KeepPicture("ethernet_modbus_master");
  EXPECT_TRUE(test::ShowsText(*board_, kValueRect, "01000")) << "holding register 400001";
}

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

/// The panel's web server, with curl and a browser as its clients.
class WebPanel : public EthernetPanel {
 protected:
  void SetUp() override {
    EthernetPanel::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = std::make_unique<orvek::test::TemporaryFolder>();
    Open(formats::AddressMode::Fixed);
    // Without an application the panel waits for a download, serving its pages meanwhile.
    ASSERT_TRUE(RunUntilShown({{2, 3, FontSize::Font5x7, "                            "},
                               {5, 4, FontSize::Font10x14, "No setup loaded."},
                               {5, 6, FontSize::Font10x14, "Download application."}},
                              15));
  }

  /// curl's exit status, its output in `name` of the test's folder.
  int Curl(const std::vector<std::string>& arguments, const std::string& name) {
    std::vector<std::string> words = {"curl", "--silent", "--output", Path(name).string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunBeside(words, 20);
  }

  std::filesystem::path Path(const std::string& name) const { return folder_->Get() / name; }

  static std::vector<std::uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  /// The data lengths of the segments that the panel sent from port 8080, repeats included.
  std::vector<std::size_t> WebSegments() const {
    std::vector<std::size_t> lengths;
    for (const auto& frame : recorder_.frames) {
      if (frame.size() < 54 || frame[12] != 0x08 || frame[23] != 6) continue;
      if ((frame[34] << 8 | frame[35]) != 8080 || (frame[47] & 0x02)) continue;
      const std::size_t total = std::size_t(frame[16] << 8 | frame[17]);
      if (total > 40) lengths.push_back(total - 40);
    }
    return lengths;
  }

  std::unique_ptr<orvek::test::TemporaryFolder> folder_;
};

constexpr const char* kPanelWeb = "http://192.0.2.10:8080";

TEST_F(WebPanel, SendsAPictureInThirteenPiecesAndServesAfterAGetCutShort) {
  ASSERT_EQ(Curl({std::string(kPanelWeb) + "/aboutus.gif"}, "aboutus.gif"), 0);
  const std::vector<std::uint8_t> picture = Read(Path("aboutus.gif"));
  EXPECT_EQ(picture.size(), 18120u);
  EXPECT_EQ(std::string(picture.begin(), picture.begin() + 6), "GIF89a");
  std::vector<std::size_t> expected = {
      std::string("HTTP/1.1 200 OK\r\nContent-type: image/gif\n\n").size()};
  expected.insert(expected.end(), 12, 1400);
  expected.push_back(1320);
  EXPECT_EQ(WebSegments(), expected);

  // The panel's pieces are lost on their way until the client gives up and closes.
  ASSERT_EQ(network_->Run({"nft", "add table inet cut"}), 0);
  ASSERT_EQ(
      network_->Run({"nft", "add chain inet cut input { type filter hook input priority 0 ; }"}),
      0);
  ASSERT_EQ(network_->Run({"nft", "add rule inet cut input tcp sport 8080 meta length > 500 drop"}),
            0);
  EXPECT_NE(Curl({"--max-time", "2", std::string(kPanelWeb) + "/home.gif"}, "cut.gif"), 0);
  ASSERT_EQ(network_->Run({"nft", "delete table inet cut"}), 0);
  ASSERT_EQ(Curl({"--max-time", "10", std::string(kPanelWeb) + "/home.gif"}, "home.gif"), 0);
  EXPECT_EQ(Read(Path("home.gif")).size(), 14693u) << "the next request is served";
}

TEST_F(WebPanel, AnswersTheFifthPostWithTheValueFourteen) {
  for (int post = 1; post <= 5; ++post) {
    ASSERT_EQ(Curl({"--max-time", "10", "-X", "POST", std::string(kPanelWeb) + "/Kesta/servlet"},
                   "value"),
              0);
  }
  EXPECT_EQ(Read(Path("value")),
            (std::vector<std::uint8_t>{0xAC, 0xED, 0x00, 0x05, 0x77, 0x01, 0x0E}));
}

TEST_F(WebPanel, ShowsItsHomePageInABrowser) {
  const std::filesystem::path shot = Path("home.png");
  std::vector<std::string> browser = {"chromium",
                                      "--headless",
                                      "--disable-gpu",
                                      "--disable-quic",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-sync",
                                      "--disable-component-update",
                                      "--window-size=800,600",
                                      "--user-data-dir=" + Path("profile").string(),
                                      "--screenshot=" + shot.string(),
                                      std::string(kPanelWeb) + "/"};
  // Chromium will not start as root without giving up its sandbox.
  if (geteuid() == 0) browser.insert(browser.begin() + 1, "--no-sandbox");
  ASSERT_EQ(RunBeside(browser, 60, Path("chromium.log")), 0);
  QImage image(QString::fromStdString(shot.string()));
  ASSERT_FALSE(image.isNull());
  // The page's picture: its title bar's dark blue at the top left, its pale ground below.
  EXPECT_EQ(image.pixelColor(20, 20), QColor(0x1F, 0x4E, 0x79));
  const auto folder = orvek::test::BuildFolder() / "pictures";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(shot, folder / "web_home_in_chromium.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace orvek::firmware
