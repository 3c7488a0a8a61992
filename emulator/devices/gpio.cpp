/*
 * Works out pin levels from what the processor drives and what the board puts in, and tells
 * listeners about them. A data or direction write, like SetInput(), notes the old levels, changes
 * the state and calls Changed(), which latches edges on port F before the listeners run.
 * UpdateInterrupts() joins latched edges with pins at their active level and passes two of the
 * pins on to the interrupt controller.
 */
#include "emulator/devices/gpio.h"

namespace orvek::emulator {

namespace board = formats::board760;
namespace gpio = board::gpio;

namespace {
// The board constants are addresses, while the bus hands over offsets, counted here from the first
// data register.
constexpr std::uint32_t kBase = gpio::kData[0];
constexpr std::uint32_t Offset(std::uint32_t address) { return address - kBase; }

int PortOf(const std::uint32_t (&registers)[gpio::kPorts], std::uint32_t offset) {
  for (unsigned port = 0; port < gpio::kPorts; ++port) {
    if (Offset(registers[port]) == offset) return int(port);
  }
  return -1;
}
}  // namespace

Gpio::Gpio(InterruptController& interrupts) : interrupts_(interrupts) { inputs_.fill(0xFF); }

void Gpio::Reset() {
  data_.fill(0);
  direction_.fill(0);
  pinMultiplex_ = 0;
  type_ = polarity_ = enabled_ = latched_ = debounce_ = 0;
  for (unsigned port = 0; port < kPorts; ++port) {
    // Listeners are called directly and not through Changed(), so a reset latches no edges.
    // inputs_ keeps its values, since the board goes on driving its pins.
    for (const Listener& listener : listeners_) listener(GpioPort(port), Levels(GpioPort(port)));
  }
  UpdateInterrupts();
}

// direction_ picks the source of a pin: with data 0x0F, direction 0x3C and inputs 0xF0, the
// outputs give 0x0C and the inputs 0xC0, together 0xCC.
std::uint8_t Gpio::Levels(GpioPort port) const {
  return std::uint8_t((data_[port] & direction_[port]) | (inputs_[port] & ~direction_[port]));
}

void Gpio::SetInput(GpioPort port, unsigned pin, bool high) {
  const std::uint8_t before = Levels(port);
  inputs_[port] = std::uint8_t(high ? inputs_[port] | (1u << pin) : inputs_[port] & ~(1u << pin));
  if (Levels(port) != before) Changed(port, before);
}

// Edges on port F latch for the pins that interrupt on edges.
void Gpio::Changed(GpioPort port, std::uint8_t before) {
  const std::uint8_t now = Levels(port);
  if (port == gpio::F) {
    const std::uint8_t rising = std::uint8_t(now & ~before);
    const std::uint8_t falling = std::uint8_t(before & ~now);
    // A set polarity bit picks the rising edge, a clear one the falling edge. Edges latch even
    // while disabled, so enabling the pin later raises the interrupt.
    latched_ |= std::uint8_t(type_ & ((polarity_ & rising) | (~polarity_ & falling)));
    UpdateInterrupts();
  }
  for (const Listener& listener : listeners_) listener(port, now);
}

void Gpio::UpdateInterrupts() {
  const std::uint8_t levels = Levels(gpio::F);
  // A level pin is active while it equals its polarity bit: with type 0, polarity 0 and levels
  // 0xFE this gives 0x01, pin 0 being low.
  const std::uint8_t level = std::uint8_t(~type_ & ~(levels ^ polarity_));
  const std::uint8_t raw = std::uint8_t(latched_ | level);
  const std::uint8_t pending = raw & enabled_;
  interrupts_.SetSource(board::source::kGpioPen, (pending >> gpio::kPenPin) & 1);
  interrupts_.SetSource(board::source::kGpioEthernet, (pending >> gpio::kEthernetPin) & 1);
}

bool Gpio::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  // A data register reads its input pins' levels, and what it drives onto its outputs.
  if (const int port = PortOf(gpio::kData, offset); port >= 0) {
    value = Levels(GpioPort(port));
  } else if (const int port = PortOf(gpio::kDirection, offset); port >= 0) {
    value = direction_[port];
  } else if (const int port = PortOf(gpio::kPinLevel, offset); port >= 0) {
    value = Levels(GpioPort(port));
  } else if (offset == Offset(gpio::kPinMultiplex)) {
    value = pinMultiplex_;
  } else if (offset == Offset(gpio::kInterruptType)) {
    value = type_;
  } else if (offset == Offset(gpio::kInterruptPolarity)) {
    value = polarity_;
  } else if (offset == Offset(gpio::kInterruptEnable)) {
    value = enabled_;
  } else if (offset == Offset(gpio::kDebounce)) {
    value = debounce_;
  } else if (offset == Offset(gpio::kRawInterruptStatus) ||
             offset == Offset(gpio::kInterruptStatus)) {
    const std::uint8_t level = std::uint8_t(~type_ & ~(Levels(gpio::F) ^ polarity_));
    value = std::uint8_t(latched_ | level);
    if (offset == Offset(gpio::kInterruptStatus)) value &= enabled_;
  } else {
    return false;
  }
  return true;
}

bool Gpio::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  const auto byte = std::uint8_t(value);
  const int dataPort = PortOf(gpio::kData, offset);
  const int directionPort = PortOf(gpio::kDirection, offset);
  if (dataPort >= 0 || directionPort >= 0) {
    const auto port = GpioPort(dataPort >= 0 ? dataPort : directionPort);
    // Taken before the write, because a direction change can itself make an edge, as when a high
    // input becomes an output driven low.
    const std::uint8_t before = Levels(port);
    (dataPort >= 0 ? data_ : direction_)[port] = byte;
    Changed(port, before);
    return true;
  }
  if (offset == Offset(gpio::kPinMultiplex)) {
    pinMultiplex_ = value;
  } else if (offset == Offset(gpio::kInterruptType)) {
    type_ = byte;
  } else if (offset == Offset(gpio::kInterruptPolarity)) {
    polarity_ = byte;
  } else if (offset == Offset(gpio::kInterruptEnable)) {
    enabled_ = byte;
  } else if (offset == Offset(gpio::kEndOfInterrupt)) {
    // Ones clear latched edges; a level pin stays pending while its level is active, as that part
    // is worked out anew.
    latched_ &= std::uint8_t(~byte);
  } else if (offset == Offset(gpio::kDebounce)) {
    debounce_ = byte;
  } else {
    return false;
  }
  UpdateInterrupts();
  return true;
}

}  // namespace orvek::emulator
