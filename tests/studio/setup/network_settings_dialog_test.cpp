/*
 * Checks that the Ethernet settings dialog looks at its addresses before it touches a port: a
 * gateway with an octet of 300 gives one message and opens nothing. Once the gateway is corrected,
 * the same button tries the port and reports it missing.
 */
#include "studio/setup/network_settings_dialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include "tests/studio/setup/test_ports.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::setup {
namespace {

TEST(EthernetSettings, RefusesAnAddressThatIsNotOneAndSaysWhenThePortIsMissing) {
  test::ScriptedPrompts prompts;
  test::TestPorts ports;
  // The attempt to open is still recorded in ports.opened, which is how the test tells a refused
  // entry from a failed port.
  ports.panel = test::TestPorts::Panel::Missing;
  test::WhenModal dialog([&](QDialog& shown) {
    EXPECT_EQ(shown.windowTitle(), "Ethernet Settings");
    EXPECT_EQ(test::Child<QLineEdit>(shown, "address").text(), "192.168.0.100");
    EXPECT_EQ(test::Child<QLineEdit>(shown, "port").text(), "5000");
    test::SavePicture(shown, "orvek32_ethernet_settings");
    test::Type(shown, "gateway", "300.1.1.1");
    test::Click(shown, "send");
    EXPECT_EQ(prompts.TakeShown(),
              (std::vector<std::string>{
                  "Enter each address as four numbers up to 255, and a port from 1 to 65534."}));
    EXPECT_TRUE(ports.opened.empty()) << "nothing is sent";
    test::Type(shown, "gateway", "192.168.0.1");
    test::Click(shown, "send");
    EXPECT_EQ(prompts.TakeShown(), (std::vector<std::string>{test::kPortMissing}));
    EXPECT_EQ(ports.opened, (std::vector<int>{2}));
    test::Click(shown, "close");
  });
  // The 2 is the port to use, the same number that ports.opened must hold after the second Send.
  ShowNetprefsDlg(nullptr, prompts, ports.clock, ports, 2);
  EXPECT_TRUE(dialog.Came());
}

}  // namespace
}  // namespace orvek::setup
