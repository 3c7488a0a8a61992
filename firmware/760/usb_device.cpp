// The USB device of the boards that have one: the controller's set-up and bus reset, and the
// default control endpoint, which gives the PC the descriptors it enumerates the panel by and
// takes its address and configuration, and the two bulk endpoints that the PC's commands and
// the uploads use. It all runs in the USB interrupt.
#include "formats/usb_device.h"

#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/usb_descriptors.h"
#include "firmware/common/variant.h"

namespace orvek::firmware::board760 {
namespace {

namespace usb = formats::usb;
namespace ep0 = formats::usb::ep0;

constexpr std::uint32_t kUsbResetBit = 1u << 1;
constexpr std::uint32_t kControllerOn = 1u << 4;
constexpr std::uint32_t kInEndpoints = 3;   ///< Endpoints 0 and 1.
constexpr std::uint32_t kOutEndpoints = 4;  ///< Endpoint 2.
/// How often a transfer's packet is looked at before the host is given up.
constexpr std::uint32_t kPolls = 0xFFFFF;
/// The last packet of a control transfer: ready, the data's end, and the set-up served.
constexpr std::uint32_t kLastPacket = ep0::kInPacketReady | ep0::kDataEnd | ep0::kServicedSetupEnd;
/// A request served without data.
constexpr std::uint32_t kServed =
    ep0::kServicedSetupEnd | ep0::kServicedOutPacketReady | ep0::kDataEnd;

/// Set-up packets and the bulk packets that come in.
std::uint8_t abUsbBuffer[128];

volatile std::uint32_t& UsbReg(std::uint32_t offset) { return Reg(usb::kBase + offset); }

void Select(unsigned endpoint) { UsbReg(usb::kEndpointIndex) = endpoint; }

void ManualDelay(std::uint32_t count) {
  for (std::uint32_t i = 0; i <= count; ++i) asm volatile("");
}

void USB_ClearInInterrupts() {
  UsbReg(usb::kInInterrupts) = UsbReg(usb::kInInterrupts);
  UsbReg(usb::kInInterruptEnable) = kInEndpoints;
}

void USB_ClearOutInterrupts() {
  UsbReg(usb::kOutInterrupts) = UsbReg(usb::kOutInterrupts);
  UsbReg(usb::kOutInterruptEnable) = kOutEndpoints;
}

/// Waits, a bounded time with the watchdog kicked, while endpoint 0's control shows any of `bits`;
/// a controller that never clears them is given up.
void WaitWhileControl(std::uint32_t bits) {
  for (std::uint32_t poll = 0; poll < kPolls && (UsbReg(usb::kInControl) & bits); ++poll) {
    if (poll % 0x1000 == 0) board::ToggleWdi();
  }
}

void USB_AcknRx() {
  UsbReg(usb::kInControl) = ep0::kServicedOutPacketReady;
  WaitWhileControl(ep0::kOutPacketReady | ep0::kInPacketReady);
}

bool WaitUntilTaken() {
  for (std::uint32_t poll = 0; poll < kPolls; ++poll) {
    if (!(UsbReg(usb::kInControl) & ep0::kInPacketReady)) return true;
  }
  return false;
}

void Fill(unsigned endpoint, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    UsbReg(usb::FifoOf(endpoint)) = bytes[i];
    ManualDelay(25);
  }
}

/// Sends `answer` on endpoint 0 in packets of its size, the last marked as the data's end. An
/// answer shorter than the host asked for that fills its last packet ends with an empty one, or
/// the host would wait for more. A host that stops taking them is given up packet by packet.
void USB_EP0Tx(std::span<const std::uint8_t> answer, std::size_t asked) {
  const bool emptyLast = answer.size() < asked && answer.size() % usb::kControlPacket == 0;
  std::size_t at = 0;
  while (answer.size() - at > usb::kControlPacket || (emptyLast && at < answer.size())) {
    Fill(0, answer.data() + at, usb::kControlPacket);
    UsbReg(usb::kInControl) = ep0::kInPacketReady;
    WaitUntilTaken();
    at += usb::kControlPacket;
  }
  Fill(0, answer.data() + at, answer.size() - at);
  UsbReg(usb::kInControl) = kLastPacket;
  WaitUntilTaken();
}

void USB_EP0IntHandler() {
  Select(0);
  if (!(UsbReg(usb::kInControl) & ep0::kOutPacketReady)) return USB_ClearInInterrupts();
  if (UsbReg(usb::kInControl) & ep0::kSetupEnd) {
    UsbReg(usb::kInControl) = ep0::kServicedSetupEnd;
    WaitWhileControl(ep0::kSetupEnd);
  }
  if (!(UsbReg(usb::kInControl) & ep0::kOutPacketReady)) {
    USB_AcknRx();
    UsbReg(usb::kInControl) = kServed;
    return USB_ClearInInterrupts();
  }
  const std::uint32_t count = std::min<std::uint32_t>(
      UsbReg(usb::kReceivedCountLow) | UsbReg(usb::kReceivedCountHigh) << 8, sizeof abUsbBuffer);
  for (std::uint32_t i = 0; i < count; ++i) {
    abUsbBuffer[i] = static_cast<std::uint8_t>(UsbReg(usb::FifoOf(0)));
  }
  const auto& setup = formats::RecordAt<usb::SetupPacket>(abUsbBuffer);
  switch (count < sizeof setup ? usb::Request{} : setup.request) {
    case usb::Request::GetDescriptor: {
      USB_AcknRx();
      // A descriptor that the panel lacks gets no answer; the host's time-out ends the request.
      const std::span<const std::uint8_t> answer =
          firmware::usb::DescriptorAnswer(setup.value.Get(), setup.length.Get());
      if (!answer.empty()) USB_EP0Tx(answer, setup.length.Get());
      break;
    }
    case usb::Request::SetAddress:
      UsbReg(usb::kFunctionAddress) = setup.value.Get() & 0x7F;
      UsbReg(usb::kFunctionAddress) = (setup.value.Get() & 0x7F) | usb::kAddressUpdate;
      UsbReg(usb::kInControl) = kServed;
      break;
    case usb::Request::SetConfiguration:
      UsbReg(usb::kInControl) = kServed;
      break;
    default:
      // Neither answered nor stalled.
      break;
  }
  USB_ClearInInterrupts();
}

/// The host has taken the last packet of endpoint 1: the next of an upload follows.
void USB_EP1IntHandler() {
  Select(1);
  UsbReg(usb::kInControl) = usb::kInFlushFifo;
  USB_ClearInInterrupts();
  USB_EP1Load();
}

/// A command from the PC, taken off the endpoint before it is served; its answer, if it has one,
/// goes back as a packet of its own.
void USB_EP2IntHandler() {
  Select(2);
  const std::uint32_t count = std::min<std::uint32_t>(
      UsbReg(usb::kReceivedCountLow) | UsbReg(usb::kReceivedCountHigh) << 8, sizeof abUsbBuffer);
  if (!(UsbReg(usb::kOutControl) & usb::kOutPacketReady) || count == 0) {
    return USB_ClearOutInterrupts();
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    abUsbBuffer[i] = static_cast<std::uint8_t>(UsbReg(usb::FifoOf(2)));
  }
  UsbReg(usb::kOutControl) = UsbReg(usb::kOutControl) & ~usb::kOutPacketReady;
  USB_ClearOutInterrupts();
  if (const std::optional<std::uint8_t> answer = USB_Command({abUsbBuffer, count})) {
    abUsbBuffer[0] = *answer;
    USB_EP1Tx({abUsbBuffer, 1});
  }
}

void USB_Init() {
  UsbReg(usb::kFunctionAddress) = usb::kAddressUpdate;
  const struct {
    unsigned endpoint;
    std::uint32_t inMaximum, outMaximum;
  } sizes[] = {{0, usb::kControlPacket / 8, usb::kControlPacket / 8},
               {1, usb::kBulkPacket / 8, 0},
               {2, usb::kBulkPacket / 8, usb::kBulkPacket / 8}};
  for (const auto& size : sizes) {
    Select(size.endpoint);
    UsbReg(usb::kInMaximumPacket) = size.inMaximum;
    if (size.outMaximum != 0) UsbReg(usb::kOutMaximumPacket) = size.outMaximum;
    if (size.endpoint == 1) UsbReg(usb::kInControl2) = 0;
    if (size.endpoint == 2) UsbReg(usb::kOutControl2) = 0;
  }
}

void USB_ResetIntHandler() {
  SetBits(kUsbReset, kUsbResetBit);
  UsbReg(usb::kFunctionAddress) = usb::kAddressUpdate;
  ManualDelay(200);
  ClearBits(kUsbReset, kUsbResetBit);
  ManualDelay(20);
  USB_ControllerInit();
  USB_Init();
}

}  // namespace

