// The PC's end of the USB cable, in panel time: while it is attached and the panel pulls its line
// up, it resets the bus and enumerates the device as a PC's operating system does (the device
// descriptor asked for 64 bytes, its address, the configuration for 9 bytes and then for its
// total, string 2), then carries bulk packets: OUT packets in order, and IN tokens only while a
// read waits. The line going low is the device gone.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "emulator/devices/event_queue.h"
#include "emulator/devices/usb_controller.h"
#include "formats/usb_device.h"

namespace orvek::emulator {

class UsbHost {
 public:
  using Packet = std::vector<std::uint8_t>;
  /// The address that the host gives the device.
  static constexpr std::uint8_t kAddress = 1;
  /// A control transfer that the device leaves unanswered this long has failed.
  static constexpr PanelTime kControlTimeout = Milliseconds(500);

  UsbHost(UsbController& device, EventQueue& queue, std::function<bool()> pulledUp);
  ~UsbHost();

  /// A client on the PC's side takes the device; its packets are dropped when it goes.
  void Attach();
  void Detach();
  bool Attached() const { return attached_; }

  /// Called once the device is configured, with its product text (string 2), and when it goes.
  std::function<void(const std::string& product)> onReady;
  std::function<void()> onGone;
  /// Each IN packet of endpoint 1 that a waiting read took.
  std::function<void(const Packet&)> onIn;

  bool Configured() const { return step_ == Step::Configured; }
  /// Queues an OUT packet for endpoint 2; it goes once the device takes it.
  void Send(Packet packet);
  /// One more read waits for an IN packet.
  void RequestIn() {
    ++readsWaiting_;
    Poll();
  }
  /// The reads that wait are given up: a packet that the device has ready stays there.
  void CancelReads() { readsWaiting_ = 0; }

  /// What the enumeration received, in the order asked: device, configuration, string 2.
  const std::vector<Packet>& Descriptors() const { return descriptors_; }

 private:
  enum class Step { Detached, WaitingForPullUp, Resetting, Enumerating, Configured, Failed };
  struct Control {
    formats::usb::SetupPacket setup;
    bool keep = false;  ///< Its data go into `descriptors_`.
  };

  void Poll();
  void Schedule(PanelTime in);
  void Gone();
  void BeginEnumeration();
  /// Moves the control transfer in progress on; true when it is done or failed.
  void StepControl();
  void ControlDone();

  UsbController& device_;
  EventQueue& queue_;
  std::function<bool()> pulledUp_;
  Event poll_;
  bool attached_ = false;
  Step step_ = Step::Detached;

  std::deque<Control> controls_;
  bool setupSent_ = false;
  Packet controlData_;
  PanelTime controlStart_ = 0;
  std::vector<Packet> descriptors_;
  std::string product_;

  std::deque<Packet> out_;
  unsigned readsWaiting_ = 0;
};

/// A product text as string descriptor 2 gives it: one UTF-16 unit a character, each as a byte.
std::string ProductText(const UsbHost::Packet& stringDescriptor);

}  // namespace orvek::emulator
