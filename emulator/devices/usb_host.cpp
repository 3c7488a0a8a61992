/*
 * Plays a USB host as a state machine driven by one queue event: Poll acts on the current step,
 * then schedules itself again, so no call blocks. Attach starts it, the bus reset leads to a list
 * of control transfers that StepControl works through, and ControlDone opens the bulk phase. Send
 * and RequestIn add work and call Poll, which may therefore run earlier than scheduled. When the
 * pull-up goes, Gone empties the queues and the machine waits for it again.
 */
#include "emulator/devices/usb_host.h"

#include <utility>

namespace orvek::emulator {

namespace usb = formats::usb;

namespace {

/// A USB frame: the host looks at an idle device once a frame.
constexpr PanelTime kFrame = Milliseconds(1);
/// Between the tokens of a transfer under way.
constexpr PanelTime kToken = Microseconds(20);
/// How long the bus is held in reset, and how long the device is given after it.
constexpr PanelTime kReset = Milliseconds(10);
/// After a failed enumeration the host tries again.
constexpr PanelTime kRetry = Milliseconds(1000);

usb::SetupPacket Request(usb::Request request, std::uint16_t value, std::uint16_t length, bool in) {
  usb::SetupPacket setup{.requestType = std::uint8_t(in ? 0x80 : 0x00), .request = request};
  setup.value = formats::Le16(value);
  setup.length = formats::Le16(length);
  return setup;
}

// The type goes in the high byte and the index in the low one: string 2, whose type is 3 in the
// USB standard, gives 0x0302.
std::uint16_t DescriptorValue(usb::DescriptorType type, std::uint8_t index = 0) {
  return std::uint16_t(std::uint16_t(type) << 8 | index);
}

}  // namespace

std::string ProductText(const UsbHost::Packet& descriptor) {
  std::string text;
  // Skips the length and type bytes and takes the low byte of each unit: 6, 3, 'A', 0, 'B', 0
  // gives AB. The size is tested before descriptor[0] is read, so an empty packet gives an empty
  // text.
  for (std::size_t i = 2; i + 1 < descriptor.size() && i < descriptor[0]; i += 2) {
    text.push_back(static_cast<char>(descriptor[i]));
  }
  return text;
}

UsbHost::UsbHost(UsbController& device, EventQueue& queue, std::function<bool()> pulledUp)
    : device_(device), queue_(queue), pulledUp_(std::move(pulledUp)), poll_([this] { Poll(); }) {}

UsbHost::~UsbHost() { queue_.Cancel(poll_); }

void UsbHost::Attach() {
  if (attached_) return;
  attached_ = true;
  step_ = Step::WaitingForPullUp;
  Poll();
}

void UsbHost::Detach() {
  attached_ = false;
  step_ = Step::Detached;
  controls_.clear();
  out_.clear();
  readsWaiting_ = 0;
  queue_.Cancel(poll_);
}

void UsbHost::Send(Packet packet) {
  out_.push_back(std::move(packet));
  Poll();
}

void UsbHost::Schedule(PanelTime in) {
  // Only brings the poll forward: one due in 20 microseconds is not put off by a request for 1
  // millisecond.
  if (!poll_.Pending() || poll_.When() > queue_.Now() + in) queue_.ScheduleIn(poll_, in);
}

void UsbHost::Gone() {
  const bool was = step_ == Step::Configured;
  step_ = Step::WaitingForPullUp;
  controls_.clear();
  out_.clear();
  readsWaiting_ = 0;
  // Called last, when the queues are already empty, and only for a device that had been
  // configured.
  if (was && onGone) onGone();
}

void UsbHost::BeginEnumeration() {
  using enum usb::Request;
  using enum usb::DescriptorType;
  descriptors_.clear();
  product_.clear();
  controls_ = {
      {Request(GetDescriptor, DescriptorValue(Device), 64, true), true},
      {Request(SetAddress, kAddress, 0, false)},
      {Request(GetDescriptor, DescriptorValue(Device), 18, true), true},
      // The configuration's head, then all of it as long as the head says.
      {Request(GetDescriptor, DescriptorValue(Configuration), 9, true), true},
      {Request(GetDescriptor, DescriptorValue(Configuration), 255, true), true},
      {Request(GetDescriptor, DescriptorValue(String, 2), 255, true), true},
      {Request(SetConfiguration, 1, 0, false)},
  };
  setupSent_ = false;
  step_ = Step::Enumerating;
}

void UsbHost::Poll() {
  if (!attached_) return;
  const bool up = pulledUp_();
  if (!up && step_ != Step::WaitingForPullUp) Gone();
  switch (step_) {
    case Step::WaitingForPullUp:
      if (!up) return Schedule(kFrame);
      device_.BusReset();
      step_ = Step::Resetting;
      controlStart_ = queue_.Now();
      return Schedule(kReset);
    case Step::Resetting:
      // Send or RequestIn can poll before the 10 ms are over; this check keeps the enumeration
      // from starting early.
      if (queue_.Now() - controlStart_ < kReset) return Schedule(kToken);
      BeginEnumeration();
      [[fallthrough]];
    case Step::Enumerating:
      StepControl();
      if (step_ == Step::Enumerating) return Schedule(kToken);
      if (step_ == Step::Failed) return Schedule(kRetry);
      return Schedule(kToken);
    case Step::Failed:
      step_ = Step::WaitingForPullUp;
      return Schedule(kToken);
    case Step::Configured:
      break;
    case Step::Detached:
      return;
  }
  if (!out_.empty() && device_.Out(out_.front())) out_.pop_front();
  if (readsWaiting_ > 0) {
    if (std::optional<Packet> packet = device_.In(1)) {
      // Counted down before the callback, which may itself call RequestIn.
      --readsWaiting_;
      if (onIn) onIn(*packet);
    }
  }
  Schedule(out_.empty() && readsWaiting_ == 0 ? kFrame : kToken);
}

// Set-up, data packets until a short one or all that was asked, and the status stage, which the
// controller needs no token for.
void UsbHost::StepControl() {
  if (controls_.empty()) return ControlDone();
  Control& control = controls_.front();
  if (!setupSent_) {
    if (!device_.Setup(control.setup)) return;
    setupSent_ = true;
    controlData_.clear();
    // The timeout runs from here and covers the whole transfer, not each packet.
    controlStart_ = queue_.Now();
    return;
  }
  if (queue_.Now() - controlStart_ > kControlTimeout) {
    step_ = Step::Failed;
    return;
  }
  const std::optional<Packet> packet = device_.In(0);
  if (!packet) return;
  const bool in = (control.setup.requestType & 0x80) != 0;
  controlData_.insert(controlData_.end(), packet->begin(), packet->end());
  // A full packet with less than the asked length means that more data follow; an OUT request ends
  // at its first answer, even an empty one.
  if (in && packet->size() == usb::kControlPacket &&
      controlData_.size() < control.setup.length.Get()) {
    return;
  }
  if (control.keep) descriptors_.push_back(controlData_);
  // Worked out before pop_front, which destroys the element that control refers to.
  const bool configurationHead =
      control.setup.request == usb::Request::GetDescriptor &&
      control.setup.value.Get() == DescriptorValue(usb::DescriptorType::Configuration) &&
      control.setup.length.Get() == 9;
  controls_.pop_front();
  if (configurationHead && controlData_.size() >= 4 && !controls_.empty()) {
    // Bytes 2 and 3 hold the total length, low byte first: 0x20, 0x00 makes the next request ask
    // for 32 bytes instead of 255.
    controls_.front().setup.length =
        formats::Le16(std::uint16_t(controlData_[2] | controlData_[3] << 8));
  }
  setupSent_ = false;
  if (controls_.empty()) ControlDone();
}

void UsbHost::ControlDone() {
  // The last data kept are those of string 2, as the SetConfiguration after it keeps none.
  if (!descriptors_.empty()) product_ = ProductText(descriptors_.back());
  step_ = Step::Configured;
  if (onReady) onReady(product_);
}

}  // namespace orvek::emulator
