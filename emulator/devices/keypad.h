// A membrane keypad wired as a matrix: a pressed key joins its scan line to its return line, so
// that a return line reads low while the scan line of one of its pressed keys is driven low.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "emulator/devices/gpio.h"

namespace orvek::emulator {

struct GpioPin {
  GpioPort port;
  unsigned pin;
};

struct KeypadWiring {
  std::span<const GpioPin> scanLines;    ///< In scan order.
  std::span<const GpioPin> returnLines;  ///< Key number = line × returns + return + 1.
};

class Keypad {
 public:
  Keypad(Gpio& gpio, KeypadWiring wiring);

  int Keys() const { return int(wiring_.scanLines.size() * wiring_.returnLines.size()); }
  /// Key numbers count from 1; false for a key the keypad does not have.
  bool Press(int key);
  void Release(int key);
  void ReleaseAll();
  const std::set<int>& Pressed() const { return pressed_; }

  /// Follows the levels of the scan lines.
  void Update();

 private:
  Gpio& gpio_;
  KeypadWiring wiring_;
  std::set<int> pressed_;
};

}  // namespace orvek::emulator