void USB_EP1Tx(std::span<const std::uint8_t> bytes) {
  Select(1);
  Fill(1, bytes.data(), bytes.size());
  UsbReg(usb::kInControl) = usb::kInPacketReady;
}

void USB_ControllerInit() {
  SetBits(usb::kBase + usb::kPowerManagement, kControllerOn);
  for (std::uint32_t poll = 0; poll < kPolls && !(Reg(kResetStatus) & kUsbClockReady); ++poll) {
    if (poll % 0x1000 == 0) board::ToggleWdi();
  }
  UsbReg(usb::kInInterrupts) = UsbReg(usb::kInInterrupts);
  UsbReg(usb::kOutInterrupts) = UsbReg(usb::kOutInterrupts);
  UsbReg(usb::kBusInterrupts) = UsbReg(usb::kBusInterrupts);
  UsbReg(usb::kInInterruptEnable) = kInEndpoints;
  UsbReg(usb::kOutInterruptEnable) = kOutEndpoints;
  UsbReg(usb::kBusInterruptEnable) = usb::kBusReset;
  INT_Enable(source::kUsb);
}

void USB_DecodeISR() {
  if (!ThisBuild().usb) return;
  if (UsbReg(usb::kBusInterrupts) & usb::kBusReset) USB_ResetIntHandler();
  const std::uint32_t in = UsbReg(usb::kInInterrupts);
  if (in & 1u << 0) USB_EP0IntHandler();
  if (in & 1u << 1) USB_EP1IntHandler();
  if (UsbReg(usb::kOutInterrupts) & 1u << 2) USB_EP2IntHandler();
}

}  // namespace orvek::firmware::board760
