#include "firmware/common/usb_descriptors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/usb_device.h"

namespace orvek::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Answer(std::uint16_t value, std::uint16_t asked) {
  const auto bytes = usb::DescriptorAnswer(value, asked);
  return {bytes.begin(), bytes.end()};
}

constexpr std::uint8_t kVendorLow = formats::usb::kVendorId & 0xFF;
constexpr std::uint8_t kVendorHigh = formats::usb::kVendorId >> 8;

// A host asks for the first 8 bytes of the device descriptor, then the 9 of the configuration,
// then as much as it can take: each answer stops where the host asked it to.
TEST(UsbDescriptors, AnswerAsMuchAsTheHostAskedAndNoMore) {
  const Bytes device = {0x12,        0x01, 0x10, 0x01, 0xFF, 0xFF, 0xFF, 0x10, kVendorLow,
                        kVendorHigh, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01};
  EXPECT_EQ(Answer(0x0100, 64), device);
  EXPECT_EQ(Answer(0x0100, 8), Bytes(device.begin(), device.begin() + 8));
  const Bytes head = {0x09, 0x02, 0x27, 0x00, 0x01, 0x01, 0x00, 0xC0, 0x01};
  EXPECT_EQ(Answer(0x0200, 9), head);
  const Bytes whole = Answer(0x0200, 255);
  ASSERT_EQ(whole.size(), 39u);
  EXPECT_EQ(Bytes(whole.begin(), whole.begin() + 9), head);
  EXPECT_EQ(Bytes(whole.begin() + 9, whole.begin() + 18),
            (Bytes{0x09, 0x04, 0x00, 0x00, 0x03, 0xFF, 0xFF, 0xFF, 0x00}));
  EXPECT_EQ(Bytes(whole.begin() + 18, whole.end()),
            (Bytes{0x07, 0x05, 0x81, 0x02, 0x40, 0x00, 0x00, 0x07, 0x05, 0x02, 0x02,
                   0x40, 0x00, 0x00, 0x07, 0x05, 0x83, 0x03, 0x40, 0x00, 0x01}));
  EXPECT_EQ(Answer(0x0300, 255), (Bytes{0x04, 0x03, 0x09, 0x04}));
  EXPECT_EQ(Answer(0x0301, 255).size(), 20u);
  EXPECT_EQ(Answer(0x0303, 255).size(), 18u);
  EXPECT_TRUE(Answer(0x0304, 255).empty()) << "no string 4";
  EXPECT_TRUE(Answer(0x0600, 255).empty()) << "no descriptor of type 6";
}

/// The characters of a string descriptor.
std::string TextOf(const Bytes& descriptor) {
  std::string text;
  for (std::size_t i = 2; i + 1 < descriptor.size(); i += 2) {
    EXPECT_EQ(descriptor[i + 1], 0);
    text.push_back(static_cast<char>(descriptor[i]));
  }
  return text;
}

TEST(UsbDescriptors, TheProductStringIsThePowerOnTextWithoutItsLeadingBlanks) {
  usb::DetectPowerOnMessageForUSB("   Orvek760E");
  const Bytes product = Answer(0x0302, 255);
  ASSERT_FALSE(product.empty());
  EXPECT_EQ(product[0], product.size());
  EXPECT_EQ(product[1], 0x03);
  EXPECT_EQ(TextOf(product), "Orvek760E");
  usb::DetectPowerOnMessageForUSB("A text of the power-on message that runs on past its end");
  EXPECT_EQ(TextOf(Answer(0x0302, 255)), "A text of the power-on message that run");
  usb::DetectPowerOnMessageForUSB("");
  EXPECT_EQ(Answer(0x0302, 255), (Bytes{0x02, 0x03}));
}

}  // namespace
}  // namespace orvek::firmware
