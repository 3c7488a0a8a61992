/*
 * Passes packets between a host, which calls Setup, Out and In, and a driver, which uses the
 * registers through Read and Write. The two meet in endpoints_: a ready bit in an endpoint's
 * control word says whose turn it is, and a latched status bit tells the driver that the host has
 * acted. UpdateInterrupt derives the interrupt line from the status and enable words, so it has to
 * follow a change to either. While function_ is set, the host's calls go past the endpoints and
 * are answered from servedControl_ and servedAnswers_ instead.
 */
#include "emulator/devices/usb_controller.h"

namespace orvek::emulator {

namespace usb = formats::usb;
namespace ep0 = formats::usb::ep0;

namespace {

constexpr unsigned kAnswers = 1;   ///< The bulk IN endpoint.
constexpr unsigned kCommands = 2;  ///< The bulk OUT endpoint.

}  // namespace

UsbController::UsbController(InterruptController& interrupts, std::uint32_t source)
    : interrupts_(interrupts), source_(source) {}

// Clears the registers and the FIFOs but leaves function_ and its queued packets, so host code
// that serves the bus goes on doing so.
void UsbController::Reset() {
  address_ = 0;
  functionAddress_ = power_ = 0;
  inStatus_ = outStatus_ = busStatus_ = 0;
  inEnable_ = outEnable_ = busEnable_ = 0;
  index_ = 0;
  for (Endpoint& endpoint : endpoints_) endpoint = {};
  UpdateInterrupt();
}

// Unlike Reset, this keeps the power, index and enable words and the endpoints' packet sizes. The
// driver is interrupted only if it has enabled the bus interrupt.
void UsbController::BusReset() {
  servedControl_.clear();
  servedAnswers_.clear();
  address_ = 0;
  functionAddress_ = 0;
  for (Endpoint& endpoint : endpoints_) {
    endpoint.inControl = endpoint.outControl = 0;
    endpoint.received.clear();
    endpoint.toSend.clear();
  }
  busStatus_ |= usb::kBusReset;
  UpdateInterrupt();
}

bool UsbController::Setup(const usb::SetupPacket& setup) {
  if (function_) {
    ServedSetup(setup);
    return true;
  }
  Endpoint& control = endpoints_[0];
  if (control.inControl & ep0::kOutPacketReady) return false;
  // A packet that the host never took ends with the transfer that it belonged to.
  if (control.inControl & (ep0::kInPacketReady | ep0::kDataEnd)) {
    // The set-up end bit stays until the driver acknowledges it. Without emptying toSend, the old
    // reply's bytes would stand in front of the next one.
    control.inControl =
        (control.inControl & ~(ep0::kInPacketReady | ep0::kDataEnd)) | ep0::kSetupEnd;
    control.toSend.clear();
  }
  // The driver reads these bytes from the FIFO in memory order, so SetupPacket has to be laid out
  // as the packet is on the bus.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&setup);
  control.received.assign(bytes, bytes + sizeof setup);
  control.inControl |= ep0::kOutPacketReady;
  // Bit 0 is also set when the host takes a packet from endpoint 0; the driver tells the two apart
  // by the control word.
  inStatus_ |= 1u << 0;
  UpdateInterrupt();
  return true;
}

bool UsbController::Out(std::span<const std::uint8_t> packet) {
  if (function_) {
    if (function_->received) function_->received(packet);
    return true;
  }
  Endpoint& commands = endpoints_[kCommands];
  if (commands.outControl & usb::kOutPacketReady) return false;
  commands.received.assign(packet.begin(), packet.end());
  commands.outControl |= usb::kOutPacketReady;
  outStatus_ |= 1u << kCommands;
  UpdateInterrupt();
  return true;
}

std::optional<std::vector<std::uint8_t>> UsbController::In(unsigned endpoint) {
  if (function_) return ServedIn(endpoint);
  if (endpoint == 0) {
    Endpoint& control = endpoints_[0];
    // The status stage of a request without data is an empty packet once the driver has ended
    // the request.
    if (!(control.inControl & ep0::kInPacketReady)) {
      // Clearing the data end bit lets the empty packet out once; a further IN token is refused.
      if (!(control.inControl & ep0::kDataEnd)) return std::nullopt;
      control.inControl &= ~ep0::kDataEnd;
      return std::vector<std::uint8_t>{};
    }
    std::vector<std::uint8_t> packet = std::move(control.toSend);
    control.toSend.clear();
    // Both bits go together, so a last packet marked with data end is not followed by an extra
    // empty one.
    control.inControl &= ~(ep0::kInPacketReady | ep0::kDataEnd);
    inStatus_ |= 1u << 0;
    UpdateInterrupt();
    return packet;
  }
  if (endpoint != kAnswers) return std::nullopt;
  Endpoint& answers = endpoints_[kAnswers];
  // The ready bit decides, not the FIFO's contents: a packet made ready with nothing written goes
  // out as an empty one.
  if (!(answers.inControl & usb::kInPacketReady)) return std::nullopt;
  std::vector<std::uint8_t> packet = std::move(answers.toSend);
  answers.toSend.clear();
  answers.inControl &= ~usb::kInPacketReady;
  inStatus_ |= 1u << kAnswers;
  UpdateInterrupt();
  return packet;
}

// Packets queued for an earlier function are dropped, so the host cannot receive them from the new
// one. The endpoints and address_ are left alone.
void UsbController::Serve(std::optional<Function> function) {
  function_ = std::move(function);
  servedControl_.clear();
  servedAnswers_.clear();
}

void UsbController::Answer(std::vector<std::uint8_t> packet) {
  if (function_) servedAnswers_.push_back(std::move(packet));
}

std::optional<std::vector<std::uint8_t>> UsbController::ServedIn(unsigned endpoint) {
  std::deque<std::vector<std::uint8_t>>& queue = endpoint == 0 ? servedControl_ : servedAnswers_;
  // An empty queue is refused like an endpoint that is not ready, so the host can ask again after
  // a later Answer.
  if (endpoint > kAnswers || queue.empty()) return std::nullopt;
  std::vector<std::uint8_t> packet = std::move(queue.front());
  queue.pop_front();
  return packet;
}

// The data of a request that reads, in packets of the control endpoint's size and no longer
// than asked; a request without data gets its empty status packet.
void UsbController::ServedSetup(const usb::SetupPacket& setup) {
  servedControl_.clear();
  std::vector<std::uint8_t> data;
  bool answered = true;
  switch (setup.request) {
    case usb::Request::GetDescriptor: {
      // The low byte is the index and the high byte the type: 0x0302 asks for string 2.
      const unsigned index = setup.value.Get() & 0xFF;
      switch (usb::DescriptorType(setup.value.Get() >> 8)) {
        case usb::DescriptorType::Device:
          data = function_->device;
          break;
        case usb::DescriptorType::Configuration:
          data = function_->configuration;
          break;
        case usb::DescriptorType::String:
          if (index < function_->strings.size()) data = function_->strings[index];
          answered = index < function_->strings.size();
          break;
        default:
          answered = false;
      }
      data.resize(std::min<std::size_t>(data.size(), setup.length.Get()));
      break;
    }
    case usb::Request::SetAddress:
      // Takes effect with the set-up itself, before the host fetches the status packet; the
      // driver's functionAddress_ is not touched.
      address_ = std::uint8_t(setup.value.Get() & 0x7F);
      break;
    default:
      break;
  }
  // With nothing queued, the host's IN tokens for this request are refused.
  if (!answered) return;
  std::size_t at = 0;
  // The loop ends at the first packet shorter than kControlPacket. No data gives one empty packet;
  // one and a half packets' worth gives a full and a half one; exactly one packet's worth gives a
  // full one, then an empty one.
  do {
    const std::size_t n = std::min<std::size_t>(usb::kControlPacket, data.size() - at);
    servedControl_.emplace_back(data.begin() + at, data.begin() + at + n);
    at += n;
    if (n < usb::kControlPacket) break;
  } while (at <= data.size());
}

// The driver acknowledges with the serviced bits, which clear what they name and read as 0; the
// packet-ready and set-up-end bits are the controller's to set.
void UsbController::WriteControl0(std::uint32_t value) {
  Endpoint& control = endpoints_[0];
  if (value & ep0::kServicedOutPacketReady) {
    control.inControl &= ~ep0::kOutPacketReady;
    control.received.clear();
  }
  if (value & ep0::kServicedSetupEnd) control.inControl &= ~ep0::kSetupEnd;
  // These bits are only added here: writing them as 0 does not withdraw a packet. In clears them
  // when the host takes it, as do a new set-up and either reset. One write can acknowledge the
  // set-up and make the reply ready.
  control.inControl |= value & (ep0::kInPacketReady | ep0::kDataEnd);
}

bool UsbController::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  Endpoint& endpoint = Selected();
  switch (offset) {
    case usb::kFunctionAddress:
      value = functionAddress_ & 0x7F;
      return true;
    case usb::kPowerManagement:
      value = power_;
      return true;
    case usb::kInInterrupts:
      value = inStatus_;
      return true;
    case usb::kOutInterrupts:
      value = outStatus_;
      return true;
    case usb::kBusInterrupts:
      value = busStatus_;
      return true;
    case usb::kInInterruptEnable:
      value = inEnable_;
      return true;
    case usb::kOutInterruptEnable:
      value = outEnable_;
      return true;
    case usb::kBusInterruptEnable:
      value = busEnable_;
      return true;
    case usb::kEndpointIndex:
      value = index_;
      return true;
    case usb::kInMaximumPacket:
      value = endpoint.inMaximum;
      return true;
    case usb::kInControl:
      value = endpoint.inControl;
      return true;
    case usb::kInControl2:
      value = endpoint.inControl2;
      return true;
    case usb::kOutMaximumPacket:
      value = endpoint.outMaximum;
      return true;
    case usb::kOutControl:
      value = endpoint.outControl;
      return true;
    case usb::kOutControl2:
      value = endpoint.outControl2;
      return true;
    case usb::kReceivedCountLow:
      // The count covers the bytes still unread and falls with each FIFO read; 300 bytes read as
      // 0x2C here and 0x01 in the high register.
      value = endpoint.received.size() & 0xFF;
      return true;
    case usb::kReceivedCountHigh:
      value = endpoint.received.size() >> 8 & 0xFF;
      return true;
    default:
      break;
  }
  // Each FIFO has its own offset, so index_ plays no part. An empty FIFO reads as 0, and emptying
  // it does not clear the ready bit.
  for (unsigned n = 0; n < kEndpoints; ++n) {
    if (offset != usb::FifoOf(n)) continue;
    std::deque<std::uint8_t>& received = endpoints_[n].received;
    value = 0;
    if (!received.empty()) {
      value = received.front();
      received.pop_front();
    }
    return true;
  }
  return false;
}

