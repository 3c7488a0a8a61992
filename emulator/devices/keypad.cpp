/*
 * Works out the level of each return line from the set of pressed keys and the levels of the scan
 * lines, afresh on each key change and GPIO notification.
 */
#include "emulator/devices/keypad.h"

namespace orvek::emulator {

Keypad::Keypad(Gpio& gpio, KeypadWiring wiring) : gpio_(gpio), wiring_(wiring) {
  gpio_.Listen([this](GpioPort, std::uint8_t) { Update(); });
}

bool Keypad::Press(int key) {
  if (key < 1 || key > Keys()) return false;
  pressed_.insert(key);
  Update();
  return true;
}

void Keypad::Release(int key) {
  pressed_.erase(key);
  Update();
}

void Keypad::ReleaseAll() {
  pressed_.clear();
  Update();
}

void Keypad::Update() {
  const std::size_t returns = wiring_.returnLines.size();
  for (std::size_t r = 0; r < returns; ++r) {
    bool low = false;
    for (const int key : pressed_) {
      const std::size_t line = std::size_t(key - 1) / returns;
      if (std::size_t(key - 1) % returns != r) continue;
      const GpioPin scan = wiring_.scanLines[line];
      low = low || !gpio_.Level(scan.port, scan.pin);
    }
    const GpioPin pin = wiring_.returnLines[r];
    // Setting a line only when its level differs ends the chain if the change notifies this keypad
    // again.
    if (gpio_.Level(pin.port, pin.pin) == low) gpio_.SetInput(pin.port, pin.pin, !low);
  }
}

}  // namespace orvek::emulator
