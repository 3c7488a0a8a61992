// The USB device of the 760 boards, as its driver and the emulated board both use it: the
// controller's registers and the descriptors that the panel gives the PC. See
// docs/formats/board-760.md.
#pragma once

#include <algorithm>
#include <cstdint>

#include "formats/little_endian.h"

namespace orvek::formats::usb {

inline constexpr std::uint32_t kBase = 0x80000200;
inline constexpr std::uint32_t kWindow = 0x100;
/// The controller's source in the interrupt controller.
inline constexpr std::uint32_t kInterruptSource = 1u << 20;

inline constexpr std::uint32_t kFunctionAddress = 0x00;
inline constexpr std::uint32_t kAddressUpdate = 1u << 7;
inline constexpr std::uint32_t kPowerManagement = 0x04;
inline constexpr std::uint32_t kInInterrupts = 0x08;   ///< Bit n: endpoint n.
inline constexpr std::uint32_t kOutInterrupts = 0x10;  ///< Bit n: endpoint n.
inline constexpr std::uint32_t kBusInterrupts = 0x18;  ///< Bit 2: bus reset.
inline constexpr std::uint32_t kBusReset = 1u << 2;
inline constexpr std::uint32_t kInInterruptEnable = 0x1C;
inline constexpr std::uint32_t kOutInterruptEnable = 0x24;
inline constexpr std::uint32_t kBusInterruptEnable = 0x2C;
inline constexpr std::uint32_t kEndpointIndex = 0x38;
inline constexpr std::uint32_t kInMaximumPacket = 0x40;  ///< In units of 8 bytes.
inline constexpr std::uint32_t kInControl = 0x44;        ///< Endpoint 0: its status.
inline constexpr std::uint32_t kInControl2 = 0x48;
inline constexpr std::uint32_t kOutMaximumPacket = 0x4C;
inline constexpr std::uint32_t kOutControl = 0x50;
inline constexpr std::uint32_t kOutPacketReady = 1u << 0;
inline constexpr std::uint32_t kOutControl2 = 0x54;
inline constexpr std::uint32_t kReceivedCountLow = 0x58;
inline constexpr std::uint32_t kReceivedCountHigh = 0x5C;
/// The FIFO of endpoint n, one byte a word.
constexpr std::uint32_t FifoOf(unsigned endpoint) { return 0x80 + 4 * endpoint; }
/// The IN FIFO of an endpoint other than 0 is flushed by this bit of its IN control.
inline constexpr std::uint32_t kInFlushFifo = 1u << 3;
inline constexpr std::uint32_t kInPacketReady = 1u << 0;

/// The status bits of endpoint 0, in its IN control register.
namespace ep0 {
inline constexpr std::uint32_t kOutPacketReady = 1u << 0;
inline constexpr std::uint32_t kInPacketReady = 1u << 1;
inline constexpr std::uint32_t kDataEnd = 1u << 3;
inline constexpr std::uint32_t kSetupEnd = 1u << 4;
inline constexpr std::uint32_t kServicedOutPacketReady = 1u << 6;
inline constexpr std::uint32_t kServicedSetupEnd = 1u << 7;
}  // namespace ep0

inline constexpr unsigned kControlPacket = 16;
inline constexpr unsigned kBulkPacket = 64;
/// The PC's commands come in on this endpoint; answers and uploads go out on the next.
inline constexpr std::uint8_t kCommandsOut = 0x02;
inline constexpr std::uint8_t kAnswersIn = 0x81;
inline constexpr std::uint8_t kInterruptIn = 0x83;

/// The maker's vendor identifier, which the PC looks for with product 0.
inline constexpr std::uint16_t kVendorId = 0x4F56;
inline constexpr std::uint16_t kProductId = 0x0000;
inline constexpr std::uint8_t kVendorSpecific = 0xFF;

enum class Request : std::uint8_t { SetAddress = 5, GetDescriptor = 6, SetConfiguration = 9 };
enum class DescriptorType : std::uint8_t {
  Device = 1,
  Configuration = 2,
  String = 3,
  Interface = 4,
  Endpoint = 5
};

/// A control transfer's set-up packet.
struct SetupPacket {
  std::uint8_t requestType = 0;
  Request request{};
  Le16 value;  ///< GET_DESCRIPTOR: the type in the high byte, the index in the low.
  Le16 index;
  Le16 length;  ///< The most that the host takes.
};
static_assert(kIsRecordOf<SetupPacket, 8>);

struct DeviceDescriptor {
  std::uint8_t length = 18;
  DescriptorType type = DescriptorType::Device;
  Le16 usbVersion = Le16(0x0110);
  std::uint8_t deviceClass = kVendorSpecific;
  std::uint8_t deviceSubclass = kVendorSpecific;
  std::uint8_t deviceProtocol = kVendorSpecific;
  std::uint8_t controlPacket = kControlPacket;
  Le16 vendor = Le16(kVendorId);
  Le16 product = Le16(kProductId);
  Le16 release;
  std::uint8_t manufacturerString = 0;
  std::uint8_t productString = 2;
  std::uint8_t serialString = 0;
  std::uint8_t configurations = 1;
};
static_assert(kIsRecordOf<DeviceDescriptor, 18>);

struct EndpointDescriptor {
  std::uint8_t length = 7;
  DescriptorType type = DescriptorType::Endpoint;
  std::uint8_t address = 0;
  std::uint8_t attributes = 0;  ///< 2 bulk, 3 interrupt.
  Le16 maximumPacket = Le16(kBulkPacket);
  std::uint8_t interval = 0;
};
static_assert(kIsRecordOf<EndpointDescriptor, 7>);

/// The configuration, its one interface and the interface's three endpoints, as the host reads
/// them in one.
struct ConfigurationSet {
  std::uint8_t length = 9;
  DescriptorType type = DescriptorType::Configuration;
  Le16 totalLength = Le16(39);
  std::uint8_t interfaces = 1;
  std::uint8_t value = 1;
  std::uint8_t configurationString = 0;
  std::uint8_t attributes = 0xC0;  ///< Self-powered.
  std::uint8_t maximumPower = 1;   ///< In 2-mA units.

  std::uint8_t interfaceLength = 9;
  DescriptorType interfaceType = DescriptorType::Interface;
  std::uint8_t interfaceNumber = 0;
  std::uint8_t alternate = 0;
  std::uint8_t endpoints = 3;
  std::uint8_t interfaceClass = kVendorSpecific;
  std::uint8_t interfaceSubclass = kVendorSpecific;
  std::uint8_t interfaceProtocol = kVendorSpecific;
  std::uint8_t interfaceString = 0;

  EndpointDescriptor answers{.address = kAnswersIn, .attributes = 2};
  EndpointDescriptor commands{.address = kCommandsOut, .attributes = 2};
  /// Declared; nothing is ever sent on it.
  EndpointDescriptor interrupt{.address = kInterruptIn, .attributes = 3, .interval = 1};
};
static_assert(kIsRecordOf<ConfigurationSet, 39>);

/// String 2 holds at most this many characters of the power-on text.
inline constexpr unsigned kProductTextLength = 39;

/// A descriptor answer holds what the host asked for, never more than the descriptor.
constexpr unsigned AnswerLength(unsigned asked, unsigned descriptor) {
  return std::min(asked, descriptor);
}

}  // namespace orvek::formats::usb
