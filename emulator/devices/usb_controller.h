// The processor's USB device controller, as its driver sees it through the registers and as a
// host sees it on the bus. Endpoint 0 takes the control transfers, endpoint 1 sends bulk IN
// packets and endpoint 2 receives bulk OUT packets; each holds one packet in its FIFO. The host
// side is a call a packet: a set-up, an OUT packet or an IN token, answered at once, or refused
// as the bus's NAK while the endpoint is not ready. Nothing here keeps the bus's time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/interrupt_controller.h"
#include "formats/usb_device.h"

namespace orvek::emulator {

class UsbController : public BusDevice {
 public:
  UsbController(InterruptController& interrupts, std::uint32_t source);

  void Reset();

  // The host's side.

  /// Resets the bus: the device forgets its address and its endpoints' packets, and its driver
  /// is told by the bus interrupt.
  void BusReset();
  /// A set-up packet for endpoint 0. It ends a control transfer still under way, which the
  /// driver sees as set-up end. False, as a NAK, while the driver has the last one unread.
  bool Setup(const formats::usb::SetupPacket& setup);
  /// An OUT packet for endpoint 2; false, as a NAK, while the driver has the last one unread.
  bool Out(std::span<const std::uint8_t> packet);
  /// An IN token for endpoint 0 or 1: the packet that the driver has made ready, or nothing, as
  /// a NAK.
  std::optional<std::vector<std::uint8_t>> In(unsigned endpoint);
  /// The address that the driver has set, once it has asked for the update.
  std::uint8_t Address() const { return address_; }
  /// The driver has switched the controller on; its clock runs from then on.
  bool On() const { return (power_ & kControllerOn) != 0; }

  /// Host code in the driver's place, as the boot loader is: the standard requests are answered
  /// with these descriptors, each OUT packet goes to `received`, and what `Answer` gives waits
  /// for the host's IN tokens in order. The address and configuration that the host has set stay.
  struct Function {
    std::vector<std::uint8_t> device, configuration;
    std::vector<std::vector<std::uint8_t>> strings;
    std::function<void(std::span<const std::uint8_t>)> received;
  };
  /// Serves the bus with `function`, or, with none, leaves it to the driver again.
  void Serve(std::optional<Function> function);
  void Answer(std::vector<std::uint8_t> packet);

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  static constexpr unsigned kEndpoints = 3;
  static constexpr std::uint32_t kControllerOn = 1u << 4;  ///< Of the power management.
  struct Endpoint {
    std::uint32_t inMaximum = 0;
    std::uint32_t inControl = 0;  ///< On endpoint 0, its status.
    std::uint32_t inControl2 = 0;
    std::uint32_t outMaximum = 0;
    std::uint32_t outControl = 0;
    std::uint32_t outControl2 = 0;
    std::deque<std::uint8_t> received;  ///< What the driver reads from the FIFO.
    std::vector<std::uint8_t> toSend;   ///< What it has written there.
  };

  std::optional<std::vector<std::uint8_t>> ServedIn(unsigned endpoint);
  void ServedSetup(const formats::usb::SetupPacket& setup);

  Endpoint& Selected() { return endpoints_[index_ < kEndpoints ? index_ : 0]; }
  void WriteControl0(std::uint32_t value);
  void UpdateInterrupt();

  InterruptController& interrupts_;
  std::uint32_t source_;

  std::uint8_t address_ = 0;
  std::uint32_t functionAddress_ = 0;
  std::uint32_t power_ = 0;
  std::uint32_t inStatus_ = 0, outStatus_ = 0, busStatus_ = 0;
  std::uint32_t inEnable_ = 0, outEnable_ = 0, busEnable_ = 0;
  std::uint32_t index_ = 0;
  Endpoint endpoints_[kEndpoints];
  std::optional<Function> function_;
  std::deque<std::vector<std::uint8_t>> servedControl_, servedAnswers_;
};

}  // namespace orvek::emulator
