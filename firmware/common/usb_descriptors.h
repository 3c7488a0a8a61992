// What the panel's USB device tells the PC about itself: the descriptors that the default control
// endpoint gives for GET_DESCRIPTOR.
#pragma once

#include <cstdint>
#include <span>

namespace orvek::firmware::usb {

/// Makes string 2 from the power-on text: leading blanks dropped, at most 39 characters, each
/// one UTF-16 unit. Start-up calls it once, before the controller starts.
void DetectPowerOnMessageForUSB(const char* text);

/// The answer to GET_DESCRIPTOR for `value` (the type in the high byte, the index in the low):
/// at most `asked` bytes of the descriptor, and nothing for one that the panel does not have.
std::span<const std::uint8_t> DescriptorAnswer(std::uint16_t value, std::uint16_t asked);

}  // namespace orvek::firmware::usb
