// The panel's data link: its addresses, the table of hardware addresses (`ARPCache`), the
// sending of an IP datagram as a frame, the dispatch of a received frame, and the Ethernet
// interrupt's and the Ethernet timer's work, which drive the whole stack.
#pragma once

#include <cstdint>

#include "firmware/net/frame.h"

namespace orvek::firmware::net {

inline constexpr unsigned kArpEntries = 256;
/// The shortest frame that the controller sends; shorter ones are padded to it.
inline constexpr std::uint16_t kShortestFrame = 60;

struct ArpEntry {
  std::uint8_t ip[4];
  std::uint8_t mac[6];
};

extern std::uint8_t OURMACADDR[6];
extern IpAddress OrvekIPAddr, SubnetMask, LanGateway;
/// The download service's port, from the network settings.
extern std::uint16_t DownloadPort;
extern ArpEntry ARPCache[kArpEntries];
extern std::uint16_t ArpEntryCount;
/// A main-loop sender is writing a frame to the controller.
extern volatile std::uint8_t bIsEthTX;
/// The stack's work is running with the controller masked: the Ethernet interrupt's, or the
/// main loop's step of the TCP timer. Nothing inside it unmasks the controller, and the Ethernet
/// timer leaves `BUFFER` alone meanwhile.
extern volatile std::uint8_t IsEthernetISR;

/// Copies address, mask and gateway from the network settings block: 1 address 0.0.0.0, 2
/// address 255.255.255.255, 3 gateway 0.0.0.0, 4 gateway 255.255.255.255, 0 otherwise.
std::uint8_t InitLANSettings();
/// Copies the hardware address from the flash: 1 when all six bytes are erased.
std::uint8_t LoadMacAddress();
/// The address mode byte of the network settings block.
std::uint8_t AddressMode();

/// Enters `ip` with the Ethernet source address of the frame in `BUFFER`, unless it is there.
void UpdateARPCache(const std::uint8_t* ip);
/// Enters `ip` with `mac` unless it is there; the oldest entry gives way past the last.
void EnterArp(const std::uint8_t* ip, const std::uint8_t* mac);
/// 0 when the address is in the cache, 1 when it is not.
std::uint8_t SearchMacAddress(const std::uint8_t* ip);

/// Completes the Ethernet header in front of the IP datagram of `ipLength` bytes in `BUFFER` and
/// sends it: 0 when it went out. With no hardware address for the destination, asks for it and
/// sends nothing; the protocol above repeats the datagram.
std::uint8_t EtherSendIPFrame(std::uint16_t ipLength);
/// Sends `length` bytes of `BUFFER`, padded to the shortest frame and to an even length; after
/// a failure, once more on a fresh packet memory.
std::uint8_t SendPadded(std::uint16_t length);
/// 0 when the frame in `BUFFER` was handled and something was sent in answer, else 1.
std::uint8_t ProcessEthernetFrame();
/// The Ethernet interrupt's service: one received frame.
void Ethernet_Handler();

/// The Modbus TCP slave's answer time, in Ethernet timer periods: each answer sets it, with its
/// reload, and clears the time-out flag; the Ethernet timer counts it down and calls the
/// driver's `Driver3Retry` at 0.
extern "C" volatile std::uint32_t Drv3Del1S;
extern "C" volatile std::uint16_t DRV3DEL1S;
extern "C" volatile std::uint8_t Drv3Timeout;
inline constexpr std::uint16_t kSlaveAnswerPeriods = 5000;

/// The Ethernet timer's work, once a period (about 1 ms).
void EthernetTimerTick();
/// Waits `periods` + 1 periods of the Ethernet timer.
void Timer_Wait_Eth(std::uint32_t periods);
/// Runs the TCP timer from the main loop once every 100 Ethernet timer periods, with the
/// controller's interrupts masked, so that a segment lost on a quiet link is sent again.
void StepTcpTimerWhenDue();

}  // namespace orvek::firmware::net
