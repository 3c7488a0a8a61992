// The 760 with Ethernet on a tap of a network of the test's own, with Debian's programs as its
// peers: the panel that the Ethernet tests run, and what they share.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/boards/board_760.h"
#include "emulator/boards/panel_runner.h"
#include "emulator/boards/tap_link.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/flash_map.h"
#include "formats/network_settings.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"
#include "tests/support/network_namespace.h"

namespace orvek::firmware::test {

using emulator::Board760;
using emulator::Milliseconds;
using formats::FontSize;
using formats::kLargeFlashMap;
using orvek::test::NetworkNamespace;

inline constexpr FontSize kEthernetFont = FontSize::Font7x14;

inline std::vector<CellText> EthernetScreen(std::vector<CellText> check, const std::string& address,
                                            const std::string& mask, const std::string& gateway) {
  std::vector<CellText> texts = {{1, 1, kEthernetFont, "Initializing Ethernet..."},
                                 {25, 1, kEthernetFont, "Done"}};
  texts.insert(texts.end(), check.begin(), check.end());
  const std::vector<CellText> addresses = {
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

/// Where a probe of `DhcpProbe` leaves its report: eight bytes.
inline constexpr std::uint32_t kProbeReport = 0xC1F00000;

/// The source of a probe for `LinkProbe` that starts the controller and takes an address by DHCP,
/// leaving in bytes 0 and 1 of its report the controller's result and the address's, then runs
/// `body` in its `main`, where `report` points at the report; `includes` are its own.
inline std::string DhcpProbe(const std::string& includes, const std::string& body) {
  return R"(
#include "firmware/760/handlers.h"
#include "firmware/760/time_base.h"
#include "firmware/net/controller.h"
#include "firmware/net/dhcp.h"
)" + includes +
         R"(
using namespace orvek::firmware;
int main() {
  board760::Timer2_Enable_Eth();
  board760::InitTimerInt();
  net::InitEthernetInt();
  auto* report = reinterpret_cast<volatile std::uint8_t*>(0xC1F00000);
  report[0] = net::InitLAN91c111();
  report[1] = net::GetIPFromDHCP();
)" + body +
         "}\n";
}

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
    MakeBoard("760tn", mode);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.firmware, images.firmware);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.ladder, images.ladder);
    Start({}, cable);
  }

  /// A new board of `model` with the network settings of `mode`, for its images to be installed.
  void MakeBoard(std::string_view model, formats::AddressMode mode) {
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(model),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    const formats::NetworkSettingsBlock block = test::TestNetworkSettings(mode);
    std::memcpy(&board_->Flash().Contents()[kLargeFlashMap.networkSettings.start], &block,
                sizeof block);
  }

  /// Powers the board up with `ports` as its serial lines, on the tap when `cable`, with what it
  /// sends recorded.
  void Start(std::vector<emulator::PtyLink*> ports = {}, bool cable = true) {
    if (cable) {
      tap_ = std::make_unique<emulator::TapLink>(board_->Lan(), NetworkNamespace::kTap);
      recorder_.next = tap_.get();
      board_->Lan().Attach(&recorder_);
    }
    runner_ = std::make_unique<emulator::PanelRunner>(*board_, std::move(ports), true, tap_.get());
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
  testing::AssertionResult RunUntilShown(const std::vector<CellText>& texts, int seconds) {
    testing::AssertionResult shown = testing::AssertionFailure();
    for (int step = 0; step < seconds * 10; ++step) {
      Run(100);
      shown = Shows(texts);
      if (shown) return shown;
    }
    return shown;
  }

  testing::AssertionResult Shows(const std::vector<CellText>& texts) {
    return test::ShowsOnly(*board_, texts);
  }

  /// Keeps the screen as build/pictures/NAME.png, for a person to look at.
  void KeepPicture(const std::string& name) { SaveDisplay(*board_, name); }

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

  /// A new board on the network by DHCP whose firmware is `probe` (`DhcpProbe`); each wait for
  /// the network is answered before the panel's time goes on.
  void OpenWithProbe(const std::vector<std::uint8_t>& probe) {
    Open(formats::AddressMode::Dhcp);
    runner_->HoldUntilAnswered(true, std::chrono::seconds(5));
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.firmware, probe);
  }

  /// Powers the board up and runs its probe until the report's byte `at` holds `mark`, at most
  /// `seconds` of panel time: the report.
  std::array<std::uint8_t, 8> RunProbe(std::size_t at, std::uint8_t mark, int seconds) {
    board_->PowerUp();
    std::array<std::uint8_t, 8> report = {};
    for (int step = 0; step < seconds * 10 && report[at] != mark; ++step) {
      Run(100);
      if (!board_->Peek(kProbeReport, report)) {
        ADD_FAILURE() << "the report is out of reach";
        break;
      }
    }
    return report;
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

/// dnsmasq on the host side as DHCP server, router and name server, giving the panel
/// 192.0.2.50; its ping check would delay the offer past the panel's patience.
inline std::vector<std::string> Dnsmasq(const std::filesystem::path& folder,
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

}  // namespace orvek::firmware::test
