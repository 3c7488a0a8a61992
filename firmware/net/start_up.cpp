/*
 * Brings the port up in a fixed order: interrupt, controller, then a conflict check or a DHCP
 * request, as the address mode asks. Each step writes its caption first and its outcome on the
 * same row once the called function returns, so the screen shows which step is still running. Both
 * outcomes of the controller's start end in the address table, which reads the global addresses at
 * that moment.
 */
#include "firmware/net/start_up.h"

#include "firmware/common/messages.h"
#include "firmware/net/controller.h"
#include "firmware/net/dhcp.h"
#include "firmware/net/ip.h"
#include "firmware/net/link.h"
#include "formats/network_settings.h"

namespace orvek::firmware::net {

namespace {

constexpr auto kFont = formats::FontSize::Font7x14;
// The longest label, "Default Gateway : ", fills 18 characters from column 1, so 19 is the first
// column free for all three rows.
constexpr std::uint8_t kAddressColumn = 19;
constexpr std::uint32_t kProblemWait = 1000;
constexpr std::uint32_t kConflictWait = 4000;

void Show(std::uint8_t column, std::uint8_t row, const char* text) {
  ShowText({column, row, kFont}, text);
}

void ShowAddresses() {
  const struct {
    std::uint8_t row;
    const char* label;
    const std::uint8_t* address;
  } lines[] = {{7, "IP Address : ", OrvekIPAddr},
               {9, "Subnet Mask : ", SubnetMask},
               {11, "Default Gateway : ", LanGateway}};
  for (const auto& line : lines) {
    char text[16];
    FormatAddress(line.address, text);
    Show(1, line.row, line.label);
    Show(kAddressColumn, line.row, text);
  }
}

void CheckFixedAddress() {
  Show(1, 3, "Checking IP conflict...");
  if (CheckIPConflict() == 0) {
    Show(24, 3, "No Conflict");
  } else {
    Show(24, 3, "Conflict!!!");
    Timer_Wait_Eth(kConflictWait);
  }
}

void AskDhcp() {
  Show(1, 3, "Connecting to DHCP Server...");
  if (GetIPFromDHCP() == 0) {
    Show(29, 3, "Done");
  } else {
    Show(29, 3, "Error");
    Show(1, 5, "Loading Default addresses");
  }
}

}  // namespace

void FormatAddress(const unsigned char* address, char* text) {
  char* at = text;
  for (int i = 0; i < 4; ++i) {
    if (i != 0) *at++ = '.';
    const unsigned value = address[i];
    if (value >= 100) *at++ = char('0' + value / 100);
    // Testing the whole value rather than the digit keeps an inner zero: 105 writes 1, then 105 /
    // 10 % 10 = 0, then 5, while 7 writes a single digit.
    if (value >= 10) *at++ = char('0' + value / 10 % 10);
    *at++ = char('0' + value % 10);
  }
  *at = 0;
}

void DisplayEthMsg() {
  Show(1, 1, "Initializing Ethernet...");
  InitEthernetInt();
  if (InitLAN91c111() != 0) {
    // This text is longer than the caption it replaces, so nothing of that caption stays visible.
    Show(1, 1, "Problem in initializing Ethernet ");
    Show(1, 3, "Loading Default addreses");
    Timer_Wait_Eth(kProblemWait);
  } else {
    MMUEnable();
    Show(25, 1, "Done");
    const std::uint8_t mode = AddressMode();
    if (mode == std::uint8_t(formats::AddressMode::Fixed)) {
      CheckFixedAddress();
    } else if (mode == std::uint8_t(formats::AddressMode::Dhcp)) {
      AskDhcp();
    }
  }
  ShowAddresses();
}

}  // namespace orvek::firmware::net
