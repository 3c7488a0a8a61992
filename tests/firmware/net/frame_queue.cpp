/*
 * Plays the Ethernet controller for the stack under test: the driver functions that start the
 * chip, send and receive work on one shared queue. An arriving frame passes from the queue through
 * the interrupt handler into BUFFER, and a sent one is copied out of BUFFER into the queue's
 * record. StartOnTestNetwork has to come before any traffic, as it discards everything queued or
 * recorded so far.
 */
#include "tests/firmware/net/frame_queue.h"

#include <algorithm>
#include <cstring>

#include "firmware/net/controller.h"
#include "firmware/net/frame.h"
#include "firmware/net/link.h"
#include "formats/flash_map.h"
#include "formats/network_settings.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/net/peer_frames.h"

namespace orvek::firmware::net {
namespace test {
namespace {
FrameQueue queue;
}

FrameQueue& Controller() { return queue; }
void ResetController() { queue = {}; }

void Deliver(const Frame& frame) {
  queue.arriving.push_back(frame);
  IsEthernetISR = 1;
  Ethernet_Handler();
  IsEthernetISR = 0;
}

void StartOnTestNetwork() {
  firmware::test::ResetBoard();
  ResetController();
  const formats::FlashMap& map = formats::kLargeFlashMap;
  formats::NetworkSettingsBlock settings;
  std::memcpy(settings.address, peer::kPanel.data(), 4);
  const std::uint8_t mask[] = {255, 255, 255, 0};
  std::memcpy(settings.subnetMask, mask, 4);
  std::memcpy(settings.gateway, peer::kPeer.data(), 4);
  settings.downloadPort = 5000;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&settings);
  firmware::test::Board().Write(map.networkSettings.start,
                                peer::Bytes(bytes, bytes + sizeof settings));
  firmware::test::Board().Write(formats::HardwareAddressAt(map), peer::kPanelMac);
  // The table is a global that outlives each test, so entries learned in an earlier one are wiped
  // with their count.
  std::memset(ARPCache, 0, sizeof ARPCache);
  ArpEntryCount = 0;
  InitLAN91c111();
}

}  // namespace test

std::uint8_t InitLAN91c111() {
  InitLANSettings();
  LoadMacAddress();
  return test::queue.negotiates ? 0 : 1;
}

std::uint8_t TransmitFrame(std::uint16_t length) {
  test::queue.sent.emplace_back(BUFFER, BUFFER + length);
  // Recorded beside the frame, so maskedAtSend[i] belongs to sent[i].
  test::queue.maskedAtSend.push_back(test::queue.masked);
  return 0;
}

std::uint8_t ReceiveFrame() {
  if (test::queue.arriving.empty()) return 1;
  const test::Frame frame = test::queue.arriving.front();
  test::queue.arriving.pop_front();
  // The frame has already left the queue, so an oversized one is dropped, with BUFFER and
  // FrameLength unchanged.
  if (frame.size() > kBufferSize) return 1;
  std::ranges::copy(frame, BUFFER);
  FrameLength = std::uint16_t(frame.size());
  return 0;
}

void EthMMUReset() {}
void MaskEthernetInterrupts() { ++test::queue.masked; }
void UnmaskEthernetReceive() {
  // One unmask undoes any number of masks: after three of them the count goes straight to 0.
  test::queue.masked = 0;
  ++test::queue.unmasks;
}
void InitEthernetInt() {}
void DisEthernetInt() {}

}  // namespace orvek::firmware::net

extern "C" void MMUEnable() {}
