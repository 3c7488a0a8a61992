// The 760 sends its test mail to a mail server of the test's network.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/firmware/760/ethernet_panel.h"
#include "tests/firmware/net/mail_settings.h"

namespace orvek::firmware::test {
namespace {

/// The mail settings behind the network settings block, as the tests' mail server takes them.
void WriteMailSettings(Board760& board) {
  const formats::MailSettings mail = TestMailSettings();
  std::memcpy(&board.Flash()
                   .Contents()[kLargeFlashMap.networkSettings.start + formats::kMailSettingsOffset],
              &mail, sizeof mail);
}

// Takes an address by DHCP, then sends the test mail; the outcome in the report: the
// controller's and the lookup's results, the dialogue's step after a while, and a mark.
const std::string kMailProbe = DhcpProbe(R"(
#include "firmware/common/board.h"
#include "firmware/net/smtp.h"
)",
                                         R"(
  net::Send_Email();
  report[2] = net::smtp_flag;
  report[7] = 0xD0;
  for (;;) {
    report[3] = net::smtp_flag;
    board::Idle();
  }
)");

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
  OpenWithProbe(probe);
  WriteMailSettings(*board_);
  const std::array<std::uint8_t, 8> report = RunProbe(3, 240, 20);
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
}  // namespace orvek::firmware::test