bool UsbController::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  Endpoint& endpoint = Selected();
  switch (offset) {
    case usb::kFunctionAddress:
      functionAddress_ = value & 0x7F;
      // Without the update bit the register changes but the address that the host sees does not.
      if (value & usb::kAddressUpdate) address_ = static_cast<std::uint8_t>(functionAddress_);
      return true;
    case usb::kPowerManagement:
      power_ = value & 0xFF;
      return true;
    case usb::kInInterrupts:
      // Writing a 1 clears that bit: 0b011 written with 0b001 leaves 0b010. The cases that break
      // go on to recompute the interrupt line; those that return change neither status nor enable
      // words.
      inStatus_ &= ~value;
      break;
    case usb::kOutInterrupts:
      outStatus_ &= ~value;
      break;
    case usb::kBusInterrupts:
      busStatus_ &= ~value;
      break;
    case usb::kInInterruptEnable:
      inEnable_ = value & 0xFF;
      break;
    case usb::kOutInterruptEnable:
      outEnable_ = value & 0xFF;
      break;
    case usb::kBusInterruptEnable:
      busEnable_ = value & 0xFF;
      break;
    case usb::kEndpointIndex:
      index_ = value & 0x0F;
      return true;
    case usb::kInMaximumPacket:
      endpoint.inMaximum = value & 0xFF;
      return true;
    case usb::kInControl:
      // Selected falls back to endpoint 0 for an index of kEndpoints or more, so such a write
      // lands here too.
      if (&endpoint == &endpoints_[0]) {
        WriteControl0(value);
      } else {
        if (value & usb::kInFlushFifo) endpoint.toSend.clear();
        // The whole word is replaced, so the ready bit is set or withdrawn as written. The flush
        // bit acts once and never reads back.
        endpoint.inControl = value & ~usb::kInFlushFifo & 0xFF;
      }
      return true;
    case usb::kInControl2:
      endpoint.inControl2 = value & 0xFF;
      return true;
    case usb::kOutMaximumPacket:
      endpoint.outMaximum = value & 0xFF;
      return true;
    case usb::kOutControl:
      // The driver is done with the packet when it clears the ready bit.
      if (!(value & usb::kOutPacketReady)) endpoint.received.clear();
      // The driver can keep or clear the ready bit but not set it: a 1 written over 0 stays 0, as
      // only Out announces a packet.
      endpoint.outControl = (value & 0xFE) | (endpoint.outControl & value & usb::kOutPacketReady);
      return true;
    case usb::kOutControl2:
      endpoint.outControl2 = value & 0xFF;
      return true;
    case usb::kReceivedCountLow:
    case usb::kReceivedCountHigh:
      return true;
    default: {
      for (unsigned n = 0; n < kEndpoints; ++n) {
        if (offset != usb::FifoOf(n)) continue;
        endpoints_[n].toSend.push_back(static_cast<std::uint8_t>(value));
        return true;
      }
      return false;
    }
  }
  UpdateInterrupt();
  return true;
}

// The line is a level. Disabling a source lowers it but keeps its status bit, so enabling it again
// raises the line for the same event.
void UsbController::UpdateInterrupt() {
  const bool pending =
      (inStatus_ & inEnable_) || (outStatus_ & outEnable_) || (busStatus_ & busEnable_);
  interrupts_.SetSource(source_, pending);
}

}  // namespace orvek::emulator
