// The Ethernet start-up screen: brings the controller up and shows how the panel took its
// address. It never stops the start-up: a controller that did not come up, an address conflict
// or no DHCP server is only reported, and the panel goes on with the addresses it holds.
#pragma once

namespace orvek::firmware::net {

void DisplayEthMsg();

/// Writes `address` in dotted decimal into `text`, which holds at least 16 characters.
void FormatAddress(const unsigned char* address, char* text);

}  // namespace orvek::firmware::net
