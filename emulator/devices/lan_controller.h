// The Ethernet controller of the 760 boards: MAC and PHY in one chip, in four banks of 16-bit
// registers. Its packet memory is four pages of 2 KB, shared by frames to send and frames
// received; the packet memory commands take effect at once. Frames leave for the attached link
// as whole Ethernet frames without their CRC, and arrive from it the same way: the controller
// pads a short one to 60 bytes and stores it with its CRC-32.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"
#include "emulator/devices/phy.h"
#include "formats/lan_controller.h"

namespace orvek::emulator {

/// The far end of the Ethernet cable.
class FramePeer {
 public:
  virtual ~FramePeer() = default;
  virtual void Transmitted(std::span<const std::uint8_t> frame) = 0;
};

class LanController : public BusDevice {
 public:
  /// `interruptLine` is told the level of the controller's interrupt output.
  LanController(EventQueue& queue, std::function<void(bool)> interruptLine);

  void Reset();
  /// A link is attached while a peer is; the PHY negotiates only then.
  void Attach(FramePeer* peer);
  bool LinkAttached() const { return peer_ != nullptr; }

  /// A frame from the link. False when the controller did not take it: receiving off, another
  /// station's address, too long, or no free page (which it reports as an overrun).
  bool Receive(std::span<const std::uint8_t> frame);
  std::uint64_t FramesSent() const { return framesSent_; }

  Phy& PhyDevice() { return phy_; }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  static constexpr std::uint8_t kNoPacket = 0xFF;
  using Page = std::array<std::uint8_t, formats::lan::mmu::kPageBytes>;

  std::uint16_t ReadRegister(std::uint32_t offset);
  void WriteRegister(std::uint32_t offset, std::uint16_t value);
  void WriteManagement(std::uint16_t value);
  void Command(std::uint16_t command);
  void Transmit(std::uint8_t packet);
  void ResetMemory();
  void Release(std::uint8_t packet);
  int FreePage() const;
  std::uint8_t PointedPacket() const;
  std::uint8_t ReadData();
  void WriteData(std::uint8_t byte);
  std::uint8_t Status() const;
  void UpdateInterrupt();

  std::function<void(bool)> interruptLine_;
  Phy phy_;
  FramePeer* peer_ = nullptr;

  unsigned bank_ = 0;
  std::uint16_t transmitControl_ = 0;
  std::uint16_t ephStatus_ = 0;
  std::uint16_t receiveControl_ = 0;
  std::uint16_t receivePhyControl_ = 0;
  std::array<std::uint8_t, 6> station_{};
  std::array<std::uint16_t, formats::lan::kBanks * 8> plain_{};  ///< Registers kept, not acted on.
  std::uint16_t management_ = 0;

  std::array<Page, formats::lan::mmu::kPages> pages_{};
  std::array<bool, formats::lan::mmu::kPages> used_{};
  std::uint8_t packetNumber_ = 0;
  std::uint8_t allocationResult_ = 0x80;
  std::deque<std::uint8_t> received_;
  std::deque<std::uint8_t> transmitted_;
  std::uint16_t pointer_ = 0;
  std::uint8_t status_ = 0;  ///< The latched bits; receive follows the receive FIFO.
  std::uint8_t mask_ = 0;
  bool line_ = false;
  std::uint64_t framesSent_ = 0;
};

}  // namespace orvek::emulator
