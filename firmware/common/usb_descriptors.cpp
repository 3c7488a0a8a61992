/*
 * Answers USB descriptor requests from constant records and strings, plus a product string filled
 * in at run time. DescriptorAnswer splits the request into type and index, has Descriptor find the
 * whole record, and cuts it to the length asked for. DetectPowerOnMessageForUSB rewrites the
 * product string in place, and spans handed out earlier point into that same buffer.
 */
#include "firmware/common/usb_descriptors.h"

#include <array>
#include <cstddef>

#include "formats/usb_device.h"

namespace orvek::firmware::usb {

namespace {

using formats::usb::DescriptorType;

constexpr std::uint8_t kStringType = static_cast<std::uint8_t>(DescriptorType::String);

/// A string descriptor of ASCII text, each character one UTF-16 unit.
template <std::size_t N>
constexpr std::array<std::uint8_t, 2 * N> StringOf(const char (&text)[N]) {
  // N counts the closing zero, whose two bytes make room for the length and type. Eight characters
  // give N = 9 and 18 bytes.
  std::array<std::uint8_t, 2 * N> bytes{};
  bytes[0] = static_cast<std::uint8_t>(2 * N);
  bytes[1] = kStringType;
  for (std::size_t i = 0; i + 1 < N; ++i) bytes[2 + 2 * i] = static_cast<std::uint8_t>(text[i]);
  return bytes;
}

constexpr formats::usb::DeviceDescriptor kDevice{};
constexpr formats::usb::ConfigurationSet kConfiguration{};
/// US English only.
constexpr std::uint8_t kLanguages[] = {4, kStringType, 0x09, 0x04};
constexpr auto kMaker = StringOf("Orvek545E");
constexpr auto kSerialNumber = StringOf("00000011");

// Begins as a valid empty string, just the two header bytes, until a text is set.
std::uint8_t productText[2 + 2 * formats::usb::kProductTextLength] = {2, kStringType};

template <typename Record>
std::span<const std::uint8_t> BytesOf(const Record& record) {
  // The span points into the record itself, which must outlive it.
  return {reinterpret_cast<const std::uint8_t*>(&record), sizeof record};
}

std::span<const std::uint8_t> Descriptor(DescriptorType type, std::uint8_t index) {
  switch (type) {
    case DescriptorType::Device:
      return BytesOf(kDevice);
    case DescriptorType::Configuration:
      return BytesOf(kConfiguration);
    case DescriptorType::String:
      switch (index) {
        case 0:
          return kLanguages;
        case 1:
          return kMaker;
        case 2:
          // The first byte is the descriptor's length, so the span covers only the text now set.
          return {productText, productText[0]};
        case 3:
          return kSerialNumber;
        default:
          return {};
      }
    default:
      return {};
  }
}

}  // namespace

void DetectPowerOnMessageForUSB(const char* text) {
  if (text == nullptr) text = "";
  while (*text == ' ') ++text;
  unsigned count = 0;
  // Longer text is cut off at the limit. What an earlier, longer text left behind lies beyond the
  // new length.
  for (; count < formats::usb::kProductTextLength && text[count] != 0; ++count) {
    productText[2 + 2 * count] = static_cast<std::uint8_t>(text[count]);
    productText[3 + 2 * count] = 0;
  }
  // Three characters give a length of 8.
  productText[0] = static_cast<std::uint8_t>(2 + 2 * count);
  productText[1] = kStringType;
}

std::span<const std::uint8_t> DescriptorAnswer(std::uint16_t value, std::uint16_t asked) {
  // The high byte is the type and the low byte the index: 0x0302 asks for string 2, the product
  // text.
  const std::span<const std::uint8_t> whole =
      Descriptor(static_cast<DescriptorType>(value >> 8), static_cast<std::uint8_t>(value));
  // An unknown type or index arrives here as an empty span.
  return whole.first(formats::usb::AnswerLength(asked, static_cast<unsigned>(whole.size())));
}

}  // namespace orvek::firmware::usb
